#pragma once
// What a component shows of itself to tools (the script driver, tests): its scalar fields, its
// public operations, the scene objects it refers to, and what a player sees of it: the text labels
// it writes, its images and toggles, the sprite views it draws a picture of tiles with, where the
// objects it moves are, and the joystick control it reads.
#include <cfloat>
#include <climits>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

// The values a whole-number field or argument can hold, both ends included, and what it is ("a
// figure index"): a tool that writes one refuses any other value, saying what it is and the range.
struct IntRange {
    int min = INT_MIN;
    int max = INT_MAX;
    std::string_view what;
};

// Likewise for a decimal; a tool never writes an infinite or not-a-number value to any decimal.
struct FloatRange {
    float min = -FLT_MAX;
    float max = FLT_MAX;
    std::string_view what;
};

// A number of seconds (a timer, an interval): zero or more.
inline constexpr FloatRange kSeconds{0.0f, FLT_MAX, "a number of seconds"};

class Image;
class SceneObject;
class SpriteView;
class TextLabel;
class Toggle;
class VirtualJoystick;

class Reflection {
public:
    virtual ~Reflection() = default;

    virtual void Field(std::string_view name, bool& value) = 0;
    virtual void Field(std::string_view name, int& value) = 0;
    virtual void Field(std::string_view name, float& value) = 0;
    virtual void Field(std::string_view name, std::string& value) = 0;
    // Fields that hold only the values of `range` (an index, a count, seconds). Whoever only reads
    // them sees them as the plain fields above.
    virtual void FieldIn(std::string_view name, int& value, const IntRange& /*range*/) { Field(name, value); }
    virtual void FieldIn(std::string_view name, float& value, const FloatRange& /*range*/) { Field(name, value); }

    // Public operations: without an argument, with a whole number, or with a text.
    virtual void Operation(std::string_view name, std::function<void()> call) = 0;
    virtual void OperationInt(std::string_view name, std::function<void(int)> call) = 0;
    virtual void OperationText(std::string_view name, std::function<void(const std::string&)> call) = 0;
    // An operation whose whole number is taken only in `range` (an index, a row).
    virtual void OperationIntIn(std::string_view name, std::function<void(int)> call, const IntRange& /*range*/) {
        OperationInt(name, std::move(call));
    }

    virtual void Object(std::string_view name, SceneObject* object) = 0;

    // What a player sees. A row of them is named `name[i]`; a missing one (nullptr) is left out.
    virtual void Label(std::string_view name, const TextLabel* label) = 0;
    void Labels(std::string_view name, const std::vector<TextLabel*>& labels);
    virtual void Image(std::string_view name, const platform::Image* image) = 0;
    virtual void Toggle(std::string_view name, const platform::Toggle* toggle) = 0;
    void Toggles(std::string_view name, const std::vector<platform::Toggle*>& toggles);
    // Sprite views drawn side by side as one picture of tiles, in their order.
    virtual void SpriteViews(std::string_view name, const std::vector<SpriteView*>& views) = 0;
    // An object the component moves.
    virtual void Position(std::string_view name, const SceneObject* object) = 0;
    // The joystick control the component reads; nullptr when it reads none.
    virtual void Joystick(std::string_view name, const VirtualJoystick* joystick) = 0;
};

// A reflection that ignores everything; derive from it to pick out one kind of entry.
class ReflectionVisitor : public Reflection {
public:
    void Field(std::string_view, bool&) override {}
    void Field(std::string_view, int&) override {}
    void Field(std::string_view, float&) override {}
    void Field(std::string_view, std::string&) override {}
    void Operation(std::string_view, std::function<void()>) override {}
    void OperationInt(std::string_view, std::function<void(int)>) override {}
    void OperationText(std::string_view, std::function<void(const std::string&)>) override {}
    void Object(std::string_view, SceneObject*) override {}
    void Label(std::string_view, const TextLabel*) override {}
    void Image(std::string_view, const platform::Image*) override {}
    void Toggle(std::string_view, const platform::Toggle*) override {}
    void SpriteViews(std::string_view, const std::vector<SpriteView*>&) override {}
    void Position(std::string_view, const SceneObject*) override {}
    void Joystick(std::string_view, const VirtualJoystick*) override {}
};

}  // namespace platform
