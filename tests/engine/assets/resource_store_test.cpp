// The resource store: loading by path through registered loaders, the extension search,
// derived sprites, placeholders for what fails, natural order of loadAll, releaseUnused, and
// templates (caching, cycles, shape). Templates with components and their instantiation are
// tested with the scene files (scene_file_test.cpp).
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "test_assets.h"

namespace {

using engine::LogCapture;
using engine::LogLevel;
using engine::Sprite;
using engine::Texture;
using Errors = std::vector<std::string>;

// An asset type no layer registered.
class Unregistered : public engine::Asset {};

// googletest builds a new fixture for each test, so every test starts with an empty cache and its
// own folder. The base supplies folder, files and store, and protected inheritance keeps them
// within reach of the TEST_F classes. The pictures are text: "fake 4 2" decodes to a texture 4
// wide and 2 high.
class ResourceStoreTest : public ::testing::Test, protected assets_test::AssetsFixtureBase {};

TEST_F(ResourceStoreTest, LoadsByPathWithoutExtensionAndCaches) {
    folder.write("resources/Portraits/Pictures/3.png", "fake 4 2");
    LogCapture log;
    auto t = store.load<Texture>("Portraits/Pictures/3");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->width(), 4);
    EXPECT_EQ(t->height(), 2);
    EXPECT_FALSE(t->isPlaceholder());
    EXPECT_EQ(t->path(), "Portraits/Pictures/3");
    EXPECT_EQ(t->name(), "3");
    // The comparison is between shared pointers, so an equal picture decoded a second time would
    // not pass.
    EXPECT_EQ(store.load<Texture>("Portraits/Pictures/3"), t) << "one asset per (type, path)";
    EXPECT_TRUE(log.texts(LogLevel::Error).empty());
}

TEST_F(ResourceStoreTest, TriesExtensionsInRegisteredOrder) {
    folder.write("resources/a.jpg", "fake 1 1");  // only the second extension
    folder.write("resources/b.png", "fake 2 2");
    folder.write("resources/b.jpg", "fake 3 3");  // .png comes first
    // There is no a.png, so the search must go on to .jpg instead of failing at the first
    // extension.
    ASSERT_NE(store.load<Texture>("a"), nullptr);
    EXPECT_EQ(store.load<Texture>("a")->width(), 1);
    // Width 2 can only come from b.png. Width 3 would mean that the order of registration was
    // ignored.
    EXPECT_EQ(store.load<Texture>("b")->width(), 2);
}

TEST_F(ResourceStoreTest, SpriteAtAPicturePathIsTheWholeTextureSprite) {
    folder.write("resources/Pic.png", "fake 200 100");
    auto s = store.load<Sprite>("Pic");
    ASSERT_NE(s, nullptr);
    // The sprite has no file of its own: loading it loads the texture at the same path, and a
    // later load of that texture must find the same object.
    EXPECT_EQ(s->texture(), store.load<Texture>("Pic")) << "made from the cached texture";
    EXPECT_EQ(s->rect().width, 200);
    EXPECT_EQ(s->rect().height, 100);
    EXPECT_EQ(s->path(), "Pic");
    EXPECT_EQ(store.load<Sprite>("Pic"), s);
}

// Every failure is one error line naming the path; textures fall back to the checker, other
// types to nullptr. Failures are not cached: the next attempt reports again.
TEST_F(ResourceStoreTest, FailuresReportOnceAndFallBack) {
    folder.write("resources/Broken.png", "not an image");
    struct Case {
        const char* path;
        const char* error;
    };
    // The two cases fail at different steps: the first finds no file and so lists the extensions
    // tried, while the second finds a file that the decoder rejects and so names that file.
    const Case cases[] = {
        {"Missing", "ResourceStore: Texture \"Missing\": no file resources/Missing.png or .jpg"},
        {"Broken", "ResourceStore: Texture \"Broken\": resources/Broken.png: not a fake image"},
    };
    for (const Case& c : cases) {
        // The second attempt must log the same line again. A cached failure would leave its log
        // empty.
        for (int attempt = 0; attempt < 2; ++attempt) {
            LogCapture log;
            auto t = store.load<Texture>(c.path);
            ASSERT_NE(t, nullptr) << c.path;
            EXPECT_TRUE(t->isPlaceholder()) << c.path;
            EXPECT_EQ(t->width(), 64);
            EXPECT_EQ(log.texts(LogLevel::Error), Errors{c.error}) << "attempt " << attempt;
        }
        LogCapture log;
        auto s = store.load<Sprite>(c.path);
        ASSERT_NE(s, nullptr);
        EXPECT_TRUE(s->texture()->isPlaceholder()) << "a sprite of the checker";
        // The error still speaks of a Texture, because the sprite fails through the texture it is
        // made from. The sprite adds no second line of its own.
        EXPECT_EQ(log.texts(LogLevel::Error), Errors{c.error});
    }
    // Neither the checker nor the sprites made from it may stay in the cache, or a picture added
    // later under the same path would not be found.
    EXPECT_EQ(store.cachedCount(), 0u);
}

TEST_F(ResourceStoreTest, RefusesUnsafePathsAndUnknownTypes) {
    // The file really exists, so a store that followed ".." would load it and log nothing.
    folder.write("outside.png", "fake 1 1");  // in the assets root, not in resources/
    // Each path breaks the rule in its own way: a parent step, no path at all, an absolute path,
    // an empty part in the middle or at the end, a "." part and a backslash.
    for (const char* path : {"../outside", "", "/etc/passwd", "a//b", "a/", "./a", "a\\b"}) {
        LogCapture log;
        auto t = store.load<Texture>(path);
        // Either fallback is accepted here. What counts is the single error line, which must say
        // that the path was refused and not merely that no file was found.
        EXPECT_TRUE(t == nullptr || t->isPlaceholder()) << path;
        ASSERT_EQ(log.texts(LogLevel::Error).size(), 1u) << path;
        EXPECT_NE(log.texts(LogLevel::Error)[0].find("refused path"), std::string::npos) << path;
    }
    LogCapture log;
    EXPECT_EQ(store.load<Unregistered>("x"), nullptr);
    EXPECT_EQ(log.texts(LogLevel::Error),
              Errors{"ResourceStore: no loader for Unregistered (asked for \"x\")"});
    EXPECT_FALSE(store.canLoad(typeid(Unregistered)));
    EXPECT_TRUE(store.canLoad(typeid(Sprite)));
}

TEST_F(ResourceStoreTest, TypesWithoutPlaceholderGiveNullptr) {
    engine::DiskFileReader files2{folder.root()};
    engine::ResourceStore bare{files2};
    // Only a loader is registered on this store, with no placeholder, so a failed texture load has
    // nothing to fall back to. The fallback belongs to the registration and not to the type.
    bare.registerLoader<Texture>({".png"}, assets_test::decodeFake);
    LogCapture log;
    EXPECT_EQ(bare.load<Texture>("Nothing"), nullptr);
    EXPECT_EQ(log.texts(LogLevel::Error).size(), 1u);
}

TEST_F(ResourceStoreTest, LoadAllInNaturalOrder) {
    for (const char* name : {"10", "2", "1", "a10", "a2", "B3"})
        folder.write(std::string("resources/Thumbs/") + name + ".png", "fake 8 8");
    folder.write("resources/Thumbs/3.jpg", "fake 8 8");
    folder.write("resources/Thumbs/3.png", "fake 9 9");  // same asset as 3.jpg: once, .png wins
    folder.write("resources/Thumbs/notes.txt", "ignored");
    folder.write("resources/Thumbs/Sub/4.png", "fake 8 8");  // not directly in the folder
    folder.write("resources/Thumbs/bad.png", "junk");        // reported, shown as the checker

    LogCapture log;
    // loadAll accepts a trailing slash, although load refuses "a/". The call without the slash
    // further down must give the same sprites.
    auto sprites = store.loadAll<Sprite>("Thumbs/");
    std::vector<std::string> names;
    for (auto& s : sprites) names.push_back(s->name());
    // The last entry is bad.png: "bad" sorts after "B3" because the letters match without case and
    // a digit comes before a letter. Its name is empty because the checker sprite does not take
    // the name of the path that failed.
    EXPECT_EQ(names, (std::vector<std::string>{"1", "2", "3", "10", "a2", "a10", "B3", ""}));
    // Width 9 shows that 3.png was used. 3.jpg would give 8, and the list of names above shows
    // that 3 appears just once.
    EXPECT_EQ(sprites[2]->rect().width, 9);
    EXPECT_TRUE(sprites.back()->texture()->isPlaceholder());
    EXPECT_EQ(
        log.texts(LogLevel::Error),
        Errors{
            "ResourceStore: Texture \"Thumbs/bad\": resources/Thumbs/bad.png: not a fake image"});
    EXPECT_EQ(store.loadAll<Sprite>("Thumbs")[0], sprites[0]) << "the same cached sprites";
    // A folder that does not exist counts as an empty one.
    EXPECT_TRUE(store.loadAll<Sprite>("Nowhere").empty());
}

// A loader that allows parallel loads gives what one-by-one loading gives: the same assets in
// the same order, the same error for a broken file, and cached under their paths.
TEST_F(ResourceStoreTest, LoadAllDecodesInParallelWithTheSameResult) {
    // Picture i gets width i + 1, so a result that ends up under the wrong name or in the wrong
    // place shows in its width.
    for (int i = 0; i < 12; ++i)
        folder.write("resources/Thumbs/" + std::to_string(i) + ".png",
                     "fake " + std::to_string(i + 1) + " 4");
    folder.write("resources/Thumbs/bad.png", "junk");
    std::mutex mutex;
    std::set<std::thread::id> threads;
    // Registering Texture again replaces the fixture's loader. The placeholder stays, as the
    // checker expected for bad.png shows.
    store.registerLoader<Texture>({".png"}, [&](std::span<const std::uint8_t> bytes,
                                                const std::string& path, std::string& error) {
        {
            // The loader runs on several threads at once, and std::set must not be changed by two
            // of them at the same time.
            std::lock_guard lock(mutex);
            threads.insert(std::this_thread::get_id());
        }
        // The pause keeps a thread busy long enough for others to pick up files. Without it one
        // thread could decode all 13 before a second one starts, and the thread count at the end
        // would fail.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        return assets_test::decodeFake(bytes, path, error);
    });
    // Parallel decoding has to be allowed for each type, since a loader must be able to run on
    // several threads at once.
    store.allowParallelLoads<Texture>();

    LogCapture log;
    auto sprites = store.loadAll<Sprite>("Thumbs");
    // Twelve good pictures and the broken one, which keeps its place in the result as a checker.
    ASSERT_EQ(sprites.size(), 13u);
    for (int i = 0; i < 12; ++i) {
        // Natural order puts 10 and 11 after 9, so the index equals the number in the name. Plain
        // text order would put "10" right after "1".
        EXPECT_EQ(sprites[size_t(i)]->name(), std::to_string(i));
        EXPECT_EQ(sprites[size_t(i)]->rect().width, i + 1);
        EXPECT_EQ(store.load<Texture>("Thumbs/" + std::to_string(i)),
                  sprites[size_t(i)]->texture());
    }
    EXPECT_TRUE(sprites.back()->texture()->isPlaceholder());
    EXPECT_EQ(
        log.texts(LogLevel::Error),
        Errors{
            "ResourceStore: Texture \"Thumbs/bad\": resources/Thumbs/bad.png: not a fake image"});
    // With one core there may be no second thread. hardware_concurrency can also return 0 when the
    // count is unknown, and the check is skipped then too.
    if (std::thread::hardware_concurrency() > 1) {
        EXPECT_GT(threads.size(), 1u);
    }
}

// A loader that counts its calls and notes the threads it ran on.
struct CountingLoader {
    // Guards threads only; calls is atomic and needs no lock. The tests read threads without the
    // lock, so they do it once the decode is over.
    std::mutex mutex;
    std::set<std::thread::id> threads;
    std::atomic<int> calls{0};
    // Read on the decoding thread, so it must be set before the load or prefetch that should use
    // it.
    int sleepMs = 0;

    // The registered lambda keeps a pointer to this object, so no decode may still run or start
    // after the object is gone. The tests take or drop each prefetch before their loader goes out
    // of scope.
    void registerOn(engine::ResourceStore& store) {
        store.registerLoader<Texture>(
            {".png"}, [this](std::span<const std::uint8_t> bytes, const std::string& path,
                             std::string& error) {
                ++calls;
                {
                    std::lock_guard lock(mutex);
                    threads.insert(std::this_thread::get_id());
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(sleepMs));
                return assets_test::decodeFake(bytes, path, error);
            });
        store.allowParallelLoads<Texture>();
    }
};

// One core, or an unknown count reported as 0, means that prefetch starts nothing and the load
// does all the work. Expected counts depend on this.
bool HasThreads() {
    return std::thread::hardware_concurrency() > 1;
}

// A prefetch decodes on a worker thread; the next load (here of the sprite made from the
// texture) takes that texture, caches it under its path and decodes nothing again.
TEST_F(ResourceStoreTest, PrefetchDecodesOnAWorkerAndTheLoadTakesIt) {
    folder.write("resources/Pics/Pic.png", "fake 5 3");
    CountingLoader loader;
    // The pause makes it likely that the load arrives while the worker is still decoding, so that
    // it has to wait for the result and not decode the file itself.
    loader.sleepMs = 5;
    loader.registerOn(store);

    store.prefetch<Texture>("Pics/Pic");
    store.prefetch<Texture>("Pics/Pic");  // already under way: nothing more
    // The count is per asset and not per request, so two prefetches of the same path give 1.
    EXPECT_EQ(store.prefetchesPending(), HasThreads() ? 1u : 0u);
    LogCapture log;
    auto sprite = store.load<Sprite>("Pics/Pic");
    ASSERT_TRUE(sprite && sprite->texture());
    EXPECT_EQ(sprite->texture()->width(), 5);
    EXPECT_EQ(sprite->texture()->name(), "Pic");
    EXPECT_EQ(store.load<Texture>("Pics/Pic"), sprite->texture()) << "cached under its path";
    // One call holds on every machine: with workers it is the prefetch that decodes, and on one
    // core it is the load.
    EXPECT_EQ(loader.calls.load(), 1);
    EXPECT_EQ(store.prefetchesPending(), 0u);
    if (HasThreads()) {
        EXPECT_EQ(loader.threads.count(std::this_thread::get_id()), 0u) << "decoded elsewhere";
    }
    store.prefetch<Texture>("Pics/Pic");  // cached: nothing to do
    EXPECT_EQ(store.prefetchesPending(), 0u);
    EXPECT_TRUE(log.texts(LogLevel::Error).empty());
}

// A load that finds the prefetch still decoding hands the file's bytes and the waiting to
// the type's waiting help, which can do its part while the worker is in the loader (here
// the loader cannot end before the help has run).
TEST_F(ResourceStoreTest, ALoadWaitingForAPrefetchRunsTheWaitingHelpWithTheFilesBytes) {
    if (!HasThreads()) GTEST_SKIP() << "one core: nothing is prefetched";
    folder.write("resources/Pic.png", "fake 5 3");
    std::promise<void> helped;
    // A shared_future can be copied, so the lambda that captures it by value stays copyable too. A
    // plain std::future can only be moved.
    std::shared_future<void> helpedSeen = helped.get_future().share();
    store.registerLoader<Texture>(
        {".png"}, [helpedSeen](std::span<const std::uint8_t> bytes, const std::string& path,
                               std::string& error) {
            // Blocks the worker until the help has run. If the load waited without calling the
            // help, the two would wait for each other and the test would hang.
            helpedSeen.wait();
            return assets_test::decodeFake(bytes, path, error);
        });
    int helps = 0;
    std::string bytesSeen;
    store.allowParallelLoads<Texture>(
        {}, [&](std::span<const std::uint8_t> bytes, const std::function<void()>& wait) {
            ++helps;
            bytesSeen.assign(bytes.begin(), bytes.end());
            // The promise must be kept before wait() is called: wait() ends when the decode ends,
            // and the decode ends only after this line. It also limits the help to one run, since
            // a second set_value would throw.
            helped.set_value();
            wait();
        });
    store.prefetch<Texture>("Pic");
    // The count is certain to be 1 here, because the loader cannot finish before the load below
    // calls the help.
    ASSERT_EQ(store.prefetchesPending(), 1u);
    auto texture = store.load<Texture>("Pic");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->width(), 5);
    EXPECT_EQ(helps, 1);
    EXPECT_EQ(bytesSeen, "fake 5 3");
}

// What a prefetch cannot do is left to the load, which reports it as always; a path that
// is refused is refused at once.
TEST_F(ResourceStoreTest, PrefetchLeavesFailuresToTheLoad) {
    folder.write("resources/Bad.png", "junk");
    CountingLoader loader;
    // This replaces the fixture's extensions with .png alone, which is why the error for "Missing"
    // below does not mention .jpg.
    loader.registerOn(store);
    store.registerLoader<Unregistered>(
        {".bin"}, [](std::span<const std::uint8_t>, const std::string&, std::string&) {
            return std::make_shared<Unregistered>();
        });  // no parallel loads: never prefetched
    folder.write("resources/Data.bin", "x");

    struct Case {
        const char* path;
        // A reference is enough, since type_info objects live until the program ends.
        const std::type_info& type;
        Errors atPrefetch;
        Errors atLoad;
    } cases[] = {
        {"Bad",
         typeid(Texture),
         {},
         {"ResourceStore: Texture \"Bad\": resources/Bad.png: not a fake image"}},
        {"Missing",
         typeid(Texture),
         {},
         {"ResourceStore: Texture \"Missing\": no file resources/Missing.png"}},
        {"Data", typeid(Unregistered), {}, {}},
        {"../Bad",
         typeid(Texture),
         {"ResourceStore: prefetch of Texture refused path \"../Bad\": a resource path is relative "
          "to resources/, with no empty, \".\" or \"..\" parts and no '\\'"},
         {"ResourceStore: Texture refused path \"../Bad\": a resource path is relative to "
          "resources/, with no empty, \".\" or \"..\" parts and no '\\'"}},
    };
    for (const Case& c : cases) {
        LogCapture log;
        store.prefetch(c.type, c.path);
        EXPECT_EQ(log.texts(LogLevel::Error), c.atPrefetch) << c.path;
        // Only "Bad" has a file and a type that allows parallel loads, so only it starts a decode.
        // It stays pending even after the decode has failed, because the failure is kept for the
        // load to report.
        EXPECT_EQ(store.prefetchesPending(), std::string(c.path) == "Bad" && HasThreads() ? 1u : 0u)
            << c.path;
        LogCapture loadLog;
        store.load(c.type, c.path);
        EXPECT_EQ(loadLog.texts(LogLevel::Error), c.atLoad) << c.path;
        // The load takes the failed prefetch away as well, so nothing is left to be reported
        // twice.
        EXPECT_EQ(store.prefetchesPending(), 0u) << c.path;
    }
}

// A prefetch no load takes is dropped by releaseUnused once it is done, and a store that
// goes while one runs waits for it.
TEST_F(ResourceStoreTest, PrefetchesNobodyTookGo) {
    if (!HasThreads()) GTEST_SKIP() << "one core: nothing is prefetched";
    folder.write("resources/A.png", "fake 2 2");
    folder.write("resources/B.png", "fake 3 3");
    CountingLoader loader;
    loader.registerOn(store);
    store.prefetch<Texture>("A");
    // releaseUnused drops only finished prefetches, so the test has to ask repeatedly. The limit
    // of 2000 rounds, at least a millisecond each, turns a prefetch that never goes into a failure
    // instead of an endless loop.
    for (int i = 0; i < 2000 && store.prefetchesPending() > 0; ++i) {
        store.releaseUnused();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(store.prefetchesPending(), 0u);
    // A dropped prefetch does not pass through the cache on its way out.
    EXPECT_EQ(store.cachedCount(), 0u);
    EXPECT_EQ(store.load<Texture>("A")->width(), 2) << "decoded again when asked for";
    // One call for the dropped prefetch and one for the load, which found nothing to take.
    EXPECT_EQ(loader.calls.load(), 2);

    {
        engine::ResourceStore other(files);
        // Long enough that the decode is most likely still running when the store is destroyed at
        // the closing brace.
        loader.sleepMs = 30;
        loader.registerOn(other);
        other.prefetch<Texture>("B");
        EXPECT_EQ(other.prefetchesPending(), 1u);
    }  // waits for the decode
    EXPECT_EQ(loader.calls.load(), 3);
}

TEST_F(ResourceStoreTest, ReleaseUnusedDropsWhatNothingHolds) {
    folder.write("resources/Kept.png", "fake 1 1");
    folder.write("resources/Dropped.png", "fake 2 2");
    folder.write("resources/ViaSprite.png", "fake 3 3");
    auto kept = store.load<Texture>("Kept");
    store.load<Texture>("Dropped");                 // nobody keeps it
    auto sprite = store.load<Sprite>("ViaSprite");  // holds its texture
    // Three textures and one sprite: loading ViaSprite as a sprite caches its texture as an entry
    // of its own.
    ASSERT_EQ(store.cachedCount(), 4u);

    // The reference held by the cache itself does not count as use. Kept is held by the test, and
    // the ViaSprite texture by its sprite.
    EXPECT_EQ(store.releaseUnused(), 1u) << "only Dropped: the sprite keeps its texture";
    sprite.reset();
    // Removing the sprite frees its texture, and the same call must notice that. A single pass
    // that looked at the texture first would return 1.
    EXPECT_EQ(store.releaseUnused(), 2u) << "the sprite, then the texture it held";
    EXPECT_EQ(store.cachedCount(), 1u);
    EXPECT_EQ(store.load<Texture>("Kept"), kept);
    EXPECT_EQ(store.load<Texture>("Dropped")->width(), 2) << "loaded afresh";
    EXPECT_EQ(store.cachedCount(), 2u);
}

TEST_F(ResourceStoreTest, AnAdoptedAssetIsLoadedFromTheCacheAndReleasedLikeAnother) {
    folder.write("resources/Thumbs/1.png", "fake 64 64");
    auto made = std::make_shared<Texture>(engine::ImageData::placeholder());
    // Adopting puts a ready-made asset into the cache under a path and gives it that path and
    // name, as if it had been loaded from there.
    EXPECT_TRUE(store.adopt<Texture>("Thumbs/1", made));
    EXPECT_EQ(made->path(), "Thumbs/1");
    EXPECT_EQ(made->name(), "1");
    EXPECT_EQ(store.load<Texture>("Thumbs/1"), made) << "the file is not read";
    // loadAll finds 1.png by listing the folder, but the sprite is made from the cached texture
    // and not from the file.
    EXPECT_EQ(store.loadAll<Sprite>("Thumbs").at(0)->texture(), made);

    // The first asset wins, because others may already hold the one in the cache. Refusals show in
    // the return value.
    EXPECT_FALSE(store.adopt<Texture>("Thumbs/1", std::make_shared<Texture>(engine::ImageData{})))
        << "a cached path keeps its asset";
    EXPECT_EQ(store.load<Texture>("Thumbs/1"), made);
    for (const char* unsafe : {"../1", "", "Thumbs/"})
        EXPECT_FALSE(store.adopt<Texture>(unsafe, std::make_shared<Texture>(engine::ImageData{})))
            << unsafe;
    EXPECT_FALSE(store.adopt<Texture>("Thumbs/2", nullptr));

    // The test's own reference has to go first, or releaseUnused would keep the texture. The
    // sprite that loadAll cached goes in the same call and lets go of the texture too.
    made.reset();
    store.releaseUnused();
    EXPECT_EQ(store.load<Texture>("Thumbs/1")->width(), 64) << "loaded from its file again";
}

TEST_F(ResourceStoreTest, TemplatesAreBuiltOnceAndFailuresNameThePath) {
    folder.write("resources/Templates/Tile.json",
                 R"({ "objects": [ { "name": "Tile", "children": [ { "name": "Bg" } ] } ] })");
    folder.write("resources/Templates/Two.json",
                 R"({ "objects": [ { "name": "A" }, { "name": "B" } ] })");
    folder.write("resources/Templates/Broken.json", R"({ "objects": [ )");

    // The caller gets a plain pointer while the store keeps the template, so the same path gives
    // the same object again, as checked below.
    engine::Object* tile = store.loadTemplate("Templates/Tile");
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->name(), "Tile");
    ASSERT_NE(tile->find("Bg"), nullptr);
    // A template belongs to no engine and is not live. It serves only as a pattern for copies.
    EXPECT_FALSE(tile->isLive());
    EXPECT_EQ(tile->engine(), nullptr);
    EXPECT_EQ(store.loadTemplate("Templates/Tile"), tile);

    struct Case {
        const char* path;
        const char* error;
    };
    // The column in the last message can be counted: the broken text has 15 characters including
    // the final space, so the parser meets the end of the input at column 16.
    const Case cases[] = {
        {"Templates/Nope",
         "ResourceStore: template \"Templates/Nope\": no file resources/Templates/Nope.json"},
        {"Templates/Two",
         "ResourceStore: template \"Templates/Two\": resources/Templates/Two.json: a template "
         "holds exactly one root object, found 2"},
        {"Templates/Broken",
         "ResourceStore: template \"Templates/Broken\": resources/Templates/Broken.json: "
         "malformed JSON: parse error at line 1, column 16: syntax error while parsing value - "
         "unexpected end of input; expected '[', '{', or a literal"},
    };
    for (const Case& c : cases) {
        LogCapture log;
        EXPECT_EQ(store.loadTemplate(c.path), nullptr);
        EXPECT_EQ(log.texts(LogLevel::Error), Errors{c.error});
    }
}

}  // namespace
