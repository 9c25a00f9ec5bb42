/*
 * Reads the command line into Options in one pass from left to right. Each option that needs a
 * value fetches it through a helper that also moves the loop index past it. The first problem ends
 * the pass with an error; a repeated option overwrites the earlier one. Help and version only set
 * flags, so a bad option after them still fails.
 */
#include "engine/automation/options.h"

#include <charconv>
#include <cmath>
#include <type_traits>

#include "engine/core/number_text.h"

namespace engine {

namespace {

// Succeeds only if the number fills the whole string, so "12px" and "" fail, as does an integer
// too large for T. With an unsigned T a minus sign is refused, which is what keeps "--seed -1"
// out.
template <class T>
bool parseNumber(const std::string& s, T& out) {
    const char* end = s.data() + s.size();
    std::from_chars_result r;
    if constexpr (std::is_floating_point_v<T>) {
        r = fromChars(s.data(), end, out);
    } else {
        r = std::from_chars(s.data(), end, out);
    }
    return r.ec == std::errc() && r.ptr == end;
}

bool parseSize(const std::string& s, int& w, int& h) {
    // Splits at the first x: "540x960" gives 540 and 960, while "1x2x3" fails because "2x3" is not
    // a whole number.
    const size_t x = s.find_first_of("xX");
    if (x == std::string::npos) return false;
    return parseNumber(s.substr(0, x), w) && parseNumber(s.substr(x + 1), h) && w >= 16 &&
           h >= 16 && w <= 16384 && h <= 16384;
}

// "L,T,R,B": four numbers of pixels, each 0 to 16384.
bool parseInsets(const std::string& s, ScreenInsets& out) {
    float v[4] = {0, 0, 0, 0};
    size_t at = 0;
    for (int i = 0; i < 4; ++i) {
        // The last number runs to the end of the string, so a fifth one is caught: "1,2,3,4,5"
        // leaves "4,5", which does not parse.
        const size_t comma = i < 3 ? s.find(',', at) : s.size();
        if (comma == std::string::npos) return false;
        // The finite test is needed for NaN, which would pass both range comparisons.
        if (!parseNumber(s.substr(at, comma - at), v[i]) || !std::isfinite(v[i]) || v[i] < 0 ||
            v[i] > 16384)
            return false;
        at = comma + 1;
    }
    // Written only after all four numbers pass, so a failed parse leaves the insets as they were.
    out = {v[0], v[1], v[2], v[3]};
    return true;
}

}  // namespace

// An explicit step wins even for a script; 0.0 stands for no fixed step.
double Options::fixedStep() const {
    if (dt) return *dt;
    return script.empty() ? 0.0 : 1.0 / 60.0;
}

const char* usageText() {
    return "usage: picture-tiles [--scene NAME] [--headless] [--size WxH] [--seed N]\n"
           "                     [--dt SECONDS] [--script FILE] [--data-dir DIR]\n"
           "                     [--cache-dir DIR] [--assets DIR]\n"
           "                     [--platform android|iphone|other] [--max-frames N]\n"
           "                     [--log FILE] [--safe-area L,T,R,B] [--help] [--version]\n"
           "\n"
           "  --scene NAME       first scene (default Menu)\n"
           "  --headless         no window and no sound; render offscreen\n"
           "  --size WxH         window or offscreen size in pixels (default 540x960)\n"
           "  --seed N           seed of the shared random generator\n"
           "  --dt SECONDS       fixed time step (scripts default to 1/60)\n"
           "  --script FILE      run the commands of FILE, one a frame\n"
           "  --data-dir DIR     folder for preferences, saves and screenshots\n"
           "  --cache-dir DIR    folder for temporary files\n"
           "  --assets DIR       run from another assets folder\n"
           "  --platform NAME    behave as on android, iphone or other\n"
           "  --max-frames N     quit after N frames\n"
           "  --log FILE         also write the log to FILE\n"
           "  --safe-area L,T,R,B  keep the layout this many window pixels in from the left,\n"
           "                     top, right and bottom edges (as a phone's notch would)\n";
}

ParseResult parseOptions(const std::vector<std::string>& args) {
    ParseResult r;
    Options& o = r.options;
    // Returns a copy of the result, which still holds the options read before the failure, so the
    // caller has to look at ok() before using them.
    auto fail = [&](const std::string& msg) {
        r.error = msg;
        return r;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument whatever it looks like: "--scene --headless" asks for a scene
        // called "--headless". Moving i keeps the loop from reading the value as an option.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        // Fresh for each option, so when the value is missing the messages below show an empty ''.
        std::string v;
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--version") {
            o.version = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--scene") {
            if (!value(o.scene) || o.scene.empty()) return fail("--scene needs a scene name");
        } else if (a == "--size") {
            if (!value(v) || !parseSize(v, o.width, o.height))
                return fail("--size needs WxH in pixels, each 16 to 16384 (got '" + v + "')");
            // Tells "--size 540x960" apart from the defaults, which are the same numbers.
            o.sizeGiven = true;
        } else if (a == "--seed") {
            // Parsed into a local first: the optional is set only by a valid seed, and a seed of 0
            // still counts as given.
            std::uint64_t s = 0;
            if (!value(v) || !parseNumber(v, s))
                return fail("--seed needs a non-negative integer (got '" + v + "')");
            o.seed = s;
        } else if (a == "--dt") {
            double d = 0;
            // NaN gets past both comparisons, so it needs the finite test; infinity would already
            // fail the upper limit.
            if (!value(v) || !parseNumber(v, d) || !std::isfinite(d) || d <= 0 || d > 1)
                return fail("--dt needs seconds greater than 0 and at most 1 (got '" + v + "')");
            o.dt = d;
        } else if (a == "--script") {
            if (!value(o.script) || o.script.empty()) return fail("--script needs a file");
        } else if (a == "--data-dir") {
            if (!value(o.dataDir) || o.dataDir.empty()) return fail("--data-dir needs a folder");
        } else if (a == "--cache-dir") {
            if (!value(o.cacheDir) || o.cacheDir.empty()) return fail("--cache-dir needs a folder");
        } else if (a == "--assets") {
            if (!value(o.assetsDir) || o.assetsDir.empty()) return fail("--assets needs a folder");
        } else if (a == "--platform") {
            RuntimePlatform p{};
            if (!value(v) || !app::parsePlatform(v, p))
                return fail("--platform needs android, iphone or other (got '" + v + "')");
            o.platform = p;
        } else if (a == "--max-frames") {
            std::uint64_t n = 0;
            // Zero is refused; running without a limit is expressed by leaving the option out.
            if (!value(v) || !parseNumber(v, n) || n == 0)
                return fail("--max-frames needs a positive integer (got '" + v + "')");
            o.maxFrames = n;
        } else if (a == "--log") {
            if (!value(o.logFile) || o.logFile.empty()) return fail("--log needs a file");
        } else if (a == "--safe-area") {
            if (!value(v) || !parseInsets(v, o.safeArea))
                return fail("--safe-area needs L,T,R,B in pixels, each 0 to 16384 (got '" + v +
                            "')");
        } else {
            return fail("unknown option '" + a + "' (see --help)");
        }
    }
    return r;
}

}  // namespace engine
