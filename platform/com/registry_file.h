// The registry: keys with string values, kept in one text file in the regedit layout
// ("Windows Registry Editor Version 5.00", [KEY] lines, "name"="data" lines).
//
// Readers load the whole file; writers take an exclusive lock on "<file>.lock", edit a
// loaded copy and replace the file atomically, so a reader sees either the old or the
// new file and concurrent writers never lose each other's changes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/com/types.h"

namespace velmora::com::registry {

// An in-memory registry. Key paths are backslash-separated
// ("HKEY_CLASSES_ROOT\CLSID\{...}\InprocServer32"); key paths and value names compare
// case-insensitively (ASCII) and keep the spelling they were first written with. The
// default value of a key has the empty name. Creating a key creates its missing
// ancestors, as the system registry does.
class VELMORA_COM_API Hive {
public:
    // Reads regedit text. Throws ComError(REGDB_E_READREGDB) naming origin and the line
    // when the text is corrupt. Empty text is an empty hive.
    static Hive parse(std::string_view text, const std::string& origin);
    // The regedit text of the hive: keys sorted case-insensitively, each parent before
    // its children; values in the order they were first set.
    std::string serialize() const;

    // The data of a value, or nullptr when the key or the value does not exist. A dword
    // value read from a file is its raw text, e.g. "dword:0000000a".
    const std::string* value(std::string_view key, std::string_view name) const;
    // Sets a string value, creating the key. Throws ComError(E_INVALIDARG) for a malformed
    // key path or a name or data containing a line break, which the file cannot hold;
    // the hive is unchanged then.
    void set(std::string_view key, std::string_view name, std::string_view data);
    // Creates the key and its ancestors; throws ComError(E_INVALIDARG) for a malformed path.
    void create_key(std::string_view key);
    bool has_key(std::string_view key) const;
    // Removes the key and every key below it; true if the key existed.
    bool remove_tree(std::string_view key);
    // Names (last path component) of the key's direct children, sorted; empty when the
    // key does not exist.
    std::vector<std::string> subkeys(std::string_view key) const;
    // Full paths of all keys, sorted as written.
    std::vector<std::string> keys() const;

private:
    struct Value {
        std::string name;
        std::string data;
        bool dword = false;  // data is raw "dword:..." text, written unquoted
    };
    struct Key {
        std::string path;
        std::vector<Value> values;
    };

    Key& ensure_key(std::string_view path);
    const Key* find_key(std::string_view path) const;
    static void put_value(Key& key, std::string_view name, std::string_view data, bool dword);

    // Keyed by the folded path: ASCII upper case, with the separator mapped to '\0' so that
    // a key sorts right before its descendants and each subtree is one contiguous range.
    std::map<std::string, Key> keys_;
};

// The registry file: $VELMORA_REGISTRY if set and non-empty, else
// $XDG_DATA_HOME/velmora/registry.reg, else ~/.local/share/velmora/registry.reg.
VELMORA_COM_API std::filesystem::path registry_path();

// Reads the registry file; a missing file is an empty hive. Throws
// ComError(REGDB_E_READREGDB) naming the path and the cause when the file cannot be read
// or is corrupt.
VELMORA_COM_API Hive load_registry();
VELMORA_COM_API Hive load_registry(const std::filesystem::path& path);

// A writer transaction. Construction waits for the exclusive lock (across threads and
// processes) and loads the current file; commit() replaces the file with the edited hive;
// destruction releases the lock, dropping uncommitted changes. Failures to lock or write
// throw ComError(REGDB_E_WRITEREGDB) naming the path and the cause; a corrupt or
// unreadable file throws REGDB_E_READREGDB from the constructor.
class VELMORA_COM_API RegistryEdit {
public:
    RegistryEdit();
    explicit RegistryEdit(std::filesystem::path path);
    RegistryEdit(const RegistryEdit&) = delete;
    RegistryEdit& operator=(const RegistryEdit&) = delete;
    ~RegistryEdit();

    Hive& hive() { return hive_; }
    const std::filesystem::path& path() const { return path_; }
    // Writes the hive to a temporary file beside the registry file, flushes it to disk and
    // renames it over the registry file. May be called again after further edits.
    void commit();

private:
    std::filesystem::path path_;
    int lock_fd_ = -1;
    Hive hive_;
};

// Counts the commits made by this process; a cache of registry contents compares it to
// notice that the process changed the registry.
VELMORA_COM_API std::uint64_t registry_generation();

}  // namespace velmora::com::registry
