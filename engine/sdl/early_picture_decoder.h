#pragma once
// EarlyPictureDecoder: decodes the pictures of a few resource folders while the window opens.
// Starting SDL's video and the window takes tens of milliseconds of the main thread's time,
// mostly spent talking to the display server; the pictures the first scene shows at once
// (the menu's thumbnails) are decoded meanwhile and handed to the resource store as loaded
// textures, so the scene finds them cached instead of decoding them before its first frame.
// The textures are the very ones the store's own loader makes. A file that cannot be read or
// decoded is left out: the scene's own load of it reports it.
//
// The decoding runs in a helper process forked from this one, not on threads of this one:
// once a process has a second thread, the C library locks every stdio read, and the X
// input method that SDL_Init opens reads the desktop's compose table (half a megabyte) one
// character at a time, which then takes ten milliseconds more than the decoding saved. The
// helper writes the pixels into memory shared with this process and exits; this process
// stays single-threaded until SDL's video has started. From then on a thread of this process
// copies the pictures out of the shared memory while the window opens. Where no helper can be
// started, nothing is decoded early and the scene loads the pictures itself.
//
//     EarlyPictureDecoder early(assetsDir, {"Portraits/Thumbnails"});  // before SDL_Init
//     SDL_Init(SDL_INIT_VIDEO);
//     early.collectInBackground();  // optional: deliver collects them itself
//     ... open the window, assemble the engine ...
//     early.deliver(store);
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/render/image_data.h"

namespace engine {

class ResourceStore;
class SdlFileReader;

class EarlyPictureDecoder {
public:
    // Starts decoding the .png, .jpg and .jpeg files directly in each of `folders` (resource
    // paths such as "Portraits/Thumbnails"; a trailing '/' is fine) of `assetsDir`/resources.
    EarlyPictureDecoder(const std::string& assetsDir, const std::vector<std::string>& folders);
    ~EarlyPictureDecoder();  // stops the helper if it still runs
    EarlyPictureDecoder(const EarlyPictureDecoder&) = delete;
    EarlyPictureDecoder& operator=(const EarlyPictureDecoder&) = delete;

    // Starts a thread that waits for the helper and takes the pictures over from it: call it
    // once SDL_Init has returned (see above), or never.
    void collectInBackground();

    // Waits for the pictures, then puts each one into `store` as the Texture of its resource
    // path. Returns how many the store took; a second call hands over nothing.
    size_t deliver(ResourceStore& store);

    // Resource paths (without extension) the helper was given, in folder order.
    std::vector<std::string> paths() const;

private:
    struct Job {
        std::string path;  // resource path, "Portraits/Thumbnails/3"
        std::string file;  // file under the assets root, "resources/Portraits/Thumbnails/3.png"
        std::optional<ImageData> image;  // once collected: nullopt when not decoded
    };
    struct Shared;  // the memory the helper writes its pictures into
    bool startHelper();
    void decodeInHelper();
    void waitForHelper();
    void collect(bool twoThreads);
    void releaseShared();

    std::unique_ptr<SdlFileReader> files_;
    std::vector<Job> jobs_;
    Shared* shared_ = nullptr;
    size_t sharedBytes_ = 0;
    int helper_ = -1;  // process id while it may still run
    std::thread collector_;
};

}  // namespace engine
