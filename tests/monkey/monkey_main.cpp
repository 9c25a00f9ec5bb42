// monkey_runner: random input against the real game (monkey_run.h).
//
//   monkey_runner [--seed N] [--events N] [--check-every FRAMES] [--assets DIR]
//                 [--trace-from INDEX] [--require-scenes A,B,...] [--tolerate TEXT]...
//                 [--progress-every N] [--scramble-heap]
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/monkey/monkey_run.h"

namespace {

// The whole text must be used up by strtoull: for "12x" it stops at the x, so the result is false.
// A null or empty text is turned down first, because an empty one would leave end on the
// terminator and pass as 0.
bool number(const char* text, unsigned long long& out) {
    if (!text || !*text) return false;
    char* end = nullptr;
    out = std::strtoull(text, &end, 10);
    return *end == '\0';
}

// Empty parts are dropped, so "A,,B," gives A and B. After a trailing comma, from equals the size,
// which find and substr both accept, and the empty rest is skipped.
std::vector<std::string> splitCommas(const std::string& text) {
    std::vector<std::string> out;
    size_t from = 0;
    while (from <= text.size()) {
        const size_t comma = text.find(',', from);
        const std::string part =
            text.substr(from, comma == std::string::npos ? comma : comma - from);
        if (!part.empty()) out.push_back(part);
        if (comma == std::string::npos) break;
        from = comma + 1;
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    monkey::MonkeyConfig config;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Null for the last argument: number() then returns false, and the options that take text
        // fail their own test and drop to the final branch.
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        unsigned long long n = 0;
        // Exits with code 2 on a bad value; otherwise it steps i onto the value, so that the
        // loop's own ++i reaches the next option.
        auto needNumber = [&]() {
            if (!number(value, n)) {
                std::fprintf(stderr, "monkey_runner: %s needs a whole number\n", arg.c_str());
                std::exit(2);
            }
            ++i;
        };
        if (arg == "--seed") {
            needNumber();
            config.seed = n;
        } else if (arg == "--events") {
            needNumber();
            config.events = n;
        } else if (arg == "--check-every") {
            needNumber();
            // At least 1, so 0 means a check after every frame.
            config.checkEveryFrames = n > 0 ? static_cast<int>(n) : 1;
        } else if (arg == "--trace-from") {
            needNumber();
            config.traceFrom = n;
        } else if (arg == "--progress-every") {
            needNumber();
            config.progressEvery = static_cast<int>(n);
        } else if (arg == "--scramble-heap") {
            config.scrambleHeap = true;
        } else if (arg == "--assets" && value) {
            config.assetsDir = value;
            ++i;
        } else if (arg == "--require-scenes" && value) {
            config.requiredScenes = splitCommas(value);
            ++i;
        } else if (arg == "--tolerate" && value) {
            config.toleratedErrors.emplace_back(value);
            ++i;
        } else {
            std::fprintf(stderr, "monkey_runner: unknown or incomplete option %s\n", arg.c_str());
            return 2;
        }
    }
    return monkey::runMonkey(config);
}
