#include "engine/core/paths.h"

#include <cstdlib>
#include <string>
#include <system_error>

#include "engine/core/log.h"

namespace engine::paths {
namespace fs = std::filesystem;
namespace {

constexpr const char* kAppFolder = "picture-tiles";

struct Folder {
    const char* function;    // for messages
    const char* xdgVar;      // the XDG variable that names the base folder
    const char* homeSuffix;  // the base folder under $HOME when that variable is unusable
    const char* option;      // the command-line option that overrides it
    fs::path override;
    std::string lastReport;  // the trouble already said, so it is said once
};

Folder& dataFolder() {
    static Folder folder{"dataDir", "XDG_DATA_HOME", ".local/share", "--data-dir", {}, {}};
    return folder;
}

Folder& cacheFolder() {
    static Folder folder{"cacheDir", "XDG_CACHE_HOME", ".cache", "--cache-dir", {}, {}};
    return folder;
}

// An unset, empty or relative value is unusable: XDG ignores relative paths, and an empty
// HOME would put the folder at the filesystem root.
fs::path absoluteFromEnv(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') return {};
    fs::path path(value);
    return path.is_absolute() ? path : fs::path();
}

void reportOnce(Folder& folder, const std::string& text) {
    if (text == folder.lastReport) return;
    folder.lastReport = text;
    log::error(text);
}

fs::path resolve(Folder& folder) {
    const std::string where = std::string("engine::paths::") + folder.function + "(): ";
    fs::path dir = folder.override;
    if (dir.empty()) {
        if (fs::path base = absoluteFromEnv(folder.xdgVar); !base.empty()) {
            dir = base / kAppFolder;
        } else if (fs::path home = absoluteFromEnv("HOME"); !home.empty()) {
            dir = home / folder.homeSuffix / kAppFolder;
        }
    }
    if (dir.empty()) {
        reportOnce(folder, where + "no folder: neither " + folder.xdgVar +
                               " nor HOME holds an absolute path; give one with " + folder.option);
        return {};
    }
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (!ec && !fs::is_directory(dir, ec)) ec = std::make_error_code(std::errc::not_a_directory);
    if (ec) {
        reportOnce(folder, where + "cannot create " + dir.string() + ": " + ec.message());
        return {};
    }
    folder.lastReport.clear();
    return dir;
}

void setOverride(Folder& folder, const fs::path& dir) {
    folder.override = dir;
    folder.lastReport.clear();
}

}  // namespace

void setDataDir(const fs::path& dir) {
    setOverride(dataFolder(), dir);
}
void setCacheDir(const fs::path& dir) {
    setOverride(cacheFolder(), dir);
}

fs::path dataDir() {
    return resolve(dataFolder());
}
fs::path cacheDir() {
    return resolve(cacheFolder());
}

}  // namespace engine::paths
