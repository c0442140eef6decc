// What a frame draws, built from the engine's scene and its services' overlays (BuildDrawList,
// declared in platform/Engine.h).
#include <algorithm>

#include "platform/Engine.h"
#include "platform/draw/DrawList.h"
#include "platform/draw/ParticleEffect.h"
#include "platform/draw/SpriteView.h"
#include "platform/draw/TextLabel.h"
#include "platform/ui/Overlay.h"
#include "platform/ui/UiControls.h"

namespace platform {

namespace {

// Scales each channel by the other colour's share of 255, so 255 leaves a channel as it was and 0
// blanks it. The division truncates: 200 times 128 over 255 gives 100.
Color Multiply(Color a, Color b) {
    return Color{static_cast<std::uint8_t>(a.r * b.r / 255), static_cast<std::uint8_t>(a.g * b.g / 255),
                 static_cast<std::uint8_t>(a.b * b.b / 255), static_cast<std::uint8_t>(a.a * b.a / 255)};
}

// Turns one root at a time into draw items. Particles wait in a list of their own until the root's
// tree is finished; one builder serves the roots in turn, so that list must be empty again when a
// root is done.
class Builder {
public:
    Builder(const Camera& camera, DrawList& list) : camera_(camera), list_(list) {}

    // The root's tree, then the particles its effects emitted, above it.
    void Root(const SceneObject& root) {
        Scene::ForEachShownInDrawOrder(root, [this](const SceneObject& object) {
            for (const auto& component : object.Components()) Append(object, *component);
        });
        // Joined on only after the walk, so the particles cover the whole tree they came from but
        // stay beneath the next root's items.
        list_.insert(list_.end(), particles_.begin(), particles_.end());
        particles_.clear();
    }

private:
    // The camera a world object is drawn through: its tree's own, else the world's.
    const Camera& CameraOf(const SceneObject& object) const {
        // The object reports a camera only when its tree was given one, so nullptr is the usual
        // case of a world object and not a failure.
        const Camera* own = object.CameraInUse();
        return own != nullptr ? *own : camera_;
    }

    // The object's position is the middle of the rectangle, while a Rect starts at its corner. A
    // size of 2 by 1 units at 100 pixels per unit gives 200 by 100 pixels, starting 100 and 50
    // before the centre.
    Rect WorldRect(const SceneObject& object, Vec2 size) const {
        const Camera& camera = CameraOf(object);
        const Vec2 centre = camera.WorldToCanvas(object.Position());
        const float w = size.x * camera.pixelsPerUnit;
        const float h = size.y * camera.pixelsPerUnit;
        return Rect{centre.x - w * 0.5f, centre.y - h * 0.5f, w, h};
    }

    // The draw role alone decides the static_cast, with no check at run time, so a component must
    // report the role that matches its class.
    void Append(const SceneObject& object, const Component& component) {
        switch (component.GetDrawRole()) {
            case Component::DrawRole::SpriteView: {
                const auto& view = static_cast<const SpriteView&>(component);
                if (view.Sprite() != kNoSprite) {
                    // A sprite view draws where its object stands: in world units, or in canvas pixels.
                    const Rect rect =
                        object.GetSpace() == Space::Canvas ? object.CanvasRect() : WorldRect(object, object.Size());
                    list_.push_back(DrawItem{DrawItem::Kind::Sprite, rect, view.GetColor(), view.Sprite(), nullptr});
                }
                break;
            }
            case Component::DrawRole::Image: {
                const auto& image = static_cast<const Image&>(component);
                if (image.IsEnabled() && image.Sprite() != kNoSprite) {
                    Color tint = image.GetColor();
                    // The pressed tint comes from a Button on the same object as the image; an
                    // image without one keeps its own colour.
                    if (const auto* button = object.GetComponent<Button>(); button != nullptr && button->IsPressed()) {
                        tint = Multiply(tint, button->pressedTint);
                    }
                    list_.push_back(DrawItem{DrawItem::Kind::Sprite, object.CanvasRect(), tint, image.Sprite(), nullptr});
                }
                break;
            }
            case Component::DrawRole::Label: {
                const auto& label = static_cast<const TextLabel&>(component);
                if (!label.Text().empty()) {
                    // The item points at the label itself, so the label must still exist when the
                    // list is drawn.
                    list_.push_back(
                        DrawItem{DrawItem::Kind::Text, object.CanvasRect(), label.GetColor(), kNoSprite, &label});
                }
                break;
            }
            case Component::DrawRole::Particles:
                AppendParticles(static_cast<const ParticleEffect&>(component));
                break;
            case Component::DrawRole::Custom:
                // These items go straight into the list and so keep their place in the tree's
                // order, unlike particles.
                static_cast<const CustomDrawable&>(component).AppendDrawItems(list_);
                break;
            case Component::DrawRole::None:
                break;
        }
    }

    void AppendParticles(const ParticleEffect& effect) {
        const ParticleSettings& settings = effect.settings;
        // An attached effect is seen through its object's camera, any other through the world's;
        // the object is asked for only when there is one.
        const Camera& camera = effect.IsAttached() ? CameraOf(effect.GetObject()) : camera_;
        for (const Particle& particle : effect.Particles()) {
            // The share of its life a particle has used, held at 1 once its age passes its
            // lifetime, so the alpha below cannot turn negative. At half its life the size is
            // midway between start and end and the alpha is 255 * 0.75, cut to 191.
            const float t = std::clamp(particle.age / particle.lifetime, 0.0f, 1.0f);
            const float size = (settings.sizeStart + (settings.sizeEnd - settings.sizeStart) * t) * camera.pixelsPerUnit;
            const Vec2 centre = camera.WorldToCanvas(particle.position);
            const auto alpha = static_cast<std::uint8_t>(255.0f * (1.0f - t * t));
            particles_.push_back(DrawItem{DrawItem::Kind::Sprite,
                                          Rect{centre.x - size * 0.5f, centre.y - size * 0.5f, size, size},
                                          effect.StartColor().WithAlpha(alpha), settings.sprite, nullptr});
        }
    }

    const Camera& camera_;
    DrawList& list_;
    DrawList particles_;
};

}  // namespace

// Later items lie over earlier ones, so the order of these loops is the stacking order. The list
// is emptied first, which lets a caller pass the same one each frame.
void BuildDrawList(const Engine& engine, DrawList& list) {
    list.clear();
    Builder builder(engine.GetCamera(), list);
    for (const SceneObject* root : engine.GetScene().Roots()) builder.Root(*root);
    for (const Overlay* overlay : engine.Overlays()) overlay->AppendDrawItems(list);
    engine.Notices().AppendDrawItems(list);
}

}  // namespace platform
