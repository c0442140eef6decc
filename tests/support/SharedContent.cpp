/*
 * Loads the game content on first call and keeps it.
 */
#include "support/SharedContent.h"

#include <memory>

const GameContent& SharedGameContent() {
    static const std::unique_ptr<GameContent> content = LoadGameContent();
    return *content;
}
