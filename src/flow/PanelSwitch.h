#pragma once
// Showing and hiding the screen panels. The scene sets every panel; a scene built without one
// (a test's) simply has nothing to show or hide there.
#include "platform/scene/SceneObject.h"

namespace flow {

inline void Show(platform::SceneObject* panel) {
    if (panel != nullptr) panel->SetShown(true);
}

inline void Hide(platform::SceneObject* panel) {
    if (panel != nullptr) panel->SetShown(false);
}

inline bool IsShown(const platform::SceneObject* panel) { return panel != nullptr && panel->IsShown(); }

}  // namespace flow
