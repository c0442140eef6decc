#pragma once
// Short sound effects: a random clip of the general set for moves and interface actions (never
// cutting off an effect that still sounds), and a random row-clearing clip that always sounds.
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/scene/Component.h"

class GameManager;

class SoundPlayer : public platform::Component {
public:
    std::string_view TypeName() const override { return "SoundPlayer"; }
    void Awake() override;
    void Reflect(platform::Reflection& reflection) override;

    void Sound();
    void Sound_DeleteRows();

    GameManager* gameManager = nullptr;
    std::vector<const platform::AudioClip*> sounds;
    std::vector<const platform::AudioClip*> sounds_delRows;

private:
    const platform::AudioClip* RandomClip(const std::vector<const platform::AudioClip*>& clips) const;
};
