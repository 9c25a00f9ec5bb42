/*
 * Checks the path of an object to XML text, to a file in the data or cache folder and back, along
 * with what happens when a step fails. Loading has three outcomes the tests keep apart: the
 * object, an empty optional when the text holds another type, and a PersistenceError when the text
 * or file cannot be read. The TempSaveFolders fixture gives each test empty folders, so AllFiles()
 * shows exactly what a call left behind. File contents are also read directly, to check bytes
 * without going through the loader.
 */
#include "src/util/xml_serialization.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <cereal/types/vector.hpp>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/files.h"
#include "temp_save_folders.h"

namespace {

using ::testing::AllOf;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;
using ::testing::ThrowsMessage;

// The save type used throughout. CEREAL_NVP writes each field under its member name, so renaming a
// member also changes the XML element and the "<level>" and "NVP (level)" texts expected below.
struct PlayerSave {
    int level = 0;
    std::string name;
    std::vector<float> scores;

    template <class Archive>
    void serialize(Archive& archive) {
        archive(CEREAL_NVP(level), CEREAL_NVP(name), CEREAL_NVP(scores));
    }
    // Compares the floats exactly, so a round trip passes only if no digit is lost.
    bool operator==(const PlayerSave&) const = default;
};

// The same fields under another type: its files must not load as a PlayerSave.
struct OtherSave {
    int level = 0;
    std::string name;
    std::vector<float> scores;

    template <class Archive>
    void serialize(Archive& archive) {
        archive(CEREAL_NVP(level), CEREAL_NVP(name), CEREAL_NVP(scores));
    }
};

// The name mixes multi-byte UTF-8 with characters that XML must escape, and 0.1f has no exact
// binary value, so it needs enough digits in the text to come back equal.
const PlayerSave SAMPLE{12, "Zoë <&> \"☃\"", {1.5f, 0.1f, -3.0f}};

// Reads in binary and without LoadXML, which strips a byte order mark, so tests see the bytes as
// they are on disk.
std::string ReadRaw(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

using XMLSerializationTest = TempSaveFolders;

TEST_F(XMLSerializationTest, SerializedTextIsUnindentedUtf8WithADeclaration) {
    const std::string text = XMLSerialization::SerializeObject(SAMPLE);
    EXPECT_THAT(text, StartsWith("<?xml version=\"1.0\" encoding=\"utf-8\"?>"));
    EXPECT_EQ(text.find('\n'), std::string::npos);
    EXPECT_THAT(text, HasSubstr("<level>12</level>"));
    EXPECT_THAT(text, HasSubstr("Zoë &lt;&amp;&gt;"));
    EXPECT_EQ(XMLSerialization::DeserializeObject<PlayerSave>(text), SAMPLE);
}

// The text records the type it was made from. A mismatch is not an error: the result is empty even
// though OtherSave has the same fields as PlayerSave.
TEST_F(XMLSerializationTest, TextOfAnotherTypeLoadsAsAbsent) {
    const std::string other = XMLSerialization::SerializeObject(OtherSave{1, "x", {}});
    EXPECT_EQ(XMLSerialization::DeserializeObject<PlayerSave>(other), std::nullopt);
    EXPECT_EQ(XMLSerialization::DeserializeObject<int>(XMLSerialization::SerializeObject(SAMPLE)),
              std::nullopt);
    EXPECT_EQ(XMLSerialization::DeserializeObject<int>(XMLSerialization::SerializeObject(7)), 7);
}

TEST_F(XMLSerializationTest, UnreadableXmlThrowsWithTheReason) {
    // The damaged inputs start from a valid text and change one spot, so each row fails for its
    // own reason. 99999999999 is a well-formed number but exceeds the 2147483647 that a 32-bit int
    // can hold.
    const std::string good = XMLSerialization::SerializeObject(SAMPLE);
    struct Case {
        const char* name;
        std::string text;
        const char* reason;
    };
    std::string notANumber = good;
    notANumber.replace(notANumber.find("12"), 2, "twelve");
    std::string tooLarge = good;
    tooLarge.replace(tooLarge.find("12"), 2, "99999999999");
    std::string missingField = good;
    missingField.erase(missingField.find("<level>"), std::string("<level>12</level>").size());
    const Case cases[] = {
        {"empty", "", "root node"},
        {"truncated", good.substr(0, good.size() / 2), "XML Parsing failed"},
        {"unclosed element", "<?xml version=\"1.0\"?>\n<cereal>\n<type>int</typo>",
         "at line 3, column"},
        {"not XML", "hello world", "XML Parsing failed"},
        {"no type element", "<?xml version=\"1.0\"?><cereal><object/></cereal>",
         "NVP (type) not found"},
        {"missing field", missingField, "NVP (level) not found"},
        {"text where a number belongs", notANumber,
         "a number field holds text that is not a number"},
        {"number too large", tooLarge, "a number is too large for its field"},
    };
    for (const Case& c : cases) {
        EXPECT_THAT(
            [&] { XMLSerialization::DeserializeObject<PlayerSave>(c.text); },
            ThrowsMessage<PersistenceError>(
                AllOf(StartsWith("XMLSerialization::DeserializeObject(): the XML cannot be read: "),
                      HasSubstr(c.reason))))
            << c.name;
    }
}

TEST_F(XMLSerializationTest, Utf8DecodingReplacesIllFormedSequences) {
    struct Case {
        std::vector<std::uint8_t> bytes;
        std::string expected;
    };
    // The UTF-8 form of U+FFFD, the replacement character.
    const std::string bad = "\xEF\xBF\xBD";
    // The number of replacements matters. A valid start that is cut short counts as one: 0xE2 0x98
    // before 'x' gives a single replacement and the 'x' survives. Bytes that cannot begin or
    // continue a sequence are replaced one by one, so 0xC0 0x80 gives two and the surrogate half
    // three.
    const Case cases[] = {
        {{'a', 'b'}, "ab"},
        {{0xC3, 0xAB}, "\xC3\xAB"},                         // ë
        {{0xE2, 0x98, 0x83}, "\xE2\x98\x83"},               // ☃
        {{0xF0, 0x9F, 0x98, 0x80}, "\xF0\x9F\x98\x80"},     // 😀
        {{0x80, 'a'}, bad + "a"},                           // stray continuation byte
        {{0xC3}, bad},                                      // cut short at the end
        {{0xE2, 0x98, 'x'}, bad + "x"},                     // cut short before an ASCII byte
        {{0xC0, 0x80}, bad + bad},                          // overlong NUL
        {{0xED, 0xA0, 0x80}, bad + bad + bad},              // surrogate half
        {{0xF4, 0x90, 0x80, 0x80}, bad + bad + bad + bad},  // above U+10FFFF
        {{0xFF}, bad},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(XMLSerialization::UTF8ByteArrayToString(c.bytes), c.expected);
    }
    EXPECT_THAT(XMLSerialization::StringToUTF8ByteArray("\xC3\xAB!"), ElementsAre(0xC3, 0xAB, '!'));
}

TEST_F(XMLSerializationTest, ObjectFilesRoundTripUnderTheirExactName) {
    XMLSerialization::SaveObjectToPersistentFile(SAMPLE, "player");
    XMLSerialization::SaveObjectToCacheFile(PlayerSave{1, "cached", {}}, "player.tmp");
    // The names are used as given, with no extension added, and the two kinds of save go to
    // separate folders.
    EXPECT_THAT(AllFiles(), ElementsAre("cache/player.tmp", "data/player"));
    EXPECT_TRUE(XMLSerialization::FileExistsInPersistentStorage("player"));
    EXPECT_TRUE(XMLSerialization::FileExistsInCache("player.tmp"));
    EXPECT_FALSE(XMLSerialization::FileExistsInCache("player"));

    EXPECT_EQ(XMLSerialization::LoadObjectFromPersistentFile<PlayerSave>("player"), SAMPLE);
    EXPECT_EQ(XMLSerialization::LoadObjectFromCacheFile<PlayerSave>("player.tmp")->name, "cached");
    // The type check also applies to files: a readable file of another type gives an empty result.
    EXPECT_EQ(XMLSerialization::LoadObjectFromPersistentFile<OtherSave>("player"), std::nullopt);

    XMLSerialization::DeleteFileFromPersistentStorage("player");
    XMLSerialization::DeleteFileFromCache("player.tmp");
    XMLSerialization::DeleteFileFromCache("never-saved");  // a missing file is no failure
    EXPECT_TRUE(AllFiles().empty());
    // A missing file throws, unlike a file of another type, so callers that expect it may be
    // absent have to ask FileExistsInPersistentStorage first.
    EXPECT_THAT([] { XMLSerialization::LoadObjectFromPersistentFile<PlayerSave>("player"); },
                ThrowsMessage<PersistenceError>(AllOf(
                    HasSubstr("XMLSerialization::LoadXML(): cannot read"), HasSubstr("player"))));
}

TEST_F(XMLSerializationTest, CreateXMLReplacesALongerFileWholly) {
    const std::filesystem::path file = dataDir / "notes.xml";
    // The first text is much longer than the second, so any remainder of the old content would
    // show after "short".
    XMLSerialization::CreateXML(file, std::string(5000, 'L'));
    XMLSerialization::CreateXML(file, "short");
    EXPECT_EQ(ReadRaw(file), "short");
    EXPECT_EQ(XMLSerialization::LoadXML(file), "short");
}

TEST_F(XMLSerializationTest, LoadXMLDropsAByteOrderMark) {
    const std::filesystem::path file = dataDir / "bom.xml";
    // CreateXML writes the mark like any other bytes; only loading removes it, and the two-byte
    // character after it must stay whole.
    XMLSerialization::CreateXML(file, "\xEF\xBB\xBF<a>\xC3\xAB</a>");
    EXPECT_EQ(XMLSerialization::LoadXML(file), "<a>\xC3\xAB</a>");
}

TEST_F(XMLSerializationTest, CreateXMLIntoAFolderThatCannotExistThrows) {
    // A plain file stands where a folder would be needed, so "sub" cannot be created below it,
    // whatever the permissions.
    const std::filesystem::path blocker = root / "blocker";
    std::ofstream(blocker) << "a plain file";
    const std::filesystem::path target = blocker / "sub" / "save.xml";
    EXPECT_THAT([&] { XMLSerialization::CreateXML(target, "data"); },
                ThrowsMessage<PersistenceError>(AllOf(StartsWith("XMLSerialization::CreateXML(): "),
                                                      HasSubstr(target.string()))));
}

// Caps the size of files this process may write, so that a write fails part-way, as on a
// full disk. (Tests run as root, so permissions cannot make a folder unwritable.)
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &previous_);
        // Has to come before the limit is lowered: by default SIGXFSZ ends the process at the
        // first write past the limit.
        previousHandler_ = signal(SIGXFSZ, SIG_IGN);  // report EFBIG instead of killing
        // Only the soft limit is lowered. The hard limit stays as it was, so the destructor can
        // raise the soft one again without special rights.
        const rlimit limit{bytes, previous_.rlim_max};
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Both settings apply to the whole process, so they are put back even when the guarded block
    // is left by an exception.
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &previous_);
        signal(SIGXFSZ, previousHandler_);
    }
    // A copy would restore the limit a second time, possibly while another guard still needs it
    // lowered.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit previous_{};
    void (*previousHandler_)(int) = nullptr;
};

TEST_F(XMLSerializationTest, AWriteThatFailsMidwayKeepsTheOldFile) {
    XMLSerialization::SaveObjectToPersistentFile(SAMPLE, "player");
    // Taken before the failing save, to prove later that the file is unchanged byte for byte.
    const std::string before = ReadRaw(dataDir / "player");

    PlayerSave huge = SAMPLE;
    // 64 KiB of name against a limit of 4096 bytes makes the write start and then fail part-way.
    huge.name = std::string(64 * 1024, 'x');
    {
        // The inner block ends the limit before the checks below, so they run under normal
        // conditions.
        const FileSizeLimit limit(4096);
        EXPECT_THAT(
            [&] { XMLSerialization::SaveObjectToPersistentFile(huge, "player"); },
            ThrowsMessage<PersistenceError>(AllOf(
                StartsWith("XMLSerialization::CreateXML(): cannot write "), HasSubstr("player"))));
    }
    EXPECT_EQ(ReadRaw(dataDir / "player"), before);
    EXPECT_EQ(XMLSerialization::LoadObjectFromPersistentFile<PlayerSave>("player"), SAMPLE);
    EXPECT_THAT(AllFiles(), ElementsAre("data/player"));  // no half-written temp file left
}

TEST_F(XMLSerializationTest, NamesThatLeaveTheirFolderAreRefused) {
    // Covers parent folders, separators of both kinds, an absolute path, the special names "." and
    // "..", and an empty name. "a/../b" would end up inside the folder but is refused too. The
    // last entry passes its length of 8, since a plain literal would stop at the NUL and become
    // the valid name "nul".
    const std::string names[] = {
        "../escape",
        "sub/name",
        "/tmp/absolute",
        "back\\slash",
        "..",
        ".",
        "",
        "a/../b",
        std::string("nul\0byte", 8),
    };
    for (const std::string& name : names) {
        // Builds the expected message for one operation. It must name the method the caller used,
        // so each check below passes its own name.
        const auto refused = [&](const char* operation) {
            return ThrowsMessage<PersistenceError>(
                AllOf(StartsWith(std::string("XMLSerialization::") + operation +
                                 "(): refused the file name"),
                      HasSubstr("a file name must stay inside its folder")));
        };
        EXPECT_THAT([&] { XMLSerialization::SaveObjectToPersistentFile(SAMPLE, name); },
                    refused("SaveObjectToPersistentFile"))
            << name;
        EXPECT_THAT([&] { XMLSerialization::SaveObjectToCacheFile(SAMPLE, name); },
                    refused("SaveObjectToCacheFile"))
            << name;
        EXPECT_THAT([&] { XMLSerialization::LoadObjectFromPersistentFile<PlayerSave>(name); },
                    refused("LoadObjectFromPersistentFile"))
            << name;
        // Even a mere query throws for such a name instead of answering false.
        EXPECT_THAT([&] { XMLSerialization::FileExistsInCache(name); },
                    refused("FileExistsInCache"))
            << name;
        EXPECT_THAT([&] { XMLSerialization::DeleteFileFromPersistentStorage(name); },
                    refused("DeleteFileFromPersistentStorage"))
            << name;
    }
    // The refusal comes before anything touches the disk, so neither folder holds a file.
    EXPECT_TRUE(AllFiles().empty());
    // The message shows the NUL as \x00, so the whole name stays readable and is not cut off at
    // that byte.
    EXPECT_THAT([] { XMLSerialization::FileExistsInCache(std::string("a\0b", 3)); },
                ThrowsMessage<PersistenceError>(HasSubstr("\"a\\x00b\"")));
}

}  // namespace
