#include <cups/raster.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <exception>
#include <memory>
#include <vector>

#include "Platform/Pdl/JobInputs.h"
#include "Platform/Pdl/Outputs.h"
#include "Platform/Raster/GxpsDocument.h"
#include "Platform/Xps/XpsError.h"

namespace Platform::Pdl::Detail {

namespace {

struct RasterClose
{
    void operator()(cups_raster_t* raster) const { cupsRasterClose(raster); }
};

struct StreamTarget
{
    Xps::SequentialSink& sink;
    std::exception_ptr failure;
    // While a page that comes again is written: its bytes, to write again,
    // as long as they fit `copyRoom` (past it they are dropped).
    std::vector<std::byte>* copy = nullptr;
    std::uint64_t copyRoom = 0;
};

ssize_t WriteToSink(void* context, unsigned char* buffer, size_t length)
{
    auto* target = static_cast<StreamTarget*>(context);
    if (target->failure) {
        return -1;
    }
    try {
        const std::span<const std::byte> bytes(reinterpret_cast<const std::byte*>(buffer), length);
        target->sink.Write(bytes);
        if (target->copy != nullptr && target->copy->size() + length > target->copyRoom) {
            *target->copy = {};
            target->copy = nullptr;
        }
        if (target->copy != nullptr) {
            target->copy->insert(target->copy->end(), bytes.begin(), bytes.end());
        }
        return static_cast<ssize_t>(length);
    } catch (...) {
        target->failure = std::current_exception();
        return -1;
    }
}

// libcups's reason for the last raster failure; it has none for some (a
// header asked for a paper it cannot describe).
std::string RasterErrorText()
{
    const char* text = cupsRasterErrorString();
    return text != nullptr && *text != '\0' ? std::string(text) : std::string("libcups gave no reason");
}

// Hundredths of a millimetre of a length in XPS units; 0 for a length below
// one or beyond what libcups takes.
int Hundredths(float units)
{
    const double hundredths = std::round(units * 2540.0 / 96.0);
    return hundredths >= 1 && hundredths <= INT_MAX ? static_cast<int>(hundredths) : 0;
}

// The header libcups makes for the paper, type, resolution and side.
cups_page_header2_t InitHeader(Xps::Size paper, const std::string& type,
                               PrinterOutputCaps::Resolution resolution, const char* sides,
                               const char* sheetBack)
{
    const bool landscape = paper.width > paper.height;
    const Xps::Size portrait = landscape ? Xps::Size{paper.height, paper.width} : paper;
    // A page without a usable size of its own, printed without a paper in the
    // ticket, has nothing to lay the raster out on.
    const int width = Hundredths(portrait.width);
    const int height = Hundredths(portrait.height);
    pwg_media_t* media = width > 0 && height > 0 ? pwgMediaForSize(width, height) : nullptr;
    if (media == nullptr) {
        Xps::Fail(Xps::Codes::E_FAIL_,
                  "PWG raster output: no paper for a page of " + std::to_string(paper.width) + " x " +
                      std::to_string(paper.height) +
                      " XPS units (the page gives no usable size and the ticket no paper size)");
    }
    cups_page_header2_t header;
    std::memset(&header, 0, sizeof(header));
    if (!cupsRasterInitPWGHeader(&header, media, type.c_str(), resolution.x, resolution.y, sides,
                                 sheetBack)) {
        Xps::Fail(Xps::Codes::E_FAIL_, "PWG raster output: libcups cannot describe a page of type " + type +
                                           " (" + RasterErrorText() + ")");
    }
    if (landscape) {
        // Fed long edge first: the raster runs across the long edge.
        std::swap(header.PageSize[0], header.PageSize[1]);
        std::swap(header.cupsWidth, header.cupsHeight);
        std::swap(header.cupsPageSize[0], header.cupsPageSize[1]);
        header.cupsBytesPerLine = (header.cupsWidth * header.cupsBitsPerPixel + 7) / 8;
    }
    return header;
}

} // namespace

const char* SidesKeyword(Duplex duplex)
{
    switch (duplex) {
    case Duplex::TwoSidedLongEdge:
        return "two-sided-long-edge";
    case Duplex::TwoSidedShortEdge:
        return "two-sided-short-edge";
    default:
        return "one-sided";
    }
}

RasterGeometry GeometryFor(const Raster::GxpsDocument& document, const PlannedPage& page,
                           const JobSettings& settings, PrinterOutputCaps::Resolution resolution,
                           const std::string& sheetBack)
{
    const Xps::Size paper = PaperFor(document, page, settings);
    const cups_page_header2_t header = InitHeader(paper, "sgray_8", resolution, SidesKeyword(settings.duplex),
                                                  page.backSide ? sheetBack.c_str() : nullptr);
    RasterGeometry geometry;
    geometry.widthPx = header.cupsWidth;
    geometry.heightPx = header.cupsHeight;
    geometry.xdpi = resolution.x;
    geometry.ydpi = resolution.y;
    geometry.mirrorRows = static_cast<int>(header.cupsInteger[CUPS_RASTER_PWG_CrossFeedTransform]) < 0;
    geometry.reverseRows = static_cast<int>(header.cupsInteger[CUPS_RASTER_PWG_FeedTransform]) < 0;
    return geometry;
}

void WritePwgRaster(const Raster::GxpsDocument& document, const std::vector<PlannedPage>& plan,
                    const JobSettings& settings, const PrinterOutputCaps& caps, Xps::SequentialSink& out,
                    std::uint64_t keptBound)
{
    const auto resolution = ChooseResolution(settings, caps.pwgResolutions);
    const std::string type = ChooseRasterType(settings, caps);
    const PixelType pixels = PixelTypeOf(type);
    StreamTarget target{out, nullptr};
    std::unique_ptr<cups_raster_t, RasterClose> raster(
        cupsRasterOpenIO(&WriteToSink, &target, CUPS_RASTER_WRITE_PWG));
    auto failed = [&](const std::string& step) {
        if (target.failure) {
            std::rethrow_exception(target.failure);
        }
        Xps::Fail(Xps::Codes::E_FAIL_, "PWG raster output: " + step + " (" + RasterErrorText() + ")");
    };
    if (!raster) {
        failed("libcups cannot open the raster stream");
    }
    // libcups writes a page's header when given and its last rows once the
    // last row is given, so the bytes between are the whole encoded page, the
    // same wherever it stands in the stream.
    RepeatedPages<std::vector<std::byte>> repeated(plan, keptBound);
    for (std::size_t i = 0; i < plan.size(); ++i) {
        if (const auto* kept = repeated.Find(i)) {
            out.Write(*kept);
            repeated.Done(i);
            continue;
        }
        std::vector<std::byte> encoded;
        target.copy = repeated.Repeats(i) ? &encoded : nullptr;
        target.copyRoom = repeated.Room();
        const PlannedPage& page = plan[i];
        const Xps::Size paper = PaperFor(document, page, settings);
        cups_page_header2_t header = InitHeader(paper, type, resolution, SidesKeyword(settings.duplex),
                                                page.backSide ? caps.pwgSheetBack.c_str() : nullptr);
        header.NumCopies = 1;
        header.cupsInteger[CUPS_RASTER_PWG_TotalPageCount] = static_cast<unsigned>(plan.size());
        RasterGeometry geometry = GeometryFor(document, page, settings, resolution, caps.pwgSheetBack);
        if (!cupsRasterWriteHeader2(raster.get(), &header)) {
            failed("cannot write the header of page " + std::to_string(i + 1));
        }
        RenderRasterPage(document, page, geometry, pixels, [&](std::span<const std::uint8_t> row) {
            if (cupsRasterWritePixels(raster.get(), const_cast<unsigned char*>(row.data()),
                                      static_cast<unsigned>(row.size())) < row.size()) {
                failed("cannot write the rows of page " + std::to_string(i + 1));
            }
        });
        if (target.copy != nullptr) {
            target.copy = nullptr;
            const std::uint64_t size = encoded.size();
            repeated.Keep(i, std::move(encoded), size);
        }
    }
    raster.reset();
    if (target.failure) {
        std::rethrow_exception(target.failure);
    }
}

} // namespace Platform::Pdl::Detail
