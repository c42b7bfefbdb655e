// An offscreen editor highlighted by the template lexer, and what the tests read from it.
#pragma once

#include <string>
#include <vector>

#include <QStringList>
#include <Qsci/qsciscintilla.h>

#include "template/lexer/template_lexer.h"

namespace velmora::testing {

struct StyledEditor {
    explicit StyledEditor(const mapengine::Delimiters& delimiters = {}) {
        lexer->set_delimiters(delimiters);
        editor.setLexer(lexer);
    }

    // Sets the text and styles all of it.
    void show(const std::string& text) {
        editor.setText(QString::fromStdString(text));
        editor.recolor();
    }
    // Styles what is not styled yet, from the first line changed on, as the editor does when
    // it paints.
    void style_rest() { editor.recolor(editor.length(), -1); }

    int style_at(std::size_t pos) const {
        return static_cast<int>(editor.SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, static_cast<unsigned long>(pos)));
    }
    std::vector<int> styles() const {
        std::vector<int> all;
        for (int i = 0; i < editor.length(); ++i) all.push_back(style_at(static_cast<std::size_t>(i)));
        return all;
    }
    // Each line's fold level above the base, with "+" on a fold header: "0+", "1", ...
    QStringList fold_levels() const {
        QStringList levels;
        for (int line = 0; line < editor.lines(); ++line) {
            const long level = editor.SendScintilla(QsciScintillaBase::SCI_GETFOLDLEVEL, static_cast<unsigned long>(line));
            levels << QString::number((level & QsciScintillaBase::SC_FOLDLEVELNUMBERMASK) - QsciScintillaBase::SC_FOLDLEVELBASE) +
                          (level & QsciScintillaBase::SC_FOLDLEVELHEADERFLAG ? QStringLiteral("+") : QString());
        }
        return levels;
    }

    QsciScintilla editor;
    template_editor::TemplateLexer* lexer = new template_editor::TemplateLexer(&editor);
};

}  // namespace velmora::testing
