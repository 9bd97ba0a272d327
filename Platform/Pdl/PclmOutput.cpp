/*
 * Packs rendered rows into compressed strips and writes them as PDF objects, counting bytes for
 * the cross-reference table. WritePclm picks resolution, pixel type, strip height and compression
 * once, then for each planned page either replays a kept encoding or renders it afresh. A strip is
 * written as soon as it is full; the page's content stream and page object follow its last strip.
 * PclmWriter holds the object numbers and the byte count, so output has to pass through its Emit,
 * and Finish has to come last because the page tree and table need the complete lists.
 */
#include <zlib.h>

#include <cstdio>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Platform/Pdl/JobInputs.h"
#include "Platform/Pdl/Outputs.h"
#include "Platform/Raster/GxpsDocument.h"
#include "Platform/Xps/XpsError.h"

// PCLm is a PDF whose pages are only raster strips: each page image is cut
// into strips of a fixed number of rows, each strip an image object of the
// page's whole width, placed by the page's content stream and nothing else.

namespace Platform::Pdl::Detail {

namespace {

enum class Compression
{
    Flate,
    RunLength
};

// Formats a PDF number with at most four decimals, since PDF syntax has no exponent form. The
// decimal point stops the zero trimming, so 612.0000 becomes 612 and 100.0000 stays 100, while
// 3.8400 becomes 3.84.
std::string Number(double value)
{
    char buffer[32];
    std::snprintf(buffer, sizeof(buffer), "%.4f", value);
    std::string text = buffer;
    while (text.back() == '0') {
        text.pop_back();
    }
    if (text.back() == '.') {
        text.pop_back();
    }
    return text;
}

std::vector<std::uint8_t> Deflate(const std::vector<std::uint8_t>& data)
{
    // compressBound gives the worst-case size for the buffer; compress2 then replaces `size` with
    // the bytes really used, which the resize below cuts to.
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    std::vector<std::uint8_t> out(size);
    if (compress2(out.data(), &size, data.data(), static_cast<uLong>(data.size()), Z_DEFAULT_COMPRESSION) !=
        Z_OK) {
        Xps::Fail(Xps::Codes::E_OUTOFMEMORY_, "PCLm output: zlib cannot compress a strip");
    }
    out.resize(size);
    return out;
}

// PDF's RunLengthDecode: a length byte n < 128 is followed by n + 1 bytes as
// they are; n > 128 by one byte to repeat 257 - n times; 128 ends the data.
std::vector<std::uint8_t> RunLength(const std::vector<std::uint8_t>& data)
{
    std::vector<std::uint8_t> out;
    out.reserve(data.size() / 2 + 16);
    std::size_t i = 0;
    // The bytes 5 5 5 7 8 8 become 254 5 (three times 5), 0 7 (one literal), 255 8 (twice 8), then
    // 128. Runs and literals both stop at 128 bytes, so their length bytes stay within 129 to 255
    // and 0 to 127 and cannot be mistaken for the end mark.
    while (i < data.size()) {
        std::size_t run = 1;
        while (i + run < data.size() && run < 128 && data[i + run] == data[i]) {
            ++run;
        }
        if (run >= 2) {
            out.push_back(static_cast<std::uint8_t>(257 - run));
            out.push_back(data[i]);
            i += run;
            continue;
        }
        std::size_t literal = 1;
        // A literal ends just before two equal bytes, so that the next round can code them as a
        // run.
        while (i + literal < data.size() && literal < 128 &&
               !(i + literal + 1 < data.size() && data[i + literal] == data[i + literal + 1])) {
            ++literal;
        }
        out.push_back(static_cast<std::uint8_t>(literal - 1));
        out.insert(out.end(), data.begin() + static_cast<std::ptrdiff_t>(i),
                   data.begin() + static_cast<std::ptrdiff_t>(i + literal));
        i += literal;
    }
    out.push_back(128);
    return out;
}

// Writes the PDF object structure straight to the sink, without seeking back. Objects may refer to
// numbers whose content comes later, as the catalogue does with object 2, because the offsets are
// collected in memory and written at the end.
class PclmWriter
{
  public:
    explicit PclmWriter(Xps::SequentialSink& out) : m_out(out)
    {
        // Object 1 is the catalogue, object 2 the page tree (written last).
        m_offsets.resize(3, 0);
        Emit("%PDF-1.7\n%PCLm 1.0\n");
        StartObject(1);
        Emit("<< /Type /Catalog /Pages 2 0 R >>\nendobj\n");
    }

    // Reserves a number only. The caller has to start that object before Finish, or its table
    // entry keeps offset 0.
    std::size_t NewObject()
    {
        m_offsets.push_back(0);
        return m_offsets.size() - 1;
    }

    void StartObject(std::size_t number)
    {
        // The offset must be taken before the object's first byte is emitted, because the table
        // points at the object number itself.
        m_offsets[number] = m_written;
        Emit(std::to_string(number) + " 0 obj\n");
    }

    void Stream(std::size_t number, const std::string& dictionary, const std::vector<std::uint8_t>& data)
    {
        StartObject(number);
        // The length counts the data alone; the line break before `endstream` is not part of it.
        Emit("<< " + dictionary + " /Length " + std::to_string(data.size()) + " >>\nstream\n");
        Emit(std::span<const std::uint8_t>(data));
        Emit("\nendstream\nendobj\n");
    }

    void AddPage(std::size_t number) { m_pages.push_back(number); }

    void Finish()
    {
        // The page tree waits until now because its list of kids is known only after the last
        // AddPage. It must still precede the table, which needs its offset.
        StartObject(2);
        std::string kids;
        for (std::size_t page : m_pages) {
            kids += std::to_string(page) + " 0 R ";
        }
        Emit("<< /Type /Pages /Kids [ " + kids + "] /Count " + std::to_string(m_pages.size()) +
             " >>\nendobj\n");
        const std::uint64_t xref = m_written;
        std::string table = "xref\n0 " + std::to_string(m_offsets.size()) + "\n0000000000 65535 f \n";
        for (std::size_t i = 1; i < m_offsets.size(); ++i) {
            char line[24];
            // An entry takes exactly 20 bytes, including the space before the line break, since
            // PDF readers find entries by multiplying the object number by that size.
            std::snprintf(line, sizeof(line), "%010llu 00000 n \n",
                          static_cast<unsigned long long>(m_offsets[i]));
            table += line;
        }
        Emit(table);
        Emit("trailer\n<< /Size " + std::to_string(m_offsets.size()) + " /Root 1 0 R >>\nstartxref\n" +
             std::to_string(xref) + "\n%%EOF\n");
    }

    void Emit(const std::string& text)
    {
        Emit(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    }
    void Emit(std::span<const std::uint8_t> bytes)
    {
        m_out.Write(std::as_bytes(bytes));
        // Counted after the write returns, so `m_written` is the position of the next byte in the
        // file.
        m_written += bytes.size();
    }

  private:
    Xps::SequentialSink& m_out;
    std::uint64_t m_written = 0;
    std::vector<std::uint64_t> m_offsets; // by object number; 0 is the free head
    std::vector<std::size_t> m_pages;
};

} // namespace

void WritePclm(const Raster::GxpsDocument& document, const std::vector<PlannedPage>& plan,
               const JobSettings& settings, const PrinterOutputCaps& caps, Xps::SequentialSink& out,
               std::uint64_t keptBound)
{
    const auto resolution = ChooseResolution(settings, caps.pclmResolutions);
    // PCLm carries sRGB or grey 8-bit strips.
    const PixelType pixels =
        ChooseRasterType(settings, caps) == "srgb_8" ? PixelType::Srgb8 : PixelType::Sgray8;
    // Without a strip height from the printer 16 rows are used; the clamp keeps zero or negative
    // values from giving strips that never fill.
    const std::uint32_t stripRows =
        static_cast<std::uint32_t>(std::clamp<std::int32_t>(caps.pclmStripHeight.value_or(16), 1, 4096));
    Compression compression = Compression::Flate;
    // The first method known here wins, in the printer's order; unknown names are passed over, and
    // Flate stays when none matches.
    for (const auto& method : caps.pclmCompressions) {
        if (method == "flate" || method == "rle") {
            compression = method == "flate" ? Compression::Flate : Compression::RunLength;
            break;
        }
    }
    const std::string filter = compression == Compression::Flate ? "/FlateDecode" : "/RunLengthDecode";
    const std::string colorSpace = pixels == PixelType::Srgb8 ? "/DeviceRGB" : "/DeviceGray";

    PclmWriter writer(out);
    // A page that comes again keeps its compressed strips and its content, and
    // is written again from them with object numbers of its own.
    struct EncodedPage
    {
        std::vector<std::pair<std::uint32_t, std::vector<std::uint8_t>>> strips; // rows, data
        std::string content;
        double widthPt = 0;
        double heightPt = 0;
        std::uint32_t widthPx = 0;
        std::uint64_t size = 0;
    };
    auto writeStrip = [&](std::uint32_t widthPx, std::uint32_t rows, const std::vector<std::uint8_t>& data) {
        const std::size_t number = writer.NewObject();
        writer.Stream(number,
                      "/Type /XObject /Subtype /Image /Width " + std::to_string(widthPx) + " /Height " +
                          std::to_string(rows) + " /ColorSpace " + colorSpace +
                          " /BitsPerComponent 8 /Filter " + filter,
                      data);
        return number;
    };
    auto writePage = [&](const std::vector<std::size_t>& strips, const std::string& content, double widthPt,
                         double heightPt) {
        const std::size_t contents = writer.NewObject();
        writer.Stream(contents, "", std::vector<std::uint8_t>(content.begin(), content.end()));
        const std::size_t pageObject = writer.NewObject();
        writer.StartObject(pageObject);
        std::string images;
        // Names count from /Image0 within the page's own resources, matching those in its content
        // stream. That lets a kept content stream be reused unchanged while the names point to new
        // object numbers.
        for (std::size_t s = 0; s < strips.size(); ++s) {
            images += "/Image" + std::to_string(s) + " " + std::to_string(strips[s]) + " 0 R ";
        }
        writer.Emit("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + Number(widthPt) + " " +
                    Number(heightPt) + "] /Resources << /XObject << " + images + ">> >> /Contents " +
                    std::to_string(contents) + " 0 R >>\nendobj\n");
        writer.AddPage(pageObject);
    };

    RepeatedPages<EncodedPage> repeated(plan, keptBound);
    for (std::size_t i = 0; i < plan.size(); ++i) {
        if (const EncodedPage* kept = repeated.Find(i)) {
            std::vector<std::size_t> strips;
            for (const auto& [rows, data] : kept->strips) {
                strips.push_back(writeStrip(kept->widthPx, rows, data));
            }
            writePage(strips, kept->content, kept->widthPt, kept->heightPt);
            repeated.Done(i);
            continue;
        }
        const PlannedPage& page = plan[i];
        const RasterGeometry geometry = GeometryFor(document, page, settings, resolution, caps.pclmBackSide);
        // Pixels become points, 72 to the inch: 2550 pixels at 300 dpi are 612 points.
        const double widthPt = geometry.widthPx * 72.0 / geometry.xdpi;
        const double heightPt = geometry.heightPx * 72.0 / geometry.ydpi;
        std::optional<EncodedPage> encoded;
        if (repeated.Repeats(i)) {
            encoded.emplace();
        }
        std::vector<std::size_t> strips;
        std::vector<std::uint8_t> strip;
        std::uint32_t rowsInStrip = 0;
        std::uint32_t rowsDone = 0;
        std::string content;
        auto flush = [&] {
            std::vector<std::uint8_t> data =
                compression == Compression::Flate ? Deflate(strip) : RunLength(strip);
            const std::size_t number = writeStrip(geometry.widthPx, rowsInStrip, data);
            // Strip n covers the rows above those drawn so far, from the top.
            const double bottom = (geometry.heightPx - rowsDone - rowsInStrip) * 72.0 / geometry.ydpi;
            const double height = rowsInStrip * 72.0 / geometry.ydpi;
            content += "q " + Number(widthPt) + " 0 0 " + Number(height) + " 0 " + Number(bottom) +
                       " cm /Image" + std::to_string(strips.size()) + " Do Q\n";
            strips.push_back(number);
            if (encoded) {
                // Past the room left, the page is not kept: it is drawn again.
                encoded->size += data.size() + 64;
                if (encoded->size > repeated.Room()) {
                    encoded.reset();
                } else {
                    encoded->strips.emplace_back(rowsInStrip, std::move(data));
                }
            }
            // Advanced only after the placement above, which needs the rows drawn before this
            // strip.
            rowsDone += rowsInStrip;
            rowsInStrip = 0;
            strip.clear();
        };
        RenderRasterPage(document, page, geometry, pixels, [&](std::span<const std::uint8_t> row) {
            strip.insert(strip.end(), row.begin(), row.end());
            if (++rowsInStrip == stripRows) {
                flush();
            }
        });
        // The last strip may be shorter: 3300 rows in strips of 16 leave 4. The test avoids an
        // image of height zero when the rows divide evenly.
        if (rowsInStrip > 0) {
            flush();
        }
        writePage(strips, content, widthPt, heightPt);
        if (encoded) {
            encoded->size += content.size();
            const std::uint64_t size = encoded->size;
            // Moved only now, since writePage above still needed the content.
            encoded->content = std::move(content);
            encoded->widthPt = widthPt;
            encoded->heightPt = heightPt;
            encoded->widthPx = geometry.widthPx;
            repeated.Keep(i, std::move(*encoded), size);
        }
    }
    writer.Finish();
}

} // namespace Platform::Pdl::Detail
