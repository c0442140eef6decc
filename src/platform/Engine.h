#pragma once
// The engine: owns the scene and the services the components use, and runs one frame at a time.
//
// One frame, in this order:
//   1. input: the queued key transitions become this frame's edges, then the queued pointer events
//      and other queued input reach the controls and their handlers, in the order queued;
//   2. the scene-start step of components created since the last frame;
//   3. the components' frame steps, then the particle effects and the notice board;
//   4. the timed sequences;
//   5. the preference store is flushed; what it and the system report (settings not kept, a link
//      no browser could open) goes on the notice board;
//   6. (the backend draws the scene, and the overlays over it, if its revision changed.)
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/services/AdvertisingSdk.h"
#include "platform/services/AndroidBridge.h"
#include "platform/audio/Audio.h"
#include "platform/scene/Camera.h"
#include "platform/scene/CanvasSize.h"
#include "platform/services/DebugLog.h"
#include "platform/draw/DrawList.h"
#include "platform/scene/FrameClock.h"
#include "platform/input/Keyboard.h"
#include "platform/input/Pointer.h"
#include "platform/ui/Notice.h"
#include "platform/services/OsServices.h"
#include "platform/store/PreferenceStore.h"
#include "platform/Random.h"
#include "platform/scene/EngineHost.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Sequences.h"
#include "platform/draw/SpriteAtlas.h"

namespace platform {

class HouseAds;
class Overlay;
class ParticleEffect;
class PointerTarget;


// Hears the input the engine is given, in the order given, and the frames it runs (a recording of a
// game). Every method is called before the engine acts on what it hears.
class InputObserver {
public:
    virtual ~InputObserver() = default;
    virtual void FrameStarting(float deltaTime) = 0;
    virtual void FrameEnded() {}
    virtual void KeyQueued(Key key, bool down) = 0;
    virtual void PointerQueued(const PointerEvent& event) = 0;
    // Other queued input, as the script line that gives it ("joystick 1 0"); empty when no line does.
    virtual void InputQueued(const std::string& scriptLine) = 0;
    virtual void ApplicationPauseNotified(bool isEnabled) = 0;
    // The canvas was laid out `height` pixels high (Engine::SetCanvasHeight).
    virtual void CanvasHeightChanged(float /*height*/) {}
};

struct EngineServices {
    PreferenceStore* preferences = nullptr;
    OsServices* os = nullptr;
    AudioOutput* audio = nullptr;  // nullptr: silent output in game time
    AndroidBridge* bridge = nullptr;  // nullptr: the share sheet's classes with no target (ShareSheetBridge)
    AdvertisingSdk* ads = nullptr;    // nullptr: the engine's own house banner (HouseAds)
};

class Engine final : public EngineHost {
public:
    static constexpr float kCanvasWidth = platform::kCanvasWidth;

    Engine(EngineServices services, std::uint64_t seed);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    Scene& GetScene() override { return scene_; }
    const Scene& GetScene() const { return scene_; }
    const FrameClock& Clock() const override { return clock_; }
    FrameClock& Clock() { return clock_; }
    Keyboard& Keys() { return keyboard_; }
    const Keyboard& Keys() const { return keyboard_; }
    Random& GameRandom() { return random_; }
    Random& EffectsRandom() override { return effectsRandom_; }
    SequenceRunner& Sequences() override { return sequences_; }
    DebugLog& Log() { return log_; }
    PreferenceStore& Preferences() { return *services_.preferences; }
    OsServices& Os() override { return *services_.os; }
    AudioOutput& Audio() override { return *services_.audio; }
    AndroidBridge& Bridge() { return *services_.bridge; }
    AdvertisingSdk& Ads() { return *services_.ads; }
    // The engine's own house banner, to give it its creatives; nullptr when the services brought
    // another advertising service.
    HouseAds* OwnHouseAds() { return ownedAds_.get(); }
    NoticeBoard& Notices() { return notices_; }
    const NoticeBoard& Notices() const { return notices_; }
    // Views of the services drawn over the scene, in the order added (the notice board above them
    // all). An advertising service that is an Overlay is added when the engine is made; an
    // overlay must outlive the engine.
    void AddOverlay(Overlay& overlay) { overlays_.push_back(&overlay); }
    const std::vector<Overlay*>& Overlays() const { return overlays_; }
    // The camera of the world; a subtree may be drawn through a camera of its own
    // (SceneObject::SetCamera), made here and alive as long as the engine.
    Camera& GetCamera() { return camera_; }
    const Camera& GetCamera() const { return camera_; }
    Camera& AddCamera() { return extraCameras_.emplace_back(camera_); }
    // The canvas's height now (1920 at 9:16, up to 2520 at 9:21; platform/scene/CanvasSize.h).
    float CanvasHeight() const override { return canvasHeight_; }
    // Lays the canvas out `height` pixels high (whole pixels, within the limits), at once and
    // while running: the scene's anchored objects follow (Scene::FollowCanvasHeight), every camera
    // keeps its canvas centre as far from the canvas's middle as it was (the world stays centred),
    // the notice board keeps its distance from the foot and the overlays are told.
    void SetCanvasHeight(float height);
    // The atlas the scene's sprite ids index, by which tools name sprites; nullptr until it is set.
    void SetSpriteAtlas(const SpriteAtlas* atlas) { spriteAtlas_ = atlas; }
    const SpriteAtlas* GetSpriteAtlas() const override { return spriteAtlas_; }

    // Creation and scene start of the authored scene; call once after building it.
    void Start();
    void QueuePointer(PointerEvent event);
    // Input that is no pointer event (a joystick pushed by a script): `deliver` runs in the next
    // frame's input step, in its place among the queued pointer events. `scriptLine` is the script
    // command that gives the same input, for a recording.
    void QueueInput(std::function<void()> deliver, const std::string& scriptLine = {}) override;
    // Whether input waits for the next frame: a pointer event, other queued input, a key going down
    // or up (a live loop runs that frame at once, FramePacer).
    bool InputWaiting() const { return !inputQueue_.empty() || keyboard_.AnyQueued(); }
    void RunFrame(float deltaTime);
    // The application goes to the background (true) or returns (false); every component hears it.
    void NotifyApplicationPause(bool isEnabled);

    // Tells `observer` (nullptr: nobody) of every input and frame from now on; it must outlive the
    // engine or be taken off first.
    void SetInputObserver(InputObserver* observer);
    InputObserver* GetInputObserver() const { return observer_; }

    void ParticleStarted(ParticleEffect& effect) override;

private:
    void DeliverPointer(const PointerEvent& event);
    // After a flush: what the preference store and the system report, on the notice board.
    void TellWhatTheServicesReport();
    PointerTarget* TargetAt(float x, float y) const;
    void SimulateParticles();

    EngineServices services_;
    std::unique_ptr<MemoryPreferenceStore> ownedPreferences_;
    std::unique_ptr<RecordingOsServices> ownedOs_;
    std::unique_ptr<GameTimeAudioOutput> ownedAudio_;
    std::unique_ptr<AndroidBridge> ownedBridge_;
    std::unique_ptr<HouseAds> ownedAds_;
    FrameClock clock_;
    Keyboard keyboard_;
    Random random_;
    Random effectsRandom_;
    SequenceRunner sequences_;
    DebugLog log_;
    float canvasHeight_ = kCanvasMinHeight;
    Camera camera_;
    std::deque<Camera> extraCameras_;
    const SpriteAtlas* spriteAtlas_ = nullptr;
    Scene scene_;
    NoticeBoard notices_;
    std::vector<Overlay*> overlays_;
    std::vector<std::function<void()>> inputQueue_;
    std::map<int, PointerTarget*> capturedBy_;
    std::vector<ParticleEffect*> liveParticles_;
    InputObserver* observer_ = nullptr;
};

// What a frame draws: the scene's shown objects in draw order (the particles of a root's effects
// above its tree), then the overlays of the engine's services over it, the notice board last
// (platform/FrameDrawing.cpp).
void BuildDrawList(const Engine& engine, DrawList& list);

}  // namespace platform
