#pragma once
// One game session wired for every entry point (the desktop, the browser, a headless run): each
// hands in only what its backend gives (the preference store, the OS answers, the audio output, the
// share target) and the seed and board the game plays; the wiring adds what every session has: the
// share sheet's bridge (the target's notices on the session's board), "is a clip still playing" answered in game time where asked, what a
// recording starts from, the started session, the game's side of the script driver and, when asked,
// the recorder.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/AppOptions.h"
#include "app/GameScriptHost.h"
#include "app/GameSession.h"
#include "platform/audio/Audio.h"
#include "platform/script/Replay.h"
#include "platform/services/ShareSheetBridge.h"
#include "platform/ui/ClipboardShareTarget.h"
#include "scene/GameConfig.h"
#include "scene/GameContent.h"

// The seed a run plays and the system language it answers (nothing: the system's own). A replay
// plays the recorded game's; a scripted run (a script, a screenshot, a headless run) --seed N, else
// seed 1, and --system-language, else English, whatever the machine's language; live play --seed N,
// else a fresh seed, and --system-language, else the system's.
struct RunAnswers {
    std::uint64_t seed = 1;
    std::optional<std::string> systemLanguage;
    // Whether the system answers that it can vibrate: a replay's recorded answer, else --vibration
    // (headless only; the desktop cannot).
    bool vibration = false;
};
RunAnswers AnswersFor(const AppOptions& options, const platform::ReplayStart* replay, bool scripted);

// What an entry point hands in; the store, the OS answers, the audio output and the share target
// must outlive the session.
struct SessionSetup {
    platform::PreferenceStore& preferences;
    platform::OsServices& os;
    platform::AudioOutput* audio = nullptr;  // nullptr: silent, in game time
    // "Is a clip still playing" answered in game time (platform::GameTimeAnsweredAudioOutput), so
    // that what the game decides by it follows from its frames alone (a recorded game, the browser).
    bool audioAnsweredInGameTime = false;
    // Where sharing goes, its notices on the session's board; nullptr: nowhere.
    platform::ClipboardShareTarget* share = nullptr;
    std::uint64_t seed = 1;
    config::BoardSize board;
    // The game may be recorded (Record): what it starts from is taken before the scene's first start
    // writes anything to the store.
    bool recordable = false;
    // The game-over screen offers its game's link (the share icon): a recorded game (whose link is
    // shared through `share`, pointing at `linkAddress`) and its replays (the same tap, nothing shared).
    bool sharesGames = false;
    std::string linkAddress;
};

class WiredSession {
public:
    // `content` must outlive the session.
    WiredSession(const GameContent& content, const SessionSetup& setup);
    WiredSession(const WiredSession&) = delete;
    WiredSession& operator=(const WiredSession&) = delete;

    GameSession& Session() { return session_; }
    platform::Engine& GetEngine() { return session_.GetEngine(); }
    GameScriptHost& Host() { return host_; }

    // Records the game from now on (only for a session wired `recordable`), each line handed to
    // `write` as it is made; in a session that shares games, its link is shared from now on.
    platform::ReplayRecorder& Record(platform::ReplayRecorder::Sink write);
    // The recorder, nullptr when the game is not recorded.
    platform::ReplayRecorder* Recorder() { return recorder_.get(); }

private:
    std::unique_ptr<platform::GameTimeAnsweredAudioOutput> answered_;
    platform::ShareSheetBridge bridge_;
    std::optional<platform::ReplayStart> start_;
    GameSession session_;
    GameScriptHost host_;
    std::unique_ptr<platform::ReplayRecorder> recorder_;
    platform::ClipboardShareTarget* share_ = nullptr;
    bool sharesGames_ = false;
    std::string linkAddress_;
};
