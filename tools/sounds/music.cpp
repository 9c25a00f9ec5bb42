// Tunes in three parts over a repeating chord progression. The melody is
// drawn at random from the scale, chord tones on the strong beats and steps in
// between, and laid out A A' B A so that it sounds composed rather than random.
#include "music.h"

#include <algorithm>
#include <cmath>

namespace sounds {

namespace {

struct Note {
    double start;   // beats
    double length;  // beats
    int pitch;      // MIDI
};

const int kMajor[7] = {0, 2, 4, 5, 7, 9, 11};
const int kMinor[7] = {0, 2, 3, 5, 7, 8, 10};

// MIDI pitch of a scale step (0 = tonic; may be negative or past an octave).
int ScalePitch(const TuneDesign& d, int step) {
    const int* scale = d.minor ? kMinor : kMajor;
    int octave = static_cast<int>(std::floor(step / 7.0));
    int degree = step - octave * 7;
    return d.root + 12 * octave + scale[degree];
}

bool IsChordTone(int step, int chordDegree) {
    int rel = ((step - chordDegree) % 7 + 7) % 7;
    return rel == 0 || rel == 2 || rel == 4;
}

// One bar of melody in scale steps; `previous` carries the last step across bars.
std::vector<Note> MelodyBar(const TuneDesign& d, Noise& rng, int bar, int chordDegree, int& previous, bool ending) {
    static const std::vector<std::vector<double>> rhythms = {
        {1, 1, 1, 1}, {2, 1, 1}, {1.5, 0.5, 1, 1}, {0.5, 0.5, 1, 2}, {1, 0.5, 0.5, 2}, {1, 1, 2}};
    std::vector<double> rhythm = ending ? std::vector<double>{1, 1, 2} : rhythms[static_cast<size_t>(rng.Below(6))];
    std::vector<Note> notes;
    double beat = 0;
    for (size_t i = 0; i < rhythm.size(); ++i) {
        bool strong = std::fmod(beat, 2.0) == 0.0;
        int step = previous;
        if (ending && i + 1 == rhythm.size()) {
            step = 7;  // land on the tonic
        } else if (strong) {
            // The chord tone nearest to a small random move.
            int target = previous + rng.Below(5) - 2;
            for (int off = 0; off < 4; ++off) {
                if (IsChordTone(target + off, chordDegree)) {
                    step = target + off;
                    break;
                }
                if (IsChordTone(target - off, chordDegree)) {
                    step = target - off;
                    break;
                }
            }
        } else {
            step = previous + (rng.Below(2) == 0 ? -1 : 1) * (rng.Below(3) == 0 ? 2 : 1);
        }
        step = std::clamp(step, 2, 13);
        notes.push_back({bar * 4 + beat, rhythm[i], ScalePitch(d, step) + (d.root < 62 ? 12 : 0)});
        previous = step;
        beat += rhythm[i];
    }
    return notes;
}

std::vector<Note> Compose(const TuneDesign& d, Noise& rng) {
    int phraseBars = 4;
    std::vector<std::vector<Note>> phraseA;
    std::vector<std::vector<Note>> phraseB;
    int previous = 7;
    for (int b = 0; b < phraseBars; ++b) {
        int chord = d.progression[static_cast<size_t>(b) % d.progression.size()];
        phraseA.push_back(MelodyBar(d, rng, 0, chord, previous, false));
    }
    previous = 9;
    for (int b = 0; b < phraseBars; ++b) {
        int chord = d.progression[static_cast<size_t>(b) % d.progression.size()];
        phraseB.push_back(MelodyBar(d, rng, 0, chord, previous, false));
    }
    std::vector<Note> melody;
    for (int bar = 0; bar < d.bars; ++bar) {
        int section = (bar / phraseBars) % 4;  // A A' B A
        int inPhrase = bar % phraseBars;
        bool last = bar == d.bars - 1;
        std::vector<Note> source;
        if (last) {
            int chord = d.progression[static_cast<size_t>(bar) % d.progression.size()];
            int p = 9;
            source = MelodyBar(d, rng, 0, chord, p, true);
        } else if (section == 2) {
            source = phraseB[static_cast<size_t>(inPhrase)];
        } else {
            source = phraseA[static_cast<size_t>(inPhrase)];
            if (section == 1 && inPhrase == phraseBars - 1) {
                // The answer ends differently: drop its last note a step.
                source.back().pitch = ScalePitch(d, 4) + (d.root < 62 ? 12 : 0);
            }
        }
        for (Note n : source) {
            n.start += bar * 4;
            melody.push_back(n);
        }
    }
    return melody;
}

double VoiceSample(Voice voice, double phase, double time, double length, Noise& noise) {
    switch (voice) {
        case Voice::MusicBox: {
            double env = std::exp(-time * 3.5) * std::min(1.0, time / 0.003);
            double index = 1.2 * std::exp(-time * 8);
            return env * std::sin(phase + index * std::sin(phase * 4.0));
        }
        case Voice::Flute: {
            double env = Adsr(time, length, 0.06, 0.1, 0.8, 0.15);
            double vibrato = 0.004 * std::sin(kTau * 5.2 * time) * std::min(1.0, time / 0.3);
            double p = phase * (1.0 + vibrato);
            return env * (std::sin(p) + 0.18 * std::sin(2 * p) + 0.05 * std::sin(3 * p) + 0.03 * noise.Next());
        }
        case Voice::Pluck: {
            double env = std::exp(-time * 5.0) * std::min(1.0, time / 0.004);
            double tri = 2.0 / 3.141592653589793 * std::asin(std::sin(phase));
            return env * (0.7 * tri + 0.3 * std::sin(2 * phase) * std::exp(-time * 12));
        }
    }
    return 0.0;
}

void RenderNote(Track& t, const Note& n, double secondsPerBeat, Voice voice, double gain, Noise& noise) {
    double freq = NoteFrequency(n.pitch);
    double length = n.length * secondsPerBeat;
    double tail = voice == Voice::Flute ? 0.2 : 1.2;
    size_t start = static_cast<size_t>(n.start * secondsPerBeat * t.rate);
    size_t count = static_cast<size_t>((length + tail) * t.rate);
    for (size_t i = 0; i < count; ++i) {
        double time = static_cast<double>(i) / t.rate;
        double release = time > length + tail - 0.05 ? (length + tail - time) / 0.05 : 1.0;
        t.Add(start + i, gain * release * VoiceSample(voice, kTau * freq * time, time, length, noise));
    }
}

void RenderBass(Track& t, const TuneDesign& d, double secondsPerBeat) {
    for (int bar = 0; bar < d.bars; ++bar) {
        int degree = d.progression[static_cast<size_t>(bar) % d.progression.size()];
        int pitch = ScalePitch(d, degree) - 24;
        if (pitch < 36) pitch += 12;
        for (int beat : {0, 2}) {
            double freq = NoteFrequency(pitch + (beat == 2 && bar % 2 == 1 ? 7 : 0));
            double length = 1.8 * secondsPerBeat;
            size_t start = static_cast<size_t>((bar * 4 + beat) * secondsPerBeat * t.rate);
            size_t count = static_cast<size_t>((length + 0.1) * t.rate);
            for (size_t i = 0; i < count; ++i) {
                double time = static_cast<double>(i) / t.rate;
                double env = Adsr(time, length, 0.01, 0.3, 0.6, 0.1);
                double s = std::sin(kTau * freq * time);
                t.Add(start + i, 0.32 * env * std::tanh(1.6 * s));
            }
        }
    }
}

void RenderChords(Track& t, const TuneDesign& d, double secondsPerBeat) {
    // Eighth-note arpeggio over the chord, soft sine, an octave below the melody.
    for (int bar = 0; bar < d.bars; ++bar) {
        int degree = d.progression[static_cast<size_t>(bar) % d.progression.size()];
        const int pattern[8] = {0, 2, 4, 2, 7, 4, 2, 4};
        for (int e = 0; e < 8; ++e) {
            int pitch = ScalePitch(d, degree + pattern[e]);
            double freq = NoteFrequency(pitch);
            size_t start = static_cast<size_t>((bar * 4 + e * 0.5) * secondsPerBeat * t.rate);
            size_t count = static_cast<size_t>(0.9 * secondsPerBeat * t.rate);
            for (size_t i = 0; i < count; ++i) {
                double time = static_cast<double>(i) / t.rate;
                double env = std::min(1.0, time / 0.01) * std::exp(-time * 4.0);
                t.Add(start + i, 0.09 * env * std::sin(kTau * freq * time));
            }
        }
    }
}

void RenderShaker(Track& t, const TuneDesign& d, double secondsPerBeat, Noise& noise) {
    StateVariableFilter filter;
    filter.Set(5000, 1.0, t.rate);
    for (int e = 0; e < d.bars * 8; ++e) {
        double gain = e % 2 == 1 ? 0.07 : 0.04;
        size_t start = static_cast<size_t>(e * 0.5 * secondsPerBeat * t.rate);
        size_t count = static_cast<size_t>(0.06 * t.rate);
        for (size_t i = 0; i < count; ++i) {
            double time = static_cast<double>(i) / t.rate;
            t.Add(start + i, gain * std::exp(-time * 60) * filter.High(noise.Next()));
        }
    }
}

std::vector<TuneDesign> MakeTunes() {
    std::vector<TuneDesign> tunes;
    TuneDesign a;
    a.seed = 7;
    a.tempo = 96;
    a.root = 60;  // C major
    a.progression = {0, 4, 5, 3};  // I V vi IV
    a.bars = 12;
    a.melodyVoice = Voice::MusicBox;
    tunes.push_back(a);

    TuneDesign b;
    b.seed = 19;
    b.tempo = 84;
    b.root = 57;  // A minor
    b.minor = true;
    b.progression = {0, 5, 2, 6};  // i VI III VII
    b.bars = 10;
    b.melodyVoice = Voice::Flute;
    tunes.push_back(b);

    TuneDesign c;
    c.seed = 31;
    c.tempo = 112;
    c.root = 65;  // F major
    c.progression = {0, 5, 1, 4};  // I vi ii V
    c.bars = 14;
    c.melodyVoice = Voice::Pluck;
    c.shaker = true;
    tunes.push_back(c);
    return tunes;
}

}  // namespace

const std::vector<TuneDesign>& TuneDesigns() {
    static const std::vector<TuneDesign> tunes = MakeTunes();
    return tunes;
}

Track RenderTune(const TuneDesign& d) {
    double secondsPerBeat = 60.0 / d.tempo;
    double seconds = d.bars * 4 * secondsPerBeat + 2.0;
    Track t(kMusicRate, seconds);
    Noise rng(d.seed);
    Noise breath(d.seed + 1000);
    if (!d.progression.empty()) {
        std::vector<Note> melody = Compose(d, rng);
        for (const Note& n : melody) {
            RenderNote(t, n, secondsPerBeat, d.melodyVoice, 0.3, breath);
        }
        RenderBass(t, d, secondsPerBeat);
        RenderChords(t, d, secondsPerBeat);
    }
    if (d.shaker) {
        RenderShaker(t, d, secondsPerBeat, breath);
    }
    t.Echo(secondsPerBeat * 0.75, 0.28, 0.3);
    t.Normalise(0.7);
    t.Fade(0.4, 1.8);
    return t;
}

}  // namespace sounds
