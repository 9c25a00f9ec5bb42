// The command line (engine/automation/options.h): the input's lines as the arguments.
// Parsing never crashes; a refusal is one line; accepted options are in range.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/automation/options.h"

namespace {
[[noreturn]] void fail(const std::string& what) {
    std::fprintf(stderr, "%s\n", what.c_str());
    std::abort();
}
}  // namespace

// Each newline closes one argument, so "a\nb" becomes {"a", "b"} and a trailing newline leaves an
// empty last argument.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> args(1);
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == '\n')
            args.emplace_back();
        else
            args.back() += static_cast<char>(data[i]);
    }
    // The vector starts with one empty string so that back() is valid from the first byte;
    // clearing it makes empty input mean no arguments at all.
    if (size == 0) args.clear();
    const engine::ParseResult r = engine::parseOptions(args);
    if (!r.ok()) {
        if (r.error.find('\n') != std::string::npos) fail("a refusal of several lines: " + r.error);
        return 0;
    }
    const engine::Options& o = r.options;
    // Both bounds are inclusive: 16 and 16384 pass, 15 and 16385 do not.
    if (o.width < 16 || o.height < 16 || o.width > 16384 || o.height > 16384)
        fail("a size out of range was accepted");
    // An unset dt passes; NaN and infinity fail the isfinite test.
    if (o.dt && !(std::isfinite(*o.dt) && *o.dt > 0))
        fail("a time step that is not a positive number was accepted");
    if (!std::isfinite(o.fixedStep()) || o.fixedStep() < 0) fail("the fixed step is not a number");
    return 0;
}
