// PWG raster tool (not shipped): converts an XPS or OpenXPS document to PWG
// raster with the print converter, as a print job to a PWG raster printer
// would, for looking at the pages and measuring the output.
//
//   xps-to-pwg INPUT OUTPUT [TYPE [DPI [PAPER]]]
//
// TYPE is a PWG raster type ("srgb_8", "sgray_8", "black_8", "black_1";
// default "srgb_8"), DPI the resolution both ways (default 300). Each page is
// printed on its own size, or on portrait Letter when PAPER is "letter", as
// a printer that asks the host to turn pages gets it (a landscape page is
// turned a quarter onto the paper). Exit status 2 for a wrong command line, 1 when the
// conversion fails (the message names the reason).

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>

#include "Platform/Pdl/Converter.h"
#include "Platform/Xps/XpsIo.h"

namespace {

class FileInput : public Platform::Xps::InputStream
{
public:
    explicit FileInput(const std::filesystem::path& path) : m_file(std::fopen(path.c_str(), "rb")) {}
    ~FileInput() override
    {
        if (m_file != nullptr) {
            std::fclose(m_file);
        }
    }
    bool IsOpen() const { return m_file != nullptr; }
    std::size_t Read(std::span<std::byte> out) override { return std::fread(out.data(), 1, out.size(), m_file); }

private:
    std::FILE* m_file;
};

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3 || argc > 6) {
        std::fprintf(stderr, "usage: xps-to-pwg INPUT OUTPUT [TYPE [DPI [PAPER]]]\n");
        return 2;
    }
    const std::string type = argc > 3 ? argv[3] : "srgb_8";
    const int dpi = argc > 4 ? std::atoi(argv[4]) : 300;
    if (dpi <= 0) {
        std::fprintf(stderr, "xps-to-pwg: the resolution must be a number of dots per inch above 0\n");
        return 2;
    }
    const std::string paper = argc > 5 ? argv[5] : "own";
    if (paper != "own" && paper != "letter") {
        std::fprintf(stderr, "xps-to-pwg: the paper must be own or letter\n");
        return 2;
    }
    FileInput in(argv[1]);
    if (!in.IsOpen()) {
        std::fprintf(stderr, "xps-to-pwg: cannot open %s\n", argv[1]);
        return 1;
    }
    auto caps = std::make_shared<Platform::Pdl::PrinterOutputCaps>();
    caps->pwgResolutions = {{dpi, dpi}};
    caps->pwgTypes = {type};
    Platform::Pdl::JobSettings settings;
    settings.outputColor = type == "srgb_8" ? "Color" : "Grayscale";
    if (paper == "letter") {
        settings.mediaWidthUm = 215900;
        settings.mediaHeightUm = 279400;
    }
    try {
        Platform::Pdl::Converter converter(Platform::Pdl::ConversionType::XpsToPwgr, caps);
        Platform::Xps::FileSink out(argv[2]);
        converter.ConvertPdl(settings, in, out, paper == "letter" ? Platform::Pdl::PageRotation : Platform::Pdl::None);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "xps-to-pwg: %s\n", error.what());
        std::filesystem::remove(argv[2]);
        return 1;
    }
    return 0;
}
