/*
 * Turns rectangles in canvas pixels into placed scene objects and puts labels, images and buttons
 * on them. CanvasObject does the placing, and the panel, label, image and button builders all go
 * through it, adding their own anchor or components. Sprite names and loaded audio become the
 * lists that components take.
 */
#include "scene/SceneParts.h"

#include "scene/GameConfig.h"
#include "scene/Layout.h"

namespace scene {

std::vector<platform::SpriteId> Sprites(const GameContent& content, std::initializer_list<const char*> names) {
    std::vector<platform::SpriteId> ids;
    for (const char* name : names) ids.push_back(content.Sprite(name));
    return ids;
}

// The result points into `clips` itself, so that vector must outlive it and must not grow or be
// reassigned while the pointers are held.
std::vector<const platform::AudioClip*> Clips(const std::vector<platform::AudioClip>& clips) {
    std::vector<const platform::AudioClip*> pointers;
    for (const platform::AudioClip& clip : clips) pointers.push_back(&clip);
    return pointers;
}

platform::SceneObject& Panel(platform::Scene& scene, const char* name, platform::SceneObject& parent) {
    platform::SceneObject& panel =
        CanvasObject(scene, name, parent, platform::Rect{0.0f, 0.0f, layout::kCanvasWidth, layout::kCanvasHeight});
    panel.SetAnchor(layout::kAnchorStretch);
    return panel;
}

platform::SceneObject& CanvasObject(platform::Scene& scene, const std::string& name, platform::SceneObject& parent,
                                    platform::Rect rect) {
    platform::SceneObject& object = scene.CreateCanvasObject(name, &parent);
    // The object's position is the middle of the rectangle, not its corner: x 100 with w 40 gives
    // 120.
    object.SetPosition({rect.x + rect.w * 0.5f, rect.y + rect.h * 0.5f, 0.0f});
    object.SetSize({rect.w, rect.h});
    return object;
}

platform::TextLabel& Label(platform::Scene& scene, const std::string& name, platform::SceneObject& parent,
                           platform::Rect rect, const LabelStyle& style, std::string text) {
    auto& label = CanvasObject(scene, name, parent, rect).AddComponent<platform::TextLabel>();
    label.fontSize = style.fontSize;
    label.bold = style.bold;
    label.align = style.align;
    label.wrap = style.wrap;
    label.SetColor(style.color);
    label.SetText(std::move(text));
    return label;
}

platform::Image& ImageAt(platform::Scene& scene, const std::string& name, platform::SceneObject& parent,
                         platform::Rect rect, platform::SpriteId sprite, platform::Color tint) {
    auto& image = CanvasObject(scene, name, parent, rect).AddComponent<platform::Image>();
    image.SetSprite(sprite);
    image.SetColor(tint);
    return image;
}

MenuButton MakeMenuButton(platform::Scene& scene, const GameContent& content, const std::string& name,
                          platform::SceneObject& parent, platform::Rect rect, std::string text) {
    MenuButton made;
    made.object = &CanvasObject(scene, name, parent, rect);
    made.object->AddComponent<platform::Image>().SetSprite(content.Sprite("button"));
    made.button = &made.object->AddComponent<platform::Button>();
    const LabelStyle style{layout::kButtonFontSize, true, config::kTextColor};
    // The text's rectangle is in canvas pixels like the button's own, not relative to it, so it
    // starts from rect.x. It keeps 24 pixels free on both sides: a button 300 wide leaves 252 for
    // the text, and one must be wider than 48 to leave any.
    made.label = &Label(scene, name + "Text", *made.object, platform::Rect{rect.x + 24.0f, rect.y, rect.w - 48.0f, rect.h},
                        style, std::move(text));
    return made;
}

}  // namespace scene
