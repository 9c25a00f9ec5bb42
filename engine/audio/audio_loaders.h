#pragma once
// Teaches the resource store to load AudioClips from .wav and .ogg files, decoded by the
// audio system's device. A missing or unreadable sound is one error line from the store
// naming the path, and a null clip: sources given no clip play nothing, so the game goes
// on in silence. The audio system must outlive the store's use of the loader.
namespace engine {

class AudioSystem;
class ResourceStore;

void registerAudioLoaders(ResourceStore& store, AudioSystem& audio);

}  // namespace engine
