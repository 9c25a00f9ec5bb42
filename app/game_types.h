#pragma once
// Registers every component class of the game and the toolkit with the type registry, so
// scene files can name them.
void registerGameTypes();
