/*
 * Implements the sample-level tools: whole-buffer passes over a track, a stateless envelope and a
 * filter that carries its state from one sample to the next.
 */
#include "synth.h"

#include <algorithm>

namespace sounds {

void Track::Normalise(double peak) {
    float loudest = 0.0f;
    for (float s : samples) loudest = std::max(loudest, std::fabs(s));
    // A silent or empty track stays as it is, which avoids dividing by zero.
    if (loudest <= 0.0f) return;
    float k = static_cast<float>(peak) / loudest;
    for (float& s : samples) s *= k;
}

void Track::Fade(double in, double out) {
    size_t n = samples.size();
    size_t fadeIn = std::min(n, static_cast<size_t>(in * rate));
    size_t fadeOut = std::min(n, static_cast<size_t>(out * rate));
    for (size_t i = 0; i < fadeIn; ++i)
        samples[i] *= static_cast<float>(i) / static_cast<float>(fadeIn);
    for (size_t i = 0; i < fadeOut; ++i)
        samples[n - 1 - i] *= static_cast<float>(i) / static_cast<float>(fadeOut);
}

// Builds the repeats in a separate buffer, so the dry signal stays unchanged until the final mix.
// Each wet sample feeds the one `d` later: with feedback 0.28 the repeats have levels 0.28, then
// 0.0784, before `mix`. The track is not lengthened, so repeats past its end are dropped.
void Track::Echo(double delay, double feedback, double mix) {
    size_t d = static_cast<size_t>(delay * rate);
    if (d == 0 || d >= samples.size()) return;
    std::vector<float> wet(samples.size(), 0.0f);
    for (size_t i = d; i < samples.size(); ++i) {
        wet[i] = static_cast<float>((samples[i - d] + wet[i - d]) * feedback);
    }
    for (size_t i = 0; i < samples.size(); ++i) samples[i] += static_cast<float>(wet[i] * mix);
}

double Adsr(double t, double hold, double attack, double decay, double sustain, double release) {
    if (t < 0) return 0.0;
    double level;
    if (t < attack) {
        level = t / attack;
    } else if (t < attack + decay) {
        level = 1.0 - (1.0 - sustain) * (t - attack) / decay;
    } else {
        level = sustain;
    }
    if (t > hold) {
        double r = (t - hold) / release;
        if (r >= 1.0) return 0.0;
        // Release starts from the level reached at `hold`, even mid-attack: attack 0.5 and hold
        // 0.25 give 0.5. Passing `hold + 1.0` keeps the inner call out of this branch, so it
        // recurses only once.
        double atHold = Adsr(hold, hold + 1.0, attack, decay, sustain, release);
        level = atHold * (1.0 - r);
    }
    return level;
}

void StateVariableFilter::Set(double cutoff, double q, int rate) {
    // The Chamberlin filter is only stable well below the Nyquist frequency,
    // so the cutoff is kept under an eighth of the sample rate.
    f = 2.0 * std::sin(3.141592653589793 * std::clamp(cutoff, 10.0, rate * 0.12) / rate);
    damp = 1.0 / std::max(q, 0.5);
}

// The order matters: low uses the previous band, high the new low, and band the new high. Low,
// Band and High each advance the state, so call just one of them per input sample.
void StateVariableFilter::Step(double in) {
    low += f * band;
    high = in - low - damp * band;
    band += f * high;
}

double StateVariableFilter::Low(double in) {
    Step(in);
    return low;
}

double StateVariableFilter::Band(double in) {
    Step(in);
    return band;
}

double StateVariableFilter::High(double in) {
    Step(in);
    return high;
}

}  // namespace sounds
