// Building blocks for synthesised sounds: a mono buffer, oscillators,
// envelopes, filters and a seeded noise source.
#pragma once

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace sounds {

constexpr double kTau = 6.283185307179586;

// Mono samples at a fixed rate.
struct Track {
    int rate = 44100;
    std::vector<float> samples;

    Track(int sampleRate, double seconds)
        : rate(sampleRate), samples(static_cast<size_t>(seconds * sampleRate), 0.0f) {}

    double Seconds() const { return static_cast<double>(samples.size()) / rate; }
    // Adds `value` to sample `index`; indexes past the end are ignored.
    void Add(size_t index, double value) {
        if (index < samples.size()) samples[index] += static_cast<float>(value);
    }
    // Scales the track so that its loudest sample is `peak`.
    void Normalise(double peak);
    // Fades in over `in` seconds and out over `out` seconds.
    void Fade(double in, double out);
    // A feedback echo: `delay` seconds, `feedback` and `mix` in 0..1.
    void Echo(double delay, double feedback, double mix);
};

// Uniform noise in [-1, 1] from std::mt19937 (standardised output, so the same
// seed gives the same sound everywhere).
class Noise {
public:
    explicit Noise(std::uint32_t seed) : engine(seed) {}
    double Next() { return static_cast<double>(engine()) / 2147483648.0 - 1.0; }
    // Uniform integer in [0, n).
    int Below(int n) { return static_cast<int>(engine() % static_cast<std::uint32_t>(n)); }

private:
    std::mt19937 engine;
};

// Frequency of a MIDI note number (69 = A4 = 440 Hz).
inline double NoteFrequency(double midi) {
    return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0);
}

// Attack-decay-sustain-release level at `t` seconds into a note held for `hold` seconds.
double Adsr(double t, double hold, double attack, double decay, double sustain, double release);

// Resonant state-variable filter (Chamberlin), run sample by sample.
class StateVariableFilter {
public:
    // `cutoff` in Hz, `q` the resonance (0.5 = gentle, 5 = ringing).
    void Set(double cutoff, double q, int rate);
    double Low(double in);
    double Band(double in);
    double High(double in);

private:
    void Step(double in);
    double f = 0.1;
    double damp = 1.0;
    double low = 0.0;
    double band = 0.0;
    double high = 0.0;
};

}  // namespace sounds
