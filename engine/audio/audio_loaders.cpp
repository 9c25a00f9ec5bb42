/*
 * Registers one loader for both extensions; it hands the opened file to the audio device and wraps
 * the returned samples and length in an AudioClip. A file the device refuses gives null, with
 * `error` passed through.
 */
#include "engine/audio/audio_loaders.h"

#include "engine/assets/resource_store.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_system.h"

namespace engine {

void registerAudioLoaders(ResourceStore& store, AudioSystem& audio) {
    store.registerFileLoader<AudioClip>(
        {".wav", ".ogg"},
        [&audio](std::unique_ptr<FileStream> file, const std::string&,
                 std::string& error) -> std::shared_ptr<AudioClip> {
            double length = 0;
            auto samples = audio.device().openClip(std::move(file), length, error);
            if (!samples) return nullptr;
            return std::make_shared<AudioClip>(length, std::move(samples));
        });
}

}  // namespace engine
