// The fast reading of page markup against the full parser: the same element
// tree on real and on crafted markup, and the same refusal, with the same
// message, of markup past a safety bound or not well-formed.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "Platform/Xml/XmlSafety.h"
#include "Platform/Xps/MarkupTree.h"
#include "Platform/Xps/XpsError.h"
#include "Platform/Xps/ZipReader.h"
#include "common/TestEnvironment.h"

namespace {

using namespace Platform::Xps;
using namespace Platform::Xps::Detail;

const PartUri kPart = PartUri::Parse("/Documents/1/Pages/1.fpage");

Bytes Text(const std::string& text)
{
    // The length is passed explicitly, so NUL bytes inside the text, as in the UTF-16 and NUL
    // cases, are kept.
    return MakeBytes(text.data(), text.size());
}

// The tree's dump, or "refused: <code> <message>".
std::string Outcome(const Bytes& bytes, bool fast, bool* readFast = nullptr)
{
    // A refusal becomes text like a dump does, so callers can compare two outcomes as strings
    // whichever way they went. Exceptions of other types pass through and fail the test.
    try {
        auto tree = fast ? MarkupTree::Parse(bytes, kPart) : MarkupTree::ParseWithDom(bytes, kPart);
        if (readFast != nullptr) {
            *readFast = tree->ReadFast();
        }
        // A refused parse never reaches this point and leaves the caller's readFast as it was.
        return tree->Dump();
    } catch (const XpsError& error) {
        return "refused: " + std::to_string(static_cast<long>(error.Code())) + " " + error.what();
    }
}

TEST(MarkupTree, PagesAndDictionariesOfTheSharedFilesReadAlikeAndFast)
{
    std::size_t parts = 0;
    for (const auto& entry : std::filesystem::directory_iterator(Lumetra::Testing::RealDataDir() / "xps")) {
        const auto extension = entry.path().extension();
        if (extension != ".xps" && extension != ".oxps") {
            continue;
        }
        ZipReader zip(OpenFile(entry.path()), ReadLimits{});
        for (const PartUri& part : zip.PartNames()) {
            const std::string name = part.Str();
            // The suffix comparison is case-sensitive, so only lower-case extensions are taken.
            if (!name.ends_with(".fpage") && !name.ends_with(".dict")) {
                continue;
            }
            SCOPED_TRACE(entry.path().filename().string() + " " + name);
            Bytes bytes = zip.Read(part);
            bool readFast = false;
            const std::string fast = Outcome(bytes, true, &readFast);
            // Equal dumps alone would not show which parser did the work, so the flag is checked
            // separately.
            EXPECT_TRUE(readFast);
            EXPECT_EQ(fast, Outcome(bytes, false));
            // Two identical refusals would also compare equal; a real page has to be accepted.
            EXPECT_FALSE(fast.starts_with("refused"));
            ++parts;
        }
    }
    EXPECT_GT(parts, 0u) << "no page markup found in the shared files";
}

// One piece of markup and its label for the trace. Only the test of accepted markup looks at
// readFast; the test of refusals leaves it unread.
struct Case
{
    const char* what;
    std::string text;
    bool readFast; // the plain form, read by the fast parser
};

TEST(MarkupTree, CraftedMarkupReadsAsTheFullParserReadsIt)
{
    // The leading space lets the declaration follow an element name directly.
    const std::string xps = R"( xmlns="http://schemas.microsoft.com/xps/2005/06")";
    // The first group must be read by the fast parser and the second must end up with the full
    // one, both with the same tree. The UTF-16 text gives its length of 10 bytes because every
    // second byte after the byte order mark is NUL and would end a plain C string.
    const Case cases[] = {
        {"declaration and BOM",
         "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<FixedPage" + xps + "/>", true},
        {"attribute whitespace", "<FixedPage" + xps + " Name='a\tb\r\nc\rd\ne  f'/>", true},
        {"references", "<FixedPage" + xps + " Name='&lt;&amp;&#10;&#x9;&#xE9;&quot;&apos;&gt;'/>", true},
        {"UTF-8 text",
         "<FixedPage" + xps + " Name='\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80'>\xE2\x82\xAC</FixedPage>", true},
        {"comments and text",
         "<!-- a -->\n<FixedPage" + xps + "><!-- b -->text &amp; more<Canvas/>\n</FixedPage>\n<!-- c -->",
         true},
        {"namespaces",
         "<FixedPage" + xps +
             " xmlns:x='http://schemas.microsoft.com/xps/2005/06/resourcedictionary-key' xml:lang='en'>\n"
             "<Canvas xmlns='' x:Key='k'><x:Path/><Path xmlns='urn:other'/></Canvas></FixedPage>",
         true},
        {"start tag over lines",
         "<FixedPage" + xps + "\n  Width='1'\n  Height='2'>\n\n<Canvas\n Name='a'\n/></FixedPage>", true},
        {"attributes in either quote", "<FixedPage" + xps + " Name=\"it's\" Width='\"1\"' />", true},
        {"end tag with space", "<FixedPage" + xps + "><Canvas></Canvas ></FixedPage >", true},
        {"relative namespace name", "<a xmlns:p='relative'><p:b/></a>", true},
        // Outside the plain form: read by the full parser.
        {"CDATA", "<FixedPage" + xps + "><![CDATA[x]]></FixedPage>", false},
        {"processing instruction", "<FixedPage" + xps + "><?pi x?></FixedPage>", false},
        {"UTF-16", std::string("\xFF\xFE<\0a\0/\0>\0", 10), false},
        {"Latin-1 declared", "<?xml version='1.0' encoding='ISO-8859-1'?><a n='\xE9'/>", false},
        {"name outside ASCII", "<FixedPage" + xps + "><Canv\xC3\xA9s/></FixedPage>", false},
        {"many attributes",
         [] {
             // Forty distinct attributes are still accepted markup, but more than the plain form
             // takes.
             std::string text = "<a";
             for (int i = 0; i < 40; ++i) {
                 text += " n" + std::to_string(i) + "='" + std::to_string(i) + "'";
             }
             return text + "/>";
         }(),
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bool readFast = false;
        const std::string fast = Outcome(Text(c.text), true, &readFast);
        // The tree must be the full parser's in both groups; the next check tells whether the fast
        // parser produced it.
        EXPECT_EQ(fast, Outcome(Text(c.text), false));
        EXPECT_EQ(readFast, c.readFast);
        EXPECT_FALSE(fast.starts_with("refused")) << fast;
    }
}

// Builds depth elements inside each other, all closed again: Nested(2) is <a><a></a></a>. The
// markup is well-formed, so only its depth can be the reason for a refusal.
std::string Nested(std::size_t depth)
{
    std::string text;
    for (std::size_t i = 0; i < depth; ++i) {
        text += "<a>";
    }
    for (std::size_t i = 0; i < depth; ++i) {
        text += "</a>";
    }
    return text;
}

TEST(MarkupTree, MarkupPastABoundOrNotWellFormedIsRefusedWithTheFullParsersMessage)
{
    // Each text breaks one rule, so that the two parsers have a definite refusal to agree on. The
    // overlong case spells '<' (0x3C) in the two bytes C0 BC, and the invalid one follows the lead
    // byte C3 with 28, which is no continuation byte. The NUL case needs its length of 8 to keep
    // the zero byte.
    const Case cases[] = {
        {"DOCTYPE with an entity", "<!DOCTYPE a [<!ENTITY e 'x'>]><a>&e;</a>", false},
        {"external entity", "<!DOCTYPE a [<!ENTITY e SYSTEM 'file:///etc/passwd'>]><a n='&e;'/>", false},
        {"undefined entity", "<a n='&e;'/>", false},
        {"undefined entity in text", "<a>&e;</a>", false},
        {"bad character reference", "<a n='&#0;'/>", false},
        {"surrogate reference", "<a n='&#xD800;'/>", false},
        {"nesting past the depth bound", Nested(Platform::Xml::MaxNestingDepth + 10), false},
        {"attributes past the bound",
         [] {
             std::string text = "<a";
             // The inclusive comparison writes one attribute more than the bound allows. Numbered
             // names keep them distinct, so a repeated attribute cannot be the reason for the
             // refusal.
             for (std::size_t i = 0; i <= Platform::Xml::MaxAttributesPerElement; ++i) {
                 text += " n" + std::to_string(i) + "='1'";
             }
             return text + "/>";
         }(),
         false},
        {"text node past the bound", "<a>" + std::string(Platform::Xml::MaxTextNodeBytes + 1, 'x') + "</a>",
         false},
        {"repeated attribute", "<a n='1' n='2'/>", false},
        {"repeated expanded name", "<a xmlns:p='urn:x' xmlns:q='urn:x' p:n='1' q:n='2'/>", false},
        {"'<' in a value", "<a n='<'/>", false},
        {"no space between attributes", "<a n='1'm='2'/>", false},
        {"text after the document element", "<a/>text", false},
        {"second document element", "<a/><b/>", false},
        {"text before the document element", "text<a/>", false},
        {"mismatched end tag", "<a><b></a></b>", false},
        {"unclosed element", "<a><b/>", false},
        {"empty text", "", false},
        {"invalid UTF-8", "<a n='\xC3\x28'/>", false},
        {"overlong UTF-8", "<a n='\xC0\xBC'/>", false},
        {"control character", std::string("<a n='\x01'/>"), false},
        {"NUL", std::string("<a>\0</a>", 8), false},
        {"double hyphen in a comment", "<a><!-- x -- y --></a>", false},
        {"CDATA end in text", "<a>]]></a>", false},
        {"undeclared prefix", "<p:a/>", false},
        {"undeclared attribute prefix", "<a p:n='1'/>", false},
        {"misplaced declaration", "<a/><?xml version='1.0'?>", false},
        {"unquoted value", "<a n=1/>", false},
        {"two colons", "<a:b:c xmlns:a='urn:a'/>", false},
        {"xmlns prefix bound", "<a xmlns:xmlns='urn:x'/>", false},
        {"empty prefixed namespace", "<a xmlns:p=''/>", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string full = Outcome(Text(c.text), false);
        // The full parser has to refuse first, or the comparison below would accept two equal
        // trees. Only 200 characters are printed, since a dump of the largest cases would be huge.
        ASSERT_TRUE(full.starts_with("refused")) << full.substr(0, 200);
        // The compared text holds the error code and the message, so a caller sees no difference
        // between the two ways of reading.
        EXPECT_EQ(Outcome(Text(c.text), true), full);
    }
}

TEST(MarkupTree, TextPastTheSizeBoundIsRefusedBeforeParsing)
{
    // The spaces alone fill the bound, and the two tags add seven bytes, so the text is just past
    // it.
    std::string text = "<a>" + std::string(Platform::Xml::MaxDocumentBytes, ' ') + "</a>";
    const std::string full = Outcome(Text(text), false);
    ASSERT_TRUE(full.starts_with("refused")) << full;
    // The wording ties the refusal to the size; the long run of spaces might otherwise be refused
    // under another bound.
    EXPECT_NE(full.find("too large"), std::string::npos) << full;
    EXPECT_EQ(Outcome(Text(text), true), full);
}

} // namespace
