#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "Platform/Xps/XpsPage.h"
#include "Platform/Xps/XpsResources.h"

namespace Dorrow {

// The pages of a job that no step edits any more, kept as their markup in an
// anonymous temporary file instead of as parsed objects, so that the memory
// of a job does not grow with its page count. A kept page is parsed again on
// every load, into a new object with the same resource objects (fonts,
// pictures, colour profiles, remote dictionaries) and the same print ticket it
// had. The file has no name on disk: it goes with the last loader, or with the
// process, whatever ends it. Where no temporary file can be made the markup
// stays in memory. What stays in memory for each page is where its markup
// lies and which print ticket it had; its part name is its reference's.
//
// Every member may be called from any thread.
class KeptPages final : public Platform::Xps::PageSource, public std::enable_shared_from_this<KeptPages>
{
  public:
    KeptPages();
    ~KeptPages();
    KeptPages(const KeptPages&) = delete;
    KeptPages& operator=(const KeptPages&) = delete;

    // Keeps `page` as it is now. The loader (which holds this store) gives an
    // independent copy of it on each load under the page's part name.
    Platform::Xps::PageReference::Loader Keep(const Platform::Xps::Page& page);

    std::shared_ptr<Platform::Xps::Page> LoadPage(uint32_t index, const Platform::Xps::PartUri& part) override;

  private:
    struct Record
    {
        uint64_t at = 0;      // the offset in the file, or the number of the markup kept in memory
        uint32_t size = 0;    // of the markup
        uint32_t ticket : 31; // the number of the print ticket in m_tickets
        uint32_t inFile : 1;
    };
    class Namer;
    class Source;

    std::mutex m_mutex;
    int m_file = -1;
    bool m_writable = true;
    uint64_t m_end = 0;
    std::deque<Record> m_records;
    std::vector<std::string> m_inMemory; // the markup of pages kept without the file
    // Every print ticket of a kept page once, the first (null) for none.
    std::vector<std::shared_ptr<Platform::Xps::PrintTicketResource>> m_tickets{nullptr};
    std::unordered_map<const Platform::Xps::PrintTicketResource*, uint32_t> m_ticketNumbers;
    // Each resource by the name the kept markup gives it.
    std::unordered_map<const Platform::Xps::Resource*, Platform::Xps::PartUri> m_names;
    std::unordered_map<std::string, std::shared_ptr<const Platform::Xps::Resource>> m_resources;
};

} // namespace Dorrow
