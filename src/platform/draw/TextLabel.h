#pragma once
// A text label on a canvas object: its words in the object's rectangle, in a colour, a size and
// a weight, on one line or wrapped to the rectangle's width, aligned left, centred or right. The
// draw list points at the label, and each backend draws its text.
#include <string>

#include "platform/scene/Component.h"
#include "platform/Math.h"

namespace platform {

enum class TextAlign { Left, Centre, Right };

class TextLabel : public Component {
public:
    TextLabel() : Component(DrawRole::Label) {}
    std::string_view TypeName() const override { return "TextLabel"; }

    const std::string& Text() const { return text_; }
    void SetText(std::string text);
    Color GetColor() const { return color_; }
    void SetColor(Color color);

    // Look, set by the scene.
    float fontSize = 48.0f;  // canvas pixels
    bool bold = false;
    bool wrap = false;       // break lines to the object's width
    TextAlign align = TextAlign::Centre;

private:
    std::string text_;
    Color color_ = Color::White();
};

}  // namespace platform
