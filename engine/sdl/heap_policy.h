#pragma once
// How the process's heap hands memory back. glibc serves blocks above its mmap threshold
// from mappings of their own, returned to the system when freed, but raises that threshold
// to the size of every such block freed: after the first picture has been let go, later
// pictures, textures and decode buffers of that size come from the heap, where they leave
// holes of their own size behind, and the peak resident size climbs in steps with each
// larger picture while nothing is kept. Pinning the threshold keeps every large buffer in
// its own mapping for the whole run.
namespace engine {

// Large blocks (kLargeBlockBytes and up) always in mappings of their own; once per process,
// before the first picture loads. Does nothing where the C library is not glibc.
void pinLargeBlocksToOwnMappings();

inline constexpr int kLargeBlockBytes = 256 * 1024;

}  // namespace engine
