#include "platform/com/method_guard.h"

#include "platform/com/ansi_text.h"

namespace velmora::com::server {

void record_failure(const ClassIdentity& cls, const char* message) noexcept {
    try {
        set_error_info(from_utf8(message), from_utf8(cls.progid()), cls.iid);
    } catch (...) {
        // Out of memory while describing a failure: the status still reports it.
        clear_error_info();
    }
}

}  // namespace velmora::com::server
