#pragma once

#include <cstdint>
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
// stays in memory.
//
// Every member may be called from any thread.
class KeptPages : public std::enable_shared_from_this<KeptPages>
{
  public:
    KeptPages();
    ~KeptPages();
    KeptPages(const KeptPages&) = delete;
    KeptPages& operator=(const KeptPages&) = delete;

    // Keeps `page` as it is now. The loader gives an independent copy of it
    // on each call; it holds this store.
    Platform::Xps::PageReference::Loader Keep(const Platform::Xps::Page& page);

  private:
    struct Record
    {
        uint64_t offset = 0;
        uint64_t size = 0;
        Platform::Xps::PartUri part;
        std::shared_ptr<Platform::Xps::PrintTicketResource> ticket;
        bool inFile = false;
        std::string markup; // when not in the file
    };
    class Namer;
    class Source;

    std::shared_ptr<Platform::Xps::Page> Load(size_t record);

    std::mutex m_mutex;
    int m_file = -1;
    bool m_writable = true;
    uint64_t m_end = 0;
    std::vector<Record> m_records;
    // Each resource by the name the kept markup gives it.
    std::unordered_map<const Platform::Xps::Resource*, Platform::Xps::PartUri> m_names;
    std::unordered_map<std::string, std::shared_ptr<const Platform::Xps::Resource>> m_resources;
};

} // namespace Dorrow
