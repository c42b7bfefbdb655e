/*
 * Runs the template editor's file commands on a TTEForm: opening, saving, exporting, inserting and
 * printing the text of its SynEditor1. Reading and writing go through read_text_file and
 * write_text_file, which turn any I/O failure into a std::runtime_error naming the path and the
 * device's error, so callers must catch it. Paths come from the user dialogs, and choose_target
 * adds the question whether to replace an existing file. An empty path means the user backed out,
 * and the command then returns without change. Printing, page setup and preview share one
 * QsciPrinter kept on the form, which printer_of creates on first use and renames on every call.
 */
#include "template/form/file_commands.h"

#include <stdexcept>

#include <QFile>
#include <QFileInfo>
#include <QPageSetupDialog>
#include <QPrintPreviewDialog>
#include <QSaveFile>

#include <Qsci/qsciprinter.h>
#include <Qsci/qsciscintilla.h>

#include "app/printers.h"
#include "app/user_dialogs.h"
#include "template/export/styled_reader.h"
#include "template/form/template_text.h"
#include "template/form/tte_form.h"

namespace velmora::template_editor {

namespace {

// Only marked for translation here; each use passes it through QObject::tr at run time, so the
// translated text is looked up then.
const char kTextFilter[] = QT_TRANSLATE_NOOP("QObject", "模板文件 (*.txt *.tpl *.vtl);;所有文件 (*)");

QString read_text_file(const QString& path) {
    QFile file(path);
    // A failure to open throws instead of returning an empty text, so an unreadable file never
    // replaces the editor's content; the bytes are decoded as UTF-8.
    if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error(QObject::tr("不能打开文件 %1: %2").arg(path, file.errorString()).toStdString());
    return QString::fromUtf8(file.readAll());
}

void write_text_file(const QString& path, const QString& text) {
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // open, write or commit leaves an existing file as it was; all three failures throw the same
    // message.
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0 || !file.commit())
        throw std::runtime_error(QObject::tr("不能写入文件 %1: %2").arg(path, file.errorString()).toStdString());
}

// The document's name: its file's, else the template's.
QString document_name(const TTEForm& form) {
    // The file's name without its directory comes first; a document with neither a file nor a
    // bound template gets a fixed untitled name.
    if (!form.FileName.isEmpty()) return QFileInfo(form.FileName).fileName();
    if (!form.BoundTemplate()) return QObject::tr("新建文档");
    // Otherwise the bound template's Name property, read through the kind access of
    // dot_SysTemplate.
    return velmora::app::kind_access(dot_SysTemplate).property(QStringLiteral("Name")).read(form.BoundTemplate().get()).toString();
}

// A file name chosen for saving, after the question whether an existing file may be replaced.
QString choose_target(TTEForm& form, const QString& filter, const QString& suffix, const QString& initial) {
    auto& dialogs = velmora::app::user_dialogs();
    const QString path = dialogs.choose_save_file(&form, filter, suffix, initial);
    // An empty path from the dialog means it was cancelled.
    if (path.isEmpty()) return {};
    // The question comes only for a path that already exists; answering no counts as cancelling.
    if (QFileInfo::exists(path) &&
        !dialogs.ask_yes_no(&form, QObject::tr("%1 已存在。\n要替换它吗?").arg(QFileInfo(path).fileName()), QObject::tr("确认另存为")))
        return {};
    return path;
}

QsciPrinter& printer_of(TTEForm& form) {
    // Created on first use at high resolution and kept on the form, so page settings carry over
    // between print, preview and page setup.
    if (!form.Printer) form.Printer = std::make_unique<QsciPrinter>(QPrinter::HighResolution);
    // The name is set again on every call because the file name can change between prints.
    form.Printer->setDocName(document_name(form));
    return *form.Printer;
}

void print_on(TTEForm& form, QsciPrinter& printer) {
    // A negative result from printRange means failure, which becomes an exception naming the
    // printer.
    if (printer.printRange(form.SynEditor1) < 0)
        throw std::runtime_error(QObject::tr("打印失败: %1").arg(printer.printerName()).toStdString());
}

}  // namespace

void new_document(TTEForm& form) {
    // The file name is cleared so that a later save asks for a path rather than writing over the
    // previous file.
    form.FileName.clear();
    form.ReplaceText(QString());
}

void open_document(TTEForm& form) {
    const QString path = velmora::app::user_dialogs().choose_open_file(&form, QObject::tr(kTextFilter), QString());
    if (path.isEmpty()) return;
    // If reading throws, neither the text nor FileName changes; FileName is set only once the text
    // is in.
    form.ReplaceText(read_text_file(path));
    form.FileName = path;
}

void save_document(TTEForm& form) {
    // Without a file this becomes save-as, which sets FileName and calls back here, so the path is
    // asked for at most once.
    if (form.FileName.isEmpty()) return save_document_as(form);
    write_text_file(form.FileName, form.TemplateText());
    // The modified flag is cleared only after a successful write; a throw leaves the document
    // marked modified.
    form.SynEditor1->setModified(false);
}

void save_document_as(TTEForm& form) {
    // The suggested name is the document's current name, for example the template's Name for a
    // bound template not yet saved.
    const QString path = choose_target(form, QObject::tr(kTextFilter), QStringLiteral("txt"), document_name(form));
    if (path.isEmpty()) return;
    form.FileName = path;
    save_document(form);
}

void save_selection(TTEForm& form) {
    if (!form.SynEditor1->hasSelectedText()) return;
    const QString path = choose_target(form, QObject::tr(kTextFilter), QStringLiteral("txt"), QString());
    if (path.isEmpty()) return;
    // Every LF in the text from with_lf_breaks is written as CR LF.
    write_text_file(path, with_lf_breaks(form.SynEditor1->selectedText()).replace(QLatin1Char('\n'), QStringLiteral("\r\n")));
}

void close_document(TTEForm& form) { form.hide(); }

void export_document(TTEForm& form, ExportFormat format) {
    struct Kind {
        const char* filter;
        const char* suffix;
    };
    const Kind kinds[] = {{QT_TRANSLATE_NOOP("QObject", "RTF 文档 (*.rtf)"), "rtf"},
                          {QT_TRANSLATE_NOOP("QObject", "HTML 文档 (*.html *.htm)"), "html"},
                          {QT_TRANSLATE_NOOP("QObject", "TeX 文档 (*.tex)"), "tex"}};
    // kinds is indexed by the ExportFormat value, so its rows must stay in the order of that
    // enum's values.
    const Kind& kind = kinds[static_cast<int>(format)];
    // The suggested name swaps the suffix: a document named report.txt gives report.rtf for RTF,
    // since completeBaseName drops only the last suffix.
    const QString path = choose_target(form, QObject::tr(kind.filter), QLatin1String(kind.suffix),
                                       QFileInfo(document_name(form)).completeBaseName() + QLatin1Char('.') + QLatin1String(kind.suffix));
    if (path.isEmpty()) return;
    // The selection when there is one, else the whole text, coloured as the highlighter shows it.
    const StyledDocument styled =
        form.SynEditor1->hasSelectedText() ? read_selection(*form.SynEditor1) : read_styled(*form.SynEditor1);
    export_file(format, styled, path, document_name(form));
}

void insert_file(TTEForm& form) {
    const QString path = velmora::app::user_dialogs().choose_open_file(
        &form, QObject::tr(kTextFilter), QString(), QObject::tr("插入文档到%1").arg(document_name(form)));
    if (path.isEmpty()) return;
    // Any selection is removed first, so the file's text takes its place as typing would.
    form.SynEditor1->removeSelectedText();
    form.SynEditor1->insert(with_lf_breaks(read_text_file(path)));
}

void print_document(TTEForm& form, bool ask) {
    QsciPrinter& printer = printer_of(form);
    // With ask, cancelling the set-up stops printing; without it, printing goes straight out, and
    // it throws when no printer is installed unless output goes to a file.
    if (ask) {
        if (!velmora::app::printers().set_up(&form, printer)) return;
    } else if (velmora::app::printers().installed().isEmpty() && printer.outputFileName().isEmpty()) {
        throw std::runtime_error(QObject::tr("没有安装打印机。").toStdString());
    }
    print_on(form, printer);
}

void page_setup(TTEForm& form) {
    // The dialog edits the form's shared printer, so its settings apply to later prints and
    // previews.
    QPageSetupDialog dialog(&printer_of(form), &form);
    dialog.exec();
}

void print_preview(TTEForm& form) {
    QsciPrinter& printer = printer_of(form);
    QPrintPreviewDialog dialog(&printer, &form);
    // Each repaint the preview asks for prints the editor onto the same shared printer; the
    // captured references stay valid because exec does not return until the dialog closes.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&form, &printer](QPrinter*) { print_on(form, printer); });
    dialog.exec();
}

}  // namespace velmora::template_editor
