// The converter: PDF, PWG raster and PCLm of real and generated documents,
// with the page plan applied, read back with qpdf, poppler and libcups.
#include <gtest/gtest.h>

#include <zlib.h>

#include <regex>
#include <set>

#include "Platform/Pdl/PdlTestSupport.h"
#include "Platform/Raster/RasterTestSupport.h"
#include "Platform/Xps/XpsTestSupport.h"
#include "Platform/Raster/GxpsDocument.h"
#include "Platform/Raster/MemFile.h"
#include "Platform/Raster/Rasterizer.h"
#include "Platform/Storage/AppData.h"
#include "Platform/Xps/XpsError.h"
#include "common/TestEnvironment.h"

namespace {

using namespace Lumetra::Testing;
using namespace Lumetra::Testing::Pdl;
using namespace Platform::Pdl;

std::string ReadAll(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string Inflate(const std::string& data)
{
    std::string out(1u << 20, '\0');
    uLongf size = static_cast<uLongf>(out.size());
    EXPECT_EQ(uncompress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(data.data()),
                         static_cast<uLong>(data.size())), Z_OK);
    out.resize(size);
    return out;
}

// PDF's RunLengthDecode.
std::string RunLengthDecode(const std::string& data)
{
    std::string out;
    for (std::size_t i = 0; i < data.size();) {
        const auto length = static_cast<unsigned char>(data[i++]);
        if (length == 128) {
            break;
        }
        if (length < 128) {
            out.append(data, i, length + 1u);
            i += length + 1u;
        } else {
            out.append(257u - length, data[i++]);
        }
    }
    return out;
}

PrinterOutputCaps ColourRasterCaps()
{
    PrinterOutputCaps caps;
    caps.pwgResolutions = {{100, 100}};
    caps.pwgTypes = {"srgb_8", "sgray_8"};
    caps.pwgSheetBack = "normal";
    caps.pclmResolutions = {{100, 100}};
    return caps;
}

JobSettings ColourA4()
{
    JobSettings settings;
    settings.mediaWidthUm = 210000;
    settings.mediaHeightUm = 297000;
    settings.outputColor = "Color";
    return settings;
}

// The page a raster output page shows: the index of the colour at its centre,
// "B" for white.
std::string Identify(const RasterPage& page)
{
    const auto centre = page.Rgb(page.header.cupsWidth / 2, page.header.cupsHeight / 2);
    if (Near(centre, {255, 255, 255})) {
        return "B";
    }
    for (std::size_t n = 0; n < 16; ++n) {
        if (Near(centre, PageColour(n))) {
            return std::to_string(n + 1);
        }
    }
    return "?";
}

std::string Identify(const std::vector<RasterPage>& pages)
{
    std::string text;
    for (const auto& page : pages) {
        text += (text.empty() ? "" : " ") + Identify(page);
    }
    return text;
}

TEST(Converter, PdfOfARealDocumentKeepsPagesSizesAndLooks)
{
    const auto source = RealDataDir() / "xps" / "four-documents-two-page-sizes.xps";
    const std::string pdf = Convert(ConversionType::XpsToPdf, {}, ColourA4(), ReadAll(source), PageOrdering);
    TemporaryFolder folder;
    WriteFile(folder / "out.pdf", pdf);
    const auto check = RunCommand("qpdf --check " + (folder / "out.pdf").string());
    EXPECT_EQ(check.status, 0) << check.output;
    const auto info = RunCommand("pdfinfo -f 1 -l 13 " + (folder / "out.pdf").string());
    ASSERT_EQ(info.status, 0) << info.output;
    EXPECT_TRUE(std::regex_search(info.output, std::regex("Pages: +13\n"))) << info.output;
    EXPECT_TRUE(std::regex_search(info.output, std::regex("PDF version: +1\\.5"))) << info.output;
    EXPECT_TRUE(std::regex_search(info.output, std::regex("Page +1 size: +297\\.6 x 841\\.92 pts"))) << info.output;
    EXPECT_TRUE(std::regex_search(info.output, std::regex("Page +2 size: +595\\.2 x 841\\.8 pts"))) << info.output;
    EXPECT_TRUE(std::regex_search(info.output, std::regex("Page +4 size: +297\\.6 x 841\\.92 pts"))) << info.output;

    // Each page looks like libgxps's own rendering at 300 dpi: the mean grey of
    // no 32 x 32 block differs by more than 20 levels (glyphs land a pixel or
    // two apart in the two renderers, so single pixels are not compared).
    const std::vector<std::pair<int, int>> sampled{{0, 0}, {1, 0}, {2, 1}, {2, 4}, {3, 0}};  // document, page
    int pageNumber = 0;
    for (const auto& [d, p] : sampled) {
        const int n = (d == 0 ? 0 : d == 1 ? 3 : d == 2 ? 4 : 12) + p + 1;
        SCOPED_TRACE("page " + std::to_string(n));
        const std::string page = std::to_string(n);
        ASSERT_EQ(RunCommand("pdftoppm -r 300 -singlefile -f " + page + " -l " + page + " " + (folder / "out.pdf").string() +
                             " " + (folder / "page").string()).status, 0);
        const Pixmap poppler = ReadPpm(folder / "page.ppm");
        const auto reference = Xps::RenderWithGxps(source, d, p, 300.0 / 96.0);
        ASSERT_TRUE(reference.error.empty()) << reference.error;
        ASSERT_NEAR(poppler.width, reference.width, 2);
        ASSERT_NEAR(poppler.height, reference.height, 2);
        double worst = 0;
        const int width = std::min(poppler.width, reference.width);
        const int height = std::min(poppler.height, reference.height);
        for (int by = 0; by + 32 <= height; by += 32) {
            for (int bx = 0; bx + 32 <= width; bx += 32) {
                double sum = 0;
                for (int y = by; y < by + 32; ++y) {
                    for (int x = bx; x < bx + 32; ++x) {
                        const auto a = poppler.At(x, y);
                        const std::uint32_t b = reference.pixels[std::size_t(y) * reference.width + x];
                        const int grey = (a[0] + a[1] + a[2]) / 3;
                        const int theirs = static_cast<int>(((b >> 16) & 0xFF) + ((b >> 8) & 0xFF) + (b & 0xFF)) / 3;
                        sum += grey - theirs;
                    }
                }
                worst = std::max(worst, std::abs(sum) / 1024);
            }
        }
        EXPECT_LT(worst, 20.0);
        ++pageNumber;
    }
    EXPECT_EQ(pageNumber, 5);
}

// A font that several pages show is embedded once in a PDF, however many
// pages show it: the obfuscated font on every page of a generated job, the
// fonts of a real document.
TEST(Converter, PdfEmbedsEachFontOnce)
{
    auto generated = std::make_shared<Platform::Xps::MemorySink>();
    Lumetra::Testing::Xps::GeneratePackage(generated, 6);
    const struct
    {
        std::string name;
        std::string package;
        int fonts;
    } cases[] = {
        {"generated", std::string(reinterpret_cast<const char*>(generated->Data().data()), generated->Data().size()),
         1},
        {"wpf-cocoa-article-landscape-4p.xps", ReadAll(RealDataDir() / "xps" / "wpf-cocoa-article-landscape-4p.xps"), 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TemporaryFolder folder;
        WriteFile(folder / "out.pdf", Convert(ConversionType::XpsToPdf, {}, ColourA4(), c.package, PageOrdering));
        const auto fonts = RunCommand("pdffonts " + (folder / "out.pdf").string());
        ASSERT_EQ(fonts.status, 0) << fonts.output;
        // A heading, a rule, then a line for each font the PDF holds.
        const auto lines = std::count(fonts.output.begin(), fonts.output.end(), '\n');
        EXPECT_EQ(lines - 2, c.fonts) << fonts.output;
    }
}

TEST(Converter, RasterPagesFollowThePlan)
{
    struct Case
    {
        std::uint32_t operations;
        Duplex duplex;
        int copies;
        bool collated;
        bool reverse;
        std::string expected;
    };
    const Case cases[] = {
        {14, Duplex::OneSided, 2, true, false, "1 2 3 1 2 3"},
        {14, Duplex::OneSided, 2, false, false, "1 1 2 2 3 3"},
        {14, Duplex::TwoSidedLongEdge, 2, true, false, "1 2 3 B 1 2 3 B"},
        {14, Duplex::TwoSidedLongEdge, 2, false, false, "1 2 1 2 3 B 3 B"},
        {2, Duplex::OneSided, 1, false, true, "3 2 1"},
        {2, Duplex::TwoSidedLongEdge, 1, false, true, "3 B 1 2"},
    };
    const std::string package = ColouredPages({{200, 280}, {200, 280}, {200, 280}});
    for (const auto& c : cases) {
        JobSettings settings = ColourA4();
        settings.duplex = c.duplex;
        settings.copies = c.copies;
        settings.collated = c.collated;
        settings.reverseOrder = c.reverse;
        // Pages the size of the paper, so their colour fills the centre.
        settings.mediaWidthUm = 200 * 25400 / 96;
        settings.mediaHeightUm = 280 * 25400 / 96;
        for (auto type : {ConversionType::XpsToPwgr, ConversionType::XpsToPclm}) {
            SCOPED_TRACE("operations " + std::to_string(c.operations) + (type == ConversionType::XpsToPclm ? " PCLm" : " PWG"));
            const std::string output = Convert(type, ColourRasterCaps(), settings, package, c.operations);
            if (type == ConversionType::XpsToPwgr) {
                const auto pages = ReadPwgRaster(output);
                EXPECT_EQ(Identify(pages), c.expected);
                ASSERT_FALSE(pages.empty());
                EXPECT_EQ(pages[0].header.cupsInteger[CUPS_RASTER_PWG_TotalPageCount], pages.size());
                EXPECT_EQ(pages[0].header.NumCopies, 1u);
            } else {
                const std::regex pageObject("/Type /Page ");
                EXPECT_EQ(std::distance(std::sregex_iterator(output.begin(), output.end(), pageObject), std::sregex_iterator()),
                          std::count(c.expected.begin(), c.expected.end(), ' ') + 1);
            }
        }
    }
}

// A landscape page on portrait paper: turned anticlockwise (its top-left
// marker at the bottom left) for Landscape, clockwise (top right) for
// ReverseLandscape; left as it is without the rotation flag.
TEST(Converter, LandscapePagesTurnOntoPortraitPaper)
{
    const std::string package = ColouredPages({{1123, 794}});
    struct Case
    {
        std::uint32_t operations;
        std::string orientation;
        bool portraitOutput;
        double markerX, markerY;  // fraction of the output page where the marker is
    };
    const Case cases[] = {
        {3, "Landscape", true, 0.02, 0.98},
        {3, "ReverseLandscape", true, 0.98, 0.02},
        {14, "Landscape", false, 0.02, 0.02},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.orientation + " operations " + std::to_string(c.operations));
        JobSettings settings = ColourA4();
        settings.orientation = c.orientation;
        const auto pages = ReadPwgRaster(Convert(ConversionType::XpsToPwgr, ColourRasterCaps(), settings, package, c.operations));
        ASSERT_EQ(pages.size(), 1u);
        const auto& page = pages[0];
        EXPECT_EQ(page.header.cupsHeight > page.header.cupsWidth, c.portraitOutput);
        const auto marker = page.Rgb(static_cast<unsigned>(c.markerX * (page.header.cupsWidth - 1)),
                                     static_cast<unsigned>(c.markerY * (page.header.cupsHeight - 1)));
        EXPECT_TRUE(Near(marker, {0, 0, 0})) << marker[0] << "," << marker[1] << "," << marker[2];

        // The PDF takes the turned page's size.
        TemporaryFolder folder;
        WriteFile(folder / "out.pdf", Convert(ConversionType::XpsToPdf, {}, settings, package, c.operations));
        const auto info = RunCommand("pdfinfo " + (folder / "out.pdf").string());
        EXPECT_NE(info.output.find(c.portraitOutput ? "595.5 x 842.25" : "842.25 x 595.5"), std::string::npos) << info.output;
    }
}

// The back side of each sheet is stored as libcups says the printer's
// sheet-back keyword needs it: the marker of page 2 (top left when printed)
// lands where the transform puts it.
TEST(Converter, BackSidesAreStoredForTheSheetBack)
{
    const std::string package = ColouredPages({{200, 280}, {200, 280}});
    struct Case
    {
        Duplex duplex;
        std::string sheetBack;
        bool right, bottom;
    };
    const Case cases[] = {
        {Duplex::TwoSidedLongEdge, "normal", false, false},   {Duplex::TwoSidedLongEdge, "flipped", false, true},
        {Duplex::TwoSidedLongEdge, "rotated", true, true},    {Duplex::TwoSidedLongEdge, "manual-tumble", false, false},
        {Duplex::TwoSidedShortEdge, "normal", false, false},  {Duplex::TwoSidedShortEdge, "flipped", true, false},
        {Duplex::TwoSidedShortEdge, "rotated", false, false}, {Duplex::TwoSidedShortEdge, "manual-tumble", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sheetBack + (c.duplex == Duplex::TwoSidedLongEdge ? " long edge" : " short edge"));
        JobSettings settings = ColourA4();
        settings.mediaWidthUm = 200 * 25400 / 96;
        settings.mediaHeightUm = 280 * 25400 / 96;
        settings.duplex = c.duplex;
        PrinterOutputCaps caps = ColourRasterCaps();
        caps.pwgSheetBack = c.sheetBack;
        const auto pages = ReadPwgRaster(Convert(ConversionType::XpsToPwgr, caps, settings, package, 14));
        ASSERT_EQ(pages.size(), 2u);
        // The front is never transformed.
        EXPECT_TRUE(Near(pages[0].Rgb(5, 5), {0, 0, 0}));
        const auto& back = pages[1];
        const unsigned x = c.right ? back.header.cupsWidth - 6 : 5;
        const unsigned y = c.bottom ? back.header.cupsHeight - 6 : 5;
        EXPECT_TRUE(Near(back.Rgb(x, y), {0, 0, 0}));
    }
}

TEST(Converter, PwgRasterHeadersFollowTheTypeResolutionAndPaper)
{
    const std::string package = ColouredPages({{794, 1123}});
    struct Case
    {
        std::vector<std::string> types;
        std::vector<PrinterOutputCaps::Resolution> resolutions;
        std::string colour;
        std::optional<int> ticketDpi;
        unsigned colourSpace, bitsPerPixel, dpi, width, height;
    };
    const Case cases[] = {
        {{"black_1", "black_8"}, {{300, 300}, {600, 600}}, "Grayscale", 600, CUPS_CSPACE_K, 8, 600, 4960, 7015},
        {{"black_1"}, {{300, 300}, {1200, 1200}}, "Monochrome", {}, CUPS_CSPACE_K, 1, 300, 2480, 3507},
        {{"srgb_8", "sgray_8"}, {{300, 300}}, "Color", 600, CUPS_CSPACE_SRGB, 24, 300, 2480, 3507},
        {{}, {}, "Grayscale", {}, CUPS_CSPACE_SW, 8, 300, 2480, 3507},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.colour + " " + std::to_string(c.dpi));
        PrinterOutputCaps caps;
        caps.pwgTypes = c.types;
        caps.pwgResolutions = c.resolutions;
        caps.pwgSheetBack = "normal";
        caps.pdcRasterTypes = {{"http://schemas.microsoft.com/windows/2003/08/printing/printschemakeywords", "Grayscale", "Sgray_8"}};
        JobSettings settings = ColourA4();
        settings.outputColor = c.colour;
        settings.outputColorNamespace = "http://schemas.microsoft.com/windows/2003/08/printing/printschemakeywords";
        settings.resolutionX = c.ticketDpi;
        settings.resolutionY = c.ticketDpi;
        const auto pages = ReadPwgRaster(Convert(ConversionType::XpsToPwgr, caps, settings, package, 14));
        ASSERT_EQ(pages.size(), 1u);
        EXPECT_EQ(pages[0].header.cupsColorSpace, c.colourSpace);
        EXPECT_EQ(pages[0].header.cupsBitsPerPixel, c.bitsPerPixel);
        EXPECT_EQ(pages[0].header.HWResolution[0], c.dpi);
        EXPECT_EQ(pages[0].header.cupsWidth, c.width);
        EXPECT_EQ(pages[0].header.cupsHeight, c.height);
    }
}

// One-bit output dithers: a 50 % grey area has half of its bits black.
TEST(Converter, BlackOneBitDithersGrey)
{
    const std::string package =
        Xps::MinimalPackage("<Path Data=\"M 0,0 L 200,0 L 200,100 L 0,100 Z\" Fill=\"#FF808080\"/>").Build();
    PrinterOutputCaps caps;
    caps.pwgTypes = {"black_1"};
    caps.pwgResolutions = {{300, 300}};
    JobSettings settings;
    settings.outputColor = "Monochrome";
    const auto pages = ReadPwgRaster(Convert(ConversionType::XpsToPwgr, caps, settings, package, 14));
    ASSERT_EQ(pages.size(), 1u);
    std::size_t black = 0;
    std::size_t total = 0;
    for (unsigned y = 16; y < 256; ++y) {
        for (unsigned x = 16; x < 512; ++x) {
            black += pages[0].Rgb(x, y)[0] == 0 ? 1 : 0;
            ++total;
        }
    }
    EXPECT_NEAR(static_cast<double>(black) / total, 0.5, 0.02);
}

// The printer's raster is drawn aliased: text and shapes meet the paper in one
// step, so a page holds only the colours of its ink and paper and its rows
// compress into long runs. On A4 paper at 300 dpi, a page holding a slanted shape
// and a line of text has each pixel one of the three colours in every 8-bit
// type, and its stream stays within 14 bytes a row in colour and 8 in grey
// (drawn antialiased: some 300 colours, 18 and 9 bytes a row).
TEST(Converter, PwgRasterHoldsOnlyInkAndPaperColoursAndCompresses)
{
    const std::string font = ReadFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    ASSERT_FALSE(font.empty());
    auto zip = Xps::MinimalPackage(
        "<Path Data=\"M 10,5 L 190,15 L 20,55 Z\" Fill=\"#FF2050C0\"/>"
        "<Glyphs FontUri=\"/Resources/DejaVuSans.ttf\" FontRenderingEmSize=\"9\" OriginX=\"8\" "
        "OriginY=\"85\" UnicodeString=\"Cocoa and chocolate, printed at 300 dpi.\" Fill=\"#FF000000\"/>");
    zip.Add("Resources/DejaVuSans.ttf", font);
    const std::string package = zip.Build();
    struct Case
    {
        const char* type;
        const char* colour;
        std::size_t bytesPerRow;
    };
    for (const Case& c :
         {Case{"srgb_8", "Color", 14}, Case{"sgray_8", "Grayscale", 8}, Case{"black_8", "Grayscale", 8}}) {
        SCOPED_TRACE(c.type);
        PrinterOutputCaps caps;
        caps.pwgTypes = {c.type};
        caps.pwgResolutions = {{300, 300}};
        JobSettings settings = ColourA4();
        settings.outputColor = c.colour;
        const std::string stream = Convert(ConversionType::XpsToPwgr, caps, settings, package, 14);
        const auto pages = ReadPwgRaster(stream);
        ASSERT_EQ(pages.size(), 1u);
        const RasterPage& page = pages[0];
        ASSERT_EQ(page.header.cupsHeight, 2480u);
        std::set<std::array<int, 3>> colours;
        std::size_t shape = 0;
        std::size_t text = 0;
        for (unsigned y = 0; y < page.header.cupsHeight; ++y) {
            for (unsigned x = 0; x < page.header.cupsWidth; ++x) {
                const auto rgb = page.Rgb(x, y);
                colours.insert(rgb);
                // The page is centred on the paper: the shape is its one
                // colour, the text its black.
                const bool paper = rgb == std::array<int, 3>{255, 255, 255};
                const bool black = rgb == std::array<int, 3>{0, 0, 0};
                shape += !paper && !black ? 1 : 0;
                text += black ? 1 : 0;
            }
        }
        EXPECT_EQ(colours.size(), 3u);
        EXPECT_GT(shape, 30000u);
        EXPECT_GT(text, 2000u);
        EXPECT_LE(stream.size(), c.bytesPerRow * page.header.cupsHeight);
    }
}

// PCLm: a valid PDF of full-width raster strips of the preferred height and
// nothing else, whose pixels are those of the PWG raster of the same page.
TEST(Converter, PclmIsStripsThatRenderLikeTheRaster)
{
    const std::string package = ReadAll(RealDataDir() / "xps" / "glyphs-opacity-mask-embedded-font.xps");
    JobSettings settings = ColourA4();
    for (const std::string compression : {"flate", "rle"}) {
        SCOPED_TRACE(compression);
        PrinterOutputCaps caps = ColourRasterCaps();
        caps.pclmStripHeight = 32;
        caps.pclmCompressions = {"jpeg", compression};
        const std::string pclm = Convert(ConversionType::XpsToPclm, caps, settings, package, 14);
        EXPECT_EQ(pclm.rfind("%PDF-1.7\n%PCLm 1.0\n", 0), 0u);
        TemporaryFolder folder;
        WriteFile(folder / "out.pdf", pclm);
        const auto check = RunCommand("qpdf --check " + (folder / "out.pdf").string());
        EXPECT_EQ(check.status, 0) << check.output;
        // A4 at 100 dpi: 826 x 1169 pixels, so 37 strips of 32 rows (the last one 17).
        const std::regex strip("/Width 826 /Height (\\d+) /ColorSpace /DeviceRGB /BitsPerComponent 8 /Filter /(\\w+) "
                               "/Length (\\d+) >>\nstream\n");
        std::vector<int> heights;
        std::string decoded;
        for (auto it = std::sregex_iterator(pclm.begin(), pclm.end(), strip); it != std::sregex_iterator(); ++it) {
            heights.push_back(std::stoi((*it)[1]));
            EXPECT_EQ((*it)[2], compression == "flate" ? "FlateDecode" : "RunLengthDecode");
            const std::string data = pclm.substr(it->position() + it->length(), std::stoul((*it)[3]));
            decoded += compression == "flate" ? Inflate(data) : RunLengthDecode(data);
        }
        ASSERT_EQ(heights.size(), 37u);
        EXPECT_EQ(heights.front(), 32);
        EXPECT_EQ(heights.back(), 1169 - 36 * 32);
        EXPECT_EQ(pclm.find("/Font"), std::string::npos);

        // The strips hold exactly the rows of the PWG raster of the same page.
        const auto raster = ReadPwgRaster(Convert(ConversionType::XpsToPwgr, caps, settings, package, 14));
        ASSERT_EQ(raster.size(), 1u);
        ASSERT_EQ(decoded.size(), raster[0].data.size());
        EXPECT_TRUE(std::equal(decoded.begin(), decoded.end(), reinterpret_cast<const char*>(raster[0].data.data())));

        // And poppler draws them where they belong: block means agree.
        ASSERT_EQ(RunCommand("pdftoppm -r 100 " + (folder / "out.pdf").string() + " " + (folder / "page").string()).status, 0);
        const Pixmap rendered = ReadPpm(folder / "page-1.ppm");
        ASSERT_EQ(rendered.width, 826);
        ASSERT_EQ(rendered.height, 1169);
        double worst = 0;
        for (int by = 0; by + 16 <= rendered.height; by += 16) {
            for (int bx = 0; bx + 16 <= rendered.width; bx += 16) {
                double sum = 0;
                for (int y = by; y < by + 16; ++y) {
                    for (int x = bx; x < bx + 16; ++x) {
                        sum += rendered.At(x, y)[1] - raster[0].Rgb(x, y)[1];
                    }
                }
                worst = std::max(worst, std::abs(sum) / 256);
            }
        }
        EXPECT_LT(worst, 12.0);
    }
}

// Dashes come out at their XPS length through every converter.
TEST(Converter, DashedLinesKeepTheirLengthInEveryFormat)
{
    const std::string package = ColouredPages({{200, 100}},
        "<Path Data=\"M 50,60.5 L 190,60.5\" Stroke=\"#FF000000\" StrokeThickness=\"4\" StrokeDashArray=\"2 2\"/>");
    JobSettings settings = ColourA4();
    settings.mediaWidthUm = 200 * 25400 / 96;
    settings.mediaHeightUm = 100 * 25400 / 96;
    PrinterOutputCaps caps = ColourRasterCaps();
    caps.pwgResolutions = {{96, 96}};
    const auto pages = ReadPwgRaster(Convert(ConversionType::XpsToPwgr, caps, settings, package, 14));
    ASSERT_EQ(pages.size(), 1u);
    std::vector<int> runs;
    int run = 0;
    for (unsigned x = 50; x < 190; ++x) {
        if (Near(pages[0].Rgb(x, 60), {0, 0, 0}, 60)) {
            ++run;
        } else if (run > 0) {
            runs.push_back(run);
            run = 0;
        }
    }
    ASSERT_GE(runs.size(), 3u);
    EXPECT_NEAR(runs[0], 8, 1);
    EXPECT_NEAR(runs[1], 8, 1);
}

// A path masked by a tiled VisualBrush, inside a canvas whose clip leaves out
// the page's corner (as the printable area of an N-up sheet does): libgxps
// draws the brush's tile at the origin of the element's space, under the
// clip, so the tile and with it all the masked ink were lost. The stripes of
// the mask come out where they belong, upright and turned, in PWG raster and
// in PDF.
TEST(Converter, TiledVisualMasksSurviveClipsAndQuarterTurns)
{
    // 10 units of ink in every 20 across the square 100,60 - 200,140.
    const std::string package = ColouredPages(
        {{300, 200}},
        "<Canvas Clip=\"M 20,20 L 280,20 280,180 20,180 Z\">"
        "<Path Data=\"M 100,60 L 200,60 200,140 100,140 Z\" "
        "Fill=\"#FF000000\"><Path.OpacityMask><VisualBrush Viewbox=\"0,0,20,20\" Viewport=\"0,0,20,20\" "
        "TileMode=\"Tile\" ViewboxUnits=\"Absolute\" ViewportUnits=\"Absolute\"><VisualBrush.Visual><Path "
        "Data=\"M 0,0 L 10,0 10,20 0,20 Z\" Fill=\"#FF000000\"/></VisualBrush.Visual></VisualBrush>"
        "</Path.OpacityMask></Path></Canvas>");
    JobSettings settings = ColourA4();
    settings.mediaWidthUm = 200 * 25400 / 96;
    settings.mediaHeightUm = 300 * 25400 / 96;
    PrinterOutputCaps caps = ColourRasterCaps();
    caps.pwgResolutions = {{96, 96}};
    const auto background = PageColour(0);
    for (const bool turned : {false, true}) {
        SCOPED_TRACE(turned ? "turned" : "upright");
        const std::uint32_t operations = turned ? PageRotation | PageOrdering : PageOrdering;
        // Where a page point lands on the output: a turned page goes
        // anticlockwise, its top-left corner to the bottom left.
        auto at = [&](int x, int y) { return turned ? std::pair{y, 299 - x} : std::pair{x, y}; };
        auto expectStripes = [&](const std::function<std::array<int, 3>(int, int)>& rgb) {
            for (int x = 105; x < 200; x += 20) {
                for (int y : {70, 100, 130}) {
                    const auto [ix, iy] = at(x, y);
                    const auto [gx, gy] = at(x + 10, y);
                    EXPECT_TRUE(Near(rgb(ix, iy), {0, 0, 0}, 40)) << "ink at " << x << "," << y;
                    EXPECT_TRUE(Near(rgb(gx, gy), background, 40)) << "gap at " << x + 10 << "," << y;
                }
            }
        };

        const auto pages =
            ReadPwgRaster(Convert(ConversionType::XpsToPwgr, caps, settings, package, operations));
        ASSERT_EQ(pages.size(), 1u);
        ASSERT_EQ(pages[0].header.cupsWidth, turned ? 200u : 300u);
        {
            SCOPED_TRACE("PWG raster");
            expectStripes([&](int x, int y) { return pages[0].Rgb(x, y); });
        }

        TemporaryFolder folder;
        WriteFile(folder / "out.pdf", Convert(ConversionType::XpsToPdf, {}, settings, package, operations));
        ASSERT_EQ(RunCommand("pdftoppm -r 96 -singlefile " + (folder / "out.pdf").string() + " " +
                             (folder / "page").string())
                      .status,
                  0);
        const Pixmap pdf = ReadPpm(folder / "page.ppm");
        ASSERT_EQ(pdf.width, turned ? 200 : 300);
        {
            SCOPED_TRACE("PDF");
            expectStripes([&](int x, int y) { return pdf.At(x, y); });
        }
    }
}

// The inked box of a raster page: the first and past-the-last columns and
// rows holding a pixel visibly darker than the paper.
std::array<double, 4> InkBox(const RasterPage& page)
{
    std::array<double, 4> box{1e9, 1e9, -1, -1};
    for (unsigned y = 0; y < page.header.cupsHeight; ++y) {
        for (unsigned x = 0; x < page.header.cupsWidth; ++x) {
            const auto rgb = page.Rgb(x, y);
            if (std::min({rgb[0], rgb[1], rgb[2]}) < 200) {
                box = {std::min<double>(box[0], x), std::min<double>(box[1], y), std::max<double>(box[2], x + 1),
                       std::max<double>(box[3], y + 1)};
            }
        }
    }
    return box;
}

// Real pages on a paper of another size, through both raster writers: a page
// larger than the paper either way is scaled down to fit it whole, and every
// page is centred on the paper, never cut nor placed at its corner. The ink
// lands where the page's own raster (printed on a paper of its own size) puts
// it, scaled and moved so.
TEST(Converter, SheetsThatDoNotFitThePaperAreScaledDownAndEverySheetIsCentred)
{
    struct Case
    {
        const char* file;
        std::int32_t paperWidthUm, paperHeightUm;
        double scale;  // the page on the paper
    };
    const Case cases[] = {
        // A4 on Letter: the page is 17.6 mm longer than the paper.
        {"openxps-flyer-a4.oxps", 215900, 279400, 279.4 / 297.0},
        // 11.3 x 14.7 inches on Letter: a quarter too large either way.
        {"second-set/linear-gradient-larger-than-letter.xps", 215900, 279400, 0.75},
        // 6.25 x 8.33 inches on A4: fits, and is centred at its own size.
        {"dash-styles-600x800.xps", 210000, 297000, 1.0},
    };
    PrinterOutputCaps caps = ColourRasterCaps();
    caps.pwgResolutions = caps.pclmResolutions = {{50, 50}};
    for (const auto& c : cases) {
        const std::string package = ReadAll(RealDataDir() / "xps" / c.file);
        JobSettings own = ColourA4();
        own.mediaWidthUm.reset();
        own.mediaHeightUm.reset();
        const auto alone = ReadPwgRaster(Convert(ConversionType::XpsToPwgr, caps, own, package, 14));
        ASSERT_EQ(alone.size(), 1u) << c.file;
        const auto source = InkBox(alone[0]);
        ASSERT_GT(source[2], source[0]) << c.file << ": the page has ink";
        JobSettings settings = ColourA4();
        settings.mediaWidthUm = c.paperWidthUm;
        settings.mediaHeightUm = c.paperHeightUm;
        for (const auto type : {ConversionType::XpsToPwgr, ConversionType::XpsToPclm}) {
            SCOPED_TRACE(std::string(c.file) + (type == ConversionType::XpsToPwgr ? " as PWG raster" : " as PCLm"));
            std::vector<RasterPage> pages;
            if (type == ConversionType::XpsToPwgr) {
                pages = ReadPwgRaster(Convert(type, caps, settings, package, 14));
            } else {
                TemporaryFolder folder;
                WriteFile(folder / "out.pdf", Convert(type, caps, settings, package, 14));
                ASSERT_EQ(RunCommand("pdftoppm -r 50 -singlefile " + (folder / "out.pdf").string() + " " +
                                     (folder / "page").string()).status, 0);
                const Pixmap pixmap = ReadPpm(folder / "page.ppm");
                RasterPage page;
                page.header.cupsWidth = pixmap.width;
                page.header.cupsHeight = pixmap.height;
                page.header.cupsBitsPerPixel = 24;
                page.header.cupsBytesPerLine = pixmap.width * 3;
                page.data.assign(pixmap.rgb.begin(), pixmap.rgb.end());
                pages.push_back(page);
            }
            ASSERT_EQ(pages.size(), 1u);
            const auto& page = pages[0];
            const double paperW = page.header.cupsWidth;
            const double paperH = page.header.cupsHeight;
            EXPECT_NEAR(paperW, c.paperWidthUm / 25400.0 * 50, 1.5);
            EXPECT_NEAR(paperH, c.paperHeightUm / 25400.0 * 50, 1.5);
            const double offsetX = (paperW - c.scale * alone[0].header.cupsWidth) / 2;
            const double offsetY = (paperH - c.scale * alone[0].header.cupsHeight) / 2;
            const auto ink = InkBox(page);
            for (int k = 0; k < 4; ++k) {
                const double expected = (k % 2 == 0 ? offsetX : offsetY) + c.scale * source[k];
                EXPECT_NEAR(ink[k], expected, 2.5) << "edge " << k << " of the ink";
            }
        }
    }
}

// Pages filled with a VisualBrush given as a StaticResource of the page's
// dictionary, whose visual's paths take their brushes from the same
// dictionary: every page comes out (libgxps alone refuses them), its table
// drawn from the top-left corner of the brush's viewport (an inch in from
// each edge) and inside it.
TEST(Converter, FillsGivenAsStaticResourcesOfThePageAreDrawn)
{
    const std::string package = ReadAll(RealDataDir() / "xps" / "second-set" / "staticresource-fill-landscape-3p.xps");
    PrinterOutputCaps caps = ColourRasterCaps();
    caps.pwgResolutions = {{12, 12}};
    JobSettings settings = ColourA4();
    settings.mediaWidthUm.reset();
    settings.mediaHeightUm.reset();
    const auto pages = ReadPwgRaster(Convert(ConversionType::XpsToPwgr, caps, settings, package, 0));
    ASSERT_EQ(pages.size(), 3u);
    for (std::size_t i = 0; i < pages.size(); ++i) {
        SCOPED_TRACE("page " + std::to_string(i + 1));
        const auto& page = pages[i];
        // 44 x 34 inches at 12 dpi; the viewport runs from 12 to 516 across and 12 to 396 down.
        ASSERT_NEAR(page.header.cupsWidth, 528, 1);
        const auto ink = InkBox(page);
        EXPECT_NEAR(ink[0], 12, 1.5);
        EXPECT_NEAR(ink[1], 12, 1.5);
        EXPECT_LE(ink[2], 517);
        EXPECT_LE(ink[3], 397);
        EXPECT_GT(ink[2] - ink[0], 40) << "the table's columns";
        EXPECT_GT(ink[3] - ink[1], 200) << "the table's rows";
    }
}

// A page whose surface would pass 256 MiB is drawn in bands: the bands join
// without a seam and both far corners land where they belong.
TEST(Converter, LargePagesAreDrawnInBands)
{
    // 1,100 x 450 mm at 300 dpi: 12,992 x 5,315 pixels, 276 MB as one surface.
    const std::string package = ColouredPages(
        {{4158, 1701}}, "<Path Data=\"M 4118,1661 L 4158,1661 L 4158,1701 L 4118,1701 Z\" Fill=\"#FF000000\"/>");
    PrinterOutputCaps caps;
    caps.pwgResolutions = {{300, 300}};
    caps.pwgTypes = {"sgray_8"};
    JobSettings settings;
    settings.outputColor = "Grayscale";
    settings.mediaWidthUm = 1100000;
    settings.mediaHeightUm = 450000;
    const auto pages = ReadPwgRaster(Convert(ConversionType::XpsToPwgr, caps, settings, package, 14));
    ASSERT_EQ(pages.size(), 1u);
    const auto& page = pages[0];
    ASSERT_GT(std::uint64_t{page.header.cupsWidth} * page.header.cupsHeight * 4, 256ull << 20);
    EXPECT_TRUE(Near(page.Rgb(5, 5), {0, 0, 0}));
    EXPECT_TRUE(Near(page.Rgb(page.header.cupsWidth - 6, page.header.cupsHeight - 6), {0, 0, 0}));
    const auto colour = PageColour(0);
    const int grey = (299 * colour[0] + 587 * colour[1] + 114 * colour[2] + 500) / 1000;
    for (unsigned y : {1022u, 1023u, 1024u, 1025u, 4095u, 4096u}) {
        EXPECT_TRUE(Near(page.Rgb(page.header.cupsWidth / 2, y), {grey, grey, grey}, 2)) << "row " << y;
    }
}

// A printer whose only raster resolution makes a page wider than the bound is
// refused before anything is drawn.
TEST(Converter, RefusesRasterPagesBeyondTheBound)
{
    PrinterOutputCaps caps;
    caps.pwgResolutions = {{16000, 16000}};  // A4: 132,283 pixels across, just past 131,072
    caps.pwgTypes = {"sgray_8"};
    JobSettings settings = ColourA4();
    settings.outputColor = "Grayscale";
    for (auto type : {ConversionType::XpsToPwgr, ConversionType::XpsToPclm}) {
        caps.pclmResolutions = caps.pwgResolutions;
        try {
            Convert(type, caps, settings, ColouredPages({{794, 1123}}), 14);
            ADD_FAILURE() << "no error";
        } catch (const Platform::Xps::XpsError& error) {
            EXPECT_EQ(error.Code(), Platform::Xps::Codes::E_FAIL_);
            EXPECT_NE(std::string(error.what()).find("1 to 131072 pixels each way"), std::string::npos) << error.what();
        }
    }
}

// Each page of the article comes out with its own pictures: WPF names the
// resources of every page b0, b1 ..., and page 2's b1 is another picture than
// page 1's. Every raster page looks like libgxps's rendering of that page
// alone, drawn aliased as the raster is.
TEST(Converter, EveryPageDrawsItsOwnResources)
{
    const auto source = RealDataDir() / "xps" / "wpf-cocoa-article-landscape-4p.xps";
    PrinterOutputCaps caps = ColourRasterCaps();
    caps.pwgResolutions = {{48, 48}};
    JobSettings settings;
    settings.outputColor = "Color";
    const auto pages = ReadPwgRaster(Convert(ConversionType::XpsToPwgr, caps, settings, ReadAll(source), 0));
    ASSERT_EQ(pages.size(), 4u);
    for (std::size_t i = 0; i < pages.size(); ++i) {
        SCOPED_TRACE("page " + std::to_string(i + 1));
        const auto alone = Lumetra::Testing::Xps::RenderWithGxps(source, 0, static_cast<int>(i), 0.5, true);
        ASSERT_EQ(alone.error, "");
        const RasterPage& page = pages[i];
        const double difference = Raster::LargestBlockDifference(
            std::min<std::uint32_t>(page.header.cupsWidth, static_cast<std::uint32_t>(alone.width)),
            std::min<std::uint32_t>(page.header.cupsHeight, static_cast<std::uint32_t>(alone.height)), 16,
            [&](std::uint32_t x, std::uint32_t y) { return page.Rgb(x, y); },
            [&](std::uint32_t x, std::uint32_t y) {
                const std::uint32_t argb =
                    alone.pixels[std::size_t{y} * static_cast<std::size_t>(alone.width) + x];
                return std::array<int, 3>{static_cast<int>((argb >> 16) & 0xFF),
                                          static_cast<int>((argb >> 8) & 0xFF),
                                          static_cast<int>(argb & 0xFF)};
            });
        EXPECT_LE(difference, 12.0);
    }
}

// A page without a usable size, printed without a paper in the ticket, has no
// paper to be rastered on: refused with that reason (libcups has none of its
// own to give).
TEST(Converter, RasterPageWithoutAUsableSizeOrAPaperIsRefused)
{
    // 10^8 units high: more hundredths of a millimetre than libcups takes.
    auto zip = Lumetra::Testing::Xps::MinimalPackage("<Path Data=\"M 0,0 L 200,0\" Stroke=\"#FF000000\"/>");
    std::string& page = zip.Items().back().data;
    page.replace(page.find("Height=\"100\""), 12, "Height=\"100000000\"");
    const std::string package = zip.Build();
    PrinterOutputCaps caps = ColourRasterCaps();
    JobSettings settings;
    settings.outputColor = "Grayscale";
    for (auto type : {ConversionType::XpsToPwgr, ConversionType::XpsToPclm}) {
        try {
            Convert(type, caps, settings, package, 14);
            ADD_FAILURE() << "no error";
        } catch (const Platform::Xps::XpsError& error) {
            EXPECT_EQ(error.Code(), Platform::Xps::Codes::E_FAIL_);
            EXPECT_NE(std::string(error.what()).find("no paper size"), std::string::npos) << error.what();
        }
    }
}

TEST(Converter, InputThatIsNotAPackageWritesNothing)
{
    for (auto type : {ConversionType::XpsToPdf, ConversionType::XpsToPwgr, ConversionType::XpsToPclm}) {
        Converter converter(type, std::make_shared<PrinterOutputCaps>());
        StringInput input("this is not a package");
        Platform::Xps::MemorySink sink;
        try {
            converter.ConvertPdl(JobSettings{}, input, sink, 14);
            ADD_FAILURE() << "no error";
        } catch (const Platform::Xps::XpsError& error) {
            EXPECT_EQ(error.Code(), Platform::Xps::Codes::OPC_E_ZIP_MISSING_END_OF_CENTRAL_DIRECTORY) << error.what();
        }
        EXPECT_TRUE(sink.Data().empty());
    }
}

// The job waits in a spool file in the app's temporary folder while it is
// converted, never in memory, and the file is gone when the conversion ends:
// done, refused as no package, or failed by its output.
TEST(Converter, TheJobIsSpooledToTheTemporaryFolderAndTheFileGoesWithTheConversion)
{
    const auto folder = Platform::Storage::AppData::TemporaryFolder();
    auto spoolFiles = [&] {
        std::vector<std::filesystem::path> found;
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
            if (entry.path().filename().string().starts_with(std::string(".") + Converter::kSpoolStem + "-")) {
                found.push_back(entry.path());
            }
        }
        return found;
    };
    // Looks into the folder when the first output arrives, then fails if asked.
    struct WatchingSink : Platform::Xps::SequentialSink
    {
        std::function<std::vector<std::filesystem::path>()> look;
        bool fail = false;
        std::vector<std::filesystem::path> seen;
        std::uintmax_t seenSize = 0;
        std::string firstBytes;
        bool looked = false;
        void Write(std::span<const std::byte> bytes) override
        {
            if (!looked) {
                seen = look();
                seenSize = seen.empty() ? 0 : std::filesystem::file_size(seen[0]);
                looked = true;
            }
            if (fail) {
                Platform::Xps::Fail(Platform::Xps::Codes::E_FAIL_, "the printer went away");
            }
            firstBytes.append(reinterpret_cast<const char*>(bytes.data()), std::min<std::size_t>(bytes.size(), 5));
        }
        void Close() override {}
    };
    const std::string package = ColouredPages({{816, 1056}, {816, 1056}});
    for (const bool fail : {false, true}) {
        SCOPED_TRACE(fail ? "output fails" : "done");
        Converter converter(ConversionType::XpsToPdf, std::make_shared<PrinterOutputCaps>());
        StringInput input(package);
        WatchingSink sink;
        sink.look = spoolFiles;
        sink.fail = fail;
        if (fail) {
            EXPECT_THROW(converter.ConvertPdl(JobSettings{}, input, sink, 0), Platform::Xps::XpsError);
        } else {
            converter.ConvertPdl(JobSettings{}, input, sink, 0);
            EXPECT_EQ(sink.firstBytes.substr(0, 5), "%PDF-");
        }
        ASSERT_EQ(sink.seen.size(), 1u);
        EXPECT_EQ(sink.seenSize, package.size());
        EXPECT_TRUE(spoolFiles().empty());
    }
    StringInput notAPackage("this is not a package");
    Platform::Xps::MemorySink sink;
    EXPECT_THROW(Converter(ConversionType::XpsToPwgr, std::make_shared<PrinterOutputCaps>())
                     .ConvertPdl(JobSettings{}, notAPackage, sink, 0),
                 Platform::Xps::XpsError);
    EXPECT_TRUE(spoolFiles().empty());
}

}  // namespace
