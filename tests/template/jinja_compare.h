// Rows of templates rendered with ours and with Jinja2 (tests/template/jinja_render.py), which
// must give the same output or both refuse the template.
#pragma once

#include <span>

#include <gtest/gtest.h>

#include "tests/support/run_program.h"
#include "tests/template/memory_model.h"

namespace velmora::testing {

// One agreement row; "what" only labels the row in the SCOPED_TRACE output.
struct Agreement {
    const char* what;
    const char* text;
    const char* expected;  // ours and Jinja2's; null: both refuse the template
    // Left empty, each marker reaches our parser as it is, and expect_agreement gives Jinja2 "{{",
    // "}}", "{%" or "%}" in place of each empty one.
    Delimiters delimiters = {};
};

// Only the four expression and statement markers are set; every other Delimiters field keeps its
// default.
inline Delimiters markers(const char* expression_start, const char* expression_end, const char* statement_start,
                   const char* statement_end) {
    Delimiters d;
    d.expression_start = expression_start;
    d.expression_end = expression_end;
    d.statement_start = statement_start;
    d.statement_end = statement_end;
    return d;
}

inline void expect_agreement(std::span<const Agreement> rows) {
    for (const Agreement& row : rows) {
        SCOPED_TRACE(row.what);
        MemoryModel model;
        std::string ours;
        bool ours_failed = false;
        try {
            ours = render(row.text, model, row.delimiters);
        } catch (const TemplateError& e) {
            ours_failed = true;
            // The message is kept so that a row expecting output shows the error as the actual
            // value, and a row expecting refusal shows any output that was rendered.
            ours = e.what();
        }
        if (row.expected) EXPECT_EQ(ours, row.expected);
        else EXPECT_TRUE(ours_failed) << ours;

        const Delimiters d = row.delimiters;
        // An empty marker means the default one, because Jinja2 needs every marker spelled out.
        auto or_default = [](const std::string& s, const char* fallback) { return s.empty() ? std::string(fallback) : s; };
        // The script gets the template text and then the expression and statement markers, start
        // before end.
        const ProgramRun jinja = run_program("/usr/bin/python3", {JINJA_RENDER_SCRIPT, row.text,
                                                                  or_default(d.expression_start, "{{"), or_default(d.expression_end, "}}"),
                                                                  or_default(d.statement_start, "{%"), or_default(d.statement_end, "%}")});
        // Status 4 is how the script reports that Jinja2 cannot be imported; stdout and stderr are
        // not checked then.
        if (jinja.status == 4) GTEST_SKIP() << "Jinja2 is not installed";
        // On a mismatch Jinja2's stderr is printed to show why it differed.
        if (row.expected) EXPECT_EQ(jinja.out, row.expected) << jinja.err;
        else EXPECT_EQ(jinja.status, 3) << "Jinja2 gave " << jinja.out;
    }
}

}  // namespace velmora::testing
