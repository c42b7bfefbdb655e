#include "platform/com/method_guard.h"

#include "platform/com/ansi_text.h"

namespace velmora::com::server {

void record_failure(const ClassIdentity& cls, const char* message) {
    set_error_info(from_utf8(message), from_utf8(cls.progid()), cls.iid);
}

}  // namespace velmora::com::server
