// The type library of the data store, as clients see it: identifiers, enumerations and
// interfaces in vtable order. Clients include this header and create objects through the
// component object service; they never link the library.
#pragma once

#include "platform/com/interfaces.h"

namespace tabulon {
inline constexpr GUID LIBID_Tabulon = velmora::com::make_guid("{1545501B-934E-4AD0-B19C-032BB9F07118}");
inline constexpr const char* kLibraryName = "Tabulon";
inline constexpr const char* kLibraryHelp = "Tabulon Library";
inline constexpr const char* kLibraryVersion = "1.0";

#define TABULON_CLASS(cls, clsid, itf, iid, event_iid) \
    inline constexpr CLSID CLSID_##cls = velmora::com::make_guid(clsid);
#include "store/frame/classes.def"
#undef TABULON_CLASS

#define TABULON_ALIAS(name, id) inline constexpr GUID TYPEID_##name = velmora::com::make_guid(id);
#include "store/frame/aliases.def"
#undef TABULON_ALIAS
}  // namespace tabulon

#define TABULON_CLASS(cls, clsid, itf, iid, event_iid) \
    struct itf;                                        \
    struct itf##Events;                                \
    VELMORA_DECLARE_IID(itf, iid);                     \
    VELMORA_DECLARE_IID(itf##Events, event_iid);
#include "store/frame/classes.def"
#undef TABULON_CLASS

enum TFieldType : LONG {
    ftUnknown = 0,
    ftInteger = 1,
    ftString = 2,
    ftFloat = 3,
    ftDatetime = 4,
    ftBoolean = 5,
    ftVariant = 6,
};

enum TObjectType : LONG {
    dot_SysForeign = 0,
    dot_SysMapRule = 1,
    dot_SysModel = 2,
    dot_SysObject = 3,
    dot_SysProperty = 4,
    dot_SysPropertyMap = 5,
    dot_SysPropertyType = 6,
    dot_SysStrategy = 7,
    dot_SysStrategyGrp = 8,
    dot_SysTemplate = 9,
    dot_SysTypeDef = 10,
};

struct IBaseDataObject : IDispatch {
    virtual HRESULT STDMETHODCALLTYPE get_ObjectType(TObjectType* Value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_ObjectType(TObjectType Value) = 0;

protected:
    ~IBaseDataObject() = default;
};

struct IField : IDispatch {
    virtual HRESULT STDMETHODCALLTYPE get_FieldName(BSTR* Value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_FieldName(BSTR Value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_DataSize(LONG* Value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_DataSize(LONG Value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_FieldType(TFieldType* Value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_FieldType(TFieldType Value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_DisplayName(BSTR* Value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_DisplayName(BSTR Value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_AsInteger(LONG* Value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_AsInteger(LONG Value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_AsString(BSTR* Value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_AsString(BSTR Value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_AsFloat(double* Value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_AsFloat(double Value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_AsDatetime(DATE* Value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_AsDatetime(DATE Value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_AsBoolean(VARIANT_BOOL* Value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_AsBoolean(VARIANT_BOOL Value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_AsVariant(VARIANT* Value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_AsVariant(VARIANT Value) = 0;

protected:
    ~IField() = default;
};

struct IFields : IDispatch {
    virtual HRESULT STDMETHODCALLTYPE Add(IField* Value) = 0;
    virtual HRESULT STDMETHODCALLTYPE Delete(LONG Index) = 0;
    virtual HRESULT STDMETHODCALLTYPE Remove(IField* Value) = 0;
    virtual HRESULT STDMETHODCALLTYPE Indexof(IField* Value, LONG* Result) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Count(LONG* Value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Fields(LONG Index, IField** Value) = 0;
    virtual HRESULT STDMETHODCALLTYPE FieldbyName(BSTR FieldName, IField** Value) = 0;

protected:
    ~IFields() = default;
};
