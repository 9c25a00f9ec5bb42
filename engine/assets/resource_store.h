#pragma once
// ResourceStore: the game's bundled resources by path. Resources live under "resources/" in
// the assets folder and are read through a FileReader (SDL's file abstraction in the game, so
// the same code reads from an Android package). Paths have no extension and '/' separators:
// "Portraits/Pictures/3".
//
// The store knows no file formats itself. The layer that owns an asset type registers how to
// make it:
//   - a loader: the file extensions it reads (tried in the order given) and a function from
//     the file's bytes to the asset (render: Texture from .png/.jpg/.jpeg; audio: AudioClip
//     from .wav/.ogg; ui: Font from .ttf);
//   - or a derivation from another type at the same path (render: the Sprite at "X" is the
//     whole-texture sprite of the Texture at "X");
//   - optionally a placeholder that stands in when the asset cannot be loaded (render: the
//     magenta and black checker texture).
// Templates (stored object hierarchies, "resources/PATH.json") are built by the store itself
// with the scene file loader.
//
// Prefetching: prefetch() starts decoding an asset that will be asked for soon (the picture
// of the puzzle a tap opens) on a worker thread, while the caller goes on with other work;
// the next load of it waits only for what is left. Where no thread can be had (a web page
// without threads, one core) it does nothing and the load decodes as usual.
//
// Caching: one asset per (type, path), kept until releaseUnused() finds nothing else holds
// it. A failed load is never cached: each attempt reports again, and a placeholder handed out
// for it is a fresh stand-in, not the asset of that path. Templates are kept for the store's
// whole life, because scene objects observe them through Refs that no count can see.
//
// A component finds the store through its engine: engine()->subsystem<ResourceStore>().
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/subsystem.h"

namespace engine {

class FileReader;
class FileStream;
class Object;
class Scene;
class Engine;

class ResourceStore : public Subsystem {
public:
    // Makes the asset from a file's bytes. On failure returns nullptr (or a stand-in of its
    // own) and says why in `error`; `path` is the resource path, for messages.
    template <class T>
    using Loader = std::function<std::shared_ptr<T>(std::span<const std::uint8_t> bytes,
                                                    const std::string& path, std::string& error)>;
    // Makes the asset from the asset of type From at the same path.
    template <class T, class From>
    using Derivation = std::function<std::shared_ptr<T>(
        const std::shared_ptr<From>& source, const std::string& path, std::string& error)>;
    // Makes the asset from the file opened for reading in pieces, for assets that read their
    // file as they are used (streamed music) instead of at load.
    template <class T>
    using FileLoader = std::function<std::shared_ptr<T>(
        std::unique_ptr<FileStream> file, const std::string& path, std::string& error)>;
    // A stand-in for an asset that could not be loaded.
    template <class T>
    using Placeholder = std::function<std::shared_ptr<T>()>;
    // Work for the calling thread while it waits (`wait`) for a worker's loader of `bytes`.
    using WaitingHelp =
        std::function<void(std::span<const std::uint8_t> bytes, const std::function<void()>& wait)>;

    // `files` reads the assets folder and must outlive the store.
    explicit ResourceStore(FileReader& files);
    // The engine whose objects instantiate the templates: template objects report it as
    // their engine() (they stay out of the live scenes and get no lifecycle calls).
    void setEngine(Engine* engine) { engine_ = engine; }
    ~ResourceStore() override;
    ResourceStore(const ResourceStore&) = delete;
    ResourceStore& operator=(const ResourceStore&) = delete;

    // --- registration (by the layers that own the asset types) ---
    // Extensions with or without the leading dot. Registering a type again replaces it.
    // `extensions` is moved into addLoader: clang-tidy does not follow a move into a call
    // whose other arguments depend on T.
    template <class T>
    // NOLINTNEXTLINE(performance-unnecessary-value-param)
    void registerLoader(std::vector<std::string> extensions,
                        std::type_identity_t<Loader<T>> loader) {
        static_assert(std::is_base_of_v<Asset, T>);
        addLoader(typeid(T), std::move(extensions),
                  [loader = std::move(loader)](std::span<const std::uint8_t> bytes,
                                               const std::string& path, std::string& error) {
                      return std::shared_ptr<Asset>(loader(bytes, path, error));
                  });
    }
    // Like registerLoader, but the loader gets the open file instead of its bytes.
    template <class T>
    // NOLINTNEXTLINE(performance-unnecessary-value-param)
    void registerFileLoader(std::vector<std::string> extensions,
                            std::type_identity_t<FileLoader<T>> loader) {
        static_assert(std::is_base_of_v<Asset, T>);
        addFileLoader(typeid(T), std::move(extensions),
                      [loader = std::move(loader)](std::unique_ptr<FileStream> file,
                                                   const std::string& path, std::string& error) {
                          return std::shared_ptr<Asset>(loader(std::move(file), path, error));
                      });
    }
    // Says that T's loader may run on several threads at once (it touches nothing shared):
    // loadAll then decodes a folder's files on a few worker threads. The files are still read
    // on the calling thread, and the assets are cached there in name order, so what loadAll
    // returns and logs is the same as one by one. Registering T's loader again takes this back.
    // `threadDone`, when given, runs on each worker thread after its last load.
    // `waiting`, when given, runs on the calling thread when a load waits for a prefetch of
    // T still decoding: it gets the file's bytes (those the worker's loader reads) and the
    // waiting itself, to call once, so that the loader's layer can do its part meanwhile.
    template <class T>
    void allowParallelLoads(std::function<void()> threadDone = {}, WaitingHelp waiting = {}) {
        setParallelLoads(typeid(T), std::move(threadDone), std::move(waiting));
    }
    template <class T, class From>
    void registerDerived(std::type_identity_t<Derivation<T, From>> derive) {
        static_assert(std::is_base_of_v<Asset, T> && std::is_base_of_v<Asset, From>);
        addDerivation(typeid(T), typeid(From),
                      [derive = std::move(derive)](const std::shared_ptr<Asset>& source,
                                                   const std::string& path, std::string& error) {
                          auto typed = std::dynamic_pointer_cast<From>(source);
                          if (!typed) return std::shared_ptr<Asset>();
                          return std::shared_ptr<Asset>(derive(typed, path, error));
                      });
    }
    template <class T>
    void registerPlaceholder(std::type_identity_t<Placeholder<T>> make) {
        static_assert(std::is_base_of_v<Asset, T>);
        addPlaceholder(typeid(T),
                       [make = std::move(make)] { return std::shared_ptr<Asset>(make()); });
    }
    bool canLoad(const std::type_info& type) const;

    // --- loading (problems are logged as one error line naming the path) ---
    // The asset of type T at `path`; nullptr, or the type's placeholder, when it cannot be
    // loaded.
    template <class T>
    std::shared_ptr<T> load(const std::string& path) {
        return std::dynamic_pointer_cast<T>(load(typeid(T), path));
    }
    std::shared_ptr<Asset> load(const std::type_info& type, const std::string& path);

    // Every asset of type T directly in `folder` (a trailing '/' is fine; "" is the resources
    // root), in natural name order ("2" before "10"). Files that fail are reported and, where
    // the type has a placeholder, represented by it.
    template <class T>
    std::vector<std::shared_ptr<T>> loadAll(const std::string& folder) {
        std::vector<std::shared_ptr<T>> out;
        for (auto& a : loadAll(typeid(T), folder))
            if (auto t = std::dynamic_pointer_cast<T>(a)) out.push_back(std::move(t));
        return out;
    }
    std::vector<std::shared_ptr<Asset>> loadAll(const std::type_info& type,
                                                const std::string& folder);

    // Starts making the asset of type T at `path` on a worker thread, when its type (or the
    // type it is made from) allows parallel loads; the file is read here, on the calling
    // thread. The next load of it takes the result, waiting for the decode to end if need
    // be; a prefetch that failed is forgotten and the load tries again and reports. Does
    // nothing when the asset is cached or under way already, or when no thread can be had.
    // An unsafe path is refused here as it is by load.
    template <class T>
    void prefetch(const std::string& path) {
        prefetch(typeid(T), path);
    }
    void prefetch(const std::type_info& type, const std::string& path);
    // Prefetches started and not yet taken by a load (running or finished).
    size_t prefetchesPending() const { return prefetches_.size(); }
    // Puts an asset made elsewhere (a picture decoded while the window opened) into the
    // cache as the asset of type T at `path`, as if loaded from there. A path already cached,
    // or one that is no resource path, keeps what it has; returns whether it was taken.
    template <class T>
    bool adopt(const std::string& path, std::shared_ptr<T> asset) {
        static_assert(std::is_base_of_v<Asset, T>);
        return adopt(typeid(T), path, std::shared_ptr<Asset>(std::move(asset)));
    }
    bool adopt(const std::type_info& type, const std::string& path, std::shared_ptr<Asset> asset);

    // The root object of the template at `path` (file "resources/PATH.json"), built once into a
    // scene that is not live; nullptr when it cannot be built.
    Object* loadTemplate(const std::string& path);

    // Drops every cached asset that nothing outside the store holds (an asset only held by
    // another cached asset goes too once that one goes), and the finished prefetches no
    // load took. Returns how many cached assets went.
    size_t releaseUnused();
    size_t cachedCount() const { return cache_.size(); }

    // --- for the scene file loader: like the above, but the problem is handed back in
    // `error` (without the "ResourceStore: " prefix) instead of being logged ---
    // The result can be non-null with `error` set: a placeholder for what failed.
    std::shared_ptr<Asset> loadAsset(const std::type_info& type, const std::string& path,
                                     std::string& error);
    Object* findTemplate(const std::string& path, std::string& error);

    // "Texture" for engine::Texture: the simple name used in messages.
    static std::string typeName(const std::type_info& type);

private:
    using ErasedLoader = std::function<std::shared_ptr<Asset>(std::span<const std::uint8_t>,
                                                              const std::string&, std::string&)>;
    using ErasedDerivation = std::function<std::shared_ptr<Asset>(
        const std::shared_ptr<Asset>&, const std::string&, std::string&)>;
    using ErasedPlaceholder = std::function<std::shared_ptr<Asset>()>;
    using ErasedFileLoader = std::function<std::shared_ptr<Asset>(
        std::unique_ptr<FileStream>, const std::string&, std::string&)>;

    struct Kind {
        std::vector<std::string> extensions;  // file loader
        ErasedLoader load;
        ErasedFileLoader loadFile;         // set for a file loader (`load` then calls it too)
        bool parallel = false;             // `load` may run on several threads at once
        std::function<void()> threadDone;  // run on each worker thread at its end
        WaitingHelp waiting;               // run on the calling thread, see allowParallelLoads
        const std::type_info* source = nullptr;  // derivation
        ErasedDerivation derive;
        ErasedPlaceholder placeholder;
    };

    void addLoader(const std::type_info& type, std::vector<std::string> extensions,
                   ErasedLoader load);
    void addFileLoader(const std::type_info& type, std::vector<std::string> extensions,
                       ErasedFileLoader load);
    void addDerivation(const std::type_info& type, const std::type_info& source,
                       ErasedDerivation derive);
    void addPlaceholder(const std::type_info& type, ErasedPlaceholder make);
    void setParallelLoads(const std::type_info& type, std::function<void()> threadDone,
                          WaitingHelp waiting);
    // Decodes, on worker threads, the files of those `paths` not cached yet when the type (or
    // the type it derives from) allows parallel loads, and caches what loads cleanly.
    // Failures are left for the one-by-one load, which reports them.
    void preloadInParallel(const std::type_info& type, const std::vector<std::string>& paths);

    // The asset a prefetch of `key` made (waiting for it to finish), or nullptr when there
    // is none or it failed; the prefetch is forgotten either way.
    std::shared_ptr<Asset> takePrefetched(const std::pair<std::type_index, std::string>& key);
    const Kind* kind(const std::type_info& type) const;
    // The kind of the file the type is made from (following derivations), with that file's
    // type in `fileType`, when its loads may run on worker threads; nullptr otherwise.
    const Kind* parallelFileKind(const std::type_info& type, const std::type_info*& fileType) const;
    // The extensions of the file that the type is made from, following derivations.
    const std::vector<std::string>* fileExtensions(const std::type_info& type) const;
    std::shared_ptr<Asset> make(const Kind& k, const std::type_info& type, const std::string& path,
                                std::string& error);
    std::shared_ptr<Asset> readFile(const Kind& k, const std::type_info& type,
                                    const std::string& path, std::string& error);

    FileReader& files_;
    std::map<std::type_index, Kind> kinds_;
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<Asset>> cache_;
    std::map<std::string, std::unique_ptr<Scene>> templates_;
    Engine* engine_ = nullptr;
    std::set<std::string> templatesBeingBuilt_;  // guards against templates that refer back
    struct Prefetch;
    // Declared last, so destroyed first: each waits for its thread, which touches nothing
    // of the store.
    std::map<std::pair<std::type_index, std::string>, std::unique_ptr<Prefetch>> prefetches_;
};

}  // namespace engine
