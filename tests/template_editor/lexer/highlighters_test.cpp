// The registry of highlighters: every lexer of the installed QScintilla, the template
// language's, none, and the remembered choice.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSet>
#include <QSettings>
#include <QTemporaryDir>
#include <Qsci/qscilexerpascal.h>
#include <Qsci/qsciscintilla.h>

#include <memory>

#include "template/lexer/highlighters.h"
#include "template/lexer/template_lexer.h"

namespace velmora::testing {
namespace {

using namespace velmora::template_editor;

// Names must be unique. "None" and an unknown name must give null, and every other name must
// create a lexer that can colour a sample mixing template tags with C-like code.
TEST(HighlightersTest, CreatesALexerForEveryNameButNone) {
    const QStringList names = highlighter_names();
    // The set built from the list is as large as the list only if no name appears twice.
    EXPECT_EQ(QSet<QString>(names.begin(), names.end()).size(), names.size());
    EXPECT_EQ(create_highlighter(QStringLiteral("None")), nullptr);
    EXPECT_EQ(create_highlighter(QStringLiteral("No such language")), nullptr);
    QsciScintilla editor;
    editor.setText(QStringLiteral("{% if a %}\nx = 1; // y\n{% endif %}\n"));
    for (const QString& name : names) {
        // The entry named by kPlainText is skipped, since every name left in the loop must create
        // a non-null lexer.
        if (name == QLatin1String(kPlainText)) continue;
        SCOPED_TRACE(name.toStdString());
        // The unique_ptr owns the lexer. setLexer(nullptr) detaches it before it is destroyed at
        // the end of the iteration, so the editor never keeps a pointer to a deleted lexer.
        std::unique_ptr<QsciLexer> lexer(create_highlighter(name));
        ASSERT_NE(lexer, nullptr);
        editor.setLexer(lexer.get());
        editor.recolor();
        editor.setLexer(nullptr);
    }
    // Two names are checked against their classes: "Object Pascal" must map to QScintilla's Pascal
    // lexer, and "Velmora Template" to the project's own lexer with that language name.
    std::unique_ptr<QsciLexer> pascal(create_highlighter(QStringLiteral("Object Pascal")));
    EXPECT_TRUE(qobject_cast<QsciLexerPascal*>(pascal.get()));
    std::unique_ptr<QsciLexer> own(create_highlighter(QStringLiteral("Velmora Template")));
    EXPECT_TRUE(qobject_cast<TemplateLexer*>(own.get()));
    EXPECT_STREQ(own->language(), "Velmora Template");
}

// A lexer QScintilla adds later is offered as well: every lexer header has its entry.
TEST(HighlightersTest, CoversEveryLexerOfTheInstalledQScintilla) {
    // Collects the lowercased class name of every lexer the registry can create. Entries with no
    // create function make no lexer and are skipped.
    QSet<QString> classes;
    for (const Highlighter& h : highlighters()) {
        if (!h.create) continue;
        std::unique_ptr<QsciLexer> lexer(h.create(nullptr));
        classes << QString::fromLatin1(lexer->metaObject()->className()).toLower();
    }
    // QSCINTILLA_INCLUDE_DIR comes from the build. The pattern "qscilexer?*.h" needs at least one
    // character after "qscilexer", so the base header qscilexer.h is left out.
    const QStringList headers = QDir(QStringLiteral(QSCINTILLA_INCLUDE_DIR "/Qsci"))
                                    .entryList({QStringLiteral("qscilexer?*.h")}, QDir::Files);
    // An empty listing would let the loop below pass with nothing checked, so it stops the test.
    ASSERT_FALSE(headers.isEmpty());
    for (QString header : headers) {
        // chop(2) drops ".h": "qscilexerpascal.h" becomes "qscilexerpascal", which equals the
        // lowercased class name QsciLexerPascal.
        header.chop(2);
        // QsciLexerCustom is the base class for hand-written lexers and names no language, so no
        // entry is expected for it.
        if (header == QLatin1String("qscilexercustom")) continue;
        EXPECT_TRUE(classes.contains(header)) << header.toStdString();
    }
}

// XDG_CONFIG_HOME is pointed at an empty temporary folder so the settings start blank and are
// written there. The old value is put back at the end, and because the test uses only EXPECT
// checks, that line is always reached.
TEST(HighlightersTest, RemembersTheLastChoiceInTheUsersEditorSettings) {
    QTemporaryDir config;
    const QByteArray previous = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());

    // With nothing stored yet, Object Pascal is what is returned.
    EXPECT_EQ(remembered_highlighter(), QStringLiteral("Object Pascal"));
    remember_highlighter(QStringLiteral("Python"));
    EXPECT_EQ(remembered_highlighter(), QStringLiteral("Python"));
    // The choice must be written to velmora/editor.ini under the configuration folder.
    const QString file = config.filePath(QStringLiteral("velmora/editor.ini"));
    EXPECT_TRUE(QFile::exists(file));
    // "None" is stored and returned as it is, not replaced by the default.
    remember_highlighter(QStringLiteral("None"));
    EXPECT_EQ(remembered_highlighter(), QStringLiteral("None"));
    // A stored name that no highlighter has reads back as the default again.
    remember_highlighter(QStringLiteral("A language long gone"));
    EXPECT_EQ(remembered_highlighter(), QStringLiteral("Object Pascal"));

    qputenv("XDG_CONFIG_HOME", previous);
}

}  // namespace
}  // namespace velmora::testing
