/*
 * Turns what a game starts from into replay data and back, and plays a replay's lines in step with
 * a clock. ReplayWatch::RunUntil takes lines through RunLine until a `frames` line leaves frames
 * to run, then runs these one by one while their recorded time is due. A line that cannot be run
 * sets problem_, and from then on RunUntil does nothing but return false.
 */
#include "app/ReplayApp.h"

#include <memory>
#include <optional>

#include "app/AppOptions.h"
#include "app/GameSession.h"
#include "app/ReplayPosition.h"
#include "platform/script/NumberText.h"
#include "platform/script/ScriptDriver.h"
#include "platform/script/TextChannels.h"
#include "platform/services/TextExcerpt.h"

platform::ReplayStart MakeReplayStart(std::uint64_t seed, const std::string& systemLanguage,
                                      const platform::PreferenceStore& store, config::BoardSize board) {
    platform::ReplayStart start;
    start.seed = seed;
    start.systemLanguage = systemLanguage;
    for (auto& entry : store.Entries()) {
        // GameReplayRules gives the replay's reader the same check, so an entry it would refuse is
        // left out here rather than making the whole recording unreadable.
        if (PreferenceProblem(entry.first, entry.second).empty()) start.preferences.push_back(std::move(entry));
    }
    start.board = std::to_string(board.columns) + "x" + std::to_string(board.rows);
    return start;
}

bool ReplayBoard(const platform::ReplayStart& start, config::BoardSize& board, std::string& error) {
    // Set first, so that a replay naming no board, and one naming a bad board, both leave the
    // default size in `board`.
    board = config::BoardSize{};
    if (start.board.empty()) return true;
    const std::optional<config::BoardSize> recorded = ParseBoardSize(start.board, error);
    if (!recorded) {
        error = "the replay's board: " + error;
        return false;
    }
    board = *recorded;
    return true;
}

std::unique_ptr<platform::MemoryPreferenceStore> ReplayPreferences(const platform::ReplayStart& start) {
    auto store = std::make_unique<platform::MemoryPreferenceStore>();
    for (const auto& [key, value] : start.preferences) {
        // The stored type is kept, not just the value: an int 1 goes back as an int and a float
        // 1.0 as a float.
        if (const int* number = std::get_if<int>(&value)) {
            store->SetInt(key, *number);
        } else if (const float* decimal = std::get_if<float>(&value)) {
            store->SetFloat(key, *decimal);
        } else {
            store->SetString(key, std::get<std::string>(value));
        }
    }
    return store;
}

namespace {
// Behind the clock by more than this (a page in the background, a long stall): the watch goes on
// from where it stands rather than racing to catch up.
constexpr double kLongestLag = 0.25;
}  // namespace

ReplayWatch::ReplayWatch(const platform::Replay& replay, std::uint64_t watchFrom, GameSession& session,
                         platform::ScriptHost& host, platform::FrameRunner& frames)
    : replay_(replay), watchFrom_(watchFrom), session_(session), host_(host), frames_(frames),
      out_(std::make_unique<platform::TextKept>()), err_(std::make_unique<platform::TextKept>()),
      driver_(std::make_unique<platform::ScriptDriver>(session.GetEngine(), host, frames, *out_, *err_)) {
    // Positions are looked through before any line runs, so a replay made for other panels fails
    // at the start and not in the middle of the watch.
    for (const platform::ReplayLine& line : replay_.lines) {
        if (!line.command.empty()) continue;
        if (const std::string why = PanelProblem(session_.GetEngine(), line.Position()); !why.empty()) {
            problem_ = "replay line " + std::to_string(line.number) + ": a position the game cannot take: " + why;
            return;
        }
    }
}

ReplayWatch::~ReplayWatch() = default;

bool ReplayWatch::RunLine() {
    const platform::ReplayLine& line = replay_.lines[next_++];
    if (line.command.empty()) {
        host_.ApplyPosition(session_.GetEngine(), line.Position());
        return true;
    }
    const std::vector<std::string> words = platform::Words(line.command);
    if (words[0] == "frames") {
        // Checked by the reader: a count from 1, a step from 0 (the script's own when none).
        platform::ParseInt(words[1], framesLeft_);
        // Set anew for each `frames` line, so that a step given by an earlier line does not carry
        // over to one that names none.
        step_ = 1.0f / 30.0f;
        if (words.size() == 3) platform::ParseFloat(words[2], step_);
        return true;
    }
    std::string error;
    if (!driver_->Execute(line.command, error)) {
        problem_ = "replay line " + std::to_string(line.number) + ": " + error + ": " +
                   platform::QuotedExcerpt(line.command, 80, '\'');
        return false;
    }
    return true;
}

bool ReplayWatch::RunUntil(double seconds) {
    if (!problem_.empty()) return false;
    // The first call sets the zero of the watch, so the caller's clock may start anywhere.
    if (!began_) began_ = seconds;
    platform::Engine& engine = session_.GetEngine();
    while (!engine.Os().QuitRequested()) {
        // Lines between `frames` lines take no recorded time: they run one after another until
        // there are frames to wait for.
        if (framesLeft_ == 0) {
            if (next_ >= replay_.lines.size()) return false;
            if (!RunLine()) return false;
            continue;
        }
        // Frames run at once do not add to played_, so the watched part starts from 0 however long
        // the skipped part was.
        const bool atOnce = engine.Clock().frame < watchFrom_;
        if (!atOnce) {
            const double now = seconds - *began_;
            // With now at 5.0 and played_ at 3.0 the lag is 2.0, so played_ jumps to 4.75; at
            // steps of 1/30 seven frames then run in this call, not sixty. No frame is dropped:
            // the rest of the replay is only shown later.
            if (now - played_ > kLongestLag) played_ = now - kLongestLag;
            if (played_ + step_ > now) return true;
            played_ += step_;
        }
        frames_.RunFrames(1, step_);
        --framesLeft_;
    }
    return false;
}
