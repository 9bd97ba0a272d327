// The page plan of the host-based operations: blank pages, order, copies and
// rotation, as tables of cases.
#include <gtest/gtest.h>

#include "Platform/Pdl/PagePlan.h"
#include "Platform/Xps/XpsError.h"

namespace {

using namespace Platform::Pdl;

// A4 in units of 1/96 inch, the same for each page index, so no page in the tables that use it is
// landscape.
Platform::Xps::Size Portrait(std::size_t) { return {794, 1123}; }

// "1 2 B" for pages 1, 2 and a blank; back sides carry a "'".
std::string Describe(const std::vector<PlannedPage>& plan)
{
    std::string text;
    for (const auto& page : plan) {
        if (!text.empty()) {
            text += ' ';
        }
        // The source is a 0-based index, printed 1-based. A plan entry without a source is a blank
        // page.
        text += page.source ? std::to_string(*page.source + 1) : "B";
        text += page.backSide ? "'" : "";
        // Only the sign of the turn is shown, after the back side mark, so a page 2 turned on a
        // back side reads "2'+".
        if (page.quarterTurns != 0) {
            text += page.quarterTurns > 0 ? "+" : "-";
        }
    }
    return text;
}

TEST(PagePlan, OrderCopiesAndBlankPages)
{
    struct Case
    {
        std::uint32_t operations;
        Duplex duplex;
        int copies;
        bool collated;
        bool reverse;
        std::size_t pages;
        std::string expected;
    };
    // The operations are a bit mask, and 14 is 2 + 4 + 8. The bit 2 alone reverses the order, and
    // 12, which lacks it, does not. Two-sided jobs are reordered and repeated by sheet: three
    // pages make the sheets "1 2'" and "3 B'", so the reverse is "3 B' 1 2'" and each front stays
    // a front.
    const Case cases[] = {
        {14, Duplex::OneSided, 2, true, false, 3, "1 2 3 1 2 3"},
        {14, Duplex::OneSided, 2, false, false, 3, "1 1 2 2 3 3"},
        {14, Duplex::TwoSidedLongEdge, 2, true, false, 3, "1 2' 3 B' 1 2' 3 B'"},
        {14, Duplex::TwoSidedLongEdge, 2, false, false, 3, "1 2' 1 2' 3 B' 3 B'"},
        {2, Duplex::OneSided, 1, false, true, 3, "3 2 1"},
        {2, Duplex::TwoSidedShortEdge, 1, false, true, 3, "3 B' 1 2'"},
        {2, Duplex::OneSided, 3, true, false, 3, "1 2 3"},                 // PDF: copies left to the printer
        {0, Duplex::OneSided, 2, true, true, 2, "1 2"},                     // no flags: nothing done
        {12, Duplex::TwoSidedLongEdge, 1, false, true, 4, "1 2' 3 4'"},   // reverse without PageOrdering
        {14, Duplex::TwoSidedLongEdge, 1, false, true, 4, "3 4' 1 2'"},
        {14, Duplex::TwoSidedLongEdge, 0, false, false, 1, "1 B'"},        // copies below 1 count as 1
    };
    for (const auto& c : cases) {
        JobSettings settings;
        settings.duplex = c.duplex;
        settings.copies = c.copies;
        settings.collated = c.collated;
        settings.reverseOrder = c.reverse;
        EXPECT_EQ(Describe(PlanPages(c.pages, Portrait, settings, c.operations)), c.expected)
            << "operations " << c.operations << ", copies " << c.copies << (c.collated ? " collated" : "");
    }
}

TEST(PagePlan, RotationTurnsOnlyLandscapePagesAndOnlyWithTheFlag)
{
    const std::vector<Platform::Xps::Size> sizes{{794, 1123}, {1123, 794}};
    // The at() call throws if the plan asks for the size of a page that does not exist.
    auto size = [&](std::size_t i) { return sizes.at(i); };
    JobSettings settings;
    // Only ReverseLandscape turns the landscape page the other way. Portrait and an empty
    // orientation turn it just as Landscape does.
    for (const auto& [orientation, expected] : std::vector<std::pair<std::string, std::string>>{
             {"Landscape", "1 2+"}, {"ReverseLandscape", "1 2-"}, {"Portrait", "1 2+"}, {"", "1 2+"}}) {
        settings.orientation = orientation;
        EXPECT_EQ(Describe(PlanPages(2, size, settings, PageRotation | PageOrdering)), expected) << orientation;
    }
    // The mask 14 has no rotation bit, so the landscape page stays as it is.
    EXPECT_EQ(Describe(PlanPages(2, size, settings, 14)), "1 2");
}

TEST(PagePlan, RefusesMoreOutputPagesThanTheBound)
{
    JobSettings settings;
    settings.copies = 1'000'001;
    settings.collated = true;
    // A try block is used because both the code and the message of the error are checked. The
    // message has to name the number of copies asked for.
    try {
        PlanPages(1, Portrait, settings, Copies);
        FAIL() << "no error";
    } catch (const Platform::Xps::XpsError& error) {
        EXPECT_EQ(error.Code(), Platform::Xps::Codes::E_INVALIDARG_);
        EXPECT_NE(std::string(error.what()).find("1000001 copies"), std::string::npos) << error.what();
    }
    // One page times 1'000'000 copies is exactly the bound and is still planned, so the limit is
    // inclusive.
    settings.copies = 1'000'000;
    EXPECT_EQ(PlanPages(1, Portrait, settings, Copies).size(), 1'000'000u);
}

}  // namespace
