/*
 * Holds one current notice and a first-in, first-out queue behind it. Show and Tell replace the
 * current notice and leave the queue alone, while TellNext queues only when something is current.
 * Begin starts the timing of whatever is current, and Advance, run once per frame, takes a notice
 * from held to shown to gone and then begins the next. Drawing reads the same state through
 * Opacity, so Begin and Advance mark the scene changed when the picture alters.
 */
#include "platform/ui/Notice.h"

#include <algorithm>
#include <utility>

#include "platform/draw/SpriteAtlas.h"
#include "platform/scene/EngineHost.h"
#include "platform/scene/FrameClock.h"
#include "platform/scene/Scene.h"

namespace platform {

namespace {

constexpr Color kTextColour = Color::Rgb(0xF2F5FF);

}  // namespace

std::string_view SystemNoticeName(SystemNotice what) {
    switch (what) {
        case SystemNotice::LinkCopied: return "linkCopied";
        case SystemNotice::LinkNotOpened: return "linkNotOpened";
        case SystemNotice::SettingsDamaged: return "settingsDamaged";
        case SystemNotice::SettingsNotKept: return "settingsNotKept";
        case SystemNotice::SettingsNotSaved: return "settingsNotSaved";
        case SystemNotice::SettingsInUse: return "settingsInUse";
        case SystemNotice::LinkRefused: return "linkRefused";
    }
    return "unknown";
}

NoticeBoard::NoticeBoard(EngineHost& engine) : engine_(engine) {
    label_.fontSize = kTextSize;
    label_.wrap = true;
    label_.align = TextAlign::Left;
}

void NoticeBoard::Show(Notice notice) {
    current_ = std::move(notice);
    Begin();
}

// The words are settled here, when the system tells, so a notice waiting in next_ keeps the
// wording it was queued with even if SetWording is called later.
Notice NoticeBoard::Worded(SystemNotice what) const {
    if (wording_) return wording_(what);
    return Notice{"", std::string(SystemNoticeName(what)), 2.0f};
}

void NoticeBoard::Tell(SystemNotice what) { Show(Worded(what)); }

void NoticeBoard::TellNext(SystemNotice what) {
    if (current_) {
        next_.push_back(Worded(what));
    } else {
        Show(Worded(what));
    }
}

// Needs current_ to be set, as its text is read without a check.
void NoticeBoard::Begin() {
    label_.SetText(current_->text);
    waitingToShow_ = Held();
    shownAt_ = engine_.Clock().time;
    engine_.GetScene().MarkChanged();
}

void NoticeBoard::Advance() {
    if (!current_) return;
    if (waitingToShow_) {
        // Begin runs again instead of only clearing the flag, so that shownAt_ becomes the moment
        // the notice can first be seen.
        if (!Held()) Begin();
        return;
    }
    if (Held()) {  // the controls came back: it waits again, and has its whole time once it shows
        waitingToShow_ = true;
        engine_.GetScene().MarkChanged();
        return;
    }
    const double elapsed = engine_.Clock().time - shownAt_;
    if (elapsed >= static_cast<double>(current_->seconds)) {
        current_.reset();
        engine_.GetScene().MarkChanged();
        if (!next_.empty()) {
            current_ = std::move(next_.front());
            next_.pop_front();
            Begin();
        }
    } else if (Opacity() < 1.0f) {
        engine_.GetScene().MarkChanged();  // fading: every frame looks a little different
    }
}

float NoticeBoard::Opacity() const {
    if (!current_ || waitingToShow_) return 0.0f;
    // For a notice of 2 seconds, 1.7 seconds in leaves 0.3 and full opacity, and 1.85 seconds in
    // leaves 0.15 and half. The clamp holds it at 1 before the fade and at 0 once overdue.
    const auto left = static_cast<float>(static_cast<double>(current_->seconds) - (engine_.Clock().time - shownAt_));
    return std::clamp(left / kFadeOutSeconds, 0.0f, 1.0f);
}

void NoticeBoard::AppendDrawItems(DrawList& list) const {
    const SpriteAtlas* atlas = engine_.GetSpriteAtlas();
    if (!current_ || waitingToShow_ || atlas == nullptr) return;
    const auto alpha = static_cast<std::uint8_t>(255.0f * Opacity());
    if (alpha == 0) return;
    const Color tint = Color::White().WithAlpha(alpha);
    list.push_back(DrawItem{DrawItem::Kind::Sprite, place_, tint, atlas->Find("notice"), nullptr});
    // The default plate is 168 high, which leaves 120 and so the full 96; a plate 120 high would
    // give an icon of 72.
    const float iconSize = std::min(kIconSize, place_.h - 2.0f * kPadding);
    const Rect icon{place_.x + kPadding, place_.y + (place_.h - iconSize) * 0.5f, iconSize, iconSize};
    const SpriteId iconSprite = atlas->Find(current_->icon);
    if (iconSprite != kNoSprite) list.push_back(DrawItem{DrawItem::Kind::Sprite, icon, tint, iconSprite, nullptr});
    // The text starts here even when no icon was found, so notices with and without one line up.
    const float textLeft = icon.x + icon.w + kPadding;
    const Rect text{textLeft, place_.y + kTextInset, place_.x + place_.w - kPadding - textLeft,
                    place_.h - 2.0f * kTextInset};
    list.push_back(DrawItem{DrawItem::Kind::Text, text, kTextColour.WithAlpha(alpha), kNoSprite, &label_});
}

}  // namespace platform
