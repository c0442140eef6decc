#pragma once
// User-interface controls on canvas objects: images, buttons, toggles and toggle groups (and the
// text labels of platform/draw/TextLabel.h). A control's handlers run only on a player's action,
// never when code sets its state.
#include <functional>
#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/Math.h"
#include "platform/draw/SpriteView.h"
#include "platform/draw/TextLabel.h"

namespace platform {

class Image : public Component {
public:
    Image() : Component(DrawRole::Image) {}
    std::string_view TypeName() const override { return "Image"; }

    SpriteId Sprite() const { return sprite_; }
    void SetSprite(SpriteId sprite);
    bool IsEnabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    Color GetColor() const { return color_; }
    void SetColor(Color color);

private:
    SpriteId sprite_ = kNoSprite;
    bool enabled_ = true;
    Color color_ = Color::White();
};

// Something on the canvas that pointers act on. Coordinates are canvas pixels.
class PointerTarget {
public:
    virtual ~PointerTarget() = default;
    virtual bool AcceptsPointer(float x, float y) const = 0;
    virtual void PointerDown(int pointer, float x, float y) = 0;
    virtual void PointerMove(int pointer, float x, float y) = 0;
    virtual void PointerUp(int pointer, float x, float y) = 0;
};

class Button : public Component, public PointerTarget {
public:
    std::string_view TypeName() const override { return "Button"; }

    void OnPress(std::function<void()> handler) { pressHandlers_.push_back(std::move(handler)); }
    void OnRelease(std::function<void()> handler) { releaseHandlers_.push_back(std::move(handler)); }
    void OnClick(std::function<void()> handler) { clickHandlers_.push_back(std::move(handler)); }

    bool IsPressed() const { return !pointers_.empty(); }
    bool interactable = true;
    Color pressedTint = Color::Rgb(0xC8C8C8);  // multiplied into the object's image while held

    bool AcceptsPointer(float x, float y) const override;
    void PointerDown(int pointer, float x, float y) override;
    void PointerMove(int pointer, float x, float y) override;
    void PointerUp(int pointer, float x, float y) override;

    // The handlers a scripted run calls as the player's action would.
    void Press();
    void Release();
    void Click();

private:
    void Leave(int pointer);
    static void Run(const std::vector<std::function<void()>>& handlers);

    std::vector<std::function<void()>> pressHandlers_;
    std::vector<std::function<void()>> releaseHandlers_;
    std::vector<std::function<void()>> clickHandlers_;
    std::vector<int> pointers_;        // pointers now down inside the button
    std::vector<int> pressedInside_;   // pointers that went down on it and have not lifted
};

class Toggle;

class ToggleGroup : public Component {
public:
    std::string_view TypeName() const override { return "ToggleGroup"; }
    bool allowSwitchOff = false;

    void Register(Toggle& toggle) { toggles_.push_back(&toggle); }
    // Turns every other toggle of the group off (their handlers do not run).
    void TurnedOn(const Toggle& toggle);

private:
    std::vector<Toggle*> toggles_;
};

class Toggle : public Component, public PointerTarget {
public:
    std::string_view TypeName() const override { return "Toggle"; }

    bool IsOn() const { return isOn_; }
    // Sets the state as code does: no handler runs.
    void SetIsOn(bool isOn);
    void SetGroup(ToggleGroup* group);
    // The object shown while the toggle is on (a checkmark), if any.
    void SetGraphic(SceneObject* graphic);
    void OnValueChanged(std::function<void(bool)> handler) { handlers_.push_back(std::move(handler)); }

    bool interactable = true;

    bool AcceptsPointer(float x, float y) const override;
    void PointerDown(int pointer, float x, float y) override;
    void PointerMove(int pointer, float x, float y) override;
    void PointerUp(int pointer, float x, float y) override;

    // What a player's tap does: flips the toggle (or turns it on, in a group) and runs the handlers.
    void Click();

private:
    void ShowGraphic();

    bool isOn_ = false;
    ToggleGroup* group_ = nullptr;
    SceneObject* graphic_ = nullptr;
    std::vector<std::function<void(bool)>> handlers_;
    std::vector<int> pressedInside_;
};

}  // namespace platform
