// The base interfaces of the component object service, as pure abstract classes whose
// vtables hold exactly the listed methods in order (no virtual destructors).
#pragma once

#include "platform/com/guid.h"
#include "platform/com/types.h"

namespace velmora::com {
// Interface identifier of an interface type, declared next to each interface.
template <class I>
struct InterfaceId;

// Resolves at compile time to the GUID of the InterfaceId specialisation; the primary template is
// only declared, so using it for an interface with no VELMORA_DECLARE_IID fails to compile.
template <class I>
inline constexpr GUID iid_of = InterfaceId<I>::value;
}  // namespace velmora::com

// Specialises through a fully qualified name, so the macro must be used at global scope after the
// interface is declared; make_guid has to be usable in a constant expression for value to be
// constexpr.
#define VELMORA_DECLARE_IID(Interface, text)                      \
    template <>                                                   \
    struct velmora::com::InterfaceId<Interface> {                 \
        static constexpr GUID value = velmora::com::make_guid(text); \
    }

// Only a pointer to it appears in GetTypeInfo, so the incomplete type is enough.
struct ITypeInfo;  // type information is not provided; GetTypeInfo answers E_NOTIMPL

// Every interface here is a vtable of pure virtual functions only, so its method order is the
// binary layout that libraries loaded at run time rely on.
struct IUnknown {
    virtual HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) = 0;
    virtual ULONG STDMETHODCALLTYPE AddRef() = 0;
    virtual ULONG STDMETHODCALLTYPE Release() = 0;

protected:
    // Protected and non-virtual: an interface pointer cannot be deleted directly, so the object's
    // lifetime goes through Release alone, and no destructor slot enters the vtable.
    ~IUnknown() = default;
};

struct IClassFactory : IUnknown {
    // The loader's CoCreateInstance rejects an outer object before calling this and always passes
    // nullptr.
    virtual HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID riid, void** object) = 0;
    virtual HRESULT STDMETHODCALLTYPE LockServer(BOOL lock) = 0;

protected:
    // Same protected destructor as IUnknown, for the same reason.
    ~IClassFactory() = default;
};

struct IDispatch : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) = 0;
    // ITypeInfo is incomplete here, so an implementation can only hand out a null pointer or an
    // error.
    virtual HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID lcid, ITypeInfo** info) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count,
                                                    LCID lcid, DISPID* ids) = 0;
    // The vtable slot order here must not change, since callers reach each method by its position.
    virtual HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID riid, LCID lcid, WORD flags,
                                             DISPPARAMS* params, VARIANT* result,
                                             EXCEPINFO* excepinfo, UINT* arg_err) = 0;

protected:
    ~IDispatch() = default;
};

struct ISupportErrorInfo : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE InterfaceSupportsErrorInfo(REFIID riid) = 0;

protected:
    ~ISupportErrorInfo() = default;
};

struct IErrorInfo : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE GetGUID(GUID* guid) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetSource(BSTR* source) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetDescription(BSTR* description) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetHelpFile(BSTR* help_file) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetHelpContext(DWORD* help_context) = 0;

protected:
    ~IErrorInfo() = default;
};

// Only its identifier is needed: our objects answer E_NOINTERFACE for it.
struct IConnectionPointContainer;

// The specialisations also work for the incomplete IConnectionPointContainer, because only the
// name of the type is needed.
VELMORA_DECLARE_IID(IUnknown, "{00000000-0000-0000-C000-000000000046}");
VELMORA_DECLARE_IID(IClassFactory, "{00000001-0000-0000-C000-000000000046}");
VELMORA_DECLARE_IID(IDispatch, "{00020400-0000-0000-C000-000000000046}");
VELMORA_DECLARE_IID(ISupportErrorInfo, "{DF0B3D60-548F-101B-8E65-08002B2BD119}");
VELMORA_DECLARE_IID(IErrorInfo, "{1CF2B120-547D-101B-8E65-08002B2BD119}");
VELMORA_DECLARE_IID(IConnectionPointContainer, "{B196B284-BAB4-101A-B69C-00AA00341D07}");

// Plain global constants under the customary names, each the same compile-time value as iid_of for
// its interface.
inline constexpr IID IID_IUnknown = velmora::com::iid_of<IUnknown>;
inline constexpr IID IID_IClassFactory = velmora::com::iid_of<IClassFactory>;
inline constexpr IID IID_IDispatch = velmora::com::iid_of<IDispatch>;
inline constexpr IID IID_ISupportErrorInfo = velmora::com::iid_of<ISupportErrorInfo>;
inline constexpr IID IID_IErrorInfo = velmora::com::iid_of<IErrorInfo>;
inline constexpr IID IID_IConnectionPointContainer = velmora::com::iid_of<IConnectionPointContainer>;
