#include "engine/sdl/early_picture_decoder.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <map>
#include <thread>

#if defined(__unix__) && !defined(__EMSCRIPTEN__)
#define PT_EARLY_HELPER 1
#include <signal.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#if defined(__linux__)
#include <sys/prctl.h>
#endif
#include <cerrno>
#endif

#include "engine/assets/asset_paths.h"
#include "engine/assets/natural_order.h"
#include "engine/assets/resource_store.h"
#include "engine/render/texture.h"
#include "engine/sdl/sdl_cpu_features.h"
#include "engine/sdl/sdl_file_reader.h"
#include "engine/sdl/sdl_image_library.h"
#include "engine/sdl/sdl_render_device.h"

namespace engine {

namespace {

const std::string kRoot = "resources/";
// The picture files the store's texture loader reads, in the order it tries them.
const char* const kExtensions[] = {".png", ".jpg", ".jpeg"};
// The helper decodes on two threads of its own: the menu's thirteen thumbnails are then done
// well inside the time the window takes to open.
constexpr unsigned kHelperThreads = 2;
constexpr size_t kAlign = 64;
#ifdef PT_EARLY_HELPER
// Room for the decoded pixels: address space only, pages are used as they are written.
// Sixty-four pictures of 512 x 512; a picture that does not fit is left to the scene.
constexpr size_t kPixelCapacity = size_t{64} << 20;
constexpr int kHelperNice = 10;
#endif

size_t roundUp(size_t n) {
    return (n + kAlign - 1) / kAlign * kAlign;
}

}  // namespace

// One picture's place in the shared memory; `decoded` is set last, once all else is written.
struct PictureSlot {
    std::atomic<std::uint32_t> decoded;
    std::int32_t width;
    std::int32_t height;
    std::uint8_t order;
    std::uint8_t opaque;
    std::uint64_t offset;  // of its pixels, from the start of the pixel area
};

// The header, then one slot a job, then the pixel area.
struct EarlyPictureDecoder::Shared {
    std::atomic<std::uint64_t> used;  // pixel bytes handed out
    std::uint64_t pixelStart;         // from the start of the header
    PictureSlot* slots() { return reinterpret_cast<PictureSlot*>(this + 1); }
    std::uint8_t* pixels() { return reinterpret_cast<std::uint8_t*>(this) + pixelStart; }
};

static_assert(std::atomic<std::uint64_t>::is_always_lock_free &&
                  std::atomic<std::uint32_t>::is_always_lock_free,
              "the helper and this process share these atomics: they must not need a lock");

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
                jobs_.push_back({path, kRoot + folder + "/" + chosen[stem], std::nullopt});
        }
    }
    if (!jobs_.empty() && !startHelper()) jobs_.clear();  // the scene loads them itself
}

EarlyPictureDecoder::~EarlyPictureDecoder() {
#ifdef PT_EARLY_HELPER
    if (helper_ > 0 && !collector_.joinable()) kill(helper_, SIGKILL);
#endif
    if (collector_.joinable()) collector_.join();
    waitForHelper();
    releaseShared();
}

bool EarlyPictureDecoder::startHelper() {
#ifdef PT_EARLY_HELPER
    const size_t header = roundUp(sizeof(Shared) + jobs_.size() * sizeof(PictureSlot));
    const size_t bytes = header + kPixelCapacity;
    void* memory = mmap(nullptr, bytes, PROT_READ | PROT_WRITE,
                        MAP_SHARED | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (memory == MAP_FAILED) return false;
    shared_ = new (memory) Shared{{0}, header};
    for (size_t i = 0; i < jobs_.size(); ++i) new (&shared_->slots()[i]) PictureSlot{};
    sharedBytes_ = bytes;
    const pid_t game = getpid();
    const pid_t pid = fork();
    if (pid == 0) {
#if defined(__linux__)
        prctl(PR_SET_PDEATHSIG, SIGKILL);  // a game that dies takes its helper with it
#endif
        if (getppid() != game) _exit(0);  // it died before that was asked
        // Second to the game and the display server while the window opens: on the same
        // processor as either it would take time from the very start it is there to shorten.
        setpriority(PRIO_PROCESS, 0, kHelperNice);
        try {
            decodeInHelper();
        } catch (...) {
            // what was not decoded is left to the scene
        }
        _exit(0);  // no exit handlers, no flushing of the game's buffers: they are the game's
    }
    if (pid < 0) {
        releaseShared();
        return false;
    }
    helper_ = pid;
    return true;
#else
    return false;
#endif
}

void EarlyPictureDecoder::decodeInHelper() {
    std::string error;
    if (!ImageLibrary::get(error)) return;  // nothing can be decoded: the scene reports it
    settleSdlCpuFeatures();
    std::atomic<size_t> next{0};
    const size_t capacity = sharedBytes_ - shared_->pixelStart;
    const auto work = [&] {
        for (size_t i; (i = next.fetch_add(1)) < jobs_.size();) {
            std::string error;
            const auto bytes = files_->read(jobs_[i].file, error);
            ImageData image;
            if (!bytes || !SdlRenderDevice::decodeTexturePixels(*bytes, image, error)) continue;
            const size_t size = image.rgba.size();
            const size_t offset = shared_->used.fetch_add(roundUp(size));
            if (offset + size > capacity) continue;
            std::memcpy(shared_->pixels() + offset, image.rgba.data(), size);
            PictureSlot& slot = shared_->slots()[i];
            slot.width = image.width;
            slot.height = image.height;
            slot.order = static_cast<std::uint8_t>(image.order);
            slot.opaque = image.opaque ? 1 : 0;
            slot.offset = offset;
            slot.decoded.store(1, std::memory_order_release);
        }
    };
    std::vector<std::thread> more;
    for (unsigned t = 1; t < std::min<size_t>(kHelperThreads, jobs_.size()); ++t) {
        try {
            more.emplace_back(work);
        } catch (const std::system_error&) {
            break;  // the helper's own thread does all the work
        }
    }
    work();
    for (std::thread& t : more) t.join();
}

void EarlyPictureDecoder::waitForHelper() {
#ifdef PT_EARLY_HELPER
    if (helper_ <= 0) return;
    int status = 0;
    while (waitpid(helper_, &status, 0) < 0 && errno == EINTR) {
    }
    helper_ = -1;
#endif
}

void EarlyPictureDecoder::releaseShared() {
#ifdef PT_EARLY_HELPER
    if (shared_) munmap(shared_, sharedBytes_);
#endif
    shared_ = nullptr;
    sharedBytes_ = 0;
}

void EarlyPictureDecoder::collectInBackground() {
    if (!shared_ || collector_.joinable()) return;
    try {
        collector_ = std::thread([this] { collect(true); });
    } catch (const std::system_error&) {
        // deliver collects them on its own thread
    }
}

void EarlyPictureDecoder::collect(bool twoThreads) {
    waitForHelper();
    if (!shared_) return;
    // Copying is mostly the system handing out fresh pages: two threads share it, so that it
    // is done by the time the window is open.
    std::atomic<size_t> next{0};
    const auto copy = [&] {
        for (size_t i; (i = next.fetch_add(1)) < jobs_.size();) {
            const PictureSlot& slot = shared_->slots()[i];
            if (slot.decoded.load(std::memory_order_acquire) == 0) continue;
            ImageData& image = jobs_[i].image.emplace();
            image.width = slot.width;
            image.height = slot.height;
            image.order = static_cast<PixelOrder>(slot.order);
            image.opaque = slot.opaque != 0;
            const std::uint8_t* pixels = shared_->pixels() + slot.offset;
            image.rgba.assign(pixels, pixels + static_cast<size_t>(slot.width) * slot.height * 4);
        }
    };
    std::thread second;
    if (twoThreads && jobs_.size() > 1) {
        try {
            second = std::thread(copy);
        } catch (const std::system_error&) {
            // this thread copies them all
        }
    }
    copy();
    if (second.joinable()) second.join();
    // The shared memory goes with the decoder: unmapping it interrupts every thread of the
    // process, best not while the window opens.
}

size_t EarlyPictureDecoder::deliver(ResourceStore& store) {
    if (collector_.joinable())
        collector_.join();
    else
        collect(false);
    size_t taken = 0;
    for (Job& job : jobs_)
        if (job.image && store.adopt(job.path, std::make_shared<Texture>(std::move(*job.image))))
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
