/*
 * Opens and saves model files through the storage component's file manager. open_model reads a
 * file into a fresh data manager after warning about, and taking, the file's open-model lock.
 * open_model_until_exit keeps such managers alive for the rest of the process. save_model writes a
 * manager back over the file.
 */
#include "tools/cli/model_file.h"

#include <cstdio>
#include <vector>

#include "components/storage/storage.h"
#include "platform/com/ansi_text.h"
#include "platform/com/bstr.h"
#include "platform/com/loader.h"
#include "platform/files/open_model_lock.h"

namespace velmora::cli {

using velmora::com::check;
using velmora::com::ComPtr;

ComPtr<ITabulonManager> open_model(const std::string& path) {
    // Another Velmora with the model open is told of, not obeyed; while this one works on
    // the model, others are told of it in turn.
    if (const auto holder = velmora::files::model_lock_holder(path))
        std::fprintf(stderr, "velmora-cli: warning: %s is open in another Velmora (%s)\n", path.c_str(), holder->c_str());
    // The lock is static, so it outlives this call and the returned manager's use; each call
    // assigns it the lock for the newest path.
    static velmora::files::OpenModelLock lock;
    lock = velmora::files::OpenModelLock::acquire(path);
    auto manager = velmora::com::create_instance<ITabulonManager>(tabulon::CLSID_TabulonManager);
    auto files = velmora::com::create_instance<IFileManager>(velmora::storage::CLSID_FileManager);
    ComPtr<IStorageDocument> document;
    velmora::com::Bstr name(velmora::com::from_utf8(path));
    check(files->OpenDocument(name.get(), document.out()));
    // check throws when opening or reading fails, so no manager is returned for an unreadable
    // file.
    check(files->ReadModel(manager.get(), document.get(), VARIANT_TRUE));
    return manager;
}

ITabulonManager* open_model_until_exit(const std::string& path) {
    // Allocated once and never deleted, so not even static destruction at exit releases the
    // managers; every returned pointer stays valid until the process ends.
    static std::vector<velmora::com::ComPtr<ITabulonManager>>* kept = new std::vector<velmora::com::ComPtr<ITabulonManager>>;
    kept->push_back(open_model(path));
    return kept->back().get();
}

void save_model(ITabulonManager* manager, const std::string& path) {
    auto files = velmora::com::create_instance<IFileManager>(velmora::storage::CLSID_FileManager);
    ComPtr<IStorageDocument> document;
    velmora::com::Bstr name(velmora::com::from_utf8(path));
    // CreateDocument is used rather than OpenDocument, so the file is written afresh from the
    // manager.
    check(files->CreateDocument(name.get(), document.out()));
    check(files->WriteModel(manager, document.get(), VARIANT_TRUE));
}

}  // namespace velmora::cli
