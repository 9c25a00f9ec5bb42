#pragma once
// The registration point for process-wide state that the state dump shows under "statics"
// (the puzzle selection, the audio switches, ...). The layer that owns such state registers
// a function that describes it; the dump calls every registered function, in name order, each
// time it is written.
//
//     engine::registerDumpStatics("PuzzleSelection", [] {
//         return nlohmann::json{{"columns", PuzzleSelection::columns}};
//     });
#include <functional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

using DumpStaticsFn = std::function<nlohmann::json()>;

// Registering a name again replaces its function; an empty function removes the name.
void registerDumpStatics(std::string name, DumpStaticsFn describe);
void unregisterDumpStatics(std::string_view name);

// { name: describe(), ... } over every registered name. A function that throws shows as
// the string "failed: <reason>" instead of stopping the dump.
nlohmann::json dumpStatics();

}  // namespace engine
