/*
 * Checks the length conversions between inches, millimetres and micrometres, and how the unit is
 * read from a print ticket. The two ways to micrometres treat bad input differently: MilliToMicro
 * clamps to the 32-bit limits and turns NaN into 0, while MmToMicrometres gives no value. The
 * ticket test changes a ticket's selected option in place and then tries tickets that name no
 * unit.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <utility>

#include "Platform/Printing/PrintTicketFeature.h"
#include "Platform/Printing/PrintTicketTestSupport.h"
#include "Platform/Printing/WorkflowPrintTicket.h"
#include "Tasks/Shared/UnitUtil.h"

using Tasks::Shared::UnitUtil;
using namespace Lumetra::Testing;

TEST(UnitUtilTest, Conversions)
{
    // The value is in the unit named beside it: 0.5 inch x 25.4 x 1000 = 12700 micrometres.
    EXPECT_EQ(UnitUtil::MilliToMicro(0.5, "UnitInch"), 12700);
    EXPECT_EQ(UnitUtil::MilliToMicro(10.0, "UnitMm"), 10000);
    EXPECT_EQ(UnitUtil::MilliToMicro(1.0, ""), 25400);         // anything but "UnitMm" is inches
    EXPECT_EQ(UnitUtil::MilliToMicro(0.0019999, "UnitMm"), 1); // cut toward zero
    // -1.9999 micrometres becomes -1; rounding down would give -2.
    EXPECT_EQ(UnitUtil::MilliToMicro(-0.0019999, "UnitMm"), -1);
    // 1e10 mm is 1e13 micrometres, far past 2147483647, so the result stops at the limit instead
    // of overflowing.
    EXPECT_EQ(UnitUtil::MilliToMicro(1e10, "UnitMm"), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(UnitUtil::MilliToMicro(-1e10, "UnitInch"), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(UnitUtil::MilliToMicro(std::nan(""), "UnitMm"), 0);

    // The flag picks the result's unit: false divides by 25400 for inches, true by 1000 for
    // millimetres.
    EXPECT_DOUBLE_EQ(UnitUtil::MicroToMilli(25400, false), 1.0);
    EXPECT_DOUBLE_EQ(UnitUtil::MicroToMilli(25400, true), 25.4);
    EXPECT_DOUBLE_EQ(UnitUtil::InchToMm(1.0), 25.4);
    EXPECT_DOUBLE_EQ(UnitUtil::InchToMm(8.1), 205.74);
    EXPECT_DOUBLE_EQ(UnitUtil::MmToInch(25.4), 1.0);
    EXPECT_DOUBLE_EQ(UnitUtil::MmToInch(50.8), 2.0);
}

// A stored size in millimetres to the micrometres of the PDC and the ticket:
// whatever an imported file holds, the result is a usable length or none.
TEST(UnitUtilTest, StoredMillimetresToMicrometres)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Zero is a valid length, distinct from no value. -0.0005 mm is -0.5 micrometres, which
    // cutting toward zero would turn into 0, yet it is refused: a negative size gives none however
    // small it is.
    const std::pair<double, std::optional<int32_t>> cases[] = {
        {100, 100000},
        {100.5, 100500},
        {50.0009, 50000}, // cut toward zero
        {0, 0},
        {2147483.647, std::numeric_limits<int32_t>::max()},
        {2147483.648, std::nullopt}, // past 32 bits
        {1e7, std::nullopt},
        {1e300, std::nullopt},
        {inf, std::nullopt},
        {-inf, std::nullopt},
        {nan, std::nullopt},
        {-nan, std::nullopt},
        {-0.0005, std::nullopt},
        {-100, std::nullopt},
    };
    for (const auto& [millimetres, expected] : cases) {
        EXPECT_EQ(UnitUtil::MmToMicrometres(millimetres), expected) << millimetres;
    }
}

TEST(UnitUtilTest, UnitOfTheTicket)
{
    const auto ticket = Platform::Printing::CreateDefaultTicket(TicketModel("final"));
    EXPECT_TRUE(UnitUtil::IsUnitInch(ticket)); // the fixture's default
    EXPECT_FALSE(UnitUtil::IsUnitMm(ticket));

    auto unit = ticket->GetFeature("PageCustomUnitType", QvUri);
    // Selecting through the feature must show in the ticket itself, as the next checks read the
    // unit from the ticket again.
    unit->SetSelectedOption(unit->GetOption("UnitMm", QvUri));
    EXPECT_TRUE(UnitUtil::IsUnitMm(ticket));
    EXPECT_FALSE(UnitUtil::IsUnitInch(ticket));

    // No such feature, no selection, no ticket: neither.
    const auto withoutFeature = Platform::Printing::CreateDefaultTicket(TicketModel("a4-mono-laser"));
    // The two checks are not opposites: with no unit known both are false, whereas MilliToMicro
    // takes an unknown unit name as inches.
    EXPECT_FALSE(UnitUtil::IsUnitMm(withoutFeature));
    EXPECT_FALSE(UnitUtil::IsUnitInch(withoutFeature));
    const auto withoutSelection = Platform::Printing::ParseTicket(
        TicketModel("final"), "<psf:PrintTicket xmlns:psf=\"" + std::string(PsfUri) + "\" xmlns:q=\"" +
                                  QvUri +
                                  "\"><psf:Feature name=\"q:PageCustomUnitType\"/></psf:PrintTicket>");
    // Proves the feature was parsed, so the false results below come from the missing selection
    // and not from a missing feature.
    ASSERT_NE(withoutSelection->GetFeature("PageCustomUnitType", QvUri), nullptr);
    EXPECT_FALSE(UnitUtil::IsUnitMm(withoutSelection));
    EXPECT_FALSE(UnitUtil::IsUnitInch(withoutSelection));
    EXPECT_FALSE(UnitUtil::IsUnitMm(nullptr));
}
