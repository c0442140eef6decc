#pragma once
// A notice over the scene for a moment: an icon of the sprite atlas beside a line or two of text,
// on a dark plate. The engine has one board (Engine::Notices()); a backend shows a notice when the
// system did something for the game that the player should know of (the desktop, when it has put
// a shared link on the clipboard). A notice has no words of its own: the icon says what happened
// and the text is what it happened to, so it needs no language.
//
// It appears at once, over everything, stays for its seconds of game time (a scripted run shows
// it for as many frames as a live one) and fades out over the last of them. A new notice
// replaces the one shown. It takes no pointer: taps go through to the scene. The plate is the
// atlas's sprite "notice" (nine-slice).
#include <optional>
#include <string>
#include <string_view>

#include "platform/Math.h"
#include "platform/Overlay.h"
#include "platform/UiControls.h"

namespace platform {

class Engine;

struct Notice {
    std::string icon;  // a sprite name of the atlas
    std::string text;  // line breaks as '\n'
    float seconds = 2.0f;
};

// A link broken into lines of at most `lineLength` characters, after a '/' of its path where it
// can (never inside "://"), anywhere else where it must.
std::string BreakLink(std::string_view link, std::size_t lineLength);

class NoticeBoard : public Overlay {
public:
    static constexpr float kFadeOutSeconds = 0.3f;
    static constexpr float kTextSize = 34.0f;

    explicit NoticeBoard(Engine& engine);

    void Show(Notice notice);
    // Where notices stand on the canvas (canvas pixels).
    void SetPlace(Rect place) { place_ = place; }
    Rect Place() const { return place_; }
    // The notice shown now, or nullptr.
    const Notice* Current() const { return current_ ? &*current_ : nullptr; }
    // Once per frame, after the components' steps: fades the notice and ends it when its time is up.
    void Advance();

    void AppendDrawItems(DrawList& list) const override;

private:
    float Opacity() const;

    Engine& engine_;
    Rect place_{60.0f, 1380.0f, 960.0f, 168.0f};
    std::optional<Notice> current_;
    double shownAt_ = 0.0;
    TextLabel label_;  // drawn by the board, in no scene object
};

}  // namespace platform
