/*
 * Plays a scripted run with no window: it opens the input and the preferences, settles what the
 * system is to answer, wires a session from these and hands it to the same RunScripted that the
 * desktop uses, with a HeadlessRunner in place of the window's loop. Input or preferences that
 * cannot be opened end the run with 2; otherwise the exit code is the script's.
 */
#include "app/HeadlessApp.h"

#include <memory>
#include <string>

#include "app/AppInfo.h"
#include "app/RunInput.h"
#include "app/SessionWiring.h"
#include "app/Warn.h"
#include "platform/script/HeadlessRunner.h"

int RunHeadless(const AppOptions& options) {
    RunInput input;
    if (!OpenRunInput(options, input)) return 2;
    std::string error;
    const std::unique_ptr<platform::PreferenceStore> preferences = OpenRunPreferences(options, input, nullptr, error);
    if (!preferences) {
        Warn(error);
        return 2;
    }
    // The system answers as the options (or the replay) say; a link opened is noted, not opened.
    const RunAnswers answers = AnswersFor(options, input.ReplayStartOrNull(), true);
    // Declared before the session, as the preferences and content are, so that it is destroyed
    // after it.
    platform::RecordingOsServices os;
    // Read without a test: this relies on AnswersFor giving a language whenever its last argument,
    // scripted, is true.
    os.systemLanguage = *answers.systemLanguage;
    os.canVibrate = answers.vibration;
    os.applicationId = app_info::kApplicationId;
    os.applicationVersion = app_info::kVersion;
    const auto content = LoadGameContent(SpritePixels::LayoutOnly);  // no picture is shown
    for (const std::string& warning : content->warnings) Warn(warning);
    // No sound (clips last their length in game time), no share target, nothing recorded.
    WiredSession session(*content, SessionSetup{.preferences = *preferences,
                                                .os = os,
                                                .audio = nullptr,
                                                .audioAnsweredInGameTime = false,
                                                .share = nullptr,
                                                .seed = answers.seed,
                                                .board = input.board,
                                                .recordable = false,
                                                .sharesGames = input.replayed,
                                                .linkAddress = {}});
    platform::HeadlessRunner runner(session.GetEngine());
    return RunScripted(input, session, runner);
}
