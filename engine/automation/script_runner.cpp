/*
 * Parses a script file up front and wraps the result in a frame driver; `error` is written only
 * when parsing fails.
 */
#include "engine/automation/script_runner.h"

#include "engine/automation/script.h"
#include "engine/automation/script_driver.h"

namespace engine {

std::unique_ptr<FrameDriver> makeScriptDriver(const std::string& path, std::string& error) {
    ScriptParseResult parsed = parseScript(path);
    if (!parsed.ok()) {
        error = parsed.error;
        return nullptr;
    }
    return std::make_unique<ScriptDriver>(std::move(parsed.script));
}

}  // namespace engine
