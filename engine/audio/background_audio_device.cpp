/*
 * Stands in for a real audio device while a worker thread opens it, then forwards to it. The
 * thread stores its results and sets done_; poll() sees that, joins the thread, adopts the device
 * or a silent one, and starts the sounds that queued up. Clips opened in the meantime are Deferred
 * objects that keep their file until first played. Voices handed out while waiting keep their own
 * channel and serial, so stop, volume and query calls go through waiting_ even after the device
 * has taken over.
 */
#include "engine/audio/background_audio_device.h"

#include <algorithm>
#include <chrono>

#include "engine/audio/clip_info.h"
#include "engine/audio/silent_audio_device.h"
#include "engine/core/log.h"

namespace engine {

namespace {
// A monotonic clock, so a change of the system time cannot alter the age of a waiting sound.
double steadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
}  // namespace

// A clip loaded while the device was opening: its file, decoded by the real device the
// first time it plays.
class BackgroundAudioDevice::Deferred : public AudioSamples {
public:
    Deferred(std::unique_ptr<FileStream> file, double length)
        : file_(std::move(file)), length_(length) {}

    double length() const { return length_; }
    // Decoded once; nullptr (logged once) when the device refuses it.
    const AudioSamples* real(AudioDevice& device) {
        // The first call moves file_ away, so later calls return the stored result, including null
        // after a failure.
        if (!file_) return real_.get();
        std::string error;
        // This length is dropped; the clip already got one when it was opened.
        double length = 0;
        real_ = device.openClip(std::move(file_), length, error);
        if (!real_) log::error("audio: a sound loaded before the device opened cannot be decoded: " +
                               error);
        return real_.get();
    }

private:
    std::unique_ptr<FileStream> file_;  // until decoded
    double length_;
    std::unique_ptr<AudioSamples> real_;
};

BackgroundAudioDevice::BackgroundAudioDevice(Opener open, std::function<void()> settled,
                                             bool startLater)
    : open_(std::move(open)), settled_(std::move(settled)) {
    if (!startLater) start();
}

void BackgroundAudioDevice::start() {
    if (!open_) return;  // started already
    thread_ = std::thread([this, open = std::move(open_), settled = std::move(settled_)] {
        opened_ = open(error_, note_);
        // The release pairs with the acquire in poll(): once that reads true, opened_, error_ and
        // note_ are visible to the engine's thread.
        done_.store(true, std::memory_order_release);
        // Runs after done_ is set, so a loop woken by it finds the result at its next poll().
        if (settled) settled();
    });
    // A moved-from std::function has an unspecified value; clearing it makes the test at the top
    // reliable for a second start().
    open_ = nullptr;
}

BackgroundAudioDevice::~BackgroundAudioDevice() {
    // The thread writes to members, so it must end before they go. It is not joinable if it never
    // started or poll() has joined it.
    if (thread_.joinable()) thread_.join();
    // Sounds still waiting were never started; the real device goes with its own.
    waiting_.clear();
}

void BackgroundAudioDevice::poll() {
    if (adopted_) {
        // Sounds that waited and have since ended are forgotten.
        if (!waiting_.empty())
            std::erase_if(waiting_, [&](const Waiting& w) { return !device_->isPlaying(w.started); });
        return;
    }
    if (!done_.load(std::memory_order_acquire)) return;
    // done_ is set before settled() runs, so this may wait for that callback to return.
    thread_.join();
    adopted_ = true;
    if (opened_) {
        device_ = std::move(opened_);
        if (!note_.empty()) log::info(note_);
    } else {
        log::error(error_.empty() ? std::string("audio: cannot open the audio device") : error_);
        log::info("audio: no audio device; running silently");
        device_ = std::make_unique<SilentAudioDevice>();
    }
    startWaiting();
}

bool BackgroundAudioDevice::isSilent() const {
    return adopted_ && device_->isSilent();
}

std::unique_ptr<AudioSamples> BackgroundAudioDevice::loadClip(std::span<const std::uint8_t> bytes,
                                                              double& lengthSeconds,
                                                              std::string& error) {
    if (adopted_) return device_->loadClip(bytes, lengthSeconds, error);
    // The bytes are copied because the deferred clip needs them after this call, when the caller's
    // span may be gone.
    return openClip(
        std::make_unique<MemoryFileStream>(std::vector<std::uint8_t>(bytes.begin(), bytes.end())),
        lengthSeconds, error);
}

std::unique_ptr<AudioSamples> BackgroundAudioDevice::openClip(std::unique_ptr<FileStream> file,
                                                              double& lengthSeconds,
                                                              std::string& error) {
    if (adopted_) return device_->openClip(std::move(file), lengthSeconds, error);
    // The real device refuses what this does not recognise, as the silent one does.
    ClipInfo info;
    if (!readClipInfo(*file, info, error)) return nullptr;
    lengthSeconds = info.lengthSeconds();
    return std::make_unique<Deferred>(std::move(file), lengthSeconds);
}

// Needs device_ to be set, so it is called only once the device is adopted. Samples that are not
// Deferred pass through unchanged.
const AudioSamples* BackgroundAudioDevice::realSamples(const AudioSamples& samples) {
    // A deferred clip belongs to this device; the const is the interface's.
    if (auto* d = dynamic_cast<const Deferred*>(&samples))
        return const_cast<Deferred*>(d)->real(*device_);
    return &samples;
}

AudioVoice BackgroundAudioDevice::play(const AudioSamples& samples, float volume, bool loop) {
    // Lets a sound asked for just after the opening ended go straight to the device, behind those
    // that were already waiting.
    poll();
    if (adopted_) {
        const AudioSamples* real = realSamples(samples);
        return real ? device_->play(*real, volume, loop) : AudioVoice{};
    }
    const auto* d = dynamic_cast<const Deferred*>(&samples);
    // The entry holds a bare pointer, so the clip must stay alive until the sound has started or
    // been stopped.
    Waiting w{nextSerial_++, &samples, volume, loop, steadySeconds(), d ? d->length() : 0, {}};
    waiting_.push_back(w);
    return AudioVoice{kWaitingChannel, w.serial};
}

void BackgroundAudioDevice::startWaiting() {
    // One time serves the whole batch. If the device arrives at 12.0, a 2 s sound asked for at
    // 10.0 is dropped; had it arrived at 11.5, the sound would be played, with no offset into the
    // clip.
    const double now = steadySeconds();
    std::erase_if(waiting_, [&](Waiting& w) {
        // A sound that would be over by now is dropped; the others start late.
        if (!w.loop && w.length > 0 && now - w.askedAt >= w.length) return true;
        const AudioSamples* real = realSamples(*w.samples);
        w.samples = nullptr;
        if (real) w.started = device_->play(*real, w.volume, w.loop);
        // Entries that could not start are removed; the rest stay, linking the voice given out
        // earlier to the device's own.
        return !w.started.valid();
    });
}

// The pointer holds only until waiting_ next changes. Null means the sound was stopped, dropped or
// forgotten.
BackgroundAudioDevice::Waiting* BackgroundAudioDevice::waiting(AudioVoice voice) {
    for (Waiting& w : waiting_)
        if (w.serial == voice.serial) return &w;
    return nullptr;
}

const BackgroundAudioDevice::Waiting* BackgroundAudioDevice::waiting(AudioVoice voice) const {
    for (const Waiting& w : waiting_)
        if (w.serial == voice.serial) return &w;
    return nullptr;
}

void BackgroundAudioDevice::stop(AudioVoice voice) {
    if (voice.channel != kWaitingChannel) {
        if (adopted_) device_->stop(voice);
        return;
    }
    if (Waiting* w = waiting(voice); w && w->started.valid()) device_->stop(w->started);
    std::erase_if(waiting_, [&](const Waiting& w) { return w.serial == voice.serial; });
}

void BackgroundAudioDevice::setVolume(AudioVoice voice, float volume) {
    if (voice.channel != kWaitingChannel) {
        if (adopted_) device_->setVolume(voice, volume);
        return;
    }
    if (Waiting* w = waiting(voice)) {
        // Kept even before the sound starts, because startWaiting() plays it at this volume.
        w->volume = volume;
        if (w->started.valid()) device_->setVolume(w->started, volume);
    }
}

bool BackgroundAudioDevice::isPlaying(AudioVoice voice) const {
    if (voice.channel != kWaitingChannel) return adopted_ && device_->isPlaying(voice);
    const Waiting* w = waiting(voice);
    if (!w) return false;
    // Answering true during the wait keeps AudioSystem from forgetting its voice, which holds the
    // clip that `samples` points into.
    return w->started.valid() ? device_->isPlaying(w->started) : true;
}

}  // namespace engine
