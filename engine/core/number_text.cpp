#include "engine/core/number_text.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <version>

namespace engine {
namespace portable {
namespace {

bool startsWithNoCase(const char* first, const char* last, const char* word) {
    const std::size_t n = std::strlen(word);
    if (static_cast<std::size_t>(last - first) < n) return false;
    for (std::size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(first[i])) != word[i]) return false;
    return true;
}

// The end of the longest prefix of [first, last) in from_chars' grammar, or first when
// there is none.
const char* scanNumber(const char* first, const char* last) {
    const char* p = first;
    if (p != last && *p == '-') ++p;
    if (startsWithNoCase(p, last, "infinity")) return p + 8;
    if (startsWithNoCase(p, last, "inf")) return p + 3;
    if (startsWithNoCase(p, last, "nan")) {
        p += 3;
        // "nan(n-char-sequence)": taken whole only when the parenthesis closes.
        if (p != last && *p == '(') {
            const char* q = p + 1;
            while (q != last && (std::isalnum(static_cast<unsigned char>(*q)) || *q == '_')) ++q;
            if (q != last && *q == ')') return q + 1;
        }
        return p;
    }
    const char* digitsStart = p;
    while (p != last && std::isdigit(static_cast<unsigned char>(*p))) ++p;
    bool any = p != digitsStart;
    if (p != last && *p == '.') {
        const char* fraction = ++p;
        while (p != last && std::isdigit(static_cast<unsigned char>(*p))) ++p;
        any = any || p != fraction;
    }
    if (!any) return first;
    if (p != last && (*p == 'e' || *p == 'E')) {
        const char* q = p + 1;
        if (q != last && (*q == '+' || *q == '-')) ++q;
        const char* exponent = q;
        while (q != last && std::isdigit(static_cast<unsigned char>(*q))) ++q;
        if (q != exponent) p = q;  // "1e" is the number 1 followed by "e"
    }
    return p;
}

template <class T>
std::from_chars_result parse(const char* first, const char* last, T& value) {
    const char* end = scanNumber(first, last);
    if (end == first) return {first, std::errc::invalid_argument};
    const std::string text(first, end);
    errno = 0;
    char* stop = nullptr;
    T parsed;
    if constexpr (std::is_same_v<T, float>) {
        parsed = std::strtof(text.c_str(), &stop);
    } else {
        parsed = std::strtod(text.c_str(), &stop);
    }
    if (stop != text.c_str() + text.size()) return {first, std::errc::invalid_argument};
    // strtod reports subnormal results as ERANGE too; only a result past the largest value
    // or below the smallest one is out of range.
    if (errno == ERANGE && (std::isinf(parsed) || parsed == 0))
        return {end, std::errc::result_out_of_range};
    value = parsed;
    return {end, std::errc()};
}

std::to_chars_result put(char* first, char* last, const std::string& text) {
    if (static_cast<std::size_t>(last - first) < text.size())
        return {last, std::errc::value_too_large};
    std::memcpy(first, text.data(), text.size());
    return {first + text.size(), std::errc()};
}

// The shortest text that reads back as `value` (T float or double): the fewest significant
// digits that round-trip, then fixed or scientific notation, whichever is shorter (fixed on
// a tie), as std::to_chars writes it.
template <class T>
std::to_chars_result format(char* first, char* last, T value) {
    if (std::isnan(value)) return put(first, last, std::signbit(value) ? "-nan" : "nan");
    if (std::isinf(value)) return put(first, last, value < 0 ? "-inf" : "inf");
    std::string sign = std::signbit(value) ? "-" : "";
    const double magnitude = std::fabs(static_cast<double>(value));
    if (magnitude == 0) return put(first, last, sign + "0");

    constexpr int kMaxDigits = std::numeric_limits<T>::max_digits10;
    char buf[64];
    int digitsCount = kMaxDigits;
    for (int p = 1; p <= kMaxDigits; ++p) {
        std::snprintf(buf, sizeof buf, "%.*e", p - 1, magnitude);
        T back;
        if constexpr (std::is_same_v<T, float>) {
            back = std::strtof(buf, nullptr);
        } else {
            back = std::strtod(buf, nullptr);
        }
        if (back == static_cast<T>(magnitude)) {
            digitsCount = p;
            break;
        }
    }
    std::snprintf(buf, sizeof buf, "%.*e", digitsCount - 1, magnitude);
    // buf is "D.DDDe±XX": the digits without the point, and the exponent.
    std::string digits;
    const char* e = std::strchr(buf, 'e');
    for (const char* c = buf; c != e; ++c)
        if (*c != '.') digits += *c;
    const int exponent = std::atoi(e + 1);
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    const int n = static_cast<int>(digits.size());

    std::string scientific = digits.substr(0, 1);
    if (n > 1) scientific += "." + digits.substr(1);
    char exp[16];
    std::snprintf(exp, sizeof exp, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    scientific += exp;

    std::string fixed;
    if (exponent >= n - 1) {
        // A whole number: written with all its exact digits, as the libraries do (the
        // same length as the shortest digits padded with zeros).
        char whole[400];
        std::snprintf(whole, sizeof whole, "%.0f", magnitude);
        fixed = whole;
    } else if (exponent < 0) {
        fixed = "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    } else {
        fixed = digits.substr(0, static_cast<std::size_t>(exponent + 1)) + "." +
                digits.substr(static_cast<std::size_t>(exponent + 1));
    }
    return put(first, last, sign + (fixed.size() <= scientific.size() ? fixed : scientific));
}

}  // namespace

std::to_chars_result toChars(char* first, char* last, float value) {
    return format(first, last, value);
}
std::to_chars_result toChars(char* first, char* last, double value) {
    return format(first, last, value);
}
std::from_chars_result fromChars(const char* first, const char* last, float& value) {
    return parse(first, last, value);
}
std::from_chars_result fromChars(const char* first, const char* last, double& value) {
    return parse(first, last, value);
}

}  // namespace portable

// libstdc++ announces its floating-point overloads with __cpp_lib_to_chars; a library that
// does not gets the portable method.
#if defined(__cpp_lib_to_chars)
std::to_chars_result toChars(char* first, char* last, float value) {
    return std::to_chars(first, last, value);
}
std::to_chars_result toChars(char* first, char* last, double value) {
    return std::to_chars(first, last, value);
}
std::from_chars_result fromChars(const char* first, const char* last, float& value) {
    return std::from_chars(first, last, value);
}
std::from_chars_result fromChars(const char* first, const char* last, double& value) {
    return std::from_chars(first, last, value);
}
#else
std::to_chars_result toChars(char* first, char* last, float value) {
    return portable::toChars(first, last, value);
}
std::to_chars_result toChars(char* first, char* last, double value) {
    return portable::toChars(first, last, value);
}
std::from_chars_result fromChars(const char* first, const char* last, float& value) {
    return portable::fromChars(first, last, value);
}
std::from_chars_result fromChars(const char* first, const char* last, double& value) {
    return portable::fromChars(first, last, value);
}
#endif

}  // namespace engine
