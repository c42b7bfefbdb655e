// Test support for late-bound clients: dispatch IDs by name and Invoke with arguments given
// in declaration order.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/com/ansi_text.h"
#include "platform/com/variant.h"

namespace velmora::testing {

inline DISPID id_of(IDispatch* d, const char16_t* name) {
    std::u16string n(name);
    LPOLESTR names[] = {n.data()};
    DISPID id = 0;
    EXPECT_EQ(d->GetIDsOfNames(IID_IUnknown, names, 1, 0, &id), S_OK) << velmora::com::to_utf8(name);
    return id;
}

// Invokes with arguments in declaration order (DISPPARAMS wants them reversed).
inline HRESULT call(IDispatch* d, DISPID id, WORD flags, std::vector<velmora::com::Variant> args,
                    velmora::com::Variant* result = nullptr, EXCEPINFO* info = nullptr) {
    std::vector<VARIANT> reversed(args.rbegin(), args.rend());
    DISPID put = DISPID_PROPERTYPUT;
    DISPPARAMS params{reversed.data(), nullptr, static_cast<UINT>(reversed.size()), 0};
    if (flags & DISPATCH_PROPERTYPUT) params.rgdispidNamedArgs = &put, params.cNamedArgs = 1;
    UINT arg_err = 0;
    if (result) VariantClear(result);  // Invoke writes the result without freeing what was there
    return d->Invoke(id, GUID_NULL, 0, flags, &params, result, info, &arg_err);
}

inline velmora::com::Variant dispatch_variant(IDispatch* d) {
    velmora::com::Variant v;
    v.vt = VT_DISPATCH;
    v.pdispVal = d;
    d->AddRef();
    return v;
}

}  // namespace velmora::testing
