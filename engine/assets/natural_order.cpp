#include "engine/assets/natural_order.h"

#include <algorithm>

namespace engine {

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The digit run starting at `pos`: its significant digits (leading zeros dropped) and how
// many zeros led. Advances `pos` past the run. Works on runs of any length, so names with
// very long numbers never overflow.
struct DigitRun {
    std::string_view digits;
    size_t zeros = 0;
};

DigitRun readRun(std::string_view s, size_t& pos) {
    DigitRun run;
    while (pos < s.size() && s[pos] == '0') {
        ++run.zeros;
        ++pos;
    }
    const size_t start = pos;
    while (pos < s.size() && isDigit(s[pos])) ++pos;
    run.digits = s.substr(start, pos - start);
    return run;
}

}  // namespace

int naturalCompare(std::string_view a, std::string_view b) {
    size_t i = 0, j = 0;
    int zerosTie = 0;  // fewer leading zeros first, when nothing else differs
    while (i < a.size() && j < b.size()) {
        if (isDigit(a[i]) && isDigit(b[j])) {
            const DigitRun x = readRun(a, i);
            const DigitRun y = readRun(b, j);
            if (x.digits.size() != y.digits.size())
                return x.digits.size() < y.digits.size() ? -1 : 1;
            if (const int c = x.digits.compare(y.digits); c != 0) return c < 0 ? -1 : 1;
            if (zerosTie == 0 && x.zeros != y.zeros) zerosTie = x.zeros < y.zeros ? -1 : 1;
            continue;
        }
        // A digit against a non-digit compares the same whatever the digit (digits are one
        // contiguous block of ASCII), so mixing the two cases keeps the order consistent.
        const char ca = lower(a[i]), cb = lower(b[j]);
        if (ca != cb)
            return static_cast<unsigned char>(ca) < static_cast<unsigned char>(cb) ? -1 : 1;
        ++i;
        ++j;
    }
    if (i < a.size()) return 1;
    if (j < b.size()) return -1;
    if (zerosTie != 0) return zerosTie;
    const int c = a.compare(b);
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

void sortNatural(std::vector<std::string>& names) {
    std::sort(names.begin(), names.end(),
              [](const std::string& a, const std::string& b) { return naturalLess(a, b); });
}

}  // namespace engine
