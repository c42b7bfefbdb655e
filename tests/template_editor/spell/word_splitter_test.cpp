// Text is split into the words a spell checker looks at: identifiers into their parts, digits
// kept with their word, apostrophes kept only inside a word.
#include <gtest/gtest.h>

#include <QStringList>

#include "template/spell/word_splitter.h"

namespace velmora::testing {
namespace {

QStringList words_of(const QString& text) {
    QStringList words;
    for (const template_editor::WordSpan& w : template_editor::split_words(text)) words.append(text.mid(w.start, w.length));
    return words;
}

TEST(WordSplitter, SplitsTextAndIdentifiersIntoWords) {
    const struct {
        const char16_t* text;
        QStringList words;
    } cases[] = {
        {u"Hello, world!", {"Hello", "world"}},
        {u"{{ o.ObjectName | default(\"x\") }}", {"o", "Object", "Name", "default", "x"}},
        {u"order_line orderLine", {"order", "line", "order", "Line"}},
        {u"HTTPServer parseURLs getIDs", {"HTTP", "Server", "parse", "URLs", "get", "IDs"}},
        {u"utf8String abc123 2024", {"utf8", "String", "abc123", "2024"}},
        {u"don't 'quoted' it\u2019s", {"don't", "quoted", "it\u2019s"}},
        {u"cafe\u0301 na\u00efve", {"cafe\u0301", "na\u00efve"}},
        {u"\u4f60\u597d\u4e16\u754c, hi", {"\u4f60\u597d\u4e16\u754c", "hi"}},
        {u"\U0001D400bc", {"\U0001D400bc"}},
    };
    for (const auto& c : cases) EXPECT_EQ(words_of(QString::fromUtf16(c.text)), c.words) << QString::fromUtf16(c.text).toStdString();
}

}  // namespace
}  // namespace velmora::testing
