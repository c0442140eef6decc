#pragma once
// The game's sound effects, synthesised at start-up: no sound files ship with Stackfall.
#include <cstdint>
#include <string>
#include <vector>

namespace content {

struct PcmClip {
    std::string name;
    int sampleRate = 44100;
    std::vector<std::int16_t> samples;  // mono
    float LengthSeconds() const;
};

std::vector<PcmClip> SynthesizeGeneralEffects();   // the general effect set: moves, rotations, menu clicks
std::vector<PcmClip> SynthesizeRowClearEffects();  // the row-clearing set

}  // namespace content
