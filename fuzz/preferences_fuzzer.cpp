// The preference file (engine/core/preferences.h): any bytes as the file. Opening never
// crashes and reports a file it cannot use once; whatever it read survives a save and a
// reopen unchanged, and the saved file is read again without a word.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "engine/core/log.h"
#include "engine/core/preferences.h"
#include "tests/support/temp_folder.h"

namespace {

std::filesystem::path& file() {
    static std::filesystem::path path;
    return path;
}

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::log::setStderr(false);
    const std::filesystem::path base = std::filesystem::exists("/dev/shm") ? "/dev/shm" : "/tmp";
    static const test_support::TempFolder folder("pt-fuzz-prefs", base);  // removed at exit
    if (folder.root().empty()) fail("cannot make a temporary folder");
    file() = folder.root() / "preferences.json";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    {
        std::ofstream out(file(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    engine::LogCapture log;
    engine::Preferences prefs;
    prefs.open(file());
    const size_t reports = log.texts(engine::LogLevel::Error).size();
    if (reports > 1) fail("one unusable file, several reports");
    if (reports == 1 && !prefs.values().empty()) fail("an unusable file left values behind");

    // Whatever was read is saved whole and reads back the same.
    if (!prefs.setInt("music", prefs.getInt("music", 1))) fail("the save failed");
    log.clear();
    engine::Preferences again;
    again.open(file());
    if (!log.lines().empty()) fail("the saved file does not read back without a report");
    if (again.values() != prefs.values()) fail("the saved values read back differently");
    return 0;
}
