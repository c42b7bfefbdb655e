/*
 * Behaviour attached to one QsciScintilla: trailing blanks on a line the user typed on are trimmed
 * once the caret leaves that line, and local files dropped on the text are inserted at the drop
 * point. The character-added signal records the typed line in typed_line_. The caret-moved signal
 * then trims that line and resets typed_line_ to -1. The event filter sits on the editor's
 * viewport, where the drag and drop events arrive.
 */
#include "template/form/editor_habits.h"

#include <stdexcept>

#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QUrl>

#include <Qsci/qsciscintilla.h>

#include "app/command_guard.h"
#include "template/form/template_text.h"

namespace velmora::template_editor {

using Sci = QsciScintilla;

// With the editor as its parent, the object is deleted together with the editor.
EditorHabits::EditorHabits(QsciScintilla& editor) : QObject(&editor), editor_(editor) {
    editor_.viewport()->installEventFilter(this);
    // Only a line the user typed on is trimmed: opening or replacing a text changes nothing.
    connect(&editor_, &QsciScintilla::SCN_CHARADDED, this, [this](int) {
        int line = 0, index = 0;
        editor_.getCursorPosition(&line, &index);
        typed_line_ = line;
    });
    connect(&editor_, &QsciScintilla::cursorPositionChanged, this, velmora::app::guarded([this](int line, int) { caret_moved(line); }));
}

// A value of -1 means nothing has been typed since the last trim, and staying on the same line
// keeps the record. The line-count check skips a line that no longer exists after lines were
// deleted.
void EditorHabits::caret_moved(int line) {
    const int left = typed_line_;
    if (left < 0 || left == line) return;
    typed_line_ = -1;
    if (left < editor_.lines()) trim_line_end(left);
}

void EditorHabits::trim_line_end(int line) {
    // A column selection keeps its blanks: they are the column's.
    if (editor_.isReadOnly() || editor_.SendScintilla(Sci::SCI_SELECTIONISRECTANGLE)) return;
    const long start = editor_.positionFromLineIndex(line, 0);
    const long end = editor_.SendScintilla(Sci::SCI_GETLINEENDPOSITION, line);
    long trimmed = end;
    // Scans back from the line end over spaces and tabs only. For example, a line "ab" followed by
    // two blanks, starting at s, ends at s+4; the scan stops at s+2, and s+2..s+4 is then removed.
    while (trimmed > start) {
        const long c = editor_.SendScintilla(Sci::SCI_GETCHARAT, trimmed - 1);
        if (c != ' ' && c != '\t') break;
        --trimmed;
    }
    if (trimmed == end) return;
    editor_.SendScintilla(Sci::SCI_SETTARGETRANGE, trimmed, end);
    // Replacing the target range with an empty string removes the blanks as one edit in the undo
    // history.
    editor_.SendScintilla(Sci::SCI_REPLACETARGET, static_cast<unsigned long>(0), static_cast<const char*>(""));
}

bool EditorHabits::eventFilter(QObject* watched, QEvent* event) {
    const auto is_files = [](const QMimeData* data) {
        return data && data->hasUrls() && !data->urls().isEmpty() && data->urls().front().isLocalFile();
    };
    // Qt delivers a drop only when drag-enter and drag-move were accepted. Only the first URL is
    // checked for being a local file.
    if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
        auto* drag = static_cast<QDropEvent*>(event);
        if (is_files(drag->mimeData())) {
            drag->acceptProposedAction();
            return true;
        }
    }
    if (event->type() == QEvent::Drop) {
        auto* drop = static_cast<QDropEvent*>(event);
        if (is_files(drop->mimeData())) {
            const QPoint at = drop->position().toPoint();
            // The position under the mouse becomes the caret, and each file's text is inserted
            // there.
            const long position = editor_.SendScintilla(Sci::SCI_POSITIONFROMPOINT, at.x(), at.y());
            editor_.SendScintilla(Sci::SCI_GOTOPOS, position);
            // A file that cannot be opened throws inside guarded. Files before it in the list have
            // already been inserted.
            velmora::app::guarded([this, urls = drop->mimeData()->urls()] {
                for (const QUrl& url : urls) {
                    QFile file(url.toLocalFile());
                    if (!file.open(QIODevice::ReadOnly))
                        throw std::runtime_error(QObject::tr("不能打开文件 %1: %2").arg(file.fileName(), file.errorString()).toStdString());
                    editor_.insert(with_lf_breaks(QString::fromUtf8(file.readAll())));
                }
            })();
            // The drop is consumed here, so the editor's own drop handling never sees a file drop.
            drop->acceptProposedAction();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace velmora::template_editor
