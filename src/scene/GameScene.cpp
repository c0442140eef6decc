#include "scene/GameScene.h"

#include <array>
#include <string>

#include "core/Arrays.h"
#include "core/FPS_Controller.h"
#include "core/GameManager.h"
#include "flow/MainMenu.h"
#include "motion/MovingDown.h"
#include "motion/MovingLeftRight.h"
#include "motion/RotationLeft.h"
#include "motion/RotationRight.h"
#include "platform/Engine.h"
#include "platform/ParticleEffect.h"
#include "platform/UiControls.h"
#include "rows/DeleteRows.h"
#include "rows/FallStaticBlocks.h"
#include "rows/Score.h"
#include "scene/GameConfig.h"
#include "scene/Layout.h"
#include "ui/SoundPlayer.h"
#include "view/BoarderTile.h"
#include "view/DrawBoarder.h"
#include "view/DrawTiles.h"
#include "view/NextFigure.h"
#include "view/Tile.h"

namespace {

using platform::Rect;
using platform::SceneObject;

std::vector<platform::SpriteId> Sprites(const GameContent& content, std::initializer_list<const char*> names) {
    std::vector<platform::SpriteId> ids;
    for (const char* name : names) ids.push_back(content.Sprite(name));
    return ids;
}

std::vector<const platform::AudioClip*> Clips(const std::vector<platform::AudioClip>& clips) {
    std::vector<const platform::AudioClip*> pointers;
    for (const platform::AudioClip& clip : clips) pointers.push_back(&clip);
    return pointers;
}

platform::Prefab TilePrefab(const GameContent& content) {
    return [&content](SceneObject& object) {
        object.AddComponent<platform::SpriteView>();
        auto& explosion = object.AddComponent<platform::ParticleEffect>();
        explosion.settings = config::kExplosion;
        explosion.settings.sprite = content.Sprite("particle");
        auto& tile = object.AddComponent<Tile>();
        tile.spr_tiles = Sprites(content, {"block_0", "block_1", "block_2", "block_3"});
        tile.color_tile.assign(config::kFigureColors.begin(), config::kFigureColors.end());
        tile.color_tileGameOver = config::kGameOverTileColor;
        tile.ps_explosion = &explosion;
    };
}

platform::Prefab BoarderTilePrefab(const GameContent& content) {
    return [&content](SceneObject& object) {
        object.AddComponent<platform::SpriteView>();
        auto& tile = object.AddComponent<BoarderTile>();
        tile.boarderColor = config::kBorderColor;
        tile.spr_upTiles = Sprites(content, {"border_up_0", "border_up_1"});
        tile.spr_verticalTiles = Sprites(content, {"border_vertical_0", "border_vertical_1", "border_vertical_2"});
        tile.spr_horisontalTiles =
            Sprites(content, {"border_horizontal_0", "border_horizontal_1", "border_horizontal_2"});
        tile.spr_downLeftTiles = Sprites(content, {"border_downleft_0"});
        tile.spr_downRightTiles = Sprites(content, {"border_downright_0"});
    };
}

SceneObject& Panel(platform::Scene& scene, const char* name, SceneObject& parent) {
    SceneObject& panel = scene.CreateCanvasObject(name, &parent);
    panel.SetPosition({layout::kCanvasWidth * 0.5f, layout::kCanvasHeight * 0.5f, 0.0f});
    panel.SetSize({layout::kCanvasWidth, layout::kCanvasHeight});
    return panel;
}

// The score's look on the dark background: light digits, and a points text whose colour warms
// with the number of rows cleared at once (one to four).
constexpr platform::Color kScoreDigitColor = platform::Color::Rgb(0xF2F5FF);
constexpr std::array<platform::Color, 4> kPointsTextColors = {
    platform::Color::Rgb(0x9AD0FF), platform::Color::Rgb(0x7CF0B4), platform::Color::Rgb(0xFFD45C),
    platform::Color::Rgb(0xFF8FB8)};

platform::TextLabel& ScoreLabel(platform::Scene& scene, const std::string& name, SceneObject& parent, Rect rect,
                                float fontSize, platform::TextAlign align) {
    SceneObject& object = scene.CreateCanvasObject(name, &parent);
    object.SetPosition({rect.x + rect.w * 0.5f, rect.y + rect.h * 0.5f, 0.0f});
    object.SetSize({rect.w, rect.h});
    auto& label = object.AddComponent<platform::TextLabel>();
    label.fontSize = fontSize;
    label.bold = true;
    label.align = align;
    return label;
}

// The eight digit labels (index 0 leftmost) and the points text, children of the score panel.
void BuildScoreDisplay(platform::Scene& scene, SceneObject& panelScore, Score& score) {
    using namespace layout;
    const float left = kScoreRight - kScoreDigitWidth * static_cast<float>(Score::kDigits);
    for (int i = 0; i < Score::kDigits; ++i) {
        const Rect cell{left + kScoreDigitWidth * static_cast<float>(i), kScoreCentreY - kScoreDigitHeight * 0.5f,
                        kScoreDigitWidth, kScoreDigitHeight};
        platform::TextLabel& digit = ScoreLabel(scene, "ScoreDigit" + std::to_string(i), panelScore, cell,
                                                kScoreFontSize, platform::TextAlign::Centre);
        digit.SetColor(kScoreDigitColor);
        digit.SetText("0");
        score.text_numberOfScore.push_back(&digit);
    }
    const Rect points{kScoreRight - kPointsTextWidth, kPointsTextCentreY - kPointsTextHeight * 0.5f, kPointsTextWidth,
                      kPointsTextHeight};
    score.text_addedPoints =
        &ScoreLabel(scene, "AddedPoints", panelScore, points, kPointsTextFontSize, platform::TextAlign::Right);
    score.colors_textAddedPoints.assign(kPointsTextColors.begin(), kPointsTextColors.end());
}

void ConfigureController(GameManager& manager) {
    manager.sizeX = config::kBoardColumns;
    manager.sizeY = config::kBoardRows;
    manager.timeDelay = config::kFallInterval;
    manager.timeDelayStep = config::kFallIntervalStep;
    manager.timeDelayMin = config::kFallIntervalMin;
    manager.timeDelayFastFall = config::kFastFallInterval;
    manager.timeDelayLeftRight = config::kSidewaysRepeatInterval;
    manager.timeDelayFallStaticBloks = config::kSettlingInterval;
    manager.numberGameOverTile = config::kGameOverTileCode;
}

}  // namespace

GameManager& BuildGameScene(platform::Engine& engine, const GameContent& content) {
    platform::Scene& scene = engine.GetScene();
    platform::Camera& camera = engine.GetCamera();
    camera.pixelsPerUnit = layout::kPixelsPerUnit;
    camera.centre = {0.0f, layout::kCameraCentreY};
    camera.canvasCentre = {layout::kCanvasWidth * 0.5f, layout::kCanvasHeight * 0.5f};

    // Background, drawn first.
    SceneObject& background = scene.CreateCanvasObject("Background");
    background.SetDrawOrder(-100);
    background.SetPosition({layout::kCanvasWidth * 0.5f, layout::kCanvasHeight * 0.5f, 0.0f});
    background.SetSize({layout::kCanvasWidth, layout::kCanvasHeight});
    background.AddComponent<platform::Image>().SetSprite(content.Sprite("background"));
    background.SetShown(false);  // shown when the scene starts

    // "World": the controller and the gameplay, view and audio components.
    SceneObject& world = scene.CreateObject("World");
    SceneObject& field = scene.CreateObject("Field", &world);
    SceneObject& boarder = scene.CreateObject("Boarder", &world);
    SceneObject& nextFigure = scene.CreateObject("NextFigureView", &world);
    SceneObject& effectsSource = scene.CreateObject("EffectsSource", &world);
    SceneObject& musicSource = scene.CreateObject("MusicSource", &world);

    auto& manager = world.AddComponent<GameManager>();
    ConfigureController(manager);
    world.AddComponent<FPS_Controller>().frameRate = config::kFrameRate;
    world.AddComponent<Arrays>();
    auto& drawTiles = world.AddComponent<DrawTiles>();
    drawTiles.GO_pref_tile = TilePrefab(content);
    drawTiles.GO_field = &field;
    auto& preview = world.AddComponent<NextFigure>();
    preview.GO_pref_tile = TilePrefab(content);
    preview.GO_nextFigure = &nextFigure;
    world.AddComponent<MovingDown>();
    world.AddComponent<MovingLeftRight>();
    world.AddComponent<RotationRight>();
    world.AddComponent<RotationLeft>();
    world.AddComponent<DeleteRows>();
    world.AddComponent<FallStaticBlocks>();
    auto& score = world.AddComponent<Score>();
    auto& drawBoarder = world.AddComponent<DrawBoarder>();
    drawBoarder.GO_pref_boarderTile = BoarderTilePrefab(content);
    drawBoarder.GO_boarder = &boarder;
    auto& soundPlayer = world.AddComponent<SoundPlayer>();
    soundPlayer.sounds = Clips(content.generalEffects);
    soundPlayer.sounds_delRows = Clips(content.rowClearEffects);
    manager.soundPlayer = &effectsSource.AddComponent<platform::AudioSource>();
    manager.musicPlayer = &musicSource.AddComponent<platform::AudioSource>();

    // "Canvas_WorldSpace": the menus and screens.
    SceneObject& canvasWorldSpace = scene.CreateCanvasObject("Canvas_WorldSpace");
    canvasWorldSpace.SetDrawOrder(10);
    canvasWorldSpace.AddComponent<MainMenu>();
    SceneObject& panelScore = Panel(scene, "PanelScore", canvasWorldSpace);
    BuildScoreDisplay(scene, panelScore, score);
    SceneObject& panelMainMenu = Panel(scene, "PanelMainMenu", canvasWorldSpace);

    // "Canvas": the on-screen game controls.
    SceneObject& canvas = scene.CreateCanvasObject("Canvas");
    canvas.SetDrawOrder(20);
    SceneObject& panelGameButtons = Panel(scene, "PanelGameButtons", canvas);

    manager.GO_BG = &background;
    manager.GO_world_field = &field;
    manager.GO_world_boarder = &boarder;
    manager.GO_world_nextFigure = &nextFigure;
    manager.GO_panelScore = &panelScore;
    manager.GO_panelMainMenu = &panelMainMenu;
    manager.GO_panelGameButtons = &panelGameButtons;
    return manager;
}
