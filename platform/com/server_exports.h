// The four entry points every component server exports, from its table of served classes.
#pragma once

#include <array>
#include <span>

#include "platform/com/interfaces.h"
#include "platform/com/server_module.h"
#include "platform/com/server_registration.h"

namespace velmora::com::server {

struct ServedClass {
    const ClassIdentity* identity;
    IClassFactory* (*factory)();
};

inline HRESULT get_class_object(std::span<const ServedClass> served, REFCLSID clsid, REFIID riid, void** object) {
    if (!object) return E_POINTER;
    *object = nullptr;
    for (const ServedClass& c : served)
        if (c.identity->clsid == clsid) return c.factory()->QueryInterface(riid, object);
    return CLASS_E_CLASSNOTAVAILABLE;
}

// The identities of the served classes, in one array for registration.
template <std::size_t N>
std::array<ClassIdentity, N> identities_of(const ServedClass (&served)[N]) {
    std::array<ClassIdentity, N> ids{};
    for (std::size_t i = 0; i < N; ++i) ids[i] = *served[i].identity;
    return ids;
}

}  // namespace velmora::com::server

// Defines DllGetClassObject, DllCanUnloadNow, DllRegisterServer and DllUnregisterServer.
// served: a span of ServedClass; description(): the ServerDescription; anchor: the address
// of an object inside the library, which names the library's file for registration.
#define VELMORA_SERVER_EXPORTS(served, description, anchor)                                                \
    extern "C" __attribute__((visibility("default"))) HRESULT DllGetClassObject(REFCLSID clsid, REFIID riid, \
                                                                                 void** object) {          \
        return velmora::com::server::get_class_object(served, clsid, riid, object);                        \
    }                                                                                                      \
    extern "C" __attribute__((visibility("default"))) HRESULT DllCanUnloadNow() {                          \
        return velmora::com::server::module_counts().can_unload() ? S_OK : S_FALSE;                       \
    }                                                                                                      \
    extern "C" __attribute__((visibility("default"))) HRESULT DllRegisterServer() {                        \
        return velmora::com::server::register_server(description(), anchor);                               \
    }                                                                                                      \
    extern "C" __attribute__((visibility("default"))) HRESULT DllUnregisterServer() {                      \
        return velmora::com::server::unregister_server(description());                                     \
    }
