#pragma once
// The game's content, made by code at start-up: the sprite sheet and the sound clips.
#include <memory>
#include <string_view>
#include <vector>

#include "platform/Audio.h"
#include "platform/SpriteAtlas.h"

struct GameContent {
    platform::SpriteAtlas sprites;
    std::vector<platform::AudioClip> generalEffects;
    std::vector<platform::AudioClip> rowClearEffects;

    platform::SpriteId Sprite(std::string_view name) const { return sprites.Find(name); }
};

std::unique_ptr<GameContent> LoadGameContent();
