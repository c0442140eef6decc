/*
 * Keeps an object in a tree and works out from the parent chain what the object itself does not
 * store: world position, visibility and the camera in use. Since a local position is all that is
 * kept, moving a parent moves the tree under it without touching the children. Setters tell the
 * scene through MarkChanged, and a change among the roots goes through RootAdded, RootRemoved or
 * RootsChanged.
 */
#include "platform/scene/SceneObject.h"

#include <algorithm>

#include "platform/scene/Scene.h"

namespace platform {

SceneObject::SceneObject(Scene& scene, std::string name, Space space)
    : scene_(scene), name_(std::move(name)), space_(space) {}

bool SceneObject::IsVisible() const {
    for (const SceneObject* object = this; object != nullptr; object = object->parent_) {
        if (!object->shown_) return false;
    }
    return true;
}

void SceneObject::SetShown(bool shown) {
    if (shown_ == shown) return;
    shown_ = shown;
    scene_.MarkChanged();
}

void SceneObject::SetParent(SceneObject* parent) {
    if (parent == parent_) return;
    // Read before parent_ changes, as Position() walks the parent chain. SetPosition then turns it
    // into a new local position: at world x 5, under a parent at 3, the local x becomes 2.
    const Vec3 world = Position();
    const bool wasRoot = parent_ == nullptr;
    if (parent_ != nullptr) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
        parent_->childrenInDrawOrder_.clear();
    }
    parent_ = parent;
    if (parent_ != nullptr) {
        parent_->children_.push_back(this);
        parent_->childrenInDrawOrder_.clear();
    }
    if (wasRoot && parent_ != nullptr) scene_.RootRemoved(*this);
    if (!wasRoot && parent_ == nullptr) scene_.RootAdded(*this);
    SetPosition(world);
    scene_.MarkChanged();
}

Vec3 SceneObject::Position() const { return parent_ != nullptr ? parent_->Position() + local_ : local_; }

void SceneObject::SetPosition(Vec3 position) {
    SetLocalPosition(parent_ != nullptr ? position - parent_->Position() : position);
}

void SceneObject::SetLocalPosition(Vec3 position) {
    if (local_ == position) return;
    local_ = position;
    scene_.MarkChanged();
}

void SceneObject::SetSize(Vec2 size) {
    size_ = size;
    scene_.MarkChanged();
}

Rect SceneObject::CanvasRect() const {
    const Vec3 centre = Position();
    return Rect{centre.x - size_.x * 0.5f, centre.y - size_.y * 0.5f, size_.x, size_.y};
}

const std::vector<SceneObject*>& SceneObject::ChildrenInDrawOrder() const {
    // An empty cache differs in size from a list that has children, so clearing it is enough to
    // force a sort. A swap of equal size would go unseen, which is why SetParent and SetDrawOrder
    // clear it.
    if (childrenInDrawOrder_.size() != children_.size()) {
        childrenInDrawOrder_ = children_;
        std::stable_sort(childrenInDrawOrder_.begin(), childrenInDrawOrder_.end(),
                         [](const SceneObject* a, const SceneObject* b) { return a->DrawOrder() < b->DrawOrder(); });
    }
    return childrenInDrawOrder_;
}

void SceneObject::SetDrawOrder(int order) {
    drawOrder_ = order;
    if (parent_ != nullptr) parent_->childrenInDrawOrder_.clear();
    if (parent_ == nullptr) scene_.RootsChanged();
    scene_.MarkChanged();
}

void SceneObject::SetCamera(const Camera* camera) {
    camera_ = camera;
    scene_.MarkChanged();
}

const Camera* SceneObject::CameraInUse() const {
    for (const SceneObject* object = this; object != nullptr; object = object->parent_) {
        if (object->camera_ != nullptr) return object->camera_;
    }
    return nullptr;
}

void SceneObject::Attach(std::unique_ptr<Component> component) {
    // The back pointer is set before ComponentAdded, so the scene receives a component that
    // already knows its object.
    component->object_ = this;
    components_.push_back(std::move(component));
    scene_.ComponentAdded(*components_.back());
}

}  // namespace platform
