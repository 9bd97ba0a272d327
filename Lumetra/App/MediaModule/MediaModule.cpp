// The entry point of liblumetra_media.so (see MediaModuleAbi.h): the table of
// the real functions, which the module links with their libraries.

#include "Lumetra/App/MediaModule/MediaModuleAbi.h"
#include "Platform/Pdl/Converter.h"
#include "Platform/Text/CultureCompare.h"

namespace {

// Each call gets a converter of its own, which ends with the call. Which ConvertPdl overload runs
// depends on the third argument: a stream here, a spool file in ConvertSpooledPdl.
void ConvertPdl(Platform::Pdl::ConversionType type,
                const std::shared_ptr<const Platform::Pdl::PrinterOutputCaps>& caps,
                Platform::Printing::WorkflowPrintTicket& ticket, Platform::Xps::InputStream& xps,
                Platform::Xps::SequentialSink& out, std::optional<std::uint32_t> hostOperations)
{
    Platform::Pdl::Converter(type, caps).ConvertPdl(ticket, xps, out, hostOperations);
}

void ConvertSpooledPdl(Platform::Pdl::ConversionType type,
                       const std::shared_ptr<const Platform::Pdl::PrinterOutputCaps>& caps,
                       Platform::Printing::WorkflowPrintTicket& ticket, std::shared_ptr<Platform::Raster::MemFile> spooled,
                       Platform::Xps::SequentialSink& out, std::optional<std::uint32_t> hostOperations)
{
    // Moving hands this function's share of the spool file to the converter, so the wrapper does
    // not prolong the file's life.
    Platform::Pdl::Converter(type, caps).ConvertPdl(ticket, std::move(spooled), out, hostOperations);
}

// The table holds plain function pointers, which cannot point to a non-static member, so the
// object comes as the first argument.
std::optional<std::size_t> FindLocalizedName(const Platform::Fonts::LocalizedNames& names,
                                             std::string_view locale)
{
    return names.Find(locale);
}

Platform::Imaging::ImageInfo ProbeImage(std::span<const std::byte> data,
                                        const Platform::Imaging::Limits& limits)
{
    return Platform::Imaging::Probe(data, limits);
}

Platform::Imaging::Bitmap DecodeImage(std::span<const std::byte> data, Platform::Imaging::PixelFormat wanted,
                                      const Platform::Imaging::Limits& limits)
{
    return Platform::Imaging::Decode(data, wanted, limits);
}

// Built while the library loads and const afterwards, so callers can read the table without a
// lock. A new function needs a field in the struct, a line here and a proxy in the executable.
const Lumetra::App::MediaModuleFunctions kFunctions = [] {
    // Default construction fills in size, which the loader compares, and leaves each pointer null
    // until it is assigned below.
    Lumetra::App::MediaModuleFunctions functions;
    functions.convertPdl = &ConvertPdl;
    functions.spoolInput = &Platform::Pdl::Converter::SpoolInput;
    functions.convertSpooledPdl = &ConvertSpooledPdl;
    functions.compareCulture = &Platform::Text::CompareCulture;
    functions.formatDateTime = &Tasks::CustomFunctions::FormatDateTime;
    functions.systemFonts = &Platform::Fonts::Catalog::System;
    functions.findLocalizedName = &FindLocalizedName;
    functions.probeImage = &ProbeImage;
    functions.decodeImage = &DecodeImage;
    functions.encodePng = &Platform::Imaging::EncodePng;
    return functions;
}();

} // namespace

// C linkage keeps the symbol equal to LumetraMediaModuleFunctionName, by which the executable
// looks it up. The caller gets a pointer to static storage and must not free it.
extern "C" __attribute__((visibility("default"))) const Lumetra::App::MediaModuleFunctions*
LumetraMediaModuleFunctions()
{
    return &kFunctions;
}
