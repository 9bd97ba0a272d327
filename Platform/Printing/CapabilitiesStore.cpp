#include "Platform/Printing/CapabilitiesStore.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <system_error>
#include <utility>

#include "Platform/Diagnostics/PlatformLog.h"
#include "Platform/Diagnostics/SecretMask.h"
#include "Platform/Storage/AppData.h"
#include "Platform/Storage/FileLock.h"
#include "Platform/Xml/XmlException.h"

namespace Platform::Printing {

namespace {

// The printer folder holds:
//   generations/<id>/pdc.xml, pdr.xml  one folder per saved pair, with the
//                                      printer's URI in printer-uri
//   current                            symbolic link to generations/<id> of the last save
//   pdc.xml, pdr.xml                   symbolic links to current/pdc.xml, current/pdr.xml
//   .lock                              locked by every save (alone) and load (shared)
// A save writes its pair into a new generation folder and then renames a new
// "current" link over the old one: the pair changes as one step, even when the
// saving process dies midway.
constexpr const char* PdcFileName = "pdc.xml";
constexpr const char* PdrFileName = "pdr.xml";
constexpr const char* UriFileName = "printer-uri";
constexpr const char* CurrentLinkName = "current";
constexpr const char* GenerationsFolderName = "generations";
constexpr const char* LockFileName = ".lock";

[[noreturn]] void ThrowSystemError(const std::string& what, const std::filesystem::path& path, int error)
{
    throw std::runtime_error(what + " " + path.string() + ": " + std::generic_category().message(error));
}

struct FileCloser
{
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// Writes a new file whole and flushes it to the disk, so that it is complete
// before any link leads to it.
void WriteNewFile(const std::filesystem::path& path, const std::string& content)
{
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "wxbe"));
    if (!file) {
        ThrowSystemError("cannot create", path, errno);
    }
    if (std::fwrite(content.data(), 1, content.size(), file.get()) != content.size() ||
        std::fflush(file.get()) != 0 || ::fsync(::fileno(file.get())) != 0 ||
        std::fclose(file.release()) != 0) {
        ThrowSystemError("cannot write", path, errno);
    }
}

// Flushes the entries of a folder to the disk.
void SyncFolder(const std::filesystem::path& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const int error = fd < 0 || ::fsync(fd) != 0 ? errno : 0;
    if (fd >= 0) {
        ::close(fd);
    }
    if (error != 0) {
        ThrowSystemError("cannot flush", folder, error);
    }
}

// Makes `link` a symbolic link to `target` in one step (a new link renamed
// over it), unless it is one already. `unique` makes the new link's name.
void PlaceLink(const std::filesystem::path& link, const std::filesystem::path& target,
               const std::string& unique)
{
    std::error_code error;
    if (std::filesystem::read_symlink(link, error) == target) {
        return;
    }
    std::filesystem::path temporary = link;
    temporary += "." + unique + ".tmp";
    std::filesystem::create_symlink(target, temporary, error);
    if (!error) {
        std::filesystem::rename(temporary, link, error);
    }
    if (error) {
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        throw std::runtime_error("cannot link " + link.string() + " to " + target.string() + ": " +
                                 error.message());
    }
}

// A generation folder of one save, removed again unless the save completes.
class NewGeneration
{
  public:
    explicit NewGeneration(const std::filesystem::path& generations)
    {
        std::string pattern = (generations / "XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            ThrowSystemError("cannot create a folder in", generations, errno);
        }
        m_path = pattern;
    }
    ~NewGeneration()
    {
        if (!m_kept) {
            std::error_code ignored;
            std::filesystem::remove_all(m_path, ignored);
        }
    }
    NewGeneration(const NewGeneration&) = delete;
    NewGeneration& operator=(const NewGeneration&) = delete;

    const std::filesystem::path& Path() const { return m_path; }
    std::string Name() const { return m_path.filename().string(); }
    void Keep() { m_kept = true; }

  private:
    std::filesystem::path m_path;
    bool m_kept = false;
};

// Removes every generation folder but `kept`: the ones replaced by later
// saves and the ones of saves that died midway. Called with the lock held.
void RemoveOtherGenerations(const std::filesystem::path& generations, const std::string& kept)
{
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(generations, error)) {
        if (entry.path().filename() != kept) {
            std::error_code ignored;
            std::filesystem::remove_all(entry.path(), ignored);
        }
    }
}

// The URI recorded in the file, its password masked (a record written before
// the store masked it included); empty when there is none.
std::string ReadUri(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::string uri;
    std::getline(in, uri);
    return MaskUriPassword(uri);
}

// True when the pair saved last holds exactly these texts and both names lead
// to it through "current": saving them again would change nothing.
bool HoldsPair(const std::filesystem::path& folder, const std::string& pdcXml, const std::string& pdrXml,
               std::string_view printerUri)
{
    std::error_code error;
    if (!std::filesystem::is_symlink(folder / CurrentLinkName, error)) {
        return false;
    }
    if (ReadUri(folder / CurrentLinkName / UriFileName) != printerUri) {
        return false;
    }
    for (const auto& [name, xml] : {std::pair{PdcFileName, &pdcXml}, std::pair{PdrFileName, &pdrXml}}) {
        const std::filesystem::path link = std::filesystem::read_symlink(folder / name, error);
        if (error || link != std::filesystem::path(CurrentLinkName) / name) {
            return false;
        }
        const std::filesystem::path file = folder / CurrentLinkName / name;
        const auto size = std::filesystem::file_size(file, error);
        if (error || size != xml->size()) {
            return false;
        }
        std::ifstream in(file, std::ios::binary);
        std::string bytes(xml->size(), '\0');
        if (!in.read(bytes.data(), static_cast<std::streamsize>(bytes.size())) || bytes != *xml) {
            return false;
        }
    }
    return true;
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

// The shared lock of a printer's folder: while it is held no save runs, so
// both names lead to the same generation and it stays in place. A folder
// whose lock cannot be taken (read-only data) is read without it.
std::optional<Storage::FileLock> ReadLock(const std::filesystem::path& folder, const char* reader)
{
    try {
        return std::optional<Storage::FileLock>(std::in_place, folder / LockFileName,
                                                Storage::FileLock::Kind::Shared);
    } catch (const std::filesystem::filesystem_error& lockError) {
        PlatformLog(reader, std::string("reading without the lock: ") + lockError.what());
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
                             const Xml::XmlDocument& pdr, std::string_view printerUri)
{
    const std::filesystem::path folder = PrinterFolder(printerName);
    const std::filesystem::path generations = folder / GenerationsFolderName;
    std::error_code error;
    std::filesystem::create_directories(generations, error);
    if (error) {
        throw std::runtime_error("cannot create " + generations.string() + ": " + error.message());
    }
    try {
        const Storage::FileLock lock(folder / LockFileName, Storage::FileLock::Kind::Exclusive);
        const std::string pdcXml = pdc.GetXml();
        const std::string pdrXml = pdr.GetXml();
        // A printer whose capabilities did not change is saved on every event:
        // the pair in place is kept rather than written and flushed again.
        // The URI is recorded without its password, which a file must not keep.
        const std::string recordedUri = MaskUriPassword(printerUri);
        if (HoldsPair(folder, pdcXml, pdrXml, recordedUri)) {
            return;
        }
        NewGeneration generation(generations);
        WriteNewFile(generation.Path() / PdcFileName, pdcXml);
        WriteNewFile(generation.Path() / PdrFileName, pdrXml);
        if (!recordedUri.empty()) {
            WriteNewFile(generation.Path() / UriFileName, recordedUri + "\n");
        }
        SyncFolder(generation.Path());
        // The two names lead through "current". They are placed before the
        // switch: where they were regular files (a pair saved before the store
        // kept generations), the pair reads as missing until the switch, never
        // as half old and half new.
        const std::filesystem::path current = CurrentLinkName;
        PlaceLink(folder / PdcFileName, current / PdcFileName, generation.Name());
        PlaceLink(folder / PdrFileName, current / PdrFileName, generation.Name());
        PlaceLink(folder / CurrentLinkName, std::filesystem::path(GenerationsFolderName) / generation.Name(),
                  generation.Name());
        generation.Keep();
        SyncFolder(folder);
        RemoveOtherGenerations(generations, generation.Name());
    } catch (const std::filesystem::filesystem_error& failure) {
        throw std::runtime_error("cannot store the capabilities of " + std::string(printerName) + ": " +
                                 failure.what());
    }
}

std::optional<CapabilitiesStore::Documents> CapabilitiesStore::Load(std::string_view printerName)
{
    const std::filesystem::path folder = PrinterFolder(printerName);
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error)) {
        return std::nullopt;
    }
    const std::optional<Storage::FileLock> lock = ReadLock(folder, "CapabilitiesStore.Load");
    std::optional<Xml::XmlDocument> pdc = ReadDocument(folder / PdcFileName);
    if (!pdc || !pdc->DocumentElement()) {
        return std::nullopt;
    }
    return Documents{std::move(*pdc), ReadDocument(folder / PdrFileName),
                     ReadUri(folder / CurrentLinkName / UriFileName)};
}

std::optional<std::string> CapabilitiesStore::StoredPrinterUri(std::string_view printerName)
{
    const std::filesystem::path folder = PrinterFolder(printerName);
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error)) {
        return std::nullopt;
    }
    const std::optional<Storage::FileLock> lock = ReadLock(folder, "CapabilitiesStore.StoredPrinterUri");
    if (!std::filesystem::is_regular_file(folder / PdcFileName, error)) {
        return std::nullopt;
    }
    return ReadUri(folder / CurrentLinkName / UriFileName);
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
