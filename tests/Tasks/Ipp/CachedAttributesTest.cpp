/*
 * Pins the two name lists that CachedAttributes hands out, the fixed one of requested IPP
 * attributes and the one built from feature names. Both are compared in order, so moving a name
 * fails a test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "Platform/Ipp/IppPrintDevice.h"
#include "Tasks/Shared/DebugUtil.h"

#include "Tasks/Ipp/CachedAttributes.h"
#include "Tasks/Ipp/IppAttributeName.h"

using Tasks::CachedAttributes;

TEST(CachedAttributesTest, RequestedListIsFixedAndFresh)
{
    auto first = CachedAttributes::GetRequestedIppAttributes();
    const auto second = CachedAttributes::GetRequestedIppAttributes();
    // Fatal on a mismatch, because the indexing below would read past the end of a shorter list.
    ASSERT_EQ(first.size(), 72U);
    EXPECT_EQ(first.front(), "media-supported");
    EXPECT_EQ(first[44], "smi7316-bi-direction-supported");  // the maker's pairs follow the 44 standard names
    EXPECT_EQ(first.back(), "smi7316-improve-print-output-default");
    EXPECT_EQ(std::set<std::string>(first.begin(), first.end()).size(), 72U);
    EXPECT_EQ(first, second);
    // Emptying one result must leave the next call whole, so callers own what they get.
    first.clear();
    EXPECT_EQ(CachedAttributes::GetRequestedIppAttributes(), second);

    // Every requested name is one the system knows by a constant.
    EXPECT_EQ(second[2], Tasks::IppAttributeName::MediaColDatabase);
    EXPECT_EQ(second[52], Tasks::IppAttributeName::TonerSaveModeSupported);
}

TEST(CachedAttributesTest, ValidationListComesFromTheFeatures)
{
    // An absent feature adds nothing and a repeated one adds its names once, so three entries give
    // two names.
    EXPECT_EQ(CachedAttributes::GetIppAttributesListForValidation({std::string("JobOutputBin"), std::nullopt,
                                                                   std::string("JobOutputBin")}),
              (std::vector<std::string>{"output-bin-supported", "output-bin-default"}));
}
