/*
 * Loads assets and templates by path and type and keeps them, so that asking again returns the
 * same object. A load looks in the cache first, then among the prefetched jobs, and only then
 * reads a file or derives the asset from another type's asset. Worker threads only decode bytes
 * already read; reading files and filling the maps stays on the calling thread. Types must be
 * registered before they are loaded, and a parallel setting comes after its loader. Templates are
 * built as scenes of their own, which the store owns.
 */
#include "engine/assets/resource_store.h"

#include <cxxabi.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <system_error>
#include <thread>

#include "engine/assets/asset_paths.h"
#include "engine/assets/natural_order.h"
#include "engine/assets/scene_file.h"
#include "engine/core/file_reader.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"

namespace engine {

namespace {

const std::string kRoot = "resources/";
const std::string kTemplateExtension = ".json";
// A template may refer to another template, which is built while the first one is: this
// bounds that chain so that a long one cannot exhaust the stack.
constexpr size_t kMaxTemplateChain = 32;
// Worker threads of a parallel load, and files read ahead of their decoding at a time.
constexpr unsigned kMaxLoadThreads = 4;
constexpr size_t kParallelBatch = 32;

std::string inQuotes(const std::string& s) {
    return "\"" + s + "\"";
}

// The text after the last slash, used as the default asset name: "ui/icons/star" gives "star", and
// a path without a slash is returned whole.
std::string lastPart(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// "resources/X.png, .jpg or .jpeg"
std::string triedFiles(const std::string& base, const std::vector<std::string>& extensions) {
    std::string out = base;
    for (size_t i = 0; i < extensions.size(); ++i) {
        // The last extension is joined with " or ", the ones between with a comma. With three
        // extensions, i = 1 gives ", " and i = 2 gives " or "; a single extension gets neither.
        if (i > 0) out += i + 1 == extensions.size() ? " or " : ", ";
        out += extensions[i];
    }
    return out;
}

std::string refusedPath(const std::string& path) {
    return "refused path " + inQuotes(path) +
           ": a resource path is relative to resources/, with no empty, \".\" or \"..\" parts "
           "and no '\\'";
}

}  // namespace

// One asset being made on a worker thread. The thread touches only this object: the bytes
// (which it only reads, and which stay until the store lets the job go, so that a load
// waiting for it can hand them to the type's waiting help), its own copy of the loader, and
// the result, which the store reads after joining it.
struct ResourceStore::Prefetch {
    std::string path;
    std::vector<std::uint8_t> bytes;
    ErasedLoader load;
    std::function<void()> threadDone;
    WaitingHelp waiting;
    std::shared_ptr<Asset> asset;  // null when the load failed or said why
    // Set as the very last step of run(), after threadDone, so a true value means that joining the
    // thread waits for no more than its return. It is atomic because the store polls it while the
    // thread runs.
    std::atomic<bool> done{false};
    std::thread thread;

    void run() {
        std::string why;
        // An exception that left the thread's function would end the whole program, so one derived
        // from std::exception becomes a null asset here. The later load then decodes the file
        // itself and meets the error where it can be handled.
        try {
            asset = load(bytes, path, why);
        } catch (const std::exception&) {
            asset = nullptr;
        }
        if (!why.empty()) asset = nullptr;  // loaded again by the load, which reports it
        if (threadDone) threadDone();
        done = true;
    }
    // Destroying a std::thread that is still joinable ends the program, so dropping a job waits
    // for its thread. It also keeps the bytes and the loader alive for as long as run() uses them.
    ~Prefetch() {
        if (thread.joinable()) thread.join();
    }
};

ResourceStore::ResourceStore(FileReader& files) : files_(files) {}

// Defined here because Prefetch is a complete type only in this file, and destroying the owned
// jobs needs its destructor. Jobs still running are waited for.
ResourceStore::~ResourceStore() = default;

// The type's name for messages, without its namespace: "engine::Texture" becomes "Texture". When
// demangling fails, the raw name of the type_info is used. The demangled text is allocated with
// malloc, hence the free, which accepts null as well.
std::string ResourceStore::typeName(const std::type_info& type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : type.name();
    std::free(demangled);
    if (const size_t colons = name.rfind("::"); colons != std::string::npos)
        name = name.substr(colons + 2);
    return name;
}

// --------------------------------------------------------------------------- registration

void ResourceStore::addLoader(const std::type_info& type, std::vector<std::string> extensions,
                              ErasedLoader load) {
    // Registering a type again replaces its earlier loader or derivation and clears the parallel
    // settings, so setParallelLoads has to come after this call. The placeholder is the one thing
    // left as it was.
    Kind& k = kinds_[std::type_index(type)];
    for (std::string& e : extensions)
        if (e.empty() || e.front() != '.') e.insert(e.begin(), '.');
    k.extensions = std::move(extensions);
    k.load = std::move(load);
    k.loadFile = nullptr;
    k.parallel = false;
    k.threadDone = nullptr;
    k.waiting = nullptr;
    k.source = nullptr;
    k.derive = nullptr;
}

void ResourceStore::addFileLoader(const std::type_info& type, std::vector<std::string> extensions,
                                  ErasedFileLoader load) {
    // Both ways of loading share one loader object: the byte version wraps a copy of the bytes in
    // a memory stream, the other passes an open file on. Sharing also avoids copying whatever the
    // loader captured.
    auto shared = std::make_shared<ErasedFileLoader>(std::move(load));
    addLoader(
        type, std::move(extensions),
        [shared](std::span<const std::uint8_t> bytes, const std::string& path, std::string& error) {
            return (*shared)(std::make_unique<MemoryFileStream>(
                                 std::vector<std::uint8_t>(bytes.begin(), bytes.end())),
                             path, error);
        });
    // Must follow addLoader, which resets loadFile. With it set, readFile opens a stream instead
    // of reading the whole file, and the type is left out of parallel loads.
    kinds_[std::type_index(type)].loadFile = [shared](std::unique_ptr<FileStream> file,
                                                      const std::string& path, std::string& error) {
        return (*shared)(std::move(file), path, error);
    };
}

void ResourceStore::addDerivation(const std::type_info& type, const std::type_info& source,
                                  ErasedDerivation derive) {
    // A chain of derivations that comes back to the type would never end.
    for (const std::type_info* s = &source; s;) {
        // Walks from the source down its own sources. If B is already derived from A, asking for A
        // from B visits B, then A, finds the type itself and refuses, leaving the old registration
        // untouched. The loops that follow derive chains rely on this to end.
        if (*s == type) {
            log::error("ResourceStore::registerDerived(): " + typeName(type) + " from " +
                       typeName(source) + " would derive the type from itself; refused");
            return;
        }
        const Kind* k = kind(*s);
        s = k ? k->source : nullptr;
    }
    Kind& k = kinds_[std::type_index(type)];
    k.extensions.clear();
    k.load = nullptr;
    // Keeping the address is fine because type_info objects from typeid live until the program
    // ends.
    k.source = &source;
    k.derive = std::move(derive);
}

void ResourceStore::setParallelLoads(const std::type_info& type, std::function<void()> threadDone,
                                     WaitingHelp waiting) {
    auto it = kinds_.find(std::type_index(type));
    // Only a type with a loader of its own can be parallel. An unregistered or derived type is
    // ignored without a message; a derived type gains from the setting of the type whose file it
    // comes from.
    if (it == kinds_.end() || !it->second.load) return;
    it->second.parallel = true;
    it->second.threadDone = std::move(threadDone);
    it->second.waiting = std::move(waiting);
}

void ResourceStore::addPlaceholder(const std::type_info& type, ErasedPlaceholder make) {
    // Creates the entry if the type has none, so a Kind may hold a placeholder and neither a
    // loader nor a derivation. That is why canLoad and loadAsset test for those two and not just
    // for the entry.
    kinds_[std::type_index(type)].placeholder = std::move(make);
}

const ResourceStore::Kind* ResourceStore::kind(const std::type_info& type) const {
    auto it = kinds_.find(std::type_index(type));
    return it == kinds_.end() ? nullptr : &it->second;
}

bool ResourceStore::canLoad(const std::type_info& type) const {
    const Kind* k = kind(type);
    return k && (k->load || k->derive);
}

// A derived type has no files of its own, so it reports the extensions of the type at the end of
// its chain. Null means that the chain ends in a type without a loader.
const std::vector<std::string>* ResourceStore::fileExtensions(const std::type_info& type) const {
    const Kind* k = kind(type);
    while (k && k->derive) k = kind(*k->source);  // registerDerived keeps this chain finite
    return k && k->load ? &k->extensions : nullptr;
}

// Finds the type whose file is really decoded for this one and sets fileType to it; cache and
// prefetch keys must use that type. Null means no parallel work. Stream loaders are excluded
// because the workers are handed bytes, not open files.
const ResourceStore::Kind* ResourceStore::parallelFileKind(const std::type_info& type,
                                                           const std::type_info*& fileType) const {
    fileType = &type;
    const Kind* k = kind(type);
    while (k && k->derive) {  // registerDerived keeps this chain finite
        fileType = k->source;
        k = kind(*fileType);
    }
    return k && k->load && k->parallel && !k->loadFile ? k : nullptr;
}

// --------------------------------------------------------------------------- assets

std::shared_ptr<Asset> ResourceStore::readFile(const Kind& k, const std::type_info& type,
                                               const std::string& path, std::string& error) {
    const std::string what = typeName(type) + " " + inQuotes(path);
    const std::string base = kRoot + path;
    for (const std::string& ext : k.extensions) {
        const std::string file = base + ext;
        // Extensions are tried in registration order and the first file that exists decides. If it
        // cannot be read or decoded, that is the result, and later extensions are not tried.
        if (!files_.exists(file)) continue;
        std::string why;
        if (k.loadFile) {
            auto stream = files_.open(file, why);
            if (!stream) {
                error = what + ": cannot read " + file + ": " + why;
                return nullptr;
            }
            std::shared_ptr<Asset> asset = k.loadFile(std::move(stream), path, why);
            if (!why.empty() || !asset)
                error = what + ": " + file + ": " + (why.empty() ? "could not be loaded" : why);
            return asset;
        }
        auto bytes = files_.read(file, why);
        if (!bytes) {
            error = what + ": cannot read " + file + ": " + why;
            return nullptr;
        }
        std::shared_ptr<Asset> asset = k.load(*bytes, path, why);
        // A loader may return an asset and still give a reason. Both are passed on, and loadAsset
        // then returns the asset without caching it.
        if (!why.empty() || !asset)
            error = what + ": " + file + ": " + (why.empty() ? "could not be loaded" : why);
        return asset;
    }
    error = what + ": no file " + triedFiles(base, k.extensions);
    return nullptr;
}

std::shared_ptr<Asset> ResourceStore::make(const Kind& k, const std::type_info& type,
                                           const std::string& path, std::string& error) {
    if (k.load) return readFile(k, type, path, error);
    std::string sourceError;
    // The source goes through the full load, so it is cached under its own type and picks up a
    // prefetch. Several types derived from one path thereby share a single source. It may be a
    // placeholder, in which case sourceError is set as well.
    std::shared_ptr<Asset> source = loadAsset(*k.source, path, sourceError);
    if (!source) {
        error = sourceError;
        return nullptr;
    }
    std::string why;
    std::shared_ptr<Asset> asset = k.derive(source, path, why);
    if (!asset || !why.empty())
        error = typeName(type) + " " + inQuotes(path) + ": could not be made from its " +
                typeName(*k.source) + (why.empty() ? "" : ": " + why);
    else if (!sourceError.empty())
        error = sourceError;  // made from the source's placeholder
    return asset;
}

std::shared_ptr<Asset> ResourceStore::loadAsset(const std::type_info& type, const std::string& path,
                                                std::string& error) {
    error.clear();
    if (!isSafeResourcePath(path)) {
        error = typeName(type) + " " + refusedPath(path);
        return nullptr;
    }
    const auto key = std::make_pair(std::type_index(type), path);
    // The key holds type and path, so one path can have an asset of each type. A hit returns with
    // error empty.
    if (auto it = cache_.find(key); it != cache_.end()) return it->second;
    // A prefetch that failed gives null and falls through to the ordinary load below, which reads
    // the file again and produces the message.
    if (std::shared_ptr<Asset> made = takePrefetched(key)) {
        made->setPath(path);
        if (made->name().empty()) made->setName(lastPart(path));
        cache_[key] = made;
        return made;
    }
    const Kind* k = kind(type);
    if (!k || (!k->load && !k->derive)) {
        error = "no loader for " + typeName(type) + " (asked for " + inQuotes(path) + ")";
        return nullptr;
    }
    std::shared_ptr<Asset> asset = make(*k, type, path, error);
    // Only a result without any error is cached. A failed or placeholder result is made afresh on
    // the next request, so a file that appears or is corrected later gets picked up.
    if (asset && error.empty()) {
        asset->setPath(path);
        if (asset->name().empty()) asset->setName(lastPart(path));
        cache_[key] = asset;
        return asset;
    }
    if (!asset && k->placeholder) asset = k->placeholder();
    return asset;
}

std::shared_ptr<Asset> ResourceStore::load(const std::type_info& type, const std::string& path) {
    std::string error;
    std::shared_ptr<Asset> asset = loadAsset(type, path, error);
    if (!error.empty()) log::error("ResourceStore: " + error);
    return asset;
}

// Puts an asset made elsewhere under a path, as if it had been loaded from there. Returns false
// and changes nothing for a null asset, a refused path or a key that is already taken, so existing
// holders never see their asset swapped.
bool ResourceStore::adopt(const std::type_info& type, const std::string& path,
                          std::shared_ptr<Asset> asset) {
    if (!asset || !isSafeResourcePath(path)) return false;
    const auto key = std::make_pair(std::type_index(type), path);
    if (cache_.count(key)) return false;
    asset->setPath(path);
    if (asset->name().empty()) asset->setName(lastPart(path));
    cache_[key] = std::move(asset);
    return true;
}

std::vector<std::shared_ptr<Asset>> ResourceStore::loadAll(const std::type_info& type,
                                                           const std::string& folder) {
    std::vector<std::shared_ptr<Asset>> out;
    std::string dir = folder;
    while (!dir.empty() && dir.back() == '/') dir.pop_back();
    if (!dir.empty() && !isSafeResourcePath(dir)) {
        log::error("ResourceStore: loadAll of " + typeName(type) + ": " + refusedPath(folder));
        return out;
    }
    const std::vector<std::string>* extensions = fileExtensions(type);
    if (!extensions) {
        log::error("ResourceStore: no loader for " + typeName(type) + " (asked for all in " +
                   inQuotes(folder) + ")");
        return out;
    }
    // A set, so "hero.png" and "hero.jpg" give the one stem "hero", which is then loaded once by
    // the usual extension order. The size test skips a file named just ".png", whose stem would be
    // empty.
    std::set<std::string> stems;
    for (const std::string& name : files_.list(kRoot + dir))
        for (const std::string& ext : *extensions)
            if (name.size() > ext.size() && name.ends_with(ext)) {
                stems.insert(name.substr(0, name.size() - ext.size()));
                break;
            }
    std::vector<std::string> ordered(stems.begin(), stems.end());
    sortNatural(ordered);
    std::vector<std::string> paths;
    for (const std::string& stem : ordered) {
        std::string path = dir.empty() ? stem : dir + "/" + stem;
        if (isSafeResourcePath(path)) paths.push_back(std::move(path));  // not "..png"
    }
    // Only fills the cache. The loop after it still calls load for each path, which keeps the
    // natural order and reports what failed here.
    preloadInParallel(type, paths);
    for (const std::string& path : paths)
        if (auto a = load(type, path)) out.push_back(std::move(a));
    return out;
}

void ResourceStore::preloadInParallel(const std::type_info& type,
                                      const std::vector<std::string>& paths) {
    const std::type_info* fileType = nullptr;
    const Kind* k = parallelFileKind(type, fileType);
    if (!k) return;
    struct Job {
        const std::string* path;
        std::vector<std::uint8_t> bytes;
        std::shared_ptr<Asset> asset;
    };
    // Working in batches limits how many undecoded files are in memory at once: 70 paths are
    // handled as 32, 32 and 6.
    for (size_t first = 0; first < paths.size(); first += kParallelBatch) {
        std::vector<Job> jobs;
        for (size_t i = first; i < std::min(paths.size(), first + kParallelBatch); ++i) {
            const std::string& path = paths[i];
            if (cache_.count({std::type_index(*fileType), path})) continue;
            if (prefetches_.count({std::type_index(*fileType), path})) continue;
            for (const std::string& ext : k->extensions) {
                const std::string file = kRoot + path + ext;
                if (!files_.exists(file)) continue;
                std::string why;
                if (auto bytes = files_.read(file, why))
                    jobs.push_back({&path, std::move(*bytes), {}});
                break;  // the first file found is the one a single load reads
            }
        }
        // A single file gains nothing from threads. Its bytes are dropped and the ordinary load
        // reads it again.
        if (jobs.size() < 2) continue;
        std::atomic<size_t> next{0};
        auto work = [&] {
            // fetch_add hands each index to exactly one thread, so no two threads touch the same
            // job and the jobs need no lock. The vector no longer grows once the threads start,
            // which keeps the references valid.
            for (size_t i; (i = next.fetch_add(1)) < jobs.size();) {
                Job& job = jobs[i];
                std::string why;
                try {
                    // All threads call the same loader object, so a loader registered as parallel
                    // must allow calls at the same time.
                    job.asset = k->load(job.bytes, *job.path, why);
                } catch (const std::exception&) {
                    job.asset = nullptr;
                }
                if (!why.empty()) job.asset = nullptr;  // loaded again one by one, reported then
                // Frees the file's bytes as soon as they are decoded, not at the end of the batch.
                job.bytes = {};
            }
        };
        const unsigned hardware = std::max(1u, std::thread::hardware_concurrency());
        // The calling thread works too, so one is taken off: 8 cores and 10 jobs give min(4, 8,
        // 10) - 1 = 3 helpers. hardware_concurrency may return 0 when unknown, which the max above
        // turns into 1, meaning no helpers.
        const size_t helpers = std::min<size_t>({kMaxLoadThreads, hardware, jobs.size()}) - 1;
        std::vector<std::thread> threads;
        for (size_t i = 0; i < helpers; ++i) {
            try {
                threads.emplace_back([&] {
                    work();
                    if (k->threadDone) k->threadDone();
                });
            } catch (const std::system_error&) {
                break;  // no more threads: the ones there are do the rest
            }
        }
        work();
        // Everything the threads use is local to this batch, so they must be joined before it
        // ends. The cache is written only after that, by this thread alone.
        for (std::thread& t : threads) t.join();
        for (Job& job : jobs) {
            if (!job.asset) continue;
            job.asset->setPath(*job.path);
            if (job.asset->name().empty()) job.asset->setName(lastPart(*job.path));
            cache_[{std::type_index(*fileType), *job.path}] = std::move(job.asset);
        }
    }
}

// Starts decoding one file on its own thread and returns without waiting; a later load collects
// the result. Except for a refused path, whatever prevents this passes silently, since the load
// does the work and reports errors itself.
void ResourceStore::prefetch(const std::type_info& type, const std::string& path) {
    if (!isSafeResourcePath(path)) {
        log::error("ResourceStore: prefetch of " + typeName(type) + " " + refusedPath(path));
        return;
    }
    const std::type_info* fileType = nullptr;
    const Kind* k = parallelFileKind(type, fileType);
    if (!k) return;
    const auto key = std::make_pair(std::type_index(*fileType), path);
    if (cache_.count(key) || prefetches_.count(key)) return;
    if (std::thread::hardware_concurrency() < 2) return;  // nothing would run alongside
    for (const std::string& ext : k->extensions) {
        const std::string file = kRoot + path + ext;
        if (!files_.exists(file)) continue;
        std::string why;
        auto bytes = files_.read(file, why);
        if (!bytes) return;  // the load reports it
        auto job = std::make_unique<Prefetch>();
        job->path = path;
        job->bytes = std::move(*bytes);
        job->load = k->load;
        job->threadDone = k->threadDone;
        job->waiting = k->waiting;
        try {
            // The thread keeps a plain pointer to the job. Moving the unique_ptr into the map does
            // not move the job itself, so the pointer stays good.
            job->thread = std::thread([p = job.get()] { p->run(); });
        } catch (const std::system_error&) {
            return;  // no thread to be had: the load decodes it
        }
        prefetches_[key] = std::move(job);
        return;
    }
}

std::shared_ptr<Asset> ResourceStore::takePrefetched(
    const std::pair<std::type_index, std::string>& key) {
    auto it = prefetches_.find(key);
    if (it == prefetches_.end()) return nullptr;
    std::unique_ptr<Prefetch> job = std::move(it->second);
    // Out of the map before waiting: a job is used once, and if it failed, the next request does
    // not find it again.
    prefetches_.erase(it);
    const auto join = [&job] {
        if (job->thread.joinable()) job->thread.join();
    };
    // While the thread is still busy, the type's waiting help gets the bytes and a way to join. It
    // may call join or not, since the joinable test makes a second call harmless.
    if (job->waiting && !job->done.load()) job->waiting(job->bytes, join);
    join();  // a help that did not wait is waited for here
    return std::move(job->asset);
}

size_t ResourceStore::releaseUnused() {
    // Drops finished prefetches that no load collected. Running ones stay, as destroying them
    // would block until their threads end.
    std::erase_if(prefetches_, [](const auto& entry) { return entry.second->done.load(); });
    size_t released = 0;
    bool again = true;
    while (again) {  // releasing a sprite can leave its texture unheld
        again = false;
        for (auto it = cache_.begin(); it != cache_.end();) {
            // A count of 1 means that the cache is the only holder. If a sprite holds a texture,
            // the texture counts 2 until the sprite is erased; when the texture was already passed
            // in this round, the next round releases it. The loop ends after a round that releases
            // nothing.
            if (it->second.use_count() == 1) {
                it = cache_.erase(it);
                ++released;
                again = true;
            } else {
                ++it;
            }
        }
    }
    log::info("ResourceStore: released " + std::to_string(released) + " unused assets");
    return released;
}

// --------------------------------------------------------------------------- templates

Object* ResourceStore::findTemplate(const std::string& path, std::string& error) {
    error.clear();
    if (!isSafeResourcePath(path)) {
        error = "template " + refusedPath(path);
        return nullptr;
    }
    // Stored templates have exactly one root, checked before they are stored, so front() is valid.
    // The object still belongs to the store's scene, not to the caller.
    if (auto it = templates_.find(path); it != templates_.end())
        return it->second->roots().front().get();
    const std::string what = "template " + inQuotes(path);
    // Holds the paths on the current chain of builds. If A refers to B and B to A, the second
    // request for A finds it here and fails instead of recursing forever.
    if (templatesBeingBuilt_.count(path)) {
        error = what + " is still being built: templates refer to each other in a loop";
        return nullptr;
    }
    if (templatesBeingBuilt_.size() >= kMaxTemplateChain) {
        error = what + ": templates refer to templates more than " +
                std::to_string(kMaxTemplateChain) + " deep";
        return nullptr;
    }
    const std::string file = kRoot + path + kTemplateExtension;
    if (!files_.exists(file)) {
        error = what + ": no file " + file;
        return nullptr;
    }
    std::string why;
    auto bytes = files_.read(file, why);
    if (!bytes) {
        error = what + ": cannot read " + file + ": " + why;
        return nullptr;
    }
    auto scene = std::make_unique<Scene>(path, engine_, false);
    // Must be in the set before the build, because buildSceneFile gets this store and may come
    // back here for the templates it refers to. It is taken out on failure too, so that a later
    // request can try again.
    templatesBeingBuilt_.insert(path);
    const bool built = buildSceneFile(*bytes, file, *scene, this, why);
    templatesBeingBuilt_.erase(path);
    if (!built) {
        error = what + ": " + why;
        return nullptr;
    }
    if (scene->roots().size() != 1) {
        error = what + ": " + file + ": a template holds exactly one root object, found " +
                std::to_string(scene->roots().size());
        return nullptr;
    }
    // Taken before the scene is moved from. Only ownership of the scene changes, so the root stays
    // where it is and the pointer remains valid.
    Object* root = scene->roots().front().get();
    templates_[path] = std::move(scene);
    return root;
}

Object* ResourceStore::loadTemplate(const std::string& path) {
    std::string error;
    Object* root = findTemplate(path, error);
    if (!root) log::error("ResourceStore: " + error);
    return root;
}

}  // namespace engine
