#pragma once
// The saved game in the preference store: written when the application goes to the background or
// the player confirms exit, and wiped after a game over.
#include <string>

#include "platform/Component.h"

class GameManager;

class SaveGame : public platform::Component {
public:
    std::string_view TypeName() const override { return "SaveGame"; }
    void Awake() override;
    void Reflect(platform::Reflection& reflection) override;

    // Stores the score, the fall interval, the next figure and every cell, while a game is on.
    void Save();
    // The saved game becomes an empty one: score 0, the starting fall interval, every cell empty.
    void ClearSaves();

    // The key of one board cell: column x from the left, row y from the top ("field_3_17").
    static std::string CellKey(int x, int y);

    GameManager* gameManager = nullptr;
};
