// The soak: a bot plays the real game headless for millions of frames through the real controls
// (keys, the on-screen buttons and menus by pointer, one finger or two, the joystick, the background
// notices that save the game), restarts it on the same preference store now and then (as a player
// relaunches, and loads), and after every frame checks the invariants (soak/Invariants.h). Each
// session is recorded as it runs; a failed invariant stops the soak and leaves that session's
// replay, which `stackfall --headless --replay FILE` plays again and `stackfall_soak --check FILE`
// checks frame by frame.
//
//   stackfall_soak [--frames N] [--seed N] [--session-frames N] [--replay-file FILE] [--prefs FILE]
//                  [--board WxH]    (a larger board, as the game takes it)
//   stackfall_soak --check FILE
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/GameScriptHost.h"
#include "app/AppOptions.h"
#include "app/GameSession.h"
#include "app/ReplayApp.h"
#include "app/ReplayPosition.h"
#include "core/GameManager.h"
#include "core/Global.h"
#include "platform/Engine.h"
#include "platform/ui/UiControls.h"
#include "platform/ui/VirtualJoystick.h"
#include "platform/store/SqlitePreferenceStore.h"
#include "platform/Json.h"
#include "platform/script/Replay.h"
#include "platform/script/ScriptDriver.h"
#include "platform/script/ScriptState.h"
#include "soak/Invariants.h"
#include "support/SharedContent.h"

namespace {

struct SoakOptions {
    std::uint64_t frames = 200000;
    std::uint64_t seed = 1;
    // The real length is drawn for each session, from half of this to one and a half times it.
    std::uint64_t sessionFrames = 40000;  // about; a session also ends when the game quits
    std::string replayFile = "soak-failure.replay";
    std::optional<std::string> prefs;
    std::optional<std::string> check;
    config::BoardSize board;  // --board WxH, as the game takes it
};

// The second number in statm is the resident set in pages, so it is multiplied by the page size:
// 1000 pages of 4096 bytes give about 3.9 MB. If the file cannot be read, the result is 0.
double ResidentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Runs frames one at a time and checks the invariants after each; stops at the first that fails.
class CheckedFrames : public platform::FrameRunner {
public:
    // Only references are kept, so the engine, the manager and the checker must outlive this
    // object.
    CheckedFrames(platform::Engine& engine, GameManager& manager, InvariantChecker& checker)
        : engine_(engine), manager_(manager), checker_(checker) {}
    // May run fewer frames than asked: a failure or the game's quitting ends the loop, so the
    // engine stays at the frame where it happened.
    void RunFrames(int count, float deltaTime) override {
        for (int i = 0; i < count && !failure && !engine_.Os().QuitRequested(); ++i) {
            engine_.RunFrame(deltaTime);
            ++frames;
            CheckNow();
        }
    }
    // Returning false with a reason makes a script line that asks for a picture fail, rather than
    // pass without one.
    bool Screenshot(const std::string&, std::string& error) override {
        error = "no screenshots in the soak";
        return false;
    }
    // Runs after each frame and also after each script line, since a key or pointer line can
    // change the game without a frame. The counters therefore count checks and can exceed the
    // number of frames.
    void CheckNow() {
        // The first failure stays: later ones may only follow from it, and its frame number is the
        // one to look for.
        if (failure) return;
        if (!Global::isPause) {
            ++playing;
            if (Global::isJoystick) ++withJoystick;
        } else if (manager_.GO_panelOptions != nullptr && manager_.GO_panelOptions->IsShown()) {
            ++onOptions;
        }
        // The walk over every component's fields is slow, so it is done at frames 0, 64, 128 and
        // so on. A bad field the other checks do not cover can thus be reported up to 63 frames
        // late.
        if (auto bad = checker_.Check(engine_, manager_, engine_.Clock().frame % 64 == 0)) {
            failure = "after frame " + std::to_string(engine_.Clock().frame) + ": " + *bad;
        }
    }
    std::uint64_t frames = 0;
    // What the bot reached (checks, not only frames): in play, in play with a joystick, on the options screen.
    std::uint64_t playing = 0;
    std::uint64_t withJoystick = 0;
    std::uint64_t onOptions = 0;
    // Once set it is never cleared, and RunFrames then runs no more frames.
    std::optional<std::string> failure;

private:
    platform::Engine& engine_;
    GameManager& manager_;
    InvariantChecker& checker_;
};

// A place on the canvas that takes the pointer. Joysticks are marked because TapSomething drags
// them instead of tapping.
struct Target {
    platform::Rect rect;
    bool joystick = false;
};

// A player with random hands who looks at the screen.
class Bot {
public:
    explicit Bot(std::uint64_t seed) : random_(seed) {}

    // The next few script lines, given what the game shows now.
    std::vector<std::string> Next(platform::Engine& engine, GameManager& gm) {
        std::vector<std::string> lines;
        const bool board = gm.GO_world_field != nullptr && gm.GO_world_field->IsShown();
        const bool playing = board && !Global::isPause;
        const bool exitQuestion = gm.GO_panelExitGame != nullptr && gm.GO_panelExitGame->IsShown();
        // One roll shares out the actions. In play, 0 to 7 hold the fast fall, 8 to 29 tap, 30 to
        // 51 use a key, 52 to 57 push the joystick, 58 to 60 use two fingers, 61 and 62 go to the
        // background, and the rest only wait. Without a joystick, 52 to 57 fall through to two
        // fingers. Off the board, 0 to 7 tap as well, and 63 to 65 touch an empty corner and press
        // Escape.
        const int roll = Below(100);
        // In four cases out of five Escape answers the question; in the fifth the usual choice
        // follows, which may tap any button on the screen.
        if (exitQuestion && Below(5) != 0) {  // mostly the player stays
            KeyTap(lines, "Escape");
        } else if (playing && roll < 8) {  // the fast fall held a while: figures land, games end
            const char* key = Below(2) == 0 ? "S" : "DownArrow";
            lines.push_back(std::string("key ") + key + " down");
            // Between 20 and 219 frames, with the key held throughout.
            lines.push_back(FramesLine(20 + Below(200)));
            lines.push_back(std::string("key ") + key + " up");
        } else if (roll < 30) {
            TapSomething(engine, lines);
        } else if (roll < 52) {
            Key(lines, playing);
        } else if (roll < 58 && gm.joystick != nullptr) {
            Joystick(lines);
        } else if (roll < 61) {
            TwoFingers(engine, lines);
        } else if (roll < 63) {
            lines.push_back("app background");
            lines.push_back(FramesLine(1 + Below(5)));
            lines.push_back("app foreground");
        } else if (roll < 66 && !board) {
            Tap(lines, 0, 0, 1);  // nothing there
            KeyTap(lines, "Escape");
        }
        // Time passes: mostly a few frames, now and then long enough for figures to land and games to end.
        const int wait = Below(100);
        lines.push_back(FramesLine(wait < 60 ? 1 + Below(6) : wait < 92 ? 10 + Below(60) : 100 + Below(600)));
        return lines;
    }

    // A new session starts with no key down, so keys remembered from the old one would be let go
    // without having been pressed. The random sequence goes on, so that sessions differ.
    void Forget() { held_.clear(); }

private:
    // Gives 0 to n - 1, and n must be above zero. The engine's numbers are fixed by the C++
    // standard while those of uniform_int_distribution are not, so a plain remainder gives the
    // same number with any standard library.
    int Below(int n) { return static_cast<int>(random_() % static_cast<std::uint64_t>(n)); }
    // The remainder by 1000001 runs from 0 to 1000000, so both ends of the range can come up.
    float Uniform(float low, float high) {
        return low + (high - low) * static_cast<float>(random_() % 1000001) / 1000000.0f;
    }

    // Four lines in five leave the frame step to the script's default, 17 in a hundred name a step
    // between 0 and 0.1, and 3 in a hundred use a step of zero, in which frames run but the clock
    // does not advance.
    std::string FramesLine(int count) {
        const int kind = Below(100);
        if (kind < 80) return "frames " + std::to_string(count);
        if (kind < 97) return "frames " + std::to_string(count) + " " + platform::json::ShortestText(Uniform(0.0f, 0.1f));
        return "frames " + std::to_string(count) + " 0";
    }

    // Collected afresh for each action, because a tap can change which panels are up. Hidden
    // objects and those outside the canvas are left out.
    static std::vector<Target> Targets(platform::Engine& engine) {
        std::vector<Target> targets;
        for (const platform::SceneObject* root : engine.GetScene().Roots()) {
            platform::Scene::ForEachShownInDrawOrder(*root, [&targets](const platform::SceneObject& object) {
                if (object.GetSpace() != platform::Space::Canvas) return;
                const platform::Rect rect = object.CanvasRect();
                for (const auto& component : object.Components()) {
                    auto* target = dynamic_cast<platform::PointerTarget*>(component.get());
                    // A component is asked about the middle of its rectangle only; Inside later
                    // picks another point within the same rectangle.
                    if (target == nullptr || !target->AcceptsPointer(rect.x + rect.w * 0.5f, rect.y + rect.h * 0.5f)) {
                        continue;
                    }
                    targets.push_back({rect, dynamic_cast<platform::VirtualJoystick*>(component.get()) != nullptr});
                }
            });
        }
        return targets;
    }

    // The finger goes up where it went down, after at least one frame, so the game gets to run
    // with the finger down.
    void Tap(std::vector<std::string>& lines, float x, float y, int finger) {
        lines.push_back(Pointer("down", x, y, finger));
        lines.push_back(FramesLine(1 + Below(3)));
        lines.push_back(Pointer("up", x, y, finger));
    }

    std::string Pointer(const char* phase, float x, float y, int finger) {
        return std::string("pointer ") + phase + " " + platform::json::ShortestText(x) + " " +
               platform::json::ShortestText(y) + " " + std::to_string(finger);
    }

    // Stays 5% away from each edge: a rectangle 100 wide starting at 40 is touched between 45 and
    // 135. Braces evaluate from left to right, so x is always drawn before y.
    platform::Vec2 Inside(const platform::Rect& rect) {
        return {rect.x + Uniform(0.05f, 0.95f) * rect.w, rect.y + Uniform(0.05f, 0.95f) * rect.h};
    }

    void TapSomething(platform::Engine& engine, std::vector<std::string>& lines) {
        const std::vector<Target> targets = Targets(engine);
        // With nothing to touch no line is added, and the turn is only the wait that Next appends.
        if (targets.empty()) return;
        const Target& target = targets[static_cast<std::size_t>(Below(static_cast<int>(targets.size())))];
        const platform::Vec2 at = Inside(target.rect);
        const int finger = Below(4);
        lines.push_back(Pointer("down", at.x, at.y, finger));
        const int how = Below(10);
        if (target.joystick || how < 2) {  // a drag, on a joystick a push of the thumb
            // The limit is drawn again at each step. The first move always happens, a second
            // follows in three cases of four, a third in half of those, a fourth in a quarter of
            // those, and a fifth never.
            for (int step = 0; step < 1 + Below(4); ++step) {
                lines.push_back(FramesLine(1 + Below(8)));
                lines.push_back(Pointer("move", at.x + Uniform(-200, 200), at.y + Uniform(-200, 200), finger));
            }
        } else if (how < 4) {  // held: a move repeats, the fast fall goes on
            lines.push_back(FramesLine(5 + Below(40)));
        } else {
            lines.push_back(FramesLine(1 + Below(3)));
        }
        // One lift in ten lands anywhere in an area of 1080 by 1920, so the finger often comes up
        // outside what it pressed. The others lift at the first point, even after a drag.
        const platform::Vec2 lift = Below(10) == 0 ? platform::Vec2{Uniform(0, 1080), Uniform(0, 1920)} : at;
        lines.push_back(Pointer("up", lift.x, lift.y, finger));
    }

    void TwoFingers(platform::Engine& engine, std::vector<std::string>& lines) {
        const std::vector<Target> targets = Targets(engine);
        if (targets.size() < 2) return;
        // Both picks may hit the same target, which puts two fingers on one control.
        const auto pick = [&] { return Inside(targets[static_cast<std::size_t>(Below(static_cast<int>(targets.size())))].rect); };
        const platform::Vec2 a = pick();
        const platform::Vec2 b = pick();
        lines.push_back(Pointer("down", a.x, a.y, 1));
        if (Below(2) == 0) lines.push_back(FramesLine(1 + Below(3)));
        lines.push_back(Pointer("down", b.x, b.y, 2));
        lines.push_back(FramesLine(1 + Below(4)));
        // Either finger may lift first. Each "up" keeps its own number and point, so both fingers
        // are off the screen at the end whatever the order.
        const bool firstLiftsFirst = Below(2) == 0;
        lines.push_back(firstLiftsFirst ? Pointer("up", a.x, a.y, 1) : Pointer("up", b.x, b.y, 2));
        if (Below(2) == 0) lines.push_back(FramesLine(1 + Below(3)));
        lines.push_back(firstLiftsFirst ? Pointer("up", b.x, b.y, 2) : Pointer("up", a.x, a.y, 1));
    }

    // The one or two frames in between let the game see the key down before it comes up.
    void KeyTap(std::vector<std::string>& lines, const std::string& name) {
        lines.push_back("key " + name + " down");
        lines.push_back(FramesLine(1 + Below(2)));
        lines.push_back("key " + name + " up");
    }

    void Key(std::vector<std::string>& lines, bool playing) {
        static const char* const kPlayKeys[] = {"LeftArrow", "RightArrow", "DownArrow", "A", "D", "S",
                                                "E", "Q", "LeftAlt", "RightAlt", "LeftControl", "RightControl",
                                                "UpArrow"};
        // With keys held, half the calls let one go, so held keys do not simply pile up.
        if (!held_.empty() && Below(2) == 0) {  // let go of one held key
            const std::size_t which = static_cast<std::size_t>(Below(static_cast<int>(held_.size())));
            lines.push_back("key " + held_[which] + " up");
            held_.erase(held_.begin() + static_cast<std::ptrdiff_t>(which));
            return;
        }
        // Escape is rare in play, 1 in 25, so that games can run on, and 1 in 4 elsewhere, so that
        // the bot does not linger on a menu.
        if (Below(playing ? 25 : 4) == 0) {
            KeyTap(lines, "Escape");
            return;
        }
        // The 13 is the length of kPlayKeys and must change with it: too large reads past the
        // array, too small never presses the last keys.
        const std::string name = kPlayKeys[Below(13)];
        if (Below(3) == 0) {  // held until later
            for (const std::string& held : held_) {
                // A key already held is not pressed again; the call then adds no line.
                if (held == name) return;
            }
            held_.push_back(name);
            lines.push_back("key " + name + " down");
        } else {
            KeyTap(lines, name);
        }
    }

    void Joystick(std::vector<std::string>& lines) {
        const int kind = Below(10);
        if (kind < 2) {
            lines.push_back("joystick release");
        } else if (kind < 3) {
            lines.push_back("joystick 0 0");
        } else {
            // A direction from the full circle and a reach of up to 1.2, so some pushes go past a
            // length of 1. Angle 0 with reach 0.5 gives x 0.5 and y 0.
            const float angle = Uniform(0.0f, 6.2831853f);
            const float reach = Uniform(0.0f, 1.2f);
            lines.push_back("joystick " + platform::json::ShortestText(reach * std::cos(angle)) + " " +
                            platform::json::ShortestText(reach * std::sin(angle)));
        }
    }

    // The source of all the bot's choices: one more or one fewer draw anywhere changes everything
    // the bot does afterwards for the same seed.
    std::mt19937_64 random_;
    std::vector<std::string> held_;
};

// Main and Check both build their system services here, so a replay sees the same application
// identity as the session it came from; only the language varies.
platform::RecordingOsServices SoakOs(const std::string& language) {
    platform::RecordingOsServices os;
    os.systemLanguage = language;
    os.applicationId = "io.stackfall.game";
    os.applicationVersion = STACKFALL_VERSION;
    return os;
}

bool ParseOptions(int argc, char** argv, SoakOptions& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Every option takes a value, so a last word without one is refused before argv is read
        // past its end.
        if (i + 1 >= argc) return false;
        const std::string value = argv[++i];
        const auto number = [&value] { return std::strtoull(value.c_str(), nullptr, 10); };
        if (arg == "--frames") {
            options.frames = number();
        } else if (arg == "--seed") {
            options.seed = number();
        } else if (arg == "--session-frames") {
            options.sessionFrames = number();
        } else if (arg == "--replay-file") {
            options.replayFile = value;
        } else if (arg == "--prefs") {
            options.prefs = value;
        } else if (arg == "--check") {
            options.check = value;
        } else if (arg == "--board") {
            std::string error;
            const std::optional<config::BoardSize> board = ParseBoardSize(value, error);
            // The parser's own message is dropped; the caller prints the usage for any refusal.
            if (!board) return false;
            options.board = *board;
        } else {
            return false;
        }
    }
    return true;
}

// Plays a replay again with the invariants checked after every frame.
int Check(const std::string& path) {
    // Returns 0 when the invariants hold, 1 when one breaks and 2 when the replay cannot be read
    // or carried out, so a caller can tell a broken game from a broken file.
    platform::Replay replay;
    std::string error;
    if (!LoadReplay(path, replay, error)) {
        std::cerr << "soak: " << error << "\n";
        return 2;
    }
    // The preferences come from the recording's start and live in memory, so a check does not
    // depend on a store left on disk. The store and the services are declared before the session,
    // and so outlive it.
    const std::unique_ptr<platform::MemoryPreferenceStore> store = ReplayPreferences(replay.start);
    platform::RecordingOsServices os = SoakOs(replay.start.systemLanguage);
    config::BoardSize board;
    if (!ReplayBoard(replay.start, board, error)) {
        std::cerr << "soak: " << error << "\n";
        return 2;
    }
    GameSession session(platform::EngineServices{store.get(), &os, nullptr}, replay.start.seed, SharedGameContent(),
                        board);
    InvariantChecker checker;
    CheckedFrames frames(session.GetEngine(), session.Manager(), checker);
    GameScriptHost host;
    // The driver hands its frames to the replay checker, which is given the CheckedFrames object
    // to run them with. One pass thus compares the run with the recording and checks the
    // invariants.
    platform::ReplayChecker replayChecker(session.GetEngine(), host, frames, replay);
    platform::ScriptDriver driver(session.GetEngine(), host, replayChecker, std::cout, std::cerr);
    // All recorded positions are looked at before the first line runs, so a replay that does not
    // fit this game is refused with its line number instead of stopping half way.
    for (const platform::ReplayLine& line : replay.lines) {
        if (const std::string why = line.command.empty() ? PanelProblem(session.GetEngine(), line.Position()) : "";
            !why.empty()) {
            std::cerr << "soak: " << path << " line " << line.number << ": " << why << "\n";
            return 2;
        }
    }
    for (const platform::ReplayLine& line : replay.lines) {
        if (frames.failure || os.QuitRequested()) break;
        // A line without a command is a recorded position: it is applied to the host, not executed
        // by the driver.
        if (line.command.empty()) {
            host.ApplyPosition(session.GetEngine(), line.Position());
        } else if (!driver.Execute(line.command, error)) {
            std::cerr << "soak: " << path << " line " << line.number << ": " << error << "\n";
            return 2;
        }
        // Needed for lines that run no frame, above all positions, which CheckedFrames would
        // otherwise not see.
        frames.CheckNow();
    }
    if (frames.failure) {
        std::cout << "soak: the replay breaks an invariant " << *frames.failure << "\n";
        return 1;
    }
    // A divergence from the recording is only mentioned; the result is still 0, since the
    // invariants held on the way the game took.
    std::cout << "soak: the replay holds every invariant for its " << session.GetEngine().Clock().frame << " frames"
              << (replayChecker.Divergence() ? " (but it went another way: " + *replayChecker.Divergence() + ")" : "")
              << "\n";
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    SoakOptions options;
    if (!ParseOptions(argc, argv, options)) {
        std::cerr << "usage: stackfall_soak [--frames N] [--seed N] [--session-frames N] [--replay-file FILE] "
                     "[--prefs FILE] [--board WxH] | --check FILE\n";
        return 2;
    }
    if (options.check) return Check(*options.check);

    const GameContent& content = SharedGameContent();
    std::string error;
    // One store serves all the sessions, so what a session saves is there for the next to load.
    // With --prefs it also lasts beyond this run.
    std::unique_ptr<platform::PreferenceStore> store;
    if (options.prefs) {
        store = platform::SqlitePreferenceStore::Open(*options.prefs, [](const std::string& warning) {
            std::cerr << "soak: " << warning << "\n";
        }, error);
        if (!store) {
            std::cerr << "soak: " << error << "\n";
            return 2;
        }
    } else {
        store = std::make_unique<platform::MemoryPreferenceStore>();
    }

    static const char* const kLanguages[] = {"English", "German", "French", "Ukrainian", "Turkish", ""};
    Bot bot(options.seed);
    // Languages, lengths and endings have a generator of their own, started from a different
    // value, so the number of draws the bot makes does not shift them.
    std::mt19937_64 sessions(options.seed ^ 0x5eed);
    InvariantChecker checker;
    std::uint64_t total = 0;
    std::uint64_t sessionCount = 0;
    std::uint64_t gameOvers = 0;
    std::uint64_t playing = 0;
    std::uint64_t withJoystick = 0;
    std::uint64_t onOptions = 0;
    double startMegabytes = 0.0;
    double peakMegabytes = 0.0;
    std::uint64_t nextReport = 1000000;
    const auto began = std::chrono::steady_clock::now();

    while (total < options.frames) {
        ++sessionCount;
        // With --seed 1 the sessions get 1000004, 1000005 and so on; --seed 2 starts 1000003
        // higher, so two neighbouring runs share no session seed until one has played more than a
        // million sessions.
        const std::uint64_t seed = options.seed * 1000003u + sessionCount;
        const std::string language = kLanguages[sessions() % 6];
        platform::RecordingOsServices os = SoakOs(language);
        // Taken before GameSession receives the same store, so the replay starts from the
        // preferences the session found and not from what it wrote.
        const platform::ReplayStart start = MakeReplayStart(seed, language, *store, options.board);
        // Emptied for each session, so the file holds only the latest one.
        std::ofstream replayFile(options.replayFile, std::ios::trunc);
        GameSession session(platform::EngineServices{store.get(), &os, nullptr}, seed, content, options.board);
        platform::Engine& engine = session.GetEngine();
        GameManager& gm = session.Manager();
        GameScriptHost host;
        // Each line is flushed at once, so even if the process dies in the middle of a session the
        // file has what led up to it.
        platform::ReplayRecorder recorder(engine, host, start, [&replayFile](const std::string& line) {
            replayFile << line;
            replayFile.flush();
        });
        // The new session's score may be lower than the last one's, which would otherwise be taken
        // for a fall within a game.
        checker.Forget();
        bot.Forget();
        CheckedFrames frames(engine, gm, checker);
        std::ostringstream printed;
        platform::ScriptDriver driver(engine, host, frames, printed, std::cerr);
        // Checks the state the session starts in, before any frame has run.
        frames.CheckNow();
        // Measured once the first session is built, so the game's content and one engine are
        // already counted and later growth stands out.
        if (sessionCount == 1) startMegabytes = ResidentMegabytes();
        // With the default of 40000 this gives 20000 to 60000 frames. The loop tests it only
        // between the bot's turns, so a session may run a little over.
        const std::uint64_t length = options.sessionFrames / 2 + sessions() % (options.sessionFrames + 1);
        std::size_t logLines = 0;
        while (!frames.failure && !os.QuitRequested() && frames.frames < length && total + frames.frames < options.frames) {
            // The lines are chosen for the screen as it was at the start of the turn; an early one
            // may change it, and the rest are still carried out.
            for (const std::string& line : bot.Next(engine, gm)) {
                if (!driver.Execute(line, error)) {
                    std::cerr << "soak: the bot's line '" << line << "' failed: " << error << "\n";
                    // A line the driver refuses is a fault in the bot, not in the game, hence 2
                    // and not the 1 of a broken invariant.
                    return 2;
                }
                frames.CheckNow();
                if (frames.failure || os.QuitRequested()) break;
            }
            if (engine.Log().Lines().size() != logLines) {
                // Each new line in the engine's log counts as one game over, so anything else
                // written there would raise this number too.
                gameOvers += engine.Log().Lines().size() - logLines;
                logLines = engine.Log().Lines().size();
            }
            // At most one report per turn, at the first turn that ends at or past the next
            // million.
            if (total + frames.frames >= nextReport) {
                nextReport += 1000000;
                const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
                std::cout << "soak: " << total + frames.frames << " frames, " << sessionCount << " sessions, "
                          << gameOvers << " game overs, RSS " << ResidentMegabytes() << " MB, " << seconds << " s"
                          << std::endl;
            }
        }
        total += frames.frames;
        playing += frames.playing;
        withJoystick += frames.withJoystick;
        onOptions += frames.onOptions;
        // Read while the session is still alive, so the peak includes its engine.
        peakMegabytes = std::max(peakMegabytes, ResidentMegabytes());
        if (frames.failure) {
            // The recording is ended and the file closed before its name is printed, so it is
            // complete for whoever opens it next.
            recorder.End();
            replayFile.close();
            std::cout << "soak: FAILED in session " << sessionCount << " (seed " << seed << ") " << *frames.failure
                      << "\nsoak: its replay: " << options.replayFile << " (stackfall --headless --replay "
                      << options.replayFile << "; stackfall_soak --check " << options.replayFile << ")\n";
            return 1;
        }
        // Now and then the player leaves as a phone does (the game hears it goes to the background).
        if (!os.QuitRequested() && sessions() % 2 == 0) engine.NotifyApplicationPause(true);
        // Comes after the notice, so the recorder is still at work when the game reacts to it.
        recorder.End();
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    std::cout << "soak: ok: " << total << " frames in " << sessionCount << " sessions, " << gameOvers
              << " game overs, every invariant held after every frame; checked in play " << playing << " times ("
              << withJoystick << " with a joystick), on the options screen " << onOptions << " times; " << seconds
              << " s ("
              << static_cast<double>(total) / seconds << " frames/s); RSS " << startMegabytes << " MB at the start, "
              << ResidentMegabytes() << " MB at the end, " << peakMegabytes << " MB at most between sessions\n";
    // Nothing failed, so the last session's replay is of no use; a file by this name after a run
    // means that the run did not finish well.
    std::remove(options.replayFile.c_str());
    return 0;
}
