#pragma once
// Background music: whenever music is on and nothing plays, a random track starts and its title is
// shown on the options screen; switching music off stops it and shows "-".
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/scene/Component.h"

class GameManager;

class MusicPlayer : public platform::Component {
public:
    std::string_view TypeName() const override { return "MusicPlayer"; }
    void Awake() override;
    void Reflect(platform::Reflection& reflection) override;

    // Every frame, paused or not.
    void UpdateMusic();
    void StopPlaying();

    GameManager* gameManager = nullptr;
    // Set in the scene: the tracks, and the title shown for each, in the same order. A track without a
    // title leaves the title shown before it.
    std::vector<const platform::AudioClip*> soundTracks;
    std::vector<std::string_view> soundTrackTitles;

private:
    void ShowTitle();
};
