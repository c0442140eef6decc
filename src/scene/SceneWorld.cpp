// "World": the controller and the gameplay, view and audio components, with the board's objects.
#include "controls/JoystickController.h"
#include "core/Arrays.h"
#include "core/FPS_Controller.h"
#include "core/GameManager.h"
#include "flow/GameOver.h"
#include "flow/KeyLoader.h"
#include "flow/LoadGame.h"
#include "flow/Pause.h"
#include "flow/SaveGame.h"
#include "motion/MovingDown.h"
#include "motion/MovingLeftRight.h"
#include "motion/RotationLeft.h"
#include "motion/RotationRight.h"
#include "platform/draw/ParticleEffect.h"
#include "platform/draw/SpriteView.h"
#include "rows/DeleteRows.h"
#include "rows/FallStaticBlocks.h"
#include "rows/Score.h"
#include "scene/GameConfig.h"
#include "scene/Layout.h"
#include "scene/SceneParts.h"
#include "ui/ExitGame.h"
#include "ui/MusicPlayer.h"
#include "ui/NameGameAnimation.h"
#include "ui/SoundPlayer.h"
#include "view/BoarderTile.h"
#include "view/DrawBoarder.h"
#include "view/DrawTiles.h"
#include "view/NextFigure.h"
#include "view/Tile.h"

namespace scene {

namespace {

using platform::SceneObject;

// The returned function holds `content` by reference and looks the sprites up when it runs on an
// object, not here. So `content` must live as long as the prefab, which BuildWorld stores in
// DrawTiles and NextFigure.
platform::Prefab TilePrefab(const GameContent& content) {
    return [&content](SceneObject& object) {
        object.AddComponent<platform::SpriteView>();
        auto& explosion = object.AddComponent<platform::ParticleEffect>();
        explosion.settings = config::kExplosion;
        // The sprite is set after the whole settings block is copied in; the other way round, the
        // copy would overwrite it.
        explosion.settings.sprite = content.Sprite("particle");
        auto& tile = object.AddComponent<Tile>();
        tile.spr_tiles = Sprites(content, {"block_0", "block_1", "block_2", "block_3"});
        tile.color_tile.assign(config::kFigureColors.begin(), config::kFigureColors.end());
        tile.color_tileGameOver = config::kGameOverTileColor;
        // The tile is tied to the effect on its own object, so the effect has to be added first,
        // and its address must hold while Tile is added after it.
        tile.ps_explosion = &explosion;
    };
}

// Works like TilePrefab, with the same need for `content` to outlive it. The lists differ in
// length: two pictures for the top, three each for the vertical and horizontal sides, one for each
// lower corner.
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

// The size comes from the caller's `board`, while the timings and the game-over code are fixed in
// the config.
void ConfigureController(GameManager& manager, config::BoardSize board) {
    manager.sizeX = board.columns;
    manager.sizeY = board.rows;
    manager.timeDelay = config::kFallInterval;
    manager.timeDelayStep = config::kFallIntervalStep;
    manager.timeDelayMin = config::kFallIntervalMin;
    manager.timeDelayFastFall = config::kFastFallInterval;
    manager.timeDelayLeftRight = config::kSidewaysRepeatInterval;
    manager.timeDelayFallStaticBloks = config::kSettlingInterval;
    manager.numberGameOverTile = config::kGameOverTileCode;
}

// The preview: a framed box in the header, the tiles inside it centred on its middle.
SceneObject& BuildPreview(platform::Scene& scene, const GameContent& content, SceneObject& world, NextFigure& preview) {
    using namespace layout;
    SceneObject& view = scene.CreateObject("NextFigureView", &world);
    SceneObject& frame = scene.CreateObject("PreviewFrame", &view);
    // The middle is worked out in layout pixels and only then converted: x 100 with w 200 gives
    // WorldX(200).
    const platform::Vec3 centre{WorldX(kPreviewFrame.x + kPreviewFrame.w * 0.5f),
                                WorldY(kPreviewFrame.y + kPreviewFrame.h * 0.5f), 0.0f};
    frame.SetPosition(centre);
    // A size is a length with no origin, so it is only divided by the scale and does not go
    // through WorldX or WorldY. At 100 pixels per unit, 200 pixels would be 2 units.
    frame.SetSize({kPreviewFrame.w / kPixelsPerUnit, kPreviewFrame.h / kPixelsPerUnit});
    frame.AddComponent<platform::SpriteView>().SetSprite(content.Sprite("panel"));
    // This object is not moved to the frame; the middle is handed to the preview as figureCentre
    // instead. The order of 1 keeps the frame's panel picture from covering the tiles.
    SceneObject& tiles = scene.CreateObject("PreviewTiles", &view);
    tiles.SetDrawOrder(1);
    preview.GO_nextFigure = &tiles;
    preview.figureCentre = centre;
    // The parent of both frame and tiles is returned, so the controller's GO_world_nextFigure
    // stands for the whole preview and not just its tiles.
    return view;
}

}  // namespace

// Creates the objects first, then the components on "World", and wires each one as it is added.
// The other two canvas builders take the returned controller, so this has to run before them.
GameManager& BuildWorld(platform::Scene& scene, const GameContent& content, config::BoardSize board,
                        const platform::Camera& boardCamera) {
    // The name is a lookup key: About::Awake finds the controller through an object called
    // "World", and would be left with a null pointer if it were renamed.
    SceneObject& world = scene.CreateObject("World");
    SceneObject& field = scene.CreateObject("Field", &world);
    SceneObject& boarder = scene.CreateObject("Boarder", &world);
    // Only the field and the border are given the board's camera here; the preview is placed from
    // the layout's own coordinates.
    field.SetCamera(&boardCamera);
    boarder.SetCamera(&boardCamera);
    SceneObject& effectsSource = scene.CreateObject("EffectsSource", &world);
    SceneObject& musicSource = scene.CreateObject("MusicSource", &world);

    // This reference is used again after many more components join the same object, and is
    // returned at the end, so a component must stay where it is once added.
    auto& manager = world.AddComponent<GameManager>();
    ConfigureController(manager, board);
    world.AddComponent<FPS_Controller>().frameRate = config::kFrameRate;
    world.AddComponent<Arrays>();
    auto& drawTiles = world.AddComponent<DrawTiles>();
    drawTiles.GO_pref_tile = TilePrefab(content);
    drawTiles.GO_field = &field;
    auto& preview = world.AddComponent<NextFigure>();
    // The preview gets a prefab of its own from the same setup, so its tiles have the same
    // pictures and colours as those on the board.
    preview.GO_pref_tile = TilePrefab(content);
    SceneObject& nextFigure = BuildPreview(scene, content, world, preview);
    world.AddComponent<MovingDown>();
    world.AddComponent<MovingLeftRight>();
    world.AddComponent<RotationRight>();
    world.AddComponent<RotationLeft>();
    world.AddComponent<DeleteRows>();
    world.AddComponent<FallStaticBlocks>();
    world.AddComponent<Score>();
    auto& drawBoarder = world.AddComponent<DrawBoarder>();
    drawBoarder.GO_pref_boarderTile = BoarderTilePrefab(content);
    drawBoarder.GO_boarder = &boarder;
    auto& soundPlayer = world.AddComponent<SoundPlayer>();
    // These lists, and the music tracks below, are pointers into the vectors of `content`, which
    // must stay alive and unchanged while the components use them.
    soundPlayer.sounds = Clips(content.generalEffects);
    soundPlayer.sounds_delRows = Clips(content.rowClearEffects);
    world.AddComponent<KeyLoader>();
    world.AddComponent<Pause>();
    auto& saveGame = world.AddComponent<SaveGame>();
    // The defaults come from the config and not from `board`: when the world is built with another
    // size, the controller's sizeX and sizeY follow `board` while these stay the same.
    saveGame.defaultColumns = config::kBoardColumns;
    saveGame.defaultRows = config::kBoardRows;
    world.AddComponent<LoadGame>();
    world.AddComponent<GameOver>();
    world.AddComponent<ExitGame>();
    auto& musicPlayer = world.AddComponent<MusicPlayer>();
    musicPlayer.soundTracks = Clips(content.musicTracks);
    musicPlayer.soundTrackTitles = content.musicTitles;
    world.AddComponent<NameGameAnimation>();
    world.AddComponent<JoystickController>();
    // These are the audio sources, not the SoundPlayer and MusicPlayer components above, which
    // were given the clip lists. Effects and music sit on separate objects, so each has its own
    // volume.
    manager.soundPlayer = &effectsSource.AddComponent<platform::AudioSource>();
    manager.soundPlayer->SetVolume(config::kEffectsVolume);
    manager.musicPlayer = &musicSource.AddComponent<platform::AudioSource>();
    manager.musicPlayer->SetVolume(config::kMusicVolume);

    manager.GO_world_field = &field;
    manager.GO_world_boarder = &boarder;
    manager.GO_world_nextFigure = &nextFigure;
    return manager;
}

}  // namespace scene
