// The rasteriser: pages of the object model and of packages rendered with
// libgxps into premultiplied BGRA bitmaps of the size asked for, with the
// dashes of stroked paths at the length XPS gives them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <regex>

#include <unistd.h>

#include "Platform/Imaging/Imaging.h"
#include "Platform/Raster/GxpsDocument.h"
#include "Platform/Raster/GxpsPreparation.h"
#include "Platform/Raster/RasterTestSupport.h"
#include "Platform/Xps/XpsError.h"
#include "Platform/Xps/XpsFactory.h"
#include "Platform/Xps/XpsPackageWriter.h"
#include "Platform/Xps/XpsPage.h"
#include "Platform/Xps/XpsTestSupport.h"
#include "common/TestEnvironment.h"

namespace {

using namespace Lumetra::Testing::Raster;
using Lumetra::Testing::Xps::MinimalPackage;
namespace Raster = Platform::Raster;

Raster::Bitmap RenderFirstPage(const std::string& package, float dpi = 96.0f)
{
    const auto document = Raster::GxpsDocument::Open(MemFileOf(package));
    const auto size = document.PageSize(0);
    return Raster::Render(document, 0,
                          {dpi, static_cast<std::uint32_t>(size.width * dpi / 96.0f),
                           static_cast<std::uint32_t>(size.height * dpi / 96.0f)});
}

// XPS gives dash lengths, gaps and the dash offset in multiples of the stroke
// thickness: a dash "2" of a line 3 units thick is 6 units long.
TEST(Rasterizer, DashesAreMultiplesOfTheStrokeThickness)
{
    struct Case
    {
        double thickness;
        std::string dashes;
        std::string offset;
        std::vector<int> expectedRuns;  // the first runs, in pixels at 96 dpi
    };
    const Case cases[] = {
        {3, "2 2", "", {6, 6, 6}},
        {5, "2 1", "", {10, 10, 10}},
        {4, "3 1", "1", {8, 12, 12}},  // starts one thickness into the first dash
        {1, "4 4", "", {4, 4, 4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("thickness " + std::to_string(c.thickness) + ", dashes \"" + c.dashes + "\"");
        std::string path = "<Path Data=\"M 20,50.5 L 190,50.5\" Stroke=\"#FF000000\" StrokeThickness=\"" +
                           std::to_string(c.thickness) + "\" StrokeDashArray=\"" + c.dashes + "\"" +
                           (c.offset.empty() ? "" : " StrokeDashOffset=\"" + c.offset + "\"") + "/>";
        const auto bitmap = RenderFirstPage(MinimalPackage(path).Build());
        auto runs = InkRuns(bitmap, 50, 20, 190);
        ASSERT_GE(runs.size(), c.expectedRuns.size());
        runs.resize(c.expectedRuns.size());
        for (std::size_t i = 0; i < runs.size(); ++i) {
            EXPECT_NEAR(runs[i], c.expectedRuns[i], 1) << "run " << i + 1;
        }
    }
}

// The page of the object model goes through the same correction: its dashes
// are multiples of the thickness too.
TEST(Rasterizer, ObjectModelPageKeepsDashLengths)
{
    using namespace Platform::Xps;
    Factory factory;
    auto page = factory.CreatePage(Size{200, 100}, "en-US", PartUri::Parse("/Documents/1/Pages/1.fpage"));
    auto path = factory.CreatePath();
    auto geometry = factory.CreateGeometry();
    auto figure = factory.CreateGeometryFigure(Point{20, 50});
    figure->SetSegments({SegmentType::Line}, {190, 50}, {true});
    geometry->GetFigures().Append(figure);
    path->SetGeometryLocal(geometry);
    path->SetStrokeBrushLocal(factory.CreateSolidColorBrush(Color::FromArgb(0xFF000000u)));
    path->SetStrokeThickness(4);
    path->GetStrokeDashes().Append(Dash{2, 2});
    page->GetVisuals().Append(path);

    const auto bitmap = Raster::Render(*page, {96.0f, 200, 100});
    auto runs = InkRuns(bitmap, 50, 20, 190);
    ASSERT_GE(runs.size(), 3u);
    EXPECT_NEAR(runs[0], 8, 1);
    EXPECT_NEAR(runs[1], 8, 1);
}

TEST(Rasterizer, ScalesOnlyDashedPathsThatAreNotOneUnitThick)
{
    EXPECT_FALSE(Raster::ScaleStrokeDashes("<Path StrokeThickness=\"3\"/>"));
    EXPECT_FALSE(Raster::ScaleStrokeDashes("<Path StrokeDashArray=\"1 2\"/>"));
    EXPECT_FALSE(Raster::ScaleStrokeDashes("<Path StrokeDashArray=\"a b\" StrokeThickness=\"2\"/>"));
    EXPECT_FALSE(Raster::ScaleStrokeDashes("StrokeDashArray but not XML <"));
    // A path 0 thick (in dash-styles-600x800.xps) keeps its dashes: scaled to
    // 0 they would make cairo refuse the page.
    EXPECT_FALSE(Raster::ScaleStrokeDashes("<Path StrokeDashArray=\"1 2\" StrokeThickness=\"0.0\"/>"));
    const auto scaled = Raster::ScaleStrokeDashes(
        "<Canvas xmlns=\"http://schemas.microsoft.com/xps/2005/06\"><Path StrokeThickness=\"2.5\" "
        "StrokeDashArray=\"1 0.5\" StrokeDashOffset=\"2\"/></Canvas>");
    ASSERT_TRUE(scaled);
    EXPECT_NE(scaled->find("StrokeDashArray=\"2.5 1.25\""), std::string::npos) << *scaled;
    EXPECT_NE(scaled->find("StrokeDashOffset=\"5\""), std::string::npos) << *scaled;
}

// libgxps draws a glyph run's italic simulation but not its bold one (nor a
// bold italic); the runs it is handed draw them all: a bold run carries more
// ink, an italic run leans right by about 20 degrees (the top of a stem lies
// further right than its foot), whatever the run's own transform, and a
// translucent bold run keeps its own transparency.
TEST(Rasterizer, GlyphRunsShowTheirBoldAndItalicSimulations)
{
    const std::string font = Lumetra::Testing::ReadFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    ASSERT_FALSE(font.empty());
    struct Drawn
    {
        std::size_t ink = 0;
        double lean = 0;   // mean x of the ink at y 30 less that at y 76
        int mostAlpha = 0; // the largest alpha of the page
    };
    // Three "l" of 80 units on the baseline y 80: stems from y 19 to 80.
    auto draw = [&](const std::string& attributes, const std::string& children = {}) {
        const std::string run = "<Glyphs FontUri=\"/Resources/DejaVuSans.ttf\" FontRenderingEmSize=\"80\" "
                                "OriginX=\"40\" OriginY=\"80\" UnicodeString=\"lll\" " +
                                attributes + (children.empty() ? "/>" : ">" + children + "</Glyphs>");
        auto zip = MinimalPackage(run);
        zip.Add("Resources/DejaVuSans.ttf", font);
        const auto bitmap = RenderFirstPage(zip.Build());
        Drawn drawn;
        auto meanX = [&](std::uint32_t y) {
            double sum = 0, count = 0;
            for (std::uint32_t x = 0; x < bitmap.width; ++x) {
                if (Alpha(bitmap, x, y) > 64) {
                    sum += x;
                    ++count;
                }
            }
            return count > 0 ? sum / count : 0.0;
        };
        for (std::uint32_t y = 0; y < bitmap.height; ++y) {
            for (std::uint32_t x = 0; x < bitmap.width; ++x) {
                drawn.ink += Alpha(bitmap, x, y) > 64 ? 1 : 0;
                drawn.mostAlpha = std::max<int>(drawn.mostAlpha, Alpha(bitmap, x, y));
            }
        }
        drawn.lean = meanX(30) - meanX(76);
        return drawn;
    };
    const Drawn regular = draw("Fill=\"#FF000000\"");
    ASSERT_GT(regular.ink, 500u);
    EXPECT_NEAR(regular.lean, 0, 1);

    const double italicLean = std::tan(20 * std::numbers::pi / 180) * (76 - 30);
    struct Case
    {
        const char* name;
        std::string attributes;
        std::string children;
        bool bold;
        bool italic;
        int mostAlpha;
    };
    const Case cases[] = {
        {"italic", "StyleSimulations=\"ItalicSimulation\" Fill=\"#FF000000\"", "", false, true, 255},
        {"bold", "StyleSimulations=\"BoldSimulation\" Fill=\"#FF000000\"", "", true, false, 255},
        {"bold italic", "StyleSimulations=\"BoldItalicSimulation\" Fill=\"#FF000000\"", "", true, true, 255},
        {"bold italic, moved by its transform, half transparent",
         "StyleSimulations=\"BoldItalicSimulation\" RenderTransform=\"1,0,0,1,30,0\" Fill=\"#80000000\" "
         "Name=\"run\"",
         "", true, true, 128},
        {"bold italic with a transform element and a fill element", "StyleSimulations=\"BoldItalicSimulation\"",
         "<Glyphs.RenderTransform><MatrixTransform Matrix=\"1,0,0,1,30,0\"/></Glyphs.RenderTransform>"
         "<Glyphs.Fill><SolidColorBrush Color=\"#FF000000\"/></Glyphs.Fill>",
         true, true, 255},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Drawn drawn = draw(c.attributes, c.children);
        if (c.bold) {
            EXPECT_GT(drawn.ink, regular.ink * 1.15);
        } else {
            EXPECT_NEAR(static_cast<double>(drawn.ink), static_cast<double>(regular.ink), regular.ink * 0.05);
        }
        EXPECT_NEAR(drawn.lean, c.italic ? italicLean : 0.0, 2.0);
        EXPECT_NEAR(drawn.mostAlpha, c.mostAlpha, 2);
    }
}

// A VisualBrush opacity mask whose element has its origin where a clip hides
// it (libgxps drew the brush's tile there, so the mask came out empty): the
// stripes of the mask show, in phase, whatever form the transforms take and
// whether the mask is on a path or a canvas.
TEST(Rasterizer, VisualMasksShowWhereTheElementOriginIsClipped)
{
    // Stripes 10 wide every 20, shifted 5 by the brush's transform.
    const std::string brush =
        "<VisualBrush Viewbox=\"0,0,20,20\" Viewport=\"0,0,20,20\" TileMode=\"Tile\" "
        "ViewboxUnits=\"Absolute\" ViewportUnits=\"Absolute\" %T><VisualBrush.Visual>"
        "<Path Data=\"M 0,0 L 10,0 10,20 0,20 Z\" Fill=\"#FF000000\"/></VisualBrush.Visual>%P"
        "</VisualBrush>";
    auto brushWith = [&](const std::string& attribute, const std::string& property) {
        std::string text = brush;
        text.replace(text.find("%T"), 2, attribute);
        text.replace(text.find("%P"), 2, property);
        return text;
    };
    const std::string shifted = brushWith("Transform=\"1,0,0,1,5,0\"", "");
    const std::string square = "Data=\"M 20,5 L 95,5 95,40 20,40 Z\" Fill=\"#FF000000\"";
    // The square lands at 50,20 - 200,90 through the scale by 2; the clip
    // leaves out the brush's tile at 10,10 - 50,50.
    auto clipped = [](const std::string& content) {
        return "<Canvas Clip=\"M 55,15 L 200,15 200,100 55,100 Z\">" + content + "</Canvas>";
    };
    const std::pair<const char*, std::string> cases[] = {
        {"attributes", clipped("<Canvas RenderTransform=\"2,0,0,2,10,10\"><Path " + square +
                               "><Path.OpacityMask>" + shifted + "</Path.OpacityMask></Path></Canvas>")},
        {"property elements",
         clipped("<Canvas><Canvas.RenderTransform><MatrixTransform "
                 "Matrix=\"2,0,0,2,10,10\"/></Canvas.RenderTransform>"
                 "<Path " +
                 square + "><Path.OpacityMask>" +
                 brushWith("", "<VisualBrush.Transform><MatrixTransform Matrix=\"1,0,0,1,5,0\"/>"
                               "</VisualBrush.Transform>") +
                 "</Path.OpacityMask></Path></Canvas>")},
        {"transform on the masked path",
         clipped("<Path RenderTransform=\"2,0,0,2,10,10\" " + square + "><Path.OpacityMask>" + shifted +
                 "</Path.OpacityMask></Path>")},
        {"masked canvas", clipped("<Canvas RenderTransform=\"2,0,0,2,10,10\"><Canvas.OpacityMask>" + shifted +
                                  "</Canvas.OpacityMask><Path " + square + "/></Canvas>")},
    };
    for (const auto& [name, content] : cases) {
        SCOPED_TRACE(name);
        const auto bitmap = RenderFirstPage(MinimalPackage(content).Build());
        for (std::uint32_t x = 70; x < 200; x += 40) {
            EXPECT_GT(Alpha(bitmap, x, 50), 200) << "ink at " << x;
            if (x + 20 < 200) {
                EXPECT_LT(Alpha(bitmap, x + 20, 50), 50) << "gap at " << x + 20;
            }
        }
        EXPECT_LT(Alpha(bitmap, 30, 30), 50) << "the tile's old place stays empty";
    }
}

// Arcs, VisualBrush masks whose viewbox does not start at 0,0, and masks in
// the visual of a mask draw as XPS means them (libgxps drew no arc, mapped
// such a viewbox with its offset unscaled, and cut a mask's tile inside a
// visual away with everything it masked): each page shows the expected
// picture, given as whether a point of the page is inked, at every pixel not
// within 2 units of an edge.
TEST(Rasterizer, ArcsAndMasksInsideMasksDrawTheirExpectedPicture)
{
    const auto within = [](double x, double y, double cx, double cy, double r) {
        return std::hypot(x - cx, y - cy) - r;
    };
    // A disc of radius 30 about 50,50 as two half-turn arcs.
    const std::string disc = "M 20,50 A 30,30 0 1 1 80,50 A 30,30 0 1 1 20,50 Z";
    const auto discInk = [&](double x, double y) { return within(x, y, 50, 50, 30); };
    // The square 0,0 - 100,100 in blue, masked by the visual's 100,100 -
    // 300,300 drawn at half size.
    const auto masked = [](const std::string& visual) {
        return "<Path Fill=\"#FF0000FF\" Data=\"M 0,0 L 100,0 100,100 0,100 Z\"><Path.OpacityMask>"
               "<VisualBrush Viewbox=\"100,100,200,200\" Viewport=\"0,0,100,100\" TileMode=\"None\" "
               "ViewboxUnits=\"Absolute\" ViewportUnits=\"Absolute\"><VisualBrush.Visual>" +
               visual + "</VisualBrush.Visual></VisualBrush></Path.OpacityMask></Path>";
    };
    struct Case
    {
        const char* name;
        std::string content;
        // Below 0 where the page is inked, above 0 where it is not: the
        // distance to the nearest edge, or about it.
        std::function<double(double, double)> ink;
    };
    const Case cases[] = {
        {"arcs in a path's data", "<Path Fill=\"#FF000000\" Data=\"" + disc + "\"/>", discInk},
        {"arc segment elements",
         "<Path Fill=\"#FF000000\"><Path.Data><PathGeometry><PathFigure StartPoint=\"20,50\" IsClosed=\"true\">"
         "<PolyLineSegment Points=\"20,50\"/>"
         "<ArcSegment Point=\"80,50\" Size=\"30,30\" RotationAngle=\"0\" IsLargeArc=\"true\" "
         "SweepDirection=\"Clockwise\"/><ArcSegment Point=\"20,50\" Size=\"30,30\" RotationAngle=\"0\" "
         "IsLargeArc=\"false\" SweepDirection=\"Clockwise\"/></PathFigure></PathGeometry></Path.Data></Path>",
         discInk},
        {"a ring of arcs as a clip",
         "<Path Fill=\"#FF000000\" Data=\"M 0,0 L 100,0 100,100 0,100 Z\" Clip=\"" + disc +
             " M 30,50 A 20,20 0 1 1 70,50 A 20,20 0 1 1 30,50 Z\"/>",
         [&](double x, double y) { return std::max(discInk(x, y), -within(x, y, 50, 50, 20)); }},
        {"an elliptic quarter turned by its rotation",
         "<Path Fill=\"#FF000000\" Data=\"M 50,50 L 50,10 A 40,20 90 0 1 70,50 Z\"/>",
         [](double x, double y) {
             // A quarter of the ellipse of half-axes 20 (across) and 40 (down) about 50,50.
             const double outside = std::hypot((x - 50) / 20, (y - 50) / 40) - 1;
             return std::max({outside * 20, 50 - x, y - 50});
         }},
        {"a mask whose viewbox does not start at 0,0",
         masked("<Path Fill=\"#FF000000\" Data=\"M 100,100 L 200,100 200,300 100,300 Z\"/>"),
         [](double x, double y) { return std::max({x - 50, -x, -y, y - 100}); }},
        {"a mask inside a mask's visual",
         // The visual's square is masked by discs of radius 20 every 40,
         // which the outer mask shows at half size: discs of radius 10
         // about every multiple of 20.
         masked("<Path Fill=\"#FF000000\" Data=\"M 100,100 L 300,100 300,300 100,300 Z\"><Path.OpacityMask>"
                "<VisualBrush Viewbox=\"0,0,40,40\" Viewport=\"0,0,40,40\" TileMode=\"Tile\" "
                "ViewboxUnits=\"Absolute\" ViewportUnits=\"Absolute\"><VisualBrush.Visual>"
                "<Path Fill=\"#FF000000\" Data=\"M 0,20 A 20,20 0 1 1 40,20 A 20,20 0 1 1 0,20 Z\"/>"
                "</VisualBrush.Visual></VisualBrush></Path.OpacityMask></Path>"),
         [&](double x, double y) {
             const double disc = within(x, y, std::round(x / 20) * 20, std::round(y / 20) * 20, 10);
             return std::max({disc, -x, x - 100, -y, y - 100});
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto bitmap = RenderFirstPage(MinimalPackage(c.content).Build());
        int wrong = 0;
        for (std::uint32_t y = 0; y < bitmap.height; ++y) {
            for (std::uint32_t x = 0; x < bitmap.width; ++x) {
                const double distance = c.ink(x + 0.5, y + 0.5);
                if (std::abs(distance) < 2) {
                    continue;
                }
                const bool inked = Alpha(bitmap, x, y) > 127;
                if (inked != (distance < 0) && ++wrong <= 5) {
                    ADD_FAILURE() << (inked ? "ink" : "no ink") << " at " << x << "," << y;
                }
            }
        }
        EXPECT_EQ(wrong, 0);
    }
}

// The bitmap has exactly the size asked for, BGRA premultiplied over
// transparent pixels; aliased rendering leaves no grey.
TEST(Rasterizer, BitmapHasTheRequestedSizeAndModes)
{
    const std::string package =
        MinimalPackage("<Path Data=\"M 10,10 L 150,80 L 30,90 Z\" Fill=\"#800000FF\"/>").Build();
    const auto document = Raster::GxpsDocument::Open(MemFileOf(package));
    for (auto mode : {Raster::RenderingMode::Aliased, Raster::RenderingMode::Antialiased}) {
        const auto bitmap = Raster::Render(document, 0, {150.0f, 312, 156, mode, mode});
        ASSERT_EQ(bitmap.width, 312u);
        ASSERT_EQ(bitmap.height, 156u);
        ASSERT_GE(bitmap.stride, 312u * 4);
        EXPECT_EQ(bitmap.dpi, 150.0f);
        EXPECT_EQ(Alpha(bitmap, 0, 0), 0);
        // Inside the triangle: blue at half alpha, premultiplied.
        const std::uint8_t* pixel = &bitmap.pixels[std::size_t{60} * bitmap.stride + 100 * 4];
        EXPECT_NEAR(pixel[0], 128, 1);
        EXPECT_EQ(pixel[1], 0);
        EXPECT_EQ(pixel[2], 0);
        EXPECT_NEAR(pixel[3], 128, 1);
        std::size_t partial = 0;
        for (std::uint32_t y = 0; y < bitmap.height; ++y) {
            for (std::uint32_t x = 0; x < bitmap.width; ++x) {
                const auto a = Alpha(bitmap, x, y);
                partial += (a != 0 && (a < 127 || a > 129)) ? 1 : 0;
            }
        }
        if (mode == Raster::RenderingMode::Aliased) {
            EXPECT_EQ(partial, 0u);
        } else {
            EXPECT_GT(partial, 0u);
        }
    }
}

// A picture is drawn whatever its part name holds: the watermark pictures are
// named after the moment they were made, with commas ("2026,12,19-6,4,33-...").
TEST(Rasterizer, PicturesWhoseNamesHoldCommasAreDrawn)
{
    Platform::Imaging::Bitmap black{20, 20, Platform::Imaging::PixelFormat::Bgra8, 80, {}};
    black.pixels.assign(80 * 20, std::byte{0});
    for (std::size_t i = 3; i < black.pixels.size(); i += 4) {
        black.pixels[i] = std::byte{0xff};
    }
    const auto png = Platform::Imaging::EncodePng(black);
    const std::string bytes(reinterpret_cast<const char*>(png.data()), png.size());
    for (const std::string name : {"picture.png", "2026,12,19-6,4,33-0002-Office-OriginFirst.png"}) {
        SCOPED_TRACE(name);
        auto zip = MinimalPackage("<Path Data=\"M 0,0 L 200,0 200,100 0,100 Z\"><Path.Fill><ImageBrush ImageSource=\"../../../" +
                                  name +
                                  "\" Viewbox=\"0,0,20,20\" Viewport=\"0,0,200,100\" ViewboxUnits=\"Absolute\" "
                                  "ViewportUnits=\"Absolute\"/></Path.Fill></Path>");
        zip.Add(name, bytes);
        zip.Add("Documents/1/Pages/_rels/1.fpage.rels",
                "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                "<Relationship Type=\"http://schemas.microsoft.com/xps/2005/06/required-resource\" Target=\"../../../" +
                    name + "\" Id=\"R0\"/></Relationships>");
        const auto bitmap = RenderFirstPage(zip.Build());
        EXPECT_EQ(Alpha(bitmap, 100, 50), 255) << "the picture covers the page";
    }
}

TEST(Rasterizer, RefusesSizesAndPackagesItCannotRender)
{
    const auto document = Raster::GxpsDocument::Open(MemFileOf(MinimalPackage("").Build()));
    auto codeOf = [](auto&& action) -> std::string {
        try {
            action();
        } catch (const Platform::Xps::XpsError& error) {
            return Platform::Xps::HResultText(error.Code()) + " " + error.what();
        }
        return "no error";
    };
    // Just past the bound: refused before anything is allocated.
    EXPECT_NE(codeOf([&] { Raster::Render(document, 0, {96.0f, 1u << 14, (1u << 14) + 1}); }).find("0x80004005"), std::string::npos);
    EXPECT_NE(codeOf([&] { Raster::Render(document, 0, {96.0f, 0, 10}); }).find("0x80004005"), std::string::npos);
    EXPECT_NE(codeOf([&] { Raster::Render(document, 1, {96.0f, 10, 10}); }).find("no page 2"), std::string::npos);
    EXPECT_NE(codeOf([&] { Raster::GxpsDocument::Open(MemFileOf(std::string("not a package"))); }).find("0x8051100F"),
              std::string::npos);
}

namespace {

// A stream of n bytes 'x'.
struct Repeated : Platform::Xps::InputStream
{
    std::size_t left;
    explicit Repeated(std::size_t n) : left(n) {}
    std::size_t Read(std::span<std::byte> out) override
    {
        const std::size_t n = std::min(out.size(), left);
        std::fill_n(out.begin(), n, std::byte{'x'});
        left -= n;
        return n;
    }
};

} // namespace

// Spooling keeps at most the bound: a stream one byte longer fails with
// E_OUTOFMEMORY.
TEST(Rasterizer, SpoolingStopsAtTheBound)
{
    Repeated fits(300000);
    EXPECT_EQ(Raster::MemFile::Spool(fits, 300000, "fits")->Size(), 300000u);
    Repeated over(300001);
    try {
        Raster::MemFile::Spool(over, 300000, "too long");
        ADD_FAILURE() << "no error";
    } catch (const Platform::Xps::XpsError& error) {
        EXPECT_EQ(error.Code(), Platform::Xps::Codes::E_OUTOFMEMORY_);
        EXPECT_NE(std::string(error.what()).find("too long"), std::string::npos) << error.what();
    }
}

// A spool file on disk lives in its folder under the name of the app's
// temporary files (".<stem>-<n>.<process>.<thread>.tmp", which the next run
// sweeps when its process died), holds what was spooled, and is gone when the
// object goes or when spooling fails.
TEST(Rasterizer, SpoolFilesLiveInTheirFolderAndGoWithTheirObject)
{
    Lumetra::Testing::TemporaryFolder root;
    const auto folder = root / "not yet made";
    auto entries = [&] {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            names.push_back(entry.path().filename().string());
        }
        return names;
    };
    {
        Repeated fits(300000);
        const auto spooled = Raster::MemFile::Spool(fits, 300000, folder, "job");
        EXPECT_EQ(spooled->Size(), 300000u);
        const auto names = entries();
        ASSERT_EQ(names.size(), 1u);
        const std::string expected =
            "^\\.job-[0-9]+\\." + std::to_string(::getpid()) + "\\." + std::to_string(::gettid()) + "\\.tmp$";
        EXPECT_TRUE(std::regex_match(names[0], std::regex(expected))) << names[0];
        EXPECT_EQ(spooled->DiskPath(), folder / names[0]);
        EXPECT_EQ(std::filesystem::file_size(spooled->DiskPath()), 300000u);
        // Two spool files of one thread never share a name.
        Repeated again(10);
        const auto second = Raster::MemFile::Spool(again, 300000, folder, "job");
        EXPECT_NE(second->DiskPath(), spooled->DiskPath());
        EXPECT_EQ(entries().size(), 2u);
    }
    EXPECT_TRUE(entries().empty());
    Repeated over(300001);
    try {
        Raster::MemFile::Spool(over, 300000, folder, "job");
        ADD_FAILURE() << "no error";
    } catch (const Platform::Xps::XpsError& error) {
        EXPECT_EQ(error.Code(), Platform::Xps::Codes::E_OUTOFMEMORY_);
        EXPECT_NE(std::string(error.what()).find("larger than 300000 bytes"), std::string::npos) << error.what();
    }
    EXPECT_TRUE(entries().empty());
    // A folder that cannot be made is named in the error.
    Lumetra::Testing::WriteFile(root / "a file", "x");
    Repeated some(10);
    try {
        Raster::MemFile::Spool(some, 300000, root / "a file" / "spool", "job");
        ADD_FAILURE() << "no error";
    } catch (const Platform::Xps::XpsError& error) {
        EXPECT_EQ(error.Code(), Platform::Xps::Codes::E_FAIL_);
        EXPECT_NE(std::string(error.what()).find((root / "a file" / "spool").string()), std::string::npos)
            << error.what();
    }
}

// WPF names the resources of every page b0, b1 ...: page 2 of the article fills
// its b1 with another picture than page 1. Every page rendered from the whole
// package, one after another as the converter renders them, and every page
// read into the object model and rendered on its own as the preview renders
// it, looks like libgxps's rendering of that page alone.
TEST(Rasterizer, EveryPageDrawsItsOwnResources)
{
    const auto path = Lumetra::Testing::RealDataDir() / "xps" / "wpf-cocoa-article-landscape-4p.xps";
    const auto document = Raster::GxpsDocument::Open(MemFileOf(path));
    const auto package = Platform::Xps::Factory().CreatePackageFromFile(path);
    const auto& references = package->GetDocumentSequence()->GetDocuments().at(0)->GetPageReferences();
    ASSERT_EQ(document.PageCount(), 4u);
    // 1025.45 x 800.66 at 48 dpi.
    const Raster::RenderRequest request{48.0f, 512, 400, Raster::RenderingMode::Antialiased,
                                        Raster::RenderingMode::Antialiased};
    for (std::size_t i = 0; i < document.PageCount(); ++i) {
        SCOPED_TRACE("page " + std::to_string(i + 1));
        const auto alone = Lumetra::Testing::Xps::RenderWithGxps(path, 0, static_cast<int>(i), 0.5);
        ASSERT_EQ(alone.error, "");
        auto reference = [&](std::uint32_t x, std::uint32_t y) {
            const std::uint32_t argb =
                alone.pixels[std::size_t{y} * static_cast<std::size_t>(alone.width) + x];
            return std::array<int, 3>{static_cast<int>((argb >> 16) & 0xFF),
                                      static_cast<int>((argb >> 8) & 0xFF), static_cast<int>(argb & 0xFF)};
        };
        const std::pair<const char*, Raster::Bitmap> renderings[] = {
            {"from the package", Raster::Render(document, i, request)},
            {"on its own", Raster::Render(*references.at(i)->GetPage(), request)},
        };
        for (const auto& [how, bitmap] : renderings) {
            const double difference = LargestBlockDifference(
                request.widthPx, request.heightPx, 16,
                [&](std::uint32_t x, std::uint32_t y) { return OverWhite(bitmap, x, y); }, reference);
            EXPECT_LE(difference, 12.0) << how;
        }
    }
}

// Resource references written out for libgxps: a reference becomes a copy of
// its entry (itself resolved) and the dictionary goes once nothing refers to
// it; an entry that refers to itself stays a reference, and entries that
// refer to each other many times over leave the page as it is rather than
// multiply without bound.
TEST(Rasterizer, StaticResourcesAreWrittenOutWithinBounds)
{
    // XPS, or OpenXPS (as the app's own writer writes the pages it re-lays).
    const auto page = [](const std::string& entries, const std::string& content,
                         const std::string& markup = "http://schemas.microsoft.com/xps/2005/06") {
        return "<FixedPage xmlns=\"" + markup + "\" xmlns:x=\"" + markup +
               "/resourcedictionary-key\" Width=\"100\" "
               "Height=\"100\"><FixedPage.Resources><ResourceDictionary>" +
               entries + "</ResourceDictionary></FixedPage.Resources>" + content + "</FixedPage>";
    };
    for (const std::string markup : {"http://schemas.microsoft.com/xps/2005/06", "http://schemas.openxps.org/oxps/v1.0"}) {
        SCOPED_TRACE("an entry that uses another, in " + markup);
        const auto written = Raster::InlineStaticResources(
            page("<SolidColorBrush x:Key=\"ink\" Color=\"#FF0000FF\"/>"
                 "<VisualBrush x:Key=\"tile\" Viewbox=\"0,0,10,10\" Viewport=\"0,0,10,10\" ViewboxUnits=\"Absolute\" "
                 "ViewportUnits=\"Absolute\"><VisualBrush.Visual><Path Data=\"M 0,0 L 5,0 5,5 Z\" "
                 "Fill=\"{StaticResource ink}\"/></VisualBrush.Visual></VisualBrush>",
                 "<Path Data=\"M 0,0 L 50,0 50,50 Z\" Fill=\"{StaticResource tile}\"/>", markup));
        ASSERT_TRUE(written);
        EXPECT_EQ(written->find("Key="), std::string::npos) << *written;
        EXPECT_EQ(written->find("StaticResource"), std::string::npos) << *written;
        EXPECT_EQ(written->find("FixedPage.Resources"), std::string::npos) << *written;
        EXPECT_NE(written->find("<Path.Fill><VisualBrush"), std::string::npos) << *written;
        EXPECT_NE(written->find("<Path.Fill><SolidColorBrush Color=\"#FF0000FF\"/>"), std::string::npos) << *written;
    }
    {
        SCOPED_TRACE("an entry that refers to itself");
        const auto written = Raster::InlineStaticResources(
            page("<VisualBrush x:Key=\"loop\" Viewbox=\"0,0,10,10\" Viewport=\"0,0,10,10\"><VisualBrush.Visual>"
                 "<Path Data=\"M 0,0 L 5,0 5,5 Z\" Fill=\"{StaticResource loop}\"/></VisualBrush.Visual></VisualBrush>",
                 "<Path Data=\"M 0,0 L 50,0 50,50 Z\" Fill=\"{StaticResource loop}\"/>"));
        ASSERT_TRUE(written);
        EXPECT_NE(written->find("{StaticResource loop}"), std::string::npos) << "the inner reference stays";
        EXPECT_NE(written->find("FixedPage.Resources"), std::string::npos) << "its dictionary stays";
    }
    {
        SCOPED_TRACE("entries that double at every step");
        std::string entries = "<SolidColorBrush x:Key=\"b0\" Color=\"#FF000000\"/>";
        for (int i = 1; i <= 24; ++i) {
            const std::string previous = "{StaticResource b" + std::to_string(i - 1) + "}";
            entries += "<VisualBrush x:Key=\"b" + std::to_string(i) +
                       "\" Viewbox=\"0,0,10,10\" Viewport=\"0,0,10,10\"><VisualBrush.Visual><Canvas><Path Data=\"M 0,0 L 1,1\" "
                       "Fill=\"" + previous + "\"/><Path Data=\"M 0,0 L 1,1\" Fill=\"" + previous +
                       "\"/></Canvas></VisualBrush.Visual></VisualBrush>";
        }
        EXPECT_FALSE(Raster::InlineStaticResources(
            page(entries, "<Path Data=\"M 0,0 L 50,0 50,50 Z\" Fill=\"{StaticResource b24}\"/>")));
    }
}

// Every page of the real documents opens with its size and renders ink.
TEST(Rasterizer, RealDocumentsRender)
{
    for (const auto& entry : std::filesystem::directory_iterator(Lumetra::Testing::RealDataDir() / "xps")) {
        if (entry.path().extension() != ".xps" && entry.path().extension() != ".oxps") {
            continue;
        }
        SCOPED_TRACE(entry.path().filename().string());
        const auto document = Raster::GxpsDocument::Open(MemFileOf(entry.path()));
        ASSERT_GT(document.PageCount(), 0u);
        const auto size = document.PageSize(0);
        const auto bitmap = Raster::Render(document, 0,
                                           {48.0f, static_cast<std::uint32_t>(size.width / 2),
                                            static_cast<std::uint32_t>(size.height / 2)});
        std::size_t inked = 0;
        for (std::uint32_t y = 0; y < bitmap.height; ++y) {
            for (std::uint32_t x = 0; x < bitmap.width; ++x) {
                inked += Alpha(bitmap, x, y) != 0 ? 1 : 0;
            }
        }
        EXPECT_GT(inked, 0u);
    }
}

}  // namespace

