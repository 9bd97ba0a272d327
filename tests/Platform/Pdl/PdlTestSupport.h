/*
 * Builds small XPS packages in memory, runs the converter on them and turns the results back into
 * pixels that a test can compare. Package bytes go to Convert, which feeds them through
 * StringInput and returns what the sink collected. Raster output is then decoded by ReadPwgRaster,
 * while PDF output has to be written to disk, drawn by a tool started with RunCommand and loaded
 * with ReadPpm. Both routes end in RGB values from 0 to 255, which Near can compare with the
 * colour a page was filled with. The helpers keep no state between calls.
 */
#pragma once

// Helpers of the converter tests: packages whose pages are told apart by a
// colour, converting from memory, reading PWG raster back with libcups and
// running the PDF tools.

#include <cups/raster.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Pdl/Converter.h"
#include "Platform/Xps/XpsPackageGenerator.h"

namespace Lumetra::Testing::Pdl {

// The colour that tells page n (0-based) apart: distinct, far from white.
inline std::array<int, 3> PageColour(std::size_t n)
{
    // Red stays within 0 to 199, green within 40 to 199 and blue within 51 to 200, so every
    // channel is at least 55 below white. Page 0 is {0, 40, 200} and page 1 is {67, 141, 163}.
    return {static_cast<int>((n * 67) % 200), static_cast<int>(40 + (n * 101) % 160), static_cast<int>(200 - (n * 37) % 150)};
}

inline std::string Hex(std::array<int, 3> rgb)
{
    // The text takes nine characters and the terminator as long as each channel is within 0 to
    // 255. The leading FF is the alpha, so {0, 40, 200} becomes the opaque "#FF0028C8".
    char text[16];
    std::snprintf(text, sizeof(text), "#FF%02X%02X%02X", rgb[0], rgb[1], rgb[2]);
    return text;
}

// A package of pages of the given sizes (XPS units): each page filled with its
// colour, with a black 40 x 40 marker at its top-left corner.
inline std::string ColouredPages(const std::vector<std::pair<int, int>>& sizes, const std::string& extra = {})
{
    using namespace Lumetra::Testing::Xps;
    ZipBuilder zip;
    zip.Add("[Content_Types].xml", ContentTypesXml());
    zip.Add("_rels/.rels", RootRelationships());
    zip.Add("FixedDocumentSequence.fdseq", std::string("<FixedDocumentSequence xmlns=\"") + kXpsNamespace +
                                               "\"><DocumentReference Source=\"Documents/1/FixedDocument.fdoc\"/></FixedDocumentSequence>");
    std::string document = std::string("<FixedDocument xmlns=\"") + kXpsNamespace + "\">";
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        const auto [w, h] = sizes[i];
        const std::string name = "Pages/" + std::to_string(i + 1) + ".fpage";
        document += "<PageContent Source=\"" + name + "\"/>";
        // The extra markup comes last on every page, so it is painted over the fill and the
        // marker.
        zip.Add("Documents/1/" + name,
                std::string("<FixedPage xmlns=\"") + kXpsNamespace + "\" Width=\"" + std::to_string(w) + "\" Height=\"" +
                    std::to_string(h) + "\" xml:lang=\"en-US\"><Path Data=\"M 0,0 L " + std::to_string(w) + ",0 L " +
                    std::to_string(w) + "," + std::to_string(h) + " L 0," + std::to_string(h) + " Z\" Fill=\"" +
                    Hex(PageColour(i)) + "\"/><Path Data=\"M 0,0 L 40,0 L 40,40 L 0,40 Z\" Fill=\"#FF000000\"/>" +
                    extra + "</FixedPage>");
    }
    zip.Add("Documents/1/FixedDocument.fdoc", document + "</FixedDocument>");
    return zip.Build();
}

class StringInput : public Platform::Xps::InputStream
{
public:
    explicit StringInput(std::string bytes) : m_bytes(std::move(bytes)) {}
    std::size_t Read(std::span<std::byte> out) override
    {
        // The position never passes the size, so the subtraction cannot wrap. Once all bytes are
        // handed out the result is 0, which marks the end of the stream.
        const std::size_t n = std::min(out.size(), m_bytes.size() - m_position);
        std::memcpy(out.data(), m_bytes.data() + m_position, n);
        m_position += n;
        return n;
    }

private:
    std::string m_bytes;
    std::size_t m_position = 0;
};

inline std::string Convert(Platform::Pdl::ConversionType type, const Platform::Pdl::PrinterOutputCaps& caps,
                           const Platform::Pdl::JobSettings& settings, const std::string& package,
                           std::optional<std::uint32_t> operations)
{
    // The converter gets its own shared copy of the capabilities, so it does not depend on the
    // lifetime of the caller's object.
    Platform::Pdl::Converter converter(type, std::make_shared<Platform::Pdl::PrinterOutputCaps>(caps));
    StringInput input(package);
    Platform::Xps::MemorySink sink;
    converter.ConvertPdl(settings, input, sink, operations);
    // The size is passed explicitly because the output is binary and may hold zero bytes.
    return std::string(reinterpret_cast<const char*>(sink.Data().data()), sink.Data().size());
}

struct RasterPage
{
    cups_page_header2_t header{};
    std::vector<std::uint8_t> data;  // cupsBytesPerLine per row

    std::array<int, 3> Rgb(unsigned x, unsigned y) const
    {
        const std::uint8_t* p = &data[std::size_t{y} * header.cupsBytesPerLine];
        if (header.cupsBitsPerPixel == 24) {
            return {p[3 * x], p[3 * x + 1], p[3 * x + 2]};
        }
        if (header.cupsBitsPerPixel == 1) {
            // The leftmost pixel is the highest bit, and a set bit is black. For x = 10 that is
            // byte 1 with the mask 0x20.
            const int v = (p[x / 8] & (0x80 >> (x % 8))) ? 0 : 255;
            return {v, v, v};
        }
        // In the K colour space a value counts ink, so 0 is white and has to be inverted.
        // Otherwise the value is taken as lightness.
        const int v = header.cupsColorSpace == CUPS_CSPACE_K ? 255 - p[x] : p[x];
        return {v, v, v};
    }
};

// Every page of a PWG raster stream, read back with libcups.
inline std::vector<RasterPage> ReadPwgRaster(const std::string& stream)
{
    // The reader refers to the caller's bytes without copying them, which is enough because the
    // raster is opened and closed within this function.
    struct Reader
    {
        const std::string& bytes;
        std::size_t position = 0;
    } reader{stream};
    auto read = [](void* context, unsigned char* buffer, size_t length) -> ssize_t {
        auto* r = static_cast<Reader*>(context);
        const std::size_t n = std::min(length, r->bytes.size() - r->position);
        std::memcpy(buffer, r->bytes.data() + r->position, n);
        r->position += n;
        return static_cast<ssize_t>(n);
    };
    std::vector<RasterPage> pages;
    cups_raster_t* raster = cupsRasterOpenIO(read, &reader, CUPS_RASTER_READ);
    if (raster == nullptr) {
        // A stream that libcups cannot open gives an empty list, so tests should check the page
        // count before they index.
        return pages;
    }
    RasterPage page;
    while (cupsRasterReadHeader2(raster, &page.header)) {
        page.data.resize(std::size_t{page.header.cupsBytesPerLine} * page.header.cupsHeight);
        for (unsigned y = 0; y < page.header.cupsHeight; ++y) {
            cupsRasterReadPixels(raster, &page.data[std::size_t{y} * page.header.cupsBytesPerLine],
                                 page.header.cupsBytesPerLine);
        }
        // A copy is stored, so the same page object can be refilled for the next header.
        pages.push_back(page);
    }
    cupsRasterClose(raster);
    return pages;
}

// Output of a command run through the shell, with its exit status.
struct CommandResult
{
    int status = -1;
    std::string output;
};

inline CommandResult RunCommand(const std::string& command)
{
    CommandResult result;
    // Error messages are joined to the normal output, so a failed check can print what the tool
    // said.
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr) {
        // The status stays at -1 when the command could not be started.
        return result;
    }
    char buffer[4096];
    std::size_t n = 0;
    // The pipe is read to its end before it is closed, since a command with much output could
    // otherwise be cut off while it is still writing.
    while ((n = std::fread(buffer, 1, sizeof(buffer), pipe)) > 0) {
        result.output.append(buffer, n);
    }
    // This is the wait status from pclose and not the bare exit code. 0 means success, but an exit
    // code of 1 arrives as 256 on Linux, so compare it with 0 only.
    result.status = ::pclose(pipe);
    return result;
}

// A PGM or PPM file as written by pdftoppm: width, height, RGB pixels.
struct Pixmap
{
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;
    std::array<int, 3> At(int x, int y) const
    {
        // Three bytes per pixel, with no padding between rows. The coordinates are not checked, so
        // they must lie inside the picture.
        const std::uint8_t* p = &rgb[(std::size_t(y) * width + x) * 3];
        return {p[0], p[1], p[2]};
    }
};

inline Pixmap ReadPpm(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int maxValue = 0;
    Pixmap pixmap;
    in >> magic >> pixmap.width >> pixmap.height >> maxValue;
    // Exactly one whitespace byte separates the header from the pixels. Skipping more could
    // swallow pixel bytes that happen to look like whitespace.
    in.get();
    // If the file cannot be opened, width and height are still 0 and the picture is empty, so
    // check the size before calling At.
    pixmap.rgb.resize(std::size_t(pixmap.width) * pixmap.height * 3);
    in.read(reinterpret_cast<char*>(pixmap.rgb.data()), static_cast<std::streamsize>(pixmap.rgb.size()));
    return pixmap;
}

inline bool Near(std::array<int, 3> a, std::array<int, 3> b, int tolerance = 6)
{
    for (int i = 0; i < 3; ++i) {
        // The tolerance is inclusive and applies to each channel by itself: with the default, a
        // difference of 6 passes and 7 fails.
        if (std::abs(a[i] - b[i]) > tolerance) {
            return false;
        }
    }
    return true;
}

}  // namespace Lumetra::Testing::Pdl
