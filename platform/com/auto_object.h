// Base of every creatable object of our component servers: reference counting, interface
// query, table-driven dispatch and error-info support, plus the class factory template.
// Derived classes provide identity() and members() as statics.
#pragma once

#include <new>
#include <span>

#include "platform/com/dispatch.h"
#include "platform/com/method_guard.h"
#include "platform/com/server_module.h"

namespace velmora::com::server {

template <class Derived, class Interface>
class AutoObject : public Interface, public ISupportErrorInfo {
public:
    AutoObject() { ++module_counts().objects; }
    AutoObject(const AutoObject&) = delete;
    AutoObject& operator=(const AutoObject&) = delete;
    virtual ~AutoObject() { --module_counts().objects; }

    // Construction step, run by the factory before the first interface is handed out.
    virtual void construct() {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override {
        if (!object) return E_POINTER;
        *object = nullptr;
        if (riid == iid_of<Interface> || riid == IID_IDispatch || riid == IID_IUnknown)
            *object = static_cast<Interface*>(this);
        else if (riid == IID_ISupportErrorInfo)
            *object = static_cast<ISupportErrorInfo*>(this);
        if constexpr (requires { typename Derived::BaseInterface; }) {
            // An interface that extends an older one answers for the older one too.
            if (!*object && riid == iid_of<typename Derived::BaseInterface>)
                *object = static_cast<typename Derived::BaseInterface*>(static_cast<Interface*>(this));
        }
        if constexpr (requires { Derived::implementation_id; }) {
            if (!*object && riid == Derived::implementation_id) *object = static_cast<Derived*>(this);
        }
        if (!*object) return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }
    ULONG STDMETHODCALLTYPE Release() override {
        ULONG n = --refs_;
        if (n == 0) delete this;
        return n;
    }

    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
        if (!count) return E_POINTER;
        *count = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo** info) override {
        if (info) *info = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID,
                                            DISPID* ids) override {
        return dispatch::get_ids_of_names(Derived::members(), names, count, ids);
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params,
                                     VARIANT* result, EXCEPINFO* excepinfo, UINT* arg_err) override {
        return dispatch::invoke(Derived::members(), static_cast<Interface*>(this), id, flags, params,
                                result, excepinfo, arg_err);
    }

    HRESULT STDMETHODCALLTYPE InterfaceSupportsErrorInfo(REFIID riid) override {
        return riid == iid_of<Interface> ? S_OK : S_FALSE;
    }

protected:
    template <class Body>
    static HRESULT guarded(Body&& body) noexcept {
        return guard(Derived::identity(), std::forward<Body>(body));
    }
    template <class Out, class Body>
    static HRESULT guarded(Out* out, Body&& body) noexcept {
        return guard_out(Derived::identity(), out, std::forward<Body>(body));
    }

private:
    ULONG refs_ = 0;  // objects live in one apartment: no atomics needed
};

// The object behind an interface when it is an instance of T, else null; no reference is
// added. T names a private identifier, implementation_id, under which its instances answer
// with themselves, so a library can tell its own objects from others' implementations.
template <class T>
T* implementation_of(IUnknown* object) {
    void* self = nullptr;
    if (!object || FAILED(object->QueryInterface(T::implementation_id, &self)) || !self) return nullptr;
    auto* t = static_cast<T*>(self);
    t->Release();  // the caller keeps its own reference
    return t;
}

// One factory per class, living as long as its library: reference counts are not kept.
template <class Object>
class ClassFactory final : public IClassFactory {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override {
        if (!object) return E_POINTER;
        if (riid == IID_IUnknown || riid == IID_IClassFactory) {
            *object = static_cast<IClassFactory*>(this);
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }

    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID riid, void** object) override {
        if (!object) return E_POINTER;
        *object = nullptr;
        if (outer) return CLASS_E_NOAGGREGATION;
        Object* obj = nullptr;
        try {
            obj = new Object;
        } catch (...) {
            return E_OUTOFMEMORY;
        }
        obj->AddRef();
        HRESULT hr = guard(Object::identity(), [&] { obj->construct(); });
        if (SUCCEEDED(hr)) hr = obj->QueryInterface(riid, object);
        obj->Release();
        return hr;
    }
    HRESULT STDMETHODCALLTYPE LockServer(BOOL lock) override {
        if (lock)
            ++module_counts().locks;
        else
            --module_counts().locks;
        return S_OK;
    }
};

template <class Object>
IClassFactory* factory_of() {
    static ClassFactory<Object> factory;
    return &factory;
}

}  // namespace velmora::com::server
