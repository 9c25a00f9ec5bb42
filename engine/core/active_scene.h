#pragma once
// The name of the scene that is loaded now, readable from code that has no engine at hand
// (save-file names, log lines). The engine sets it when a scene load completes.
#include <string>

namespace engine {

const std::string& activeSceneName();
void setActiveSceneName(std::string name);

}  // namespace engine
