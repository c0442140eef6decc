/*
 * Turns what an entry point hands in into a running session. AnswersFor picks the seed and the
 * system's answers; the WiredSession constructor then builds the audio wrapper and the bridge,
 * which the engine reaches by pointer, and notes the start a recording needs. Record may follow
 * later, and ties the game-over screen's sharing to the recorder it makes.
 */
#include "app/SessionWiring.h"

#include <utility>

#include "app/ReplayApp.h"
#include "app/Warn.h"
#include "core/GameManager.h"
#include "flow/GameOver.h"
#include "platform/scene/SceneObject.h"
#include "platform/script/ReplayLink.h"

RunAnswers AnswersFor(const AppOptions& options, const platform::ReplayStart* replay, bool scripted) {
    RunAnswers answers;
    if (replay != nullptr) {
        answers.seed = replay->seed;
        answers.systemLanguage = replay->systemLanguage;
        answers.vibration = replay->vibration;
    } else if (scripted) {
        answers.seed = ScriptSeed(options);
        answers.systemLanguage = options.systemLanguage.value_or("English");
    } else {
        answers.seed = LiveSeed(options);
        answers.systemLanguage = options.systemLanguage;
    }
    // The option counts for scripted and live runs alike; a replay keeps the recorded answer set
    // above.
    if (replay == nullptr) answers.vibration = options.vibration;
    return answers;
}

namespace {

std::unique_ptr<platform::GameTimeAnsweredAudioOutput> AnsweredAudio(const SessionSetup& setup) {
    if (!setup.audioAnsweredInGameTime || setup.audio == nullptr) return nullptr;
    return std::make_unique<platform::GameTimeAnsweredAudioOutput>(*setup.audio);
}

platform::EngineServices Services(const SessionSetup& setup, platform::AudioOutput* answered,
                                  platform::AndroidBridge& bridge) {
    platform::EngineServices services;
    services.preferences = &setup.preferences;
    services.os = &setup.os;
    services.audio = answered != nullptr ? answered : setup.audio;  // nullptr: silent, in game time
    services.bridge = &bridge;
    return services;
}

std::optional<platform::ReplayStart> StartOf(const SessionSetup& setup) {
    if (!setup.recordable) return std::nullopt;
    platform::ReplayStart start = MakeReplayStart(setup.seed, setup.os.SystemLanguage(), setup.preferences, setup.board);
    start.vibration = setup.os.CanVibrate();
    return start;
}

}  // namespace

// Members are built in the order the class declares them, not the order listed here. answered_ and
// bridge_ must stay declared before session_, whose engine takes pointers to them, and so outlive
// it on destruction; start_ must precede it too, to copy the preferences while they are still
// untouched.
WiredSession::WiredSession(const GameContent& content, const SessionSetup& setup)
    : answered_(AnsweredAudio(setup)),
      bridge_(setup.share),
      start_(StartOf(setup)),
      session_(Services(setup, answered_.get(), bridge_), setup.seed, content, setup.board),
      share_(setup.share),
      sharesGames_(setup.sharesGames),
      linkAddress_(setup.linkAddress) {
    // The wrapper had to exist before the engine, so it can be given the engine's clock only now.
    if (answered_) answered_->FollowClock(session_.GetEngine().Clock());
    if (setup.share != nullptr) setup.share->ShowNoticesOn(&session_.GetEngine().Notices());
    GameOver* gameOver = session_.Manager().script_gameOver;
    if (gameOver != nullptr && gameOver->shareIcon != nullptr) gameOver->shareIcon->SetShown(sharesGames_);
}

platform::ReplayRecorder& WiredSession::Record(platform::ReplayRecorder::Sink write) {
    // start_ is empty unless the session was set up as recordable, and value() then throws
    // std::bad_optional_access. A second call destroys the earlier recorder, so references to that
    // one dangle.
    recorder_ = std::make_unique<platform::ReplayRecorder>(session_.GetEngine(), host_, start_.value(), std::move(write),
                                                           sharesGames_);
    GameOver* gameOver = session_.Manager().script_gameOver;
    if (sharesGames_ && gameOver != nullptr) {
        // The link of the game until the frame before the tap, handed to the share target as About's
        // share is (the Web Share API, else the clipboard and its notice); not written down by the
        // share sheet's bridge: a replay of the game, which has no link of itself, does the same.
        gameOver->shareGame = [this](std::uint64_t startFrame) {
            std::string payload;
            std::string error;
            if (!platform::EncodeReplayLink(recorder_->SoFar(), startFrame, payload, error)) {
                Warn("the game's link cannot be made: " + error);
                return;
            }
            // Without a share target the link is still encoded, so a failure is still warned
            // about, but it goes nowhere.
            if (share_ != nullptr) {
                share_->Share(platform::ShareRequest{linkAddress_ + std::string(platform::kWatchFragment) + payload,
                                                     "Share", "text/plain"});
            }
        };
    }
    return *recorder_;
}
