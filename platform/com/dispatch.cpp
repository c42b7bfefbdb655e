/*
 * Answers IDispatch from a member table: names map to dispatch IDs without regard to ASCII case,
 * and invoke picks a member's get, put or call thunk from the flags and named arguments. Failures
 * the member itself reports become DISP_E_EXCEPTION, with the thread's error information moved
 * into the caller's EXCEPINFO when one is given.
 */
#include "platform/com/dispatch.h"

#include "platform/com/ansi_text.h"

namespace velmora::com::dispatch {
namespace {

// Only ASCII a to z are folded, so "count" matches "Count" but other letters must match exactly.
char16_t fold(char16_t c) { return (c >= u'a' && c <= u'z') ? char16_t(c - u'a' + u'A') : c; }

bool same_name(const char16_t* a, const char16_t* b) {
    for (; *a && *b; ++a, ++b)
        if (fold(*a) != fold(*b)) return false;
    return *a == *b;
}

const Member* find(std::span<const Member> members, DISPID id) {
    for (const Member& m : members)
        if (m.id == id) return &m;
    return nullptr;
}

// Moves the thread's error information into info; without info it stays recorded for
// GetErrorInfo.
void fill_exception(EXCEPINFO* info, HRESULT hr) noexcept {
    if (!info) return;
    *info = EXCEPINFO{};
    info->scode = hr;
    try {
        ComError e = take_error(hr);
        info->bstrSource = alloc_bstr(from_utf8(e.source()));
        info->bstrDescription = alloc_bstr(from_utf8(e.what()));
    } catch (...) {
        // Out of memory: the status in scode still reports the failure.
    }
}

}  // namespace

HRESULT get_ids_of_names(std::span<const Member> members, LPOLESTR* names, UINT count, DISPID* ids) {
    if (!names || !ids) return E_POINTER;
    if (count == 0) return S_OK;
    HRESULT hr = S_OK;
    ids[0] = DISPID_UNKNOWN;
    for (const Member& m : members)
        if (names[0] && same_name(m.name, names[0])) {
            ids[0] = m.id;
            break;
        }
    if (ids[0] == DISPID_UNKNOWN) hr = DISP_E_UNKNOWNNAME;
    // Parameters cannot be named.
    for (UINT i = 1; i < count; ++i) {
        // With two names, such as a member and a parameter, ids[1] is DISPID_UNKNOWN and the
        // status is DISP_E_UNKNOWNNAME even when ids[0] was found.
        ids[i] = DISPID_UNKNOWN;
        hr = DISP_E_UNKNOWNNAME;
    }
    return hr;
}

HRESULT invoke(std::span<const Member> members, void* self, DISPID id, WORD flags, DISPPARAMS* params,
               VARIANT* result, EXCEPINFO* excepinfo, UINT* arg_err) {
    const Member* m = find(members, id);
    if (!m) return DISP_E_MEMBERNOTFOUND;
    UINT named = params ? params->cNamedArgs : 0;
    Thunk thunk = nullptr;
    if (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) {
        thunk = m->put;
        // A put must carry exactly one named argument, DISPID_PROPERTYPUT, which marks the value;
        // named is 1 only when params exists.
        if (named != 1 || params->rgdispidNamedArgs[0] != DISPID_PROPERTYPUT)
            return thunk ? DISP_E_PARAMNOTFOUND : DISP_E_MEMBERNOTFOUND;
    } else {
        if (named) return DISP_E_NONAMEDARGS;
        // Method and property-get flags often arrive together; the method thunk is preferred, and
        // either flag falls back to the other thunk.
        if (flags & DISPATCH_METHOD) thunk = m->call ? m->call : m->get;
        if (!thunk && (flags & DISPATCH_PROPERTYGET)) thunk = m->get ? m->get : m->call;
    }
    if (!thunk) return DISP_E_MEMBERNOTFOUND;
    if (result) VariantInit(result);
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    bool called = false;
    HRESULT hr = thunk(self, params ? params : &none, result, arg_err, called);
    // Argument failures happen before called is set, so they return as DISP_E_BADPARAMCOUNT or
    // DISP_E_TYPEMISMATCH with arg_err, not as an exception.
    if (FAILED(hr) && called) {
        fill_exception(excepinfo, hr);
        return DISP_E_EXCEPTION;
    }
    return hr;
}

}  // namespace velmora::com::dispatch
