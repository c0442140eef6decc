#pragma once
// Background music: whenever music is on and nothing plays, a random track starts and its title is
// shown on the options screen; switching music off stops it and shows "-".
#include <string>
#include <vector>

#include "platform/Audio.h"
#include "platform/Component.h"

class GameManager;

class MusicPlayer : public platform::Component {
public:
    std::string_view TypeName() const override { return "MusicPlayer"; }
    void Awake() override;
    void Reflect(platform::Reflection& reflection) override;

    // Every frame, paused or not.
    void UpdateMusic();
    void StopPlaying();

    // The title shown for track `index`, or nothing for an index without a title.
    static const std::string* TitleOf(std::size_t index);

    GameManager* gameManager = nullptr;
    std::vector<const platform::AudioClip*> soundTracks;  // set in the scene, in the order of the titles

private:
    void ShowTitle();
};
