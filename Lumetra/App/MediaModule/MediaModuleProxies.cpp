// The executable's side of liblumetra_media.so: these definitions stand in
// for the ones of the platform and task libraries, so that the executable
// does not link libgxps, cairo, the font and image libraries or ICU. Each
// call goes to the module, loaded on the first of them (MediaModuleAbi.h).
// Exceptions pass through unchanged.

#include <mutex>
#include <stdexcept>

#include "Lumetra/App/MediaModule/MediaModuleAbi.h"
#include "Platform/Pdl/Converter.h"
#include "Platform/Process/Module.h"
#include "Platform/Text/CultureCompare.h"

namespace {

const Lumetra::App::MediaModuleFunctions& Media()
{
    // A failed load is not kept: the next call tries again.
    static std::mutex mutex;
    static const Lumetra::App::MediaModuleFunctions* functions = nullptr;
    std::lock_guard lock(mutex);
    if (functions == nullptr) {
        const auto entry = reinterpret_cast<LumetraMediaModuleFunction>(Platform::Process::LoadModuleEntry(
            "liblumetra_media.so", LUMETRA_MEDIA_BUILD_MODULE, LumetraMediaModuleFunctionName));
        const auto* table = entry();
        if (table == nullptr || table->size != sizeof(Lumetra::App::MediaModuleFunctions)) {
            throw std::runtime_error("liblumetra_media.so is of another build of the program");
        }
        functions = table;
    }
    return *functions;
}

} // namespace

namespace Platform::Pdl {

Converter::Converter(ConversionType type, std::shared_ptr<const PrinterOutputCaps> caps)
    : m_type(type), m_caps(caps ? std::move(caps) : std::make_shared<const PrinterOutputCaps>())
{}

void Converter::ConvertPdl(Printing::WorkflowPrintTicket& ticket, Xps::InputStream& xps,
                           Xps::SequentialSink& out, std::optional<std::uint32_t> hostOperations)
{
    Media().convertPdl(m_type, m_caps, ticket, xps, out, hostOperations);
}

void Converter::ConvertPdl(Printing::WorkflowPrintTicket& ticket, std::shared_ptr<Raster::MemFile> spooled,
                           Xps::SequentialSink& out, std::optional<std::uint32_t> hostOperations)
{
    Media().convertSpooledPdl(m_type, m_caps, ticket, std::move(spooled), out, hostOperations);
}

std::shared_ptr<Raster::MemFile> Converter::SpoolInput(Xps::InputStream& xps)
{
    return Media().spoolInput(xps);
}

} // namespace Platform::Pdl

namespace Platform::Text {

int CompareCulture(std::string_view a, std::string_view b)
{
    return Media().compareCulture(a, b);
}

} // namespace Platform::Text

namespace Platform::Fonts {

std::shared_ptr<const Catalog> Catalog::System()
{
    return Media().systemFonts();
}

std::optional<std::size_t> LocalizedNames::Find(std::string_view locale) const
{
    return Media().findLocalizedName(*this, locale);
}

} // namespace Platform::Fonts

namespace Platform::Imaging {

ImageInfo Probe(std::span<const std::byte> data, const Limits& limits)
{
    return Media().probeImage(data, limits);
}

Bitmap Decode(std::span<const std::byte> data, PixelFormat wanted, const Limits& limits)
{
    return Media().decodeImage(data, wanted, limits);
}

std::vector<std::byte> EncodePng(const Bitmap& bitmap)
{
    return Media().encodePng(bitmap);
}

} // namespace Platform::Imaging

namespace Tasks::CustomFunctions {

std::string FormatDateTime(const LocalDateTime& moment, std::string_view format, DateCulture culture)
{
    return Media().formatDateTime(moment, format, culture);
}

} // namespace Tasks::CustomFunctions
