#include "Platform/Printing/CapabilitiesStore.h"

#include <fstream>
#include <stdexcept>
#include <system_error>

#include "Platform/Diagnostics/PlatformLog.h"
#include "Platform/Storage/AppData.h"
#include "Platform/Xml/XmlException.h"

namespace Platform::Printing {

namespace {

constexpr const char* PdcFileName = "pdc.xml";
constexpr const char* PdrFileName = "pdr.xml";

void WriteWhole(const std::filesystem::path& path, const std::string& content)
{
    std::filesystem::path temporary = path;
    temporary += ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(content.data(), static_cast<std::streamsize>(content.size()));
        out.close();
        if (!out) {
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            throw std::runtime_error("cannot write " + temporary.string());
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    if (error) {
        std::filesystem::remove(temporary, error);
        throw std::runtime_error("cannot replace " + path.string());
    }
}

std::optional<Xml::XmlDocument> ReadDocument(const std::filesystem::path& path)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
        return std::nullopt;
    }
    try {
        return Xml::XmlDocument::FromFile(path);
    } catch (const Xml::XmlException& exception) {
        PlatformLog("CapabilitiesStore.Load", path.string() + " is not usable: " + exception.what());
        return std::nullopt;
    }
}

} // namespace

std::filesystem::path CapabilitiesStore::PrinterFolder(std::string_view printerName)
{
    return Storage::ConfinedPath(Storage::AppData::DataRoot() / "Platform" / "printers",
                                 Storage::FileNameSafe(printerName));
}

void CapabilitiesStore::Save(std::string_view printerName, const Xml::XmlDocument& pdc,
                             const Xml::XmlDocument& pdr)
{
    const std::filesystem::path folder = PrinterFolder(printerName);
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        throw std::runtime_error("cannot create " + folder.string() + ": " + error.message());
    }
    WriteWhole(folder / PdcFileName, pdc.GetXml());
    WriteWhole(folder / PdrFileName, pdr.GetXml());
}

std::optional<CapabilitiesStore::Documents> CapabilitiesStore::Load(std::string_view printerName)
{
    const std::filesystem::path folder = PrinterFolder(printerName);
    std::optional<Xml::XmlDocument> pdc = ReadDocument(folder / PdcFileName);
    if (!pdc || !pdc->DocumentElement()) {
        return std::nullopt;
    }
    return Documents{std::move(*pdc), ReadDocument(folder / PdrFileName)};
}

std::shared_ptr<const CapabilitiesModel>
CapabilitiesStore::LoadCapabilities(std::string_view printerName,
                                    const std::function<BasePdc()>& generateBase,
                                    std::shared_ptr<const NamespaceTable> namespaces)
{
    if (std::optional<Documents> stored = Load(printerName)) {
        return Printing::LoadCapabilities(stored->pdc, stored->pdr ? &*stored->pdr : nullptr,
                                          std::move(namespaces));
    }
    const BasePdc base = generateBase();
    return Printing::LoadCapabilities(base.pdc, &base.pdr, std::move(namespaces));
}

} // namespace Platform::Printing
