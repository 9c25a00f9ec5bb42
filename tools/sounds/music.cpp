// Tunes in sections over chord progressions. The melody is drawn at random
// from the scale, chord tones on the strong beats and steps in between, as two
// eight-bar phrases (verse and bridge) that the form repeats, so the tune
// sounds composed rather than random: a phrase that comes back is the same
// phrase, now with a second voice a third below.
#include "music.h"

#include <algorithm>
#include <cmath>

namespace sounds {

namespace {

constexpr int kPhraseBars = 8;
constexpr int kFrameBars = 4;  // intro and outro

struct Note {
    double start;   // beats from the start of the phrase or tune
    double length;  // beats
    int step;       // scale step (0 = tonic)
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

// The melody sits an octave up in low keys so it stays above the chords.
int MelodyPitch(const TuneDesign& d, int step) {
    return ScalePitch(d, step) + (d.root < 62 ? 12 : 0);
}

bool IsChordTone(int step, int chordDegree) {
    int rel = ((step - chordDegree) % 7 + 7) % 7;
    return rel == 0 || rel == 2 || rel == 4;
}

int ChordAt(const std::vector<int>& progression, int bar) {
    return progression.empty() ? 0 : progression[static_cast<size_t>(bar) % progression.size()];
}

// One bar of melody; `previous` carries the last step across bars. An ending
// bar lands on the tonic.
std::vector<Note> MelodyBar(Noise& rng, int chordDegree, int& previous, bool ending) {
    static const std::vector<std::vector<double>> rhythms = {
        {1, 1, 1, 1}, {2, 1, 1}, {1.5, 0.5, 1, 1}, {0.5, 0.5, 1, 2}, {1, 0.5, 0.5, 2},
        {1, 1, 2},    {3, 1}};
    std::vector<double> rhythm =
        ending ? std::vector<double>{1, 1, 2}
               : rhythms[static_cast<size_t>(rng.Below(static_cast<int>(rhythms.size())))];
    std::vector<Note> notes;
    double beat = 0;
    for (size_t i = 0; i < rhythm.size(); ++i) {
        bool strong = std::fmod(beat, 2.0) == 0.0;
        int step = previous;
        if (ending && i + 1 == rhythm.size()) {
            step = 7;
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
        notes.push_back({beat, rhythm[i], step});
        previous = step;
        beat += rhythm[i];
    }
    return notes;
}

// An eight-bar phrase over `progression`, its bars' notes timed from the phrase start.
std::vector<Note> Phrase(Noise& rng, const std::vector<int>& progression, int firstStep) {
    std::vector<Note> phrase;
    int previous = firstStep;
    for (int bar = 0; bar < kPhraseBars; ++bar) {
        for (Note n : MelodyBar(rng, ChordAt(progression, bar), previous, false)) {
            n.start += bar * 4;
            phrase.push_back(n);
        }
    }
    return phrase;
}

// What the composer lays out: the chord of every bar and the melody notes.
struct Score {
    std::vector<int> chords;
    std::vector<Note> melody;
    std::vector<Note> harmony;  // the second voice of repeated phrases
};

Score Compose(const TuneDesign& d, Noise& rng) {
    const std::vector<int>& bridgeChords = d.bridge.empty() ? d.progression : d.bridge;
    const std::vector<Note> verse = Phrase(rng, d.progression, 7);
    const std::vector<Note> bridge = Phrase(rng, bridgeChords, 9);
    int endPrevious = 9;
    std::vector<Note> ending = MelodyBar(rng, 0, endPrevious, true);

    Score score;
    bool verseHeard = false;
    bool bridgeHeard = false;
    for (Section s : d.form) {
        const int first = static_cast<int>(score.chords.size());
        const int bars = SectionBars(s);
        const std::vector<int>& chords = s == Section::Bridge ? bridgeChords : d.progression;
        for (int b = 0; b < bars; ++b) score.chords.push_back(ChordAt(chords, b));
        if (s == Section::Answer) score.chords.back() = 0;
        if (s == Section::Outro) score.chords.back() = 0;
        if (s == Section::Intro || s == Section::Outro) continue;

        const bool isBridge = s == Section::Bridge;
        const bool repeat = isBridge ? bridgeHeard : verseHeard;
        (isBridge ? bridgeHeard : verseHeard) = true;
        std::vector<Note> notes = isBridge ? bridge : verse;
        const double lastBar = (kPhraseBars - 1) * 4.0;
        if (s == Section::Answer) {
            std::erase_if(notes, [&](const Note& n) { return n.start >= lastBar; });
            for (Note n : ending) {
                n.start += lastBar;
                notes.push_back(n);
            }
        } else if (s == Section::Verse) {
            notes.back().step = 4;  // an open end, on the fifth
        }
        for (Note n : notes) {
            n.start += first * 4;
            score.melody.push_back(n);
            // The returning phrase gets a diatonic third below on its longer notes.
            if (repeat && n.length >= 1.0) score.harmony.push_back({n.start, n.length, n.step - 2});
        }
    }
    return score;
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
            return env * (std::sin(p) + 0.18 * std::sin(2 * p) + 0.05 * std::sin(3 * p) +
                          0.03 * noise.Next());
        }
        case Voice::Pluck: {
            double env = std::exp(-time * 5.0) * std::min(1.0, time / 0.004);
            double tri = 2.0 / 3.141592653589793 * std::asin(std::sin(phase));
            return env * (0.7 * tri + 0.3 * std::sin(2 * phase) * std::exp(-time * 12));
        }
    }
    return 0.0;
}

void RenderNote(Track& t, const TuneDesign& d, const Note& n, double secondsPerBeat, double gain,
                Noise& noise) {
    double freq = NoteFrequency(MelodyPitch(d, n.step));
    double length = n.length * secondsPerBeat;
    double tail = d.melodyVoice == Voice::Flute ? 0.2 : 1.2;
    size_t start = static_cast<size_t>(n.start * secondsPerBeat * t.rate);
    size_t count = static_cast<size_t>((length + tail) * t.rate);
    for (size_t i = 0; i < count; ++i) {
        double time = static_cast<double>(i) / t.rate;
        double release = time > length + tail - 0.05 ? (length + tail - time) / 0.05 : 1.0;
        t.Add(start + i,
              gain * release * VoiceSample(d.melodyVoice, kTau * freq * time, time, length, noise));
    }
}

void RenderBass(Track& t, const TuneDesign& d, const std::vector<int>& chords,
                double secondsPerBeat) {
    for (size_t bar = 0; bar < chords.size(); ++bar) {
        int pitch = ScalePitch(d, chords[bar]) - 24;
        if (pitch < 36) pitch += 12;
        for (int beat : {0, 2}) {
            double freq = NoteFrequency(pitch + (beat == 2 && bar % 2 == 1 ? 7 : 0));
            double length = 1.8 * secondsPerBeat;
            size_t start = static_cast<size_t>((static_cast<double>(bar) * 4 + beat) *
                                               secondsPerBeat * t.rate);
            size_t count = static_cast<size_t>((length + 0.1) * t.rate);
            for (size_t i = 0; i < count; ++i) {
                double time = static_cast<double>(i) / t.rate;
                double env = Adsr(time, length, 0.02, 0.3, 0.6, 0.1);
                double s = std::sin(kTau * freq * time);
                t.Add(start + i, 0.26 * env * std::tanh(1.4 * s));
            }
        }
    }
}

// A sustained triad under each bar: slow attack and release so the chords
// swell and overlap instead of starting hard.
void RenderPad(Track& t, const TuneDesign& d, const std::vector<int>& chords,
               double secondsPerBeat) {
    const double barSeconds = 4 * secondsPerBeat;
    const double attack = 0.5;
    const double release = 0.8;
    for (size_t bar = 0; bar < chords.size(); ++bar) {
        size_t start = static_cast<size_t>(static_cast<double>(bar) * barSeconds * t.rate);
        size_t count = static_cast<size_t>((barSeconds + release) * t.rate);
        for (int tone : {0, 2, 4}) {
            double freq = NoteFrequency(ScalePitch(d, chords[bar] + tone) - 12);
            for (size_t i = 0; i < count; ++i) {
                double time = static_cast<double>(i) / t.rate;
                double env = Adsr(time, barSeconds, attack, 0.5, 0.8, release);
                double p = kTau * freq * time;
                t.Add(start + i, 0.035 * env * (std::sin(p) + 0.25 * std::sin(2 * p)));
            }
        }
    }
}

void RenderArpeggio(Track& t, const TuneDesign& d, const std::vector<int>& chords,
                    double secondsPerBeat) {
    // Eighth notes over the chord, soft sine, an octave below the melody.
    const int pattern[8] = {0, 2, 4, 2, 7, 4, 2, 4};
    for (size_t bar = 0; bar < chords.size(); ++bar) {
        for (int e = 0; e < 8; ++e) {
            double freq = NoteFrequency(ScalePitch(d, chords[bar] + pattern[e]));
            size_t start = static_cast<size_t>((static_cast<double>(bar) * 4 + e * 0.5) *
                                               secondsPerBeat * t.rate);
            size_t count = static_cast<size_t>(0.9 * secondsPerBeat * t.rate);
            for (size_t i = 0; i < count; ++i) {
                double time = static_cast<double>(i) / t.rate;
                double env = std::min(1.0, time / 0.01) * std::exp(-time * 4.0);
                t.Add(start + i, 0.07 * env * std::sin(kTau * freq * time));
            }
        }
    }
}

void RenderShaker(Track& t, int bars, double secondsPerBeat, Noise& noise) {
    StateVariableFilter filter;
    filter.Set(5000, 1.0, t.rate);
    for (int e = 0; e < bars * 8; ++e) {
        double gain = e % 2 == 1 ? 0.05 : 0.03;
        size_t start = static_cast<size_t>(e * 0.5 * secondsPerBeat * t.rate);
        size_t count = static_cast<size_t>(0.06 * t.rate);
        for (size_t i = 0; i < count; ++i) {
            double time = static_cast<double>(i) / t.rate;
            t.Add(start + i, gain * std::exp(-time * 60) * filter.High(noise.Next()));
        }
    }
}

std::vector<TuneDesign> MakeTunes() {
    using S = Section;
    std::vector<TuneDesign> tunes;
    TuneDesign a;
    a.seed = 7;
    a.tempo = 96;
    a.root = 60;                   // C major
    a.progression = {0, 5, 3, 4};  // I vi IV V
    a.bridge = {3, 4, 2, 5};       // IV V iii vi
    a.form = {S::Intro, S::Verse, S::Answer, S::Bridge, S::Verse, S::Answer, S::Outro};
    a.melodyVoice = Voice::MusicBox;
    tunes.push_back(a);

    TuneDesign b;
    b.seed = 19;
    b.tempo = 80;
    b.root = 57;  // A minor
    b.minor = true;
    b.progression = {0, 5, 2, 6};  // i VI III VII
    b.bridge = {3, 0, 5, 4};       // iv i VI v
    b.form = {S::Intro, S::Verse, S::Answer, S::Bridge, S::Answer, S::Outro};
    b.melodyVoice = Voice::Flute;
    tunes.push_back(b);

    TuneDesign c;
    c.seed = 31;
    c.tempo = 108;
    c.root = 65;                   // F major
    c.progression = {0, 5, 1, 4};  // I vi ii V
    c.bridge = {3, 0, 4, 5};       // IV I V vi
    c.form = {S::Intro, S::Verse, S::Answer, S::Bridge, S::Verse, S::Bridge, S::Answer, S::Outro};
    c.melodyVoice = Voice::Pluck;
    c.shaker = true;
    tunes.push_back(c);
    return tunes;
}

}  // namespace

int SectionBars(Section s) {
    return s == Section::Intro || s == Section::Outro ? kFrameBars : kPhraseBars;
}

int TuneBars(const TuneDesign& design) {
    int bars = 0;
    for (Section s : design.form) bars += SectionBars(s);
    return bars;
}

const std::vector<TuneDesign>& TuneDesigns() {
    static const std::vector<TuneDesign> tunes = MakeTunes();
    return tunes;
}

Track RenderTune(const TuneDesign& d) {
    double secondsPerBeat = 60.0 / d.tempo;
    int bars = TuneBars(d);
    double seconds = bars * 4 * secondsPerBeat + 2.5;
    Track t(kMusicRate, seconds);
    Noise rng(d.seed);
    Noise breath(d.seed + 1000);
    if (!d.progression.empty()) {
        Score score = Compose(d, rng);
        for (const Note& n : score.melody) RenderNote(t, d, n, secondsPerBeat, 0.3, breath);
        for (const Note& n : score.harmony) RenderNote(t, d, n, secondsPerBeat, 0.13, breath);
        RenderBass(t, d, score.chords, secondsPerBeat);
        RenderPad(t, d, score.chords, secondsPerBeat);
        RenderArpeggio(t, d, score.chords, secondsPerBeat);
    }
    if (d.shaker) RenderShaker(t, bars, secondsPerBeat, breath);
    t.Echo(secondsPerBeat * 0.75, 0.28, 0.3);
    t.Normalise(0.7);
    t.Fade(1.5, 3.0);
    return t;
}

}  // namespace sounds
