/*
 * Checks that a picture watermark keeps its physical size, place and opacity from the source
 * picture to the rendered page, and that unusable files are refused. PictureFrom turns a picture
 * into a PNG on disk plus a record describing it; GetImageResource loads that PNG, and the marker,
 * given its factory first, draws it into the page's visuals. The first test judges rendered
 * pixels, the second reads the brush that was built, the third looks at error codes and at the
 * resource map.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "Platform/Imaging/ImagingTestSupport.h"
#include "Tembrel/DecorationDrawing.h"
#include "Tembrel/DecorationTestSupport.h"
#include "Tembrel/XpsPageWatermarker.h"

namespace {

using namespace Tembrel;
using namespace Lumetra::Testing::Decorations;
namespace Xps = Platform::Xps;
namespace Imaging = Platform::Imaging;

// The stream is a temporary that dies at the end of the statement, so the file is flushed and
// closed before a caller reads it back. Binary mode keeps newline bytes unchanged on Windows.
void WriteBytes(const std::filesystem::path& path, const std::vector<std::byte>& bytes)
{
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The user's picture becomes the PNG the job carries (as the watermark
// function prepares it): decoded, then encoded with its own resolution.
WaterMarkInfo PictureFrom(const std::vector<std::byte>& original, const std::filesystem::path& png)
{
    Imaging::Bitmap bitmap = Imaging::Decode(original, Imaging::PixelFormat::Bgra8Premultiplied);
    WriteBytes(png, Imaging::EncodePng(bitmap));
    WaterMarkInfo info;
    info.enabled = true;
    info.bringToFront = true;
    // The rendering test expects these as parts of 200: 100 / 200 puts the centre at half the page
    // width, 60 / 200 at 0.3 of its height.
    info.originX = 100;
    info.originY = 60;
    info.imageFile = png.string();
    info.dpiX = bitmap.dpiX;
    info.dpiY = bitmap.dpiY;
    info.width = bitmap.width;
    info.height = bitmap.height;
    info.scalingRate = 100;
    info.opacityPercent = 100;
    return info;
}

TEST(PictureWatermark, PngAndJpegRenderAtTheirPlaceAndSize)
{
    using Lumetra::Testing::Imaging::MakeJpeg;
    using Lumetra::Testing::Imaging::SolidBitmap;
    struct Row
    {
        const char* name;
        std::vector<std::byte> picture;
        // Pixels * 96 / dpi: 144 pixels at 72 dpi give 192 units. Without a resolution one pixel
        // counts as one unit.
        double width, height; // expected size in page units
    } rows[] = {
        {"PNG 300 x 150 at 300 dpi", Imaging::EncodePng(SolidBitmap(300, 150, 0xFFC00000, 300)), 96, 48},
        {"PNG 96 x 48 without resolution",
         [] {
             auto png = Imaging::EncodePng(SolidBitmap(96, 48, 0xFFC00000, 96));
             std::string text(reinterpret_cast<const char*>(png.data()), png.size());
             auto at = text.find("pHYs");
             // A pHYs chunk takes 21 bytes: 4 of length before the name, 4 of name, 9 of data and
             // 4 of checksum. Cutting from at - 4 to at + 17 removes it whole, so the chunks
             // behind it stay readable.
             png.erase(png.begin() + static_cast<std::ptrdiff_t>(at - 4),
                       png.begin() + static_cast<std::ptrdiff_t>(at + 17));
             return png;
         }(),
         96, 48},
        {"JPEG 144 x 72 at 72 dpi", MakeJpeg(144, 72, 1, 72), 192, 96},
        {"JPEG 120 x 60 without resolution", MakeJpeg(120, 60, 0, 0), 120, 60},
    };
    Xps::Factory factory;
    for (const auto& row : rows) {
        Lumetra::Testing::TemporaryFolder folder;
        WaterMarkInfo info = PictureFrom(row.picture, folder / "OriginFirst.png");
        ImageResourceMap images;
        std::shared_ptr<Xps::ImageResource> image;
        ASSERT_EQ(GetImageResource(factory, info.imageFile, images, image), 0) << row.name;
        XpsPageWatermarker marker(TestFontContext());
        marker.SetFactory(&factory);
        ASSERT_EQ(marker.Measure(info), 0);
        auto page = BlankPage(factory);
        ASSERT_EQ(marker.Draw(info, Letter, image, page->GetVisuals()), 0) << row.name;

        const double cx = Letter.width / 2, cy = 0.3 * Letter.height;
        Box box{cx - row.width / 2, cy - row.height / 2, cx + row.width / 2, cy + row.height / 2};
        auto rendering = Render(factory, *page, folder);
        EXPECT_EQ(CheckInk(rendering, {box}, 1.0), "") << row.name;
        // The picture fills its box (its whole viewbox is shown).
        for (auto [x, y] : {std::pair{box.left + 2, box.top + 2}, std::pair{box.right - 3, box.bottom - 3}}) {
            // Both probes keep two units clear of the edge, where antialiasing could blur the
            // result: the pixel at right - 3 ends at right - 2.
            EXPECT_TRUE(Inked(rendering, static_cast<int>(x), static_cast<int>(y)))
                << row.name << " at " << x << "," << y;
        }
    }
}

TEST(PictureWatermark, SizeAndOpacityFollowTheRecord)
{
    Xps::Factory factory;
    Lumetra::Testing::TemporaryFolder folder;
    WaterMarkInfo info =
        PictureFrom(Imaging::EncodePng(Lumetra::Testing::Imaging::SolidBitmap(300, 150, 0xFF00FF00, 300)),
                    folder / "p.png");
    info.bringToFront = false;
    info.opacityPercent = 60; // transparency 40
    ImageResourceMap images;
    std::shared_ptr<Xps::ImageResource> image, again;
    ASSERT_EQ(GetImageResource(factory, info.imageFile, images, image), 0);
    // A second request with the same map must hand back the same resource, so one picture becomes
    // one part.
    ASSERT_EQ(GetImageResource(factory, info.imageFile, images, again), 0);
    EXPECT_EQ(image, again);
    EXPECT_EQ(image->PartName().Str(), "/p.png");

    XpsPageWatermarker marker(TestFontContext());
    marker.SetFactory(&factory);
    auto page = BlankPage(factory);
    ASSERT_EQ(marker.Draw(info, Letter, image, page->GetVisuals()), 0);
    auto canvas = std::dynamic_pointer_cast<Xps::Canvas>(page->GetVisuals().at(0));
    auto path = std::dynamic_pointer_cast<Xps::Path>(canvas->GetVisuals().at(0));
    auto brush = std::dynamic_pointer_cast<Xps::ImageBrush>(path->GetFillBrushLocal());
    ASSERT_TRUE(brush);
    // The expected value is half of the record's 60 percent: 0.6 / 2 = 0.3.
    EXPECT_FLOAT_EQ(brush->GetOpacity(), 0.3f);
    EXPECT_FLOAT_EQ(brush->GetViewport().width, 96);
    EXPECT_FLOAT_EQ(brush->GetViewport().height, 48);
    // The viewbox is as wide as the picture at its own resolution, 300 * 96 / 300, so nothing is
    // cropped.
    EXPECT_FLOAT_EQ(brush->GetViewbox().width, 96);
}

TEST(PictureWatermark, ABadPictureFileIsAClearError)
{
    Xps::Factory factory;
    Lumetra::Testing::TemporaryFolder folder;
    ImageResourceMap images;
    std::shared_ptr<Xps::ImageResource> image;
    EXPECT_EQ(GetImageResource(factory, "", images, image), Xps::Codes::E_INVALIDARG_);

    auto damaged = folder / "damaged.png";
    auto png = Imaging::EncodePng(Lumetra::Testing::Imaging::SolidBitmap(4, 4, 0xFF000000, 96));
    // 20 bytes keep the 8-byte signature but end inside the header chunk, right after the image
    // width, so the file still starts like a PNG.
    png.resize(20);
    WriteBytes(damaged, png);
    EXPECT_EQ(GetImageResource(factory, damaged.string(), images, image), Imaging::WINCODEC_ERR_BADIMAGE);

    auto jpeg = folder / "picture.jpg";
    WriteBytes(jpeg, Lumetra::Testing::Imaging::MakeJpeg(8, 8, 0, 0));
    // The JPEG is intact but still refused: this step takes only the PNG that the job carries.
    EXPECT_EQ(GetImageResource(factory, jpeg.string(), images, image),
              Imaging::WINCODEC_ERR_COMPONENTNOTFOUND);
    EXPECT_NE(GetImageResource(factory, (folder / "missing.png").string(), images, image), 0);
    // None of the failed loads may leave an entry behind, or a later lookup could find a broken
    // resource.
    EXPECT_TRUE(images.empty());
}

} // namespace
