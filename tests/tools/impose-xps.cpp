// Imposition tool (not shipped): lays out the pages of an XPS or OpenXPS
// document with the imposition engine, as a print job would, and writes the
// output sheets as an OpenXPS document. For tests and for looking at layouts.
//
//   impose-xps [OPTION]... INPUT OUTPUT
//
// The layout options of LayoutToolArguments.h (--nup, --order, --border,
// --booklet, --poster, --scale, --fit, --mirror, --reverse, --clockwise,
// --margins, ...), and:
//
//   --header TEXT            one line of header or footer text
//   --position POSITION      top-left, top-center, top-right, bottom-left,
//                            bottom-center or bottom-right (default bottom-center)
//   --font FAMILY            font family of the header and the text watermark
//   --font-size PT           font size in points (default 12; watermark 48)
//   --watermark TEXT         text watermark on every page
//   --watermark-picture PNG  picture watermark on every page
//   --angle DEGREES          angle of a text watermark (default 45)
//
// --fit fits from the paper size of the first page. Exit
// status 2 for a wrong command line, 1 when the document cannot be imposed
// (the message names the step and the reason; no partial output is left).

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "Platform/Imaging/Imaging.h"
#include "Platform/Text/TextEncoding.h"
#include "Platform/Xps/XpsFactory.h"
#include "Tembrel/ImposeDocument.h"
#include "tools/LayoutToolArguments.h"

namespace {

using namespace Lumetra::Tools;
using namespace Platform::Xps;

constexpr std::uint32_t OpaqueBlack = 0xFF000000u;
constexpr std::uint32_t HalfGrey = 0xFF808080u;
constexpr std::uint8_t PageMiddle = 100; // half-percent of the page
constexpr std::size_t MostPictureBytes = 64u << 20;

struct Decorations
{
    std::optional<std::string> header;
    HeaderFooterPosition position = HeaderFooterPosition::BottomCenter;
    std::string font = "DejaVu Sans";
    std::optional<std::uint16_t> fontSize;
    std::optional<std::string> watermark;
    std::optional<std::string> picture;
    std::int16_t angle = 45;
};

ToolValuedOptions DecorationOptions(Decorations& d)
{
    return {
        {"--header", [&](std::string_view v) { return !(d.header = std::string(v))->empty(); }},
        {"--position",
         [&](std::string_view v) {
             const std::map<std::string_view, HeaderFooterPosition> positions = {
                 {"top-left", HeaderFooterPosition::TopLeft},
                 {"top-center", HeaderFooterPosition::TopCenter},
                 {"top-right", HeaderFooterPosition::TopRight},
                 {"bottom-left", HeaderFooterPosition::BottomLeft},
                 {"bottom-center", HeaderFooterPosition::BottomCenter},
                 {"bottom-right", HeaderFooterPosition::BottomRight}};
             const auto found = positions.find(v);
             d.position = found != positions.end() ? found->second : d.position;
             return found != positions.end();
         }},
        {"--font", [&](std::string_view v) { return !(d.font = std::string(v)).empty(); }},
        {"--font-size",
         [&](std::string_view v) {
             const auto size = Count(v);
             d.fontSize = static_cast<std::uint16_t>(size.value_or(0));
             return size && *size >= 1 && *size <= 1000;
         }},
        {"--watermark", [&](std::string_view v) { return !(d.watermark = std::string(v))->empty(); }},
        {"--watermark-picture", [&](std::string_view v) { return !(d.picture = std::string(v))->empty(); }},
        {"--angle",
         [&](std::string_view v) {
             const auto angle = Number(v);
             d.angle = static_cast<std::int16_t>(angle.value_or(0));
             return angle && *angle >= -360 && *angle <= 360;
         }},
    };
}

void ApplyDecorations(const Decorations& d, XpsEditOption& o)
{
    if (d.header) {
        o.headerFooter.isHeaderFooter = true;
        o.headerFooter.position = d.position;
        o.headerFooter.textInfo = {Platform::Text::Utf8ToUtf16(*d.header), d.font, FontSytle::Regular,
                                   d.fontSize.value_or(12), OpaqueBlack};
    }
    if (d.watermark || d.picture) {
        WaterMarkSettings& w = o.waterMark;
        w.isWaterMark = true;
        w.originX = PageMiddle;
        w.originY = PageMiddle;
        w.angle = d.angle;
        if (d.watermark) {
            w.type = WaterMarkType::Text;
            w.textSettings = {Platform::Text::Utf8ToUtf16(*d.watermark), d.font, FontSytle::Bold,
                              d.fontSize.value_or(48), HalfGrey};
        } else {
            // The picture's own size and resolution.
            const auto bytes = Platform::Xps::Factory().ReadFile(*d.picture, MostPictureBytes);
            const auto info =
                Platform::Imaging::Probe(std::span<const std::byte>(bytes->data(), bytes->size()));
            w.type = WaterMarkType::Image;
            w.imageSettings = {*d.picture, info.dpiX, info.dpiY, info.width, info.height, 100, 0};
        }
    }
}

float ToMillimetres(float xpsUnits)
{
    return static_cast<float>(xpsUnits * 25.4 / 96.0);
}

} // namespace

int main(int argc, char** argv)
{
    Decorations decorations;
    auto settings = ParseLayoutArguments(argc, argv, {}, DecorationOptions(decorations));
    if (!settings || settings->operands.size() != 2) {
        std::fprintf(stderr,
                     "usage: %s [--nup N] [--booklet] [--poster N] [--scale PERCENT | --fit WxH] "
                     "[--header TEXT] [--watermark TEXT] ... INPUT OUTPUT (see the source)\n",
                     argv[0]);
        return 2;
    }
    const std::filesystem::path input = settings->operands[0];
    const std::filesystem::path output = settings->operands[1];
    std::size_t sourcePages = 0;
    std::size_t sheets = 0;
    try {
        const Factory factory;
        const auto package = factory.CreatePackageFromFile(input);
        const auto pages = Lumetra::Testing::Tembrel::PageReferencesOf(*package);
        if (pages.empty()) {
            Fail(Codes::E_INVALIDARG_, "the document has no page");
        }
        sourcePages = pages.size();
        const Size first = pages.front()->GetPage()->GetPageDimensions();
        ApplyFitToPaper(*settings, {ToMillimetres(first.width), ToMillimetres(first.height)});
        ApplyDecorations(decorations, settings->option);

        const auto shared = std::make_shared<Factory>(); // outlives the engine
        ::Tembrel::MatrixTransfer transfer;
        transfer.SetXPSFactory(shared);
        transfer.SetXpsEditOption(settings->option);
        const auto fontStreams = transfer.GetFontResource();

        WriterOptions options;
        options.documentSequencePartName = package->GetDocumentSequence()->GetPartName();
        auto writer = factory.CreatePackageWriter(std::make_shared<FileSink>(output), options);
        writer->StartNewDocument(PartUri::Parse("/Documents/1/FixedDocument.fdoc"));
        const bool landscape = settings->landscape.value_or(first.width > first.height);
        sheets =
            Lumetra::Testing::Tembrel::ImposePages(transfer, pages, landscape, fontStreams, *writer).size();
        writer->Close();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s: %s\n", input.c_str(), error.what());
        std::error_code ignored;
        std::filesystem::remove(output, ignored);
        return 1;
    }
    std::printf("%zu pages imposed onto %zu output pages\n", sourcePages, sheets);
    return 0;
}
