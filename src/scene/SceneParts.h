#pragma once
// The pieces the scene is built from, shared by the builders of its three canvases: "World"
// (the controller, gameplay, view and audio), "Canvas_WorldSpace" (menus and screens) and
// "Canvas" (the on-screen controls).
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/Audio.h"
#include "platform/Math.h"
#include "platform/Scene.h"
#include "platform/UiControls.h"
#include "scene/GameContent.h"

class GameManager;

namespace scene {

std::vector<platform::SpriteId> Sprites(const GameContent& content, std::initializer_list<const char*> names);
std::vector<const platform::AudioClip*> Clips(const std::vector<platform::AudioClip>& clips);

// A full-canvas panel under `parent`: its children are placed in canvas pixels.
platform::SceneObject& Panel(platform::Scene& scene, const char* name, platform::SceneObject& parent);
// A canvas object covering `rect`.
platform::SceneObject& CanvasObject(platform::Scene& scene, const std::string& name, platform::SceneObject& parent,
                                    platform::Rect rect);

// "World": the controller with every gameplay, view and audio component, the board's objects.
GameManager& BuildWorld(platform::Scene& scene, const GameContent& content);
// "Canvas_WorldSpace": the menus, screens and the score; sets the panels on the controller.
void BuildCanvasWorldSpace(platform::Scene& scene, const GameContent& content, GameManager& manager);
// "Canvas": the on-screen game controls; sets their panel on the controller.
void BuildCanvas(platform::Scene& scene, const GameContent& content, GameManager& manager);

}  // namespace scene
