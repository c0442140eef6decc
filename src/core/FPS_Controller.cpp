/*
 * Turns vertical sync off once, then compares the target frame rate every frame, so a value set
 * elsewhere on the clock gives way to frameRate.
 */
#include "core/FPS_Controller.h"

#include "platform/Engine.h"
#include "platform/scene/Reflection.h"

void FPS_Controller::Start() { GetEngine().Clock().vSyncCount = 0; }

void FPS_Controller::Update() {
    platform::FrameClock& clock = GetEngine().Clock();
    if (frameRate != clock.targetFrameRate) clock.targetFrameRate = frameRate;
}

void FPS_Controller::Reflect(platform::Reflection& r) {
    r.FieldIn("frameRate", frameRate, {-1, 1000, "frames a second (0 or less: as fast as the backend likes)"});
}
