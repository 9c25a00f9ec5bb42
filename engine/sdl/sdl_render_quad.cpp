#include "engine/sdl/sdl_render_quad.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float kSnapPixels = 1e-3f;
constexpr float kSnapTexels = 1e-3f;

// Values of one coordinate that agree within `eps` become equal.
template <class Get>
void snapTogether(SDL_Vertex v[4], float eps, Get get) {
    for (int i = 0; i < 4; ++i)
        for (int j = i + 1; j < 4; ++j)
            if (std::fabs(get(v[i]) - get(v[j])) < eps) get(v[j]) = get(v[i]);
}

void snapToTexel(float& uv, int size) {
    const float texels = uv * static_cast<float>(size);
    const float whole = std::round(texels);
    if (std::fabs(texels - whole) < kSnapTexels) uv = whole / static_cast<float>(size);
}

bool sameColor(const SDL_Color& a, const SDL_Color& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// The quad as an axis-aligned rectangle on screen and in the texture.
struct RectQuad {
    float x0, y0, x1, y1;  // screen, x0 < x1, y0 < y1
    float u0, v0, u1, v1;  // texture, u0 != u1, v0 != v1 (either order)
    int cornerOf[4];       // vertex index at screen TL, TR, BR, BL
    bool transposed;       // screen x runs along texture v
};

bool asRectQuad(const SDL_Vertex v[4], RectQuad& q) {
    float xs[4], ys[4];
    for (int i = 0; i < 4; ++i) xs[i] = v[i].position.x, ys[i] = v[i].position.y;
    q.x0 = *std::min_element(xs, xs + 4), q.x1 = *std::max_element(xs, xs + 4);
    q.y0 = *std::min_element(ys, ys + 4), q.y1 = *std::max_element(ys, ys + 4);
    if (!(q.x0 < q.x1) || !(q.y0 < q.y1)) return false;
    bool seen[4] = {false, false, false, false};
    for (int i = 0; i < 4; ++i) {
        const bool left = xs[i] == q.x0, right = xs[i] == q.x1;
        const bool top = ys[i] == q.y0, bottom = ys[i] == q.y1;
        if (!(left || right) || !(top || bottom)) return false;
        const int corner = top ? (left ? 0 : 1) : (right ? 2 : 3);
        if (seen[corner]) return false;
        seen[corner] = true;
        q.cornerOf[corner] = i;
    }
    const SDL_FPoint tl = v[q.cornerOf[0]].tex_coord, tr = v[q.cornerOf[1]].tex_coord;
    const SDL_FPoint br = v[q.cornerOf[2]].tex_coord, bl = v[q.cornerOf[3]].tex_coord;
    // Affine and axis-aligned in the texture: the edges from TL run along u and v, and the
    // opposite corner closes the rectangle (exact comparisons: the values were snapped).
    const bool straight = tr.y == tl.y && bl.x == tl.x && tr.x != tl.x && bl.y != tl.y &&
                          br.x == tr.x && br.y == bl.y;
    const bool transposed = tr.x == tl.x && bl.y == tl.y && tr.y != tl.y && bl.x != tl.x &&
                            br.x == bl.x && br.y == tr.y;
    if (!straight && !transposed) return false;
    q.transposed = transposed;
    q.u0 = tl.x, q.v0 = tl.y, q.u1 = br.x, q.v1 = br.y;
    return true;
}

// Where SDL_RenderCopyEx puts a texture corner (a = right, b = bottom) after the flip and
// `turns` clockwise quarter turns: (right, bottom) on screen.
void land(int a, int b, bool flipH, int turns, int& x, int& y) {
    x = flipH ? 1 - a : a;
    y = b;
    for (int t = 0; t < turns; ++t) {
        const int nx = 1 - y;
        y = x;
        x = nx;
    }
}

// Cuts an unturned, unflipped blit to the texels that reach the renderer's viewport,
// widening to whole texels so the picture does not shift. False when nothing shows.
bool clipToViewport(SDL_Renderer* renderer, const SDL_Rect& src, SDL_FRect& dst, SDL_Rect& out) {
    int vw = 0, vh = 0;
    if (SDL_GetRendererOutputSize(renderer, &vw, &vh) != 0 || dst.w <= 0 || dst.h <= 0) {
        out = src;
        return true;
    }
    const float x0 = std::max(dst.x, 0.0f), y0 = std::max(dst.y, 0.0f);
    const float x1 = std::min(dst.x + dst.w, static_cast<float>(vw));
    const float y1 = std::min(dst.y + dst.h, static_cast<float>(vh));
    if (x1 <= x0 || y1 <= y0) return false;
    if (x0 == dst.x && y0 == dst.y && x1 == dst.x + dst.w && y1 == dst.y + dst.h) {
        out = src;
        return true;
    }
    const float kx = src.w / dst.w, ky = src.h / dst.h;  // texels per pixel
    const int tx0 = std::max(0, static_cast<int>(std::floor((x0 - dst.x) * kx)));
    const int ty0 = std::max(0, static_cast<int>(std::floor((y0 - dst.y) * ky)));
    const int tx1 = std::min(src.w, static_cast<int>(std::ceil((x1 - dst.x) * kx)));
    const int ty1 = std::min(src.h, static_cast<int>(std::ceil((y1 - dst.y) * ky)));
    if (tx1 <= tx0 || ty1 <= ty0) return false;
    out = SDL_Rect{src.x + tx0, src.y + ty0, tx1 - tx0, ty1 - ty0};
    dst = SDL_FRect{dst.x + tx0 / kx, dst.y + ty0 / ky, (tx1 - tx0) / kx, (ty1 - ty0) / ky};
    return true;
}

// True when the rectangle lies on whole pixels, and inside the output.
bool wholeAndInside(SDL_Renderer* renderer, const SDL_FRect& r) {
    const auto whole = [](float f) { return f == std::floor(f); };
    if (!whole(r.x) || !whole(r.y) || !whole(r.w) || !whole(r.h)) return false;
    int vw = 0, vh = 0;
    if (SDL_GetRendererOutputSize(renderer, &vw, &vh) != 0) return false;
    return r.x >= 0 && r.y >= 0 && r.x + r.w <= static_cast<float>(vw) &&
           r.y + r.h <= static_cast<float>(vh);
}

bool blit(SDL_Renderer* renderer, SDL_Texture* texture, int texW, int texH, const SDL_Vertex v[4],
          const RectQuad& q, SdlPrescaledCopies* copies) {
    const float uMin = std::min(q.u0, q.u1), uMax = std::max(q.u0, q.u1);
    const float vMin = std::min(q.v0, q.v1), vMax = std::max(q.v0, q.v1);
    // The texel edges of the cut, each moved to the nearest whole texel when that moves it
    // by at most half a pixel on screen and the quad lies on whole pixels (a picture cut
    // into pieces at fractions of a texel and drawn smaller than its texels, as a board's
    // pieces are): such a cut is drawn as a blit, many times faster than SDL rasterises it.
    // Where the pieces go on screen does not change, so neighbours still meet without gap
    // or overlap; the texels they show shift by less than half a pixel.
    const auto wholePixel = [](float f) { return f == std::floor(f); };
    const bool onWholePixels =
        wholePixel(q.x0) && wholePixel(q.y0) && wholePixel(q.x1) && wholePixel(q.y1);
    const float pixelsAlongU = q.transposed ? q.y1 - q.y0 : q.x1 - q.x0;
    const float pixelsAlongV = q.transposed ? q.x1 - q.x0 : q.y1 - q.y0;
    const float tx0 = uMin * texW, tx1 = uMax * texW, ty0 = vMin * texH, ty1 = vMax * texH;
    const auto onWholeTexels = [onWholePixels](float t0, float t1, float pixels, int& w0,
                                               int& w1) {
        w0 = static_cast<int>(std::lround(t0));
        w1 = static_cast<int>(std::lround(t1));
        if (w1 <= w0) return false;
        const float pixelsPerTexel = pixels / (t1 - t0);
        const auto close = [&](float t, int w) {
            const float off = std::fabs(t - static_cast<float>(w));
            return off < kSnapTexels || (onWholePixels && off * pixelsPerTexel <= 0.5f);
        };
        return close(t0, w0) && close(t1, w1);
    };
    int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    if (!onWholeTexels(tx0, tx1, pixelsAlongU, x0, x1) ||
        !onWholeTexels(ty0, ty1, pixelsAlongV, y0, y1))
        return false;
    const SDL_Rect src{x0, y0, x1 - x0, y1 - y0};
    if (src.x < 0 || src.y < 0 || src.x + src.w > texW || src.y + src.h > texH) return false;

    // Which texture corner (a, b) each screen corner shows.
    int a[4], b[4];
    for (int c = 0; c < 4; ++c) {
        const SDL_FPoint uv = v[q.cornerOf[c]].tex_coord;
        a[c] = uv.x == uMax ? 1 : 0;
        b[c] = uv.y == vMax ? 1 : 0;
    }
    static constexpr int kCornerX[4] = {0, 1, 1, 0}, kCornerY[4] = {0, 0, 1, 1};
    for (int flip = 0; flip < 2; ++flip)
        for (int turns = 0; turns < 4; ++turns) {
            bool match = true;
            for (int c = 0; c < 4 && match; ++c) {
                int x = 0, y = 0;
                land(a[c], b[c], flip == 1, turns, x, y);
                match = x == kCornerX[c] && y == kCornerY[c];
            }
            if (!match) continue;
            const float w = q.x1 - q.x0, h = q.y1 - q.y0;
            const float cx = (q.x0 + q.x1) * 0.5f, cy = (q.y0 + q.y1) * 0.5f;
            const bool quarter = turns % 2 == 1;
            const float dw = quarter ? h : w, dh = quarter ? w : h;
            SDL_FRect dst{cx - dw * 0.5f, cy - dh * 0.5f, dw, dh};
            SDL_Rect part = src;
            // SDL's software renderer scales the whole source before clipping, so a large
            // sprite reaching far off screen costs its full size; cut an unturned one to
            // the texels that can show first.
            if (turns == 0 && !flip && !clipToViewport(renderer, src, dst, part)) return true;
            // A scaled blit wholly on the output (nothing cut off, which would change how
            // the texels are scaled) may copy a picture scaled to its size before.
            SDL_Texture* drawn = texture;
            const SDL_FRect onScreen{q.x0, q.y0, q.x1 - q.x0, q.y1 - q.y0};
            const int pw = static_cast<int>(dst.w), ph = static_cast<int>(dst.h);
            if (copies && (part.w != pw || part.h != ph) && wholeAndInside(renderer, onScreen) &&
                wholeAndInside(renderer, dst))
                if (SDL_Texture* copy = copies->prescaled(part, pw, ph)) {
                    drawn = copy;
                    part = SDL_Rect{0, 0, pw, ph};
                }
            // SDL's software renderer draws a turned or mirrored picture that is not blended
            // through a mask and three blits; blended it takes one, to the same pixels for
            // the opaque pictures a caller draws unblended.
            SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
            const bool reblend = (turns != 0 || flip) &&
                                 SDL_GetTextureBlendMode(drawn, &mode) == 0 &&
                                 mode == SDL_BLENDMODE_NONE;
            if (reblend) SDL_SetTextureBlendMode(drawn, SDL_BLENDMODE_BLEND);
            const SDL_Color c = v[0].color;
            SDL_SetTextureColorMod(drawn, c.r, c.g, c.b);
            SDL_SetTextureAlphaMod(drawn, c.a);
            SDL_RenderCopyExF(renderer, drawn, &part, &dst, 90.0 * turns, nullptr,
                              flip ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
            SDL_SetTextureColorMod(drawn, 255, 255, 255);
            SDL_SetTextureAlphaMod(drawn, 255);
            if (reblend) SDL_SetTextureBlendMode(drawn, SDL_BLENDMODE_NONE);
            return true;
        }
    return false;
}

// Starts the corner order at the top-right, so the shared diagonal runs from top-right to
// bottom-left and SDL rasterises the triangles instead of blitting a transposed picture.
void startAtTopRight(SDL_Vertex v[4], const RectQuad& q) {
    const int first = q.cornerOf[1];
    SDL_Vertex rotated[4];
    for (int i = 0; i < 4; ++i) rotated[i] = v[(first + i) % 4];
    for (int i = 0; i < 4; ++i) v[i] = rotated[i];
}

}  // namespace

bool isSdlQuadIndices(const int* indices, int count) {
    static constexpr int kQuad[6] = {0, 1, 2, 0, 2, 3};
    if (count != 6 || !indices) return false;
    for (int i = 0; i < 6; ++i)
        if (indices[i] != kQuad[i]) return false;
    return true;
}

bool drawSdlQuad(SDL_Renderer* renderer, SDL_Texture* texture, int texW, int texH,
                 SDL_Vertex v[4], SdlPrescaledCopies* copies) {
    snapTogether(v, kSnapPixels, [](SDL_Vertex& x) -> float& { return x.position.x; });
    snapTogether(v, kSnapPixels, [](SDL_Vertex& x) -> float& { return x.position.y; });
    if (!texture || texW <= 0 || texH <= 0) return false;  // SDL fills flat rectangles well
    for (int i = 0; i < 4; ++i) {
        snapToTexel(v[i].tex_coord.x, texW);
        snapToTexel(v[i].tex_coord.y, texH);
    }
    RectQuad q;
    if (!asRectQuad(v, q)) return false;
    const bool oneColor = sameColor(v[0].color, v[1].color) && sameColor(v[0].color, v[2].color) &&
                          sameColor(v[0].color, v[3].color);
    if (oneColor && blit(renderer, texture, texW, texH, v, q, copies)) return true;
    if (q.transposed) startAtTopRight(v, q);
    return false;
}

}  // namespace engine
