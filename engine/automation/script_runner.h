#pragma once
// The script driver behind --script: reads the whole script first; nullptr with a message
// ("FILE:LINE: ...") when it cannot be run.
#include <memory>
#include <string>

#include "engine/automation/frame_driver.h"

namespace engine {

// Parses the script at `path` (script.h) and returns its driver (script_driver.h). On a bad
// or unreadable script: nullptr, and `error` is one line naming the file and, for a bad
// line, its number.
std::unique_ptr<FrameDriver> makeScriptDriver(const std::string& path, std::string& error);

}  // namespace engine
