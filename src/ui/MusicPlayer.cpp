/*
 * Keeps a random track playing while music is on, and keeps its title in Options, where ShowTitle
 * reads it for the label. UpdateMusic is the polling side: it does nothing until the source falls
 * silent, then picks the next track. StopPlaying is the way to end a track early.
 */
#include "ui/MusicPlayer.h"

#include "core/GameManager.h"
#include "core/Global.h"
#include "platform/Engine.h"
#include "platform/scene/Reflection.h"
#include "platform/ui/UiControls.h"
#include "ui/Options.h"

void MusicPlayer::Awake() { gameManager = GetObject().GetComponent<GameManager>(); }

void MusicPlayer::ShowTitle() {
    Options* options = gameManager->script_options;
    if (options != nullptr && options->text_soundtrackName != nullptr) {
        options->text_soundtrackName->SetText(options->str_soundtrackName);
    }
}

void MusicPlayer::UpdateMusic() {
    platform::AudioSource* source = gameManager->musicPlayer;
    if (!Global::isMusic || source->IsPlaying() || soundTracks.empty()) return;
    const auto index =
        static_cast<std::size_t>(GetEngine().GameRandom().Range(0, static_cast<int>(soundTracks.size())));
    source->SetClip(soundTracks[index]);
    source->Play();
    // The title is stored before ShowTitle runs, since that method shows what Options holds;
    // without Options the track plays untitled.
    if (index < soundTrackTitles.size() && gameManager->script_options != nullptr) {
        gameManager->script_options->str_soundtrackName.assign(soundTrackTitles[index]);
    }
    ShowTitle();
}

void MusicPlayer::StopPlaying() {
    platform::AudioSource* source = gameManager->musicPlayer;
    if (!source->IsPlaying()) return;
    // Global::isMusic has to be off by now, as Options::ChangeToggleMusic makes sure; otherwise
    // the next UpdateMusic would start another track.
    source->Stop();
    if (gameManager->script_options != nullptr) gameManager->script_options->str_soundtrackName = Options::NoTrackTitle();
    ShowTitle();
}

void MusicPlayer::Reflect(platform::Reflection& r) {
    r.Operation("UpdateMusic", [this] { UpdateMusic(); });
    r.Operation("StopPlaying", [this] { StopPlaying(); });
}
