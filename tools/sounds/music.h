// Background music: calm tunes in several sections, composed from a seed,
// 22.05 kHz mono, one to three minutes each.
#pragma once

#include <cstdint>
#include <vector>

#include "synth.h"

namespace sounds {

constexpr int kMusicRate = 22050;

enum class Voice { MusicBox, Flute, Pluck };

// The parts of a tune's form. Intro and Outro are four bars of accompaniment;
// the others are eight-bar melodic phrases: Verse ends open (on the fifth),
// Answer is the same phrase closing on the tonic, Bridge a second phrase over
// the bridge chords.
enum class Section { Intro, Verse, Answer, Bridge, Outro };

struct TuneDesign {
    std::uint32_t seed = 1;
    double tempo = 96;  // beats per minute, four beats a bar
    int root = 60;      // MIDI note of the key's tonic
    bool minor = false;
    std::vector<int> progression;  // scale degrees (0 = tonic) of the verse chords, one per bar
    std::vector<int> bridge;       // chords of the bridge, likewise
    std::vector<Section> form;
    Voice melodyVoice = Voice::MusicBox;
    bool shaker = false;
};

// Bars in a section of the form.
int SectionBars(Section s);
// Bars in the whole tune.
int TuneBars(const TuneDesign& design);

// The tunes shipped with the game, in file-name order (track0, track1, ...).
const std::vector<TuneDesign>& TuneDesigns();

// Composes and renders one tune: melody (with a second voice in thirds when a
// phrase comes back), bass, a sustained chord pad and a soft arpeggio. The
// result peaks at 0.7 of full scale.
Track RenderTune(const TuneDesign& design);

}  // namespace sounds
