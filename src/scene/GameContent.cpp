/*
 * Gathers the content the scene is built from: sprites, effect clips, music clips and language
 * packs. The effects are synthesised in full during loading, while a music clip holds only a
 * function that makes its stream. The language packs come after the sprites because their flags
 * are looked up in the finished atlas. ArtSheets is a separate route to the same art, cut into
 * sheets that are drawn on request.
 */
#include "scene/GameContent.h"

#include <algorithm>

#include "content/LanguagePacks.h"
#include "content/MusicStream.h"
#include "content/SoundSynth.h"
#include "content/SpriteArt.h"
#include "scene/LanguagePackLoader.h"

namespace {
// Takes the clips by value so that their samples can be moved into the shared, read-only buffer
// instead of copied.
std::vector<platform::AudioClip> ToAudioClips(std::vector<content::PcmClip> pcm) {
    std::vector<platform::AudioClip> clips;
    for (content::PcmClip& clip : pcm) {
        clips.push_back(platform::AudioClip::FromSamples(
            clip.name, std::make_shared<const std::vector<std::int16_t>>(std::move(clip.samples)), clip.sampleRate));
    }
    return clips;
}

// A track as the engine plays it: synthesised block by block while it plays, at the output's rate
// (no resampling) unless that is above what the music needs.
class MusicTrackStream final : public platform::AudioStream {
public:
    static constexpr int kHighestRate = 48000;
    // An output rate of 96000 is brought down to 48000, while 44100 is used as it is.
    MusicTrackStream(int track, int outputRate) : stream_(track, std::min(outputRate, kHighestRate)) {}
    std::size_t Render(std::int16_t* out, std::size_t frames) override { return stream_.Render(out, frames); }
    int SampleRate() const override { return stream_.SampleRate(); }
    double LengthSeconds() const override { return stream_.LengthSeconds(); }

private:
    content::MusicStream stream_;
};

// Twelve clips that only know how to open their track; nothing is parsed or synthesised before a track
// plays.
std::vector<platform::AudioClip> MusicClips() {
    std::vector<platform::AudioClip> clips;
    for (int track = 0; track < content::kMusicTrackCount; ++track) {
        // The track number is captured by value because the function is called after the loop has
        // ended. Each call makes a new stream with its own state.
        clips.push_back(platform::AudioClip::Streamed(
            std::string(content::kMusicTitles[static_cast<std::size_t>(track)]),
            [track](int outputRate) { return std::make_unique<MusicTrackStream>(track, outputRate); }));
    }
    return clips;
}
}  // namespace

std::unique_ptr<GameContent> LoadGameContent(SpritePixels pixels) {
    auto loaded = std::make_unique<GameContent>();
    switch (pixels) {
        case SpritePixels::Drawn: loaded->sprites = content::BuildSpriteAtlas(); break;
        case SpritePixels::LayoutOnly: loaded->sprites = content::SpriteAtlasLayout(); break;
        case SpritePixels::Blank: loaded->sprites = content::BlankSpriteAtlas(); break;
    }
    loaded->generalEffects = ToAudioClips(content::SynthesizeGeneralEffects());
    loaded->rowClearEffects = ToAudioClips(content::SynthesizeRowClearEffects());
    loaded->musicTracks = MusicClips();
    // Taken from the same table, in the same order, as the clip names, so one index fits both
    // lists. The entries are views and don't own their text.
    loaded->musicTitles.assign(content::kMusicTitles.begin(), content::kMusicTitles.end());
    // Needs loaded->sprites filled in already; problems with a pack are added to the warnings and
    // loading goes on.
    loaded->languages = LoadLanguagePacks(content::LanguagePackTexts(), loaded->sprites, loaded->warnings);
    return loaded;
}

// Builds two lists in step: layouts holds the sheets and tasks the drawing task of each. If task 0
// has two layouts and task 1 has one, tasks is 0, 0, 1, and asking for sheet 2 draws task 1.
platform::SpriteSheets ArtSheets(const platform::SpriteAtlas& atlas) {
    std::vector<platform::SpriteAtlas> layouts;
    std::vector<std::size_t> tasks;  // by sheet
    for (std::size_t task = 0; task < content::SpriteArtTaskCount(); ++task) {
        for (platform::SpriteAtlas& layout : content::SpriteArtTaskLayouts(task)) {
            layouts.push_back(std::move(layout));
            tasks.push_back(task);
        }
    }
    // The drawing function keeps its own copy of tasks, since it can be called after this function
    // has returned.
    return platform::SpriteSheets(atlas, std::move(layouts), [tasks](std::size_t sheet, platform::SpriteAtlas& into) {
        content::DrawSpriteArtTask(tasks[sheet], into);
    });
}
