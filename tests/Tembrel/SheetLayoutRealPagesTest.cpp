// The layouts on the page sizes of real documents (narrow, landscape and
// non-standard ones among them): every page of a sheet lands inside the
// sheet's printable area.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <utility>

#include "Platform/Xps/XpsFactory.h"
#include "Tembrel/LayoutTestSupport.h"
#include "common/TestEnvironment.h"

namespace {

using namespace Tembrel;
using namespace Lumetra::Testing::Tembrel;

// The distinct page sizes of every shared XPS and OpenXPS file.
std::set<std::pair<float, float>> SharedPageSizes()
{
    // Pairs of floats are compared exactly and sorted by width, then height, so a size that occurs
    // on many pages is tested once, and the order of the cases does not depend on the order in
    // which the directory lists its files.
    std::set<std::pair<float, float>> sizes;
    const Platform::Xps::Factory factory;
    for (const auto& entry : std::filesystem::directory_iterator(Lumetra::Testing::RealDataDir() / "xps")) {
        // The comparison is case-sensitive and includes the dot.
        const auto extension = entry.path().extension();
        if (extension != ".xps" && extension != ".oxps") {
            continue;
        }
        const auto package = factory.CreatePackageFromFile(entry.path());
        for (const auto& document : package->GetDocumentSequence()->GetDocuments()) {
            for (const auto& reference : document->GetPageReferences()) {
                const Size size = reference->GetPage()->GetPageDimensions();
                sizes.emplace(size.width, size.height);
            }
        }
    }
    return sizes;
}

TEST(SheetLayoutRealPages, EveryLayoutKeepsThePagesOnTheSheet)
{
    const auto sizes = SharedPageSizes();
    // The loops below would pass without checking anything if no sizes were found, so the test
    // insists on a varied set first.
    ASSERT_GE(sizes.size(), 4u) << "A4, narrow, landscape and 600 x 800 pages";

    struct Layout
    {
        const char* name;
        void (*set)(XpsEditOption&);
        // Pages that share the sheet with the first one: N - 1 for N-up, one for the booklet, none
        // for scaling.
        std::uint32_t otherPages;
    };
    const Layout layouts[] = {
        {"2-up", [](XpsEditOption& o) { o.nUpSettings.nUpNum = 2; }, 1},
        {"4-up", [](XpsEditOption& o) { o.nUpSettings.nUpNum = 4; }, 3},
        {"16-up",
         [](XpsEditOption& o) {
             o.nUpSettings = {16, NUpPageOrder::DownThenLeft, NUpBorderLine::None};
         },
         15},
        {"booklet", [](XpsEditOption& o) { o.twoSidedBookletOption = TwoSidedBookletOption::Booklet; }, 1},
        {"fit to Letter",
         [](XpsEditOption& o) {
             o.scalingOption.scalingOptionType = ScalingOptionType::FitToPaper;
             // Source width and height, then target width and height, in micrometres. The source
             // stays A4 here whatever size the tested page has.
             o.scalingOption.paperSizeInfo = {210000, 297000, 215900, 279400};
         },
         0},
    };
    for (const auto& [width, height] : sizes) {
        const Size page{width, height};
        // A square page counts as portrait.
        const bool landscape = width > height;
        for (const Layout& layout : layouts) {
            XpsEditOption option;
            layout.set(option);
            option.margin = {423, 423, 423, 423};
            const std::string what =
                std::string(layout.name) + " of " + std::to_string(width) + " x " + std::to_string(height);
            const auto sheet = LayOut(option, page, 1, layout.otherPages, landscape);
            ASSERT_EQ(sheet.cells.size(), layout.otherPages + 1) << what;
            for (const CellLayout& cell : sheet.cells) {
                ASSERT_TRUE(cell.transform.has_value()) << what;
                const PageMargins m = sheet.margins;
                // Taken in the page's own coordinates, from the margins the layout reports,
                // because the cell transform maps from page to sheet.
                const Rect printable{m.left, m.top, width - m.left - m.right, height - m.top - m.bottom};
                EXPECT_TRUE(Inside(MapRect(*cell.transform, printable), sheet.sheetClip, 0.01f)) << what;
            }
            // Containment alone would also hold for a sheet shrunk to nearly nothing, so the
            // shorter output side must stay above one unit.
            EXPECT_GT(std::min(sheet.outputSize.width, sheet.outputSize.height), 1.0f) << what;
        }
    }
}

} // namespace
