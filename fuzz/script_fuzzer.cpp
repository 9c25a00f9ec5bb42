// Automation scripts (engine/automation/script.h): any text as "fuzz.play". Parsing never
// crashes; a script that is refused says why in one line naming the file and the line, and
// one that is accepted holds commands on lines of the text, in order.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/automation/script.h"
#include "engine/core/log.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::log::setStderr(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const engine::ScriptParseResult r = engine::parseScriptText(text, "fuzz.play");
    if (!r.ok()) {
        if (r.error.rfind("fuzz.play:", 0) != 0 || r.error.find('\n') != std::string::npos) {
            std::fprintf(stderr, "a refusal that is not one line naming the file: %s\n",
                         r.error.c_str());
            std::abort();
        }
        return 0;
    }
    int lines = 1;
    for (char c : text) lines += c == '\n';
    int previous = 0;
    for (const engine::ScriptCommand& c : r.script.commands) {
        if (c.line <= previous || c.line > lines) {
            std::fprintf(stderr, "command on line %d after line %d of %d\n", c.line, previous,
                         lines);
            std::abort();
        }
        previous = c.line;
    }
    return 0;
}
