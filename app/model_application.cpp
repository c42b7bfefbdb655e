#include "app/model_application.h"

#include "app/com_text.h"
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

void TModelApplication::LoadFromFile(const QString& path) {
    ComPtr<IFileManager> files = new_file_manager();
    ComPtr<IStorageDocument> document;
    check(files->OpenDocument(to_bstr(path).get(), document.out()));
    check(files->ReadModel(DataManager.get(), document.get(), VARIANT_TRUE));
}

void TModelApplication::SaveToFile(const QString& path) {
    ComPtr<IFileManager> files = new_file_manager();
    ComPtr<IStorageDocument> document;
    check(files->CreateDocument(to_bstr(path).get(), document.out()));
    check(files->WriteModel(DataManager.get(), document.get(), VARIANT_TRUE));
}

void TModelApplication::SetFileName(const QString& path) {
    FileName = path;
    recent_files().record(path);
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
