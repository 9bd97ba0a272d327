/*
 * Writes a page as markup to the end of one shared file and parses it back on demand. Keep
 * serialises the page, stores the markup at m_end or in m_inMemory, and returns a loader with an
 * index into m_records; LoadPage follows that index back to the bytes. The two nested classes are
 * halves of one mapping: Namer fills m_names and m_resources while markup is written, and Source
 * looks the same keys up while it is parsed. Neither locks anything itself, because Keep and
 * LoadPage hold m_mutex for the whole call.
 */
#include "Dorrow/KeptPages.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <stdexcept>
#include <system_error>

#include "Platform/Diagnostics/PlatformLog.h"
#include "Platform/Xps/MarkupReader.h"
#include "Platform/Xps/MarkupWriter.h"
#include "Platform/Xps/XpsIo.h"

namespace Dorrow {

namespace {

using Platform::Xps::PartUri;
using Platform::Xps::Resource;

// An unnamed file in the temporary folder; -1 when none can be made.
int OpenAnonymousFile()
{
    std::error_code error;
    std::filesystem::path folder = std::filesystem::temp_directory_path(error);
    if (error) {
        folder = "/tmp";
    }
    int file = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (file >= 0) {
        return file;
    }
    // Where the file system has no unnamed files, the name goes at once.
    std::string name = (folder / "lumetra-kept-pages-XXXXXX").string();
    // mkostemp fills in the six X's in the buffer it is given, so the name has to be a modifiable
    // string, and unlink then uses the completed name.
    file = ::mkostemp(name.data(), O_CLOEXEC);
    if (file >= 0) {
        ::unlink(name.c_str());
    }
    return file;
}

// pwrite may take fewer bytes than asked, so the loop moves on by what was written: if 4096 of
// 10000 bytes went out, 5904 remain, to go at offset + 4096. An interrupted call is simply
// repeated.
void WriteAll(int file, const char* data, size_t size, uint64_t offset)
{
    while (size > 0) {
        const ssize_t written = ::pwrite(file, data, size, static_cast<off_t>(offset));
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            throw std::system_error(errno, std::generic_category(), "writing a kept page");
        }
        data += written;
        size -= static_cast<size_t>(written);
        offset += static_cast<uint64_t>(written);
    }
}

void ReadAll(int file, std::byte* data, size_t size, uint64_t offset)
{
    while (size > 0) {
        const ssize_t read = ::pread(file, data, size, static_cast<off_t>(offset));
        if (read < 0 && errno == EINTR) {
            continue;
        }
        // A result of 0 means the file ended before `size` bytes were read. That sets no errno, so
        // EIO is reported for it.
        if (read <= 0) {
            throw std::system_error(read < 0 ? errno : EIO, std::generic_category(), "reading a kept page");
        }
        data += read;
        size -= static_cast<size_t>(read);
        offset += static_cast<uint64_t>(read);
    }
}

} // namespace

// Names every resource once, apart from any other resource of the same part
// name (pages of different packages, resources the composer made).
class KeptPages::Namer final : public Platform::Xps::Detail::ResourceNamer
{
  public:
    explicit Namer(KeptPages& store) : m_store(store) {}

    std::string Reference(const std::shared_ptr<const Resource>& resource, const PartUri& from) override
    {
        auto known = m_store.m_names.find(resource.get());
        if (known == m_store.m_names.end()) {
            // The running number keeps equal part names apart: a first resource called
            // /Fonts/a.ttf becomes /Kept/0/Fonts/a.ttf, and another object of that name, met
            // second, becomes /Kept/1/Fonts/a.ttf. Entries are not removed, so a number is not
            // given out again.
            const PartUri name = PartUri::Parse("/Kept/" + std::to_string(m_store.m_names.size()) +
                                                resource->PartName().Str());
            // This shared pointer also keeps the resource alive. m_names is keyed by the bare
            // address, which another resource could otherwise take over after the first was freed.
            m_store.m_resources.emplace(name.Key(), resource);
            known = m_store.m_names.emplace(resource.get(), name).first;
        }
        return known->second.RelativeFrom(from);
    }

  private:
    KeptPages& m_store;
};

// Gives the markup reader the resource objects the kept markup names.
class KeptPages::Source final : public Platform::Xps::Detail::ResourceSource
{
  public:
    explicit Source(KeptPages& store) : m_store(store) {}

    std::shared_ptr<Platform::Xps::FontResource> Font(const PartUri& part) override
    {
        return Find<Platform::Xps::FontResource>(part);
    }
    std::shared_ptr<Platform::Xps::ImageResource> Image(const PartUri& part) override
    {
        return Find<Platform::Xps::ImageResource>(part);
    }
    std::shared_ptr<Platform::Xps::ColorProfileResource> ColorProfile(const PartUri& part) override
    {
        return Find<Platform::Xps::ColorProfileResource>(part);
    }
    std::shared_ptr<Platform::Xps::RemoteDictionaryResource> RemoteDictionary(const PartUri& part) override
    {
        return Find<Platform::Xps::RemoteDictionaryResource>(part);
    }

  private:
    // A name that is not in the map and a resource of another kind both end as null here, and so
    // both throw. The const is cast away because the map holds const resources while the reader's
    // interface asks for mutable ones.
    template <class Kind> std::shared_ptr<Kind> Find(const PartUri& part)
    {
        const auto found = m_store.m_resources.find(part.Key());
        auto resource =
            found == m_store.m_resources.end()
                ? nullptr
                : std::dynamic_pointer_cast<Kind>(std::const_pointer_cast<Resource>(found->second));
        if (!resource) {
            throw std::logic_error("a kept page names the unknown resource " + part.Str());
        }
        return resource;
    }

    KeptPages& m_store;
};

KeptPages::KeptPages() : m_file(OpenAnonymousFile())
{
    if (m_file < 0) {
        Platform::PlatformLog("KeptPages", "no temporary file for the job's pages; they stay in memory");
    }
}

KeptPages::~KeptPages()
{
    if (m_file >= 0) {
        ::close(m_file);
    }
}

Platform::Xps::PageReference::Loader KeptPages::Keep(const Platform::Xps::Page& page)
{
    std::lock_guard lock(m_mutex);
    // Tested before the markup is written, so a refused page adds no names, tickets or bytes. The
    // highest index given out is 2147483647.
    if (m_records.size() >= (uint32_t{1} << 31)) {
        throw std::length_error("more pages than a job can keep");
    }
    Namer namer(*this);
    std::string markup =
        Platform::Xps::Detail::WritePageMarkup(page, Platform::Xps::DocumentType::OpenXps, namer);
    // Record holds the size in 32 bits; without this check the cast below would cut a larger size
    // short and LoadPage would read only part of the markup.
    if (markup.size() > std::numeric_limits<uint32_t>::max()) {
        throw std::length_error("the markup of page " + page.GetPartName().Str() + " is too large to keep");
    }
    // The braces matter: ticket and inFile have no initialisers of their own, and inFile must be 0
    // when the test further down reads it without a successful write.
    Record record{};
    record.size = static_cast<uint32_t>(markup.size());
    uint32_t ticket = 0;
    if (const auto& resource = page.GetPrintTicketResource()) {
        // Slot 0 of m_tickets is the null ticket, so the first real one gets number 1. Pages
        // sharing a ticket object share its number, and m_tickets keeps the object alive so that
        // its address stays a valid key.
        const auto [known, added] =
            m_ticketNumbers.try_emplace(resource.get(), static_cast<uint32_t>(m_tickets.size()));
        if (added) {
            m_tickets.push_back(resource);
        }
        ticket = known->second;
    }
    record.ticket = ticket;
    if (m_file >= 0 && m_writable) {
        try {
            // m_end moves only after the whole markup is written. Bytes of a write that failed
            // halfway lie past m_end, and no record points to them. The file stays open after a
            // failure, so pages already in it can still be loaded.
            WriteAll(m_file, markup.data(), markup.size(), m_end);
            record.at = m_end;
            record.inFile = 1;
            m_end += markup.size();
        } catch (const std::system_error& failure) {
            // A full disk keeps the later pages in memory; the job goes on.
            Platform::PlatformLog("KeptPages",
                                  std::string(failure.what()) + "; the job's pages stay in memory");
            m_writable = false;
        }
    }
    // Reached without a file, after an earlier failure, or when the write just above failed; the
    // markup is still whole then, since it is moved from only here. `at` now means an index into
    // m_inMemory.
    if (!record.inFile) {
        record.at = m_inMemory.size();
        m_inMemory.push_back(std::move(markup));
    }
    m_records.push_back(record);
    // shared_from_this needs the store to be owned by a shared_ptr already; otherwise it throws
    // std::bad_weak_ptr.
    return {shared_from_this(), static_cast<uint32_t>(m_records.size() - 1)};
}

std::shared_ptr<Platform::Xps::Page> KeptPages::LoadPage(uint32_t index, const PartUri& part)
{
    std::lock_guard lock(m_mutex);
    // at() throws std::out_of_range for an index that Keep did not give out.
    const Record& record = m_records.at(index);
    std::vector<std::byte> markup(record.size);
    if (record.inFile) {
        ReadAll(m_file, markup.data(), markup.size(), record.at);
    } else {
        std::memcpy(markup.data(), m_inMemory.at(record.at).data(), markup.size());
    }
    // The markup is what this process wrote of a page it held: the counts of
    // a composed sheet may pass what one page read from outside may hold.
    Platform::Xps::ReadLimits limits;
    limits.maxElementsPerPage = std::numeric_limits<uint64_t>::max();
    limits.maxVisualsPerPage = std::numeric_limits<uint64_t>::max();
    Source source(*this);
    auto page = Platform::Xps::Detail::ReadPageMarkup(Platform::Xps::MakeBytes(std::move(markup)), part,
                                                      source, limits);
    // The ticket is set from m_tickets, not taken from the markup. Number 0 sets null, as for a
    // page kept without one.
    page->SetPrintTicketResource(m_tickets.at(record.ticket));
    return page;
}

} // namespace Dorrow
