/*
 * The fallback for backends that do not override it: no window is touched.
 */
#include "platform/script/FrameRunner.h"

#include "platform/Engine.h"
#include "platform/scene/CanvasSize.h"

namespace platform {

void FrameRunner::ShapeScreen(int width, int height, Engine& engine) {
    engine.SetCanvasHeight(CanvasHeightFor(width, height));
}

}  // namespace platform
