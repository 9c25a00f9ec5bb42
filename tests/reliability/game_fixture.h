#pragma once
// The real game in this test process (tests/monkey/game_harness.h), with the process-wide
// state it leaves behind (puzzle selection, audio switches, quit request, build settings)
// reset around every test, the log kept off stderr and captured.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "src/audio/audio_settings.h"
#include "src/menu/build_settings.h"
#include "src/menu/puzzle_selection.h"
#include "tests/monkey/game_harness.h"
#include "tests/monkey/invariants.h"
#include "tests/monkey/puzzle_solver.h"

namespace reliability {

class GameFixture : public ::testing::Test {
protected:
    GameFixture() { resetProcessState(); }
    ~GameFixture() override {
        driver.reset();
        harness.reset();
        resetProcessState();
        engine::log::setStderr(true);
    }

    static void resetProcessState() {
        PuzzleSelection::ResetForTests();
        Audio::Settings::ResetForTests();
        BuildSettings::ResetForTests();
        engine::app::clearQuit();
        engine::app::setPlatform(engine::RuntimePlatform::Other);
    }

    bool start(const monkey::HarnessConfig& config = {}) {
        engine::log::setStderr(false);
        harness = std::make_unique<monkey::GameHarness>();
        std::string error;
        if (!harness->start(config, error)) {
            ADD_FAILURE() << "the game did not start: " << error;
            return false;
        }
        driver = std::make_unique<monkey::PuzzleDriver>(*harness);
        return true;
    }
    engine::Engine& engine() { return harness->engine(); }
    std::vector<std::string> errors() const { return log.texts(engine::LogLevel::Error); }
    // Every invariant of the monkey runs (the counts against the last scene load).
    std::vector<std::string> brokenInvariants() { return checker.periodic(engine()); }

    engine::LogCapture log;
    monkey::InvariantChecker checker;
    std::unique_ptr<monkey::GameHarness> harness;
    std::unique_ptr<monkey::PuzzleDriver> driver;
};

}  // namespace reliability
