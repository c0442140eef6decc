#pragma once
// Caps the frame rate: no vertical sync, and the target frame rate kept at `frameRate`.
#include "platform/scene/Component.h"

class FPS_Controller : public platform::Component {
public:
    std::string_view TypeName() const override { return "FPS_Controller"; }
    void Start() override;
    void Update() override;
    bool UpdatesEveryFrame() const override { return true; }
    void Reflect(platform::Reflection& reflection) override;

    int frameRate = 30;
};
