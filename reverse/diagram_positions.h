// The process-wide pseudo-random generator that places imported objects on the diagram:
// a 32-bit linear congruential generator starting at 0 when the program starts.
#pragma once

#include <cstdint>

namespace velmora::reverse {

// A number in 0 .. range - 1; advances the generator by one step.
int random_below(int range);
// The generator's state, for callers that must repeat a sequence.
std::uint32_t random_seed();
void set_random_seed(std::uint32_t seed);

}  // namespace velmora::reverse
