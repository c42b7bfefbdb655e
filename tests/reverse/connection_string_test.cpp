// Connection strings read, written and masked; identifiers quoted for SQL text.
#include <gtest/gtest.h>

#include "platform/odbc/connection_string.h"

namespace velmora::odbc {
namespace {

// Parsing trims blanks around keys and values. It unwraps braces, where "}}" stands for one "}",
// and drops a segment with no "=". Pair order is kept, so making a string and parsing it again
// gives the same pairs.
TEST(ConnectionString, PairsRoundTripThroughBracesAndKeepTheirOrder) {
    const auto pairs = parse_connection_string(u"Driver={PostgreSQL Unicode}; Server = db1 ;Pwd={a;b}}c};junk;Port=5432");
    const std::vector<std::pair<std::u16string, std::u16string>> expected = {
        {u"Driver", u"PostgreSQL Unicode"}, {u"Server", u"db1"}, {u"Pwd", u"a;b}c"}, {u"Port", u"5432"}};
    EXPECT_EQ(pairs, expected);
    EXPECT_EQ(parse_connection_string(make_connection_string(pairs)), expected);
    // Key lookup ignores case and gives an empty string when the key is absent.
    EXPECT_EQ(connection_value(u"DRIVER=x;server=y", u"Server"), u"y");
    EXPECT_EQ(connection_value(u"Driver=x", u"Server"), u"");
}

TEST(ConnectionString, PasswordsAreMaskedWhateverTheirSpellingOrQuoting) {
    const std::pair<std::u16string, std::u16string> kCases[] = {
        {u"Driver=x;Uid=sa;Pwd=secret", u"Driver=x;Uid=sa;Pwd=***"},
        {u"Driver=x;PASSWORD={se;cret}", u"Driver=x;PASSWORD=***"},
        {u"pwd=a;password=b", u"pwd=***;password=***"},
        {u"DSN=local", u"DSN=local"},
        {u"no pairs at all", u"no pairs at all"},
        // Any white space around keys, values and "=" is a blank to ODBC.
        {u"Driver=X;\nPWD=secret", u"Driver=X;PWD=***"},
        {u"Driver=X;\r\nPWD=secret", u"Driver=X;PWD=***"},
        {u"Driver=X;\tPWD=secret", u"Driver=X;PWD=***"},
        {u"Driver=X;PWD\t=\tsecret", u"Driver=X;PWD=***"},
        {u"Driver=X;\vPassword\f= secret \n", u"Driver=X;Password=***"},
    };
    // Besides matching the masked form, the result must not contain the secret text anywhere.
    for (const auto& [text, masked] : kCases) {
        EXPECT_EQ(mask_passwords(text), masked);
        EXPECT_EQ(mask_passwords(text).find(u"secret"), std::u16string::npos);
    }
}

// Each quote character inside the name is doubled so it cannot end the identifier early. An empty
// quote string leaves the name as it is.
TEST(ConnectionString, IdentifiersAreQuotedWithEmbeddedQuotesDoubled) {
    EXPECT_EQ(quote_identifier(u"Order", u"\""), u"\"Order\"");
    EXPECT_EQ(quote_identifier(u"a\"; drop table x; --", u"\""), u"\"a\"\"; drop table x; --\"");
    EXPECT_EQ(quote_identifier(u"Order Line", u"`"), u"`Order Line`");
    EXPECT_EQ(quote_identifier(u"plain", u""), u"plain");
}

}  // namespace
}  // namespace velmora::odbc
