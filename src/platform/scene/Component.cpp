/*
 * Reaches engine services through the owning object's scene, so every call except
 * MarkDrawingChanged needs an attached component.
 */
#include "platform/scene/Component.h"

#include "platform/scene/EngineHost.h"
#include "platform/scene/Scene.h"

namespace platform {

Engine& Component::GetEngine() const { return object_->GetScene().GetEngine(); }

EngineHost& Component::GetHost() const { return object_->GetScene().GetHost(); }

SequenceHandle Component::StartSequence(Sequence sequence) {
    return GetHost().Sequences().Start(this, std::move(sequence));
}

void Component::StopSequence(SequenceHandle handle) { GetHost().Sequences().Stop(handle); }

void Component::MarkDrawingChanged() const {
    // object_ is null while detached, so the scene may be reached only after this test.
    if (IsAttached()) object_->GetScene().MarkChanged();
}

}  // namespace platform
