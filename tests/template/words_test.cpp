/*
 * Checks the word tools of the map engine against tables of input and expected output:
 * split_words, the five identifier styles, the whole-text case filters and trim, and plural and
 * singular. Each test fills a local array of Case structs and loops over it. Every failure carries
 * the input text, either through the streamed message or through SCOPED_TRACE. The style and
 * plural tests also run each conversion backwards, so the boundaries found by split_words and the
 * word forms must survive a round trip.
 */
#include "components/mapengine/language/words.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

using namespace velmora::mapengine;

namespace {

// Copies each view returned by split_words into an owned std::string, so the result compares by
// value with a Case's expected vector and prints as text when a case fails.
std::vector<std::string> words_of(std::string_view text) {
    std::vector<std::string> words;
    for (std::string_view word : split_words(text)) words.emplace_back(word);
    return words;
}

// The table fixes the boundary rules. A lowercase-to-capital change starts a word ("orderLine"). A
// run of capitals ends before the capital that opens a lowercase word ("HTTPServer" gives "HTTP",
// "Server"). Digits stay with the word before them ("Table10Name" gives "Table10", "Name").
// Blanks, '_', '-' and any other ASCII punctuation only separate words and are dropped.
TEST(WordsTest, SplitsAtSeparatorsCaseChangesAndCapitalRuns) {
    struct Case {
        std::string_view text;
        std::vector<std::string> words;
    };
    // After digits, a capital starts a new word in "table10ID" but not in "TABLE10ID", where the
    // letters before the digits are capitals too. A word that starts with a digit stays whole
    // ("1ST", "v2beta").
    const Case cases[] = {
        {"OrderLine", {"Order", "Line"}},
        {"orderLine", {"order", "Line"}},
        {"order_line", {"order", "line"}},
        {"ORDER_LINE", {"ORDER", "LINE"}},
        {"order-line", {"order", "line"}},
        {"Order Line", {"Order", "Line"}},
        {" \t__order--line\r\n", {"order", "line"}},
        {"HTTPServer", {"HTTP", "Server"}},
        {"XMLHttpRequest", {"XML", "Http", "Request"}},
        {"getHTTPResponse", {"get", "HTTP", "Response"}},
        {"aB", {"a", "B"}},
        {"Column1", {"Column1"}},
        {"Table10Name", {"Table10", "Name"}},
        {"address2Line", {"address2", "Line"}},
        {"ABC1Def", {"ABC1", "Def"}},
        {"table10ID", {"table10", "ID"}},
        {"TABLE10ID", {"TABLE10ID"}},
        {"1ST", {"1ST"}},
        {"v2beta", {"v2beta"}},
        // Bytes outside ASCII have no case: they never start a word but belong to one.
        {"订单", {"订单"}},
        {"order订单", {"order订单"}},
        {"订单Line", {"订单", "Line"}},
        {"订单ID", {"订单ID"}},
        {"\xC3\x9C" "BERName", {"\xC3\x9C" "BER", "Name"}},
        {"", {}},
        {"_- \t", {}},
        // Any other ASCII punctuation separates words too, so none reaches an identifier.
        {"Stock \"Room\".Item#2 (old)", {"Stock", "Room", "Item", "2", "old"}},
        {"x\"; drop table \"Bare\"; --", {"x", "drop", "table", "Bare"}},
    };
    // The input text is streamed after the expectation, so a failing row names its own case.
    for (const Case& c : cases) {
        EXPECT_EQ(words_of(c.text), c.words) << c.text;
    }
}

// The styles are built from the words of split_words. Pascal and camel upper-case each word's
// first letter and lower the rest, so "HTTPServer" becomes "HttpServer". Snake, kebab and constant
// join the words with '_' or '-' in one case. Non-ASCII bytes pass through unchanged. A word that
// begins with a digit ("1st_place") has no first letter to raise, which is why its camel form
// equals its pascal form.
TEST(WordsTest, IdentifierStyles) {
    struct Case {
        std::string_view text, pascal, camel, snake, kebab, constant;
    };
    const Case cases[] = {
        {"order_line", "OrderLine", "orderLine", "order_line", "order-line", "ORDER_LINE"},
        {"ORDER_LINE", "OrderLine", "orderLine", "order_line", "order-line", "ORDER_LINE"},
        {"Order Line", "OrderLine", "orderLine", "order_line", "order-line", "ORDER_LINE"},
        {"orderLine", "OrderLine", "orderLine", "order_line", "order-line", "ORDER_LINE"},
        {"HTTPServer", "HttpServer", "httpServer", "http_server", "http-server", "HTTP_SERVER"},
        {"XMLHttpRequest", "XmlHttpRequest", "xmlHttpRequest", "xml_http_request",
         "xml-http-request", "XML_HTTP_REQUEST"},
        {"Table10Name", "Table10Name", "table10Name", "table10_name", "table10-name",
         "TABLE10_NAME"},
        {"1st_place", "1stPlace", "1stPlace", "1st_place", "1st-place", "1ST_PLACE"},
        {"  order  ", "Order", "order", "order", "order", "ORDER"},
        {"sales.order_line", "SalesOrderLine", "salesOrderLine", "sales_order_line", "sales-order-line",
         "SALES_ORDER_LINE"},
        {"订单", "订单", "订单", "订单", "订单", "订单"},
        {"订单_line", "订单Line", "订单Line", "订单_line", "订单-line", "订单_LINE"},
        {"", "", "", "", "", ""},
    };
    for (const Case& c : cases) {
        // One trace covers all six expectations in this loop body, since each reports the input
        // text on failure.
        SCOPED_TRACE(c.text);
        EXPECT_EQ(to_pascal(c.text), c.pascal);
        EXPECT_EQ(to_camel(c.text), c.camel);
        EXPECT_EQ(to_snake(c.text), c.snake);
        EXPECT_EQ(to_kebab(c.text), c.kebab);
        EXPECT_EQ(to_constant(c.text), c.constant);
        // Each style splits back into the same words.
        for (std::string_view styled : {c.pascal, c.camel, c.kebab, c.constant}) {
            // Snake is the reference because every other style must split back into the same
            // words; snake itself is left out of the list because it would only compare with
            // itself.
            EXPECT_EQ(to_snake(styled), c.snake) << styled;
        }
    }
}

// Unlike the identifier styles, these filters keep every separator and blank in place. Capitalize
// raises only the first character and lowers the rest ("hello wORLD" gives "Hello world"). Title
// case does the same for each blank-separated word, but not after '_'. A leading non-ASCII byte is
// left unchanged yet still counts as a word's first character, so the 'B' after it is lowered.
// Trim removes blanks, tabs, CR and LF from both ends only.
TEST(WordsTest, WholeTextFilters) {
    struct Case {
        std::string_view text, upper, lower, capitalized, title, trimmed;
    };
    const Case cases[] = {
        {"hello wORLD", "HELLO WORLD", "hello world", "Hello world", "Hello World",
         "hello wORLD"},
        {"  two  words\tand\ttabs \r\n", "  TWO  WORDS\tAND\tTABS \r\n",
         "  two  words\tand\ttabs \r\n", "  two  words\tand\ttabs \r\n",
         "  Two  Words\tAnd\tTabs \r\n", "two  words\tand\ttabs"},
        {"order_line", "ORDER_LINE", "order_line", "Order_line", "Order_line", "order_line"},
        {"x", "X", "x", "X", "X", "x"},
        {"订单 order", "订单 ORDER", "订单 order", "订单 order", "订单 Order", "订单 order"},
        {"\xC3\x84" "Bc", "\xC3\x84" "BC", "\xC3\x84" "bc", "\xC3\x84" "bc", "\xC3\x84" "bc",
         "\xC3\x84" "Bc"},
        {" \t\r\n", " \t\r\n", " \t\r\n", " \t\r\n", " \t\r\n", ""},
        {"", "", "", "", "", ""},
    };
    for (const Case& c : cases) {
        // Attaches the input to any of the five expectations below that fails.
        SCOPED_TRACE(c.text);
        EXPECT_EQ(to_upper(c.text), c.upper);
        EXPECT_EQ(to_lower(c.text), c.lower);
        EXPECT_EQ(capitalize(c.text), c.capitalized);
        EXPECT_EQ(title_case(c.text), c.title);
        EXPECT_EQ(trim(c.text), c.trimmed);
    }
}

// Each pair is checked both ways, so plural and singular must be exact inverses on these words.
// Only the last word changes, and a separator after it stays in place ("order_line_" gives
// "order_lines_"). The added ending follows the letter case of the word: "BOX" gives "BOXES", and
// "PointX" gives "PointXes". Words with no ASCII letter, words ending in a digit, and the
// unchanged group map to themselves.
TEST(WordsTest, PluralAndSingularConvertBothWays) {
    struct Case {
        std::string_view one, many;
    };
    const Case cases[] = {
        // Regular endings.
        {"order", "orders"},
        {"user", "users"},
        {"category", "categories"},
        {"day", "days"},
        {"key", "keys"},
        {"box", "boxes"},
        {"church", "churches"},
        {"dish", "dishes"},
        {"class", "classes"},
        {"buzz", "buzzes"},
        {"roof", "roofs"},
        {"chief", "chiefs"},
        {"photo", "photos"},
        {"house", "houses"},
        // Irregular forms.
        {"bus", "buses"},
        {"status", "statuses"},
        {"address", "addresses"},
        {"quiz", "quizzes"},
        {"person", "people"},
        {"child", "children"},
        {"mouse", "mice"},
        {"ox", "oxen"},
        {"datum", "data"},
        {"index", "indices"},
        {"criterion", "criteria"},
        {"analysis", "analyses"},
        {"axis", "axes"},
        {"leaf", "leaves"},
        {"knife", "knives"},
        {"potato", "potatoes"},
        {"cactus", "cacti"},
        {"appendix", "appendices"},
        {"medium", "media"},
        // Letter case of the word.
        {"Person", "People"},
        {"PERSON", "PEOPLE"},
        {"BOX", "BOXES"},
        {"Child", "Children"},
        {"CATEGORY", "CATEGORIES"},
        {"TAX", "TAXES"},
        {"PointX", "PointXes"},
        {"POINT_X", "POINT_XES"},
        {"UserID", "UserIDs"},
        {"iPhone", "iPhones"},
        // Only the last word changes.
        {"OrderLine", "OrderLines"},
        {"order_category", "order_categories"},
        {"SalesPerson", "SalesPeople"},
        {"ORDER_STATUS", "ORDER_STATUSES"},
        {"big box", "big boxes"},
        {"order_line_", "order_lines_"},
        {"订单_item", "订单_items"},
        // Left as they are.
        {"sheep", "sheep"},
        {"series", "series"},
        {"news", "news"},
        {"OrderMetadata", "OrderMetadata"},
        {"订单", "订单"},
        {"Column1", "Column1"},
        {"", ""},
    };
    // A failure message shows the input of whichever direction failed.
    for (const Case& c : cases) {
        EXPECT_EQ(plural(c.one), c.many) << c.one;
        EXPECT_EQ(singular(c.many), c.one) << c.many;
    }
}

// Inputs already in the target form must come back as they are, so singular must keep the final
// 's' of "status", "iris" and "class". Plural must not treat "people" or "data" as singular. "fez"
// doubles its 'z' the same way "quiz" does.
TEST(WordsTest, FormsThatAreAlreadyPluralOrSingular) {
    struct Case {
        std::string_view text, plural, singular;
    };
    const Case cases[] = {
        {"address", "addresses", "address"},
        {"status", "statuses", "status"},
        {"bus", "buses", "bus"},
        {"analysis", "analyses", "analysis"},
        {"class", "classes", "class"},
        {"people", "people", "person"},
        {"data", "data", "datum"},
        {"Children", "Children", "Child"},
        {"fez", "fezzes", "fez"},
        {"iris", "irises", "iris"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(plural(c.text), c.plural) << c.text;
        EXPECT_EQ(singular(c.text), c.singular) << c.text;
    }
}

}  // namespace
