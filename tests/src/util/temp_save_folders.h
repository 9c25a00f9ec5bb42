#pragma once
// A fixture that points the persistent data and cache folders at a fresh temporary folder
// and makes "Menu" the active scene; everything is removed and restored afterwards.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/active_scene.h"
#include "engine/core/log.h"
#include "engine/core/paths.h"

class TempSaveFolders : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "util-save-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root = pattern;
        dataDir = root / "data";
        cacheDir = root / "cache";
        engine::paths::setDataDir(dataDir);
        engine::paths::setCacheDir(cacheDir);
        previousScene = engine::activeSceneName();
        engine::setActiveSceneName("Menu");
        engine::log::setStderr(false);
    }

    void TearDown() override {
        engine::log::setStderr(true);
        engine::setActiveSceneName(previousScene);
        engine::paths::setDataDir({});
        engine::paths::setCacheDir({});
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }

    // Every file below the temporary folder, relative to it, sorted.
    std::vector<std::string> AllFiles() const {
        std::vector<std::string> files;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
            if (!entry.is_directory())
                files.push_back(entry.path().lexically_relative(root).string());
        }
        std::sort(files.begin(), files.end());
        return files;
    }

    std::filesystem::path root;
    std::filesystem::path dataDir;
    std::filesystem::path cacheDir;
    std::string previousScene;
};
