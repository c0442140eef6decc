/*
 * Drives the game frame by frame and connects input, scene, services and overlays. Input is queued
 * between frames and delivered at the start of RunFrame, before components update, so game code
 * reacts to it in the same frame. Pointer events go to a target found on press and kept until
 * release. An optional observer is told of frames, input, pauses and canvas changes before they
 * take effect.
 */
#include "platform/Engine.h"

#include <algorithm>

#include "platform/ui/HouseAds.h"
#include "platform/ui/Overlay.h"
#include "platform/draw/ParticleEffect.h"
#include "platform/ui/UiControls.h"
#include "platform/services/ShareSheetBridge.h"

namespace platform {

// Services left null get a default owned by the engine, so later code uses the pointers unchecked.
// The two generators are separate: drawing from effectsRandom_ does not shift the sequence of
// random_.
Engine::Engine(EngineServices services, std::uint64_t seed)
    : services_(services),
      random_(seed),
      effectsRandom_(seed ^ 0xE11EC75ull),
      sequences_(clock_),
      scene_(*this, *this),
      notices_(*this) {
    if (services_.preferences == nullptr) {
        ownedPreferences_ = std::make_unique<MemoryPreferenceStore>();
        services_.preferences = ownedPreferences_.get();
    }
    if (services_.os == nullptr) {
        ownedOs_ = std::make_unique<RecordingOsServices>();
        services_.os = ownedOs_.get();
    }
    if (services_.audio == nullptr) {
        ownedAudio_ = std::make_unique<GameTimeAudioOutput>(clock_);
        services_.audio = ownedAudio_.get();
    }
    if (services_.bridge == nullptr) {
        ownedBridge_ = std::make_unique<ShareSheetBridge>();
        services_.bridge = ownedBridge_.get();
    }
    if (services_.ads == nullptr) {
        ownedAds_ = std::make_unique<HouseAds>(*this);
        services_.ads = ownedAds_.get();
    }
    // Only the engine's own ads are added here; ads passed in by the caller are not.
    if (ownedAds_) AddOverlay(*ownedAds_);  // its banners, over the scene
}

Engine::~Engine() = default;

void Engine::Start() { scene_.StartScene(); }

// The clock moves first, so input, updates and sequences all see this frame's time. Sequences
// resume after the updates and therefore see their results.
void Engine::RunFrame(float deltaTime) {
    if (observer_ != nullptr) observer_->FrameStarting(deltaTime);
    clock_.deltaTime = deltaTime;
    clock_.time += static_cast<double>(deltaTime);
    ++clock_.frame;

    keyboard_.BeginFrame();
    // The queue is taken over before delivery: input queued by a handler lands in the emptied
    // queue and waits for the next frame instead of changing the list being walked.
    const std::vector<std::function<void()>> input = std::move(inputQueue_);
    inputQueue_.clear();
    for (const std::function<void()>& deliver : input) deliver();

    scene_.StartPending();
    // A copy, so a change to the scene's list during an Update does not upset this loop.
    const std::vector<Component*> updatables = scene_.Updatables();
    for (Component* component : updatables) component->Update();
    SimulateParticles();
    notices_.Advance();

    sequences_.Resume();
    // A second pass, for what the updates and sequences have added since the first.
    scene_.StartPending();
    // Flushed before the conditions are taken, so a failed save can be reported in this frame.
    services_.preferences->Flush();
    TellWhatTheServicesReport();
    if (observer_ != nullptr) observer_->FrameEnded();
}

void Engine::TellWhatTheServicesReport() {
    for (const StoreCondition condition : services_.preferences->TakeConditions()) {
        switch (condition) {
            case StoreCondition::Damaged: notices_.TellNext(SystemNotice::SettingsDamaged); break;
            case StoreCondition::NotKept: notices_.TellNext(SystemNotice::SettingsNotKept); break;
            case StoreCondition::NotSaved: notices_.TellNext(SystemNotice::SettingsNotSaved); break;
            case StoreCondition::InUse: notices_.TellNext(SystemNotice::SettingsInUse); break;
        }
    }
    if (!services_.os->TakeUnopenedUrls().empty()) notices_.Tell(SystemNotice::LinkNotOpened);
}

void Engine::SetCanvasHeight(float height) {
    const float next = CanvasHeightFor(static_cast<double>(kCanvasWidth), static_cast<double>(height));
    const float delta = next - canvasHeight_;
    // An unchanged height stops here, so observer and overlays hear of real changes only.
    if (delta == 0.0f) return;
    if (observer_ != nullptr) observer_->CanvasHeightChanged(next);
    canvasHeight_ = next;
    scene_.FollowCanvasHeight(delta);
    // The centre moves by half the change: growing from 1000 to 1100 shifts it by 50, while the
    // notice moves by the full 100.
    camera_.canvasCentre.y += delta * 0.5f;
    for (Camera& camera : extraCameras_) camera.canvasCentre.y += delta * 0.5f;
    Rect notice = notices_.Place();
    notice.y += delta;
    notices_.SetPlace(notice);
    for (Overlay* overlay : overlays_) overlay->CanvasHeightChanged(delta);
    scene_.MarkChanged();
}

void Engine::QueuePointer(PointerEvent event) {
    if (observer_ != nullptr) observer_->PointerQueued(event);
    // The event is captured by value, and its target is looked up at delivery, not when it is
    // queued.
    inputQueue_.push_back([this, event] { DeliverPointer(event); });
}

void Engine::QueueInput(std::function<void()> deliver, const std::string& scriptLine) {
    if (observer_ != nullptr) observer_->InputQueued(scriptLine);
    inputQueue_.push_back(std::move(deliver));
}

void Engine::SetInputObserver(InputObserver* observer) {
    observer_ = observer;
    if (observer == nullptr) {
        keyboard_.ObserveQueue({});
    } else {
        // The lambda keeps the raw pointer, so the observer must live until it is replaced or set
        // to null.
        keyboard_.ObserveQueue([observer](Key key, bool down) { observer->KeyQueued(key, down); });
    }
}

void Engine::NotifyApplicationPause(bool isEnabled) {
    if (observer_ != nullptr) observer_->ApplicationPauseNotified(isEnabled);
    scene_.ForEachComponent([isEnabled](Component& component) { component.OnApplicationPause(isEnabled); });
    // Saved at once instead of waiting for the end of a next frame.
    services_.preferences->Flush();
    TellWhatTheServicesReport();
}

PointerTarget* Engine::TargetAt(float x, float y) const {
    // The overlays lie over the scene, the last added on top.
    for (auto it = overlays_.rbegin(); it != overlays_.rend(); ++it) {
        if (PointerTarget* target = (*it)->PointerTargetAt(x, y)) return target;
    }
    // The control drawn last (topmost) wins: walk the draw order backwards.
    std::vector<const SceneObject*> order;
    for (const SceneObject* root : scene_.Roots()) {
        Scene::ForEachShownInDrawOrder(*root, [&order](const SceneObject& object) { order.push_back(&object); });
    }
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        if ((*it)->GetSpace() != Space::Canvas) continue;
        for (const auto& component : (*it)->Components()) {
            PointerTarget* target = component->AsPointerTarget();
            // A control that refuses the point lets the search go on to those beneath it.
            if (target != nullptr && target->AcceptsPointer(x, y)) return target;
        }
    }
    return nullptr;
}

void Engine::DeliverPointer(const PointerEvent& event) {
    switch (event.phase) {
        case PointerPhase::Down: {
            PointerTarget* target = TargetAt(event.x, event.y);
            // A miss is stored as null too, so a press that began on nothing does not reach a
            // control it later slides over.
            capturedBy_[event.pointer] = target;
            if (target != nullptr) target->PointerDown(event.pointer, event.x, event.y);
            break;
        }
        case PointerPhase::Move: {
            const auto it = capturedBy_.find(event.pointer);
            if (it != capturedBy_.end() && it->second != nullptr) it->second->PointerMove(event.pointer, event.x, event.y);
            break;
        }
        case PointerPhase::Up: {
            const auto it = capturedBy_.find(event.pointer);
            if (it == capturedBy_.end()) break;
            PointerTarget* target = it->second;
            // Erased before the call, so the pointer is already free if the handler leads to
            // further pointer handling.
            capturedBy_.erase(it);
            if (target != nullptr) target->PointerUp(event.pointer, event.x, event.y);
            break;
        }
    }
}

void Engine::ParticleStarted(ParticleEffect& effect) {
    // An effect restarted while live must not be listed twice, or it would be simulated twice a
    // frame.
    if (std::find(liveParticles_.begin(), liveParticles_.end(), &effect) == liveParticles_.end()) {
        liveParticles_.push_back(&effect);
    }
    scene_.MarkChanged();
}

void Engine::SimulateParticles() {
    if (liveParticles_.empty()) return;
    // Simulate both advances an effect and, by returning false, drops it from the list.
    liveParticles_.erase(std::remove_if(liveParticles_.begin(), liveParticles_.end(),
                                        [this](ParticleEffect* effect) { return !effect->Simulate(clock_.deltaTime); }),
                         liveParticles_.end());
    // Marked even when the last effect has just ended, so its final particles are cleared from the
    // picture.
    scene_.MarkChanged();
}

}  // namespace platform
