// What the template editor does on its own while the user works: blanks typed at the end of a
// line go when the caret leaves the line, and files dropped on the text are inserted where
// they fall.
#pragma once

#include <QObject>

class QsciScintilla;

namespace velmora::template_editor {

class EditorHabits : public QObject {
    Q_OBJECT
public:
    explicit EditorHabits(QsciScintilla& editor);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void caret_moved(int line);
    void trim_line_end(int line);

    QsciScintilla& editor_;
    int typed_line_ = -1;
};

}  // namespace velmora::template_editor
