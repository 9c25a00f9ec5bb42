/*
 * Checks that save files are written, read, renamed and deleted in a data folder, under names
 * built from the active scene and a caller's suffix. The tests share a temporary-folder fixture
 * and expect the scene to be "Menu" at the start; switching the scene changes which file the same
 * suffix means. Failures surface as PersistenceError, except in deletion, which logs them and
 * returns.
 */
#include "src/util/io_utils.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/core/active_scene.h"
#include "engine/core/log.h"
#include "src/util/persistence_error.h"
#include "temp_save_folders.h"

namespace {

using ::testing::AllOf;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::StartsWith;
using ::testing::ThrowsMessage;

using IOUtilsTest = TempSaveFolders;

TEST_F(IOUtilsTest, SaveFilePathIsPerSceneAndSuffix) {
    EXPECT_EQ(IOUtils::FileSuffixToPath("2"), (dataDir / "save_Menu2.xml").string());
    EXPECT_EQ(IOUtils::FileSuffixToPath(""), (dataDir / "save_Menu.xml").string());
    // The path is worked out at each call, so the change of scene takes effect at once. The suffix
    // is appended as it stands, with no separator added.
    engine::setActiveSceneName("GameSwapTiles");
    EXPECT_EQ(IOUtils::FileSuffixToPath("_b"), (dataDir / "save_GameSwapTiles_b.xml").string());
}

TEST_F(IOUtilsTest, SaveAndLoadInTheActiveScene) {
    IOUtils::SaveToFile("x");
    EXPECT_TRUE(IOUtils::SaveFileExists());
    EXPECT_EQ(IOUtils::LoadXMLDataFromFile(""), "x");
    IOUtils::SaveToFile("second", "2");
    EXPECT_EQ(IOUtils::LoadXMLDataFromFile("2"), "second");
    EXPECT_EQ(IOUtils::LoadXMLDataFromFile(""), "x");

    // The files saved under "Menu" still exist, but the same empty suffix now names another file.
    engine::setActiveSceneName("GameRotateTiles");
    EXPECT_FALSE(IOUtils::SaveFileExists());
    EXPECT_THAT([] { IOUtils::LoadXMLDataFromFile(""); },
                ThrowsMessage<PersistenceError>(HasSubstr("save_GameRotateTiles.xml")));
}

TEST_F(IOUtilsTest, ASecondSaveReplacesTheFirstWholly) {
    // The first text is 4004 characters long, so an overwrite that did not truncate would leave
    // its end behind the "b". The file list shows that no helper file remains either.
    IOUtils::SaveToFile(std::string(4000, 'a') + "tail");
    IOUtils::SaveToFile("b");
    EXPECT_EQ(IOUtils::LoadXMLDataFromFile(""), "b");
    EXPECT_THAT(AllFiles(), ElementsAre("data/save_Menu.xml"));
}

TEST_F(IOUtilsTest, RenameSaveFile) {
    IOUtils::RenameSaveFile("old", "new");  // nothing to rename: no failure, no file
    EXPECT_THAT(AllFiles(), IsEmpty());

    IOUtils::SaveToFile("payload", "old");
    IOUtils::RenameSaveFile("old", "new");
    EXPECT_FALSE(IOUtils::SaveFileExists("old"));
    EXPECT_EQ(IOUtils::LoadXMLDataFromFile("new"), "payload");

    // The target exists here, yet this must not count as the taken name refused below.
    IOUtils::RenameSaveFile("new", "new");  // onto itself: nothing happens
    EXPECT_EQ(IOUtils::LoadXMLDataFromFile("new"), "payload");

    IOUtils::SaveToFile("other", "taken");
    EXPECT_THAT([] { IOUtils::RenameSaveFile("new", "taken"); },
                ThrowsMessage<PersistenceError>(
                    AllOf(StartsWith("IOUtils::RenameSaveFile(): "), HasSubstr("already exists"))));
    EXPECT_EQ(IOUtils::LoadXMLDataFromFile("new"), "payload");
    EXPECT_EQ(IOUtils::LoadXMLDataFromFile("taken"), "other");
}

TEST_F(IOUtilsTest, DeleteSaveFileNeverThrows) {
    {
        // The inner scope ends this capture before the next one starts. Deleting a file that is
        // not there is no failure and logs nothing.
        engine::LogCapture log;
        IOUtils::DeleteSaveFile("missing");
        EXPECT_THAT(log.lines(), IsEmpty());
    }
    IOUtils::SaveToFile("gone");
    IOUtils::DeleteSaveFile();
    EXPECT_FALSE(IOUtils::SaveFileExists());

    // A folder in the save file's place cannot be deleted: said in one line at information
    // level, and in nothing else.
    std::filesystem::create_directories(dataDir / "save_Menublocked.xml");
    engine::LogCapture log;
    EXPECT_NO_THROW(IOUtils::DeleteSaveFile("blocked"));
    // Other operations throw on such a suffix; deletion logs the refusal instead.
    EXPECT_NO_THROW(IOUtils::DeleteSaveFile("/../escape"));
    // Two lines in total and two at information level together mean that no other level was used.
    EXPECT_EQ(log.lines().size(), 2u);
    const std::vector<std::string> infos = log.texts(engine::LogLevel::Info);
    ASSERT_EQ(infos.size(), 2u);
    EXPECT_THAT(infos[0], AllOf(StartsWith("IOUtils::DeleteSaveFile(): cannot delete"),
                                HasSubstr("save_Menublocked.xml")));
    EXPECT_THAT(infos[1], StartsWith("IOUtils::DeleteSaveFile(): refused the file name"));
    // std::filesystem::remove would take an empty folder like this one, so this confirms that it
    // was left in place.
    EXPECT_TRUE(std::filesystem::is_directory(dataDir / "save_Menublocked.xml"));
}

TEST_F(IOUtilsTest, SuffixesThatLeaveTheFolderAreRefused) {
    // The explicit length keeps the zero byte inside the string; without it the text would end at
    // "a", an acceptable suffix.
    const std::string suffixes[] = {"/../escape", "/sub", "\\sub", std::string("a\0b", 3)};
    for (const std::string& suffix : suffixes) {
        // Builds the matcher for one operation, since each message starts with the name of the
        // function that was called.
        const auto refused = [](const char* operation) {
            return ThrowsMessage<PersistenceError>(AllOf(
                StartsWith(std::string("IOUtils::") + operation + "(): refused the file name"),
                HasSubstr("suffix")));
        };
        EXPECT_THAT([&] { IOUtils::SaveToFile("x", suffix); }, refused("SaveToFile")) << suffix;
        EXPECT_THAT([&] { IOUtils::LoadXMLDataFromFile(suffix); }, refused("LoadXMLDataFromFile"));
        EXPECT_THAT([&] { IOUtils::SaveFileExists(suffix); }, refused("SaveFileExists"));
        EXPECT_THAT([&] { IOUtils::FileSuffixToPath(suffix); }, refused("FileSuffixToPath"));
        // Only the new name is bad, and no file exists under the old one, so the refusal must come
        // before the rule that a missing source is ignored.
        EXPECT_THAT([&] { IOUtils::RenameSaveFile("", suffix); }, refused("RenameSaveFile"));
    }
    // The scene name is part of the file name too.
    engine::setActiveSceneName("../Menu");
    EXPECT_THAT([] { IOUtils::SaveToFile("x"); },
                ThrowsMessage<PersistenceError>(HasSubstr("scene \"../Menu\"")));
    // Nothing was created by any of the refused calls, neither under the suffixes nor under the
    // bad scene name.
    EXPECT_THAT(AllFiles(), IsEmpty());
}

}  // namespace
