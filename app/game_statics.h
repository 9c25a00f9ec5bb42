#pragma once
// Adds the game's process-wide state (the puzzle selection, the audio switches) to the
// state dump under "statics".
void registerGameDumpStatics();
