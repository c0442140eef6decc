/*
 * Setters that store a new value and then call MarkDrawingChanged, while an equal value does
 * nothing.
 */
#include "platform/draw/TextLabel.h"

#include <utility>

namespace platform {

void TextLabel::SetText(std::string text) {
    if (text_ == text) return;
    text_ = std::move(text);
    MarkDrawingChanged();
}

void TextLabel::SetColor(Color color) {
    if (color_ == color) return;
    color_ = color;
    MarkDrawingChanged();
}

}  // namespace platform
