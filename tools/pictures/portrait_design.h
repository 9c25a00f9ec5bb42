// What one portrait shows: the sitter, the clothes, the backdrop and the painting style.
#pragma once

#include <cstdint>
#include <vector>

#include "colour.h"

namespace pictures {

enum class HairStyle {
    Short,
    SidePart,
    LongStraight,
    LongWavy,
    Bob,
    Curly,
    Bun,
    Ponytail,
    Bald,
    Braids,
    Headscarf
};
enum class FacialHair { None, Beard, Moustache, Scruff };
enum class Glasses { None, Round, Square, Sun };
enum class Hat { None, Beret, Cap };
enum class Clothing { Tshirt, Shirt, Suit, Turtleneck, StripedSweater, Dress, Hoodie };
enum class Backdrop { Glow, Sky, Window, Stripes, Leaves, Sunburst, Bookshelf, Shapes };
enum class Style {
    Impasto,
    Pointillist,
    Mosaic,
    StainedGlass,
    Cubist,
    Watercolour,
    Ink,
    Woodcut,
    PopArt,
    LowPoly,
    Pastel,
    Chiaroscuro
};

struct PortraitDesign {
    std::uint32_t seed = 1;
    Style style = Style::Impasto;

    Colour skin;
    Colour hair;
    Colour eyes;
    Colour lips;
    HairStyle hairStyle = HairStyle::Short;
    FacialHair facialHair = FacialHair::None;
    Glasses glasses = Glasses::None;
    Hat hat = Hat::None;
    Colour hatColour;
    bool earrings = false;
    Colour earringColour = Hex(0xE8C04A);

    Clothing clothing = Clothing::Tshirt;
    Colour clothMain;
    Colour clothSecond;

    Backdrop backdrop = Backdrop::Glow;
    Colour backA;
    Colour backB;
    Colour backC;

    // Head geometry in pixels of a 1024 x 1024 picture.
    double headX = 512;
    double headY = 440;
    double headHalfWidth = 178;
    double headHalfHeight = 236;
    double jaw = 0.62;         // jaw width as a fraction of the head width
    double tilt = 0.0;         // radians, clockwise positive
    double turn = 0.0;         // -1..1, features shift toward this side
    double smile = 0.4;        // 0 neutral .. 1 broad
    double lightAngle = -2.3;  // direction the light comes from (radians, screen coordinates)
};

// The curated set of portraits, in file-name order.
const std::vector<PortraitDesign>& PortraitDesigns();

}  // namespace pictures
