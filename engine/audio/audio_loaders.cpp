#include "engine/audio/audio_loaders.h"

#include "engine/assets/resource_store.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_system.h"

namespace engine {

void registerAudioLoaders(ResourceStore& store, AudioSystem& audio) {
    store.registerLoader<AudioClip>(
        {".wav", ".ogg"},
        [&audio](std::span<const std::uint8_t> bytes, const std::string&,
                 std::string& error) -> std::shared_ptr<AudioClip> {
            double length = 0;
            auto samples = audio.device().loadClip(bytes, length, error);
            if (!samples) return nullptr;
            return std::make_shared<AudioClip>(length, std::move(samples));
        });
}

}  // namespace engine
