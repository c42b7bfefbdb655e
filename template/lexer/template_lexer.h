// Highlighting and folding of the template language in a QScintilla editor. Blocks fold from
// their opening statement to their end… statement (if, for, macro, call, filter, raw; letter
// case ignored, with or without '-' inside the markers), and so do the map rule's regions.
// Each line keeps the scanner's state at its end, so styling resumes at any line.
#pragma once

#include <vector>

#include <Qsci/qscilexercustom.h>

#include "template/lexer/template_scanner.h"
#include "template/lexer/template_styles.h"

namespace velmora::template_editor {

class TemplateLexer : public QsciLexerCustom {
    Q_OBJECT

public:
    explicit TemplateLexer(QObject* parent = nullptr);

    // The map rule's markers; empty expression or statement markers take the defaults
    // ({{ }} and {% %}), empty region markers mean no such region. The editor is styled again.
    void set_delimiters(const mapengine::Delimiters& delimiters);
    const mapengine::Delimiters& delimiters() const { return scanner_.delimiters(); }

    const char* language() const override;
    QString description(int style) const override;
    void styleText(int start, int end) override;

    QColor defaultColor(int style) const override;
    QColor defaultPaper(int style) const override;
    QFont defaultFont(int style) const override;
    int braceStyle() const override;

private:
    TemplateScanner scanner_;
    std::vector<char> text_;
    std::vector<TemplateStyle> styles_;
};

}  // namespace velmora::template_editor
