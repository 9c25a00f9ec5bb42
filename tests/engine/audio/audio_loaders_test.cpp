// Clips through the resource store: found by path without extension, played under that
// path, and a missing or broken sound is one error naming it, then silence.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/assets/resource_store.h"
#include "engine/audio/audio_loaders.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/file_reader.h"
#include "engine/core/log.h"
#include "tests/support/temp_folder.h"
#include "wav_bytes.h"

namespace {

namespace fs = std::filesystem;

// Members are built in declaration order: the folder exists before root and files point into it,
// and log is capturing before the engine and its audio system are made. The constructor body then
// writes the sounds and registers the loaders, so a test can load straight away.
class AudioLoadersTest : public ::testing::Test {
protected:
    AudioLoadersTest() {
        fs::create_directories(root / "resources/Sounds");
        write("turn.wav", audio_test::toneWav(0.3));
        // Twelve bytes hold the RIFF and WAVE tags with no chunk after them, so the file is found
        // and recognised but has no format to decode.
        write("broken.wav", {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'});
        std::ifstream ogg(
            std::string(PT_SOURCE_DIR) + "/tests/engine/audio/data/tone_quarter_second.ogg",
            std::ios::binary);
        write("music.ogg", std::vector<std::uint8_t>(std::istreambuf_iterator<char>(ogg), {}));
        engine.setFixedStep(1.0 / 60);
        registerAudioLoaders(store, audio);
    }
    void write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        // The stream is a temporary, closed at the end of this statement, so the bytes are on disk
        // before a load reads them.
        std::ofstream(root / "resources/Sounds" / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }

    test_support::TempFolder folder{"pt-audio-loaders"};
    fs::path root = folder.path();
    engine::DiskFileReader files{root};
    engine::LogCapture log;
    engine::Engine engine;
    // The engine owns the system; this reference is good for as long as the engine lives.
    engine::AudioSystem& audio = engine.addSubsystem(std::make_unique<engine::AudioSystem>());
    engine::ResourceStore store{files};
};

TEST_F(AudioLoadersTest, ClipsLoadByPathAndPlayUnderIt) {
    auto turn = store.load<engine::AudioClip>("Sounds/turn");
    ASSERT_NE(turn, nullptr);
    EXPECT_DOUBLE_EQ(turn->length(), 0.3);
    auto music = store.load<engine::AudioClip>("Sounds/music");
    ASSERT_NE(music, nullptr);
    // The Ogg clip's length is allowed a millisecond either way, while the generated WAV must give
    // its 0.3 s.
    EXPECT_NEAR(music->length(), 0.25, 1e-3);

    auto& source = engine.createObject("Main Camera").addComponent<engine::AudioSource>();
    source.clip = turn;
    source.Play();
    EXPECT_TRUE(log.contains("audio: play Sounds/turn on Main Camera"));
}

TEST_F(AudioLoadersTest, MissingOrBrokenSoundsAreOneErrorEachAndSilence) {
    EXPECT_EQ(store.load<engine::AudioClip>("Sounds/absent"), nullptr);
    EXPECT_EQ(store.load<engine::AudioClip>("Sounds/broken"), nullptr);
    // Errors come in the order of the loads. The size is asserted, not just expected, because the
    // indexing below would run past a shorter list.
    const auto errors = log.texts(engine::LogLevel::Error);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("Sounds/absent"), std::string::npos) << errors[0];
    // A file that exists is named in full, with folder and extension; an absent one can only be
    // named by the path asked for.
    EXPECT_NE(errors[1].find("resources/Sounds/broken.wav"), std::string::npos) << errors[1];
    EXPECT_NE(errors[1].find("without a format chunk"), std::string::npos) << errors[1];

    // A source left without its clip plays nothing and carries on.
    auto& source = engine.createObject("Main Camera").addComponent<engine::AudioSource>();
    source.clip = store.load<engine::AudioClip>("Sounds/broken");
    source.Play();
    engine.step();
    EXPECT_FALSE(source.isPlaying());
}

}  // namespace
