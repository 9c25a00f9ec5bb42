// Linear RGB colour arithmetic used while painting; channels are 0..1.
#pragma once

#include <algorithm>
#include <cmath>

namespace pictures {

// Provides value-type colour arithmetic on doubles, with a round trip through hue, saturation and
// value. Shade builds on Mix, and Adjust chains ToHsv and FromHsv. Mix, Scale and Add may leave
// the range 0..1, so callers apply Clamp when they need it.
struct Colour {
    double r = 0.0;
    double g = 0.0;
    double b = 0.0;
};

inline Colour Rgb(int r, int g, int b) {
    return {r / 255.0, g / 255.0, b / 255.0};
}

// Takes 0xRRGGBB and ignores higher bits: 0x2A63A8 becomes 42, 99 and 168, each divided by 255.
inline Colour Hex(unsigned value) {
    return Rgb(static_cast<int>((value >> 16) & 0xFF), static_cast<int>((value >> 8) & 0xFF),
               static_cast<int>(value & 0xFF));
}

// t = 0 gives a and t = 1 gives b; values outside that range extrapolate.
inline Colour Mix(Colour a, Colour b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

inline Colour Scale(Colour c, double k) {
    return {c.r * k, c.g * k, c.b * k};
}

inline Colour Add(Colour a, Colour b) {
    return {a.r + b.r, a.g + b.g, a.b + b.b};
}

inline Colour Clamp(Colour c) {
    return {std::clamp(c.r, 0.0, 1.0), std::clamp(c.g, 0.0, 1.0), std::clamp(c.b, 0.0, 1.0)};
}

inline double Luma(Colour c) {
    return 0.299 * c.r + 0.587 * c.g + 0.114 * c.b;
}

// Lighter (t > 0, toward white) or darker (t < 0, toward black).
inline Colour Shade(Colour c, double t) {
    return t >= 0 ? Mix(c, {1, 1, 1}, t) : Mix(c, {0, 0, 0}, -t);
}

struct Hsv {
    double h = 0.0;  // degrees, 0..360
    double s = 0.0;
    double v = 0.0;
};

inline Hsv ToHsv(Colour c) {
    double mx = std::max({c.r, c.g, c.b});
    double mn = std::min({c.r, c.g, c.b});
    double d = mx - mn;
    // Black has no saturation, which also avoids dividing by zero; greys keep hue 0.
    Hsv out{0.0, mx > 0 ? d / mx : 0.0, mx};
    if (d > 1e-9) {
        if (mx == c.r) {
            // Adding 6 keeps the hue positive: (1, 0, 0.5) gives -0.5 + 6 = 5.5, hence 330
            // degrees.
            out.h = 60.0 * std::fmod((c.g - c.b) / d + 6.0, 6.0);
        } else if (mx == c.g) {
            out.h = 60.0 * ((c.b - c.r) / d + 2.0);
        } else {
            out.h = 60.0 * ((c.r - c.g) / d + 4.0);
        }
    }
    return out;
}

inline Colour FromHsv(Hsv in) {
    // The double fmod wraps any finite hue, negative ones included: -30 becomes 330, then sector
    // position 5.5.
    double h = std::fmod(std::fmod(in.h, 360.0) + 360.0, 360.0) / 60.0;
    double s = std::clamp(in.s, 0.0, 1.0);
    double v = std::clamp(in.v, 0.0, 1.0);
    double c = v * s;
    double x = c * (1.0 - std::fabs(std::fmod(h, 2.0) - 1.0));
    double m = v - c;
    Colour out;
    switch (static_cast<int>(h)) {
        case 0:
            out = {c, x, 0};
            break;
        case 1:
            out = {x, c, 0};
            break;
        case 2:
            out = {0, c, x};
            break;
        case 3:
            out = {0, x, c};
            break;
        case 4:
            out = {x, 0, c};
            break;
        default:
            out = {c, 0, x};
            break;
    }
    return {out.r + m, out.g + m, out.b + m};
}

// Rotates the hue by the given degrees and scales saturation and value.
inline Colour Adjust(Colour c, double hueShift, double satScale, double valueScale) {
    Hsv h = ToHsv(c);
    // The results may leave their ranges here because FromHsv wraps the hue and clamps the rest.
    h.h += hueShift;
    h.s *= satScale;
    h.v *= valueScale;
    return FromHsv(h);
}

}  // namespace pictures
