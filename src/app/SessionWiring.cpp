#include "app/SessionWiring.h"

#include <utility>

#include "app/ReplayApp.h"

RunAnswers AnswersFor(const AppOptions& options, const platform::ReplayStart* replay, bool scripted) {
    RunAnswers answers;
    if (replay != nullptr) {
        answers.seed = replay->seed;
        answers.systemLanguage = replay->systemLanguage;
    } else if (scripted) {
        answers.seed = ScriptSeed(options);
        answers.systemLanguage = options.systemLanguage.value_or("English");
    } else {
        answers.seed = LiveSeed(options);
        answers.systemLanguage = options.systemLanguage;
    }
    return answers;
}

namespace {

std::unique_ptr<platform::GameTimeAnsweredAudioOutput> AnsweredAudio(const SessionParts& parts) {
    if (!parts.audioAnsweredInGameTime || parts.audio == nullptr) return nullptr;
    return std::make_unique<platform::GameTimeAnsweredAudioOutput>(*parts.audio);
}

platform::EngineServices Services(const SessionParts& parts, platform::AudioOutput* answered,
                                  platform::AndroidBridge& bridge) {
    platform::EngineServices services;
    services.preferences = &parts.preferences;
    services.os = &parts.os;
    services.audio = answered != nullptr ? answered : parts.audio;  // nullptr: silent, in game time
    services.bridge = &bridge;
    return services;
}

std::optional<platform::ReplayStart> StartOf(const SessionParts& parts) {
    if (!parts.recordable) return std::nullopt;
    return MakeReplayStart(parts.seed, parts.os.SystemLanguage(), parts.preferences, parts.board);
}

}  // namespace

WiredSession::WiredSession(const GameContent& content, const SessionParts& parts)
    : answered_(AnsweredAudio(parts)),
      bridge_(parts.share),
      start_(StartOf(parts)),
      session_(Services(parts, answered_.get(), bridge_), parts.seed, content, parts.board) {
    if (answered_) answered_->FollowClock(session_.GetEngine().Clock());
    if (parts.share != nullptr) parts.share->ShowNoticesOn(&session_.GetEngine().Notices());
}

platform::ReplayRecorder& WiredSession::Record(platform::ReplayRecorder::Sink write) {
    recorder_ = std::make_unique<platform::ReplayRecorder>(session_.GetEngine(), host_, start_.value(), std::move(write));
    return *recorder_;
}
