// The model storage component as clients see it: identifiers and interfaces in vtable
// order. It reads and writes model files, per-kind list files and per-kind XML text.
// Clients create its objects through the component object service; they never link it.
#pragma once

#include "store/tabulon.h"

namespace velmora::storage {
inline constexpr GUID LIBID_VelmoraStorage = velmora::com::make_guid("{0397713C-5926-4CE7-88E1-D6B6000B1507}");
inline constexpr const char* kLibraryName = "Velmora";
inline constexpr const char* kLibraryHelp = "Velmora Model Storage Library";
inline constexpr const char* kLibraryVersion = "1.0";

#define SERVER_CLASS_LIST "components/storage/classes.def"
#define SERVER_CLASS_IDS
#include "platform/com/server_classes.inc"
}  // namespace velmora::storage

#define SERVER_CLASS_LIST "components/storage/classes.def"
#define SERVER_CLASS_INTERFACES
#include "platform/com/server_classes.inc"

// A file to be read or written: OpenDocument reads and checks the file at once,
// CreateDocument only names the file that a write replaces.
struct IStorageDocument : IDispatch {
    virtual HRESULT STDMETHODCALLTYPE get_Path(BSTR* Value) = 0;

protected:
    ~IStorageDocument() = default;
};

struct IFileManager : IDispatch {
    virtual HRESULT STDMETHODCALLTYPE ReadModel(ITabulonManager* Manager, IStorageDocument* Document,
                                                VARIANT_BOOL IncludeChildren) = 0;
    virtual HRESULT STDMETHODCALLTYPE WriteModel(ITabulonManager* Manager, IStorageDocument* Document,
                                                 VARIANT_BOOL IncludeChildren) = 0;
    virtual HRESULT STDMETHODCALLTYPE CreateDocument(BSTR Path, IStorageDocument** Value) = 0;
    virtual HRESULT STDMETHODCALLTYPE OpenDocument(BSTR Path, IStorageDocument** Value) = 0;

protected:
    ~IFileManager() = default;
};

// An element of an XML document held by an XML manager.
struct IXmlNode : IDispatch {
    virtual HRESULT STDMETHODCALLTYPE get_NodeName(BSTR* Value) = 0;

protected:
    ~IXmlNode() = default;
};

struct IXMLManager : IDispatch {
    // Reads an XML file into the manager's document; writes the document to a file.
    virtual HRESULT STDMETHODCALLTYPE LoadFile(BSTR Path) = 0;
    virtual HRESULT STDMETHODCALLTYPE SaveFile(BSTR Path) = 0;
    virtual HRESULT STDMETHODCALLTYPE NewDocument(BSTR RootName, IXmlNode** Value) = 0;
    virtual HRESULT STDMETHODCALLTYPE LoadXML(BSTR Text) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_XMLText(BSTR* Value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_DocumentElement(IXmlNode** Value) = 0;

protected:
    ~IXMLManager() = default;
};

// Per-kind file and XML objects: ReadList adds the entities found to the list, WriteList
// writes every entity of the list.
#define TABULON_KIND_BEGIN                                                                                     \
    struct TABULON_CAT3(I, TABULON_KIND, File) : IDispatch {                                                   \
        virtual HRESULT STDMETHODCALLTYPE ReadList(TABULON_CAT3(I, TABULON_KIND, List) * List,                  \
                                                   IStorageDocument * Document, VARIANT_BOOL IncludeChildren) = 0; \
        virtual HRESULT STDMETHODCALLTYPE WriteList(TABULON_CAT3(I, TABULON_KIND, List) * List,                 \
                                                    IStorageDocument * Document, VARIANT_BOOL IncludeChildren) = 0; \
                                                                                                               \
    protected:                                                                                                 \
        ~TABULON_CAT3(I, TABULON_KIND, File)() = default;                                                      \
    };                                                                                                         \
    struct TABULON_CAT3(I, TABULON_KIND, XML) : IDispatch {                                                    \
        virtual HRESULT STDMETHODCALLTYPE ReadList(TABULON_CAT3(I, TABULON_KIND, List) * List, IXmlNode * Node, \
                                                   VARIANT_BOOL IncludeChildren) = 0;                          \
        virtual HRESULT STDMETHODCALLTYPE WriteList(TABULON_CAT3(I, TABULON_KIND, List) * List, IXmlNode * Node, \
                                                    VARIANT_BOOL IncludeChildren) = 0;                         \
                                                                                                               \
    protected:                                                                                                 \
        ~TABULON_CAT3(I, TABULON_KIND, XML)() = default;                                                       \
    };
#define TABULON_PROPERTY(pos, name, type, caption, size)
#define TABULON_PARENT(parent)
#define TABULON_CHILD(child, dispid)
#define TABULON_KIND_END
#include "store/kinds/all.inc"
