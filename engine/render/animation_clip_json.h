#pragma once
// Reads an animation clip from its JSON file:
//
//   { "name": "Bounce",            optional; the name play() uses (default: the file name)
//     "length": 0.5,               optional; seconds (default: the time of the last key)
//     "wrap": "once" | "loop",     optional; default "once"
//     "tracks": [
//       { "path": "Body/Arm",      optional; the object relative to the animated one
//         "property": "localPosition" | "localEulerAngles" | "localScale" | "color",
//         "keys": [ { "time": 0, "value": [0, 0, 0] }, { "time": 0.5, "value": [0, 1, 0] } ] } ] }
//
// Transform values are [x, y, z]; colours [r, g, b] or [r, g, b, a] in 0..1. Times are
// seconds, at least 0; keys may come in any order. Anything else is an error naming the place
// in the file ("tracks[1].keys[0].value: expected 3 numbers (x, y, z)"); the caller names
// the file.
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "engine/render/animation_clip.h"

namespace engine {

// nullptr, with `error` saying what is wrong and where, for a bad file.
std::shared_ptr<AnimationClip> parseAnimationClip(std::span<const std::uint8_t> bytes,
                                                  std::string& error);

}  // namespace engine
