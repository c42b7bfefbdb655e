// The highlighters a template's text can be shown with: every lexer of this QScintilla, the
// template language's own, and none. The user's last choice is kept in editor.ini of the
// per-user settings folder.
#pragma once

#include <span>

#include <QString>
#include <QStringList>

class QObject;
class QsciLexer;

namespace velmora::template_editor {

struct Highlighter {
    const char* name;                      // as shown to the user
    QsciLexer* (*create)(QObject* parent);  // null for plain text
};

inline constexpr const char* kPlainText = "None";
inline constexpr const char* kTemplateHighlighter = "Velmora Template";
inline constexpr const char* kDefaultHighlighter = "Object Pascal";

std::span<const Highlighter> highlighters();
QStringList highlighter_names();
// A new lexer for the highlighter of that name; nullptr for "None" and unknown names.
QsciLexer* create_highlighter(const QString& name, QObject* parent = nullptr);

// The last highlighter remembered, or the default (Object Pascal) when there is none or it
// is no longer known.
QString remembered_highlighter();
void remember_highlighter(const QString& name);

}  // namespace velmora::template_editor
