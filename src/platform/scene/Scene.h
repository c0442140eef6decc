#pragma once
// The scene: every scene object, found by name, created directly or from a template, and the
// lifecycle that runs the components' creation and scene-start steps.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/SceneObject.h"

namespace platform {

class Engine;
class EngineHost;

// A template: fills a freshly created object with its components and their settings.
using Prefab = std::function<void(SceneObject&)>;

class Scene {
public:
    // `host` is `engine`, as the engine's own parts see it.
    Scene(Engine& engine, EngineHost& host) : engine_(engine), host_(host) {}
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    Engine& GetEngine() const { return engine_; }
    EngineHost& GetHost() const { return host_; }

    SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
    SceneObject& CreateCanvasObject(std::string name, SceneObject* parent = nullptr);
    // Creates an object from a template at a world position, with no rotation, as a root object.
    SceneObject& Instantiate(const Prefab& prefab, Vec3 position, std::string name = "Clone");

    SceneObject* Find(std::string_view name) const;
    const std::vector<SceneObject*>& Roots() const { return roots_; }
    const std::vector<std::unique_ptr<SceneObject>>& Objects() const { return objects_; }

    // Creation of every component, then scene start of every component. Objects created from a
    // template while this runs get their creation step at once and their scene start in this pass.
    void StartScene();
    // Runs the scene-start step of components created since the last call (before the next draw).
    void StartPending();

    void ForEachComponent(const std::function<void(Component&)>& visit) const;
    // The components whose TypeName is `type`, in the order ForEachComponent visits them; kept as
    // they are added, so that finding them walks no other component.
    const std::vector<Component*>& ComponentsOfType(std::string_view type) const;
    // The first component of each type, in the order ForEachComponent meets them.
    std::vector<Component*> FirstOfEachType() const;
    // Every shown object of the tree under `root`, `root` first, in draw order: an object before its
    // children, children by draw order; the tree under a hidden object is skipped.
    static void ForEachShownInDrawOrder(const SceneObject& root, const std::function<void(const SceneObject&)>& visit);
    const std::vector<Component*>& Updatables() const { return updatables_; }
    // The canvas grew by `delta` pixels (shrank, when negative): every canvas object with an
    // anchor moves (and stretches) by it, parents before their children.
    void FollowCanvasHeight(float delta);

    // Visual revision: bumped by every change that alters what is drawn.
    std::uint64_t Revision() const { return revision_; }
    void MarkChanged() { ++revision_; }

private:
    friend class SceneObject;
    SceneObject& Create(std::string name, SceneObject* parent, Space space);
    void ComponentAdded(Component& component);
    void Awaken(Component& component);
    void RootsChanged();
    void RootAdded(SceneObject& object);
    void RootRemoved(SceneObject& object);

    Engine& engine_;
    EngineHost& host_;
    std::vector<std::unique_ptr<SceneObject>> objects_;
    std::vector<SceneObject*> roots_;
    std::vector<Component*> pendingStart_;
    std::vector<Component*> updatables_;
    struct Typed {
        std::size_t object;     // the object's place in objects_
        std::size_t component;  // the component's place on its object
        Component* which;
        bool operator<(const Typed& other) const {
            return object != other.object ? object < other.object : component < other.component;
        }
    };
    std::map<std::string_view, std::vector<Typed>, std::less<>> byType_;
    mutable std::map<std::string_view, std::vector<Component*>, std::less<>> byTypeView_;
    int suspendAwake_ = 0;
    bool awakeDone_ = false;
    std::uint64_t revision_ = 1;
};

}  // namespace platform
