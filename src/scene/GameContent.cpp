#include "scene/GameContent.h"

#include "content/LanguagePacks.h"
#include "content/SoundSynth.h"
#include "content/SpriteArt.h"
#include "scene/LanguagePackLoader.h"

namespace {
std::vector<platform::AudioClip> ToAudioClips(std::vector<content::PcmClip> pcm) {
    std::vector<platform::AudioClip> clips;
    for (content::PcmClip& clip : pcm) {
        clips.push_back(platform::AudioClip::FromSamples(
            clip.name, std::make_shared<const std::vector<std::int16_t>>(std::move(clip.samples)), clip.sampleRate));
    }
    return clips;
}
}  // namespace

std::unique_ptr<GameContent> LoadGameContent() {
    auto loaded = std::make_unique<GameContent>();
    loaded->sprites = content::BuildSpriteAtlas();
    loaded->generalEffects = ToAudioClips(content::SynthesizeGeneralEffects());
    loaded->rowClearEffects = ToAudioClips(content::SynthesizeRowClearEffects());
    loaded->languages = LoadLanguagePacks(content::LanguagePackTexts(), loaded->sprites, loaded->warnings);
    return loaded;
}
