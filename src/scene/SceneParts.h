#pragma once
// The pieces the scene is built from, shared by the builders of its three canvases: "World"
// (the controller, gameplay, view and audio), "Canvas_WorldSpace" (menus and screens) and
// "Canvas" (the on-screen controls).
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/Math.h"
#include "platform/scene/Scene.h"
#include "platform/ui/UiControls.h"
#include "scene/GameConfig.h"
#include "scene/GameContent.h"

class GameManager;

namespace scene {

std::vector<platform::SpriteId> Sprites(const GameContent& content, std::initializer_list<const char*> names);
std::vector<const platform::AudioClip*> Clips(const std::vector<platform::AudioClip>& clips);

// A full-canvas panel under `parent`: its children are placed in canvas pixels. It stretches with
// the canvas's height, its children keeping to its middle (layout::kAnchorStretch).
platform::SceneObject& Panel(platform::Scene& scene, const char* name, platform::SceneObject& parent);
// A canvas object covering `rect`.
platform::SceneObject& CanvasObject(platform::Scene& scene, const std::string& name, platform::SceneObject& parent,
                                    platform::Rect rect);

struct LabelStyle {
    float fontSize = 48.0f;
    bool bold = false;
    platform::Color color = platform::Color::White();
    platform::TextAlign align = platform::TextAlign::Centre;
    bool wrap = false;
};

// A text label covering `rect`.
platform::TextLabel& Label(platform::Scene& scene, const std::string& name, platform::SceneObject& parent,
                           platform::Rect rect, const LabelStyle& style, std::string text = {});
// An image covering `rect`.
platform::Image& ImageAt(platform::Scene& scene, const std::string& name, platform::SceneObject& parent,
                         platform::Rect rect, platform::SpriteId sprite, platform::Color tint = platform::Color::White());

// A menu button: the framed button picture with its label; the label is the returned text.
struct MenuButton {
    platform::SceneObject* object = nullptr;
    platform::Button* button = nullptr;
    platform::TextLabel* label = nullptr;
};
MenuButton MakeMenuButton(platform::Scene& scene, const GameContent& content, const std::string& name,
                          platform::SceneObject& parent, platform::Rect rect, std::string text);

// "World": the controller with every gameplay, view and audio component, the board's objects (of
// `board`'s size, drawn through `boardCamera`).
GameManager& BuildWorld(platform::Scene& scene, const GameContent& content, config::BoardSize board,
                        const platform::Camera& boardCamera);
// "Canvas_WorldSpace": the menus, screens and the score; sets the panels on the controller.
void BuildCanvasWorldSpace(platform::Scene& scene, const GameContent& content, GameManager& manager);
// "Canvas": the on-screen game controls; sets their panel on the controller.
void BuildCanvas(platform::Scene& scene, const GameContent& content, GameManager& manager);

}  // namespace scene
