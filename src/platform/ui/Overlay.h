#pragma once
// What the engine's services draw over the scene, as a phone's own views lie over the game's
// view: the advertising service's banner, the notice a backend shows for a moment. The scene
// does not hold them: the engine draws them after the whole scene, in the order added, and a
// pointer that comes down on one that takes it goes there before any control of the scene.
#include "platform/draw/DrawList.h"
#include "platform/ui/UiControls.h"

namespace platform {

class Overlay {
public:
    virtual ~Overlay() = default;
    virtual void AppendDrawItems(DrawList& list) const = 0;
    // What takes a pointer coming down at (x, y) (canvas pixels), or nullptr: the scene has it.
    virtual PointerTarget* PointerTargetAt(float /*x*/, float /*y*/) { return nullptr; }
    // The canvas grew by `delta` pixels (Engine::SetCanvasHeight): what stands at its foot moves.
    virtual void CanvasHeightChanged(float /*delta*/) {}
};

}  // namespace platform
