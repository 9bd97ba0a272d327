#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "Platform/Text/TextEncoding.h"

using namespace Platform::Text;

TEST(TextEncodingTest, DecodesByByteOrderMark)
{
    struct Case
    {
        std::string bytes;
        std::string text;
    };
    const Case cases[] = {
        {"Printing=1\r\n", "Printing=1\r\n"},
        {"\xEF\xBB\xBFPrinting=1", "Printing=1"},
        {std::string("\xFF\xFEP\0=\0" "1\0", 8), "P=1"},
        {std::string("\xFE\xFF\0P\0=\0" "1", 8), "P=1"},
        {std::string("\xFF\xFE\x42\x30", 4), "\xE3\x81\x82"},  // U+3042 in UTF-16LE
        {std::string("\xFF\xFE\0\0P\0\0\0=\0\0\0" "1\0\0\0", 16), "P=1"},  // UTF-32LE, not UTF-16LE with a NUL
        {std::string("\0\0\xFE\xFF\0\0\0P\0\x01\xF6\0", 12), "P\xF0\x9F\x98\x80"},  // UTF-32BE, U+1F600
        {std::string("\xFF\xFE\0\0\0\xD8\0\0" "A", 9), "\xEF\xBF\xBD\xEF\xBF\xBD"},  // a surrogate, a stray byte
        // Bytes that are not UTF-8 become U+FFFD, so that what is read is text
        // that can be written again.
        {"Key: \xDD\n", "Key: \xEF\xBF\xBD\n"},
        {"\xEF\xBB\xBF" "a\xC3(b", "a\xEF\xBF\xBD(b"},
        {"\xED\xA0\x80", "\xEF\xBF\xBD"},  // an encoded surrogate
        {std::string("a\0b", 3), std::string("a\0b", 3)},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DecodeTextFile(c.bytes), c.text);
    }
}

TEST(TextEncodingTest, ConvertsBetweenUtf8AndUtf16IncludingSurrogatePairs)
{
    const std::string text = "A\xC3\xA9\xE3\x81\x82\xF0\x9F\x98\x80";  // A, e-acute, U+3042, U+1F600
    const std::u16string units = Utf8ToUtf16(text);
    EXPECT_EQ(units, (std::u16string{u'A', u'\u00E9', u'\u3042', 0xD83D, 0xDE00}));
    EXPECT_EQ(Utf16ToUtf8(units), text);

    // Ill-formed input becomes U+FFFD instead of failing.
    EXPECT_EQ(Utf16ToUtf8(std::u16string{0xD83D}), "\xEF\xBF\xBD");
    EXPECT_EQ(Utf8ToUtf16("\xC3"), std::u16string{0xFFFD});
}

TEST(TextEncodingTest, TellsWellFormedUtf8)
{
    for (const std::string text : {"", "plain", "A\xC3\xA9\xE3\x81\x82\xF0\x9F\x98\x80"}) {
        EXPECT_TRUE(IsWellFormedUtf8(text)) << text;
    }
    for (const std::string text : {"\xDD", "a\xC3", "\xC0\x80", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xFF"}) {
        EXPECT_FALSE(IsWellFormedUtf8(text)) << text;
    }
}

// Ticket texts as Base64 of UTF-16LE: known encodings, round trips with a
// surrogate pair, and what is refused.
TEST(Utf16LeBase64Test, EncodesDecodesAndRefuses)
{
    using Platform::Text::DecodeUtf16LeBase64;
    using Platform::Text::EncodeUtf16LeBase64;
    EXPECT_EQ(EncodeUtf16LeBase64(""), "");
    EXPECT_EQ(EncodeUtf16LeBase64("A"), "QQA=");
    EXPECT_EQ(EncodeUtf16LeBase64(","), "LAA=");
    for (const char* text : {"", "A", "Kopf \xC3\xA9t\xC3\xA9", "\xE6\xB5\x8B\xE8\xAF\x95", "x\xF0\x9F\x98\x80y"}) {
        EXPECT_EQ(DecodeUtf16LeBase64(EncodeUtf16LeBase64(text)), std::optional<std::string>(text)) << text;
    }
    // Padding only at the end and at most two, the standard alphabet only.
    for (const char* bad : {"QQA", "QQA= ", "Q\nA=", "QQ==", "!!!!", "QQA=QQA=", "Q===", "====", "QQ=A", "QQA-",
                            "QQA_", "QUJD"}) {
        EXPECT_EQ(DecodeUtf16LeBase64(bad), std::nullopt) << bad;
    }
    EXPECT_EQ(DecodeUtf16LeBase64("/f8="), std::optional<std::string>("\xEF\xBF\xBD")) << "U+FFFD";
    EXPECT_EQ(DecodeUtf16LeBase64("+wA="), std::optional<std::string>("\xC3\xBB")) << "U+00FB";
}

// The digest of the parts is the digest of their concatenation (the standard's
// own examples).
TEST(Sha256Test, DigestsOfTheStandardsExamples)
{
    using Platform::Text::Sha256Hex;
    EXPECT_EQ(Sha256Hex({""}), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(Sha256Hex({"abc"}), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(Sha256Hex({"abcdbcdecdefdefgefghfghighijhi", "jkijkljklmklmnlmnomnopnopq"}),
              "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
    const std::string million(1000000, 'a');
    EXPECT_EQ(Sha256Hex({million}), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
}
