/*
 * Keeps one process-wide map from names to describing functions and turns it into a JSON object on
 * request.
 */
#include "engine/automation/dump_statics.h"

#include <exception>
#include <map>

namespace engine {

namespace {

// Built on first use, so a registration from another file's static initialiser finds the map
// ready. std::less<> lets find take a string_view without making a string.
std::map<std::string, DumpStaticsFn, std::less<>>& registry() {
    static std::map<std::string, DumpStaticsFn, std::less<>> instance;
    return instance;
}

}  // namespace

void registerDumpStatics(std::string name, DumpStaticsFn describe) {
    if (!describe) {
        unregisterDumpStatics(name);
        return;
    }
    registry()[std::move(name)] = std::move(describe);
}

void unregisterDumpStatics(std::string_view name) {
    auto& r = registry();
    if (auto it = r.find(name); it != r.end()) r.erase(it);
}

nlohmann::json dumpStatics() {
    nlohmann::json out = nlohmann::json::object();
    // A copy, so that a function may register or unregister names while the dump runs.
    const auto entries = registry();
    for (const auto& [name, describe] : entries) {
        try {
            out[name] = describe();
        } catch (const std::exception& e) {
            out[name] = std::string("failed: ") + e.what();
        }
    }
    return out;
}

}  // namespace engine
