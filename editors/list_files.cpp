// Export of the selected entities to a file of their kind, and import of such a file.
#include "app/com_text.h"
#include "app/user_dialogs.h"
#include "editors/entity_form.h"
#include "platform/com/loader.h"

namespace velmora::editors {

namespace {
// "SysObject文件 (*.SysObject)": the kind's files.
QString file_filter(const QString& kind) {
    // The filter pairs the translated caption with a pattern on the kind's name, so only files
    // whose extension is that name are offered.
    return TEntityForm::tr("%1文件").arg(kind) + QStringLiteral(" (*.") + kind + QLatin1Char(')');
}
// Each call creates a fresh file manager through the COM loader, so export and import share no
// state.
velmora::com::ComPtr<IFileManager> new_file_manager() {
    return velmora::com::create_instance<IFileManager>(velmora::storage::CLSID_FileManager);
}
}  // namespace

// The grid's open edit is finished before anything else, so a value still being typed goes into
// the entity before the selection is written out.
void TEntityForm::ExportToFile() {
    lstView->finish_edit();
    const QString path =
        velmora::app::user_dialogs().choose_save_file(this, file_filter(kind_.name), kind_.name, QString());
    // An empty path means the dialog was cancelled, and no document is created.
    if (path.isEmpty()) return;
    auto files = new_file_manager();
    velmora::com::ComPtr<IStorageDocument> document;
    velmora::com::check(files->CreateDocument(velmora::app::to_bstr(path).get(), document.out()));
    access_.write_file(selected_list_.get(), document.get(), true);
}

// The file is read into a newly created list of its own rather than into the form's lists, and
// only then handed to AppendCopies.
void TEntityForm::ImportFromFile() {
    const QString path = velmora::app::user_dialogs().choose_open_file(this, file_filter(kind_.name), QString());
    if (path.isEmpty()) return;
    auto files = new_file_manager();
    velmora::com::ComPtr<IStorageDocument> document;
    velmora::com::check(files->OpenDocument(velmora::app::to_bstr(path).get(), document.out()));
    const EntityList source = access_.create_list();
    access_.read_file(source.get(), document.get(), true);
    AppendCopies(source);
}

}  // namespace velmora::editors
