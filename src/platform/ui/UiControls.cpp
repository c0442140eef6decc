/*
 * Turns pointer events on canvas objects into control state and handler calls. Button and Toggle
 * remember by number the pointers that came down on them, so several fingers can be followed at
 * once, and a tap counts only if its pointer lifts inside without having been seen outside. State
 * set by code takes a path without handlers: Toggle::Click goes through SetIsOn and then runs them
 * itself.
 */
#include "platform/ui/UiControls.h"

#include <algorithm>

#include "platform/scene/Scene.h"

namespace platform {

namespace {
bool Contains(const std::vector<int>& pointers, int pointer) {
    return std::find(pointers.begin(), pointers.end(), pointer) != pointers.end();
}
// Drops every copy of the pointer and does nothing when there is none, so callers need not check
// first.
void Remove(std::vector<int>& pointers, int pointer) {
    pointers.erase(std::remove(pointers.begin(), pointers.end(), pointer), pointers.end());
}
}  // namespace

void Image::SetSprite(SpriteId sprite) {
    if (sprite_ == sprite) return;
    sprite_ = sprite;
    MarkDrawingChanged();
}

void Image::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    MarkDrawingChanged();
}

void Image::SetColor(Color color) {
    if (color_ == color) return;
    color_ = color;
    MarkDrawingChanged();
}

void Button::Run(const std::vector<std::function<void()>>& handlers) {
    // Walking the member itself would break if push_back moved its storage; a handler added during
    // the run is first called the next time.
    const auto copy = handlers;  // a handler may add handlers
    for (const auto& handler : copy) handler();
}

void Button::Press() { Run(pressHandlers_); }
void Button::Release() { Run(releaseHandlers_); }
void Button::Click() { Run(clickHandlers_); }

bool Button::AcceptsPointer(float x, float y) const {
    return interactable && GetObject().IsVisible() && GetObject().CanvasRect().Contains(x, y);
}

void Button::PointerDown(int pointer, float /*x*/, float /*y*/) {
    // Read before the pointer is added, so that only the first finger runs the press handlers; a
    // second finger on the button adds no second press.
    const bool wasPressed = IsPressed();
    pointers_.push_back(pointer);
    pressedInside_.push_back(pointer);
    GetObject().GetScene().MarkChanged();
    if (!wasPressed) Press();
}

void Button::Leave(int pointer) {
    // PointerUp also comes here for a finger that already slid off, and without this check the
    // release handlers would run twice.
    if (!Contains(pointers_, pointer)) return;
    Remove(pointers_, pointer);
    GetObject().GetScene().MarkChanged();
    if (!IsPressed()) Release();
}

void Button::PointerMove(int pointer, float x, float y) {
    if (!GetObject().CanvasRect().Contains(x, y)) {
        Remove(pressedInside_, pointer);  // a pointer that left cannot click any more
        Leave(pointer);
    }
}

// A button hidden while a finger was on it (another finger's tap changed the screen) is let go
// of but not clicked: only what is on the screen can be tapped.
void Button::PointerUp(int pointer, float x, float y) {
    const bool clicks = Contains(pressedInside_, pointer) && GetObject().CanvasRect().Contains(x, y);
    Remove(pressedInside_, pointer);
    Leave(pointer);
    // Asked after Leave, because a release handler may just have disabled or hidden the button.
    if (clicks && interactable && GetObject().IsVisible()) Click();
}

void ToggleGroup::TurnedOn(const Toggle& toggle) {
    for (Toggle* other : toggles_) {
        // This cannot recurse further, since SetIsOn calls back into the group only for a toggle
        // that is on.
        if (other != &toggle) other->SetIsOn(false);
    }
}

void Toggle::SetIsOn(bool isOn) {
    if (isOn_ != isOn) {
        isOn_ = isOn;
        GetObject().GetScene().MarkChanged();
    }
    ShowGraphic();
    if (isOn_ && group_ != nullptr) group_->TurnedOn(*this);
}

void Toggle::SetGroup(ToggleGroup* group) {
    // Joining turns nothing off, even if two toggles are on; the group acts at the next
    // SetIsOn(true).
    group_ = group;
    if (group_ != nullptr) group_->Register(*this);
}

void Toggle::SetGraphic(SceneObject* graphic) {
    graphic_ = graphic;
    ShowGraphic();
}

void Toggle::ShowGraphic() {
    if (graphic_ != nullptr) graphic_->SetShown(isOn_);
}

void Toggle::Click() {
    if (!interactable) return;
    // In a group that forbids switching off, a tap on the toggle that is already on gives true
    // again, and the next line returns without running handlers.
    const bool next = (group_ != nullptr && !group_->allowSwitchOff) ? true : !isOn_;
    if (next == isOn_) return;
    SetIsOn(next);
    // By now the rest of the group is already off, so handlers see the settled state.
    const auto copy = handlers_;
    for (const auto& handler : copy) handler(isOn_);
}

bool Toggle::AcceptsPointer(float x, float y) const {
    return interactable && GetObject().IsVisible() && GetObject().CanvasRect().Contains(x, y);
}

void Toggle::PointerDown(int pointer, float /*x*/, float /*y*/) { pressedInside_.push_back(pointer); }

void Toggle::PointerMove(int pointer, float x, float y) {
    if (!GetObject().CanvasRect().Contains(x, y)) Remove(pressedInside_, pointer);
}

void Toggle::PointerUp(int pointer, float x, float y) {
    const bool clicks = Contains(pressedInside_, pointer) && GetObject().CanvasRect().Contains(x, y);
    Remove(pressedInside_, pointer);
    if (clicks && GetObject().IsVisible()) Click();
}

}  // namespace platform
