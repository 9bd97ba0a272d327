/*
 * Feeds generated markup to FindMarkupBoundViolation and compares its result: no value when the
 * text is within the bounds, otherwise a message naming the element and its byte offset. Inputs
 * come in pairs, exactly at a bound and one attribute past it, so an error of one in the counting
 * shows. The tests cover where attributes count, the total for a document, and texts in encodings
 * whose markup is not plain ASCII bytes. Offsets are computed from the generated text or written
 * out, and depend on the exact prefix before the element.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "Platform/Xml/XmlSafety.h"

using namespace Platform::Xml;

namespace {

// A text made of before, the attribute pattern repeated count times ('%' in it
// replaced by the repetition's number, so names differ) and after.
struct MarkupCase
{
    const char* what;
    const char* before;
    const char* attribute;
    std::size_t count;
    const char* after;
    // The full message expected, or no value when the text must pass.
    std::optional<std::string_view> violation;
};

std::string BuildMarkup(const MarkupCase& row)
{
    std::string text = row.before;
    std::string_view pattern = row.attribute;
    // Numbering starts at 0, so a count of 3 with " a%=\"1\"" gives a0, a1 and a2. Each '%' in one
    // repetition gets the same number, which keeps a namespace prefix and its URI paired.
    for (std::size_t i = 0; i < row.count; ++i)
    {
        std::string number = std::to_string(i);
        for (char c : pattern)
            if (c == '%')
                text += number;
            else
                text += c;
    }
    return text + row.after;
}

constexpr std::size_t AtBound = MaxAttributesPerElement;
constexpr std::size_t PastBound = MaxAttributesPerElement + 1;

// A byte offset points at the '<' of the offending element. In the Canvas row the declaration
// takes 21 bytes, its line break 1, "<Canvas>" 8 and the next line break 1, hence 31. Rows without
// a violation hold the same run of attributes where it is not part of a start tag's own list, so a
// scan that merely looked for '=' or '<' would refuse them.
const MarkupCase MarkupCases[] = {
    {"at the element bound", "<Path", " a%=\"1\"", AtBound, "/>", std::nullopt},
    {"one past the element bound", "<Path", " a%=\"1\"", PastBound, "/>",
     "element 'Path' at byte 0 has more than 1000 attributes"},
    {"one past, in a document", "<?xml version=\"1.0\"?>\n<Canvas>\n<psf:Path", " a%=\"1\"", PastBound, "/></Canvas>",
     "element 'psf:Path' at byte 31 has more than 1000 attributes"},
    {"namespace declarations count", "<r", " xmlns:p%=\"urn:%\"", PastBound, "/>",
     "element 'r' at byte 0 has more than 1000 attributes"},
    {"spaces and line breaks around '='", "<r", "\n a% = '1'", PastBound, "/>",
     "element 'r' at byte 0 has more than 1000 attributes"},
    {"in a comment", "<r><!--<Path", " a%=\"1\"", PastBound, "/>--></r>", std::nullopt},
    {"in a CDATA section", "<r><![CDATA[<Path", " a%=\"1\"", PastBound, "/>]]></r>", std::nullopt},
    {"in a processing instruction", "<r><?pi <Path", " a%=\"1\"", PastBound, "/>?></r>", std::nullopt},
    {"in a value with '>' and '='", "<r v=\"<Path", " a%=1>", PastBound, "\"/>", std::nullopt},
    {"in a single-quoted value with double quotes", "<r v='<Path", " a%=\"1\">", PastBound, "'/>", std::nullopt},
    {"in text", "<r>", " a%=\"1\"", PastBound, "</r>", std::nullopt},
    {"in an end tag", "<r></r", " a%=\"1\"", PastBound, ">", std::nullopt},
    {"in a DOCTYPE's internal subset", "<!DOCTYPE r [<!-- \" --><!ENTITY e \"<Path", " a%='1'", PastBound,
     "/>\">]><r/>", std::nullopt},
    {"after constructs holding '<'", "<r><![CDATA[ <x ]]><?p <y ?><!-- <z --><Path", " a%=\"1\"", PastBound, "/></r>",
     "element 'Path' at byte 39 has more than 1000 attributes"},
};

class MarkupBoundsTest : public testing::TestWithParam<MarkupCase>
{
};

}  // namespace

TEST_P(MarkupBoundsTest, CountsOnlyTheAttributesOfStartTags)
{
    const MarkupCase& row = GetParam();
    std::optional<std::string> violation = FindMarkupBoundViolation(BuildMarkup(row));
    // The placeholder lets a missing violation show up as a plain text mismatch, without
    // dereferencing an empty optional.
    if (row.violation)
        EXPECT_EQ(violation.value_or("(none)"), *row.violation) << row.what;
    else
        EXPECT_EQ(violation, std::nullopt) << row.what;
}

INSTANTIATE_TEST_SUITE_P(Cases, MarkupBoundsTest, testing::ValuesIn(MarkupCases));

TEST(MarkupBoundsDocumentTest, RefusesTheAttributeThatPassesTheDocumentBound)
{
    // Every repeated element sits exactly at the element bound, so a refusal here can come only
    // from the document total.
    std::string element = "<P";
    for (std::size_t i = 0; i < MaxAttributesPerElement; ++i)
        element += " a" + std::to_string(i) + "=\"\"";
    element += "/>";
    const std::size_t elements = MaxAttributesPerDocument / MaxAttributesPerElement;
    // The division must leave no remainder. 2000 elements of 1000 attributes give exactly 2000000;
    // with a remainder the text would fall short and one more attribute would not pass the bound.
    ASSERT_EQ(elements * MaxAttributesPerElement, MaxAttributesPerDocument);

    std::string text = "<r>";
    text.reserve(element.size() * elements + 32);
    for (std::size_t i = 0; i < elements; ++i)
        text += element;
    EXPECT_EQ(FindMarkupBoundViolation(text + "</r>"), std::nullopt) << "at the bound";

    // Taken before the last element is appended, this is the index of its '<'.
    const std::size_t offset = text.size();
    text += "<Last b=\"\"/></r>";
    EXPECT_EQ(FindMarkupBoundViolation(text).value_or("(none)"),
              "the document has more than 2000000 attributes (element 'Last' at byte " + std::to_string(offset) +
                  " passes the bound)");
}

// libxml2 reads UTF-16 and UCS-4 texts (detected from a byte-order mark or from
// "<?" in the first bytes); the scan must read them in the same encoding, or
// their start tags would go unseen.
TEST(MarkupBoundsEncodingTest, ReadsTheEncodingsLibxml2Detects)
{
    struct Encoding
    {
        const char* what;
        std::size_t width;
        bool bigEndian;
        std::string_view mark;
    };
    using namespace std::string_view_literals;
    // An empty mark means that the encoding has to be recognised from the bytes of "<?"
    // themselves.
    const Encoding encodings[] = {
        {"UTF-16LE with a byte-order mark", 2, false, "\xFF\xFE"sv},
        {"UTF-16BE with a byte-order mark", 2, true, "\xFE\xFF"sv},
        {"UTF-16LE without a byte-order mark", 2, false, ""sv},
        {"UTF-16BE without a byte-order mark", 2, true, ""sv},
        {"UCS-4LE", 4, false, ""sv},
        {"UCS-4BE", 4, true, ""sv},
    };
    // "<?xml ...?><r><!-- <x a='1' --><Päth" with U+00E4, then the attributes.
    const std::u32string head = U"<?xml version=\"1.0\"?><r><!-- <x a='1' --><P\u00E4th";
    // Writes each character as one unit of the given width, without surrogate pairs, so the
    // two-byte rows need characters below U+10000. For '<' (0x3C) in UTF-16BE the shifts are 8 and
    // 0, giving the bytes 00 3C; little-endian reverses them.
    auto encode = [](const Encoding& encoding, const std::u32string& text) {
        std::string bytes(encoding.mark);
        for (char32_t c : text)
            for (std::size_t k = 0; k < encoding.width; ++k)
            {
                std::size_t shift = 8 * (encoding.bigEndian ? encoding.width - 1 - k : k);
                bytes += static_cast<char>((c >> shift) & 0xFF);
            }
        return bytes;
    };
    for (const Encoding& encoding : encodings)
    {
        for (std::size_t count : {AtBound, PastBound})
        {
            std::u32string text = head;
            // The names repeat after 26 attributes, from aa to az. The expected count shows that
            // the scan counts repeated names too.
            for (std::size_t i = 0; i < count; ++i)
                text += U" a" + std::u32string(1, U'a' + static_cast<char32_t>(i % 26)) + U"=\"1\"";
            text += U"/></r>";
            std::optional<std::string> violation = FindMarkupBoundViolation(encode(encoding, text));
            if (count == AtBound)
            {
                EXPECT_EQ(violation, std::nullopt) << encoding.what;
                continue;
            }
            // The 5 is the length of the element's '<' and name in characters. Its start is
            // character 41, so UTF-16LE with a mark gives 2 + 2 * 41 = 84, an offset in the source
            // bytes. The name in the message is UTF-8 whatever the source encoding.
            std::size_t offset = encoding.mark.size() + encoding.width * (head.size() - 5);
            EXPECT_EQ(violation.value_or("(none)"),
                      "element 'P\xC3\xA4th' at byte " + std::to_string(offset) + " has more than 1000 attributes")
                << encoding.what;
        }
    }
}

// A declared encoding in which markup is not ASCII bytes (UTF-7, EBCDIC) is
// converted by libxml2 before parsing: the scan reads the converted text.
TEST(MarkupBoundsEncodingTest, ReadsDeclaredEncodingsThatHideMarkupBytes)
{
    auto text = [](std::string_view encoding, std::size_t count) {
        std::string result = "<?xml version=\"1.0\" encoding=\"" + std::string(encoding) + "\"?><r><Path";
        for (std::size_t i = 0; i < count; ++i)
            result += " a" + std::to_string(i) + "=\"1\"";
        return result + "/></r>";
    };
    // UTF-7 with every markup character after the declaration written in base64.
    auto utf7 = [&](std::size_t count) {
        // The declaration stays in ASCII so that the encoding name can be read; the + 2 steps past
        // "?>" to where the encoded body begins.
        std::string plain = text("UTF-7", count);
        std::size_t body = plain.find("?>") + 2;
        std::string result = plain.substr(0, body);
        for (char c : plain.substr(body))
            switch (c)
            {
            case '<': result += "+ADw-"; break;
            case '>': result += "+AD4-"; break;
            case '=': result += "+AD0-"; break;
            case '"': result += "+ACI-"; break;
            default: result += c;
            }
        return result;
    };
    // EBCDIC (code page 37) for the characters used here.
    auto ebcdic = [&](std::size_t count) {
        const std::string_view from = "<?>=\"/ .-0123456789IBMPacdeghilmnorstvx";
        const std::string_view to = "\x4C\x6F\x6E\x7E\x7F\x61\x40\x4B\x60\xF0\xF1\xF2\xF3\xF4\xF5\xF6\xF7\xF8\xF9\xC9"
                                    "\xC2\xD4\xD7\x81\x83\x84\x85\x87\x88\x89\x93\x94\x95\x96\x99\xA2\xA3\xA5\xA7";
        std::string result = text("IBM037", count);
        // The two tables run in parallel: the position of a character in from selects its byte in
        // to. Every character that text can produce must be in from, otherwise find returns npos
        // and the index is out of range.
        for (char& c : result)
            c = to[from.find(c)];
        return result;
    };
    EXPECT_EQ(FindMarkupBoundViolation(utf7(AtBound)), std::nullopt);
    EXPECT_EQ(FindMarkupBoundViolation(ebcdic(AtBound)), std::nullopt);
    // The offset counts converted UTF-8 bytes, not input bytes: 38 for the declaration and 3 for
    // "<r>". The name IBM037 is one character longer than UTF-7, hence 42 below.
    EXPECT_EQ(FindMarkupBoundViolation(utf7(PastBound)).value_or("(none)"),
              "element 'Path' at byte 41 has more than 1000 attributes "
              "(byte offset in the text converted from UTF-7 to UTF-8)");
    EXPECT_EQ(FindMarkupBoundViolation(ebcdic(PastBound)).value_or("(none)"),
              "element 'Path' at byte 42 has more than 1000 attributes "
              "(byte offset in the text converted from IBM037 to UTF-8)");
}
