#include "Platform/Printing/CapabilitiesStore.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>
#include <utility>

#include "Platform/Diagnostics/PlatformLog.h"
#include "Platform/Diagnostics/SecretMask.h"
#include "Platform/Storage/AppData.h"
#include "Platform/Storage/FileFlush.h"
#include "Platform/Storage/FileLock.h"
#include "Platform/Text/TextEncoding.h"
#include "Platform/Xml/XmlException.h"

namespace Platform::Printing {

namespace {

// The printer folder holds:
//   generations/<id>/pdc.xml, pdr.xml  one folder per saved pair, with the
//                                      printer's URI in printer-uri and the
//                                      base pair it was built from in base-pair
//   current                            symbolic link to generations/<id> of the last save
//   pdc.xml, pdr.xml                   symbolic links to current/pdc.xml, current/pdr.xml
//   .lock                              locked by every save (alone) and load (shared)
// A save writes its pair into a new generation folder and then renames a new
// "current" link over the old one: the pair changes as one step, even when the
// saving process dies midway.
constexpr const char* PdcFileName = "pdc.xml";
constexpr const char* PdrFileName = "pdr.xml";
constexpr const char* UriFileName = "printer-uri";
constexpr const char* BaseFileName = "base-pair";
constexpr const char* CurrentLinkName = "current";
constexpr const char* GenerationsFolderName = "generations";
constexpr const char* LockFileName = ".lock";

[[noreturn]] void ThrowSystemError(const std::string& what, const std::filesystem::path& path, int error)
{
    throw std::runtime_error(what + " " + path.string() + ": " + std::generic_category().message(error));
}

// A new file, written whole and kept open until it is flushed and closed. The
// writing out of its blocks starts at once when it is to be flushed: the
// files of a save then go to the disk in one commit of the journal
// (Storage::StartWriteOut) rather than one each.
class NewFile
{
  public:
    enum class Flush
    {
        Yes, // complete on the disk before any link leads to it
        No,  // checked when read back instead
    };

    NewFile(const std::filesystem::path& path, std::string_view content, Flush flush) : m_path(path)
    {
        m_fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (m_fd < 0) {
            ThrowSystemError("cannot create", path, errno);
        }
        std::size_t written = 0;
        while (written < content.size()) {
            const ssize_t n = ::write(m_fd, content.data() + written, content.size() - written);
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n <= 0) {
                ThrowSystemError("cannot write", path, n < 0 ? errno : EIO);
            }
            written += static_cast<std::size_t>(n);
        }
        if (flush == Flush::Yes) {
            Storage::StartWriteOut(m_fd);
            m_flush = true;
        }
    }
    ~NewFile()
    {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
    }
    NewFile(const NewFile&) = delete;
    NewFile& operator=(const NewFile&) = delete;

    // Waits until the content is on the disk (when it is to be flushed), then
    // closes the file.
    void Complete()
    {
        const int fd = std::exchange(m_fd, -1);
        if ((m_flush && ::fsync(fd) != 0) || ::close(fd) != 0) {
            ThrowSystemError("cannot write", m_path, errno);
        }
    }

  private:
    std::filesystem::path m_path;
    int m_fd = -1;
    bool m_flush = false;
};

// The whole content of a regular file, or none.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path)
{
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    if (error) {
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    std::string bytes(size, '\0');
    if (!in.read(bytes.data(), static_cast<std::streamsize>(bytes.size())) || in.peek() != EOF) {
        return std::nullopt;
    }
    return bytes;
}

// The base record file: four header lines, then the PDC and the PDR texts.
//   lumetra base pair 1
//   answer <digest of the printer's answer>
//   content <SHA-256 of the two texts>
//   pdc <length of the PDC text>
constexpr std::string_view BaseHeader = "lumetra base pair 1\n";

std::string BaseRecordText(const CapabilitiesStore::BaseRecord& base)
{
    std::string text(BaseHeader);
    text += "answer " + base.answerDigest + "\n";
    text += "content " + Text::Sha256Hex({base.pdcXml, base.pdrXml}) + "\n";
    text += "pdc " + std::to_string(base.pdcXml.size()) + "\n";
    text += base.pdcXml;
    text += base.pdrXml;
    return text;
}

// The record of a base file, or none when any part of it is not as written.
std::optional<CapabilitiesStore::BaseRecord> ParseBaseRecord(const std::string& text)
{
    if (text.compare(0, BaseHeader.size(), BaseHeader) != 0) {
        return std::nullopt;
    }
    std::size_t at = BaseHeader.size();
    // The value of the header line that starts with `key` and a space.
    auto field = [&](std::string_view key) -> std::optional<std::string> {
        const std::size_t end = text.find('\n', at);
        if (end == std::string::npos || text.compare(at, key.size(), key) != 0 ||
            text[at + key.size()] != ' ') {
            return std::nullopt;
        }
        std::string value = text.substr(at + key.size() + 1, end - at - key.size() - 1);
        at = end + 1;
        return value;
    };
    const auto answer = field("answer");
    const auto content = field("content");
    const auto pdcLength = field("pdc");
    if (!answer || !content || !pdcLength || pdcLength->empty() ||
        pdcLength->find_first_not_of("0123456789") != std::string::npos || pdcLength->size() > 12) {
        return std::nullopt;
    }
    const std::size_t length = std::stoull(*pdcLength);
    if (length > text.size() - at) {
        return std::nullopt;
    }
    CapabilitiesStore::BaseRecord record{*answer, text.substr(at, length), text.substr(at + length)};
    if (Text::Sha256Hex({record.pdcXml, record.pdrXml}) != *content) {
        return std::nullopt;
    }
    return record;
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

// Removes the new links of saves that died before they renamed them
// ("<link>.<generation>.tmp"). Called with the lock held: no save is placing one.
void RemoveLinkTemporaries(const std::filesystem::path& folder)
{
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        if (!name.ends_with(".tmp")) {
            continue;
        }
        for (const char* link : {PdcFileName, PdrFileName, CurrentLinkName}) {
            if (name.starts_with(std::string(link) + ".")) {
                std::error_code ignored;
                std::filesystem::remove(entry.path(), ignored);
                break;
            }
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

// True when the file holds exactly these bytes.
bool FileHolds(const std::filesystem::path& file, const std::string& content)
{
    std::error_code error;
    const auto size = std::filesystem::file_size(file, error);
    if (error || size != content.size()) {
        return false;
    }
    const std::optional<std::string> bytes = ReadWholeFile(file);
    return bytes && *bytes == content;
}

// True when the pair saved last holds exactly these texts (and this base
// record, when one is given) and both names lead to it through "current":
// saving them again would change nothing.
bool HoldsPair(const std::filesystem::path& folder, const std::string& pdcXml, const std::string& pdrXml,
               std::string_view printerUri, const std::string* baseText)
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
        if (!FileHolds(folder / CurrentLinkName / name, *xml)) {
            return false;
        }
    }
    return baseText == nullptr || FileHolds(folder / CurrentLinkName / BaseFileName, *baseText);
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

// CapabilitiesStore::PrinterFolder is in PrinterFolder.cpp.

namespace {

// Stores the texts of a pair (see CapabilitiesStore::Save). `pdrXml` null:
// the PDR of the current pair stays when it was made from the same URI, else
// `fallbackPdrXml` is stored. `baseText` null: no base record is kept.
void SavePair(std::string_view printerName, const std::string& pdcXml, const std::string* pdrXml,
              const std::string& fallbackPdrXml, std::string_view printerUri, const std::string* baseText)
{
    const std::filesystem::path folder = CapabilitiesStore::PrinterFolder(printerName);
    const std::filesystem::path generations = folder / GenerationsFolderName;
    std::error_code error;
    std::filesystem::create_directories(generations, error);
    if (error) {
        throw std::runtime_error("cannot create " + generations.string() + ": " + error.message());
    }
    try {
        const Storage::FileLock lock(folder / LockFileName, Storage::FileLock::Kind::Exclusive);
        RemoveLinkTemporaries(folder);
        // The URI is recorded without its password, which a file must not keep.
        const std::string recordedUri = MaskUriPassword(printerUri);
        std::optional<std::string> keptPdr;
        if (pdrXml == nullptr) {
            if (std::filesystem::is_symlink(folder / CurrentLinkName, error) &&
                ReadUri(folder / CurrentLinkName / UriFileName) == recordedUri) {
                keptPdr = ReadWholeFile(folder / CurrentLinkName / PdrFileName);
            }
            pdrXml = keptPdr ? &*keptPdr : &fallbackPdrXml;
        }
        // A printer whose capabilities did not change is saved on every event:
        // the pair in place is kept rather than written and flushed again.
        if (HoldsPair(folder, pdcXml, *pdrXml, recordedUri, baseText)) {
            return;
        }
        NewGeneration generation(generations);
        {
            using Flush = NewFile::Flush;
            NewFile pdc(generation.Path() / PdcFileName, pdcXml, Flush::Yes);
            NewFile pdr(generation.Path() / PdrFileName, *pdrXml, Flush::Yes);
            std::optional<NewFile> uri;
            if (!recordedUri.empty()) {
                uri.emplace(generation.Path() / UriFileName, recordedUri + "\n", Flush::Yes);
            }
            std::optional<NewFile> base;
            if (baseText != nullptr) {
                base.emplace(generation.Path() / BaseFileName, *baseText, Flush::No);
            }
            pdc.Complete();
            pdr.Complete();
            if (uri) {
                uri->Complete();
            }
            if (base) {
                base->Complete();
            }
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

} // namespace

void CapabilitiesStore::Save(std::string_view printerName, const Xml::XmlDocument& pdc,
                             const Xml::XmlDocument& pdr, std::string_view printerUri)
{
    const std::string pdrXml = pdr.GetXml();
    SavePair(printerName, pdc.GetXml(), &pdrXml, pdrXml, printerUri, nullptr);
}

void CapabilitiesStore::Save(std::string_view printerName, const Xml::XmlDocument& pdc,
                             const Xml::XmlDocument* pdr, std::string_view printerUri, const BaseRecord& base)
{
    const std::optional<std::string> pdrXml = pdr ? std::optional<std::string>(pdr->GetXml()) : std::nullopt;
    const std::string baseText = BaseRecordText(base);
    SavePair(printerName, pdc.GetXml(), pdrXml ? &*pdrXml : nullptr, base.pdrXml, printerUri, &baseText);
}

std::optional<CapabilitiesStore::BaseRecord> CapabilitiesStore::LoadBase(std::string_view printerName,
                                                                         std::string_view printerUri,
                                                                         std::string_view answerDigest)
{
    const std::filesystem::path folder = PrinterFolder(printerName);
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error)) {
        return std::nullopt;
    }
    const std::optional<Storage::FileLock> lock = ReadLock(folder, "CapabilitiesStore.LoadBase");
    if (!std::filesystem::is_regular_file(folder / PdcFileName, error) ||
        ReadUri(folder / CurrentLinkName / UriFileName) != MaskUriPassword(printerUri)) {
        return std::nullopt;
    }
    const std::optional<std::string> text = ReadWholeFile(folder / CurrentLinkName / BaseFileName);
    std::optional<BaseRecord> record = text ? ParseBaseRecord(*text) : std::nullopt;
    if (!record || record->answerDigest != answerDigest) {
        return std::nullopt;
    }
    return record;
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
