#include "scene/GameScene.h"

#include "core/GameManager.h"
#include "platform/Engine.h"
#include "platform/UiControls.h"
#include "scene/Layout.h"
#include "scene/SceneParts.h"

namespace {

// The background, drawn first; shown when the scene starts.
platform::SceneObject& BuildBackground(platform::Scene& scene, const GameContent& content) {
    platform::SceneObject& background = scene.CreateCanvasObject("Background");
    background.SetDrawOrder(-100);
    background.SetPosition({layout::kCanvasWidth * 0.5f, layout::kCanvasHeight * 0.5f, 0.0f});
    background.SetSize({layout::kCanvasWidth, layout::kCanvasHeight});
    background.AddComponent<platform::Image>().SetSprite(content.Sprite("background"));
    background.SetShown(false);
    return background;
}

}  // namespace

GameManager& BuildGameScene(platform::Engine& engine, const GameContent& content) {
    platform::Scene& scene = engine.GetScene();
    platform::Camera& camera = engine.GetCamera();
    camera.pixelsPerUnit = layout::kPixelsPerUnit;
    camera.centre = {0.0f, layout::kCameraCentreY};
    camera.canvasCentre = {layout::kCanvasWidth * 0.5f, layout::kCanvasHeight * 0.5f};

    platform::SceneObject& background = BuildBackground(scene, content);
    GameManager& manager = scene::BuildWorld(scene, content);
    scene::BuildCanvasWorldSpace(scene, content, manager);
    scene::BuildCanvas(scene, content, manager);
    manager.GO_BG = &background;
    return manager;
}
