/*
 * Tests AnsiCodec, which turns UTF-16 text into bytes of a named code set and back, and the
 * process-wide codec chosen from VELMORA_CODEPAGE or the locale. Encoding writes one '?' for each
 * character the set lacks and for each unpaired surrogate. Decoding writes U+FFFD for invalid
 * bytes. ASCII names are widened to UTF-8, and unknown names throw. ScopedEnv lets a test change
 * the environment variable and then puts it back.
 */
#include "platform/com/ansi_text.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <thread>
#include <vector>

using namespace velmora::com;

namespace {

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
public:
    // The old value is copied before setenv, because setenv may change the storage getenv pointed
    // into. name_ keeps only the pointer, so the name must outlive the object, as the literals
    // used here do.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        setenv(name, value, 1);
    }
    ~ScopedEnv() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    const char* name_;
    // Empty when the variable was unset, so the destructor unsets it instead of setting it to an
    // empty string.
    std::optional<std::string> old_;
};

}  // namespace

TEST(AnsiCodec, GbkRoundTripsChinese) {
    AnsiCodec gbk("GBK");
    EXPECT_FALSE(gbk.is_utf8());
    const std::u16string text = u"中文 text 测试";
    const std::string bytes = gbk.encode(text);
    EXPECT_EQ(bytes, "\xD6\xD0\xCE\xC4 text \xB2\xE2\xCA\xD4");
    EXPECT_EQ(gbk.decode(bytes), text);
}

TEST(AnsiCodec, CharactersTheCodesetLacksBecomeQuestionMarks) {
    // One '?' per character: the emoji's surrogate pair gives one, not two.
    EXPECT_EQ(AnsiCodec("ISO-8859-1").encode(u"caf\u00e9 \u20ac\u4e2d \U0001F600!"), "caf\xE9 ?? ?!");
    EXPECT_EQ(AnsiCodec("GBK").encode(u"\u4e2d\U0001F600"), "\xD6\xD0?");
}

TEST(AnsiCodec, UnpairedSurrogatesBecomeQuestionMarks) {
    // A lone high surrogate, a lone low one, and a high one cut off at the end.
    const std::u16string text = {u'a', char16_t(0xD800), u'b', char16_t(0xDC00), char16_t(0xD83D)};
    EXPECT_EQ(AnsiCodec("UTF-8").encode(text), "a?b??");
    EXPECT_EQ(AnsiCodec("GBK").encode(text), "a?b??");
}

TEST(AnsiCodec, InvalidBytesDecodeToReplacementCharacters) {
    struct Case {
        const char* codeset;
        std::string bytes;
        std::u16string text;
    };
    // A byte that cannot begin or continue a valid sequence gives one U+FFFD. A valid start cut
    // short gives one U+FFFD for the whole prefix, as the truncated cases show.
    const Case cases[] = {
        {"UTF-8", "a\xFF" "b", u"a\uFFFDb"},
        {"UTF-8", "\xC0\xAF", u"\uFFFD\uFFFD"},               // overlong '/'
        {"UTF-8", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},      // an encoded surrogate
        {"UTF-8", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // beyond U+10FFFF
        {"UTF-8", "\xE4\xB8" "a", u"\uFFFDa"},                 // truncated in the middle
        {"UTF-8", "x\xE4\xB8", u"x\uFFFD"},                    // truncated at the end
        {"UTF-8", "\xF0\x9F\x98\x80\xC3\xA9", u"\U0001F600\u00e9"},
        {"GBK", "\x81 a", u"\uFFFD a"},
        {"GBK", "a\xD6", u"a\uFFFD"},
    };
    for (const auto& c : cases) {
        // The trace names the code set and the printed bytes so that failing cases can be told
        // apart.
        SCOPED_TRACE(c.codeset + (" " + ::testing::PrintToString(c.bytes)));
        EXPECT_EQ(AnsiCodec(c.codeset).decode(c.bytes), c.text);
    }
}

TEST(AnsiCodec, AsciiCodesetsAreWidenedToUtf8) {
    for (const char* name : {"ANSI_X3.4-1968", "ASCII", "US-ASCII", "utf8", "UTF-8"}) {
        SCOPED_TRACE(name);
        AnsiCodec codec(name);
        EXPECT_TRUE(codec.is_utf8());
        EXPECT_EQ(codec.codeset(), "UTF-8");
        EXPECT_EQ(codec.encode(u"\u00e9"), "\xC3\xA9");
    }
}

TEST(AnsiCodec, UnknownCodesetThrowsNamingIt) {
    try {
        AnsiCodec codec("NO-SUCH-SET");
        FAIL() << "constructed " << codec.codeset();
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("NO-SUCH-SET"), std::string::npos) << e.what();
    }
    // An empty name is rejected the same way.
    EXPECT_THROW(AnsiCodec(""), std::runtime_error);
}

TEST(AnsiCodec, EnvironmentOverridesLocaleCodeset) {
    {
        // This scope ends before the second ScopedEnv, so the variable is restored between the two
        // checks.
        ScopedEnv env("VELMORA_CODEPAGE", "GBK");
        EXPECT_EQ(codeset_from_environment(), "GBK");
    }
    // Empty means unset: the locale decides, and both C and C.UTF-8 end up as UTF-8.
    ScopedEnv env("VELMORA_CODEPAGE", "");
    EXPECT_TRUE(AnsiCodec(codeset_from_environment()).is_utf8()) << codeset_from_environment();
}

TEST(AnsiCodec, ProcessCodecFollowsEnvironment) {
    // An unknown code set (VELMORA_CODEPAGE=BOGUS) falls back to UTF-8.
    std::string expected = "UTF-8";
    // The expected value follows the rule the process codec should follow: the environment's code
    // set if it constructs, otherwise UTF-8 when construction throws.
    try {
        expected = AnsiCodec(codeset_from_environment()).codeset();
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(ansi_codec().codeset(), expected);
    // The same address on every call means one codec for the process.
    EXPECT_EQ(&ansi_codec(), &ansi_codec());
    // The round trip is checked only under UTF-8, where both characters can be represented.
    if (ansi_codec().is_utf8()) {
        EXPECT_EQ(from_ansi(to_ansi(u"\u4e2d\u00e9")), u"\u4e2d\u00e9");
    }
}

TEST(AnsiCodec, ThreadsConvertIndependently) {
    const std::u16string text = u"线程 \u20ac\U0001F600 end";  // the emoji is not in GBK
    const std::u16string expected = u"线程 \u20ac? end";
    std::vector<std::thread> threads;
    // Each thread counts into its own slot, so no two threads write the same int.
    std::vector<int> failures(4, 0);
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            AnsiCodec gbk("GBK");
            for (int i = 0; i < 300; ++i)
                if (gbk.decode(gbk.encode(text)) != expected) ++failures[t];
        });
    }
    for (auto& th : threads) th.join();
    EXPECT_EQ(failures, std::vector<int>(4, 0));
}

TEST(AnsiUtf8, ConvertsPairsAndReplacesUnpairedSurrogates) {
    EXPECT_EQ(to_utf8(u"\U0001F600"), "\xF0\x9F\x98\x80");
    EXPECT_EQ(to_utf8(std::u16string{u'a', char16_t(0xDC00), u'b'}), "a\xEF\xBF\xBD" "b");
    // The length-taking constructors keep the embedded NUL, so conversion goes by length and not
    // by a terminator.
    EXPECT_EQ(to_utf8(std::u16string(u"a\0b", 3)), std::string("a\0b", 3));
    EXPECT_EQ(from_utf8("\xF0\x9F\x98\x80 \xE2\x82\xAC"), u"\U0001F600 \u20ac");
}
