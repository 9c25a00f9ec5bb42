/*
 * Synthesises short sounds by summing decaying sines, filtered noise and bell tones into a track.
 * Each public function creates its own track and seeded noise source, adds its layers at set
 * times, then fades and normalises. Normalising comes last, so the layer gains matter mainly in
 * proportion to each other. The helpers take start times in seconds and add to what is already
 * there, which lets layers overlap.
 */
#include "effects.h"

#include <cmath>

namespace sounds {

namespace {

// A short decaying sine "tick" at `freq` Hz starting at `start` seconds.
void Tick(Track& t, double start, double freq, double decay, double gain) {
    // Runs for eight decay constants, where the level is down to about 0.0003 of the start, so the
    // cut is not heard. A decay of 0.006 lasts 48 ms.
    size_t s = static_cast<size_t>(start * t.rate);
    size_t n = static_cast<size_t>(decay * 8 * t.rate);
    for (size_t i = 0; i < n; ++i) {
        double time = static_cast<double>(i) / t.rate;
        t.Add(s + i, gain * std::exp(-time / decay) * std::sin(kTau * freq * time));
    }
}

// A burst of filtered noise: band-pass centred on `freq`, exponential decay.
void NoiseBurst(Track& t, Noise& noise, double start, double length, double freq, double q,
                double gain) {
    // A fresh filter per burst keeps the ringing of an earlier one out. The noise source is shared
    // and moves on, so bursts in one effect differ.
    StateVariableFilter filter;
    filter.Set(freq, q, t.rate);
    size_t s = static_cast<size_t>(start * t.rate);
    size_t n = static_cast<size_t>(length * t.rate);
    for (size_t i = 0; i < n; ++i) {
        double time = static_cast<double>(i) / t.rate;
        // The decay constant is a quarter of the length, so the burst ends at about 2% of its
        // gain.
        t.Add(s + i, gain * std::exp(-time / (length * 0.25)) * filter.Band(noise.Next()));
    }
}

// A bell-like tone: two-operator FM with a decaying modulation index.
void Bell(Track& t, double start, double freq, double length, double gain) {
    size_t s = static_cast<size_t>(start * t.rate);
    size_t n = static_cast<size_t>(length * t.rate);
    for (size_t i = 0; i < n; ++i) {
        double time = static_cast<double>(i) / t.rate;
        // A 4 ms ramp avoids a click at the strike. The decay scales with the length, so any bell
        // ends near 4% of its level.
        double env = std::exp(-time * 3.2 / length) * std::min(1.0, time / 0.004);
        // The index drops from 2.2 to about 0.11 after half a second: a bright strike that thins
        // to a nearly pure tone. The modulator's ratio of 3.5 is not a whole number, which gives
        // the inharmonic partials of a bell.
        double index = 2.2 * std::exp(-time * 6.0);
        double mod = index * std::sin(kTau * freq * 3.5 * time);
        t.Add(s + i, gain * env * std::sin(kTau * freq * time + mod));
    }
}

}  // namespace

Track TurnSound() {
    Track t(kEffectRate, 0.24);
    Noise noise(11);
    StateVariableFilter filter;
    size_t n = static_cast<size_t>(0.19 * t.rate);
    for (size_t i = 0; i < n; ++i) {
        double time = static_cast<double>(i) / t.rate;
        double u = time / 0.19;
        // The centre climbs with the square of the progress, from 500 through 1150 halfway to 3100
        // Hz. One filter is retuned for each sample, so its state carries on through the sweep.
        filter.Set(500 + 2600 * u * u, 2.2, t.rate);
        // The exponent moves the peak forward to about 37% of the whoosh; the level is close to
        // zero at both ends.
        double env = std::sin(3.14159 * std::pow(u, 0.7));
        t.Add(i, 0.6 * env * filter.Band(noise.Next()));
    }
    // The ticks land 15 ms before the whoosh ends, so the two join without a gap.
    Tick(t, 0.175, 1900, 0.006, 0.5);
    Tick(t, 0.175, 240, 0.012, 0.45);
    t.Fade(0.002, 0.02);
    t.Normalise(0.8);
    return t;
}

// Two notes a fifth apart, the second starting 40 ms before the first is over, with one quiet
// noise burst across both.
Track SwapSound() {
    Track t(kEffectRate, 0.26);
    Noise noise(22);
    const double starts[] = {0.0, 0.1};
    const double pitches[] = {587.3, 880.0};
    for (int k = 0; k < 2; ++k) {
        size_t s = static_cast<size_t>(starts[k] * t.rate);
        size_t n = static_cast<size_t>(0.14 * t.rate);
        double phase = 0.0;
        for (size_t i = 0; i < n; ++i) {
            double time = static_cast<double>(i) / t.rate;
            double freq = pitches[k] * (1.0 + 0.06 * std::exp(-time * 40));
            // The pitch starts 6% sharp and settles quickly. Phase is summed step by step because
            // multiplying a changing frequency by the time would bend the pitch wrongly.
            phase += kTau * freq / t.rate;
            double env = std::min(1.0, time / 0.005) * std::exp(-time * 28);
            double tone = std::sin(phase) + 0.25 * std::sin(2 * phase);
            t.Add(s + i, 0.45 * env * tone);
        }
    }
    NoiseBurst(t, noise, 0.0, 0.22, 3000, 0.8, 0.25);
    t.Fade(0.002, 0.03);
    t.Normalise(0.75);
    return t;
}

Track VictorySound() {
    Track t(kEffectRate, 2.1);
    Noise noise(33);
    // C major arpeggio rising to the octave, then the chord rings.
    const double arpeggio[] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i) {
        Bell(t, 0.12 * i, NoteFrequency(arpeggio[i]), 0.5, 0.35);
    }
    // The chord enters while the last arpeggio notes still ring and ends at 2.05 s, inside the 2.1
    // s track. The low 60 is a little louder to carry the rest.
    for (double note : {72.0, 76.0, 79.0, 84.0, 60.0}) {
        Bell(t, 0.5, NoteFrequency(note), 1.55, note < 64 ? 0.3 : 0.22);
    }
    // Sparkles: high pings scattered over the chord.
    for (int i = 0; i < 14; ++i) {
        // Maps noise from -1..1 to 0..1, so pings start between 0.5 and 1.6 s.
        double start = 0.5 + 1.1 * (noise.Next() * 0.5 + 0.5);
        double note = 96 + 2 * noise.Below(6);
        Bell(t, start, NoteFrequency(note), 0.25, 0.06);
    }
    // The echo goes in before the fade so that its repeats are faded too, and before normalising
    // because it can raise the peak.
    t.Echo(0.17, 0.3, 0.35);
    t.Fade(0.002, 0.3);
    t.Normalise(0.8);
    return t;
}

Track ShutterSound() {
    Track t(kEffectRate, 0.3);
    Noise noise(44);
    // Opening click, the blades travelling, then the closing click.
    NoiseBurst(t, noise, 0.0, 0.03, 3200, 3.0, 1.0);
    Tick(t, 0.0, 1200, 0.004, 0.4);
    // Much quieter than the clicks on either side, and lower, so it fills the gap without blurring
    // them.
    NoiseBurst(t, noise, 0.02, 0.07, 900, 1.0, 0.25);
    NoiseBurst(t, noise, 0.11, 0.04, 2600, 3.0, 1.0);
    Tick(t, 0.11, 700, 0.006, 0.5);
    t.Fade(0.0005, 0.05);
    t.Normalise(0.8);
    return t;
}

Track ClickSound() {
    Track t(kEffectRate, 0.07);
    Noise noise(55);
    // Two ticks an octave apart; the upper one dies more than twice as fast, leaving only the
    // lower.
    Tick(t, 0.0, 1350, 0.007, 0.7);
    Tick(t, 0.0, 2700, 0.003, 0.3);
    NoiseBurst(t, noise, 0.0, 0.012, 5000, 1.0, 0.3);
    t.Fade(0.0005, 0.02);
    t.Normalise(0.7);
    return t;
}

}  // namespace sounds
