// The limits of XmlSafety.h hold for the DOM and for the pull reader alike.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>

#include "Platform/Xml/XmlDocument.h"
#include "Platform/Xml/XmlException.h"
#include "Platform/Xml/XmlReader.h"
#include "Platform/Xml/XmlSafety.h"
#include "XmlCanonical.h"

using namespace Platform::Xml;

namespace {

std::string WithAttributes(std::size_t count)
{
    std::string text = "<Path";
    for (std::size_t i = 0; i < count; ++i)
        text += " a" + std::to_string(i) + "=\"1\"";
    return text + "/>";
}

struct LimitCase
{
    const char* what;
    std::function<std::string()> text;
    const char* reason;  // part of the exception text; null when the text is accepted
};

const LimitCase LimitCases[] = {
    {"attributes at the bound", [] { return WithAttributes(MaxAttributesPerElement); }, nullptr},
    {"attributes past the bound", [] { return WithAttributes(MaxAttributesPerElement + 1); },
     "element 'Path' at byte 0 has more than 1000 attributes"},
    {"a text node at the bound", [] { return "<r>" + std::string(MaxTextNodeBytes, 'a') + "</r>"; }, nullptr},
    {"a text node past the bound", [] { return "<r>" + std::string(MaxTextNodeBytes + 1, 'a') + "</r>"; }, "text node"},
    // libxml2's own messages differ between the DOM and the reader here.
    {"a CDATA section past the bound",
     [] { return "<r><![CDATA[" + std::string(MaxTextNodeBytes + 1, 'a') + "]]></r>"; }, ""},
    {"nesting at the bound", [] { return Lumetra::Testing::NestedElements(MaxNestingDepth + 1); }, nullptr},
    {"nesting past the bound", [] { return Lumetra::Testing::NestedElements(MaxNestingDepth + 2); }, "depth"},
    {"a text past the document size",
     [] {
         // Text nodes under their own bound, separated by elements.
         const std::string chunk = std::string(MaxTextNodeBytes - 1, 'a') + "<b/>";
         std::string text = "<a>";
         while (text.size() <= MaxDocumentBytes)
             text += chunk;
         return text + "</a>";
     },
     "too large"},
};

void ReadToTheEnd(std::string_view text)
{
    XmlReader reader(text);
    while (reader.Read())
    {}
}

struct Parser
{
    const char* name;
    void (*parse)(std::string_view text);
};

const Parser Parsers[] = {
    {"DOM", [](std::string_view text) { XmlDocument::Parse(text); }},
    {"pull reader", &ReadToTheEnd},
};

}  // namespace

TEST(XmlLimitsTest, TheDomAndThePullReaderApplyTheSameLimits)
{
    for (const LimitCase& row : LimitCases)
    {
        const std::string text = row.text();
        for (const Parser& parser : Parsers)
        {
            try
            {
                parser.parse(text);
                EXPECT_EQ(row.reason, nullptr) << parser.name << ", " << row.what << ": accepted";
            }
            catch (const XmlException& error)
            {
                ASSERT_NE(row.reason, nullptr) << parser.name << ", " << row.what << ": " << error.what();
                EXPECT_NE(std::string(error.what()).find(row.reason), std::string::npos)
                    << parser.name << ", " << row.what << ": " << error.what();
            }
        }
    }
}
