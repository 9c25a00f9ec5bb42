// Broken files met by the real game: a preference file that is corrupt, empty or oversized,
// a preference file that cannot be written while the player flips a switch, and assets that
// cannot be read (a truncated PNG, an Ogg file of garbage, a template that is valid JSON of
// the wrong shape), and a save file nested far deeper than any save. Each gives one clear message
// naming the file, the game carries on with its defaults, the placeholder picture or silence, and
// nothing the player does is lost.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cereal/types/string.hpp>
#include <nlohmann/json.hpp>
#include <random>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/paths.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "src/util/xml_serialization.h"
#include "tests/monkey/field_access.h"
#include "tests/reliability/game_fixture.h"
#include "tests/reliability/reliability_support.h"

namespace {

namespace fs = std::filesystem;
using monkey::Puzzle;
using reliability::GameFixture;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

std::string randomBytes(size_t n, unsigned seed) {
    std::mt19937 random(seed);
    std::string s(n, '\0');
    for (char& c : s) c = static_cast<char>(random() & 0xff);
    return s;
}

std::string label(engine::Engine& e, const std::string& button) {
    engine::Object* o = e.find(button);
    auto* text = o ? o->getComponentInChildren<engine::Text>() : nullptr;
    return text ? text->text : "(no label at " + button + ")";
}

constexpr const char* kMusicButton = "Canvas/Safe/AppButtons/BtnMusic";

// ------------------------------------------------------------------ preference files

struct PreferenceCase {
    const char* name;
    std::string bytes;
};
void PrintTo(const PreferenceCase& c, std::ostream* os) {
    *os << c.name;
}

class BrokenPreferenceFile : public GameFixture,
                             public testing::WithParamInterface<PreferenceCase> {};

TEST_P(BrokenPreferenceFile, GivesOneMessageStartsWithTheDefaultsAndIsReplacedByTheNextChange) {
    monkey::HarnessConfig config;
    config.beforeStart = [&](const fs::path& data) {
        reliability::writeFile(data / "preferences.json", GetParam().bytes);
    };
    ASSERT_TRUE(start(config));
    driver->frames(10);
    const fs::path file = harness->dataDir() / "preferences.json";
    ASSERT_EQ(errors().size(), 1u) << testing::PrintToString(errors());
    EXPECT_THAT(errors()[0], HasSubstr(file.string()));
    EXPECT_TRUE(Audio::Settings::IsMusicOn());
    EXPECT_TRUE(Audio::Settings::IsSoundOn());
    EXPECT_EQ(label(engine(), kMusicButton), "Music ON");

    // The player's first change writes a whole new file.
    std::string error;
    engine::Object* button = engine().find(kMusicButton);
    ASSERT_NE(button, nullptr);
    driver->tap(button->getComponent<engine::RectTransform>()->screenRect().center());
    driver->frames(2);
    EXPECT_EQ(label(engine(), kMusicButton), "Music OFF");
    const nlohmann::json written = nlohmann::json::parse(reliability::readFile(file));
    EXPECT_EQ(written, nlohmann::json({{"music", 0}}));
    EXPECT_EQ(errors().size(), 1u) << "nothing more to report";
}

INSTANTIATE_TEST_SUITE_P(Files, BrokenPreferenceFile,
                         testing::Values(PreferenceCase{"Empty", ""},
                                         PreferenceCase{"Truncated", "{\"music\": 0, \"sou"},
                                         PreferenceCase{"Garbage", randomBytes(4096, 1)},
                                         PreferenceCase{"WrongShape", "[{\"music\": 0}]"},
                                         // Valid JSON syntax, but no double holds the number.
                                         PreferenceCase{"NumberTooLarge", "{\"music\": 1e999}"},
                                         // 4 MiB that start like a preference file and never end.
                                         PreferenceCase{"Oversized", "{\"music\": 0, \"pad\": [" +
                                                                         [] {
                                                                             std::string s;
                                                                             s.reserve(4u << 20);
                                                                             while (s.size() <
                                                                                    (4u << 20))
                                                                                 s += "1,";
                                                                             return s;
                                                                         }()}),
                         [](const testing::TestParamInfo<PreferenceCase>& info) {
                             return std::string(info.param.name);
                         });

using UnwritablePreferences = GameFixture;

TEST_F(UnwritablePreferences, TheSwitchStaysAsThePlayerSetItForTheWholeRun) {
    // A folder where the file should be: unreadable and unwritable, for root too.
    monkey::HarnessConfig config;
    config.beforeStart = [](const fs::path& data) {
        fs::create_directories(data / "preferences.json");
    };
    ASSERT_TRUE(start(config));
    driver->frames(5);
    ASSERT_EQ(errors().size(), 1u) << testing::PrintToString(errors());

    engine::Object* button = engine().find(kMusicButton);
    ASSERT_NE(button, nullptr);
    driver->tap(button->getComponent<engine::RectTransform>()->screenRect().center());
    driver->frames(2);
    EXPECT_EQ(label(engine(), kMusicButton), "Music OFF");
    EXPECT_FALSE(Audio::Settings::IsMusicOn());
    ASSERT_EQ(errors().size(), 2u) << "one report for the failed write";
    EXPECT_THAT(errors()[1], HasSubstr("preferences.json"));

    // Into a puzzle and back: the switch the player chose holds for the rest of the run.
    std::string error;
    ASSERT_TRUE(driver->enterPuzzle(Puzzle::Rotate, {2, 2}, 0, error)) << error;
    ASSERT_TRUE(driver->backToMenu(error)) << error;
    EXPECT_EQ(label(engine(), kMusicButton), "Music OFF");
    EXPECT_FALSE(Audio::Settings::IsMusicOn());
    EXPECT_TRUE(fs::is_directory(harness->dataDir() / "preferences.json"));
    EXPECT_EQ(errors().size(), 2u) << testing::PrintToString(errors());
}

// ------------------------------------------------------------------ save files

struct Level {
    int number = 0;
    template <class Archive>
    void serialize(Archive& a) {
        a(CEREAL_NVP(number));
    }
};

TEST(BrokenSaveFile, NestedAMillionLevelsDeepIsRefusedWithAMessage) {
    // The XML parser descends by recursion: a save this deep once overflowed the stack.
    reliability::TempFolder data;
    engine::paths::setDataDir(data.path());
    XMLSerialization::SaveObjectToPersistentFile(Level{3}, "level.xml");
    std::string deep = reliability::readFile(data.path() / "level.xml");
    const size_t object = deep.find("<object>") + 8;
    std::string nest;
    nest.reserve(3u << 20);
    for (int i = 0; i < 1000000; ++i) nest += "<a>";
    deep.insert(object, nest);
    reliability::writeFile(data.path() / "level.xml", deep);
    try {
        XMLSerialization::LoadObjectFromPersistentFile<Level>("level.xml");
        ADD_FAILURE() << "the load reported success";
    } catch (const PersistenceError& e) {
        EXPECT_THAT(e.what(), HasSubstr("nested deeper than"));
    }
    // As deep as a real save gets, it still loads.
    reliability::writeFile(data.path() / "level.xml", XMLSerialization::SerializeObject(Level{4}));
    const std::optional<Level> loaded =
        XMLSerialization::LoadObjectFromPersistentFile<Level>("level.xml");
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(loaded->number, 4);
    engine::paths::setDataDir({});
}

// ------------------------------------------------------------------ assets

struct AssetCase {
    const char* name;
    std::string file;   // under the assets folder
    std::string bytes;  // what it holds instead; the original's bytes when `truncate`
    bool truncate = false;
    std::string removed;  // a file taken away (so that a broken file of another type is read)
    std::string named;    // what the first error line must name
    // A line that may follow it: the check of a required field that the asset left empty.
    std::string followUp;
};
void PrintTo(const AssetCase& c, std::ostream* os) {
    *os << c.name;
}

class BrokenAsset : public GameFixture, public testing::WithParamInterface<AssetCase> {};

TEST_P(BrokenAsset, GivesOneMessageAndTheGameStillPlaysThrough) {
    const AssetCase& c = GetParam();
    reliability::AssetsCopy assets(monkey::defaultAssetsDir());
    std::string bytes = c.bytes;
    if (c.truncate) {
        const std::string original = assets.original(c.file);
        bytes = original.substr(0, original.size() / 2);
    }
    assets.replace(c.file, bytes);
    if (!c.removed.empty()) assets.remove(c.removed);

    monkey::HarnessConfig config;
    config.assetsDir = assets.path().string();
    ASSERT_TRUE(start(config));
    driver->frames(5);
    engine::Object* thumbnails = engine().find("Canvas/Safe/ThumbnailsView/Thumbnails");
    ASSERT_NE(thumbnails, nullptr);
    EXPECT_EQ(thumbnails->childCount(), 13u) << "a thumbnail that cannot be read still shows";
    // ... as the placeholder picture.
    for (size_t k = 0; k < thumbnails->childCount(); ++k) {
        auto* image = thumbnails->child(k)->getComponentInChildren<engine::Image>();
        ASSERT_NE(image, nullptr);
        EXPECT_NE(image->sprite, nullptr) << "thumbnail " << k << " shows nothing";
    }

    // Picture 3, so that the truncated picture is the one the board cuts.
    std::string error;
    ASSERT_TRUE(driver->enterPuzzle(Puzzle::Rotate, {2, 2}, 3, error)) << error;
    EXPECT_THAT(checker.afterSceneLoad(engine()), IsEmpty());
    engine::Component* game = driver->game(Puzzle::Rotate);
    EXPECT_EQ(monkey::readComponents(*game, "tiles").size(), 4u);
    ASSERT_TRUE(driver->solve(Puzzle::Rotate, error)) << error;
    ASSERT_TRUE(driver->startNextGame(error)) << error;
    ASSERT_TRUE(driver->solve(Puzzle::Rotate, error)) << error;
    EXPECT_THAT(brokenInvariants(), IsEmpty());

    const std::vector<std::string> lines = errors();
    ASSERT_FALSE(lines.empty());
    EXPECT_THAT(lines[0], HasSubstr(c.named));
    ASSERT_EQ(lines.size(), c.followUp.empty() ? 1u : 2u) << testing::PrintToString(lines);
    if (!c.followUp.empty()) {
        EXPECT_THAT(lines[1], HasSubstr(c.followUp));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, BrokenAsset,
    testing::Values(AssetCase{"TruncatedPicture", "resources/Portraits/Pictures/3.png", "", true,
                              "", "Portraits/Pictures/3", ""},
                    AssetCase{"EmptyPicture", "resources/Portraits/Pictures/3.png", "", false, "",
                              "Portraits/Pictures/3", ""},
                    AssetCase{"TruncatedThumbnail", "resources/Portraits/Thumbnails/5.png", "",
                              true, "", "Portraits/Thumbnails/5", ""},
                    // The sound that cannot be read leaves its required field empty, and the field
                    // check says so once more.
                    AssetCase{"GarbageOgg", "resources/Sounds/turn.ogg",
                              "OggS" + randomBytes(2000, 2), false, "resources/Sounds/turn.wav",
                              "Sounds/turn", "audioRotateTile is null"},
                    AssetCase{"TemplateOfTheWrongShape",
                              "resources/Templates/Effects/Confetti.json",
                              "{\"objects\": {\"name\": \"Confetti\"}}", false, "",
                              "Templates/Effects/Confetti", ""}),
    [](const testing::TestParamInfo<AssetCase>& info) { return std::string(info.param.name); });

}  // namespace
