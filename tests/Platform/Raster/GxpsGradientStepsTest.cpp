// Gradients drawn for a raster printer: in bands whose channels change
// together, so that scan lines compress, within a level of the smooth
// gradient drawn for a screen or a PDF.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "Platform/Raster/GxpsDocument.h"
#include "Platform/Raster/GxpsPreparation.h"
#include "Platform/Raster/RasterTestSupport.h"
#include "Platform/Raster/Rasterizer.h"
#include "Platform/Xps/XpsPackageGenerator.h"

namespace {

using namespace Lumetra::Testing::Raster;
using Lumetra::Testing::Xps::MinimalPackage;
namespace Raster = Platform::Raster;

constexpr float kDpi = 480.0f;  // 1,000 x 500 pixels of the 200 x 100 page

Raster::Bitmap RenderFor(const std::string& package, Raster::GxpsTarget target)
{
    const auto document = Raster::GxpsDocument::Open(MemFileOf(package), target);
    return Raster::Render(document, 0, {kDpi, 1000, 500});
}

std::string Gradient(const std::string& from, const std::string& to, const std::string& attributes = {})
{
    return "<LinearGradientBrush MappingMode=\"Absolute\" StartPoint=\"0,0\" EndPoint=\"200,0\"" + attributes +
           "><LinearGradientBrush.GradientStops><GradientStop Color=\"" + from +
           "\" Offset=\"0\"/><GradientStop Color=\"" + to +
           "\" Offset=\"1\"/></LinearGradientBrush.GradientStops></LinearGradientBrush>";
}

std::string Band(int top, const std::string& brush)
{
    return "<Path Data=\"M 0," + std::to_string(top) + " L 200," + std::to_string(top) + " 200," +
           std::to_string(top + 20) + " 0," + std::to_string(top + 20) + " Z\"><Path.Fill>" + brush +
           "</Path.Fill></Path>";
}

// Where the pixel along the row differs from the one before it.
int Changes(const Raster::Bitmap& bitmap, std::uint32_t y)
{
    int changes = 0;
    for (std::uint32_t x = 1; x < bitmap.width; ++x) {
        changes += OverWhite(bitmap, x, y) != OverWhite(bitmap, x - 1, y) ? 1 : 0;
    }
    return changes;
}

int LargestDifference(const Raster::Bitmap& a, const Raster::Bitmap& b, std::uint32_t y)
{
    int largest = 0;
    for (std::uint32_t x = 0; x < a.width; ++x) {
        const auto pa = OverWhite(a, x, y);
        const auto pb = OverWhite(b, x, y);
        for (int c = 0; c < 3; ++c) {
            largest = std::max(largest, std::abs(pa[c] - pb[c]));
        }
    }
    return largest;
}

// The page's first element lies over the paper: its translucent gradient is
// drawn in opaque bands of what the paper shows. The others keep within a
// level over whatever lies beneath: over black, over the first band, and an
// opaque gradient.
TEST(GxpsGradientSteps, PrinterBandsStayWithinALevelAndCompress)
{
    const std::string page =
        Band(0, Gradient("#FFFFFFFF", "#33888800")) + "<Path Data=\"M 0,30 L 200,30 200,50 0,50 Z\" Fill=\"#FF000000\"/>" +
        Band(30, Gradient("#80204060", "#80C0A030")) + Band(60, Gradient("#FF102030", "#FF60C0A0"));
    const std::string package = MinimalPackage(page).Build();
    const auto smooth = RenderFor(package, Raster::GxpsTarget::Page);
    const auto banded = RenderFor(package, Raster::GxpsTarget::Printer);
    struct Case
    {
        const char* what;
        std::uint32_t row;
    };
    const Case cases[] = {{"translucent over the paper", 50}, {"translucent over black", 200}, {"opaque", 350}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_LE(LargestDifference(smooth, banded, c.row), 1);
        // Every channel steps at the band edges: at most half the changes
        // along the row of the smooth gradient, whose channels step apart.
        EXPECT_LE(2 * Changes(banded, c.row), Changes(smooth, c.row))
            << Changes(banded, c.row) << " changes against " << Changes(smooth, c.row);
    }
}

// Gradients whose stops or interpolation the bands cannot follow are left as
// they are, and so is markup without gradients.
TEST(GxpsGradientSteps, LeavesWhatItCannotBand)
{
    struct Case
    {
        const char* what;
        std::string content;
        bool stepped;
    };
    const Case cases[] = {
        {"sRGB stops", Band(0, Gradient("#FF000000", "#FFFFFFFF")), true},
        {"scRGB interpolation",
         Band(0, Gradient("#FF000000", "#FFFFFFFF", " ColorInterpolationMode=\"ScRgbLinearInterpolation\"")), false},
        {"an scRGB stop", Band(0, Gradient("sc#1,0,0,0", "#FFFFFFFF")), false},
        {"one colour", Band(0, Gradient("#FF808080", "#FF808080")), true},
        {"no gradient", "<Path Data=\"M 0,0 L 10,0 10,10 Z\" Fill=\"#FF000000\"/>", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string markup = "<FixedPage xmlns=\"http://schemas.microsoft.com/xps/2005/06\" Width=\"200\" "
                                   "Height=\"100\" xml:lang=\"en-US\">" +
                                   c.content + "</FixedPage>";
        EXPECT_EQ(Raster::StepGradients(markup).has_value(), c.stepped);
    }
}

}  // namespace
