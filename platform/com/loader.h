// Creating objects by class identifier: the registry names each class's library, which is
// loaded once and asked for its class factory. Factories are cached, so only the first
// creation of a class touches the file system.
#pragma once

#include "platform/com/comptr.h"
#include "platform/com/error.h"

extern "C" {
VELMORA_COM_API HRESULT CoInitialize(void* reserved);
VELMORA_COM_API HRESULT CoInitializeEx(void* reserved, DWORD coinit);
VELMORA_COM_API void CoUninitialize();
VELMORA_COM_API HRESULT CoGetClassObject(REFCLSID clsid, DWORD context, void* server_info,
                                         REFIID riid, void** object);
VELMORA_COM_API HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD context,
                                         REFIID riid, void** object);
}

namespace velmora::com {

inline constexpr const char* kServiceSource = "Velmora.COM";

// Drops the cached class factories, so that the next creation of each class reads the
// registry again (for example after another process changed it).
VELMORA_COM_API void refresh_class_cache();

// Creates an object of class clsid and returns its interface I; throws ComError.
template <class I>
ComPtr<I> create_instance(const CLSID& clsid) {
    ComPtr<I> p;
    check(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER, iid_of<I>,
                           p.out_void()));
    return p;
}

}  // namespace velmora::com
