// The game's short sound effects, 44.1 kHz mono.
#pragma once

#include "synth.h"

namespace sounds {

constexpr int kEffectRate = 44100;

Track TurnSound();     // a tile turning: a short whoosh ending in a click
Track SwapSound();     // two tiles trading places: a quick two-note swish
Track VictorySound();  // the picture is whole: a rising arpeggio and a bell chord, about 2 s
Track ShutterSound();  // a screenshot: the two clicks of a camera shutter
Track ClickSound();    // a UI button press

}  // namespace sounds
