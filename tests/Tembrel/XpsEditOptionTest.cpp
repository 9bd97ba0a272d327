// The value record shared by the task library, the document component and the
// engine: enumeration values are a contract between them, and a record built by
// value must read as "nothing to edit".
#include <gtest/gtest.h>

#include <cstdint>

#include "Tembrel/XpsEditOption.h"

namespace {

using namespace Tembrel;

// Pins the numbers behind selected enumerators and the state of a default-constructed
// XpsEditOption. The first test compares casts with literals from a table, the second reads the
// record part by part; they share no state.
TEST(XpsEditOption, EnumerationValuesAreTheSharedOnes)
{
    struct Case
    {
        const char* name;
        // Held as a plain integer so that enumerators of different types fit one table and a
        // mismatch prints as numbers.
        std::int32_t actual;
        std::int32_t expected;
    };
    // The expected numbers are written out, so an enumerator inserted or moved ahead of one of
    // these, shifting DownThenLeft from 3 to 4 for instance, fails its row.
    const Case cases[] = {
        {"TwoSidedBookletOption::Booklet", static_cast<std::int32_t>(TwoSidedBookletOption::Booklet), 2},
        {"TwoSidedType::ShortEdge_RightOrBottom", static_cast<std::int32_t>(TwoSidedType::ShortEdge_RightOrBottom), 3},
        {"NUpPageOrder::DownThenLeft", static_cast<std::int32_t>(NUpPageOrder::DownThenLeft), 3},
        {"NUpBorderLine::BreakLine", static_cast<std::int32_t>(NUpBorderLine::BreakLine), 2},
        {"ScalingOptionType::CustomSquare", static_cast<std::int32_t>(ScalingOptionType::CustomSquare), 2},
        {"HeaderFooterPosition::TopRight", static_cast<std::int32_t>(HeaderFooterPosition::TopRight), 2},
        {"HeaderFooterPosition::BottomLeft", static_cast<std::int32_t>(HeaderFooterPosition::BottomLeft), 4},
        {"HeaderFooterPosition::BottomRight", static_cast<std::int32_t>(HeaderFooterPosition::BottomRight), 6},
        {"FontSytle::ItalicAndBold", static_cast<std::int32_t>(FontSytle::ItalicAndBold), 3},
        {"WaterMarkType::Image", static_cast<std::int32_t>(WaterMarkType::Image), 2},
    };
    for (const auto& c : cases) {
        // All rows share this source line, so the name tells which one failed; EXPECT lets the
        // remaining rows run.
        EXPECT_EQ(c.actual, c.expected) << c.name;
    }
    // Checked by the compiler, so a changed width stops the build.
    static_assert(sizeof(TwoSidedType) == 4 && sizeof(FontSytle) == 4, "signed 32-bit enumerations");
}

TEST(XpsEditOption, ARecordBuiltByValueHasEveryPartOff)
{
    // Declared without braces on purpose of the check: the values read below must come from the
    // types' own initialisers, whereas empty braces could zero a plain field that lacks one.
    XpsEditOption option;
    EXPECT_EQ(option.twoSidedBookletOption, TwoSidedBookletOption::None);
    EXPECT_EQ(option.scalingOption.scalingOptionType, ScalingOptionType::None);
    // Off is 0, not 1; the imposition benchmark sets 4 for four pages per sheet.
    EXPECT_EQ(option.nUpSettings.nUpNum, 0);
    EXPECT_EQ(option.posterSettings.oneInNxNPages, 0);
    EXPECT_FALSE(option.headerFooter.isHeaderFooter);
    EXPECT_TRUE(option.headerFooter.textInfo.text.empty());
    // Pointers let the loop read both records in place, without copying them.
    for (const WaterMarkSettings* mark : {&option.waterMark, &option.waterMark1stPage}) {
        EXPECT_FALSE(mark->isWaterMark);
        EXPECT_EQ(mark->type, WaterMarkType::None);
        EXPECT_TRUE(mark->imageSettings.imageFile.empty());
    }
    EXPECT_EQ(option.margin.Top + option.margin.Bottom + option.margin.Left + option.margin.Right, 0);
    // One check covers five flags, so a failure says that at least one is set, not which.
    EXPECT_FALSE(option.isMirrorPrint || option.isReversePrint || option.isRotate90DegreesClockwise ||
                 option.isEvenPage180Degrees || option.isRotate90DegreesAntiClockwise);
    EXPECT_EQ(option.specialOptions.backgroundColor, 0u);
}

}  // namespace
