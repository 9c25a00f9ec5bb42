// Background music: short looping tunes composed from a seed, 22.05 kHz mono.
#pragma once

#include <cstdint>
#include <vector>

#include "synth.h"

namespace sounds {

constexpr int kMusicRate = 22050;

enum class Voice { MusicBox, Flute, Pluck };

struct TuneDesign {
    std::uint32_t seed = 1;
    double tempo = 96;             // beats per minute, four beats a bar
    int root = 60;                 // MIDI note of the key's tonic
    bool minor = false;
    std::vector<int> progression;  // scale degrees (0 = tonic) of the chords, one per bar, repeated
    int bars = 12;
    Voice melodyVoice = Voice::MusicBox;
    bool shaker = false;
};

// The tunes shipped with the game, in file-name order (track0, track1, ...).
const std::vector<TuneDesign>& TuneDesigns();

// Composes and renders one tune: melody, bass and a soft arpeggiated chord.
Track RenderTune(const TuneDesign& design);

}  // namespace sounds
