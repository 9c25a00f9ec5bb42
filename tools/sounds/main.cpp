// Writes the game's sounds as mono 16-bit PCM WAV files and its music as mono Ogg Vorbis
// (two minutes of music as WAV would make a browser's first download five times larger).
//
//   sound_generator --out DIR
//
// Files: DIR/resources/Sounds/{turn,swap,victory,shutter,click}.wav (44.1 kHz),
//        DIR/resources/Music/trackN.ogg (22.05 kHz, about two minutes each).
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>

#include "effects.h"
#include "music.h"
#include "ogg_writer.h"
#include "wav_writer.h"

namespace {
// Vorbis VBR quality of the music: about 45 kbit/s, no audible loss on these synthesised
// tunes.
constexpr float kMusicQuality = 0.3f;
}  // namespace

int main(int argc, char** argv) {
    try {
        std::filesystem::path out;
        for (int i = 1; i < argc; ++i) {
            std::string arg = argv[i];
            if (arg == "--out" && i + 1 < argc) {
                out = argv[++i];
            } else {
                throw std::runtime_error("unknown or incomplete argument '" + arg + "'");
            }
        }
        if (out.empty()) {
            throw std::runtime_error("missing --out DIR");
        }
        std::filesystem::path soundDir = out / "resources" / "Sounds";
        std::filesystem::path musicDir = out / "resources" / "Music";
        std::filesystem::create_directories(soundDir);
        std::filesystem::create_directories(musicDir);

        struct Effect {
            const char* name;
            sounds::Track (*make)();
        };
        const Effect effects[] = {{"turn", sounds::TurnSound},
                                  {"swap", sounds::SwapSound},
                                  {"victory", sounds::VictorySound},
                                  {"shutter", sounds::ShutterSound},
                                  {"click", sounds::ClickSound}};
        for (const Effect& e : effects) {
            sounds::Track t = e.make();
            sounds::WriteWav((soundDir / (std::string(e.name) + ".wav")).string(), t.samples,
                             t.rate);
        }
        const auto& tunes = sounds::TuneDesigns();
        for (size_t i = 0; i < tunes.size(); ++i) {
            sounds::Track t = sounds::RenderTune(tunes[i]);
            sounds::WriteOggVorbis((musicDir / ("track" + std::to_string(i) + ".ogg")).string(),
                                   t.samples, t.rate, kMusicQuality);
        }
        return EXIT_SUCCESS;
    } catch (const std::exception& e) {
        std::cerr << "sound_generator: " << e.what() << '\n';
        return EXIT_FAILURE;
    }
}
