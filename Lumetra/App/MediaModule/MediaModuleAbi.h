#pragma once

// What liblumetra_media.so exports: the code that draws, converts and reads
// fonts, pictures and dates, with the libraries it needs (libgxps, cairo,
// FreeType, HarfBuzz, fontconfig, the image codecs, ICU). The executable loads
// it on the first call that needs one of them, so that a subcommand that only
// talks to the printer (an unchanged printer's extension run) starts without
// them. One C function hands out the table of the module's functions; both
// sides are built from the same sources by the same compiler, so the table
// passes C++ types.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/Imaging/Imaging.h"
#include "Platform/Pdl/PdlTypes.h"
#include "Platform/Text/FontCatalog.h"
#include "Tasks/CustomFunctions/DateTimeFormat.h"

namespace Platform::Printing {
class WorkflowPrintTicket;
}
namespace Platform::Xps {
class InputStream;
class SequentialSink;
} // namespace Platform::Xps
namespace Platform::Raster {
class MemFile;
}

namespace Lumetra::App {

struct MediaModuleFunctions
{
    // sizeof(MediaModuleFunctions) of the module's build: a module of another
    // build is refused.
    std::size_t size = sizeof(MediaModuleFunctions);

    void (*convertPdl)(Platform::Pdl::ConversionType type,
                       const std::shared_ptr<const Platform::Pdl::PrinterOutputCaps>& caps,
                       Platform::Printing::WorkflowPrintTicket& ticket, Platform::Xps::InputStream& xps,
                       Platform::Xps::SequentialSink& out,
                       std::optional<std::uint32_t> hostOperations) = nullptr;
    // The job spooled first, then converted from the spool file, so that the
    // caller can let go of what produced the job in between.
    std::shared_ptr<Platform::Raster::MemFile> (*spoolInput)(Platform::Xps::InputStream& xps) = nullptr;
    void (*convertSpooledPdl)(Platform::Pdl::ConversionType type,
                              const std::shared_ptr<const Platform::Pdl::PrinterOutputCaps>& caps,
                              Platform::Printing::WorkflowPrintTicket& ticket,
                              std::shared_ptr<Platform::Raster::MemFile> spooled, Platform::Xps::SequentialSink& out,
                              std::optional<std::uint32_t> hostOperations) = nullptr;
    int (*compareCulture)(std::string_view a, std::string_view b) = nullptr;
    std::string (*formatDateTime)(const Tasks::CustomFunctions::LocalDateTime& moment,
                                  std::string_view format,
                                  Tasks::CustomFunctions::DateCulture culture) = nullptr;
    std::shared_ptr<const Platform::Fonts::Catalog> (*systemFonts)() = nullptr;
    std::optional<std::size_t> (*findLocalizedName)(const Platform::Fonts::LocalizedNames& names,
                                                    std::string_view locale) = nullptr;
    Platform::Imaging::ImageInfo (*probeImage)(std::span<const std::byte> data,
                                               const Platform::Imaging::Limits& limits) = nullptr;
    Platform::Imaging::Bitmap (*decodeImage)(std::span<const std::byte> data,
                                             Platform::Imaging::PixelFormat wanted,
                                             const Platform::Imaging::Limits& limits) = nullptr;
    std::vector<std::byte> (*encodePng)(const Platform::Imaging::Bitmap& bitmap) = nullptr;
};

} // namespace Lumetra::App

extern "C" {

// The module's table, valid until the process ends.
using LumetraMediaModuleFunction = const Lumetra::App::MediaModuleFunctions* (*)();
inline constexpr const char* LumetraMediaModuleFunctionName = "LumetraMediaModuleFunctions";
}
