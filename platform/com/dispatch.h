// Table-driven late binding: each class lists its members once (name, dispatch ID and the
// interface methods behind it) and IDispatch is answered from that table.
#pragma once

#include <span>
#include <tuple>
#include <type_traits>
#include <utility>

#include "platform/com/bstr.h"
#include "platform/com/comptr.h"
#include "platform/com/variant.h"

namespace velmora::com::dispatch {

// Calls one interface method with arguments taken from params. Sets called when the
// method itself ran (its status is then a member failure, not an argument problem).
using Thunk = HRESULT (*)(void* self, DISPPARAMS* params, VARIANT* result, UINT* arg_err, bool& called);

// One table row per member; a null thunk means the member does not support that kind of access.
struct Member {
    const char16_t* name;
    DISPID id;
    Thunk get = nullptr;   // property get (indexed or not)
    Thunk put = nullptr;   // property put; the value is the last argument
    Thunk call = nullptr;  // method
};

VELMORA_COM_API HRESULT get_ids_of_names(std::span<const Member> members, LPOLESTR* names,
                                         UINT count, DISPID* ids);
VELMORA_COM_API HRESULT invoke(std::span<const Member> members, void* self, DISPID id, WORD flags,
                               DISPPARAMS* params, VARIANT* result, EXCEPINFO* excepinfo,
                               UINT* arg_err);

namespace detail {

// An argument converted from a variant, kept alive for the duration of the call.
template <class T, class Enable = void>
struct Arg;

// Each holder coerces with VariantChangeType into its own Variant, so a string argument such as
// "12" can reach an int32 parameter.
template <>
struct Arg<std::int32_t> {
    Variant v;
    HRESULT load(const VARIANT& src) { return VariantChangeType(&v, &src, 0, VT_I4); }
    std::int32_t get() const { return v.lVal; }
};
// Enumerations load as 32-bit integers and are cast back, so any 32-bit value reaches the method.
template <class E>
struct Arg<E, std::enable_if_t<std::is_enum_v<E>>> {
    Arg<std::int32_t> inner;
    HRESULT load(const VARIANT& src) { return inner.load(src); }
    E get() const { return static_cast<E>(inner.get()); }
};
template <>
struct Arg<double> {
    Variant v;
    HRESULT load(const VARIANT& src) { return VariantChangeType(&v, &src, 0, VT_R8); }
    double get() const { return v.dblVal; }
};
template <>
struct Arg<VARIANT_BOOL> {
    Variant v;
    HRESULT load(const VARIANT& src) { return VariantChangeType(&v, &src, 0, VT_BOOL); }
    VARIANT_BOOL get() const { return v.boolVal; }
};
template <>
struct Arg<BSTR> {
    Variant v;
    HRESULT load(const VARIANT& src) { return VariantChangeType(&v, &src, 0, VT_BSTR); }
    BSTR get() const { return v.bstrVal; }
};
template <>
struct Arg<VARIANT> {
    const VARIANT* v = nullptr;
    HRESULT load(const VARIANT& src) {
        v = &src;
        return S_OK;
    }
    VARIANT get() const { return *v; }  // borrowed: the callee copies what it keeps
};
// An empty or null argument, or a null object reference, reaches the method as a null pointer; any
// other object must answer QueryInterface for I, else the argument is a type mismatch.
template <class I>
struct Arg<I*, std::enable_if_t<std::is_base_of_v<IUnknown, I>>> {
    ComPtr<I> p;
    HRESULT load(const VARIANT& src) {
        if (src.vt == VT_EMPTY || src.vt == VT_NULL) return S_OK;
        IUnknown* object = nullptr;
        if (src.vt == VT_DISPATCH || src.vt == VT_UNKNOWN)
            object = src.punkVal;
        else if ((src.vt == (VT_BYREF | VT_DISPATCH) || src.vt == (VT_BYREF | VT_UNKNOWN)) && src.byref)
            object = *static_cast<IUnknown**>(src.byref);
        else
            return DISP_E_TYPEMISMATCH;
        if (!object) return S_OK;
        return SUCCEEDED(object->QueryInterface(iid_of<I>, p.out_void())) ? S_OK : DISP_E_TYPEMISMATCH;
    }
    I* get() const { return p.get(); }
};

// Storage for a result and its conversion into a variant (ownership passes to the variant).
template <class T, VARTYPE Vt, class Enable = void>
struct Out;

// Each Out hands its value to the result variant; Vt matters only for double, where VT_DATE marks
// the value as a date instead of VT_R8.
template <VARTYPE Vt>
struct Out<std::int32_t, Vt> {
    std::int32_t value = 0;
    void give(VARIANT* r) { r->vt = VT_I4, r->lVal = value; }
};
template <class E, VARTYPE Vt>
struct Out<E, Vt, std::enable_if_t<std::is_enum_v<E>>> {
    E value{};
    void give(VARIANT* r) { r->vt = VT_I4, r->lVal = static_cast<std::int32_t>(value); }
};
template <VARTYPE Vt>
struct Out<double, Vt> {
    double value = 0;
    void give(VARIANT* r) {
        r->vt = Vt == VT_DATE ? VT_DATE : VT_R8;
        r->dblVal = value;
    }
};
template <VARTYPE Vt>
struct Out<VARIANT_BOOL, Vt> {
    VARIANT_BOOL value = 0;
    void give(VARIANT* r) { r->vt = VT_BOOL, r->boolVal = value; }
};
template <VARTYPE Vt>
struct Out<BSTR, Vt> {
    BSTR value = nullptr;
    // A string that was never given, as when result is null or the call failed, is freed here.
    ~Out() { SysFreeString(value); }
    void give(VARIANT* r) { r->vt = VT_BSTR, r->bstrVal = std::exchange(value, nullptr); }
};
template <VARTYPE Vt>
struct Out<VARIANT, Vt> {
    Variant value;
    void give(VARIANT* r) { value.detach(r); }
};
template <class I, VARTYPE Vt>
struct Out<I*, Vt, std::enable_if_t<std::is_base_of_v<IUnknown, I>>> {
    I* value = nullptr;
    ~Out() {
        if (value) value->Release();
    }
    void give(VARIANT* r) {
        r->vt = VT_DISPATCH;
        r->pdispVal = std::exchange(value, nullptr);
    }
};

template <class F>
struct MethodTraits;
// Reads the interface and the parameter list off a pointer to a member function returning HRESULT.
template <class I, class... A>
struct MethodTraits<HRESULT (I::*)(A...)> {
    using Interface = I;
    using Args = std::tuple<A...>;
    static constexpr std::size_t arity = sizeof...(A);
};

// Declared only, for use in decltype: the tuple of the first K element types, used to drop the
// result parameter.
template <class Tuple, std::size_t... K>
auto take(std::index_sequence<K...>) -> std::tuple<std::tuple_element_t<K, Tuple>...>;

// Converts the first N declared parameters from params (given in reverse order).
template <class Ins, std::size_t... K>
HRESULT load_args(std::tuple<Arg<std::tuple_element_t<K, Ins>>...>& args, DISPPARAMS* params,
                  UINT* arg_err, std::index_sequence<K...>) {
    constexpr UINT n = sizeof...(K);
    UINT given = params ? params->cArgs : 0;
    // Parameters are not optional: the given count must equal the declared count.
    if (given != n) return DISP_E_BADPARAMCOUNT;
    HRESULT hr = S_OK;
    auto one = [&](auto& arg, UINT k) {
        if (FAILED(hr)) return;
        // DISPPARAMS stores arguments last first: with n = 3 the first declared parameter (k = 0)
        // is rgvarg[2] and the last is rgvarg[0].
        const VARIANT* src = &params->rgvarg[n - 1 - k];
        // A by-reference variant is unwrapped one level before conversion.
        if (src->vt == (VT_BYREF | VT_VARIANT) && src->pvarVal) src = src->pvarVal;
        if (FAILED(hr = arg.load(*src))) {
            // arg_err reports the position in rgvarg, not the declared position.
            if (arg_err) *arg_err = n - 1 - k;
            hr = DISP_E_TYPEMISMATCH;
        }
    };
    (one(std::get<K>(args), UINT(K)), ...);
    (void)one;
    return hr;
}

// Fn takes only in-parameters.
template <auto Fn>
HRESULT call_in(void* self, DISPPARAMS* params, VARIANT*, UINT* arg_err, bool& called) {
    using T = MethodTraits<decltype(Fn)>;
    using Ins = typename T::Args;
    constexpr auto seq = std::make_index_sequence<T::arity>{};
    // Builds default Arg holders, one per parameter, which load_args fills in place.
    auto args = []<std::size_t... K>(std::index_sequence<K...>) {
        return std::tuple<Arg<std::tuple_element_t<K, Ins>>...>{};
    }(seq);
    if (HRESULT hr = load_args<Ins>(args, params, arg_err, seq); FAILED(hr)) return hr;
    // Set before the call, so invoke treats any failing status from here on as the member's own
    // failure.
    called = true;
    auto* obj = static_cast<typename T::Interface*>(self);
    // Each holder's get() yields the converted value, which the holder keeps alive until the call
    // returns.
    return std::apply([&](auto&... a) { return (obj->*Fn)(a.get()...); }, args);
}

// Fn's last parameter is the result.
template <auto Fn, VARTYPE Vt>
HRESULT call_out(void* self, DISPPARAMS* params, VARIANT* result, UINT* arg_err, bool& called) {
    using T = MethodTraits<decltype(Fn)>;
    using All = typename T::Args;
    using R = std::remove_pointer_t<std::tuple_element_t<T::arity - 1, All>>;
    using Ins = decltype(take<All>(std::make_index_sequence<T::arity - 1>{}));
    // The last declared parameter is the out-pointer; its pointee type R picks the Out storage,
    // and only the parameters before it are loaded as inputs.
    constexpr auto seq = std::make_index_sequence<T::arity - 1>{};
    auto args = []<std::size_t... K>(std::index_sequence<K...>) {
        return std::tuple<Arg<std::tuple_element_t<K, Ins>>...>{};
    }(seq);
    if (HRESULT hr = load_args<Ins>(args, params, arg_err, seq); FAILED(hr)) return hr;
    called = true;
    Out<R, Vt> out;
    auto* obj = static_cast<typename T::Interface*>(self);
    HRESULT hr = std::apply([&](auto&... a) { return (obj->*Fn)(a.get()..., &out.value); }, args);
    // On failure, or with no result variant, out keeps its value and its destructor releases any
    // string or interface.
    if (SUCCEEDED(hr) && result) out.give(result);
    return hr;
}

}  // namespace detail

// Table entries.
template <auto Get, auto Put = nullptr, VARTYPE Vt = VT_EMPTY>
constexpr Member property(const char16_t* name, DISPID id) {
    // Get returns its last parameter; Put, when given, takes the new value as its last
    // in-parameter, which a put delivers as rgvarg[0].
    Member m{name, id};
    m.get = &detail::call_out<Get, Vt>;
    if constexpr (!std::is_null_pointer_v<decltype(Put)>) m.put = &detail::call_in<Put>;
    return m;
}
template <auto Fn>
constexpr Member method(const char16_t* name, DISPID id) {
    // call_in never writes result, so the caller's result stays as invoke initialised it.
    return Member{name, id, nullptr, nullptr, &detail::call_in<Fn>};
}
template <auto Fn, VARTYPE Vt = VT_EMPTY>
constexpr Member function(const char16_t* name, DISPID id) {
    // Like method, but the last parameter is returned in the result variant; Vt = VT_DATE makes a
    // double result a date.
    return Member{name, id, nullptr, nullptr, &detail::call_out<Fn, Vt>};
}

}  // namespace velmora::com::dispatch
