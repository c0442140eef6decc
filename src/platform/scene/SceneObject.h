#pragma once
// A scene object: a name, a place in the hierarchy, a position, a shown flag and its components.
// World objects are placed in world units (y up); canvas objects in canvas pixels (y down), where
// the position is the centre of the object's rectangle of the given size.
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/scene/Camera.h"
#include "platform/scene/CanvasSize.h"
#include "platform/scene/Component.h"
#include "platform/Math.h"

namespace platform {

class Scene;

enum class Space { World, Canvas };


class SceneObject {
public:
    SceneObject(Scene& scene, std::string name, Space space);
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    const std::string& Name() const { return name_; }
    Scene& GetScene() const { return scene_; }
    Space GetSpace() const { return space_; }

    // Shown: the object's own flag. Visible: it and all its parents are shown; only visible objects draw.
    bool IsShown() const { return shown_; }
    bool IsVisible() const;
    void SetShown(bool shown);

    SceneObject* Parent() const { return parent_; }
    const std::vector<SceneObject*>& Children() const { return children_; }
    // The children by draw order (equal orders as they were added), kept until they change.
    const std::vector<SceneObject*>& ChildrenInDrawOrder() const;
    // Attaches to a new parent (nullptr: a root), keeping the world position.
    void SetParent(SceneObject* parent);

    Vec3 Position() const;  // world position (canvas pixels for canvas objects)
    void SetPosition(Vec3 position);
    Vec3 LocalPosition() const { return local_; }
    void SetLocalPosition(Vec3 position);

    // Size of the object's rectangle: canvas pixels for canvas objects, world units for world objects.
    Vec2 Size() const { return size_; }
    void SetSize(Vec2 size);
    Rect CanvasRect() const;  // canvas objects: the rectangle centred on the position

    // Canvas objects: how the object follows the canvas's height (Scene::FollowCanvasHeight).
    void SetAnchor(Anchor anchor) { anchor_ = anchor; }
    Anchor GetAnchor() const { return anchor_; }

    // Draw order among siblings' subtrees of the same root; lower draws first. Roots sort by it too.
    int DrawOrder() const { return drawOrder_; }
    void SetDrawOrder(int order);

    // The camera this object and the tree under it are drawn through (nullptr: its parent's; at a
    // root, the engine's world camera).
    void SetCamera(const Camera* camera);
    const Camera* CameraInUse() const;

    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        component->madeAs_ = ComponentClass<T>();
        if constexpr (std::is_base_of_v<PointerTarget, T>) component->pointerTarget_ = &ref;
        Attach(std::move(component));
        return ref;
    }

    // The first component made as a T (AddComponent<T>), not one of a class derived from T; the
    // same in every build, with or without the compiler's run-time type information.
    template <class T>
    T* GetComponent() const {
        for (const auto& component : components_) {
            if (component->madeAs_ == ComponentClass<T>()) return static_cast<T*>(component.get());
        }
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

private:
    // One address for each class of component, told apart without run-time type information.
    template <class T>
    static const void* ComponentClass() {
        static_assert(std::is_base_of_v<Component, T>, "a component derives from platform::Component");
        return &kComponentClass<T>;
    }
    template <class T>
    static inline char kComponentClass = 0;  // not constant: never merged with another

    void Attach(std::unique_ptr<Component> component);

    friend class Scene;

    Scene& scene_;
    std::size_t index_ = 0;  // the place among the scene's objects, in the order made
    std::string name_;
    Space space_;
    bool shown_ = true;
    SceneObject* parent_ = nullptr;
    std::vector<SceneObject*> children_;
    mutable std::vector<SceneObject*> childrenInDrawOrder_;  // empty: to be sorted again
    Vec3 local_{};
    Vec2 size_{1.0f, 1.0f};
    int drawOrder_ = 0;
    Anchor anchor_{};
    const Camera* camera_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace platform
