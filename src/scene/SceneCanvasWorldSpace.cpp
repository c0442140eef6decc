// "Canvas_WorldSpace": the score, the menus and screens, the countdown and the game-over panel.
#include <array>
#include <functional>
#include <string>

#include "core/GameManager.h"
#include "flow/GameOver.h"
#include "flow/MainMenu.h"
#include "flow/TimerAfterPause.h"
#include "platform/Engine.h"
#include "rows/Score.h"
#include "scene/GameConfig.h"
#include "scene/Layout.h"
#include "scene/SceneParts.h"
#include "ui/About.h"
#include "ui/ExitGame.h"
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

// Eight one-character digit labels in a row, index 0 leftmost, centred on `centreX`.
std::vector<platform::TextLabel*> DigitRow(platform::Scene& scene, const std::string& name, SceneObject& parent,
                                           float centreX, float top, platform::Color color) {
    using namespace layout;
    std::vector<platform::TextLabel*> digits;
    const float left = centreX - kScoreDigitWidth * static_cast<float>(Score::kDigits) * 0.5f;
    const LabelStyle style{kScoreFontSize, true, color};
    for (int i = 0; i < Score::kDigits; ++i) {
        const Rect cell{left + kScoreDigitWidth * static_cast<float>(i), top, kScoreDigitWidth, kScoreDigitHeight};
        digits.push_back(&Label(scene, name + std::to_string(i), parent, cell, style, "0"));
    }
    return digits;
}

// The header's score box: the eight digits and, below them, the points text of a clearing.
SceneObject& BuildScorePanel(platform::Scene& scene, const GameContent& content, SceneObject& canvas, Score& score) {
    using namespace layout;
    SceneObject& panel = Panel(scene, "PanelScore", canvas);
    ImageAt(scene, "ScoreFrame", panel, kScoreFrame, content.Sprite("panel"));
    score.text_numberOfScore = DigitRow(scene, "ScoreDigit", panel, kScoreFrame.x + kScoreFrame.w * 0.5f,
                                        kScoreDigitsTop, config::kTextColor);
    score.text_addedPoints = &Label(scene, "AddedPoints", panel, kPointsText, LabelStyle{kPointsTextFontSize, true});
    score.colors_textAddedPoints.assign(kPointsTextColors.begin(), kPointsTextColors.end());
    return panel;
}

// The title above the menu (the tiles come with the title animation).
SceneObject& BuildTitle(platform::Scene& scene, SceneObject& canvas) {
    using namespace layout;
    SceneObject& title = CanvasObject(scene, "GameName", canvas, kTitle);
    Label(scene, "TitleWord", title, Rect{kTitle.x, kTitle.y + 40.0f, kTitle.w, 180.0f},
          LabelStyle{150.0f, true, config::kFigureColors[3]}, "STACKFALL");
    Label(scene, "TitleSubword", title, Rect{kTitle.x, kTitle.y + 220.0f, kTitle.w, 90.0f},
          LabelStyle{72.0f, true, config::kFigureColors[1]}, "PUZZLE");
    return title;
}

SceneObject& BuildMainMenu(platform::Scene& scene, const GameContent& content, platform::Engine& engine,
                           SceneObject& canvas, MainMenu& menu, GameManager& manager) {
    using namespace layout;
    SceneObject& panel = Panel(scene, "PanelMainMenu", canvas);
    const MenuButton resume = MakeMenuButton(scene, content, "ButtonContinue", panel, MenuSlot(0), "Continue");
    resume.button->OnClick([&menu] { menu.Button_Continue(); });
    const MenuButton load = MakeMenuButton(scene, content, "ButtonLoadGame", panel, MenuSlot(0), "Load game");
    load.button->OnClick([&menu] { menu.Button_LoadGame(); });
    const MenuButton newGame = MakeMenuButton(scene, content, "ButtonNewGame", panel, MenuSlot(1), "New game");
    newGame.button->OnClick([&menu] { menu.Button_NewGame(); });
    const MenuButton options = MakeMenuButton(scene, content, "ButtonOptions", panel, MenuSlot(2), "Options");
    options.button->OnClick([&menu] { menu.Button_Options(); });
    const MenuButton about = MakeMenuButton(scene, content, "ButtonAbout", panel, MenuSlot(3), "About");
    about.button->OnClick([&menu] { menu.Button_About(); });
    const MenuButton exit = MakeMenuButton(scene, content, "ButtonExit", panel, MenuSlot(4), "Exit");
    exit.button->OnClick([&menu] { menu.Button_Exit(); });

    Label(scene, "BestResultCaption", panel, kBestResultCaption, LabelStyle{kBodyFontSize, false, config::kDimTextColor},
          "Best result");
    menu.text_numbers_bestResult =
        DigitRow(scene, "BestResultDigit", panel, kCentreX, kBestDigitsTop, config::kHeadingColor);
    Label(scene, "VersionInfo", panel, kVersionLine, LabelStyle{kSmallFontSize, false, config::kDimTextColor},
          "Version " + engine.Os().ApplicationVersion());

    manager.GO_panelMainMenu_buttonContinue = resume.object;
    manager.GO_panelMainMenu_buttonLoadGame = load.object;
    return panel;
}

SceneObject& BuildCountdown(platform::Scene& scene, const GameContent& content, SceneObject& canvas,
                            TimerAfterPause& timer) {
    using namespace layout;
    SceneObject& panel = Panel(scene, "PanelTimerCounterAfterPause", canvas);
    ImageAt(scene, "CountdownBox", panel, kCountdownBox, content.Sprite("panel"), config::kBackdropColor);
    timer.text_timerCount = &Label(scene, "TimerCount", panel, kCountdownBox, LabelStyle{kCountdownFontSize, true});
    timer.colors_text_timer.assign(config::kCountdownColors.begin(), config::kCountdownColors.end());
    return panel;
}

// The game-over panel lies over the board with its skull: the heading in the empty rows above the
// picture, the prompt below it, and a tap anywhere on the canvas returns to the menu.
SceneObject& BuildGameOver(platform::Scene& scene, SceneObject& canvas, GameOver& gameOver) {
    using namespace layout;
    SceneObject& panel = Panel(scene, "PanelGameOver", canvas);
    panel.AddComponent<platform::Button>().OnClick([&gameOver] { gameOver.Button_ReturnToMainMenu(); });
    Label(scene, "GameOverHeading", panel, kGameOverHeading,
          LabelStyle{kGameOverFontSize, true, config::kGameOverHeadingColor}, "GAME OVER");
    Label(scene, "TapAnywhere", panel, kGameOverPrompt, LabelStyle{kBodyFontSize, false, config::kTextColor},
          "Tap anywhere to continue");
    return panel;
}

SceneObject& BuildExitPanel(platform::Scene& scene, const GameContent& content, SceneObject& canvas,
                            ExitGame& exitGame) {
    using namespace layout;
    SceneObject& panel = Panel(scene, "PanelExitGame", canvas);
    ImageAt(scene, "ExitSheet", panel, kExitSheet, content.Sprite("panel"));
    Label(scene, "ExitQuestion", panel, kExitQuestion, LabelStyle{64.0f, true, config::kTextColor, TextAlign::Centre, true},
          "Leave the game?");
    const MenuButton yes = MakeMenuButton(scene, content, "ButtonYes", panel, kExitYes, "Yes");
    yes.button->OnClick([&exitGame] { exitGame.Button_Yes(); });
    const MenuButton no = MakeMenuButton(scene, content, "ButtonNo", panel, kExitNo, "No");
    no.button->OnClick([&exitGame] { exitGame.Button_No(); });
    return panel;
}

// A screen reached from the menu: the framed sheet with its heading and the Back button.
SceneObject& BuildScreen(platform::Scene& scene, const GameContent& content, SceneObject& canvas, const char* name,
                         const std::string& heading, const std::function<void()>& back) {
    using namespace layout;
    SceneObject& panel = Panel(scene, name, canvas);
    ImageAt(scene, std::string(name) + "Sheet", panel, kScreenSheet, content.Sprite("panel"));
    Label(scene, std::string(name) + "Heading", panel, kScreenHeading,
          LabelStyle{kHeadingFontSize, true, config::kHeadingColor}, heading);
    MakeMenuButton(scene, content, std::string(name) + "Back", panel, kScreenBack, "Back").button->OnClick(back);
    return panel;
}

void BuildOptions(platform::Scene& scene, const GameContent& content, SceneObject& canvas, Options& options,
                  GameManager& manager) {
    SceneObject& panel =
        BuildScreen(scene, content, canvas, "PanelOptions", "Options", [&options] { options.Button_Back(); });
    manager.GO_panelOptions = &panel;
    manager.GO_panelOptions_Buttons = &Panel(scene, "PanelOptionsButtons", panel);
    manager.GO_panelOptions_Audio = &Panel(scene, "PanelOptionsAudio", panel);
    manager.GO_panelOptions_Language = &Panel(scene, "PanelOptionsLanguage", panel);
    manager.GO_panelOptions_Controls = &Panel(scene, "PanelOptionsControls", panel);
}

void BuildAbout(platform::Scene& scene, const GameContent& content, SceneObject& canvas, About& about,
                GameManager& manager) {
    using namespace layout;
    SceneObject& panel = BuildScreen(scene, content, canvas, "PanelAbout", "About", [&about] { about.Button_Back(); });
    Label(scene, "AboutAuthor", panel, Rect{kScreenSheet.x + 60.0f, kScreenSheet.y + 220.0f, kScreenSheet.w - 120.0f, 70.0f},
          LabelStyle{kBodyFontSize, true, config::kTextColor}, "Made by the Stackfall team");
    Label(scene, "AboutDescription", panel,
          Rect{kScreenSheet.x + 60.0f, kScreenSheet.y + 330.0f, kScreenSheet.w - 120.0f, 520.0f},
          LabelStyle{kBodyFontSize, false, config::kDimTextColor, TextAlign::Centre, true},
          "Figures of four blocks fall one by one. Turn them, slide them and fill whole rows to clear them: "
          "the more rows at once, the more points, and every clearing makes the next figures fall faster.");
    manager.GO_panelAbout = &panel;
}

}  // namespace

void BuildCanvasWorldSpace(platform::Scene& scene, const GameContent& content, GameManager& manager) {
    SceneObject& canvas = scene.CreateCanvasObject("Canvas_WorldSpace");
    canvas.SetDrawOrder(10);
    auto& menu = canvas.AddComponent<MainMenu>();
    auto& timer = canvas.AddComponent<TimerAfterPause>();
    auto& options = canvas.AddComponent<Options>();
    auto& about = canvas.AddComponent<About>();
    platform::Engine& engine = scene.GetEngine();

    manager.GO_panelScore = &BuildScorePanel(scene, content, canvas, *manager.GetObject().GetComponent<Score>());
    manager.GO_gameName = &BuildTitle(scene, canvas);
    manager.GO_panelMainMenu = &BuildMainMenu(scene, content, engine, canvas, menu, manager);
    manager.GO_panelTimerCounterAfterPause = &BuildCountdown(scene, content, canvas, timer);
    manager.GO_panelGameOver = &BuildGameOver(scene, canvas, *manager.GetObject().GetComponent<GameOver>());
    manager.GO_panelExitGame = &BuildExitPanel(scene, content, canvas, *manager.GetObject().GetComponent<ExitGame>());
    BuildOptions(scene, content, canvas, options, manager);
    BuildAbout(scene, content, canvas, about, manager);
}

}  // namespace scene
