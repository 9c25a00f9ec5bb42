// The engineering drawing used when no picture was chosen.
#pragma once

#include "image.h"

namespace pictures {

// A blueprint of a gear train, kPictureSize square.
Image PaintBlueprint();

}  // namespace pictures
