/*
 * Builds the records, font context and blank pages that the decoration tests start from, and turns
 * a finished page into pixels they can check. Render writes the page to a package, runs an
 * external tool on it and decodes the picture. CheckInk then compares that bitmap with the boxes a
 * test expects, using Inked for each pixel and Box::Contains for its place. One page unit is one
 * pixel throughout, so layout numbers serve as pixel positions unchanged.
 */
#pragma once

// Helpers of the decoration tests: one blank page written as a package and
// rendered by libgxps (its xpstopng tool) at 96 dpi, and ink checks.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "Platform/Imaging/Imaging.h"
#include "Platform/Text/FontTestCatalog.h"
#include "Platform/Xps/XpsFactory.h"
#include "Tembrel/FontContext.h"
#include "Tembrel/MatrixTransfer.h"
#include "common/TestEnvironment.h"

namespace Lumetra::Testing::Decorations {

inline Tembrel::FontContext TestFontContext(std::string locale = "en-US")
{
    // The lambda keeps its own copy of the locale, so the context stays usable after this function
    // returns.
    return {Fonts::TestCatalog(), [locale]() -> std::optional<std::string> { return locale; }};
}

// 8.5 by 11 inches at 96 units an inch: 8.5 * 96 = 816 and 11 * 96 = 1056.
inline constexpr Platform::Xps::Size Letter{816, 1056};

// A header or footer of black text.
inline Tembrel::HeaderFooterInfo HeaderRecord(std::u16string text, std::string family, std::uint8_t style = 0,
                                              std::uint8_t position = 0, std::uint16_t points = 18)
{
    Tembrel::HeaderFooterInfo info;
    info.enabled = true;
    info.text = std::move(text);
    info.fontFamily = std::move(family);
    info.fontStyle = style;
    info.fontSize = points;
    info.fontColor = 0xFF000000;
    info.position = position;
    return info;
}

// A text watermark of blue text centred on the page, in front.
inline Tembrel::WaterMarkInfo TextWatermarkRecord(std::u16string text, std::string family,
                                                  std::uint16_t points = 48)
{
    Tembrel::WaterMarkInfo info;
    info.enabled = true;
    info.isText = true;
    info.text = std::move(text);
    info.fontFamily = std::move(family);
    info.fontSize = points;
    info.fontColor = 0xFF0000FF;
    // Front marks are drawn opaque; a test that expects the 0.5 opacity of a mark behind the page
    // has to clear this.
    info.bringToFront = true;
    info.originX = 100;
    info.originY = 100;
    return info;
}

inline std::shared_ptr<Platform::Xps::Page> BlankPage(const Platform::Xps::Factory& factory,
                                                      Platform::Xps::Size size = Letter)
{
    return factory.CreatePage(size, "en-US", Platform::Xps::PartUri::Parse("/Documents/1/Pages/1.fpage"));
}

// Writes the page as a one-page package and renders it at 96 dpi.
inline Platform::Imaging::Bitmap Render(const Platform::Xps::Factory& factory,
                                        const Platform::Xps::Page& page, const TemporaryFolder& folder)
{
    auto package = folder / "page.xps";
    {
        // The inner block ends the writer and its file sink before the tool opens the package.
        auto writer = factory.CreatePackageWriter(std::make_shared<Platform::Xps::FileSink>(package), {});
        writer->StartNewDocument(Platform::Xps::PartUri::Parse("/Documents/1/FixedDocument.fdoc"));
        writer->AddPage(page);
        writer->Close();
    }
    auto output = folder / "render";
    // The output path is only a prefix: the tool adds the page number, hence render-1.png below.
    // The quotes keep a path with spaces in one piece.
    std::string command = "xpstopng -r 96 '" + package.string() + "' '" + output.string() + "' 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    std::string png = ReadFile(folder / "render-1.png");
    EXPECT_FALSE(png.empty()) << "no rendering";
    // The failure is already recorded, so the caller gets an empty bitmap instead of a decode of
    // no data.
    if (png.empty()) {
        return {};
    }
    return Platform::Imaging::Decode(std::as_bytes(std::span(png.data(), png.size())),
                                     Platform::Imaging::PixelFormat::Bgra8);
}

struct Box
{
    double left, top, right, bottom;
    bool Contains(int x, int y, double slack) const
    {
        // A pixel covers x to x + 1 and counts as soon as it overlaps the widened box. With left
        // 10, right 20 and slack 2, columns 8 to 21 are inside.
        return x + 1 > left - slack && x < right + slack && y + 1 > top - slack && y < bottom + slack;
    }
};

inline bool Inked(const Platform::Imaging::Bitmap& bitmap, int x, int y)
{
    const std::byte* p = bitmap.pixels.data() + static_cast<std::size_t>(y) * bitmap.stride + x * 4;
    // One dark channel is enough, so pure blue counts through its low green and red, while a faint
    // edge of 230 in all three does not.
    return static_cast<int>(p[0]) < 200 || static_cast<int>(p[1]) < 200 || static_cast<int>(p[2]) < 200;
}

// Ink appears in each box and nowhere outside them (with `slack` pixels of
// antialiasing around each). Returns a description of the first fault.
inline std::string CheckInk(const Platform::Imaging::Bitmap& bitmap, const std::vector<Box>& boxes,
                            double slack)
{
    std::vector<std::size_t> inkPerBox(boxes.size(), 0);
    for (int y = 0; y < static_cast<int>(bitmap.height); ++y) {
        for (int x = 0; x < static_cast<int>(bitmap.width); ++x) {
            if (!Inked(bitmap, x, y)) {
                continue;
            }
            // A pixel where boxes overlap counts for each of them, so no early exit from the loop.
            bool inside = false;
            for (std::size_t b = 0; b < boxes.size(); ++b) {
                if (boxes[b].Contains(x, y, slack)) {
                    inside = true;
                    ++inkPerBox[b];
                }
            }
            if (!inside) {
                return "ink outside every box at (" + std::to_string(x) + ", " + std::to_string(y) + ")";
            }
        }
    }
    for (std::size_t b = 0; b < boxes.size(); ++b) {
        if (inkPerBox[b] == 0) {
            return "no ink in box " + std::to_string(b);
        }
    }
    return "";
}

} // namespace Lumetra::Testing::Decorations
