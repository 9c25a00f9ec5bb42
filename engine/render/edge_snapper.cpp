#include "engine/render/edge_snapper.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Within a thousandth of a pixel: the same edge of one quad.
bool same(float a, float b) {
    return std::fabs(a - b) < 1e-3f;
}

// Each corner shares its x with one other corner and its y with another: a rectangle whose
// sides run along the pixel grid.
bool axisAligned(const Vertex2D* v) {
    for (int i = 0; i < 4; ++i) {
        int sameX = 0, sameY = 0;
        for (int j = 0; j < 4; ++j) {
            if (j == i) continue;
            sameX += same(v[i].position.x, v[j].position.x) ? 1 : 0;
            sameY += same(v[i].position.y, v[j].position.y) ? 1 : 0;
        }
        if (sameX != 1 || sameY != 1) return false;
    }
    return true;
}

}  // namespace

void EdgeSnapper::clear() {
    xs_.clear();
    ys_.clear();
}

void EdgeSnapper::add(Vertex2D* v) {
    if (!axisAligned(v)) return;
    float x0 = v[0].position.x, x1 = x0, y0 = v[0].position.y, y1 = y0;
    for (int i = 1; i < 4; ++i) {
        x0 = std::min(x0, v[i].position.x), x1 = std::max(x1, v[i].position.x);
        y0 = std::min(y0, v[i].position.y), y1 = std::max(y1, v[i].position.y);
    }
    if (!(x1 - x0 >= kMinSize) || !(y1 - y0 >= kMinSize)) return;
    for (int i = 0; i < 4; ++i) {
        xs_.push_back({v[i].position.x, &v[i].position.x});
        ys_.push_back({v[i].position.y, &v[i].position.y});
    }
}

void EdgeSnapper::snapAxis(std::vector<Corner>& corners) {
    std::sort(corners.begin(), corners.end(),
              [](const Corner& a, const Corner& b) { return a.value < b.value; });
    float edge = 0, first = 0;
    for (size_t i = 0; i < corners.size(); ++i) {
        const float value = corners[i].value;
        // An edge is every value within kJoin of its smallest one (measured from there, not
        // from the value before, so a long run of close values cannot creep).
        if (i == 0 || value - first >= kJoin) {
            first = value;
            edge = std::round(value);
        }
        *corners[i].target = edge;
    }
}

void EdgeSnapper::snap() {
    snapAxis(xs_);
    snapAxis(ys_);
}

}  // namespace engine
