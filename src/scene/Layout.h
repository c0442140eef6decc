#pragma once
// Where things stand on the portrait canvas (canvas pixels, y down). The canvas is 1080 wide and
// as high as the screen's aspect asks: 1920 at 9:16 (where every place below is given), up to
// 2520 at 9:21 (platform/scene/CanvasSize.h). The places here are those of the 9:16 canvas; on a taller
// one each part follows its anchor (platform::Anchor, set by the scene's builders), the extra
// height E = height - 1920 going to the space around the board and the menu column (top: stays,
// middle: moves E/2, bottom: moves E):
//
//   at 9:16          anchor     what
//     0 .. 160       top        the banner strip (every screen): the banner view lies over the scene there
//   196 .. 376       middle     game screen header: the next-figure box, the score box, the pause button
//   420 .. 1596      middle     the board with its border (world units, 56 px each; the world's camera
//                               keeps its centre on the canvas's middle)
//  1674 .. 1850      bottom     the on-screen controls: moves and fast fall for the left thumb, turns for the right
//  1596 .. 1920      band       the joystick band (joystick schemes): the whole width under the board,
//                               from the board's foot (+E/2) to the canvas's bottom edge (+E)
//  1756 .. 1904      bottom     a notice of the system (the engine keeps it at the foot)
//
// Menus: the title under the banner, one centred column of buttons, the best result below them
// (all middle), the version line at the foot (bottom). The screens' sheets, the exit question, the
// countdown and the game-over texts keep to the middle. Every panel stretches with the canvas
// (its children keep to its middle; a full-canvas tap target stays full). Touch targets are at
// least 144 px on their short side, 24 px apart.
#include <array>
#include <cstddef>

#include "platform/scene/CanvasSize.h"
#include "platform/Math.h"

namespace layout {

using platform::Rect;

inline constexpr float kCanvasWidth = platform::kCanvasWidth;
inline constexpr float kCanvasHeight = platform::kCanvasMinHeight;  // the 9:16 canvas the places are given on
inline constexpr float kBannerHeight = 160.0f;
inline constexpr float kCentreX = kCanvasWidth * 0.5f;

// How the parts follow a taller canvas (see the table above).
using platform::Anchor;
inline constexpr Anchor kAnchorBottom{1.0f, 1.0f};
inline constexpr Anchor kAnchorStretch{0.0f, 1.0f};     // every panel, the background
inline constexpr Anchor kJoystickBandAnchor{0.5f, 1.0f};  // from the board's foot to the canvas's

// ---- the world: one unit per cell ------------------------------------------------------------

// The board's border spans world x -6..6 and y -10.5..10.5 (a 10 x 20 board); its top stands at
// kBoardTopOnCanvas.
inline constexpr float kPixelsPerUnit = 56.0f;
inline constexpr float kBoardTopWorld = 10.5f;
inline constexpr float kBoardTopOnCanvas = 420.0f;
inline constexpr float kCameraCentreY = kBoardTopWorld - (kCanvasHeight * 0.5f - kBoardTopOnCanvas) / kPixelsPerUnit;
inline constexpr float kBoardLeft = kCentreX - 6.0f * kPixelsPerUnit;   // 204: the border's outer edges
inline constexpr float kBoardRight = kCentreX + 6.0f * kPixelsPerUnit;  // 876
inline constexpr float kBoardBottom = kBoardTopOnCanvas + 21.0f * kPixelsPerUnit;
inline constexpr float kBoardCentreY = (kBoardTopOnCanvas + kBoardBottom) * 0.5f;

// A board of any size is drawn through a camera of its own that fits it, with its border, into the
// place of the 10 x 20 board (its middle on the middle of that place); the 10 x 20 board's camera
// is the world's own.
struct BoardView {
    float pixelsPerUnit;
    float centreY;  // the world y that lands on the canvas's middle
};
constexpr BoardView BoardViewFor(int columns, int rows) {
    const float byWidth = (kBoardRight - kBoardLeft) / static_cast<float>(columns + 2);
    const float byHeight = (kBoardBottom - kBoardTopOnCanvas) / static_cast<float>(rows + 1);
    const float pixelsPerUnit = byWidth < byHeight ? byWidth : byHeight;
    const float topWorld = static_cast<float>(rows) * 0.5f + 0.5f;
    const float topOnCanvas = kBoardCentreY - static_cast<float>(rows + 1) * pixelsPerUnit * 0.5f;
    return BoardView{pixelsPerUnit, topWorld - (kCanvasHeight * 0.5f - topOnCanvas) / pixelsPerUnit};
}
static_assert(BoardViewFor(10, 20).pixelsPerUnit == kPixelsPerUnit && BoardViewFor(10, 20).centreY == kCameraCentreY);

constexpr float WorldX(float canvasX) { return (canvasX - kCentreX) / kPixelsPerUnit; }
constexpr float WorldY(float canvasY) { return kCameraCentreY + (kCanvasHeight * 0.5f - canvasY) / kPixelsPerUnit; }

// ---- game screen header ------------------------------------------------------------------------

inline constexpr float kHeaderTop = 196.0f;
inline constexpr float kHeaderHeight = 180.0f;
inline constexpr Rect kPreviewFrame{kBoardLeft, kHeaderTop, 260.0f, kHeaderHeight};
inline constexpr Rect kScoreFrame{kBoardLeft + 280.0f, kHeaderTop, kBoardRight - kBoardLeft - 280.0f, kHeaderHeight};
inline constexpr float kScoreDigitWidth = 47.0f;
inline constexpr float kScoreDigitHeight = 84.0f;
inline constexpr float kScoreFontSize = 64.0f;
inline constexpr float kScoreDigitsTop = kHeaderTop + 22.0f;
inline constexpr Rect kPointsText{kScoreFrame.x, kHeaderTop + 112.0f, kScoreFrame.w, 56.0f};
inline constexpr float kPointsTextFontSize = 48.0f;
inline constexpr Rect kPauseButton{kBoardRight + 28.0f, kHeaderTop + 12.0f, 156.0f, 156.0f};

// ---- on-screen controls ------------------------------------------------------------------------

inline constexpr float kControlSize = 176.0f;
inline constexpr float kControlsTop = 1674.0f;
// The three layouts of the on-screen buttons: where each control's left edge stands, in the order
// move left, fast fall, move right, turn left, turn right.
//   0: moves and fast fall for the left thumb, turns for the right;
//   1: the same mirrored, for left-handed players;
//   2: the moves at both edges, the fast fall in the middle between the turns.
inline constexpr int kControlCount = 5;
constexpr std::array<float, kControlCount> ControlLefts(int scheme) {
    switch (scheme) {
        case 1: return {480.0f, 680.0f, 880.0f, 24.0f, 224.0f};
        case 2: return {24.0f, 452.0f, 880.0f, 238.0f, 666.0f};
        default: return {24.0f, 224.0f, 424.0f, 680.0f, 880.0f};
    }
}
constexpr Rect ControlRect(int scheme, int control) {
    return Rect{ControlLefts(scheme)[static_cast<std::size_t>(control)], kControlsTop, kControlSize, kControlSize};
}

// ---- on-screen joysticks -----------------------------------------------------------------------

// The band under the board, from the border's foot to the canvas's bottom edge. In the joystick
// schemes nothing else lies in it; the pause button stays in the header.
inline constexpr Rect kJoystickBand{0.0f, kBoardBottom, kCanvasWidth, kCanvasHeight - kBoardBottom};
// The base is drawn at the art's own size (256 px across), the handle half as wide. The handle
// travels 0.6 base radii (77 px, a short thumb stroke); at full travel it still stays inside the
// band (77 + 64 px from a base centred in the band's 324 px). A quarter of the travel is dead.
inline constexpr float kJoystickBaseRadius = 128.0f;
inline constexpr float kJoystickHandleRange = 0.6f;
inline constexpr float kJoystickDeadZone = 0.25f;
// The fixed joystick: its base under the left thumb, at the middle of the band's left half, which
// is its touch area (a touch anywhere in it pushes from the base).
inline constexpr Rect kFixedJoystickArea{0.0f, kJoystickBand.y, kCentreX, kJoystickBand.h};
// The floating and dynamic joysticks: the base appears where the thumb comes down anywhere in the
// band, so either thumb steers (left-handed players too) and no touch in the band is lost.
inline constexpr Rect kFloatingJoystickArea = kJoystickBand;

// ---- countdown and game over, over the board ---------------------------------------------------

inline constexpr Rect kCountdownBox{kCentreX - 180.0f, kBoardCentreY - 180.0f, 360.0f, 360.0f};
inline constexpr float kCountdownFontSize = 260.0f;
// The skull fills rows 7 to 17: the heading stands in rows 2 to 6, the prompt in rows 18 and 19,
// both between the board's inner walls with a margin, broken into lines where a language needs it.
constexpr float BoardRowTop(int row) { return kBoardTopOnCanvas + static_cast<float>(row) * kPixelsPerUnit; }
inline constexpr float kBoardTextLeft = kBoardLeft + kPixelsPerUnit + 24.0f;
inline constexpr float kBoardTextWidth = kBoardRight - kBoardLeft - 2.0f * (kPixelsPerUnit + 24.0f);
inline constexpr Rect kGameOverHeading{kBoardTextLeft, BoardRowTop(2) + 8.0f, kBoardTextWidth, 264.0f};
// The share icon of a finished game: in the pause button's corner, away from the texts over the board.
inline constexpr Rect kGameOverShare = kPauseButton;
inline constexpr Rect kGameOverPrompt{kBoardTextLeft, BoardRowTop(18) + 4.0f, kBoardTextWidth, 104.0f};

// ---- menus -------------------------------------------------------------------------------------

inline constexpr float kMenuButtonWidth = 660.0f;
inline constexpr float kMenuButtonHeight = 144.0f;
inline constexpr float kMenuButtonGap = 28.0f;
inline constexpr float kMenuColumnTop = 640.0f;
// Slot 0 holds Continue or Load (never both); New Game, Options, About and Exit follow.
constexpr Rect MenuSlot(int slot) {
    return Rect{kCentreX - kMenuButtonWidth * 0.5f,
                kMenuColumnTop + static_cast<float>(slot) * (kMenuButtonHeight + kMenuButtonGap), kMenuButtonWidth,
                kMenuButtonHeight};
}
// The title scrolls across the band above the menu, its tiles three fifths of a cell wide, entering at the
// canvas's right edge.
inline constexpr float kTitleCentreY = kBannerHeight + 280.0f;
inline constexpr float kTitleTile = 0.6f;  // world units
inline constexpr float kTitleLetterAdvance = 4.0f;  // tiles: a letter three wide and a gap
inline constexpr float kTitleWordGap = 3.0f;        // tiles between the two words
inline constexpr float kTitleStartX = kCanvasWidth * 0.5f / kPixelsPerUnit - 1.0f;
inline constexpr Rect kBestResultCaption{0.0f, 1520.0f, kCanvasWidth, 56.0f};
inline constexpr float kBestDigitsTop = 1584.0f;
inline constexpr Rect kVersionLine{0.0f, 1812.0f, kCanvasWidth, 48.0f};

// Panels of the screens reached from the menu: a framed sheet in the middle of the canvas.
inline constexpr Rect kScreenSheet{60.0f, kBannerHeight + 80.0f, kCanvasWidth - 120.0f, 1560.0f};
inline constexpr Rect kScreenHeading{kScreenSheet.x, kScreenSheet.y + 50.0f, kScreenSheet.w, 120.0f};
inline constexpr Rect kScreenBack{kCentreX - kMenuButtonWidth * 0.5f, kScreenSheet.y + kScreenSheet.h - 200.0f,
                                  kMenuButtonWidth, kMenuButtonHeight};

// The about screen: the author line and the description under the heading (nine lines of the
// longest languages), then the three links (privacy policy, rating, sharing) in a column above
// Back, set a little closer together than the menu's and a little apart from Back.
inline constexpr float kAboutLinkGap = 24.0f;
inline constexpr float kAboutLinksTop = kScreenBack.y - 40.0f - 3.0f * kMenuButtonHeight - 2.0f * kAboutLinkGap;
inline constexpr Rect kAboutAuthor{kScreenSheet.x + 60.0f, kScreenSheet.y + 200.0f, kScreenSheet.w - 120.0f, 70.0f};
inline constexpr Rect kAboutDescription{kScreenSheet.x + 60.0f, kScreenSheet.y + 280.0f, kScreenSheet.w - 120.0f,
                                        kAboutLinksTop - 24.0f - (kScreenSheet.y + 280.0f)};
constexpr Rect AboutLink(int slot) {
    return Rect{kCentreX - kMenuButtonWidth * 0.5f,
                kAboutLinksTop + static_cast<float>(slot) * (kMenuButtonHeight + kAboutLinkGap), kMenuButtonWidth,
                kMenuButtonHeight};
}
// A notice of the system (a link copied or not opened, settings not kept) floats at the foot of the
// canvas, under the screens' Back button: up to three lines of 36 px beside its icon.
inline constexpr Rect kNotice{kScreenSheet.x, kCanvasHeight - 16.0f - 148.0f, kScreenSheet.w, 148.0f};

// The options screen: its button list, and one page at a time in its place.
constexpr Rect ScreenSlot(int slot) {
    return Rect{kCentreX - kMenuButtonWidth * 0.5f,
                kScreenHeading.y + 220.0f + static_cast<float>(slot) * (kMenuButtonHeight + kMenuButtonGap),
                kMenuButtonWidth, kMenuButtonHeight};
}
// A switch row of the audio page: its label on the left, its box on the right.
inline constexpr float kSwitchBoxSize = 120.0f;
constexpr float SwitchRowTop(int row) { return kScreenHeading.y + 220.0f + static_cast<float>(row) * 180.0f; }
constexpr Rect SwitchBox(int row) {
    return Rect{kScreenSheet.x + kScreenSheet.w - 80.0f - kSwitchBoxSize, SwitchRowTop(row), kSwitchBoxSize,
                kSwitchBoxSize};
}
constexpr Rect SwitchLabel(int row) {
    return Rect{kScreenSheet.x + 80.0f, SwitchRowTop(row), SwitchBox(row).x - 24.0f - (kScreenSheet.x + 80.0f),
                kSwitchBoxSize};
}
// Where the system can vibrate, a third switch row (vibration) stands under the two, and the
// track's caption and title move down by one row.
constexpr Rect BelowExtraSwitches(Rect rect, int extraRows) {
    return Rect{rect.x, rect.y + static_cast<float>(extraRows) * (SwitchRowTop(1) - SwitchRowTop(0)), rect.w, rect.h};
}
inline constexpr Rect kSoundtrackCaption{kScreenSheet.x, kScreenHeading.y + 640.0f, kScreenSheet.w, 60.0f};
inline constexpr Rect kSoundtrackName{kScreenSheet.x + 60.0f, kScreenHeading.y + 710.0f, kScreenSheet.w - 120.0f, 100.0f};
// The language page: the flag in use under the heading, then the nine flags in three rows.
inline constexpr Rect kFlagInUse{kCentreX - 72.0f, kScreenHeading.y + 140.0f, 144.0f, 96.0f};
inline constexpr float kLanguageCellWidth = 260.0f;
inline constexpr float kLanguageCellHeight = 180.0f;
inline constexpr float kLanguageCellGap = 30.0f;
constexpr Rect LanguageCell(int index) {
    const float left = kCentreX - (3.0f * kLanguageCellWidth + 2.0f * kLanguageCellGap) * 0.5f;
    return Rect{left + static_cast<float>(index % 3) * (kLanguageCellWidth + kLanguageCellGap),
                kScreenHeading.y + 300.0f + static_cast<float>(index / 3) * (kLanguageCellHeight + kLanguageCellGap),
                kLanguageCellWidth, kLanguageCellHeight};
}
// The controls page: three button layouts side by side, then the three joysticks in rows.
constexpr Rect LayoutChoice(int index) { return LanguageCell(index); }
constexpr Rect JoystickChoice(int index) {
    return Rect{kScreenSheet.x + 60.0f, kScreenHeading.y + 520.0f + static_cast<float>(index) * 168.0f,
                kScreenSheet.w - 120.0f, 144.0f};
}

inline constexpr Rect kExitSheet{100.0f, 560.0f, kCanvasWidth - 200.0f, 820.0f};
inline constexpr Rect kExitFace{kCentreX - 168.0f, kExitSheet.y + 60.0f, 336.0f, 336.0f};
inline constexpr Rect kExitQuestion{kExitSheet.x + 40.0f, kExitSheet.y + 400.0f, kExitSheet.w - 80.0f, 180.0f};
inline constexpr Rect kExitYes{kExitSheet.x + 60.0f, kExitSheet.y + kExitSheet.h - 200.0f, 340.0f, kMenuButtonHeight};
inline constexpr Rect kExitNo{kExitSheet.x + kExitSheet.w - 400.0f, kExitSheet.y + kExitSheet.h - 200.0f, 340.0f,
                              kMenuButtonHeight};

// ---- text sizes ---------------------------------------------------------------------------------

inline constexpr float kHeadingFontSize = 96.0f;
inline constexpr float kGameOverFontSize = 72.0f;  // the heading, on one or two lines between the walls
inline constexpr float kGameOverPromptFontSize = 36.0f;
inline constexpr float kButtonFontSize = 56.0f;
inline constexpr float kBodyFontSize = 48.0f;
inline constexpr float kSmallFontSize = 36.0f;

}  // namespace layout
