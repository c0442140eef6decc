#pragma once
// A recorded game played again as `stackfall --headless --replay` plays it: read, started from its
// preferences in memory with `os` answering (whether it can vibrate: as the replay says), wired as a headless run wires it, and run to its end by
// PlayReplay, with what it printed and said.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/ReplayApp.h"
#include "app/SessionWiring.h"
#include "platform/script/HeadlessRunner.h"
#include "platform/script/Replay.h"
#include "support/SharedContent.h"

struct HeadlessReplay {
    platform::Replay replay;
    std::vector<std::pair<std::string, platform::PreferenceValue>> startPreferences;  // the store it started from
    int status = -1;
    std::string printed;  // standard output: the end's field and state lines
    std::string said;     // standard error
    std::uint64_t frames = 0;
    float canvasHeight = 0.0f;
};

// Fails the test (fatally: call it under ASSERT_NO_FATAL_FAILURE) when `recorded` is no replay.
inline void PlayHeadless(const std::string& recorded, platform::RecordingOsServices os, HeadlessReplay& played) {
    std::istringstream text(recorded);
    std::string error;
    ASSERT_TRUE(platform::ReadReplay(text, played.replay, error)) << error;
    os.canVibrate = played.replay.start.vibration;
    config::BoardSize board;
    ASSERT_TRUE(ReplayBoard(played.replay.start, board, error)) << error;
    const std::unique_ptr<platform::MemoryPreferenceStore> preferences = ReplayPreferences(played.replay.start);
    played.startPreferences = preferences->Entries();
    WiredSession session(SharedGameContent(), SessionSetup{.preferences = *preferences,
                                                           .os = os,
                                                           .audio = nullptr,
                                                           .audioAnsweredInGameTime = false,
                                                           .share = nullptr,
                                                           .seed = played.replay.start.seed,
                                                           .board = board,
                                                           .recordable = false,
                                                           .sharesGames = true,  // as --replay
                                                           .linkAddress = {}});
    platform::HeadlessRunner runner(session.GetEngine());
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    played.status = PlayReplay(played.replay, session.Session(), runner);
    played.printed = testing::internal::GetCapturedStdout();
    played.said = testing::internal::GetCapturedStderr();
    played.frames = session.GetEngine().Clock().frame;
    played.canvasHeight = session.GetEngine().CanvasHeight();
}
