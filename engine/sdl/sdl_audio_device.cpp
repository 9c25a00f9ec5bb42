/*
 * Plays sound clips through SDL_mixer, either decoded whole into chunks or streamed from their
 * file. A clip's header gives its length, and that length picks the route: loadChunk makes an
 * SdlSamples, loadStream an SdlStream. play finds out which kind it was given, starts it on a
 * mixer channel or on the music stream, and returns a voice made of a channel number and a serial.
 * The other calls act on a voice only while its serial is still the latest one there. The device
 * and its clips share one Session, so the mixer closes after the last of them.
 */
#include "engine/sdl/sdl_audio_device.h"

#include <SDL.h>

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/audio/clip_info.h"
#include "engine/core/log.h"
#include "engine/sdl/sdl_mixer_library.h"

namespace engine {

// Closes the mixer and SDL's audio once the device and all its chunks have gone.
struct SdlAudioDevice::Session {
    explicit Session(const MixerLibrary& library) : mix(library) {}
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;
    // Playback halts first, then the mixer closes, and only then does SDL's audio, on which the
    // mixer runs, shut down. The -1 means every channel.
    ~Session() {
        mix.HaltMusic();
        mix.HaltChannel(-1);
        mix.CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    const MixerLibrary& mix;
};

namespace {

constexpr int kFirstChannels = 16;
constexpr int kMaxChannels = 256;  // far above what a puzzle game ever plays at once

class SdlSamples : public AudioSamples {
public:
    SdlSamples(Mix_Chunk* chunk, std::shared_ptr<SdlAudioDevice::Session> session)
        : chunk_(chunk), session_(std::move(session)) {}
    // The destructor body runs before session_ is released, so the mixer is still open when the
    // chunk is freed, even if this clip holds the last reference.
    ~SdlSamples() override { session_->mix.FreeChunk(chunk_); }  // halts channels playing it
    SdlSamples(const SdlSamples&) = delete;
    SdlSamples& operator=(const SdlSamples&) = delete;

    Mix_Chunk* chunk() const { return chunk_; }
    const SdlAudioDevice::Session* session() const { return session_.get(); }

private:
    Mix_Chunk* chunk_;
    std::shared_ptr<SdlAudioDevice::Session> session_;
};

// A FileStream seen through SDL_RWops, so that the mixer's music decoder reads the file
// piece by piece as it plays (from the audio thread; nothing else reads it once loaded).
class StreamReader {
public:
    explicit StreamReader(std::unique_ptr<FileStream> file) : file_(std::move(file)) {}

    // A reader the mixer owns and closes; it reads through this object, which must outlive it.
    SDL_RWops* makeRw() {
        SDL_RWops* rw = SDL_AllocRW();
        if (!rw) return nullptr;
        rw->type = SDL_RWOPS_UNKNOWN;
        rw->size = &size;
        rw->seek = &seek;
        rw->read = &read;
        rw->write = &write;
        rw->close = &close;
        // The callbacks find their way back through this raw address, so the StreamReader must
        // stay where it is while the reader is open.
        rw->hidden.unknown.data1 = this;
        position_ = 0;
        return rw;
    }

private:
    static StreamReader& self(SDL_RWops* rw) {
        return *static_cast<StreamReader*>(rw->hidden.unknown.data1);
    }
    static Sint64 SDLCALL size(SDL_RWops* rw) {
        return static_cast<Sint64>(self(rw).file_->size());
    }
    static Sint64 SDLCALL seek(SDL_RWops* rw, Sint64 offset, int whence) {
        StreamReader& r = self(rw);
        // Any whence other than SET and CUR counts from the end of the file.
        const Sint64 base = whence == RW_SEEK_SET   ? 0
                            : whence == RW_SEEK_CUR ? r.position_
                                                    : static_cast<Sint64>(r.file_->size());
        // Refuses only targets below zero: from base 100 an offset of -100 lands on 0, while -101
        // fails. A target past the end is accepted, and it is left to readAt to deliver nothing
        // there.
        if (offset < -base) return SDL_SetError("seek before the start of the file");
        r.position_ = base + offset;
        return r.position_;
    }
    static size_t SDLCALL read(SDL_RWops* rw, void* ptr, size_t size, size_t count) {
        StreamReader& r = self(rw);
        if (size == 0 || count == 0) return 0;
        std::string error;
        const size_t got =
            r.file_->readAt(static_cast<std::uint64_t>(r.position_),
                            std::span(static_cast<std::uint8_t*>(ptr), size * count), error);
        // Zero bytes with no error text is the plain end of the file. A real failure is passed on
        // through SDL's error string, because this callback can return nothing but a count.
        if (got == 0 && !error.empty()) SDL_SetError("%s", error.c_str());
        // Only whole items count, and the position moves by those alone. If 10 bytes arrive for
        // items of 4, the result is 2 and the position advances by 8, so the 2 left over are read
        // again next time.
        const size_t whole = got / size;
        r.position_ += static_cast<Sint64>(whole * size);
        return whole;
    }
    static size_t SDLCALL write(SDL_RWops*, const void*, size_t, size_t) {
        SDL_SetError("a sound file is read-only");
        return 0;
    }
    static int SDLCALL close(SDL_RWops* rw) {
        // Frees only the SDL_RWops. The file belongs to file_ and closes with the StreamReader.
        SDL_FreeRW(rw);
        return 0;
    }

    std::unique_ptr<FileStream> file_;
    Sint64 position_ = 0;
};

// A streamed clip: its open file, which the mixer's music decoder reads as it plays. Opening
// the decoder reads only the file's header; no copy of the file is kept.
class SdlStream : public AudioSamples {
public:
    SdlStream(std::unique_ptr<FileStream> file, std::shared_ptr<SdlAudioDevice::Session> session)
        : reader_(std::move(file)), session_(std::move(session)) {}
    ~SdlStream() override {
        // The music goes first, while reader_ and session_ still exist, since the decoder reads
        // through the one and is freed through the other. music_ is null when open failed.
        if (music_) session_->mix.FreeMusic(music_);  // halts the stream if it plays this clip
    }
    SdlStream(const SdlStream&) = delete;
    SdlStream& operator=(const SdlStream&) = delete;

    // Opens the decoder over the file; false with `error` set when it cannot.
    bool open(std::string& error) {
        SDL_RWops* rw = reader_.makeRw();
        music_ = rw ? session_->mix.LoadMUS_RW(rw, 1) : nullptr;  // the music closes the reader
        if (music_) return true;
        error = Mix_GetError();
        if (error.empty()) error = "the mixer cannot stream it";
        return false;
    }
    Mix_Music* music() const { return music_; }
    const SdlAudioDevice::Session* session() const { return session_.get(); }

private:
    StreamReader reader_;
    Mix_Music* music_ = nullptr;
    std::shared_ptr<SdlAudioDevice::Session> session_;
};

// Maps 0..1 onto the mixer's 0..128, so 0.5 gives 64. Values above 1 are held at 1; negative ones
// and NaN fail the comparison and become 0.
int mixVolume(float volume) {
    const float v = volume > 0 ? std::min(volume, 1.0f) : 0.0f;
    return static_cast<int>(std::lround(v * MIX_MAX_VOLUME));
}

}  // namespace

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::open(double streamAfterSeconds) {
    std::string error, note;
    auto device = open(streamAfterSeconds, error, note);
    if (device)
        log::info(note);
    else
        log::error(error);
    return device;
}

// Each step that fails undoes the ones before it. Until the Session exists that is done by hand;
// from then on its destructor does it.
std::unique_ptr<SdlAudioDevice> SdlAudioDevice::open(double streamAfterSeconds, std::string& error,
                                                     std::string& note) {
    const MixerLibrary* mix = MixerLibrary::get(error);
    if (!mix) {
        error = "audio: " + error;
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("audio: cannot start SDL audio: ") + SDL_GetError();
        return nullptr;
    }
    if (mix->OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        error = std::string("audio: cannot open the audio device: ") + Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    // The constructor is private, so make_unique cannot reach it and a plain new is used.
    auto device = std::unique_ptr<SdlAudioDevice>(
        new SdlAudioDevice(std::make_shared<Session>(*mix), streamAfterSeconds));
    const char* driver = SDL_GetCurrentAudioDriver();
    note = std::string("audio: SDL_mixer on ") + (driver ? driver : "unknown driver") + " at " +
           std::to_string(device->frequency_) + " Hz";
    return device;
}

SdlAudioDevice::SdlAudioDevice(std::shared_ptr<Session> session, double streamAfterSeconds)
    : session_(std::move(session)), streamAfterSeconds_(streamAfterSeconds) {
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    // The format actually in use may differ from the one requested, so it is read back. The zeros
    // set above remain if the query fails, and loadChunk checks for them.
    session_->mix.QuerySpec(&frequency, &format, &channels);
    frequency_ = frequency;
    // For 16-bit stereo this is 16 / 8 * 2 = 4 bytes.
    bytesPerFrame_ = static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8) * channels;
    // One serial slot for each channel the mixer really allocated; channelCount() is the size of
    // this vector. Serials start at 1, so 0 marks a channel that has not been used.
    channelSerial_.assign(static_cast<size_t>(session_->mix.AllocateChannels(kFirstChannels)), 0);
}

// Clips that outlive the device keep the Session open, so sounds must be halted here and not left
// to its destructor.
SdlAudioDevice::~SdlAudioDevice() {
    session_->mix.HaltMusic();
    session_->mix.HaltChannel(-1);
}

std::unique_ptr<AudioSamples> SdlAudioDevice::loadClip(std::span<const std::uint8_t> bytes,
                                                       double& lengthSeconds, std::string& error) {
    // The silent device accepts exactly what this reads, so both refuse the same files.
    ClipInfo info;
    if (!readClipInfo(bytes, info, error)) return nullptr;
    // loadChunk passes the size to SDL as an int, so anything larger has to be refused before that
    // cast.
    if (bytes.size() > static_cast<size_t>(INT_MAX)) {
        error = "sound file too large";
        return nullptr;
    }
    // The comparison is strict: with a threshold of 20, a clip of exactly 20 seconds is still
    // decoded whole. A streamed clip is read long after this call returns, when the caller's span
    // may be gone, hence the copy.
    if (info.lengthSeconds() > streamAfterSeconds_) {
        lengthSeconds = info.lengthSeconds();
        return loadStream(std::make_unique<MemoryFileStream>(
                              std::vector<std::uint8_t>(bytes.begin(), bytes.end())),
                          error);
    }
    return loadChunk(bytes, info, lengthSeconds, error);
}

std::unique_ptr<AudioSamples> SdlAudioDevice::openClip(std::unique_ptr<FileStream> file,
                                                       double& lengthSeconds, std::string& error) {
    ClipInfo info;
    if (!readClipInfo(*file, info, error)) return nullptr;
    if (info.lengthSeconds() > streamAfterSeconds_) {
        // The length comes from the header, since a streamed clip is not decoded here and has no
        // decoded size to measure.
        lengthSeconds = info.lengthSeconds();
        return loadStream(std::move(file), error);
    }
    std::vector<std::uint8_t> bytes;
    if (!readWhole(*file, bytes, error)) return nullptr;
    // The bytes are all in memory now, so the file is closed before decoding starts.
    file.reset();
    if (bytes.size() > static_cast<size_t>(INT_MAX)) {
        error = "sound file too large";
        return nullptr;
    }
    return loadChunk(bytes, info, lengthSeconds, error);
}

std::unique_ptr<AudioSamples> SdlAudioDevice::loadChunk(std::span<const std::uint8_t> bytes,
                                                        const ClipInfo& info, double& lengthSeconds,
                                                        std::string& error) {
    // SDL reads the caller's bytes in place. That is enough because LoadWAV_RW decodes everything
    // before it returns, and its argument 1 makes it close the reader even on failure.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    Mix_Chunk* chunk = rw ? session_->mix.LoadWAV_RW(rw, 1) : nullptr;
    if (!chunk) {
        error = Mix_GetError();
        if (error.empty()) error = "the mixer cannot decode it";
        return nullptr;
    }
    // The chunk is already in the mixer's output format, so its byte count gives the length:
    // 352800 bytes at 4 per frame are 88200 frames, or 2 seconds at 44100 Hz. The header's figure
    // stands in when the format is unknown.
    lengthSeconds = bytesPerFrame_ > 0 && frequency_ > 0
                        ? static_cast<double>(chunk->alen) / bytesPerFrame_ / frequency_
                        : info.lengthSeconds();
    return std::make_unique<SdlSamples>(chunk, session_);
}

std::unique_ptr<AudioSamples> SdlAudioDevice::loadStream(std::unique_ptr<FileStream> file,
                                                         std::string& error) {
    auto stream = std::make_unique<SdlStream>(std::move(file), session_);
    if (!stream->open(error)) return nullptr;
    return stream;
}

// Returns the lowest idle channel. When all are busy the number doubles up to kMaxChannels: with
// 16 busy it asks for 32 and returns 16, the first new one. Returns -1 at the limit or when the
// mixer allocates no more.
int SdlAudioDevice::freeChannel() {
    const int count = channelCount();
    for (int i = 0; i < count; ++i)
        if (!session_->mix.Playing(i)) return i;
    if (count >= kMaxChannels) return -1;
    const int grown = session_->mix.AllocateChannels(std::min(count * 2, kMaxChannels));
    if (grown <= count) return -1;
    // channelSerial_ must grow together with the mixer's channels, because channelCount() and the
    // indexing in play and owns rely on its size.
    channelSerial_.resize(static_cast<size_t>(grown), 0);
    return count;
}

AudioVoice SdlAudioDevice::play(const AudioSamples& samples, float volume, bool loop) {
    if (const auto* stream = dynamic_cast<const SdlStream*>(&samples)) {
        // A clip belongs to the mixer session that loaded it, so one from another device gets an
        // empty voice.
        if (stream->session() != session_.get()) return {};
        session_->mix.VolumeMusic(mixVolume(volume));
        // The two calls count differently: 1 plays music once, while PlayChannel below takes 0
        // extra repeats for the same thing. For both, -1 loops without end.
        if (session_->mix.PlayMusic(stream->music(), loop ? -1 : 1) < 0) {
            log::error(std::string("audio: the mixer refused a stream: ") + Mix_GetError());
            return {};
        }
        // Overwriting the serial disowns the voice of the stream that played before. Streams and
        // channels draw from one counter, so no two voices share a serial.
        streamSerial_ = nextSerial_++;
        return AudioVoice{kStreamChannel, streamSerial_};
    }
    const auto* s = dynamic_cast<const SdlSamples*>(&samples);
    if (!s || s->session() != session_.get()) return {};
    const int channel = freeChannel();
    if (channel < 0) {
        log::error("audio: all " + std::to_string(channelCount()) +
                   " mixer channels are busy; a sound is left out");
        return {};
    }
    session_->mix.Volume(channel, mixVolume(volume));
    if (session_->mix.PlayChannel(channel, s->chunk(), loop ? -1 : 0) < 0) {
        log::error(std::string("audio: the mixer refused a sound: ") + Mix_GetError());
        return {};
    }
    const std::uint64_t serial = nextSerial_++;
    channelSerial_[static_cast<size_t>(channel)] = serial;
    return AudioVoice{channel, serial};
}

// Tells whether the voice is still the latest one started in its place. If channel 3 was given
// serial 7 and later 9, the voice {3, 7} is stale, and stopping it leaves the newer sound alone.
// The range check has to come before the indexing.
bool SdlAudioDevice::owns(AudioVoice voice) const {
    if (isStreamed(voice)) return streamSerial_ != 0 && voice.serial == streamSerial_;
    return voice.valid() && voice.channel < channelCount() &&
           channelSerial_[static_cast<size_t>(voice.channel)] == voice.serial;
}

void SdlAudioDevice::stop(AudioVoice voice) {
    if (!owns(voice)) return;
    if (isStreamed(voice)) {
        session_->mix.HaltMusic();
    } else {
        session_->mix.HaltChannel(voice.channel);
    }
}

void SdlAudioDevice::setVolume(AudioVoice voice, float volume) {
    if (!owns(voice)) return;
    if (isStreamed(voice)) {
        session_->mix.VolumeMusic(mixVolume(volume));
    } else {
        session_->mix.Volume(voice.channel, mixVolume(volume));
    }
}

bool SdlAudioDevice::isPlaying(AudioVoice voice) const {
    // A finished sound keeps its serial until the channel is used again, so an owned voice may
    // well be silent and the mixer still has to be asked.
    if (!owns(voice)) return false;
    const MixerLibrary& mix = session_->mix;
    return isStreamed(voice) ? mix.PlayingMusic() != 0 : mix.Playing(voice.channel) != 0;
}

}  // namespace engine
