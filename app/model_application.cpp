/*
 * Implements the application object: it creates the data manager once, loads and saves it through
 * a new storage file manager on each call, and tracks changes by comparing a fingerprint of the
 * model with the one taken at the last open or save. Saving writes first and marks saved only
 * afterwards. Setting the file name also records it among the recent files and takes the file's
 * open lock.
 */
#include "app/model_application.h"

#include "app/com_text.h"
#include "app/kinds/top_lists.h"
#include "app/model_fingerprint.h"
#include "app/recent_files.h"
#include "components/storage/storage.h"
#include "platform/com/error.h"
#include "platform/com/loader.h"

namespace velmora::app {

using velmora::com::check;
using velmora::com::iid_of;

namespace {
ComPtr<IFileManager> new_file_manager() {
    return velmora::com::create_instance<IFileManager>(velmora::storage::CLSID_FileManager);
}
}  // namespace

TModelApplication::TModelApplication() {
    DataManager = velmora::com::create_instance<ITabulonManager>(tabulon::CLSID_TabulonManager);
}

bool TModelApplication::IsModified() const {
    // Never saved nor opened: changed once anything is in it.
    if (saved_fingerprint_.isEmpty()) {
        // Only the top-level lists are counted; any entity in one of them makes the model count as
        // modified.
        for (const TObjectType kind : kTopLevelKinds)
            if (kind_access(kind).count(top_level_list(DataManager.get(), kind).get()) > 0) return true;
        return false;
    }
    return model_fingerprint(DataManager.get()) != saved_fingerprint_;
}

void TModelApplication::MarkSaved() { saved_fingerprint_ = model_fingerprint(DataManager.get()); }

// A SHA-256 fingerprint is always 32 bytes and this text is 11, so the two never compare equal,
// and a model restored from a recovery copy reads as modified until it is saved.
void TModelApplication::MarkUnsaved() { saved_fingerprint_ = QByteArrayLiteral("never saved"); }

void TModelApplication::LoadFromFile(const QString& path) {
    ComPtr<IFileManager> files = new_file_manager();
    ComPtr<IStorageDocument> document;
    check(files->OpenDocument(to_bstr(path).get(), document.out()));
    check(files->ReadModel(DataManager.get(), document.get(), VARIANT_TRUE));
    MarkSaved();
}

void TModelApplication::SaveToFile(const QString& path) {
    // A write that fails throws through check before MarkSaved, so the old fingerprint stays and
    // the model still counts as modified.
    WriteCopy(path);
    MarkSaved();
}

void TModelApplication::WriteCopy(const QString& path) const {
    ComPtr<IFileManager> files = new_file_manager();
    ComPtr<IStorageDocument> document;
    check(files->CreateDocument(to_bstr(path).get(), document.out()));
    check(files->WriteModel(DataManager.get(), document.get(), VARIANT_TRUE));
}

void TModelApplication::SetFileName(const QString& path) {
    FileName = path;
    recent_files().record(path);
    // The lock is taken only when this object does not already hold the one for this path, for
    // example on a second save to the same file.
    if (!HoldsOpenLock(path)) OpenLock = velmora::files::OpenModelLock::acquire(path.toStdString());
}

bool TModelApplication::HoldsOpenLock(const QString& path) const {
    return OpenLock.held() && OpenLock.path() == velmora::files::model_lock_path(path.toStdString());
}

void TModelApplication::SetCurrent(Entity entity, LONG type, const QString& id) {
    CurrentObject = std::move(entity);
    CurrentType = type;
    CurrentID = id;
}

void TModelApplication::ClearCurrent() { SetCurrent(nullptr, -1, QString()); }

}  // namespace velmora::app
