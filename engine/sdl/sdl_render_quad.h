#pragma once
// Draws one quad (triangles 0-1-2 and 0-2-3) on an SDL renderer, correctly and fast.
//
// SDL_RenderGeometry on the software renderer recognises two triangles that form an
// axis-aligned rectangle and blits them, many times faster than rasterising triangles; but
// it recognises them only when the corners line up exactly and the shared diagonal runs
// from the top-left to the bottom-right, and (SDL 2.26) it draws a rectangle whose picture
// is turned by 90 or 270 degrees or mirrored across a diagonal transposed. Quads that come
// through a world matrix miss the exact line-up by rounding (a 90 degree turn leaves 1e-5
// pixel skews), and tiles turned by quarter turns are what a rotate puzzle shows.
//
// So: coordinates that agree within a thousandth of a pixel or texel are snapped together;
// a textured axis-aligned rectangle of one colour that covers whole texels, or misses them
// by at most half a pixel on screen (then its nearest whole texels are drawn), is drawn with
// SDL_RenderCopyExF at the right quarter turn and flip; any other quad is left to
// SDL_RenderGeometry, its corners ordered so that SDL's rectangle detection never sees a
// transposed picture.
//
// SDL's software renderer blits a blended picture at another size by scaling it into a new
// surface of the drawn size, then blending that surface. A picture drawn many times a frame
// at one size (the background of every tile of a board) can hand out that scaled surface
// made once (SdlPrescaledCopies): the blit then only blends, and the pixels are the same.
#include <SDL.h>

namespace engine {

class SdlPrescaledCopies {
public:
    // A texture of exactly w x h holding the texels `src` of the drawn texture scaled as the
    // renderer scales them, or nullptr to scale as usual.
    virtual SDL_Texture* prescaled(const SDL_Rect& src, int w, int h) = 0;

protected:
    ~SdlPrescaledCopies() = default;
};

// True when the quad was drawn; false when the caller should draw `v` (possibly reordered)
// with SDL_RenderGeometry. `texture` may be null (a flat quad) with texW = texH = 0.
// `copies`, when given, is asked for a prescaled texture for a scaled blit that lies wholly
// on the output at whole pixels.
bool drawSdlQuad(SDL_Renderer* renderer, SDL_Texture* texture, int texW, int texH, SDL_Vertex v[4],
                 SdlPrescaledCopies* copies = nullptr);

// True for the index list {0, 1, 2, 0, 2, 3}.
bool isSdlQuadIndices(const int* indices, int count);

}  // namespace engine
