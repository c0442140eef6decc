// A replay plays on another system than the recorded game: what the notice board says there (a link
// the desktop copied or could not open, a store it could not keep) is the system's, not the game's,
// and is left out of the checks, while any change of the game's own state is not.
#include <gtest/gtest.h>

#include <string>

#include "app/GameScriptHost.h"
#include "app/GameSession.h"
#include "core/Global.h"
#include "platform/ui/Notice.h"
#include "platform/Json.h"
#include "platform/script/Replay.h"
#include "platform/script/ScriptState.h"
#include "support/SharedContent.h"

namespace {

TEST(ReplayChecks, TheNoticeBoardIsLeftOutOfTheComparisons) {
    GameSession session(platform::EngineServices{}, 5, SharedGameContent());
    platform::Engine& engine = session.GetEngine();
    GameScriptHost host;
    engine.RunFrame(1.0f / 30.0f);
    const std::string quiet = platform::StateFingerprint(engine, host);
    const std::string quietState = platform::json::Line(platform::ScriptStateJson(engine, host));

    engine.Notices().Tell(platform::SystemNotice::LinkNotOpened);
    ASSERT_NE(engine.Notices().Current(), nullptr);
    EXPECT_EQ(platform::StateFingerprint(engine, host), quiet);
    platform::Replay replay;
    replay.endFrame = engine.Clock().frame;
    replay.endState = quietState;
    EXPECT_EQ(platform::CompareReplayEnd(replay, engine.Clock().frame, "",
                                         platform::json::Line(platform::ScriptStateJson(engine, host))),
              "");

    Global::score = 100;
    EXPECT_NE(platform::StateFingerprint(engine, host), quiet) << "the game's own state still counts";
    EXPECT_NE(platform::CompareReplayEnd(replay, engine.Clock().frame, "",
                                         platform::json::Line(platform::ScriptStateJson(engine, host))),
              "");
}

}  // namespace
