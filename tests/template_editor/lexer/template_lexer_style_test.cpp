// The template lexer's styles: tags, their words, comments, raw blocks and region markers,
// with the default markers and with a map rule's own; styles carried from line to line.
#include <gtest/gtest.h>

#include <Qsci/qscilexerpascal.h>

#include "tests/template_editor/lexer/styled_editor.h"

namespace velmora::testing {
namespace {

using template_editor::TemplateStyle;
using S = TemplateStyle;

// "<%" is a prefix of "<%=", and both tags end with "%>". Here the statement marker shares its
// start with the expression marker.
mapengine::Delimiters angle_markers() {
    mapengine::Delimiters d;
    d.expression_start = "<%=";
    d.expression_end = "%>";
    d.statement_start = "<%";
    d.statement_end = "%>";
    d.model_start = "<model>";
    d.model_end = "</model>";
    d.element_start = "<element>";
    d.element_end = "</element>";
    return d;
}

// Only the expression markers change. The end marker ")" is also a closing bracket, so the lexer
// has to count brackets to tell the two apart.
mapengine::Delimiters bracket_markers() {
    mapengine::Delimiters d;
    d.expression_start = "$(";
    d.expression_end = ")";
    return d;
}

// One case: the text, the token whose bytes are checked, the style they must have, the markers,
// and which occurrence of the token is meant.
struct Case {
    std::string text;
    std::string token;  // every byte of its occurrence number nth (from 0)
    TemplateStyle style;
    mapengine::Delimiters delimiters = {};
    // Zero means the first occurrence.
    int nth = 0;
};

TEST(TemplateLexerStyleTest, GivesEachPartOfATemplateItsStyle) {
    // In the last angle_markers case the default "{{" and "{#" are not markers under the rule's
    // own set, so the whole text stays Default.
    const Case cases[] = {
        {"Hello {{ name }}!", "Hello ", S::Default},
        {"Hello {{ name }}!", "{{", S::ExpressionDelimiter},
        {"Hello {{ name }}!", "name", S::Name},
        {"Hello {{ name }}!", "}}", S::ExpressionDelimiter},
        {"Hello {{ name }}!", "!", S::Default},
        {"{{- name -}}", "{{-", S::ExpressionDelimiter},
        {"{{- name -}}", "-}}", S::ExpressionDelimiter},
        {"{%- if x -%}", "{%-", S::StatementDelimiter},
        {"{%- if x -%}", "if", S::Keyword},
        {"{%- if x -%}", "-%}", S::StatementDelimiter},
        {"{% IF x %}", "IF", S::Keyword},
        {"{% for p in o.properties %}", "in", S::Keyword},
        {"{% for p in o.properties %}", "properties", S::Name},
        {"{% set x = loop.first %}", "first", S::Name},
        {"{{ a if b else none }}", "else", S::Keyword},
        {"{{ 'a }} b' }} c", "'a }} b'", S::String},
        {"{{ 'a }} b' }} c", " c", S::Default},
        {R"({{ "x\"y" }})", R"("x\"y")", S::String},
        {"{{ 40 + 1.5e3 }}", "40", S::Number},
        {"{{ 40 + 1.5e3 }}", "1.5e3", S::Number},
        {"{{ 40 + 1.5e3 }}", "+", S::Operator},
        {"{{ p.PropertyName | snake | default('x') }}", "snake", S::Filter},
        {"{{ p.PropertyName | snake | default('x') }}", "default", S::Filter},
        {"{{ p.PropertyName | snake | default('x') }}", "|", S::Operator},
        {"{% filter upper | indent(2) %}", "upper", S::Filter},
        {"{% if x is not defined %}", "not", S::Keyword},
        {"{% if x is not defined %}", "defined", S::Filter},
        {"a {# note {{ x }} #} b", "{# note {{ x }} #}", S::Comment},
        {"a {# note {{ x }} #} b", " b", S::Default},
        {"{%-# note -%} b", "{%-# note -%}", S::Comment},
        {"{%# note %} b", "{%# note %}", S::Comment},
        {"{% raw %}{{ x }}{% endraw %}!", "{{ x }}", S::RawText},
        {"{% raw %}{{ x }}{%- ENDRAW %}!", "ENDRAW", S::Keyword},
        {"{% raw %}{{ x }}{% endraw %}!", "!", S::Default},
        // Comments, texts in quotes and tags go on over line ends.
        {"{#\n{{ x }}\n#}y", "{{ x }}", S::Comment},
        {"{#\n{{ x }}\n#}y", "y", S::Default},
        {"{{ 'a\nb' }}c", "b'", S::String},
        {"{{ 'a\nb' }}c", "c", S::Default},
        {"{% if a and\n   b %}c", "b", S::Name},
        {"{% if a and\n   b %}c", "%}", S::StatementDelimiter},
        // A map rule's markers: the longest one that matches wins.
        {"<%= x %>", "<%=", S::ExpressionDelimiter, angle_markers()},
        {"<% if x %>", "<%", S::StatementDelimiter, angle_markers()},
        {"<% if x %>", "if", S::Keyword, angle_markers()},
        {"<% if x %>", "%>", S::StatementDelimiter, angle_markers()},
        {"<model>\n<%= ObjectName %>\n</model>", "<model>", S::RegionMarker, angle_markers()},
        {"<model>\n<%= ObjectName %>\n</model>", "</model>", S::RegionMarker, angle_markers()},
        {"x<element>y", "<element>", S::RegionMarker, angle_markers()},
        {"{{ x }} {# y #}", "{{ x }} {# y #}", S::Default, angle_markers()},
        // Brackets inside a tag hide its end marker.
        {"$( f(x) ) tail", "f", S::Name, bracket_markers()},
        {"$( f(x) ) tail", ")", S::Operator, bracket_markers()},
        {"$( f(x) ) tail", ")", S::ExpressionDelimiter, bracket_markers(), 1},
        {"$( f(x) ) tail", " tail", S::Default, bracket_markers()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text + "  @  " + c.token);
        StyledEditor e(c.delimiters);
        e.show(c.text);
        std::size_t at = c.text.find(c.token);
        // Each search starts one byte past the last match. In "$( f(x) ) tail" with ")" and nth 1,
        // the first match is at 6 and the second at 8, which is the tag's end marker. A missing
        // occurrence yields npos, and the assertion below catches it.
        for (int n = 0; n < c.nth && at != std::string::npos; ++n) at = c.text.find(c.token, at + 1);
        ASSERT_NE(at, std::string::npos);
        // Every byte of the token is checked, so a style that changes partway through the token
        // fails.
        for (std::size_t i = at; i < at + c.token.size(); ++i)
            EXPECT_EQ(e.style_at(i), static_cast<int>(c.style)) << "at " << i;
    }
}

// Changing the markers of a text already shown must restyle it without another setText. Before the
// change "<%" is plain text.
TEST(TemplateLexerStyleTest, NewMarkersStyleTheTextAgain) {
    StyledEditor e;
    e.show("<% if x %>");
    EXPECT_EQ(e.style_at(0), static_cast<int>(S::Default));
    e.lexer->set_delimiters(angle_markers());
    EXPECT_EQ(e.style_at(0), static_cast<int>(S::StatementDelimiter));
    // Position 3 is the "i" of "if".
    EXPECT_EQ(e.style_at(3), static_cast<int>(S::Keyword));
}

// Styling resumes at the first line changed, from the state the line before it ended in.
TEST(TemplateLexerStyleTest, AnEditLeavesTheStylesAndFoldsOfStylingFromTheStart) {
    const std::string text = "{% for o in xs %}\n{{ o.a\n  | snake }}\ntext {{ 1 }}\n{% endfor %}\n{{ 'q' }}\n";
    struct Edit {
        std::size_t at;
        std::string inserted;
    };
    const Edit edits[] = {{18, "{# "}, {21, "'"}, {38, "{% if x %}"}, {0, "{% raw %}"}};
    for (const Edit& edit : edits) {
        SCOPED_TRACE(edit.inserted);
        std::string edited = text;
        edited.insert(edit.at, edit.inserted);
        // The reference is a fresh editor that styles the edited text from scratch.
        StyledEditor fresh;
        fresh.show(edited);

        StyledEditor e;
        e.show(text);
        // The edit goes in as bytes through Scintilla, and only the changed part is styled
        // afterwards. The styles and folds that result must match the full styling byte for byte.
        e.editor.SendScintilla(QsciScintillaBase::SCI_INSERTTEXT, static_cast<unsigned long>(edit.at), edit.inserted.c_str());
        e.style_rest();
        EXPECT_EQ(e.styles(), fresh.styles());
        EXPECT_EQ(e.fold_levels(), fresh.fold_levels());

        // Deleting the same bytes restores the original text, and the styles must again match a
        // fresh styling of it. Otherwise a state set by the edit has lingered.
        e.editor.SendScintilla(QsciScintillaBase::SCI_DELETERANGE, static_cast<unsigned long>(edit.at),
                               static_cast<long>(edit.inserted.size()));
        e.style_rest();
        StyledEditor original;
        original.show(text);
        EXPECT_EQ(e.styles(), original.styles());
        EXPECT_EQ(e.fold_levels(), original.fold_levels());
    }
}

// Another lexer leaves its own line states behind; they must not be read as the template's.
TEST(TemplateLexerStyleTest, StylesTheSameAfterAnotherLexer) {
    const std::string text = "(* {{\n{% if a %}\n*) x }}\n{% endif %}\n";
    QsciScintilla editor;
    QsciLexerPascal pascal;
    editor.setLexer(&pascal);
    editor.setText(QString::fromStdString(text));
    editor.recolor();
    template_editor::TemplateLexer lexer;
    editor.setLexer(&lexer);
    // After the switch the whole text is recoloured by the template lexer, and the result must
    // equal a fresh editor's styles at each byte.
    editor.recolor(editor.length(), -1);

    StyledEditor fresh;
    fresh.show(text);
    for (int i = 0; i < editor.length(); ++i)
        EXPECT_EQ(editor.SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, static_cast<unsigned long>(i)),
                  fresh.style_at(static_cast<std::size_t>(i)))
            << "at " << i;
}

}  // namespace
}  // namespace velmora::testing
