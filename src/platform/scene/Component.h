#pragma once
// A component: one behaviour of a scene object, with three phases: creation (Awake), scene start
// (Start) and, for the few that ask for it, every frame (Update).
#include <string_view>

#include "platform/scene/Sequences.h"

namespace platform {

class Engine;
class EngineHost;
class PointerTarget;
class Reflection;
class SceneObject;

class Component {
public:
    virtual ~Component() = default;
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    virtual std::string_view TypeName() const = 0;
    virtual void Awake() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual bool UpdatesEveryFrame() const { return false; }
    // The application goes to the background (true) or comes back (false).
    virtual void OnApplicationPause(bool /*isEnabled*/) {}
    virtual void Reflect(Reflection& /*reflection*/) {}

    // What the draw list makes of the component: said once, by the constructor of each class the
    // draw list knows (SpriteView, Image, TextLabel, ParticleEffect, CustomDrawable), which the
    // draw list then reads the component as; every other component draws nothing.
    enum class DrawRole : unsigned char { None, SpriteView, Image, Label, Particles, Custom };
    DrawRole GetDrawRole() const { return drawRole_; }

    // The component as a control the pointer can reach (Button, Toggle, VirtualJoystick: every class that
    // is also a PointerTarget), or nullptr; known once it is added to a scene object.
    PointerTarget* AsPointerTarget() const { return pointerTarget_; }

    SceneObject& GetObject() const { return *object_; }
    // False for a component that belongs to no scene object (a label an overlay draws itself).
    bool IsAttached() const { return object_ != nullptr; }
    Engine& GetEngine() const;

protected:
    explicit Component(DrawRole drawRole) : drawRole_(drawRole) {}

    // What the engine's own components ask of the engine.
    EngineHost& GetHost() const;
    SequenceHandle StartSequence(Sequence sequence);
    void StopSequence(SequenceHandle handle);
    // A change of what the component draws: the scene's revision moves. A component in no scene
    // object is drawn by its owner, who knows.
    void MarkDrawingChanged() const;

private:
    friend class SceneObject;
    SceneObject* object_ = nullptr;
    const void* madeAs_ = nullptr;  // the class it was made as (SceneObject::ComponentClass)
    PointerTarget* pointerTarget_ = nullptr;
    const DrawRole drawRole_ = DrawRole::None;
};

}  // namespace platform
