#pragma once
// A notice over the scene for a moment: an icon of the sprite atlas beside a short sentence, on a
// dark plate. The engine has one board (Engine::Notices()). It tells the player what the system
// did, or could not do, for the game (SystemNotice): a link put on the clipboard, a link that no
// browser could open, preferences that are not kept. The words are the game's, in the player's
// language: the game gives the board its wording (SetWording), which it asks each time it tells.
//
// A notice appears at once, over everything, stays for its seconds of game time (a scripted run
// shows it for as many frames as a live one) and fades out over the last of them. One told now
// replaces the one shown; one told next (TellNext: what the preference store reports) waits until
// the board is free. While the game holds the board (HoldWhile: its controls are on screen), a
// notice waits, undrawn, and its seconds start once it shows (again from the start, if the game
// took the board back while it was shown). It takes no pointer: taps go
// through to the scene. The plate is the atlas's sprite "notice" (nine-slice).
#include <array>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Math.h"
#include "platform/ui/Overlay.h"
#include "platform/ui/UiControls.h"

namespace platform {

class EngineHost;

struct Notice {
    std::string icon;  // a sprite name of the atlas
    std::string text;  // wrapped to the plate; line breaks as '\n'
    float seconds = 2.0f;
};

// What the system did, or could not do, for the game, that the player should know of.
enum class SystemNotice {
    LinkCopied,        // the shared link is on the clipboard
    LinkNotOpened,     // no browser could be opened for a link
    SettingsDamaged,   // the stored preferences were damaged: set aside, and the game starts afresh
    SettingsNotKept,   // the preferences cannot be kept (no place, or one that cannot be written): memory only
    SettingsNotSaved,  // saving the preferences failed for now; it is tried again
    SettingsInUse,     // another running copy of the game keeps its preferences in the same place
    LinkRefused,       // a game's link that holds no game to watch
};
inline constexpr std::array<SystemNotice, 7> kSystemNotices = {
    SystemNotice::LinkCopied,      SystemNotice::LinkNotOpened,    SystemNotice::SettingsDamaged,
    SystemNotice::SettingsNotKept, SystemNotice::SettingsNotSaved, SystemNotice::SettingsInUse,
    SystemNotice::LinkRefused};
// "linkCopied", "linkNotOpened", "settingsDamaged", "settingsNotKept", "settingsNotSaved",
// "settingsInUse", "linkRefused".
std::string_view SystemNoticeName(SystemNotice what);

// The game's notice for `what`: its sentence in the player's language, its icon and its seconds.
using NoticeWording = std::function<Notice(SystemNotice what)>;

class NoticeBoard : public Overlay {
public:
    static constexpr float kFadeOutSeconds = 0.3f;
    static constexpr float kTextSize = 36.0f;
    static constexpr float kPadding = 24.0f;    // around the icon, and right of the text
    static constexpr float kIconSize = 96.0f;   // at most: a plate lower than it shows it smaller
    static constexpr float kTextInset = 10.0f;  // above and below the text's box (three lines fit 148 px)

    explicit NoticeBoard(EngineHost& engine);

    // Shows `notice` now, in place of the one shown.
    void Show(Notice notice);
    // The game's words for `what`, shown now (no wording: the notice's name, with no icon).
    void Tell(SystemNotice what);
    // The same, once the board is free: after the notice shown now and those waiting before it.
    void TellNext(SystemNotice what);
    void SetWording(NoticeWording wording) { wording_ = std::move(wording); }
    // While `held` answers true, no notice shows: it waits, and its seconds start once it shows.
    void HoldWhile(std::function<bool()> held) { held_ = std::move(held); }
    // Where notices stand on the canvas (canvas pixels).
    void SetPlace(Rect place) { place_ = place; }
    Rect Place() const { return place_; }
    // The notice shown now, or nullptr (also while it waits for the game to let it show).
    const Notice* Current() const { return current_ && !waitingToShow_ ? &*current_ : nullptr; }
    // Once per frame, after the components' steps: fades the notice, ends it when its time is up,
    // and shows the next one waiting.
    void Advance();

    void AppendDrawItems(DrawList& list) const override;

private:
    Notice Worded(SystemNotice what) const;
    float Opacity() const;
    bool Held() const { return held_ && held_(); }
    void Begin();

    EngineHost& engine_;
    Rect place_{60.0f, 1380.0f, 960.0f, 168.0f};
    NoticeWording wording_;
    std::function<bool()> held_;
    std::optional<Notice> current_;
    bool waitingToShow_ = false;  // current_ is held back by the game
    std::deque<Notice> next_;
    double shownAt_ = 0.0;
    TextLabel label_;  // drawn by the board, in no scene object
};

}  // namespace platform
