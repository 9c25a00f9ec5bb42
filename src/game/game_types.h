#pragma once
// Registers the puzzle game's component classes (game base, board, tiles, puzzles, audio).
namespace engine {
class TypeRegistry;
}
namespace Games {
void RegisterTypes(engine::TypeRegistry& registry);
}
