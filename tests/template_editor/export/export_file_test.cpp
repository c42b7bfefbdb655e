// Writing export files: the format by suffix, whole files, and failures naming the path.
#include <stdexcept>

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "template/export/export_file.h"
#include "template/export/styled_reader.h"
#include "tests/template_editor/export/export_fixture.h"

namespace velmora::template_editor {
namespace {

// The cases require the suffix after the file name's last dot, in any letter case ("b.HTML"). A
// dot in a folder name ("dir.x/c.htm") does not count. An unknown suffix, or a bare "rtf" with no
// dot, gives nullopt.
TEST(ExportFile, FormatFollowsTheSuffix) {
    const std::pair<const char*, std::optional<ExportFormat>> cases[] = {
        {"a.rtf", ExportFormat::Rtf}, {"b.HTML", ExportFormat::Html}, {"dir.x/c.htm", ExportFormat::Html},
        {"d.tex", ExportFormat::Tex}, {"e.txt", std::nullopt},        {"rtf", std::nullopt},
    };
    for (const auto& [path, format] : cases)
        EXPECT_EQ(export_format_of(QString::fromUtf8(path)), format) << path;
}

// The written file must hold exactly the bytes of export_bytes for the same document and name,
// with a blank and Chinese characters in the path. A path inside a missing folder must throw
// runtime_error whose message contains that path.
TEST(ExportFile, WritesTheFormatsBytesAndNamesThePathItCannotWrite) {
    const auto editor = testing::make_editor();
    const StyledDocument document = read_styled(*editor);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const ExportFormat format : {ExportFormat::Rtf, ExportFormat::Html, ExportFormat::Tex}) {
        // The same path serves all three formats, so each format's file overwrites the previous
        // one, and the byte comparison shows a whole rewrite.
        const QString path = dir.filePath(QStringLiteral("sample 模板.out"));
        export_file(format, document, path);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), export_bytes(format, document, QStringLiteral("sample 模板.out")));
    }

    const QString missing = dir.filePath(QStringLiteral("no such folder/page.html"));
    try {
        export_file(ExportFormat::Html, document, missing);
        FAIL() << "no error";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find(missing.toStdString()), std::string::npos) << error.what();
    }
}

}  // namespace
}  // namespace velmora::template_editor
