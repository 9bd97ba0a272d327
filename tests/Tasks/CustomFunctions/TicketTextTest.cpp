// How a user text of the ticket (Base64 of UTF-16LE) is read.

#include "CustomFunctionsTestSupport.h"

#include <gtest/gtest.h>

#include <string>

#include "Tasks/CustomFunctions/TicketText.h"

namespace {

using namespace Lumetra::Testing::CustomFunctions;

TEST(TicketTextTest, UserTextsAreBase64OfUtf16)
{
    using Tasks::CustomFunctions::TicketText::DecodeUtf16Base64;
    EXPECT_EQ(DecodeUtf16Base64(Utf16Base64("CONFIDENTIAL")), "CONFIDENTIAL");
    EXPECT_EQ(DecodeUtf16Base64(Utf16Base64("社外秘 😀,255")), "社外秘 😀,255");
    EXPECT_EQ(DecodeUtf16Base64(""), "");
    EXPECT_EQ(DecodeUtf16Base64("TgBvAG4AZQA="), "None");
    // Not Base64, or bytes that are no whole UTF-16 units.
    for (const std::string text : {"TgBvAG4AZQA", "TgBv AG4AZQA=", "Tg*vAG4AZQA=", "QQ==", "QUJD", "===="}) {
        EXPECT_EQ(DecodeUtf16Base64(text), std::nullopt) << text;
    }
    // A lone surrogate reads as the replacement character.
    EXPECT_EQ(DecodeUtf16Base64("ANg="), "\xEF\xBF\xBD");
}

} // namespace
