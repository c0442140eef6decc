#pragma once
// The values the scene gives the game: board size, step intervals, colours. One place for all.
#include <array>

#include "core/BoardTables.h"
#include "platform/Math.h"
#include "platform/draw/ParticleEffect.h"

namespace config {

inline constexpr int kBoardColumns = 10;
inline constexpr int kBoardRows = 20;

// The board a game is played on: 10 x 20 unless the player asks for a larger one at start-up
// (--board WxH); never smaller than that, in either direction.
struct BoardSize {
    int columns = kBoardColumns;
    int rows = kBoardRows;
    bool operator==(const BoardSize&) const = default;
};
inline constexpr int kBoardColumnsMax = 1000;  // a board larger than this would not fit in memory
inline constexpr int kBoardRowsMax = 1000;

inline constexpr float kFallInterval = 0.8f;          // starting fall interval, seconds
inline constexpr float kFallIntervalStep = 0.05f;     // each clearing shortens it by this
inline constexpr float kFallIntervalMin = 0.15f;      // down to about this
inline constexpr float kFastFallInterval = 0.04f;
inline constexpr float kSidewaysRepeatInterval = 0.12f;
inline constexpr float kSettlingInterval = 0.05f;
inline constexpr int kGameOverTileCode = 99;          // outside every cell code
inline constexpr int kFrameRate = 30;
inline constexpr float kTitleStepInterval = 0.15f;  // the title moves one unit every this many seconds

// The audio sources' volumes. The music (peaks near -3 dBFS, RMS near -20 dBFS as made) plays 4.4 dB
// lower, under the effects (peaks at -6 dBFS). Where their peaks meet (0.93 of full scale) the mixer's
// soft limit bends the sum; it never clips.
inline constexpr float kMusicVolume = 0.6f;
inline constexpr float kEffectsVolume = 1.0f;

// The maker's pages, opened from the about screen (the web site by no button of it).
inline constexpr const char* kPrivacyPolicyUrl = "https://stackfall.example/privacy";
inline constexpr const char* kMySiteUrl = "https://stackfall.example/";
// The published browser game: where a game's link made away from it (stackfall --replay-link)
// points; the page's own address where it is made in the browser.
inline constexpr const char* kWatchPageUrl = "https://stackfall.example/play/";
// The host of the store's web pages: the page shared is https://HOST/store/apps/details?id=ID,
// and a desktop with no program for "market:" links opens it in place of the store app.
inline constexpr const char* kStoreWebHost = "play.google.com";

// The banner: its ad unit (the publisher prefix, the publisher number, a slash, the unit number)
// and the house creative shown in it, with the page a tap on it opens.
inline constexpr const char* kBannerAdUnitId = "house-pub-0000000000000000/0000000001";
inline constexpr const char* kHouseBannerSprite = "house_banner";
inline constexpr const char* kHouseBannerLink = "https://stackfall.example/more-games";

// The seven figure colours, by figure index (L, square, J, line, S, Z, T): peach, yellow, sky, aqua,
// green, rose, violet. Every pair differs by a CIEDE2000 of at least 30 for normal vision and 15
// under simulated protan, deutan and tritan vision, and each has at least 3.5:1 contrast against
// the board (tools: palette_check.py 202656 and the seven values).
inline constexpr std::array<platform::Color, tables::kFigureCount> kFigureColors = {
    platform::Color::Rgb(0xFCA680), platform::Color::Rgb(0xFAE007), platform::Color::Rgb(0x54B4E7),
    platform::Color::Rgb(0x21FDCD), platform::Color::Rgb(0x1E910A), platform::Color::Rgb(0xFE1679),
    platform::Color::Rgb(0x8E5DF9)};
inline constexpr platform::Color kGameOverTileColor = platform::Color::Rgb(0xE8E4D8);
inline constexpr platform::Color kBorderColor = platform::Color::Rgb(0x8A9BB8);

// The interface's colours on the navy background.
inline constexpr platform::Color kTextColor = platform::Color::Rgb(0xF2F5FF);
inline constexpr platform::Color kDimTextColor = platform::Color::Rgb(0x9AA6C8);
inline constexpr platform::Color kHeadingColor = platform::Color::Rgb(0xFFD45C);
inline constexpr platform::Color kGameOverHeadingColor = platform::Color::Rgb(0xFF5C7A);
inline constexpr platform::Color kBackdropColor = platform::Color{6, 9, 28, 170};
// The countdown's "3", "2" and "1".
inline constexpr std::array<platform::Color, 3> kCountdownColors = {
    platform::Color::Rgb(0xFF6B6B), platform::Color::Rgb(0xFFD45C), platform::Color::Rgb(0x7CF0B4)};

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
