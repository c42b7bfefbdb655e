// The file manager: model files in and out of a data manager, and the documents they use.
#pragma once

#include <span>

#include "components/storage/frame/class_table.h"

namespace velmora::storage {

class TFileManager final : public StorageObject<TFileManager, IFileManager, ClassId::FileManager> {
public:
    HRESULT STDMETHODCALLTYPE ReadModel(ITabulonManager* Manager, IStorageDocument* Document,
                                        VARIANT_BOOL IncludeChildren) override;
    HRESULT STDMETHODCALLTYPE WriteModel(ITabulonManager* Manager, IStorageDocument* Document,
                                         VARIANT_BOOL IncludeChildren) override;
    HRESULT STDMETHODCALLTYPE CreateDocument(BSTR Path, IStorageDocument** Value) override;
    HRESULT STDMETHODCALLTYPE OpenDocument(BSTR Path, IStorageDocument** Value) override;
    static std::span<const velmora::com::dispatch::Member> members();
};

}  // namespace velmora::storage
