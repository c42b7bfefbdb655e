// The error convention of every interface method of our component servers:
// out-parameters are cleared first; a body that completes returns S_OK; a failure records
// error information (description, the class's programmatic name, its default interface)
// and returns E_UNEXPECTED, or the unchanged status of a failed nested interface call.
#pragma once

#include <new>
#include <type_traits>

#include "platform/com/class_identity.h"
#include "platform/com/error.h"
#include "platform/com/types.h"

namespace velmora::com::server {

// Thrown by check_call when an interface method called from inside a server fails.
class NestedCallError : public ComError {
public:
    using ComError::ComError;
};

// Checks the status of a call to another object's interface.
inline void check_call(HRESULT hr) {
    if (FAILED(hr)) {
        ComError e = take_error(hr);
        throw NestedCallError(e.status(), e.what(), e.source());
    }
}

VELMORA_COM_API void record_failure(const ClassIdentity& cls, const char* message) noexcept;

template <class Body>
HRESULT guard(const ClassIdentity& cls, Body&& body) noexcept {
    try {
        body();
        return S_OK;
    } catch (const NestedCallError& e) {
        record_failure(cls, e.what());
        return e.status();
    } catch (const std::bad_alloc&) {
        record_failure(cls, "内存不足");
    } catch (const std::exception& e) {
        record_failure(cls, e.what());
    } catch (...) {
        record_failure(cls, "未知错误");
    }
    return E_UNEXPECTED;
}

inline void clear_out(VARIANT* out) { out->vt = VT_EMPTY; }
template <class P>
    requires std::is_pointer_v<P>
void clear_out(P* out) {
    *out = nullptr;
}
template <class T>
    requires std::is_arithmetic_v<T> || std::is_enum_v<T>
void clear_out(T*) {}

// guard() for a method with an out-parameter.
template <class Out, class Body>
HRESULT guard_out(const ClassIdentity& cls, Out* out, Body&& body) noexcept {
    if (!out) {
        record_failure(cls, "缺少结果指针");
        return E_POINTER;
    }
    clear_out(out);
    return guard(cls, std::forward<Body>(body));
}

}  // namespace velmora::com::server
