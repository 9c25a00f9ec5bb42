/*
 * Keeps one list of voices for all sources and drives the device from it. Both kinds of play
 * request end in start(), which notes the real time and hands the samples to the device. Whether a
 * sound still plays is then worked out from that time and the clip's length, not asked of the
 * device. endFrame sweeps the list, so an ended voice can stay in it for a while.
 */
#include "engine/audio/audio_system.h"

#include <algorithm>

#include "engine/audio/audio_source.h"
#include "engine/audio/silent_audio_device.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine {
namespace {

// 0..1; NaN counts as silence.
float unitVolume(float v) {
    // The comparison is false for NaN, which therefore becomes 0 instead of reaching std::min; 1.5
    // gives 1 and -0.2 gives 0.
    return v > 0 ? std::min(v, 1.0f) : 0.0f;
}

double now(const AudioSource& source) {
    const Engine* e = source.engine();
    return e ? e->time().realtimeSinceStartup : 0;
}

}  // namespace

AudioSystem::AudioSystem(std::unique_ptr<AudioDevice> device) : device_(std::move(device)) {
    if (!device_) device_ = std::make_unique<SilentAudioDevice>();
    if (device_->isSilent()) log::info("audio: no audio device; running silently");
    voices_.reserve(32);
}

AudioSystem::~AudioSystem() {
    // Each sound is stopped while its voice still holds the clip; voices_ is destroyed after this
    // body, and before device_.
    for (Voice& v : voices_) device_->stop(v.handle);
}

const std::string& AudioSystem::clipLabel(const AudioClip& clip) {
    static const std::string unnamed = "(unnamed clip)";
    if (!clip.path().empty()) return clip.path();
    if (!clip.name().empty()) return clip.name();
    return unnamed;
}

void AudioSystem::trace(const char* what, const AudioClip& clip, const AudioSource& source) {
    trace_.assign("audio: ");
    trace_.append(what);
    trace_.push_back(' ');
    trace_.append(clipLabel(clip));
    trace_.append(" on ");
    trace_.append(source.object().name());
    log::info(trace_);
}

void AudioSystem::play(AudioSource& source, const std::shared_ptr<AudioClip>& clip, bool loop) {
    if (!clip) return;
    // The device must be told first, since the handle goes with the erased entry. One-shots of the
    // same source keep sounding.
    for (Voice& v : voices_)
        if (v.source.get() == &source && !v.oneShot) device_->stop(v.handle);
    std::erase_if(voices_, [&](const Voice& v) { return v.source.get() == &source && !v.oneShot; });
    trace(loop ? "loop" : "play", *clip, source);
    start(source, clip, loop, false, 1);
}

void AudioSystem::playOneShot(AudioSource& source, const std::shared_ptr<AudioClip>& clip,
                              float volumeScale) {
    if (!clip) return;
    trace("one-shot", *clip, source);
    // The scale has no upper limit here; start() clamps its product with the source's volume, so
    // volume 0.5 at scale 4 plays at 1.
    start(source, clip, false, true, volumeScale > 0 ? volumeScale : 0);
}

void AudioSystem::start(AudioSource& source, const std::shared_ptr<AudioClip>& clip, bool loop,
                        bool oneShot, float volumeScale) {
    Voice v;
    v.source = Ref<AudioSource>(&source);
    v.clip = clip;
    v.start = now(source);
    v.volumeScale = volumeScale;
    v.applied = unitVolume(source.volume * volumeScale);
    v.loop = loop;
    v.oneShot = oneShot;
    // A clip without samples still gets a voice, with an empty handle, so isPlaying() follows its
    // length all the same.
    if (const AudioSamples* samples = clip->samples())
        v.handle = device_->play(*samples, v.applied, loop);
    voices_.push_back(std::move(v));
}

void AudioSystem::stop(AudioSource& source) {
    const double t = now(source);
    // One match is enough, because play() leaves a source at most one voice of its own.
    for (const Voice& v : voices_)
        if (v.source.get() == &source && !v.oneShot && sounding(v, t)) {
            trace("stop", *v.clip, source);
            break;
        }
    silence(source);
}

void AudioSystem::silence(const AudioSource& source) {
    for (Voice& v : voices_)
        if (v.source.get() == &source) device_->stop(v.handle);
    std::erase_if(voices_, [&](const Voice& v) { return v.source.get() == &source; });
}

bool AudioSystem::sounding(const Voice& v, double t) const {
    // A 2 s clip started at 10.0 still sounds at 11.9 and no longer at 12.0.
    return v.loop || t - v.start < v.clip->length();
}

bool AudioSystem::isPlaying(const AudioSource& source) const {
    const double t = now(source);
    for (const Voice& v : voices_)
        if (v.source.get() == &source && !v.oneShot) return sounding(v, t);
    return false;
}

void AudioSystem::endFrame(Engine& engine) {
    // Polled first, so that a device which has just finished opening is in use before the voices
    // are checked.
    device_->poll();
    const double t = engine.time().realtimeSinceStartup;
    std::erase_if(voices_, [&](Voice& v) {
        const AudioSource* source = v.source.get();
        if (!source) {
            device_->stop(v.handle);
            return true;
        }
        // A finished sound is forgotten once the device has let it go too, so that Stop()
        // still silences a mixer that runs a little behind the play head.
        if (!sounding(v, t) && !device_->isPlaying(v.handle)) return true;
        // The one-shot scale is applied afresh: source volume 0.5 at scale 0.5 gives 0.25. The
        // device hears of it only when the result differs from the last one sent.
        const float volume = unitVolume(source->volume * v.volumeScale);
        if (volume != v.applied) {
            v.applied = volume;
            device_->setVolume(v.handle, volume);
        }
        return false;
    });
}

}  // namespace engine
