#pragma once
// EdgeSnapper: puts the straight edges of a frame's sprites on whole pixels, the same pixel
// for every sprite that shares the edge.
//
// A board of tiles is a row of quads whose neighbours meet at one world x. Projected, the
// two sides of that meeting land a rounding error apart (100.49999 and 100.50001), and a
// rasteriser that rounds each quad on its own leaves a one-pixel seam of background, or
// paints one column twice. So the snapper gathers the x and y of every corner of every
// axis-aligned quad of the frame, sorts them, joins the values that lie within kJoin of the
// smallest of them into one edge, and moves the whole edge to the whole pixel nearest its first
// value. Neighbours then share one rounded edge at every output size; a quad's size may
// change by a pixel, never by a gap.
//
// Only axis-aligned quads at least kMinSize pixels across take part: a tile in the middle
// of a turn keeps its exact corners, and a speck of a particle never collapses to nothing.
// The working lists keep their capacity, so steady frames allocate nothing.
#include <cstdint>
#include <vector>

#include "engine/render/render_device.h"

namespace engine {

class EdgeSnapper {
public:
    static constexpr float kJoin = 0.01f;    // pixels: closer corners are one edge
    static constexpr float kMinSize = 2.0f;  // pixels: smaller quads keep their corners

    // Starts a frame: forgets the quads of the last one.
    void clear();
    // Takes part the quad whose four corners `v` are (in any order), if it is axis-aligned
    // and large enough. `v` must stay valid until snap().
    void add(Vertex2D* v);
    // Moves every gathered corner onto its edge's whole pixel.
    void snap();

private:
    struct Corner {
        float value;
        float* target;
    };
    void snapAxis(std::vector<Corner>& corners);

    std::vector<Corner> xs_;
    std::vector<Corner> ys_;
};

}  // namespace engine
