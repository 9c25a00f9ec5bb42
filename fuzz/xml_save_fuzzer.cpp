// XML save files (src/util/xml_serialization.h): any bytes as a save file. Loading never
// crashes and fails only with a PersistenceError; what loads is saved and loads back equal;
// the UTF-8 decoding always gives well-formed UTF-8 that decodes to itself.
#include <unistd.h>

#include <cereal/types/string.hpp>
#include <cereal/types/vector.hpp>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <system_error>
#include <vector>

#include "engine/core/log.h"
#include "src/util/xml_serialization.h"
#include "tests/support/temp_folder.h"

namespace {

// A save of the kind a game keeps: numbers, text, a list and a flag.
struct Save {
    int level = 0;
    std::string name;
    std::vector<float> scores;
    bool finished = false;
    double seconds = 0;

    template <class Archive>
    void serialize(Archive& a) {
        // CEREAL_NVP names each XML element after its field, so renaming a field changes the
        // format that is read and written.
        a(CEREAL_NVP(level), CEREAL_NVP(name), CEREAL_NVP(scores), CEREAL_NVP(finished),
          CEREAL_NVP(seconds));
    }
};

// Equal, counting two NaNs of a field as equal (a NaN written as text reads back as a NaN).
bool same(double a, double b) {
    return a == b || (std::isnan(a) && std::isnan(b));
}
// The score counts are compared before the loop, so indexing b.scores with a's size stays in
// range.
bool equal(const Save& a, const Save& b) {
    if (a.level != b.level || a.name != b.name || a.finished != b.finished ||
        !same(a.seconds, b.seconds) || a.scores.size() != b.scores.size())
        return false;
    for (size_t i = 0; i < a.scores.size(); ++i)
        if (!same(a.scores[i], b.scores[i])) return false;
    return true;
}

// Checks one sequence at a time: the lead byte gives the length, the following bytes are folded
// into a code point, and the code point must be allowed for that length. An empty string passes.
bool wellFormedUtf8(const std::string& s) {
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    size_t i = 0, n = s.size();
    while (i < n) {
        const unsigned char c = p[i];
        // The lead byte's high bits give the length. A stray continuation byte (0x80 to 0xbf) or a
        // byte from 0xf8 up matches no pattern and gets 0, which is refused below together with a
        // sequence cut off by the end of the string.
        size_t len = c < 0x80           ? 1
                     : (c >> 5) == 0x6  ? 2
                     : (c >> 4) == 0xe  ? 3
                     : (c >> 3) == 0x1e ? 4
                                        : 0;
        if (len == 0 || i + len > n) return false;
        // The mask keeps the lead byte's payload: 0x1f, 0x0f or 0x07 for lengths 2, 3 and 4. For
        // E2 82 AC, cp starts as 0x2, becomes 0x82 and ends as 0x20AC.
        std::uint32_t cp = len == 1 ? c : c & (0x7f >> len);
        for (size_t k = 1; k < len; ++k) {
            if ((p[i + k] & 0xc0) != 0x80) return false;
            cp = (cp << 6) | (p[i + k] & 0x3f);
        }
        // Indexed by length, the smallest code point that needs that many bytes. C0 80 decodes to
        // 0, below 0x80, so this overlong form is refused, as are surrogates and values above
        // 0x10ffff.
        const std::uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
        if (cp < least[len] || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) return false;
        i += len;
    }
    return true;
}

// Empty until LLVMFuzzerInitialize sets it; every input then overwrites the same file.
std::filesystem::path& file() {
    static std::filesystem::path path;
    return path;
}

[[noreturn]] void fail(const std::string& what) {
    std::fprintf(stderr, "%s\n", what.c_str());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::log::setStderr(false);
    const std::filesystem::path base = std::filesystem::exists("/dev/shm") ? "/dev/shm" : "/tmp";
    // Static, so the folder outlives this function and is there for every later input.
    static const test_support::TempFolder folder("pt-fuzz-xml", base);  // removed at exit
    if (folder.root().empty()) fail("cannot make a temporary folder");
    file() = folder.root() / "save.xml";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string decoded = XMLSerialization::UTF8ByteArrayToString(std::span(data, size));
    if (!wellFormedUtf8(decoded)) fail("the UTF-8 decoding gave ill-formed UTF-8");
    // The decoded text, now known to be well formed, must come through encoding and a second
    // decoding unchanged.
    const std::vector<std::uint8_t> bytes = XMLSerialization::StringToUTF8ByteArray(decoded);
    if (XMLSerialization::UTF8ByteArrayToString(bytes) != decoded)
        fail("decoding well-formed UTF-8 changed it");

    {
        // The block closes the stream, which flushes the bytes to disk before LoadXML opens the
        // file.
        std::ofstream out(file(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    std::optional<Save> save;
    try {
        // PersistenceError is the only accepted failure; any other exception leaves the function
        // uncaught and ends the run as a crash.
        save = XMLSerialization::DeserializeObject<Save>(XMLSerialization::LoadXML(file()));
    } catch (const PersistenceError&) {
        return 0;
    }
    if (!save) return 0;
    // From here on the data is the program's own output, so a PersistenceError while reading it
    // back is a failure, not a refusal.
    const std::string again = XMLSerialization::SerializeObject(*save);
    std::optional<Save> reread;
    try {
        reread = XMLSerialization::DeserializeObject<Save>(again);
    } catch (const PersistenceError& e) {
        fail(std::string("a save written from a loaded one does not load: ") + e.what() + "\n" +
             again);
    }
    if (!reread || !equal(*save, *reread))
        fail("a save written from a loaded one loads differently:\n" + again);
    return 0;
}
