/*
 * Loads the build's settings from a JSON resource once per process and checks them key by key. Get
 * fetches the text through the resource store, hands it to Parse and logs the problems Parse
 * collected; the result stays in one function-local cache that later calls share. Parse touches
 * neither the cache nor the log, so it can be run on any text. A bad value costs only its own
 * field: the others are still filled in.
 */
#include "src/menu/build_settings.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <span>

#include <nlohmann/json.hpp>

#include "engine/assets/resource_store.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace {

// The file's bytes as the store hands them over.
class SettingsText : public engine::Asset {
public:
    explicit SettingsText(std::string t) : text(std::move(t)) {}
    std::string text;
};

// The flag tells "not tried yet" from "tried, but the settings came out empty"; the settings alone
// could not show the difference.
struct Cache {
    bool read = false;
    BuildSettings settings;
};

Cache& cache() {
    static Cache c;
    return c;
}

bool isHostName(std::string_view s) {
    return std::all_of(s.begin(), s.end(),
                       [](unsigned char ch) { return std::isalnum(ch) || ch == '.' || ch == '-'; });
}

bool isPackageId(std::string_view s) {
    return std::all_of(s.begin(), s.end(),
                       [](unsigned char ch) { return std::isalnum(ch) || ch == '.' || ch == '_'; });
}

using Json = nlohmann::json;

// Reads the non-empty string at `key` of `object` into `out`; `where` names the key path.
void readString(const Json& object, const std::string& key, const std::string& where,
                const std::string& fileName, std::vector<std::string>& problems, std::string& out,
                bool (*wellFormed)(std::string_view) = nullptr, const char* expected = nullptr) {
    // Each failure below adds one problem and returns with the output untouched, so a field that
    // fails keeps the empty string it started with.
    const auto it = object.find(key);
    if (it == object.end()) {
        problems.push_back(fileName + ": \"" + where + "\" is missing");
        return;
    }
    if (!it->is_string()) {
        problems.push_back(fileName + ": \"" + where + "\" must be a string, not " +
                           it->type_name());
        return;
    }
    const std::string value = it->get<std::string>();
    if (value.empty()) {
        problems.push_back(fileName + ": \"" + where + "\" is empty");
        return;
    }
    // A caller that passes a check must pass the expected text too, since a null pointer must not
    // be appended to a string here.
    if (wellFormed && !wellFormed(value)) {
        problems.push_back(fileName + ": \"" + where + "\" is \"" + value + "\", " + expected);
        return;
    }
    out = value;
}

// Every key of `object` must be one of `known`.
void rejectUnknownKeys(const Json& object, std::initializer_list<const char*> known,
                       const std::string& prefix, const std::string& fileName,
                       std::vector<std::string>& problems) {
    for (auto it = object.begin(); it != object.end(); ++it) {
        const bool ok =
            std::any_of(known.begin(), known.end(), [&](const char* k) { return it.key() == k; });
        if (!ok) problems.push_back(fileName + ": unknown key \"" + prefix + it.key() + "\"");
    }
}

void readAdUnits(const Json& adUnits, const char* platform, const std::string& fileName,
                 std::vector<std::string>& problems, BuildSettings::AdUnits& out) {
    // Grows into the full key path used in messages: for "ios" it is "adUnits.ios", and the banner
    // is then named "adUnits.ios.banner".
    const std::string where = std::string("adUnits.") + platform;
    const auto it = adUnits.find(platform);
    if (it == adUnits.end()) {
        problems.push_back(fileName + ": \"" + where + "\" is missing");
        return;
    }
    if (!it->is_object()) {
        problems.push_back(fileName + ": \"" + where + "\" must be an object, not " +
                           it->type_name());
        return;
    }
    readString(*it, "banner", where + ".banner", fileName, problems, out.banner);
    readString(*it, "interstitial", where + ".interstitial", fileName, problems, out.interstitial);
    rejectUnknownKeys(*it, {"banner", "interstitial"}, where + ".", fileName, problems);
}

}  // namespace

// Only text that is not JSON or not an object ends the reading early. After that each key is
// checked on its own, so one run lists all the problems found: a missing website and a misspelled
// key give two lines, and a good packageId is still stored.
BuildSettings BuildSettings::Parse(std::string_view text, const std::string& fileName,
                                   std::vector<std::string>& problems) {
    BuildSettings s;
    // The last argument turns exceptions off: a syntax error yields a discarded value, which is
    // tested next, instead of a throw.
    const Json root = Json::parse(text.begin(), text.end(), nullptr, false);
    if (root.is_discarded()) {
        problems.push_back(fileName + ": not valid JSON");
        return s;
    }
    if (!root.is_object()) {
        problems.push_back(fileName + ": the top level must be an object, not " +
                           std::string(root.type_name()));
        return s;
    }
    readString(root, "publisherName", "publisherName", fileName, problems, s.publisherName);
    readString(root, "website", "website", fileName, problems, s.website, isHostName,
               "expected a host name without scheme or path (letters, digits, '.', '-')");
    readString(root, "patreonAccount", "patreonAccount", fileName, problems, s.patreonAccount);
    readString(root, "packageId", "packageId", fileName, problems, s.packageId, isPackageId,
               "expected a package identifier (letters, digits, '.', '_')");
    if (const auto it = root.find("adUnits"); it == root.end()) {
        problems.push_back(fileName + ": \"adUnits\" is missing");
    } else if (!it->is_object()) {
        problems.push_back(fileName + ": \"adUnits\" must be an object, not " +
                           std::string(it->type_name()));
    } else {
        readAdUnits(*it, "android", fileName, problems, s.android);
        readAdUnits(*it, "ios", fileName, problems, s.ios);
        rejectUnknownKeys(*it, {"android", "ios"}, "adUnits.", fileName, problems);
    }
    // Unknown keys are reported but change nothing in the result. A misspelled key therefore shows
    // up twice, as missing under its right name and as unknown under the wrong one.
    rejectUnknownKeys(root, {"publisherName", "website", "patreonAccount", "packageId", "adUnits"},
                      "", fileName, problems);
    return s;
}

const BuildSettings& BuildSettings::Get(const engine::Engine* engine) {
    Cache& c = cache();
    if (c.read) return c.settings;
    engine::ResourceStore* store = engine ? engine->subsystem<engine::ResourceStore>() : nullptr;
    // The cache is not marked as read here, so a call made before the store exists does not stop a
    // later one from loading the file.
    if (!store) return c.settings;
    // Set before loading, so a failed attempt counts as well: the file is not tried again and its
    // errors are not logged on every call.
    c.read = true;
    store->registerLoader<SettingsText>(
        {".json"}, [](std::span<const std::uint8_t> bytes, const std::string&, std::string&) {
            return std::make_shared<SettingsText>(std::string(bytes.begin(), bytes.end()));
        });
    std::string error;
    const std::shared_ptr<engine::Asset> asset =
        store->loadAsset(typeid(SettingsText), kResourcePath, error);
    // The cast gives null both for a null asset and for one of another type, so this single test
    // covers every failed load.
    const auto* file = dynamic_cast<const SettingsText*>(asset.get());
    if (!file) {
        engine::log::error(std::string("BuildSettings: cannot read ") + kFileName + ": " +
                           (error.empty() ? "no such file" : error));
        return c.settings;
    }
    std::vector<std::string> problems;
    c.settings = Parse(file->text, kFileName, problems);
    for (const std::string& p : problems) engine::log::error("BuildSettings: " + p);
    return c.settings;
}

const BuildSettings::AdUnits& BuildSettings::AdUnitsFor(engine::RuntimePlatform platform) const {
    return platform == engine::RuntimePlatform::IPhone ? ios : android;
}

void BuildSettings::ResetForTests() {
    // Assigns into the same static object, so references handed out by Get stay valid but now see
    // empty settings.
    cache() = Cache{};
}
