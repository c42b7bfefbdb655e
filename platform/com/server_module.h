// What every component server keeps about itself: its live objects and factory locks.
#pragma once

#include <atomic>

#include "platform/com/types.h"

namespace velmora::com::server {

struct ModuleCounts {
    std::atomic<long> objects{0};
    std::atomic<long> locks{0};
    bool can_unload() const { return objects.load() == 0 && locks.load() == 0; }
};

// One instance per server library: hidden, so that servers loaded into one process never
// share it.
__attribute__((visibility("hidden"))) inline ModuleCounts& module_counts() {
    static ModuleCounts counts;
    return counts;
}

}  // namespace velmora::com::server
