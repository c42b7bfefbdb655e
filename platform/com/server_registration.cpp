/*
 * Writes and removes the registry keys of an in-process component server, running each direction
 * as one registry transaction. write_registration first sets the type library entry under its
 * version, then for each class sets its class key, the in-process server path with the apartment
 * threading model, its programmatic name in both directions, version and type library, and two
 * interface keys. remove_registration deletes the same trees, dropping the type library key only
 * once no version is left under it. register_server finds the library file from an address inside
 * it; both entry points turn a thrown std::exception into E_FAIL with error information.
 */
#include "platform/com/server_registration.h"

#include <dlfcn.h>

#include <filesystem>

#include "platform/com/error.h"
#include "platform/com/guid.h"
#include "platform/com/loader.h"
#include "platform/com/registry_file.h"

namespace velmora::com::server {
namespace {

constexpr const char* kRoot = "HKEY_CLASSES_ROOT\\";
// The automation marshaler, named by every dual interface.
constexpr const char* kAutomationProxy = "{00020424-0000-0000-C000-000000000046}";

std::string class_key(const ClassIdentity& c) { return std::string(kRoot) + "CLSID\\" + guid_string(c.clsid); }
std::string interface_key(const GUID& iid) { return std::string(kRoot) + "Interface\\" + guid_string(iid); }
std::string typelib_key(const ServerDescription& s) { return std::string(kRoot) + "TypeLib\\" + guid_string(s.libid); }

void write_interface(registry::Hive& hive, const ServerDescription& s, const GUID& iid, const std::string& name) {
    const std::string key = interface_key(iid);
    hive.set(key, "", name);
    hive.set(key + "\\ProxyStubClsid32", "", kAutomationProxy);
    hive.set(key + "\\TypeLib", "", guid_string(s.libid));
    hive.set(key + "\\TypeLib", "Version", s.version);
}

}  // namespace

void write_registration(registry::Hive& hive, const ServerDescription& s, const std::string& path) {
    const std::string libid = guid_string(s.libid);
    // Keys sit under TypeLib\{libid}\<version>, for example ...\1.0, so that several versions can
    // live side by side and remove_registration can drop just one of them.
    const std::string lib = typelib_key(s) + "\\" + s.version;
    hive.set(lib, "", s.help);
    hive.set(lib + "\\0\\linux64", "", path);
    hive.set(lib + "\\FLAGS", "", "0");
    // The folder that holds the library. A bare file name has no parent, which gives an empty
    // string.
    hive.set(lib + "\\HELPDIR", "", std::filesystem::path(path).parent_path().string());
    for (const ClassIdentity& c : s.classes) {
        // The programmatic-name key sits directly under the root and points back to the class
        // through its Clsid subkey, so a lookup works from either side.
        const std::string key = class_key(c), progid = std::string(kRoot) + c.progid();
        hive.set(key, "", c.help_string());
        hive.set(key + "\\InprocServer32", "", path);
        hive.set(key + "\\InprocServer32", "ThreadingModel", "Apartment");
        hive.set(key + "\\ProgID", "", c.progid());
        hive.set(progid, "", c.help_string());
        hive.set(progid + "\\Clsid", "", guid_string(c.clsid));
        hive.set(key + "\\Version", "", s.version);
        hive.set(key + "\\TypeLib", "", libid);
        write_interface(hive, s, c.iid, c.interface_name);
        // The events interface is registered under the class interface name plus "Events", with
        // the same proxy and type library as the class interface.
        write_interface(hive, s, c.event_iid, std::string(c.interface_name) + "Events");
    }
}

void remove_registration(registry::Hive& hive, const ServerDescription& s) {
    for (const ClassIdentity& c : s.classes) {
        hive.remove_tree(class_key(c));
        hive.remove_tree(std::string(kRoot) + c.progid());
        hive.remove_tree(interface_key(c.iid));
        hive.remove_tree(interface_key(c.event_iid));
    }
    // Only this version's subtree goes first; the libid key itself is removed just when no other
    // version subkey remains under it.
    hive.remove_tree(typelib_key(s) + "\\" + s.version);
    if (hive.has_key(typelib_key(s)) && hive.subkeys(typelib_key(s)).empty())
        hive.remove_tree(typelib_key(s));
}

namespace {
// Runs edit on the transaction's hive and commits it. An exception thrown by edit skips the
// commit, and its message becomes error information built from what, the library name and the
// exception text. Exceptions not derived from std::exception are not caught here.
template <class Edit>
HRESULT transaction(const ServerDescription& s, const char* what, Edit&& edit) {
    try {
        registry::RegistryEdit tx;
        edit(tx.hive());
        tx.commit();
        return S_OK;
    } catch (const std::exception& e) {
        set_error_info(std::string(what) + " " + s.library + " 失败: " + e.what(), kServiceSource);
        return E_FAIL;
    }
}
}  // namespace

HRESULT register_server(const ServerDescription& s, const void* module_address) {
    Dl_info info{};
    // dladdr maps an address inside a loaded object to the file it came from. Passing an address
    // within the server library makes the registered path name that library rather than the host
    // program.
    if (!dladdr(module_address, &info) || !info.dli_fname) {
        set_error_info(std::string("注册 ") + s.library + " 失败: 找不到库文件",
                       kServiceSource);
        return E_FAIL;
    }
    std::error_code ec;
    // canonical resolves links and relative parts but fails when the file cannot be resolved.
    // absolute is then used as a fallback that still yields a full path.
    std::filesystem::path path = std::filesystem::canonical(info.dli_fname, ec);
    if (ec) path = std::filesystem::absolute(info.dli_fname);
    return transaction(s, "注册", [&](registry::Hive& hive) { write_registration(hive, s, path.string()); });
}

HRESULT unregister_server(const ServerDescription& s) {
    return transaction(s, "注销", [&](registry::Hive& hive) { remove_registration(hive, s); });
}

}  // namespace velmora::com::server
