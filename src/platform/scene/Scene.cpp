#include "platform/scene/Scene.h"

#include <algorithm>

namespace platform {

SceneObject& Scene::Create(std::string name, SceneObject* parent, Space space) {
    objects_.push_back(std::make_unique<SceneObject>(*this, std::move(name), space));
    SceneObject& object = *objects_.back();
    object.index_ = objects_.size() - 1;
    if (parent != nullptr) {
        object.parent_ = parent;
        parent->children_.push_back(&object);
        parent->childrenInDrawOrder_.clear();
    } else {
        RootAdded(object);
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

SceneObject* Scene::Find(std::string_view name) const {
    for (const auto& object : objects_) {
        if (object->Name() == name) return object.get();
    }
    return nullptr;
}

void Scene::ComponentAdded(Component& component) {
    if (component.UpdatesEveryFrame()) updatables_.push_back(&component);
    const SceneObject& object = component.GetObject();
    const Typed entry{object.index_, object.Components().size() - 1, &component};
    std::vector<Typed>& same = byType_[component.TypeName()];
    same.insert(std::upper_bound(same.begin(), same.end(), entry), entry);  // mostly at the end
    byTypeView_.erase(component.TypeName());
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
    for (std::size_t i = 0; i < objects_.size(); ++i) {
        const auto& components = objects_[i]->Components();
        for (std::size_t j = 0; j < components.size(); ++j) visit(*components[j]);
    }
}

const std::vector<Component*>& Scene::ComponentsOfType(std::string_view type) const {
    static const std::vector<Component*> kNone;
    const auto typed = byType_.find(type);
    if (typed == byType_.end()) return kNone;
    auto view = byTypeView_.find(type);
    if (view == byTypeView_.end()) {
        std::vector<Component*> components;
        components.reserve(typed->second.size());
        for (const Typed& entry : typed->second) components.push_back(entry.which);
        view = byTypeView_.emplace(typed->first, std::move(components)).first;
    }
    return view->second;
}

std::vector<Component*> Scene::FirstOfEachType() const {
    std::vector<Typed> firsts;
    firsts.reserve(byType_.size());
    for (const auto& [type, components] : byType_) firsts.push_back(components.front());
    std::sort(firsts.begin(), firsts.end());
    std::vector<Component*> result;
    result.reserve(firsts.size());
    for (const Typed& entry : firsts) result.push_back(entry.which);
    return result;
}

void Scene::ForEachShownInDrawOrder(const SceneObject& root, const std::function<void(const SceneObject&)>& visit) {
    if (!root.IsShown()) return;
    visit(root);
    for (const SceneObject* child : root.ChildrenInDrawOrder()) ForEachShownInDrawOrder(*child, visit);
}

void Scene::FollowCanvasHeight(float delta) {
    if (delta == 0.0f) return;
    // Where each anchored object is to go, from where they all stand now, then set parents first:
    // a child set after its parent moved lands on its own anchor's place, not on the sum of both.
    struct Move {
        SceneObject* object;
        Vec3 position;
        Vec2 size;
    };
    std::vector<Move> moves;
    const std::function<void(SceneObject&)> walk = [&](SceneObject& object) {
        const Anchor anchor = object.GetAnchor();
        if (object.GetSpace() == Space::Canvas && !(anchor == Anchor{})) {
            Vec3 position = object.Position();
            position.y += (anchor.top + anchor.bottom) * 0.5f * delta;
            Vec2 size = object.Size();
            size.y += (anchor.bottom - anchor.top) * delta;
            moves.push_back({&object, position, size});
        }
        for (SceneObject* child : object.Children()) walk(*child);
    };
    for (SceneObject* root : roots_) walk(*root);
    for (const Move& move : moves) {
        move.object->SetPosition(move.position);
        move.object->SetSize(move.size);
    }
    MarkChanged();
}

// The roots stay in draw order, and in creation order among equal draw orders: the newest object
// goes after every root of its draw order or a lower one.
void Scene::RootAdded(SceneObject& object) {
    if (object.index_ + 1 != objects_.size()) {
        RootsChanged();  // an older object becoming a root again: its place among equals is by age
        return;
    }
    const auto place = std::upper_bound(roots_.begin(), roots_.end(), object.DrawOrder(),
                                        [](int order, const SceneObject* root) { return order < root->DrawOrder(); });
    roots_.insert(place, &object);
}

void Scene::RootRemoved(SceneObject& object) {
    // Searched from the end: an object is mostly given its parent just after it was made.
    const auto it = std::find(roots_.rbegin(), roots_.rend(), &object);
    if (it != roots_.rend()) roots_.erase(std::next(it).base());
}

void Scene::RootsChanged() {
    roots_.clear();
    for (const auto& object : objects_) {
        if (object->Parent() == nullptr) roots_.push_back(object.get());
    }
    std::stable_sort(roots_.begin(), roots_.end(),
                     [](const SceneObject* a, const SceneObject* b) { return a->DrawOrder() < b->DrawOrder(); });
}

}  // namespace platform
