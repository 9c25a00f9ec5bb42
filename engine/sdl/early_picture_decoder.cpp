#include "engine/sdl/early_picture_decoder.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <map>
#include <system_error>

#include "engine/assets/asset_paths.h"
#include "engine/assets/natural_order.h"
#include "engine/assets/resource_store.h"
#include "engine/sdl/sdl_cpu_features.h"
#include "engine/sdl/sdl_file_reader.h"
#include "engine/sdl/sdl_render_device.h"

namespace engine {

namespace {

const std::string kRoot = "resources/";
// The picture files the store's texture loader reads, in the order it tries them.
const char* const kExtensions[] = {".png", ".jpg", ".jpeg"};
// Two workers decode the menu's thirteen thumbnails in well under the time the window takes
// to open; more only compete with the main thread that opens it (measured: with four, the
// first frame came later than with two).
constexpr unsigned kMaxWorkers = 2;

}  // namespace

EarlyPictureDecoder::EarlyPictureDecoder(const std::string& assetsDir,
                                         const std::vector<std::string>& folders)
    : files_(std::make_unique<SdlFileReader>(assetsDir)) {
    for (std::string folder : folders) {
        while (!folder.empty() && folder.back() == '/') folder.pop_back();
        if (!isSafeResourcePath(folder)) continue;
        // stem -> the file the loader would read for it (the first extension found)
        std::map<std::string, std::string> chosen;
        const std::vector<std::string> names = files_->list(kRoot + folder);
        for (const char* ext : kExtensions)
            for (const std::string& name : names) {
                const std::string_view e(ext);
                if (name.size() <= e.size() || !name.ends_with(e)) continue;
                const std::string stem = name.substr(0, name.size() - e.size());
                chosen.emplace(stem, name);
            }
        std::vector<std::string> stems;
        for (const auto& [stem, file] : chosen) stems.push_back(stem);
        sortNatural(stems);  // the order the menu shows them in: the first ones come first
        for (const std::string& stem : stems) {
            const std::string path = folder + "/" + stem;
            if (isSafeResourcePath(path))
                jobs_.push_back({path, kRoot + folder + "/" + chosen[stem], {}, false});
        }
    }
    if (jobs_.empty()) return;
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    settleSdlCpuFeatures();
    const unsigned hardware = std::max(1u, std::thread::hardware_concurrency());
    const size_t count = std::min<size_t>({kMaxWorkers, hardware, jobs_.size()});
    for (size_t i = 0; i < count; ++i) {
        try {
            workers_.emplace_back([this] { work(); });
        } catch (const std::system_error&) {
            break;  // no more threads: the ones there are do all the work
        }
    }
    if (workers_.empty()) jobs_.clear();  // nobody to decode: the scene loads them itself
}

EarlyPictureDecoder::~EarlyPictureDecoder() {
    join();
}

void EarlyPictureDecoder::work() {
    for (size_t i; (i = next_.fetch_add(1)) < jobs_.size();) {
        Job& job = jobs_[i];
        std::string error;
        auto bytes = files_->read(job.file, error);
        if (!bytes) continue;
        try {
            job.decoded = SdlRenderDevice::decodeTexturePixels(*bytes, job.image, error);
        } catch (const std::exception&) {
            job.decoded = false;
        }
        if (!job.decoded) job.image = ImageData{};
    }
    // This thread was not started by SDL: free the per-thread error text SDL gave it.
    SDL_TLSCleanup();
}

void EarlyPictureDecoder::join() {
    for (std::thread& t : workers_)
        if (t.joinable()) t.join();
    workers_.clear();
}

size_t EarlyPictureDecoder::deliver(ResourceStore& store) {
    join();
    size_t taken = 0;
    for (Job& job : jobs_)
        if (job.decoded && store.adopt(job.path, std::make_shared<Texture>(std::move(job.image))))
            ++taken;
    jobs_.clear();
    return taken;
}

std::vector<std::string> EarlyPictureDecoder::paths() const {
    std::vector<std::string> out;
    for (const Job& job : jobs_) out.push_back(job.path);
    return out;
}

}  // namespace engine
