// Files opened to be read in pieces: from the disk, through SDL's file abstraction, and the
// whole-file fallback of readers that cannot seek. Every one reads the same bytes at any
// offset, stops at the end, and refuses paths that leave the assets folder.
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/file_reader.h"
#include "engine/sdl/sdl_file_reader.h"
#include "tests/support/temp_folder.h"

namespace {

// A reader that only knows whole files: it gets the base class's open().
class WholeFiles : public engine::FileReader {
public:
    explicit WholeFiles(engine::FileReader& inner) : inner_(inner) {}
    std::optional<std::vector<std::uint8_t>> read(const std::string& path,
                                                  std::string& error) override {
        return inner_.read(path, error);
    }
    bool exists(const std::string& path) override { return inner_.exists(path); }
    std::vector<std::string> list(const std::string& folder) override {
        return inner_.list(folder);
    }

private:
    engine::FileReader& inner_;
};

std::string piece(engine::FileStream& file, std::uint64_t at, size_t n) {
    std::string out(n, '\0');
    std::string error;
    const size_t got =
        file.readAt(at, std::span(reinterpret_cast<std::uint8_t*>(out.data()), n), error);
    out.resize(got);
    return out;
}

TEST(FileStreams, EveryReaderReadsPiecesAtAnyOffsetAndRefusesEscapes) {
    test_support::TempFolder folder("pt-files");
    folder.write("music/track.wav", "0123456789abcdef");
    engine::DiskFileReader disk(folder.root());
    engine::SdlFileReader sdl(folder.root().string());
    WholeFiles whole(disk);
    for (engine::FileReader* reader :
         {static_cast<engine::FileReader*>(&disk), static_cast<engine::FileReader*>(&sdl),
          static_cast<engine::FileReader*>(&whole)}) {
        std::string error;
        auto file = reader->open("music/track.wav", error);
        ASSERT_NE(file, nullptr) << error;
        EXPECT_EQ(file->size(), 16u);
        EXPECT_EQ(piece(*file, 10, 4), "abcd");
        EXPECT_EQ(piece(*file, 0, 3), "012");  // backwards
        EXPECT_EQ(piece(*file, 14, 10), "ef") << "a read past the end stops there";
        EXPECT_EQ(piece(*file, 16, 4), "");
        EXPECT_EQ(piece(*file, 3, 2), "34");

        error.clear();
        EXPECT_EQ(reader->open("missing.wav", error), nullptr);
        EXPECT_FALSE(error.empty());
        error.clear();
        EXPECT_EQ(reader->open("../outside.wav", error), nullptr);
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace
