// Hands out render identities from one process-wide counter.
#include "engine/core/RenderId.h"

#include <atomic>

namespace engine {

std::uint64_t RenderId::Next()
{
    // Atomic so that assets may be built on a loader thread one day; costs nothing here.
    static std::atomic<std::uint64_t> s_Counter{0};
    return ++s_Counter;
}

}  // namespace engine
