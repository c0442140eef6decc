#pragma once
// The values the scene gives the game: board size, step intervals, colours. One place for all.
#include <array>

#include "platform/Math.h"
#include "platform/ParticleEffect.h"

namespace config {

inline constexpr int kBoardColumns = 10;
inline constexpr int kBoardRows = 20;

inline constexpr float kFallInterval = 0.8f;          // starting fall interval, seconds
inline constexpr float kFallIntervalStep = 0.05f;     // each clearing shortens it by this
inline constexpr float kFallIntervalMin = 0.15f;      // down to about this
inline constexpr float kFastFallInterval = 0.04f;
inline constexpr float kSidewaysRepeatInterval = 0.12f;
inline constexpr float kSettlingInterval = 0.05f;
inline constexpr int kGameOverTileCode = 99;          // outside every cell code
inline constexpr int kFrameRate = 30;

// The seven figure colours, by figure index (L, square, J, line, S, Z, T): a palette that stays
// distinct for colour-blind players.
inline constexpr std::array<platform::Color, 7> kFigureColors = {
    platform::Color::Rgb(0xE69F00), platform::Color::Rgb(0x56B4E9), platform::Color::Rgb(0x009E73),
    platform::Color::Rgb(0xF0E442), platform::Color::Rgb(0x0072B2), platform::Color::Rgb(0xD55E00),
    platform::Color::Rgb(0xCC79A7)};
inline constexpr platform::Color kGameOverTileColor = platform::Color::Rgb(0xE8E4D8);
inline constexpr platform::Color kBorderColor = platform::Color::Rgb(0x8A9BB8);

// The burst of a cleared cell: chunky sparks thrown up and out, falling back as they fade.
inline constexpr platform::ParticleSettings kExplosion = [] {
    platform::ParticleSettings settings;
    settings.count = 12;
    settings.lifetime = 0.6f;
    settings.speedMin = 2.0f;
    settings.speedMax = 6.5f;
    settings.sizeStart = 0.55f;
    settings.sizeEnd = 0.12f;
    settings.gravity = -12.0f;
    return settings;
}();

}  // namespace config
