#include "engine/sdl/heap_policy.h"

#include <cstdlib>  // defines __GLIBC__ where the C library is glibc

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace engine {

void pinLargeBlocksToOwnMappings() {
#if defined(__GLIBC__)
    // Setting the threshold also turns off its raising.
    static const bool pinned = mallopt(M_MMAP_THRESHOLD, kLargeBlockBytes) == 1;
    (void)pinned;
#endif
}

}  // namespace engine
