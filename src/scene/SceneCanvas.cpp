// "Canvas": the on-screen game controls.
#include "core/GameManager.h"
#include "scene/SceneParts.h"

namespace scene {

void BuildCanvas(platform::Scene& scene, const GameContent& /*content*/, GameManager& manager) {
    platform::SceneObject& canvas = scene.CreateCanvasObject("Canvas");
    canvas.SetDrawOrder(20);
    platform::SceneObject& panelGameButtons = Panel(scene, "PanelGameButtons", canvas);
    manager.GO_panelGameButtons = &panelGameButtons;
}

}  // namespace scene
