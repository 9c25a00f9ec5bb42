// Checks the assets written by the generators in tools/: picture sizes, that
// every tile of every picture can be told apart from its own quarter turns at
// the finest grid (6 x 6), thumbnails, variety between portraits, and that the
// sounds and music are well-formed, audible WAV files of sensible length.
#include <cairo.h>
#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// PT_GENERATED_ASSETS_DIR is a macro that has to be defined when this is compiled. Every path the
// tests open hangs off its resources folder.
const fs::path kResources = fs::path(PT_GENERATED_ASSETS_DIR) / "resources";
constexpr int kPictureSize = 1024;
constexpr int kThumbnailSize = 256;
constexpr int kGrid = 6;           // the finest puzzle grid
// With the 6 x 6 grid this makes 72 cells across a 1024 pixel picture, so a cell is 14 or 15
// pixels wide and detail finer than that is averaged away before tiles are judged.
constexpr int kCellsPerTile = 12;  // each tile is judged at 12 x 12 averaged cells
// In channel levels from 0 to 255, averaged over cells and channels. For scale, a flat tile scores
// 0 and a full black-to-white ramp about 85.
constexpr double kMinOrientability = 6.0;

// An RGB raster, one byte per channel.
struct Raster {
    int width = 0;
    int height = 0;
    // Rows from the top with no padding: pixel (x, y) starts at (y * width + x) * 3.
    std::vector<std::uint8_t> rgb;
};

struct SurfaceRelease {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};

// Cairo reports a failed load through the status of the returned surface, not through a null
// pointer, so the status must be checked before the size or pixels are used. The alpha byte is
// ignored.
std::optional<Raster> LoadPng(const fs::path& path) {
    std::unique_ptr<cairo_surface_t, SurfaceRelease> owner(
        cairo_image_surface_create_from_png(path.c_str()));
    cairo_surface_t* surface = owner.get();
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        return std::nullopt;
    }
    Raster r;
    r.width = cairo_image_surface_get_width(surface);
    r.height = cairo_image_surface_get_height(surface);
    int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    r.rgb.resize(static_cast<size_t>(r.width) * r.height * 3);
    for (int y = 0; y < r.height; ++y) {
        for (int x = 0; x < r.width; ++x) {
            std::uint32_t p;
            // Rows are stepped by the stride, which may exceed width * 4. Cairo keeps each pixel
            // as a 32-bit word in the machine's own byte order, so copying the whole word and
            // shifting gives the right channels on any machine.
            std::memcpy(&p, data + static_cast<size_t>(y) * stride + static_cast<size_t>(x) * 4, 4);
            size_t i = (static_cast<size_t>(y) * r.width + x) * 3;
            r.rgb[i] = static_cast<std::uint8_t>((p >> 16) & 0xFF);
            r.rgb[i + 1] = static_cast<std::uint8_t>((p >> 8) & 0xFF);
            r.rgb[i + 2] = static_cast<std::uint8_t>(p & 0xFF);
        }
    }
    return r;
}

// Mean colour of each cell of an n x n grid over the raster (0-255 per channel).
std::vector<double> CellMeans(const Raster& r, int n) {
    std::vector<double> sum(static_cast<size_t>(n) * n * 3, 0.0);
    std::vector<double> count(static_cast<size_t>(n) * n, 0.0);
    for (int y = 0; y < r.height; ++y) {
        // Integer division spreads the pixels over cells 0 to n - 1 even when the size is not a
        // multiple of n. With n = 72 and height 1024, row 14 gives 1008 / 1024 = 0, row 15 gives
        // 1, and row 1023 gives 71.
        int cy = y * n / r.height;
        for (int x = 0; x < r.width; ++x) {
            int c = cy * n + x * n / r.width;
            size_t i = (static_cast<size_t>(y) * r.width + x) * 3;
            for (int k = 0; k < 3; ++k) sum[static_cast<size_t>(c) * 3 + k] += r.rgb[i + k];
            count[static_cast<size_t>(c)] += 1.0;
        }
    }
    for (size_t c = 0; c < count.size(); ++c) {
        // Cells differ in pixel count, so each is divided by its own. A raster smaller than n
        // leaves some cells without pixels; the floor of 1 keeps those at 0 instead of dividing by
        // zero.
        for (int k = 0; k < 3; ++k) sum[c * 3 + k] /= std::max(1.0, count[c]);
    }
    return sum;
}

// Both vectors must have the same length and not be empty. CellMeans results for the same n always
// match in length, whatever the raster sizes, which is what lets a thumbnail be compared with its
// full picture.
double MeanAbsDifference(const std::vector<double>& a, const std::vector<double>& b) {
    double total = 0.0;
    for (size_t i = 0; i < a.size(); ++i) total += std::fabs(a[i] - b[i]);
    return total / static_cast<double>(a.size());
}

// The smallest mean absolute difference (over cells and RGB channels) between
// tile (tx, ty) of a grid x grid cut and the same tile turned by 90, 180 and
// 270 degrees, each tile averaged to cellsPerTile x cellsPerTile cells.
double TileOrientability(const std::vector<double>& cells, int grid, int cellsPerTile, int tx,
                         int ty) {
    // The cells must come from CellMeans with exactly this n, or the indices below address the
    // wrong tile.
    int n = grid * cellsPerTile;
    int m = cellsPerTile;
    // Reads channel k of cell (i, j) counted from the tile's own corner. For tile (2, 1) with m =
    // 12 and n = 72, cell (0, 0) is row 12, column 24, so its red value is at (12 * 72 + 24) * 3 =
    // 2664.
    auto at = [&](int i, int j, int k) {
        return cells[(static_cast<size_t>(ty * m + j) * n + static_cast<size_t>(tx * m + i)) * 3 +
                     k];
    };
    double best = std::numeric_limits<double>::max();
    for (int turns = 1; turns <= 3; ++turns) {
        double total = 0.0;
        for (int j = 0; j < m; ++j) {
            for (int i = 0; i < m; ++i) {
                int si = i;
                int sj = j;
                // Each pass maps (i, j) to (m - 1 - j, i), one quarter turn. With m = 12 the
                // corner (0, 0) goes to (11, 0), then (11, 11), then (0, 11).
                for (int t = 0; t < turns; ++t) {
                    int ni = m - 1 - sj;
                    sj = si;
                    si = ni;
                }
                for (int k = 0; k < 3; ++k) total += std::fabs(at(i, j, k) - at(si, sj, k));
            }
        }
        // The worst turn decides: a tile that looks the same upside down scores near 0 even if its
        // quarter turns are distinct.
        best = std::min(best, total / (m * m * 3));
    }
    return best;
}

// Stops at the first missing number, so files after a gap are not returned. A missing folder gives
// an empty list.
std::vector<fs::path> Portraits() {
    std::vector<fs::path> out;
    for (int i = 0;; ++i) {
        fs::path p = kResources / "Portraits" / "Pictures" / (std::to_string(i) + ".png");
        if (!fs::exists(p)) break;
        out.push_back(p);
    }
    return out;
}

// The Engineering picture is added without checking that it exists, so its absence shows up as a
// failed load in the tests rather than as a skipped picture.
std::vector<fs::path> AllPictures() {
    std::vector<fs::path> out = Portraits();
    out.push_back(kResources / "Engineering" / "Pictures" / "0.png");
    return out;
}

// Levels run from 0 at the first pixel to 255 at the last. The size must be at least 2, because
// the step divides by size - 1.
Raster Ramp(int size, bool horizontal) {
    Raster r;
    r.width = r.height = size;
    r.rgb.resize(static_cast<size_t>(size) * size * 3);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            int v = (horizontal ? x : y) * 255 / (size - 1);
            for (int k = 0; k < 3; ++k)
                r.rgb[(static_cast<size_t>(y) * size + x) * 3 + k] = static_cast<std::uint8_t>(v);
        }
    }
    return r;
}

// Checks the measure on rasters with known answers, so that a low score in the picture test points
// at the picture.
TEST(OrientabilityMeasure, IsZeroForAFlatTileAndAThirdOfTheRangeForARamp) {
    Raster flat;
    flat.width = flat.height = 120;
    flat.rgb.assign(120 * 120 * 3, 128);
    EXPECT_DOUBLE_EQ(TileOrientability(CellMeans(flat, 12), 1, 12, 0, 0), 0.0);
    // A ramp across the tile: a quarter turn makes it run the other way, which
    // differs by about a third of the ramp's range on average.
    for (bool horizontal : {true, false}) {
        double score = TileOrientability(CellMeans(Ramp(120, horizontal), 12), 1, 12, 0, 0);
        // The twelve cells are about 21.4 levels apart and two independent positions differ by
        // 3.97 cells on average, giving about 85. The half turn differs by more, so the quarter
        // turns set the minimum.
        EXPECT_NEAR(score, 255.0 / 3.0, 6.0) << (horizontal ? "horizontal" : "vertical");
    }
}

TEST(GeneratedPictures, AtLeastTenPortraitsNamedFromZero) {
    EXPECT_GE(Portraits().size(), 10u) << "in " << (kResources / "Portraits" / "Pictures");
    // Counts the files separately because Portraits() cannot see past a gap: with 0.png, 1.png and
    // 3.png it returns two paths while the folder holds three.
    size_t files = 0;
    for (const auto& entry : fs::directory_iterator(kResources / "Portraits" / "Pictures")) {
        files += entry.path().extension() == ".png" ? 1 : 0;
    }
    EXPECT_EQ(files, Portraits().size()) << "picture names must run 0.png, 1.png, ... without gaps";
}

TEST(GeneratedPictures, AreSquare1024AndEveryTileIsOrientableAtSixBySix) {
    double lowest = std::numeric_limits<double>::max();
    std::string lowestWhere;
    for (const fs::path& path : AllPictures()) {
        std::optional<Raster> picture = LoadPng(path);
        // A fatal check, since the lines below dereference the optional. The size and score checks
        // are not fatal, so one run reports every weak tile.
        ASSERT_TRUE(picture) << "cannot read " << path;
        EXPECT_EQ(picture->width, kPictureSize) << path;
        EXPECT_EQ(picture->height, kPictureSize) << path;
        std::vector<double> cells = CellMeans(*picture, kGrid * kCellsPerTile);
        for (int ty = 0; ty < kGrid; ++ty) {
            for (int tx = 0; tx < kGrid; ++tx) {
                double score = TileOrientability(cells, kGrid, kCellsPerTile, tx, ty);
                EXPECT_GE(score, kMinOrientability)
                    << path << " tile row " << ty << " column " << tx;
                // Tracked for passing tiles too, so the output shows how much room is left above
                // the threshold.
                if (score < lowest) {
                    lowest = score;
                    lowestWhere = path.string() + " row " + std::to_string(ty) + " column " +
                                  std::to_string(tx);
                }
            }
        }
    }
    RecordProperty("lowest_orientability", std::to_string(lowest));
    std::cout << "lowest tile orientability " << lowest << " at " << lowestWhere << '\n';
}

// An empty portrait list would pass here without checking anything; the minimum count is enforced
// by AtLeastTenPortraitsNamedFromZero.
TEST(GeneratedPictures, EveryPortraitHasAMatchingThumbnail) {
    for (const fs::path& path : Portraits()) {
        fs::path thumbPath = kResources / "Portraits" / "Thumbnails" / path.filename();
        std::optional<Raster> thumb = LoadPng(thumbPath);
        ASSERT_TRUE(thumb) << "missing or unreadable thumbnail " << thumbPath;
        EXPECT_EQ(thumb->width, kThumbnailSize) << thumbPath;
        EXPECT_EQ(thumb->height, kThumbnailSize) << thumbPath;
        // At 32 x 32 cells, 8 pixel blocks of the thumbnail line up with 32 pixel blocks of the
        // picture, so both grids describe the same areas.
        std::optional<Raster> picture = LoadPng(path);
        ASSERT_TRUE(picture) << path;
        // The thumbnail shows the same picture: compare both at 32 x 32.
        EXPECT_LT(MeanAbsDifference(CellMeans(*thumb, 32), CellMeans(*picture, 32)), 4.0)
            << thumbPath;
    }
}

TEST(GeneratedPictures, DifferFromEachOther) {
    std::vector<fs::path> paths = AllPictures();
    // Only the 32 x 32 means are kept (3072 values a picture), so the full rasters need not be in
    // memory together.
    std::vector<std::vector<double>> small;
    for (const fs::path& path : paths) {
        std::optional<Raster> picture = LoadPng(path);
        ASSERT_TRUE(picture) << path;
        small.push_back(CellMeans(*picture, 32));
    }
    for (size_t a = 0; a < small.size(); ++a) {
        // Starting at a + 1 compares each pair once and never a picture with itself.
        for (size_t b = a + 1; b < small.size(); ++b) {
            EXPECT_GT(MeanAbsDifference(small[a], small[b]), 20.0)
                << paths[a] << " and " << paths[b];
        }
    }
}

// Filled by both readers, so WAV and Ogg files go through the same checks. Samples are interleaved
// by channel, so their number is frames times channels.
struct WavInfo {
    int format = 0;
    int channels = 0;
    int sampleRate = 0;
    int bitsPerSample = 0;
    std::vector<std::int16_t> samples;
};

// Assembles up to four bytes, lowest first: 44 AC 00 00 in hex becomes 0xAC44, or 44100. The
// caller must make sure the range lies inside the vector. Going through unsigned char stops bytes
// from 0x80 up from being sign-extended over the higher bits.
std::uint32_t ReadLe(const std::vector<char>& bytes, size_t at, int size) {
    std::uint32_t v = 0;
    for (int i = 0; i < size; ++i)
        v |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    return v;
}

// Parses a RIFF/WAVE file, walking its chunks; nullopt when it is not one.
std::optional<WavInfo> ReadWav(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    // The extra parentheses keep this from being parsed as a function declaration. A file that
    // cannot be opened yields no bytes and fails the size check below.
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() < 12 || std::string(bytes.data(), 4) != "RIFF" ||
        std::string(bytes.data() + 8, 4) != "WAVE") {
        return std::nullopt;
    }
    WavInfo info;
    bool haveFormat = false;
    bool haveData = false;
    size_t at = 12;
    while (at + 8 <= bytes.size()) {
        std::string id(bytes.data() + at, 4);
        size_t size = ReadLe(bytes, at + 4, 4);
        size_t body = at + 8;
        // Rejects a chunk that claims more bytes than the file has, which also keeps the reads
        // below in bounds.
        if (body + size > bytes.size()) return std::nullopt;
        // The last field read, bits per sample, ends at byte 16 of the chunk, hence the minimum.
        // Longer format chunks are accepted and their extra bytes skipped.
        if (id == "fmt " && size >= 16) {
            info.format = static_cast<int>(ReadLe(bytes, body, 2));
            info.channels = static_cast<int>(ReadLe(bytes, body + 2, 2));
            info.sampleRate = static_cast<int>(ReadLe(bytes, body + 4, 4));
            info.bitsPerSample = static_cast<int>(ReadLe(bytes, body + 14, 2));
            haveFormat = true;
        } else if (id == "data") {
            // Takes the data as 16-bit samples whatever the format chunk says; the test checks the
            // declared depth itself. An odd last byte is dropped.
            info.samples.resize(size / 2);
            std::memcpy(info.samples.data(), bytes.data() + body, info.samples.size() * 2);
            haveData = true;
        }
        // RIFF chunks are padded to an even length, and the pad byte is not part of the size: a
        // 5-byte body at 44 puts the next header at 50.
        at = body + size + (size & 1);
    }
    if (!haveFormat || !haveData) return std::nullopt;
    return info;
}

// An Ogg Vorbis file decoded whole to 16-bit samples (format 1, as PCM), or nothing.
std::optional<WavInfo> ReadOggVorbis(const fs::path& path) {
    OggVorbis_File file;
    if (ov_fopen(path.string().c_str(), &file) != 0) return std::nullopt;
    WavInfo out;
    const vorbis_info* info = ov_info(&file, -1);
    out.format = 1;
    out.channels = info->channels;
    out.sampleRate = static_cast<int>(info->rate);
    out.bitsPerSample = 16;
    char buffer[8192];
    int section = 0;
    // The arguments 0, 2, 1 ask for little-endian, two-byte, signed samples. ov_read returns the
    // bytes written, 0 at the end and a negative value for damaged data, which rejects the whole
    // file.
    for (long n; (n = ov_read(&file, buffer, sizeof buffer, 0, 2, 1, &section)) != 0;) {
        if (n < 0) {
            ov_clear(&file);
            return std::nullopt;
        }
        const auto* samples = reinterpret_cast<const std::int16_t*>(buffer);
        out.samples.insert(out.samples.end(), samples, samples + n / 2);
    }
    ov_clear(&file);
    return out;
}

// The file name is not owned, so the string behind it must outlive the case.
struct SoundCase {
    const char* file;
    double minSeconds;
    double maxSeconds;
    int maxPeak = 32767;  // music is normalised below full scale and must never clip
};

TEST(GeneratedSounds, AreAudible16BitPcmOfTheExpectedLength) {
    std::vector<SoundCase> cases = {{"Sounds/turn.wav", 0.05, 0.6},
                                    {"Sounds/swap.wav", 0.05, 0.6},
                                    {"Sounds/victory.wav", 1.5, 3.0},
                                    {"Sounds/shutter.wav", 0.1, 0.6},
                                    {"Sounds/click.wav", 0.01, 0.2}};
    static_assert(PT_MUSIC_TRACK_COUNT >= 3, "the game needs at least three music tracks");
    std::vector<std::string> tracks;
    // All names are added before any c_str() is taken below. Growing the vector later could move
    // the strings and leave the cases with dangling pointers.
    for (int i = 0; i < PT_MUSIC_TRACK_COUNT; ++i)
        tracks.push_back("Music/track" + std::to_string(i) + ".ogg");
    // Music is Ogg Vorbis, normalised below full scale; the lossy coding may overshoot the
    // normalised peak a little but must never clip.
    for (const std::string& t : tracks) cases.push_back({t.c_str(), 60.0, 180.0, 32000});
    for (const SoundCase& c : cases) {
        fs::path path = kResources / c.file;
        const bool ogg = path.extension() == ".ogg";
        std::optional<WavInfo> wav = ogg ? ReadOggVorbis(path) : ReadWav(path);
        ASSERT_TRUE(wav) << (ogg ? "not an Ogg Vorbis file: "
                                 : "not a RIFF/WAVE file with fmt and data chunks: ")
                         << path;
        EXPECT_EQ(wav->format, 1) << path << " is not PCM";
        EXPECT_EQ(wav->bitsPerSample, 16) << path;
        // Fatal, like the next check, because both values are divisors in the length: 88200
        // samples over 2 channels at 44100 Hz is one second.
        ASSERT_GE(wav->channels, 1) << path;
        ASSERT_GT(wav->sampleRate, 0) << path;
        double seconds = static_cast<double>(wav->samples.size()) / wav->channels / wav->sampleRate;
        EXPECT_GE(seconds, c.minSeconds) << path;
        EXPECT_LE(seconds, c.maxSeconds) << path;
        int peak = 0;
        // Widened to int first because the magnitude of -32768 does not fit in 16 bits. It counts
        // as 32768, which is over even the default limit of 32767.
        for (std::int16_t s : wav->samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
        EXPECT_GT(peak, 3000) << path << " is silent or nearly so";
        EXPECT_LE(peak, c.maxPeak) << path << " reaches full scale (clipped)";
    }
}

}  // namespace
