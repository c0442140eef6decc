/*
 * Owns the scene's objects and takes their components through Awake and Start. StartScene awakens
 * the components that exist and then starts them; one added later is awakened by ComponentAdded,
 * unless Instantiate is holding that back, and waits in pendingStart_ until StartPending runs.
 * objects_ is the owning list, while roots_ is derived from it: the objects without a parent,
 * sorted by draw order.
 */
#include "platform/Scene.h"

#include <algorithm>

namespace platform {

SceneObject& Scene::Create(std::string name, SceneObject* parent, Space space) {
    objects_.push_back(std::make_unique<SceneObject>(*this, std::move(name), space));
    SceneObject& object = *objects_.back();
    roots_.push_back(&object);
    RootsChanged();
    if (parent != nullptr) {
        object.SetParent(parent);
        // Comes after SetParent, so that the child begins at its parent's origin.
        object.SetLocalPosition({});
    }
    MarkChanged();
    return object;
}

SceneObject& Scene::CreateObject(std::string name, SceneObject* parent) {
    return Create(std::move(name), parent, parent != nullptr ? parent->GetSpace() : Space::World);
}

SceneObject& Scene::CreateCanvasObject(std::string name, SceneObject* parent) {
    return Create(std::move(name), parent, Space::Canvas);
}

SceneObject& Scene::Instantiate(const Prefab& prefab, Vec3 position, std::string name) {
    // Holds back Awake while the prefab adds and sets up its components, so that Awake sees the
    // finished object. Before StartScene nothing is awakened here, as StartScene collects these
    // components itself.
    ++suspendAwake_;
    SceneObject& object = Create(std::move(name), nullptr, Space::World);
    object.SetPosition(position);
    prefab(object);
    --suspendAwake_;
    if (awakeDone_ && suspendAwake_ == 0) {
        for (const auto& component : object.Components()) Awaken(*component);
    }
    return object;
}

// With duplicate names the earliest in objects_ wins.
SceneObject* Scene::Find(std::string_view name) const {
    for (const auto& object : objects_) {
        if (object->Name() == name) return object.get();
    }
    return nullptr;
}

void Scene::ComponentAdded(Component& component) {
    if (component.UpdatesEveryFrame()) updatables_.push_back(&component);
    if (awakeDone_ && suspendAwake_ == 0) Awaken(component);
}

void Scene::Awaken(Component& component) {
    component.Awake();
    pendingStart_.push_back(&component);
}

void Scene::StartScene() {
    if (awakeDone_) return;
    // Creation of all components first. Objects created meanwhile are awakened as they come.
    std::vector<Component*> existing;
    // Collected before awakeDone_ is set: a component that an Awake adds is awakened by
    // ComponentAdded and must not be in this list too.
    ForEachComponent([&existing](Component& component) { existing.push_back(&component); });
    awakeDone_ = true;
    for (Component* component : existing) Awaken(*component);
    StartPending();
}

void Scene::StartPending() {
    // Index loop: starting a component may create objects whose components join the list.
    for (std::size_t i = 0; i < pendingStart_.size(); ++i) pendingStart_[i]->Start();
    pendingStart_.clear();
}

void Scene::ForEachComponent(const std::function<void(Component&)>& visit) const {
    // The sizes are read afresh at each step, so visit may add objects, and those are visited as
    // well.
    for (std::size_t i = 0; i < objects_.size(); ++i) {
        const auto& components = objects_[i]->Components();
        for (std::size_t j = 0; j < components.size(); ++j) visit(*components[j]);
    }
}

void Scene::ForEachShownInDrawOrder(const SceneObject& root, const std::function<void(const SceneObject&)>& visit) {
    // A hidden object hides its whole subtree.
    if (!root.IsShown()) return;
    visit(root);
    // Sorts a copy, which leaves the parent's own list alone. Children with draw orders 2, 0, 2
    // are visited as 0, then the two 2s in list order.
    std::vector<SceneObject*> children = root.Children();
    std::stable_sort(children.begin(), children.end(),
                     [](const SceneObject* a, const SceneObject* b) { return a->DrawOrder() < b->DrawOrder(); });
    for (const SceneObject* child : children) ForEachShownInDrawOrder(*child, visit);
}

// Rebuilds the list from objects_, so roots with equal draw order keep the order they have there.
void Scene::RootsChanged() {
    roots_.clear();
    for (const auto& object : objects_) {
        if (object->Parent() == nullptr) roots_.push_back(object.get());
    }
    std::stable_sort(roots_.begin(), roots_.end(),
                     [](const SceneObject* a, const SceneObject* b) { return a->DrawOrder() < b->DrawOrder(); });
}

}  // namespace platform
