#include "scene/SceneParts.h"

#include "scene/Layout.h"

namespace scene {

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

platform::SceneObject& Panel(platform::Scene& scene, const char* name, platform::SceneObject& parent) {
    return CanvasObject(scene, name, parent, platform::Rect{0.0f, 0.0f, layout::kCanvasWidth, layout::kCanvasHeight});
}

platform::SceneObject& CanvasObject(platform::Scene& scene, const std::string& name, platform::SceneObject& parent,
                                    platform::Rect rect) {
    platform::SceneObject& object = scene.CreateCanvasObject(name, &parent);
    object.SetPosition({rect.x + rect.w * 0.5f, rect.y + rect.h * 0.5f, 0.0f});
    object.SetSize({rect.w, rect.h});
    return object;
}

}  // namespace scene
