#pragma once
// Frame time: the step of the current frame, the game time so far, and the pacing the game asks for.
#include <cstdint>

namespace platform {

struct FrameClock {
    float deltaTime = 0.0f;       // seconds of the frame being run
    double time = 0.0;            // game seconds including the frame being run
    std::uint64_t frame = 0;      // index of the frame being run (1 for the first)
    int targetFrameRate = -1;     // -1: as fast as the backend likes
    int vSyncCount = 1;           // 0: no vertical sync
};

}  // namespace platform
