/*
 * Breaks long links into lines and runs the one notice shown over the scene. Show keeps the notice
 * with the game time it began, Advance drops it once its seconds have passed, and AppendDrawItems
 * turns it into a plate, an icon and a text. Age and opacity are worked out from the engine's
 * clock each time, so no counter has to be kept in step.
 */
#include "platform/Notice.h"

#include <algorithm>
#include <utility>

#include "platform/Engine.h"

namespace platform {

namespace {

constexpr float kPadding = 28.0f;
constexpr Color kTextColour = Color::Rgb(0xF2F5FF);

// A '/' of the path: not one of the two of "://".
bool PathSlash(std::string_view link, std::size_t at) {
    return link[at] == '/' && (at == 0 || link[at - 1] != '/') && (at + 1 == link.size() || link[at + 1] != '/');
}

}  // namespace

std::string BreakLink(std::string_view link, std::size_t lineLength) {
    std::string broken;
    // A length of 0 would cut nothing off, and the loop would never end.
    lineLength = std::max<std::size_t>(lineLength, 1);
    while (link.size() > lineLength) {
        std::size_t cut = lineLength;  // after this many characters
        for (std::size_t at = lineLength; at-- > 0;) {
            if (PathSlash(link, at)) {
                cut = at + 1;
                break;
            }
        }
        broken.append(link.substr(0, cut));
        broken += '\n';
        link.remove_prefix(cut);
    }
    broken.append(link);
    return broken;
}

NoticeBoard::NoticeBoard(Engine& engine) : engine_(engine) {
    label_.fontSize = kTextSize;
    label_.wrap = true;
    label_.align = TextAlign::Left;
}

void NoticeBoard::Show(Notice notice) {
    // Has to come before the move below, which may leave the notice without its text.
    label_.SetText(notice.text);
    current_ = std::move(notice);
    shownAt_ = engine_.Clock().time;
    engine_.GetScene().MarkChanged();
}

void NoticeBoard::Advance() {
    if (!current_) return;
    const double elapsed = engine_.Clock().time - shownAt_;
    if (elapsed >= static_cast<double>(current_->seconds)) {
        current_.reset();
        engine_.GetScene().MarkChanged();
    } else if (Opacity() < 1.0f) {
        engine_.GetScene().MarkChanged();  // fading: every frame looks a little different
    }
}

float NoticeBoard::Opacity() const {
    if (!current_) return 0.0f;
    // A notice of 2 s is opaque until 1.7 s; at 1.85 s there are 0.15 s left, which gives 0.5.
    const auto left = static_cast<float>(static_cast<double>(current_->seconds) - (engine_.Clock().time - shownAt_));
    return std::clamp(left / kFadeOutSeconds, 0.0f, 1.0f);
}

void NoticeBoard::AppendDrawItems(DrawList& list) const {
    const SpriteAtlas* atlas = engine_.GetSpriteAtlas();
    if (!current_ || atlas == nullptr) return;
    const auto alpha = static_cast<std::uint8_t>(255.0f * Opacity());
    if (alpha == 0) return;
    const Color tint = Color::White().WithAlpha(alpha);
    list.push_back(DrawItem{DrawItem::Kind::Sprite, place_, tint, atlas->Find("notice"), nullptr});
    // On the default plate of 960 by 168 the icon is 112 square, and the text starts at x 228 and
    // is 764 wide.
    const float iconSize = place_.h - 2.0f * kPadding;
    const Rect icon{place_.x + kPadding, place_.y + kPadding, iconSize, iconSize};
    list.push_back(DrawItem{DrawItem::Kind::Sprite, icon, tint, atlas->Find(current_->icon), nullptr});
    const float textLeft = icon.x + icon.w + kPadding;
    const Rect text{textLeft, place_.y + kPadding * 0.5f, place_.x + place_.w - kPadding - textLeft, place_.h - kPadding};
    list.push_back(DrawItem{DrawItem::Kind::Text, text, kTextColour.WithAlpha(alpha), kNoSprite, &label_});
}

}  // namespace platform
