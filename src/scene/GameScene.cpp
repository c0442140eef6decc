#include "scene/GameScene.h"

#include "core/GameManager.h"
#include "flow/PanelSwitch.h"
#include "platform/Engine.h"
#include "platform/ui/HouseAds.h"
#include "platform/ui/UiControls.h"
#include "scene/GameConfig.h"
#include "scene/Layout.h"
#include "scene/SceneParts.h"
#include "ui/LangController.h"

namespace {

// The background, drawn first; shown when the scene starts.
platform::SceneObject& BuildBackground(platform::Scene& scene, const GameContent& content) {
    platform::SceneObject& background = scene.CreateCanvasObject("Background");
    background.SetDrawOrder(-100);
    background.SetPosition({layout::kCanvasWidth * 0.5f, layout::kCanvasHeight * 0.5f, 0.0f});
    background.SetSize({layout::kCanvasWidth, layout::kCanvasHeight});
    background.SetAnchor(layout::kAnchorStretch);
    background.AddComponent<platform::Image>().SetSprite(content.Sprite("background"));
    background.SetShown(false);
    return background;
}

// Our own banner for our ad unit, when the advertising service is the engine's house banner; the
// notices of the system at the foot of the canvas.
void ConfigureServices(platform::Engine& engine, const GameContent& content) {
    // With no house banner this pointer is null and the banner setup is skipped; the notices are
    // placed either way.
    if (platform::HouseAds* house = engine.OwnHouseAds()) {
        house->SetMaxBannerHeight(static_cast<int>(layout::kBannerHeight));
        house->SetCreative(config::kBannerAdUnitId,
                           platform::HouseCreative{content.Sprite(config::kHouseBannerSprite), config::kHouseBannerLink});
    }
    engine.Notices().SetPlace(layout::kNotice);
}

}  // namespace

GameManager& BuildGameScene(platform::Engine& engine, const GameContent& content, config::BoardSize board) {
    // Built on the 9:16 canvas, where the layout gives its places, then laid out for the height in use.
    const float canvasHeight = engine.CanvasHeight();
    engine.SetCanvasHeight(layout::kCanvasHeight);
    platform::Scene& scene = engine.GetScene();
    platform::Camera& camera = engine.GetCamera();
    camera.pixelsPerUnit = layout::kPixelsPerUnit;
    camera.centre = {0.0f, layout::kCameraCentreY};
    camera.canvasCentre = {layout::kCanvasWidth * 0.5f, layout::kCanvasHeight * 0.5f};
    ConfigureServices(engine, content);
    platform::Camera& boardCamera = engine.AddCamera();
    const layout::BoardView view = layout::BoardViewFor(board.columns, board.rows);
    boardCamera.pixelsPerUnit = view.pixelsPerUnit;
    boardCamera.centre = {0.0f, view.centreY};

    platform::SceneObject& background = BuildBackground(scene, content);
    GameManager& manager = scene::BuildWorld(scene, content, board, boardCamera);
    scene::BuildCanvasWorldSpace(scene, content, manager);
    scene::BuildCanvas(scene, content, manager);
    manager.GO_BG = &background;
    // The notices in the player's language, never over the on-screen controls: while the game's
    // controls are shown a notice waits (the preference store's reports come from the menus anyway).
    engine.Notices().SetWording([&manager](platform::SystemNotice what) {
        if (manager.script_langController == nullptr) return platform::Notice{LangController::kWarningIcon, {}, 2.0f};
        return manager.script_langController->NoticeFor(what);
    });
    engine.Notices().HoldWhile([&manager] { return flow::IsShown(manager.GO_panelGameButtons); });
    engine.SetCanvasHeight(canvasHeight);
    return manager;
}
