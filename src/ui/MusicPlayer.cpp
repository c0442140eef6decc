#include "ui/MusicPlayer.h"

#include <array>

#include "core/GameManager.h"
#include "core/Global.h"
#include "platform/Engine.h"
#include "platform/Reflection.h"
#include "platform/UiControls.h"
#include "ui/Options.h"

namespace {

// The title of each track, by its index in the scene's list.
const std::array<std::string, 12> kTitles = {
    "Games of Thrones", "Ghostbusters",       "GTA San Andreas", "Gravity Falls",
    "Imagine Dragons - Radioactive", "Kalinka (original)", "Mortal Kombat", "Pirates of Caribian",
    "Sponge Bob", "Tokyo Ghoul - Unravel", "Pelvaro - Astronomia", "White Stripes - The Seven Nation",
};

}  // namespace

const std::string* MusicPlayer::TitleOf(std::size_t index) { return index < kTitles.size() ? &kTitles[index] : nullptr; }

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
    if (const std::string* title = TitleOf(index); title != nullptr && gameManager->script_options != nullptr) {
        gameManager->script_options->str_soundtrackName = *title;
    }
    ShowTitle();
}

void MusicPlayer::StopPlaying() {
    platform::AudioSource* source = gameManager->musicPlayer;
    if (!source->IsPlaying()) return;
    source->Stop();
    if (gameManager->script_options != nullptr) gameManager->script_options->str_soundtrackName = Options::NoTrackTitle();
    ShowTitle();
}

void MusicPlayer::Reflect(platform::Reflection& r) {
    r.Operation("UpdateMusic", [this] { UpdateMusic(); });
    r.Operation("StopPlaying", [this] { StopPlaying(); });
}
