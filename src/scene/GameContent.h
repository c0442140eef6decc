#pragma once
// The game's content, made at start-up: the sprite atlas, the sound clips, the music's clips (which
// only know how to open their track: the music is synthesised while it plays) and the language packs.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/draw/SpriteAtlas.h"
#include "platform/draw/SpriteSheets.h"
#include "ui/LangSO.h"

struct GameContent {
    platform::SpriteAtlas sprites;
    std::vector<platform::AudioClip> generalEffects;
    std::vector<platform::AudioClip> rowClearEffects;
    std::vector<platform::AudioClip> musicTracks;  // named by their titles
    std::vector<std::string_view> musicTitles;     // the title of each track, in the tracks' order
    std::vector<LangSO> languages;  // EN, FR, IT, DE, ES, PT, TR, UA, RU
    std::vector<std::string> warnings;  // what could not be made as it should, for the player's log

    platform::SpriteId Sprite(std::string_view name) const { return sprites.Find(name); }
};

// Drawn: the sprite atlas with its pixels, for a backend that shows them. LayoutOnly: the same sprites
// and rectangles with no pixels (nothing drawn), for a run that shows no picture (headless). Blank:
// the layout with every pixel transparent, for a backend that draws the art's pieces itself, each
// when it is first needed or when it has time (the browser: content::DrawSpriteArtTask).
enum class SpritePixels { Drawn, LayoutOnly, Blank };

std::unique_ptr<GameContent> LoadGameContent(SpritePixels pixels = SpritePixels::Drawn);

// The art as sheets of its own, those of each of its drawing tasks (content::SpriteArtTaskLayouts),
// each drawn when it is first asked for: for a backend that makes a texture of each sheet as a frame first
// shows one of its sprites (the desktop). `atlas`: the content's sprites, by whose ids they are found.
platform::SpriteSheets ArtSheets(const platform::SpriteAtlas& atlas);
