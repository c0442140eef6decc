/*
 * Plays the effects through the one AudioSource that GameManager holds, so only one clip can sound
 * at a time. Sound gives way to whatever is playing, while Sound_DeleteRows stops it and takes the
 * source over. Both do nothing while Global::isSound is off.
 */
#include "ui/SoundPlayer.h"

#include "core/GameManager.h"
#include "core/Global.h"
#include "platform/Engine.h"
#include "platform/scene/Reflection.h"

void SoundPlayer::Awake() { gameManager = GetObject().GetComponent<GameManager>(); }

const platform::AudioClip* SoundPlayer::RandomClip(const std::vector<const platform::AudioClip*>& clips) const {
    if (clips.empty()) return nullptr;
    // The size itself is the upper bound, so the index relies on Range leaving that bound out.
    return clips[static_cast<std::size_t>(GetEngine().GameRandom().Range(0, static_cast<int>(clips.size())))];
}

void SoundPlayer::Sound() {
    platform::AudioSource* source = gameManager->soundPlayer;
    if (!Global::isSound || source->IsPlaying()) return;
    source->SetClip(RandomClip(sounds));
    source->Play();
}

void SoundPlayer::Sound_DeleteRows() {
    if (!Global::isSound) return;
    platform::AudioSource* source = gameManager->soundPlayer;
    if (source->IsPlaying()) source->Stop();
    source->SetClip(RandomClip(sounds_delRows));
    source->Play();
}

void SoundPlayer::Reflect(platform::Reflection& r) {
    r.Operation("Sound", [this] { Sound(); });
    r.Operation("Sound_DeleteRows", [this] { Sound_DeleteRows(); });
}
