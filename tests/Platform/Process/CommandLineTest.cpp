/*
 * Checks splitting a command line into arguments and quoting a value so that it stays one
 * argument. The splitter is held to fixed rows first, because the quoting test judges its results
 * by splitting them again.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/Process/CommandLine.h"

namespace Platform::Process {
namespace {

using Args = std::vector<std::string>;

TEST(CommandLineTest, SplitsByTheWindowsRules)
{
    struct Row
    {
        const char* Line;
        Args Expected;
    };
    // In the last row the lone backslash before the final quote makes that quote literal, so the
    // quoted part runs to the end of the line and the value keeps the quote after dir.
    const Row rows[] = {
        {"", {}},
        {"  a  b\tc ", {"a", "b", "c"}},
        {R"("a b" c)", {"a b", "c"}},
        {R"(a"b c"d)", {"ab cd"}},
        {R"("")", {""}},
        {R"(a\\b)", {R"(a\\b)"}},            // backslashes not before a quote stay
        {R"(a\\"b c")", {R"(a\b c)"}},       // 2n before a quote: n, and the quote opens
        {R"(a\"b)", {R"(a"b)"}},             // 2n+1: n and a literal quote
        {R"(a\\\"b)", {R"(a\"b)"}},
        {R"(/Forms="A4 Plus,Letter" /LogFile="C:\dir\")", {"/Forms=A4 Plus,Letter", R"(/LogFile=C:\dir")"}},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(SplitCommandLine(row.Line), row.Expected) << row.Line;
    }
}

TEST(CommandLineTest, AQuotedValueComesBackAsExactlyThatValue)
{
    const std::string values[] = {
        "",
        "plain",
        "two words",
        R"(ends with a backslash\)",
        R"(ends with two\\)",
        R"(say "hi")",
        R"(\"already escaped\")",
        R"(a" /Mode=DeleteForms /Forms="x)",  // would add options if pasted raw
        "tab\tand spaces  ",
        "$(touch /tmp/never) `id` ; | &",
        "名前 プリンター",
    };
    for (const auto& value : values) {
        // The empty value must give one empty argument, not an empty list.
        EXPECT_EQ(SplitCommandLine(QuoteArgument(value)), Args{value}) << value;
        // Quoting starts in mid-argument here, and a second option follows: were a trailing
        // backslash left single, the closing quote would turn literal and /Next= would run into
        // the /Printer argument.
        const std::string line = "/Mode=StartApp /Printer=" + QuoteArgument(value) + " /Next=" + QuoteArgument(value);
        EXPECT_EQ(SplitCommandLine(line), (Args{"/Mode=StartApp", "/Printer=" + value, "/Next=" + value})) << line;
    }
}

}  // namespace
}  // namespace Platform::Process
