/*
 * One mutex guards the shared 32-bit state, so every step and read sees a whole value.
 */
#include "reverse/diagram_positions.h"

#include <mutex>

namespace velmora::reverse {

namespace {
std::mutex guard;
std::uint32_t seed = 0;
}  // namespace

int random_below(int range) {
    const std::lock_guard lock(guard);
    seed = seed * 134775813u + 1u;
    // Top half of state × range: state 2^31 with range 10 gives 5.
    return static_cast<int>((static_cast<std::uint64_t>(seed) * static_cast<std::uint32_t>(range)) >> 32);
}

std::uint32_t random_seed() {
    const std::lock_guard lock(guard);
    return seed;
}

void set_random_seed(std::uint32_t value) {
    const std::lock_guard lock(guard);
    seed = value;
}

}  // namespace velmora::reverse
