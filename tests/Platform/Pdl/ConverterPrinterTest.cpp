// PWG raster for the real printers' attribute sets: the output attributes
// fetched from the printer (ippeveprinter with the set) give the raster type,
// resolution and size of every page header.
#include <gtest/gtest.h>

#include "Platform/Ipp/IppPrintDevice.h"
#include "Platform/Pdl/JobInputs.h"
#include "Platform/Pdl/PdlTestSupport.h"
#include "common/TestPrinter.h"

namespace {

using namespace Platform::Pdl;
using Lumetra::Testing::TestPrinter;

class SharedPrinterRaster : public ::testing::TestWithParam<std::filesystem::path>
{
};

TEST_P(SharedPrinterRaster, HeadersFollowThePrinter)
{
    TestPrinter printer(GetParam());
    const auto attributes = Platform::Ipp::IppPrintDevice(printer.Uri()).GetPrinterAttributes({});
    const PrinterOutputCaps caps = ReadOutputCaps(*attributes);
    ASSERT_FALSE(caps.pwgTypes.empty());
    struct Case
    {
        std::string colour;
        std::vector<std::string> preferred;  // the first one the printer lists is expected
    };
    const Case cases[] = {
        {"Grayscale", {"sgray_8", "black_8", "black_1"}},
        {"Color", {"srgb_8", "sgray_8", "black_8", "black_1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.colour);
        JobSettings settings;
        settings.mediaWidthUm = 210000;
        settings.mediaHeightUm = 297000;
        settings.outputColor = c.colour;
        settings.resolutionX = 600;
        settings.resolutionY = 600;
        const auto pages = Lumetra::Testing::Pdl::ReadPwgRaster(Lumetra::Testing::Pdl::Convert(
            ConversionType::XpsToPwgr, caps, settings, Lumetra::Testing::Pdl::ColouredPages({{794, 1123}}), 14));
        ASSERT_EQ(pages.size(), 1u);
        const auto& header = pages[0].header;
        std::string expected;
        for (const auto& type : c.preferred) {
            if (std::find(caps.pwgTypes.begin(), caps.pwgTypes.end(), type) != caps.pwgTypes.end()) {
                expected = type;
                break;
            }
        }
        ASSERT_FALSE(expected.empty());
        const unsigned bits = expected == "srgb_8" ? 24 : expected == "black_1" ? 1 : 8;
        EXPECT_EQ(header.cupsBitsPerPixel, bits) << expected;
        EXPECT_EQ(header.cupsColorSpace, expected == "srgb_8"    ? CUPS_CSPACE_SRGB
                                         : expected == "sgray_8" ? CUPS_CSPACE_SW
                                                                 : CUPS_CSPACE_K)
            << expected;
        // 600 dpi when listed, else the highest listed up to 600.
        PrinterOutputCaps::Resolution dpi{0, 0};
        for (const auto& r : caps.pwgResolutions) {
            if (r.x <= 600 && r.x > dpi.x) {
                dpi = r;
            }
        }
        EXPECT_EQ(header.HWResolution[0], static_cast<unsigned>(dpi.x));
        // A4 across at that resolution (libcups rounds the points of the paper).
        EXPECT_NEAR(header.cupsWidth, 210.0 / 25.4 * dpi.x, 2.0);
        EXPECT_NEAR(header.cupsHeight, 297.0 / 25.4 * dpi.y, 3.0);
    }
}

// The sets that list PWG raster types.
std::vector<std::filesystem::path> RasterProfiles()
{
    std::vector<std::filesystem::path> profiles;
    for (const auto& profile : TestPrinter::SharedProfiles()) {
        for (const auto& [name, syntax] : Lumetra::Testing::ProfileAttributes(profile)) {
            if (name == "pwg-raster-document-type-supported") {
                profiles.push_back(profile);
                break;
            }
        }
    }
    return profiles;
}

GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(SharedPrinterRaster);
INSTANTIATE_TEST_SUITE_P(Shared, SharedPrinterRaster, ::testing::ValuesIn(RasterProfiles()),
                         Lumetra::Testing::ProfileTestName);

}  // namespace
