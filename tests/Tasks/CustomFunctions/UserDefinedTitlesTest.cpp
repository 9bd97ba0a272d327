// The title parameters of user-defined sizes and colours.

#include "CustomFunctionsTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace Lumetra::Testing::CustomFunctions;

TEST(UserDefinedTitlesTest, BothTitlesOnAnEmptyRootAndNeverTwice)
{
    // The root starts without children but binds the psf and qvpsk prefixes used by the names
    // checked below. The second document is a bare root.
    PatchedPdc documents{XmlDocument::Parse("<psf:PrintCapabilities xmlns:psf='" +
                                            Tasks::PrintSchema::PRINT_TICKET_FLAMEWORK + "' xmlns:qvpsk='" +
                                            Tasks::PrintSchema::QVPRINT_TICKET_SCHEMA + "'/>"),
                         XmlDocument::Parse("<r/>")};
    const XmlNode root = documents.pdc.DocumentElement();
    // The second pass meets the elements written by the first. Writers that only appended would
    // leave four children where two are expected.
    for (int pass = 0; pass < 2; ++pass) {
        Tasks::CustomFunctions::UserDefinedColor().SetUserDefinedColorTitle(root);
        Tasks::CustomFunctions::UserDefinedSize().SetUserDefinedSizeTitle(root);
    }
    // Writing again replaces the earlier element, as every PDC writer does.
    EXPECT_EQ(documents.RootChildren(), (std::vector<std::string>{"qvpsk:PageUserDefinedColorTitle",
                                                                  "qvpsk:PageUserDefinedSizeTitle"}));
    // Both titles carry the same limits, so one list serves for both. Properties are compared in
    // document order, and "DefaultValue=" with nothing after it is an element with empty text,
    // matching the empty defaults the two getters return.
    const std::vector<std::string> properties = {"MaxLength=256", "MinLength=0", "DataType=xsd:string",
                                                 "DefaultValue="};
    EXPECT_EQ(documents.Properties("qvpsk:PageUserDefinedColorTitle"), properties);
    EXPECT_EQ(documents.Properties("qvpsk:PageUserDefinedSizeTitle"), properties);
    EXPECT_EQ(Tasks::CustomFunctions::UserDefinedSize::GetUserDefinedSizeTitleDefaultOption(), "");
    EXPECT_EQ(Tasks::CustomFunctions::UserDefinedColor::GetUserDefinedColorTitleDefaultOption(), "");
}

} // namespace
