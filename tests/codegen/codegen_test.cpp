// The parts of code generation that need no data store: the generated file's bytes and an
// object's name put where a template says "[*]".
#include <gtest/gtest.h>

#include <tuple>

#include "app/object_name.h"
#include "codegen/output_file.h"

namespace velmora::testing {
namespace {

TEST(OutputFileTest, EveryLineEndsWithCrLf) {
    const std::pair<std::u16string, std::string> cases[] = {
        {u"", ""},
        {u"a", "a\r\n"},
        {u"a\n", "a\r\n"},
        {u"a\r\nb\rc\n\nd", "a\r\nb\r\nc\r\n\r\nd\r\n"},
        {u"中文", "\xe4\xb8\xad\xe6\x96\x87\r\n"},
    };
    for (const auto& [text, bytes] : cases) EXPECT_EQ(velmora::codegen::output_bytes(text), bytes);
}

TEST(ObjectNameTest, TheNameIsEscapedForWhereItStands) {
    const velmora::app::TemplateMarkers markers;
    const std::tuple<std::u16string, std::u16string, std::u16string> cases[] = {
        {u"{{ object(\"[*]\") }}", u"Or\"der\\x", u"{{ object(\"Or\\\"der\\\\x\") }}"},
        {u"{% set o = object('[*]') %}", u"it's", u"{% set o = object('it\\'s') %}"},
        {u"name: [*]!", u"a{{b}}", u"name: a{{ \"{{\" }}b}}!"},
        {u"[*]", u"x{%y{#z", u"x{{ \"{%\" }}y{{ \"{#\" }}z"},
        {u"{# [*] #}[*]", u"n", u"{# [*] #}n"},
        // A statement comment reads no quotes; a raw block takes the name as it is.
        {u"{%# don't %}[*]{{ '[*]' }}", u"a'{{", u"{%# don't %}a'{{ \"{{\" }}{{ 'a\\'{{' }}"},
        {u"{% raw %}[*] {{ x }}{% endraw %}[*]", u"{{q", u"{% raw %}{{q {{ x }}{% endraw %}{{ \"{{\" }}q"},
    };
    for (const auto& [text, name, expected] : cases)
        EXPECT_EQ(velmora::app::substitute_object_name(text, name, markers), expected);
}

}  // namespace
}  // namespace velmora::testing
