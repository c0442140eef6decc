#include "platform/scene/Component.h"

#include "platform/Engine.h"
#include "platform/scene/SceneObject.h"

namespace platform {

Engine& Component::GetEngine() const { return object_->GetScene().GetEngine(); }

SequenceHandle Component::StartSequence(Sequence sequence) {
    return GetEngine().Sequences().Start(this, std::move(sequence));
}

void Component::StopSequence(SequenceHandle handle) { GetEngine().Sequences().Stop(handle); }

}  // namespace platform
