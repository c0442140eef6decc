// "Canvas_WorldSpace": the score, the menus and screens, the countdown and the game-over panel.
// Every fixed text is written by the language controller when the scene starts.
#include <array>
#include <functional>
#include <string>

#include "core/GameManager.h"
#include "flow/GameOver.h"
#include "flow/MainMenu.h"
#include "flow/TimerAfterPause.h"
#include "platform/Engine.h"
#include "platform/ui/VirtualJoystick.h"
#include "rows/Score.h"
#include "scene/GameConfig.h"
#include "scene/Layout.h"
#include "scene/SceneParts.h"
#include "scene/TilePictures.h"
#include "ui/About.h"
#include "ui/AdMob_Banner.h"
#include "ui/ExitGame.h"
#include "ui/LangController.h"
#include "ui/NameGameAnimation.h"
#include "ui/Options.h"

namespace scene {

namespace {

using platform::Rect;
using platform::SceneObject;
using platform::TextAlign;

// The points text's colour warms with the number of rows cleared at once (one to four).
constexpr std::array<platform::Color, 4> kPointsTextColors = {
    platform::Color::Rgb(0x9AD0FF), platform::Color::Rgb(0x7CF0B4), platform::Color::Rgb(0xFFD45C),
    platform::Color::Rgb(0xFF8FB8)};

// What every builder of this canvas needs.
struct Builder {
    // Only references are held, so the const methods below can still add objects to the scene and
    // fill `lang`. The builder itself lives just for the call of BuildCanvasWorldSpace; click
    // handlers must therefore capture the component they call, never the builder.
    platform::Scene& scene;
    const GameContent& content;
    GameManager& manager;
    LangController& lang;

    // `text` names the LangController field that receives the new label; the button itself is made
    // without words. Each field holds one label, so giving the same field to two buttons would
    // leave the first without its words.
    MenuButton Button(const std::string& name, SceneObject& parent, Rect rect, platform::TextLabel* LangController::*text,
                      std::function<void()> onClick) const {
        MenuButton made = MakeMenuButton(scene, content, name, parent, rect, {});
        made.button->OnClick(std::move(onClick));
        lang.*text = made.label;
        return made;
    }
    // Does for a plain label what Button does for a button's, and returns the label so that a
    // caller can go on with it, as the version line does to change its anchor.
    platform::TextLabel& Text(const std::string& name, SceneObject& parent, Rect rect, const LabelStyle& style,
                              platform::TextLabel* LangController::*text) const {
        platform::TextLabel& label = Label(scene, name, parent, rect, style);
        lang.*text = &label;
        return label;
    }
    platform::TextLabel& Heading(const std::string& name, SceneObject& parent,
                                 platform::TextLabel* LangController::*text) const {
        return Text(name, parent, layout::kScreenHeading, LabelStyle{layout::kHeadingFontSize, true, config::kHeadingColor},
                    text);
    }
    // A framed sheet covering the screen, the look of every screen reached from the menu.
    SceneObject& Screen(const char* name, SceneObject& canvas) const {
        // The full-canvas panel is returned, not the sheet, so what a screen adds later becomes a
        // sibling of the sheet image.
        SceneObject& panel = Panel(scene, name, canvas);
        ImageAt(scene, std::string(name) + "Sheet", panel, layout::kScreenSheet, content.Sprite("panel"));
        return panel;
    }
};

// Eight one-character digit labels in a row, index 0 leftmost, centred on `centreX`.
std::vector<platform::TextLabel*> DigitRow(platform::Scene& scene, const std::string& name, SceneObject& parent,
                                           float centreX, float top, platform::Color color) {
    using namespace layout;
    std::vector<platform::TextLabel*> digits;
    // The row is centred by its whole width. With eight digits of 47 px it is 376 px wide: in the
    // score box, centred on x 680, it runs from 492 to 868, leaving 8 px to the frame on either
    // side. A wider digit or one more of them would pass the frame.
    const float left = centreX - kScoreDigitWidth * static_cast<float>(Score::kDigits) * 0.5f;
    const LabelStyle style{kScoreFontSize, true, color};
    for (int i = 0; i < Score::kDigits; ++i) {
        const Rect cell{left + kScoreDigitWidth * static_cast<float>(i), top, kScoreDigitWidth, kScoreDigitHeight};
        digits.push_back(&Label(scene, name + std::to_string(i), parent, cell, style, "0"));
    }
    return digits;
}

// The header's score box: the eight digits and, below them, the points text of a clearing.
SceneObject& BuildScorePanel(const Builder& b, SceneObject& canvas, Score& score) {
    using namespace layout;
    SceneObject& panel = Panel(b.scene, "PanelScore", canvas);
    ImageAt(b.scene, "ScoreFrame", panel, kScoreFrame, b.content.Sprite("panel"));
    // The digits and the points text go straight to `score` and not through Builder::Text, because
    // they show numbers of the game and not a text of the language packs.
    score.text_numberOfScore = DigitRow(b.scene, "ScoreDigit", panel, kScoreFrame.x + kScoreFrame.w * 0.5f,
                                        kScoreDigitsTop, config::kTextColor);
    score.text_addedPoints = &Label(b.scene, "AddedPoints", panel, kPointsText, LabelStyle{kPointsTextFontSize, true});
    score.colors_textAddedPoints.assign(kPointsTextColors.begin(), kPointsTextColors.end());
    return panel;
}

// The title over the menu, in tiles like the board's: a world object that scrolls across the top of
// the menu, one letter group per letter.
SceneObject& BuildTitle(const Builder& b, NameGameAnimation& animation) {
    using namespace layout;
    // The title has no parent, so hiding the menu panel does not hide it; that is why it is
    // returned and the manager keeps a handle of its own for it.
    SceneObject& title = b.scene.CreateObject("GameName");
    title.SetDrawOrder(5);
    // The position is in world units: x is 540 / 56 - 1, about 8.64, one unit inside the canvas's
    // right edge at 9.64, and canvas y 440 becomes world y of about 10.14.
    title.SetPosition({kTitleStartX, WorldY(kTitleCentreY), 0.0f});
    // Left edge of the current letter, counted in tiles from the title's origin. It moves on by
    // four tiles a letter, and the word break adds three more once, so the letter at the break,
    // index n, starts at tile 4n + 3.
    float column = 0.0f;
    for (std::size_t i = 0; i < pictures::kTitleText.size(); ++i) {
        if (static_cast<int>(i) == pictures::kTitleWordBreak) column += kTitleWordGap;
        const pictures::Picture& letter = pictures::TitleLetter(pictures::kTitleText[i]);
        std::vector<platform::SpriteView*> group;
        for (std::size_t row = 0; row < letter.size(); ++row) {
            for (std::size_t c = 0; c < letter[row].size(); ++c) {
                if (letter[row][c] != '#') continue;
                SceneObject& tile = b.scene.CreateObject("TitleTile", &title);
                // World y grows upward while picture rows count downward, so the row is
                // subtracted. Row 2 lies on the title's own line, row 0 stands 1.2 units above it
                // and row 4 as far below. The positions are local, so moving the title object
                // carries every tile along.
                tile.SetLocalPosition({(column + static_cast<float>(c)) * kTitleTile,
                                       (2.0f - static_cast<float>(row)) * kTitleTile, 0.0f});
                tile.SetSize({kTitleTile, kTitleTile});
                auto& view = tile.AddComponent<platform::SpriteView>();
                view.SetSprite(b.content.Sprite("block_0"));
                group.push_back(&view);
            }
        }
        // One group is added for each character of the title, even if its picture has no filled
        // cell, so a group's index is also the index of its letter in kTitleText.
        animation.letterGroups.push_back(std::move(group));
        column += kTitleLetterAdvance;
    }
    animation.sprt_figures = Sprites(b.content, {"block_0", "block_1", "block_2", "block_3"});
    animation.colors_letter.assign(config::kFigureColors.begin(), config::kFigureColors.end());
    animation.startXPos = kTitleStartX;
    // `column` now holds the full length of the title, with the gap after the last letter. At this
    // x the title's far end stands at 8.64 - 19.29 = -10.64, one unit beyond the canvas's left
    // edge at -9.64, so the whole title has left the view whatever its length. This must stay
    // after the loop, which adds up the length.
    animation.endXPos = kTitleStartX - (kCanvasWidth / kPixelsPerUnit + column * kTitleTile);
    animation.timeAnimaSpeed = config::kTitleStepInterval;
    return title;
}

// Builds the column from MenuSlot, the best result below it and the version line. Slot 4 ends at y
// 1472 and the caption starts at 1520, so a sixth slot would cover the best result.
SceneObject& BuildMainMenu(const Builder& b, SceneObject& canvas, MainMenu& menu) {
    using namespace layout;
    SceneObject& panel = Panel(b.scene, "PanelMainMenu", canvas);
    // Continue and Load are both built in slot 0, one over the other. Their objects are handed to
    // the manager below so that it can show the one that applies; with both shown they would
    // compete for the same taps.
    const MenuButton resume = b.Button("ButtonContinue", panel, MenuSlot(0), &LangController::text_panelMainMenu_buttonContinue,
                                       [&menu] { menu.Button_Continue(); });
    const MenuButton load = b.Button("ButtonLoadGame", panel, MenuSlot(0), &LangController::text_panelMainMenu_buttonLoadGame,
                                     [&menu] { menu.Button_LoadGame(); });
    b.Button("ButtonNewGame", panel, MenuSlot(1), &LangController::text_panelMainMenu_buttonNewGame,
             [&menu] { menu.Button_NewGame(); });
    b.Button("ButtonOptions", panel, MenuSlot(2), &LangController::text_panelMainMenu_buttonOptions,
             [&menu] { menu.Button_Options(); });
    b.Button("ButtonAbout", panel, MenuSlot(3), &LangController::text_panelMainMenu_buttonAbout,
             [&menu] { menu.Button_About(); });
    b.Button("ButtonExit", panel, MenuSlot(4), &LangController::text_panelMainMenu_buttonExit,
             [&menu] { menu.Button_Exit(); });

    b.Text("BestResultCaption", panel, kBestResultCaption, LabelStyle{kBodyFontSize, false, config::kDimTextColor},
           &LangController::text_panelMainMenu_bestResult);
    menu.text_numbers_bestResult = DigitRow(b.scene, "BestResultDigit", panel, kCentreX, kBestDigitsTop, config::kHeadingColor);
    // The version line alone leaves the middle anchor of the menu. On a canvas 2520 high the extra
    // height is 600: the column moves down by 300, while this line moves by the full 600, from
    // 1812 to 2412, and stays at the foot.
    b.Text("VersionInfo", panel, kVersionLine, LabelStyle{kSmallFontSize, false, config::kDimTextColor},
           &LangController::text_panelMainMenu_versionInfo)
        .GetObject()
        .SetAnchor(kAnchorBottom);

    b.manager.GO_panelMainMenu_buttonContinue = resume.object;
    b.manager.GO_panelMainMenu_buttonLoadGame = load.object;
    return panel;
}

// The box and the number share kCountdownBox, a 360 px square from y 828 to 1188 around the
// board's middle, so changing that one constant moves both. The label goes to `timer`, as the
// count is no text of the language packs.
SceneObject& BuildCountdown(const Builder& b, SceneObject& canvas, TimerAfterPause& timer) {
    using namespace layout;
    SceneObject& panel = Panel(b.scene, "PanelTimerCounterAfterPause", canvas);
    ImageAt(b.scene, "CountdownBox", panel, kCountdownBox, b.content.Sprite("panel"), config::kBackdropColor);
    timer.text_timerCount = &Label(b.scene, "TimerCount", panel, kCountdownBox, LabelStyle{kCountdownFontSize, true});
    timer.colors_text_timer.assign(config::kCountdownColors.begin(), config::kCountdownColors.end());
    return panel;
}

// The game-over panel lies over the board with its skull: the heading in the empty rows above the
// picture, the prompt below it, and a tap anywhere on the canvas returns to the menu (but on the
// share icon in the corner, where it shows).
SceneObject& BuildGameOver(const Builder& b, SceneObject& canvas, GameOver& gameOver) {
    using namespace layout;
    SceneObject& panel = Panel(b.scene, "PanelGameOver", canvas);
    // The control sits on the panel itself, which covers the whole canvas, so the tap target grows
    // with a taller canvas and needs no rectangle of its own.
    panel.AddComponent<platform::Button>().OnClick([&gameOver] { gameOver.Button_ReturnToMainMenu(); });
    b.Text("GameOverHeading", panel, kGameOverHeading,
           LabelStyle{kGameOverFontSize, true, config::kGameOverHeadingColor, platform::TextAlign::Centre, true},
           &LangController::text_panelGameOver_GameOver);
    b.Text("TapAnywhere", panel, kGameOverPrompt,
           LabelStyle{kGameOverPromptFontSize, false, config::kTextColor, platform::TextAlign::Centre, true},
           &LangController::text_panelGameOver_tapAnywhere);
    // The share icon: a control above the panel's own, so a tap on it shares and does not return.
    SceneObject& share = CanvasObject(b.scene, "ButtonShareGame", panel, kGameOverShare);
    share.AddComponent<platform::Image>().SetSprite(b.content.Sprite("button_share"));
    auto& shareButton = share.AddComponent<platform::Button>();
    shareButton.pressedTint = platform::Color::Rgb(0xB8C4D8);  // as the pause button in its place
    shareButton.OnClick([&gameOver] { gameOver.Button_ShareTheGame(); });
    // The icon starts hidden and `gameOver` receives the object, not just the picture, so that
    // showing or hiding it takes the tap control along.
    share.SetShown(false);
    gameOver.shareIcon = &share;
    return panel;
}

SceneObject& BuildExitPanel(const Builder& b, SceneObject& canvas, ExitGame& exitGame) {
    using namespace layout;
    SceneObject& panel = Panel(b.scene, "PanelExitGame", canvas);
    ImageAt(b.scene, "ExitSheet", panel, kExitSheet, b.content.Sprite("panel"));
    const pictures::Picture& face = pictures::SadFace();
    // The tile size comes from the width of the first row, so the picture needs at least one row
    // that is not empty, and its tiles are square. The face's place ends at y 956 and the question
    // starts at 960: a picture with more rows than columns would run into the text.
    const float tile = kExitFace.w / static_cast<float>(face.front().size());
    for (std::size_t row = 0; row < face.size(); ++row) {
        for (std::size_t c = 0; c < face[row].size(); ++c) {
            if (face[row][c] != '#') continue;
            // Canvas y grows downward, so the row is added here, unlike in the title, where the
            // tiles stand in the world and the row is subtracted.
            const Rect at{kExitFace.x + static_cast<float>(c) * tile, kExitFace.y + static_cast<float>(row) * tile, tile, tile};
            // The tiles get no picture or colour here; `exitGame` receives the views together with
            // the sprites and colours to dress them with. Cells that are not filled make no
            // object, so the list follows the filled cells row by row and its index is not a cell
            // number.
            exitGame.sr_smileTiles.push_back(&CanvasObject(b.scene, "FaceTile", panel, at).AddComponent<platform::SpriteView>());
        }
    }
    exitGame.sprt_figures = Sprites(b.content, {"block_0", "block_1", "block_2", "block_3"});
    exitGame.colors_sadSmileTiles.assign(config::kFigureColors.begin(), config::kFigureColors.end());
    b.Text("ExitQuestion", panel, kExitQuestion, LabelStyle{64.0f, true, config::kTextColor, TextAlign::Centre, true},
           &LangController::text_panelExitGame_ExitQuestion);
    b.Button("ButtonYes", panel, kExitYes, &LangController::text_panelExitGame_buttonYes, [&exitGame] { exitGame.Button_Yes(); });
    b.Button("ButtonNo", panel, kExitNo, &LangController::text_panelExitGame_buttonNo, [&exitGame] { exitGame.Button_No(); });
    return panel;
}

// A switch of the audio page: its label, its box with the checkmark, the whole row a tap target.
platform::Image& Switch(const Builder& b, SceneObject& page, int row, const std::string& name,
                        platform::TextLabel* LangController::*text, std::function<void()> onTap) {
    using namespace layout;
    // The row reaches from the label's left edge to the box's right edge, x 140 to 940, so a tap
    // on the words or in the 24 px between them and the box counts as well.
    const Rect rowRect{SwitchLabel(row).x, SwitchRowTop(row), SwitchBox(row).x + kSwitchBoxSize - SwitchLabel(row).x,
                       kSwitchBoxSize};
    SceneObject& target = CanvasObject(b.scene, name, page, rowRect);
    target.AddComponent<platform::Button>().OnClick(std::move(onTap));
    b.Text(name + "Text", target, SwitchLabel(row), LabelStyle{kButtonFontSize, true, config::kTextColor, TextAlign::Left},
           text);
    ImageAt(b.scene, name + "Box", target, SwitchBox(row), b.content.Sprite("checkbox_off"));
    // Only the checkmark is returned: the empty box below it stays as it is, and the caller keeps
    // the mark to show the switch as on or off.
    return ImageAt(b.scene, name + "Checkmark", target, SwitchBox(row), b.content.Sprite("checkmark"));
}

// Each switch hands its checkmark to `options` and calls back into it when tapped. The row numbers
// decide the places: rows 0 and 1 start at y 510 and 690, and the optional third at 870.
void BuildAudioPage(const Builder& b, SceneObject& page, Options& options) {
    using namespace layout;
    b.Heading("AudioHeading", page, &LangController::text_panelOptions_panelAudio_audio);
    options.image_checkmarkMusic =
        &Switch(b, page, 0, "SwitchMusic", &LangController::text_panelOptions_panelAudio_music,
                [&options] { options.ChangeToggleMusic(); });
    options.image_checkmarkSound =
        &Switch(b, page, 1, "SwitchSound", &LangController::text_panelOptions_panelAudio_sound,
                [&options] { options.ChangeToggleSound(); });
    // Only where the system can vibrate: elsewhere the page is as it was, two switches.
    int extraRows = 0;
    // Without vibration neither the checkmark in `options` nor the label in `lang` is assigned
    // here, so code that uses them must not assume that the switch exists.
    if (b.scene.GetEngine().Os().CanVibrate()) {
        options.image_checkmarkVibration =
            &Switch(b, page, 2, "SwitchVibration", &LangController::text_panelOptions_panelAudio_vibration,
                    [&options] { options.ChangeToggleVibration(); });
        extraRows = 1;
    }
    // The third switch fills y 870 to 990, where the caption would stand at 930. Moved by one row
    // of 180 px, the caption starts at 1110 and the title at 1180.
    const Rect caption = BelowExtraSwitches(kSoundtrackCaption, extraRows);
    const Rect title = BelowExtraSwitches(kSoundtrackName, extraRows);
    b.Text("SoundtrackCaption", page, caption, LabelStyle{kBodyFontSize, false, config::kDimTextColor},
           &LangController::text_panelOptions_panelAudio_soundtrack);
    ImageAt(b.scene, "SoundtrackFrame", page, title, b.content.Sprite("panel"), config::kBackdropColor);
    // The track's name is no translated text, so its label goes to `options` and shows a dash
    // until a name is written.
    options.text_soundtrackName =
        &Label(b.scene, "SoundtrackName", page, title, LabelStyle{kBodyFontSize, true, config::kHeadingColor}, "-");
}

// A choice on the language or controls page: a frame that lights up while it is the one chosen.
platform::Toggle& Choice(const Builder& b, SceneObject& page, const std::string& name, Rect rect) {
    SceneObject& object = CanvasObject(b.scene, name, page, rect);
    object.AddComponent<platform::Image>().SetSprite(b.content.Sprite("panel"));
    auto& toggle = object.AddComponent<platform::Toggle>();
    // The lit frame has the same rectangle as its parent, since rectangles are given in canvas
    // pixels and not relative to the parent. The toggle takes this object as its graphic, while
    // the plain frame behind it belongs to the choice itself. Callers add their flag, icons or
    // name later, to the toggle's object.
    SceneObject& lit = CanvasObject(b.scene, name + "Chosen", object, rect);
    lit.AddComponent<platform::Image>().SetSprite(b.content.Sprite("button"));
    toggle.SetGraphic(&lit);
    return toggle;
}

// Cells, flag pictures and toggles are all made in the order of Options::LanguageCodes, so an
// index in `tougle_languages` is an index in that list. A new code needs a sprite named "flag_"
// plus the code, and a tenth one would open a fourth row.
void BuildLanguagePage(const Builder& b, SceneObject& page, Options& options) {
    using namespace layout;
    b.Heading("LanguageHeading", page, &LangController::text_panelOptions_panelLanguage_language);
    // The flag starts without a picture and is kept by `lang` rather than `options`, because it
    // follows the language in use and not the toggles.
    b.lang.image_flagIcon = &ImageAt(b.scene, "FlagInUse", page, kFlagInUse, platform::kNoSprite);
    options.toggleGroup_languages = &page.AddComponent<platform::ToggleGroup>();
    const std::vector<std::string>& codes = Options::LanguageCodes();
    for (std::size_t i = 0; i < codes.size(); ++i) {
        const std::string& code = codes[i];
        // Cells fill row by row, three to a row: index 4 is column 1 of row 1, at x 120 + 290 =
        // 410 and y 590 + 210 = 800.
        const Rect cell = LanguageCell(static_cast<int>(i));
        platform::Toggle& toggle = Choice(b, page, "Language" + code, cell);
        toggle.SetGroup(options.toggleGroup_languages);
        // The code is captured by value, so the handler keeps its own string after the loop is
        // done. Only a change to on selects a language; without the test, the toggle being
        // switched off would select its own language too.
        toggle.OnValueChanged([&options, code](bool on) {
            if (on) options.ChangeTougleLanguage(code);
        });
        // The 144 by 96 flag is centred in the 260 by 180 cell, which leaves 58 px at the sides
        // and 42 px above and below for the lit frame to show.
        const Rect flag{cell.x + (cell.w - 144.0f) * 0.5f, cell.y + (cell.h - 96.0f) * 0.5f, 144.0f, 96.0f};
        ImageAt(b.scene, "Flag" + code, toggle.GetObject(), flag, b.content.Sprite("flag_" + code));
        options.tougle_languages.push_back(&toggle);
    }
}

// A small picture of a button layout: the five controls where the layout puts them.
void LayoutPicture(const Builder& b, SceneObject& parent, Rect cell, int scheme) {
    // The order must be that of layout::ControlLefts: move left, fast fall, move right, turn left,
    // turn right. A different order would show the wrong arrow in a place.
    static const std::array<const char*, 5> kIcons = {"button_left", "button_down", "button_right", "button_rotate_left",
                                                      "button_rotate_right"};
    // The canvas's width drawn into the cell's, less a margin on each side.
    const float margin = 16.0f;
    // In a cell 260 px wide the scale is 228 / 1080, about 0.21, so a 176 px control becomes an
    // icon of about 37 px. Taking x from ControlRect keeps the picture true to the real layout
    // when that changes; the height is not scaled, the icons are just centred in the cell.
    const float scale = (cell.w - 2.0f * margin) / layout::kCanvasWidth;
    const float size = layout::kControlSize * scale;
    for (int i = 0; i < layout::kControlCount; ++i) {
        const float x = cell.x + margin + layout::ControlRect(scheme, i).x * scale;
        const float y = cell.y + (cell.h - size) * 0.5f;
        ImageAt(b.scene, "LayoutIcon" + std::to_string(scheme) + "_" + std::to_string(i), parent, Rect{x, y, size, size},
                b.content.Sprite(kIcons[static_cast<std::size_t>(i)]));
    }
}

// Choices 0 to 2 are the button layouts and 3 to 5 the fixed, floating and dynamic joysticks.
// BuildCanvas lists its scheme objects in the same order, so both must change together or a choice
// would stand for another control.
void BuildControlsPage(const Builder& b, SceneObject& page, Options& options) {
    using namespace layout;
    b.Heading("ControlsHeading", page, &LangController::text_panelOptions_panelControl_control);
    for (int scheme = 0; scheme < 6; ++scheme) {
        const Rect rect = scheme < 3 ? LayoutChoice(scheme) : JoystickChoice(scheme - 3);
        platform::Toggle& toggle = Choice(b, page, "Control" + std::to_string(scheme), rect);
        // Unlike the languages, these toggles get no group here, and the handler drops the new
        // value: ChangeToggleControl is called for a change to off as well as for one to on, with
        // the number of the toggle that changed.
        toggle.OnValueChanged([&options, scheme](bool) { options.ChangeToggleControl(scheme); });
        options.toggle_controls.push_back(&toggle);
        if (scheme < 3) {
            LayoutPicture(b, toggle.GetObject(), rect, scheme);
            continue;
        }
        const Rect text{rect.x + 40.0f, rect.y, rect.w - 80.0f, rect.h};
        // Reached only for schemes 3 to 5, as the layouts have left the loop body above, so scheme
        // - 3 stays within the three names.
        platform::TextLabel* LangController::*const names[] = {&LangController::text_panelOptions_panelControl_fixedJoystick,
                                                              &LangController::text_panelOptions_panelControl_floatedJoystick,
                                                              &LangController::text_panelOptions_panelControl_dynamicJoystick};
        b.Text("Control" + std::to_string(scheme) + "Text", toggle.GetObject(), text,
               LabelStyle{kBodyFontSize, true, config::kTextColor}, names[scheme - 3]);
    }
}

// The button list and the three pages are separate panels side by side under one screen, so that
// one of them can be shown at a time. The Back button belongs to the screen itself and stays when
// they change. The manager receives a handle for each of these panels.
void BuildOptions(const Builder& b, SceneObject& canvas, Options& options) {
    using namespace layout;
    SceneObject& panel = b.Screen("PanelOptions", canvas);
    SceneObject& list = Panel(b.scene, "PanelOptionsButtons", panel);
    b.Heading("OptionsHeading", list, &LangController::text_panelOptions_options);
    b.Button("ButtonAudio", list, ScreenSlot(0), &LangController::text_panelOptions_buttonAudio,
             [&options] { options.Button_Audio(); });
    b.Button("ButtonLanguage", list, ScreenSlot(1), &LangController::text_panelOptions_buttonLanguage,
             [&options] { options.Button_Language(); });
    b.Button("ButtonControls", list, ScreenSlot(2), &LangController::text_panelOptions_buttonControl,
             [&options] { options.Button_Controls(); });
    SceneObject& audio = Panel(b.scene, "PanelOptionsAudio", panel);
    BuildAudioPage(b, audio, options);
    SceneObject& language = Panel(b.scene, "PanelOptionsLanguage", panel);
    BuildLanguagePage(b, language, options);
    SceneObject& controls = Panel(b.scene, "PanelOptionsControls", panel);
    BuildControlsPage(b, controls, options);
    // One Back for the list and every page: from a page to the list, from the list to the menu.
    b.Button("OptionsBack", panel, kScreenBack, &LangController::text_panelOptions_buttonBack,
             [&options] { options.Button_Back(); });

    b.manager.GO_panelOptions = &panel;
    b.manager.GO_panelOptions_Buttons = &list;
    b.manager.GO_panelOptions_Audio = &audio;
    b.manager.GO_panelOptions_Language = &language;
    b.manager.GO_panelOptions_Controls = &controls;
}

// The parts are stacked without overlap: the description ends at y 1056, the links run from 1080
// to 1560 and Back starts at 1600. The description's height is derived from the top of the links,
// so another link in the column would take its space from the text.
void BuildAbout(const Builder& b, SceneObject& canvas, About& about) {
    using namespace layout;
    SceneObject& panel = b.Screen("PanelAbout", canvas);
    b.Heading("AboutHeading", panel, &LangController::text_panelAbout_about);
    b.Text("AboutAuthor", panel, kAboutAuthor, LabelStyle{kBodyFontSize, true, config::kTextColor},
           &LangController::text_panelAbout_createdByTarvik);
    b.Text("AboutDescription", panel, kAboutDescription,
           LabelStyle{kBodyFontSize, false, config::kDimTextColor, TextAlign::Centre, true},
           &LangController::text_panelAbout_gameDescription);
    // The maker's web site has no label in the language packs: no button of the screen opens it.
    b.Button("ButtonPrivacyPolicy", panel, AboutLink(0), &LangController::text_panelAbout_buttonPrivacyPolicy,
             [&about] { about.Button_PrivacyPolicy(); });
    b.Button("ButtonRateTheGame", panel, AboutLink(1), &LangController::text_panelAbout_buttonRateTheGame,
             [&about] { about.Button_RateTheGame(); });
    b.Button("ButtonShareTheGame", panel, AboutLink(2), &LangController::text_panelAbout_buttonShareTheGame,
             [&about] { about.Button_ShareTheGame(); });
    b.Button("AboutBack", panel, kScreenBack, &LangController::text_panelAbout_buttonBack, [&about] { about.Button_Back(); });
    // The addresses may be set after the buttons are made, because a handler reads nothing until
    // it is clicked; it holds a reference to `about`, not a copy of these strings.
    about.str_urlPrivacyPolicy = config::kPrivacyPolicyUrl;
    about.str_urlMySite = config::kMySiteUrl;
    about.str_storeWebHost = config::kStoreWebHost;
    b.manager.GO_panelAbout = &panel;
}

}  // namespace

// The manager's object must already carry Score, NameGameAnimation, GameOver and ExitGame, as the
// pointers found below are used without a test. BuildCanvas looks up this canvas by name to hand
// its joysticks to Options, so this has to run before it for the joysticks to be connected.
void BuildCanvasWorldSpace(platform::Scene& scene, const GameContent& content, GameManager& manager) {
    SceneObject& canvas = scene.CreateCanvasObject("Canvas_WorldSpace");
    canvas.SetDrawOrder(10);
    // These references end up inside click handlers that run long after this function returns, so
    // the components must keep their addresses for as long as the buttons exist.
    auto& menu = canvas.AddComponent<MainMenu>();
    auto& timer = canvas.AddComponent<TimerAfterPause>();
    auto& options = canvas.AddComponent<Options>();
    auto& about = canvas.AddComponent<About>();
    canvas.AddComponent<AdMob_Banner>().str_adUnitId = config::kBannerAdUnitId;
    auto& lang = canvas.AddComponent<LangController>();
    // The packs are not copied: the controller holds pointers into `content.languages`. The
    // content must outlive the scene, and that vector must not grow or be replaced while the scene
    // is in use.
    for (const LangSO& pack : content.languages) lang.languages.push_back(&pack);
    // `lang` has to exist before the builder, since the builders below store their labels in it as
    // they go.
    const Builder b{scene, content, manager, lang};

    manager.GO_panelScore = &BuildScorePanel(b, canvas, *manager.GetObject().GetComponent<Score>());
    manager.GO_gameName = &BuildTitle(b, *manager.GetObject().GetComponent<NameGameAnimation>());
    manager.GO_panelMainMenu = &BuildMainMenu(b, canvas, menu);
    manager.GO_panelTimerCounterAfterPause = &BuildCountdown(b, canvas, timer);
    manager.GO_panelGameOver = &BuildGameOver(b, canvas, *manager.GetObject().GetComponent<GameOver>());
    manager.GO_panelExitGame = &BuildExitPanel(b, canvas, *manager.GetObject().GetComponent<ExitGame>());
    // Options and About return nothing and set their panels in the manager themselves; options has
    // a list and pages to hand over besides its screen.
    BuildOptions(b, canvas, options);
    BuildAbout(b, canvas, about);
}

}  // namespace scene
