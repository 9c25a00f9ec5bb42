#pragma once
// EarlyPictureDecoder: decodes the pictures of a few resource folders on worker threads while
// the window opens. Starting SDL's video and the window takes tens of milliseconds of the
// main thread's time, mostly spent talking to the display server; the pictures the first
// scene shows at once (the menu's thumbnails) are decoded meanwhile and handed to the
// resource store as loaded textures, so the scene finds them cached instead of decoding
// them before its first frame. The textures are the very ones the store's own loader makes.
// A file that cannot be read or decoded is left out: the scene's own load of it reports it.
//
//     EarlyPictureDecoder early(assetsDir, {"Portraits/Thumbnails"});  // before SDL_Init
//     ... open the window, assemble the engine ...
//     early.deliver(store);
#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/render/texture.h"

namespace engine {

class ResourceStore;
class SdlFileReader;

class EarlyPictureDecoder {
public:
    // Starts decoding the .png, .jpg and .jpeg files directly in each of `folders` (resource
    // paths such as "Portraits/Thumbnails"; a trailing '/' is fine) of `assetsDir`/resources.
    // SDL_image is initialised here, on the calling thread, before any worker decodes.
    EarlyPictureDecoder(const std::string& assetsDir, const std::vector<std::string>& folders);
    ~EarlyPictureDecoder();  // waits for the workers
    EarlyPictureDecoder(const EarlyPictureDecoder&) = delete;
    EarlyPictureDecoder& operator=(const EarlyPictureDecoder&) = delete;

    // Waits for the workers, then puts each decoded picture into `store` as the Texture of
    // its resource path. Returns how many the store took; a second call hands over nothing.
    size_t deliver(ResourceStore& store);

    // Resource paths (without extension) the workers were given, in folder order.
    std::vector<std::string> paths() const;

private:
    struct Job {
        std::string path;  // resource path, "Portraits/Thumbnails/3"
        std::string file;  // file under the assets root, "resources/Portraits/Thumbnails/3.png"
        ImageData image;
        bool decoded = false;
    };
    void work();
    void join();

    std::unique_ptr<SdlFileReader> files_;
    std::vector<Job> jobs_;
    std::atomic<size_t> next_{0};
    std::vector<std::thread> workers_;
};

}  // namespace engine
