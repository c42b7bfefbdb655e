// A C++ editor holding text with every character the exporters escape.
#pragma once

#include <memory>
#include <ostream>

#include <Qsci/qscilexercpp.h>
#include <Qsci/qsciscintilla.h>
#include <QString>

// Test failures show strings as text.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace velmora::template_editor::testing {

// Keywords, a comment with Chinese and an emoji, a string, a tab, leading and doubled blanks, the
// special characters of RTF, HTML and TeX, and a final line end.
inline const QString sample_text = QStringLiteral(
    "// 模板 template 😀 here\n"
    "int main() {\n"
    "\tconst char* s = \"<a href=\\\"x\\\">&amp;</a>\";\n"
    "    return $x % #y _z ^ ~w \\ {}  < > & \" '`;\n"
    "}\n");

inline std::unique_ptr<QsciScintilla> make_editor(const QString& text = sample_text) {
    auto editor = std::make_unique<QsciScintilla>();
    editor->setUtf8(true);
    editor->setLexer(new QsciLexerCPP(editor.get()));
    editor->setText(text);
    return editor;
}

// Scintilla's byte position of a character index of the editor's text.
inline long position_of(const QsciScintilla& editor, qsizetype index) {
    return long(editor.text().left(index).toUtf8().size());
}

}  // namespace velmora::template_editor::testing
