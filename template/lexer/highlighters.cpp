/*
 * Keeps one table pairing each highlighter name with a factory, and the public functions list its
 * names, build a lexer by name, and store or read the user's choice. find matches a name exactly
 * against the table. create_highlighter and remembered_highlighter both go through find, so an
 * unknown name gives nullptr or falls back to the default. The remembered choice sits under one
 * key in an INI file that is opened anew for each read or write, so no settings object is shared
 * between calls.
 */
#include "template/lexer/highlighters.h"

#include <algorithm>

#include <QDir>
#include <QSettings>
#include <Qsci/qscilexeravs.h>
#include <Qsci/qscilexerbash.h>
#include <Qsci/qscilexerbatch.h>
#include <Qsci/qscilexercmake.h>
#include <Qsci/qscilexercoffeescript.h>
#include <Qsci/qscilexercpp.h>
#include <Qsci/qscilexercsharp.h>
#include <Qsci/qscilexercss.h>
#include <Qsci/qscilexerd.h>
#include <Qsci/qscilexerdiff.h>
#include <Qsci/qscilexeredifact.h>
#include <Qsci/qscilexerfortran.h>
#include <Qsci/qscilexerfortran77.h>
#include <Qsci/qscilexerhtml.h>
#include <Qsci/qscilexeridl.h>
#include <Qsci/qscilexerjava.h>
#include <Qsci/qscilexerjavascript.h>
#include <Qsci/qscilexerjson.h>
#include <Qsci/qscilexerlua.h>
#include <Qsci/qscilexermakefile.h>
#include <Qsci/qscilexermarkdown.h>
#include <Qsci/qscilexermatlab.h>
#include <Qsci/qscilexeroctave.h>
#include <Qsci/qscilexerpascal.h>
#include <Qsci/qscilexerperl.h>
#include <Qsci/qscilexerpo.h>
#include <Qsci/qscilexerpostscript.h>
#include <Qsci/qscilexerpov.h>
#include <Qsci/qscilexerproperties.h>
#include <Qsci/qscilexerpython.h>
#include <Qsci/qscilexerruby.h>
#include <Qsci/qscilexerspice.h>
#include <Qsci/qscilexersql.h>
#include <Qsci/qscilexertcl.h>
#include <Qsci/qscilexertex.h>
#include <Qsci/qscilexerverilog.h>
#include <Qsci/qscilexervhdl.h>
#include <Qsci/qscilexerxml.h>
#include <Qsci/qscilexeryaml.h>

#include "app/paths.h"
#include "template/lexer/template_lexer.h"

namespace velmora::template_editor {

namespace {

// Instantiated once per lexer class so that each table entry holds an ordinary function pointer
// matching Highlighter::create; the new lexer becomes a QObject child of parent, or belongs to the
// caller when parent is null.
template <class Lexer>
QsciLexer* make(QObject* parent) {
    return new Lexer(parent);
}

// highlighter_names returns names in this order. "None" has no factory, so create_highlighter
// gives nullptr for it. Names must stay unique, since find returns the first match.
constexpr Highlighter kHighlighters[] = {
    {kPlainText, nullptr},
    {kTemplateHighlighter, &make<TemplateLexer>},
    {"AVS", &make<QsciLexerAVS>},
    {"Bash", &make<QsciLexerBash>},
    {"Batch", &make<QsciLexerBatch>},
    {"C#", &make<QsciLexerCSharp>},
    {"C++", &make<QsciLexerCPP>},
    {"CMake", &make<QsciLexerCMake>},
    {"CoffeeScript", &make<QsciLexerCoffeeScript>},
    {"CSS", &make<QsciLexerCSS>},
    {"D", &make<QsciLexerD>},
    {"Diff", &make<QsciLexerDiff>},
    {"EDIFACT", &make<QsciLexerEDIFACT>},
    {"Fortran", &make<QsciLexerFortran>},
    {"Fortran 77", &make<QsciLexerFortran77>},
    {"HTML", &make<QsciLexerHTML>},
    {"IDL", &make<QsciLexerIDL>},
    {"Java", &make<QsciLexerJava>},
    {"JavaScript", &make<QsciLexerJavaScript>},
    {"JSON", &make<QsciLexerJSON>},
    {"Lua", &make<QsciLexerLua>},
    {"Makefile", &make<QsciLexerMakefile>},
    {"Markdown", &make<QsciLexerMarkdown>},
    {"Matlab", &make<QsciLexerMatlab>},
    {"Object Pascal", &make<QsciLexerPascal>},
    {"Octave", &make<QsciLexerOctave>},
    {"Perl", &make<QsciLexerPerl>},
    {"PO", &make<QsciLexerPO>},
    {"PostScript", &make<QsciLexerPostScript>},
    {"POV", &make<QsciLexerPOV>},
    {"Properties", &make<QsciLexerProperties>},
    {"Python", &make<QsciLexerPython>},
    {"Ruby", &make<QsciLexerRuby>},
    {"Spice", &make<QsciLexerSpice>},
    {"SQL", &make<QsciLexerSQL>},
    {"Tcl", &make<QsciLexerTCL>},
    {"TeX", &make<QsciLexerTeX>},
    {"Verilog", &make<QsciLexerVerilog>},
    {"VHDL", &make<QsciLexerVHDL>},
    {"XML", &make<QsciLexerXML>},
    {"YAML", &make<QsciLexerYAML>},
};

// Comparison is exact and case-sensitive, so "python" does not find "Python". The pointer returned
// points into the static table and stays valid for the program's life.
const Highlighter* find(const QString& name) {
    const auto it = std::find_if(std::begin(kHighlighters), std::end(kHighlighters),
                                 [&](const Highlighter& h) { return name == QLatin1String(h.name); });
    return it == std::end(kHighlighters) ? nullptr : &*it;
}

// Builds a new QSettings on every call; what is written through it reaches the file when that
// object is destroyed.
QSettings editor_settings() {
    return QSettings(QDir(app::settings_dir()).absoluteFilePath(QStringLiteral("editor.ini")), QSettings::IniFormat);
}

// The slash places the value under Highlighter in the [Editor] group of the INI file.
const QString kKey = QStringLiteral("Editor/Highlighter");

}  // namespace

std::span<const Highlighter> highlighters() { return kHighlighters; }

// Rebuilt from the table on each call, in table order, "None" first.
QStringList highlighter_names() {
    QStringList names;
    for (const Highlighter& h : kHighlighters) names << QString::fromLatin1(h.name);
    return names;
}

// An unknown name (find gives null) and "None" (create is null) both give nullptr, so callers can
// treat either as plain text.
QsciLexer* create_highlighter(const QString& name, QObject* parent) {
    const Highlighter* h = find(name);
    return h && h->create ? h->create(parent) : nullptr;
}

// A missing value turns into an empty string, which matches no entry, so it falls back to the
// default just as a stored name that is no longer in the table does.
QString remembered_highlighter() {
    const QString name = editor_settings().value(kKey).toString();
    return find(name) ? name : QString::fromLatin1(kDefaultHighlighter);
}

// Stores the name without checking it against the table; remembered_highlighter throws out unknown
// names when it reads the value back.
void remember_highlighter(const QString& name) {
    QSettings settings = editor_settings();
    settings.setValue(kKey, name);
}

}  // namespace velmora::template_editor
