/*
 * Checks how a layer name, made of parts joined by underscores, is read into the description of a
 * sheet: its kind, orientation, content, binding and page grid. ParseInformationAreaLayer returns
 * an optional, and the two tests cover its two outcomes. The first compares the fields of the
 * result with a table row for names that are understood; the second takes incomplete or altered
 * names and expects no value. The tests share no state, and each name is parsed on its own.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Lumetra/Views/Logic/InformationAreaLayer.h"

namespace Lumetra::Views::Logic {
namespace {

TEST(InformationAreaLayerTest, ANameGivesTheSheetThePagesAndTheirMarks)
{
    struct Row
    {
        const char* Name;
        LayerKind Kind;
        bool Landscape; // the sheet as drawn
        PageContent Content;
        bool Color;
        bool TwoSided;
        SheetEdge Edge;
        // True for the names with a Binding part; ShortEdgeL and LongEdgeL make the sheet
        // two-sided without it.
        bool Booklet;
        int Pages;
        int Columns;
        int Rows;
        // Holds Columns times Rows entries, counted from 0, even where Pages is larger: 9in1 and
        // 16in1 both have a 2 by 2 grid and four entries.
        std::vector<int> Order;
        // 1in3x3 gives 3 here while Pages, Columns and Rows stay 1; the other rows have 0.
        int Poster;
    };
    using K = LayerKind;
    using C = PageContent;
    using E = SheetEdge;
    // Two pages swap the named orientation, so _Landscape_Mono_2in1T becomes an upright sheet of
    // one column and two rows; four or more keep it. {1, 3, 0, 2} is the one order that is not its
    // own inverse, so only that row would show index and value being swapped.
    const Row rows[] = {
        {"_Portrait_Mono_1in1", K::Document, false, C::Text, false, false, E::None, false, 1, 1, 1, {0}, 0},
        {"Document_Portrait_Mono_1in1", K::Document, false, C::Text, false, false, E::None, false, 1, 1, 1, {0}, 0},
        {"Photo_Landscape_Color_ShortEdgeL_4in1L", K::Document, true, C::Photo, true, true, E::Left, false, 4, 2, 2,
         {0, 1, 2, 3}, 0},
        {"DocPhoto_Portrait_Color_1in1", K::Document, false, C::TextAndPhoto, true, false, E::None, false, 1, 1, 1,
         {0}, 0},
        // Two pages turn the sheet: portrait pages side by side on a landscape sheet.
        {"_Portrait_Mono_ShortEdgeL_2in1L", K::Document, true, C::Text, false, true, E::Left, false, 2, 2, 1, {0, 1},
         0},
        {"_Portrait_Mono_2in1R", K::Document, true, C::Text, false, false, E::None, false, 2, 2, 1, {1, 0}, 0},
        {"_Landscape_Mono_2in1T", K::Document, false, C::Text, false, false, E::None, false, 2, 1, 2, {0, 1}, 0},
        {"_Portrait_Mono_4in1R", K::Document, false, C::Text, false, false, E::None, false, 4, 2, 2, {1, 0, 3, 2}, 0},
        {"_Portrait_Mono_4in1T", K::Document, false, C::Text, false, false, E::None, false, 4, 2, 2, {0, 2, 1, 3}, 0},
        {"_Landscape_Mono_TopBinding_2in1", K::Document, false, C::Text, false, true, E::Top, true, 2, 1, 2, {0, 1},
         0},
        {"Frame_Portrait_2in1LR", K::Frame, true, C::Text, false, false, E::None, false, 2, 2, 1, {0, 1}, 0},
        {"Frame_Portrait_LongEdgeL_1in1", K::Frame, false, C::Text, false, true, E::Left, false, 1, 1, 1, {0}, 0},
        {"Frame_Landscape_TopBinding_2in1", K::Frame, false, C::Text, false, true, E::Top, true, 2, 1, 2, {0, 1}, 0},
        {"Frame_Portrait_RightBinding_2in1", K::Frame, true, C::Text, false, true, E::Right, true, 2, 2, 1, {0, 1},
         0},
        {"Frame_Portrait_ShortEdgeL_2in1LR", K::Frame, true, C::Text, false, true, E::Left, false, 2, 2, 1, {0, 1},
         0},
        {"Frame_Portrait_1in3x3", K::Frame, false, C::Text, false, false, E::None, false, 1, 1, 1, {0}, 3},
        {"Frame_Portrait_9in1RB", K::Frame, false, C::Text, false, false, E::None, false, 9, 2, 2, {1, 3, 0, 2}, 0},
        {"Frame_Portrait_16in1LB", K::Frame, false, C::Text, false, false, E::None, false, 16, 2, 2, {0, 2, 1, 3},
         0},
        {"Frame_Landscape_ShortEdgeL_4in1LR", K::Frame, true, C::Text, false, true, E::Left, false, 4, 2, 2,
         {0, 1, 2, 3}, 0},
        {"Frame_Landscape_eco", K::Eco, true, C::Text, false, false, E::None, false, 1, 1, 1, {0}, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Name);
        const auto layer = ParseInformationAreaLayer(row.Name);
        // Ends the test at a name without a layer, since the checks below dereference the
        // optional.
        ASSERT_TRUE(layer.has_value());
        EXPECT_EQ(layer->Kind, row.Kind);
        EXPECT_EQ(layer->Landscape, row.Landscape);
        EXPECT_EQ(layer->Content, row.Content);
        EXPECT_EQ(layer->Color, row.Color);
        EXPECT_EQ(layer->TwoSided, row.TwoSided);
        EXPECT_EQ(layer->BindingEdge, row.Edge);
        EXPECT_EQ(layer->Booklet, row.Booklet);
        EXPECT_EQ(layer->PagesPerSheet, row.Pages);
        EXPECT_EQ(layer->Columns, row.Columns);
        EXPECT_EQ(layer->Rows, row.Rows);
        EXPECT_EQ(layer->Order, row.Order);
        EXPECT_EQ(layer->PosterSide, row.Poster);
    }
}

TEST(InformationAreaLayerTest, NamesTheAreaNeverComposesDescribeNoLayer)
{
    // The same part can be valid in one kind of name only: 1in3x3 is accepted after Frame_Portrait
    // but not after _Portrait_Mono. 1in2x3, with unequal sides, is refused even in a frame name.
    for (const char* name : {"", "Printer", "_Portrait", "Frame_Portrait", "_Portrait_Grey_1in1",
                             "_Portrait_Mono_Sideways_1in1", "_Portrait_Mono_1in3x3", "Frame_Portrait_2in1XY",
                             "Frame_Portrait_1in2x3", "Frame__2in1LR", "_Portrait_Mono_0in1", "../x_Portrait_Mono_1in1_a_b"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(ParseInformationAreaLayer(name).has_value());
    }
}

} // namespace
} // namespace Lumetra::Views::Logic
