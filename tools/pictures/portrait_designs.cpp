// The portraits shipped with the game: one sitter and one painting style each.
#include "portrait_design.h"

namespace pictures {

namespace {

std::vector<PortraitDesign> MakeDesigns() {
    std::vector<PortraitDesign> list;
    PortraitDesign d;

    // 0: a red-haired woman under a swirling sky, thick brush strokes.
    d = {};
    d.seed = 101;
    d.style = Style::Impasto;
    d.skin = Hex(0xEFC9AE);
    d.hair = Hex(0xB4472A);
    d.eyes = Hex(0x4E7A4E);
    d.lips = Hex(0xC56464);
    d.hairStyle = HairStyle::LongWavy;
    d.clothing = Clothing::Dress;
    d.clothMain = Hex(0x2E5E8C);
    d.clothSecond = Hex(0xE8C04A);
    d.backdrop = Backdrop::Sky;
    d.backA = Hex(0x2F5DA8);
    d.backB = Hex(0x9CC0E4);
    d.backC = Hex(0xF4F0E0);
    d.tilt = -0.06;
    d.turn = 0.25;
    d.smile = 0.35;
    list.push_back(d);

    // 1: a bearded man in a cap among leaves, dots of colour.
    d = {};
    d.seed = 202;
    d.style = Style::Pointillist;
    d.skin = Hex(0xC98E64);
    d.hair = Hex(0x4A3222);
    d.eyes = Hex(0x5A3A22);
    d.lips = Hex(0xA5655A);
    d.hairStyle = HairStyle::Short;
    d.facialHair = FacialHair::Beard;
    d.hat = Hat::Cap;
    d.hatColour = Hex(0x5B6E3A);
    d.clothing = Clothing::Shirt;
    d.clothMain = Hex(0xE6DFC8);
    d.clothSecond = Hex(0x7A6A50);
    d.backdrop = Backdrop::Leaves;
    d.backA = Hex(0xF0E9B8);
    d.backB = Hex(0x4F8A3C);
    d.backC = Hex(0xA8C85A);
    d.headHalfWidth = 184;
    d.jaw = 0.7;
    d.turn = -0.2;
    d.smile = 0.5;
    d.lightAngle = -0.9;
    list.push_back(d);

    // 2: a woman with curly hair and gold earrings on gold, stone mosaic.
    d = {};
    d.seed = 303;
    d.style = Style::Mosaic;
    d.skin = Hex(0x8D5A3B);
    d.hair = Hex(0x221813);
    d.eyes = Hex(0x3A2414);
    d.lips = Hex(0x8A4A40);
    d.hairStyle = HairStyle::Curly;
    d.earrings = true;
    d.clothing = Clothing::Dress;
    d.clothMain = Hex(0x7A2C5A);
    d.clothSecond = Hex(0xE8C04A);
    d.backdrop = Backdrop::Glow;
    d.backA = Hex(0xC9962E);
    d.backB = Hex(0x6E4E18);
    d.backC = Hex(0xF2D57A);
    d.headY = 460;
    d.headHalfWidth = 168;
    d.headHalfHeight = 226;
    d.jaw = 0.55;
    d.smile = 0.25;
    list.push_back(d);

    // 3: a fair young man with a side parting, stained glass.
    d = {};
    d.seed = 404;
    d.style = Style::StainedGlass;
    d.skin = Hex(0xF2D2BD);
    d.hair = Hex(0xD8B060);
    d.eyes = Hex(0x3C6EA8);
    d.lips = Hex(0xC47A70);
    d.hairStyle = HairStyle::SidePart;
    d.clothing = Clothing::Tshirt;
    d.clothMain = Hex(0xB03030);
    d.clothSecond = Hex(0x7E1E1E);
    d.backdrop = Backdrop::Shapes;
    d.backA = Hex(0x2A4C8C);
    d.backB = Hex(0x3C8C5A);
    d.backC = Hex(0xE0B040);
    d.jaw = 0.66;
    d.turn = 0.15;
    d.smile = 0.6;
    d.lightAngle = -1.0;
    list.push_back(d);

    // 4: a woman with a black bob, cubist facets.
    d = {};
    d.seed = 505;
    d.style = Style::Cubist;
    d.skin = Hex(0xC9A27A);
    d.hair = Hex(0x181614);
    d.eyes = Hex(0x3A2A1A);
    d.lips = Hex(0xB0504A);
    d.hairStyle = HairStyle::Bob;
    d.clothing = Clothing::Turtleneck;
    d.clothMain = Hex(0x3A5A7A);
    d.backdrop = Backdrop::Shapes;
    d.backA = Hex(0xC8A066);
    d.backB = Hex(0x8A6A4A);
    d.backC = Hex(0x5A7A8A);
    d.headHalfWidth = 170;
    d.jaw = 0.5;
    d.tilt = 0.08;
    d.turn = -0.35;
    d.smile = 0.1;
    list.push_back(d);

    // 5: an old man with a white beard and round glasses by a window, watercolour.
    d = {};
    d.seed = 606;
    d.style = Style::Watercolour;
    d.skin = Hex(0xE6B694);
    d.hair = Hex(0xE4E0D8);
    d.eyes = Hex(0x5A7A9A);
    d.lips = Hex(0xB07068);
    d.hairStyle = HairStyle::Bald;
    d.facialHair = FacialHair::Beard;
    d.glasses = Glasses::Round;
    d.hatColour = Hex(0x4A3A2A);
    d.clothing = Clothing::Shirt;
    d.clothMain = Hex(0x8FA8C8);
    d.clothSecond = Hex(0xF4F4F4);
    d.backdrop = Backdrop::Window;
    d.backA = Hex(0xDCC8A0);
    d.backB = Hex(0xA88E6A);
    d.backC = Hex(0x8A6A50);
    d.headHalfWidth = 182;
    d.jaw = 0.68;
    d.smile = 0.45;
    list.push_back(d);

    // 6: a woman with a bun in front of books, pen and ink with a wash.
    d = {};
    d.seed = 707;
    d.style = Style::Ink;
    d.skin = Hex(0xE2B292);
    d.hair = Hex(0x5A3A22);
    d.eyes = Hex(0x4A3020);
    d.lips = Hex(0xB86A62);
    d.hairStyle = HairStyle::Bun;
    d.earrings = true;
    d.earringColour = Hex(0xD8D8E0);
    d.clothing = Clothing::Turtleneck;
    d.clothMain = Hex(0x2E3448);
    d.backdrop = Backdrop::Bookshelf;
    d.backA = Hex(0x7A5A44);
    d.backB = Hex(0x3A2A20);
    d.backC = Hex(0x000000);
    d.headHalfWidth = 166;
    d.jaw = 0.52;
    d.turn = 0.3;
    d.smile = 0.3;
    d.lightAngle = -0.8;
    list.push_back(d);

    // 7: a man in a hoodie before a sunburst, woodcut print.
    d = {};
    d.seed = 808;
    d.style = Style::Woodcut;
    d.skin = Hex(0x5E3A26);
    d.hair = Hex(0x141010);
    d.eyes = Hex(0x2A1A10);
    d.lips = Hex(0x6A3A30);
    d.hairStyle = HairStyle::Short;
    d.facialHair = FacialHair::Scruff;
    d.clothing = Clothing::Hoodie;
    d.clothMain = Hex(0xD8A030);
    d.clothSecond = Hex(0xF4F0E8);
    d.backdrop = Backdrop::Sunburst;
    d.backA = Hex(0xE8D8B0);
    d.backB = Hex(0xC8A878);
    d.backC = Hex(0x3A2A1A);
    d.headHalfWidth = 176;
    d.jaw = 0.72;
    d.smile = 0.2;
    list.push_back(d);

    // 8: a blonde woman with a ponytail, pop-art halftone.
    d = {};
    d.seed = 909;
    d.style = Style::PopArt;
    d.skin = Hex(0xF5D2BE);
    d.hair = Hex(0xF0CC60);
    d.eyes = Hex(0x2A66C8);
    d.lips = Hex(0xD82A3A);
    d.hairStyle = HairStyle::Ponytail;
    d.clothing = Clothing::StripedSweater;
    d.clothMain = Hex(0xF4F4F4);
    d.clothSecond = Hex(0xE23A2E);
    d.backdrop = Backdrop::Stripes;
    d.backA = Hex(0x78C8F0);
    d.backB = Hex(0x2F7FD8);
    d.backC = Hex(0xFFFFFF);
    d.tilt = 0.1;
    d.turn = 0.2;
    d.smile = 0.8;
    d.lightAngle = -0.7;
    list.push_back(d);

    // 9: a woman in a teal headscarf, low-poly facets.
    d = {};
    d.seed = 1010;
    d.style = Style::LowPoly;
    d.skin = Hex(0xA8704A);
    d.hair = Hex(0x2E8A8A);
    d.hatColour = Hex(0xE0C060);
    d.eyes = Hex(0x3A2414);
    d.lips = Hex(0x8A4A44);
    d.hairStyle = HairStyle::Headscarf;
    d.clothing = Clothing::Shirt;
    d.clothMain = Hex(0x5A3A6A);
    d.clothSecond = Hex(0xE0C060);
    d.backdrop = Backdrop::Glow;
    d.backA = Hex(0xD8B89A);
    d.backB = Hex(0x8A5A4A);
    d.backC = Hex(0xF0D8B8);
    d.headHalfWidth = 164;
    d.headHalfHeight = 224;
    d.jaw = 0.5;
    d.smile = 0.35;
    list.push_back(d);

    // 10: a boy in a striped sweater, chalk pastel on tinted paper.
    d = {};
    d.seed = 1111;
    d.style = Style::Pastel;
    d.skin = Hex(0xF0C8A8);
    d.hair = Hex(0x7A4A2A);
    d.eyes = Hex(0x4A7A3A);
    d.lips = Hex(0xC8787A);
    d.hairStyle = HairStyle::SidePart;
    d.clothing = Clothing::StripedSweater;
    d.clothMain = Hex(0x3A6A9A);
    d.clothSecond = Hex(0xE8E0C8);
    d.backdrop = Backdrop::Stripes;
    d.backA = Hex(0x86A4BC);
    d.backB = Hex(0x4E6A82);
    d.backC = Hex(0xA8BCC8);
    d.headY = 460;
    d.headHalfWidth = 172;
    d.headHalfHeight = 216;
    d.jaw = 0.6;
    d.turn = -0.15;
    d.smile = 0.7;
    d.lightAngle = -0.9;
    list.push_back(d);

    // 11: a grey-haired man with a moustache in a dark suit, oil in chiaroscuro.
    d = {};
    d.seed = 1212;
    d.style = Style::Chiaroscuro;
    d.skin = Hex(0xC08660);
    d.hair = Hex(0x8A8580);
    d.eyes = Hex(0x4A3A2A);
    d.lips = Hex(0x9A5A4A);
    d.hairStyle = HairStyle::Short;
    d.facialHair = FacialHair::Moustache;
    d.clothing = Clothing::Suit;
    d.clothMain = Hex(0x3E3844);
    d.clothSecond = Hex(0x8A2030);
    d.backdrop = Backdrop::Glow;
    d.backA = Hex(0x5A4030);
    d.backB = Hex(0x201610);
    d.backC = Hex(0x7A5636);
    d.headHalfWidth = 180;
    d.jaw = 0.74;
    d.turn = -0.3;
    d.smile = 0.15;
    list.push_back(d);

    // 12: a woman with braids against the sky, thick brush strokes in warm light.
    d = {};
    d.seed = 1313;
    d.style = Style::Impasto;
    d.skin = Hex(0x6B4530);
    d.hair = Hex(0x2A1A12);
    d.eyes = Hex(0x2E1C10);
    d.lips = Hex(0x7A3E34);
    d.hairStyle = HairStyle::Braids;
    d.hatColour = Hex(0xE0603A);
    d.earrings = true;
    d.clothing = Clothing::Tshirt;
    d.clothMain = Hex(0xE0603A);
    d.clothSecond = Hex(0xF0E0C0);
    d.backdrop = Backdrop::Sky;
    d.backA = Hex(0xE89A4A);
    d.backB = Hex(0xF6D89A);
    d.backC = Hex(0xFFF2DC);
    d.headHalfWidth = 168;
    d.jaw = 0.55;
    d.turn = 0.1;
    d.smile = 0.55;
    d.lightAngle = -0.8;
    list.push_back(d);

    return list;
}

}  // namespace

const std::vector<PortraitDesign>& PortraitDesigns() {
    static const std::vector<PortraitDesign> designs = MakeDesigns();
    return designs;
}

}  // namespace pictures
