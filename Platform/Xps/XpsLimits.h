#pragma once

#include <cstdint>

namespace Platform::Xps {

// Bounds checked while a package is read, against packages built to exhaust
// memory or time. The hosts may tighten or widen them.
struct ReadLimits
{
    std::uint64_t maxItems = 100'000;                     // ZIP items of the archive
    std::uint64_t maxPartBytes = 256ull << 20;            // one part, all pieces, uncompressed
    std::uint64_t maxTotalBytes = 2ull << 30;             // every part read from the package
    std::uint64_t maxCompressionRatio = 1'000;            // of one item …
    std::uint64_t ratioCheckAfterBytes = 1ull << 20;      // … once this much has been inflated
    std::uint64_t maxPieces = 65'536;                     // pieces of one interleaved part
    std::uint64_t maxElementsPerPage = 2'000'000;         // markup elements of one page with its dictionaries
    // Canvases, paths and glyph runs of one page, its dictionaries and visual
    // brushes included. Dense drawings exported from CAD programs, the largest
    // real pages, hold tens of thousands of paths; a page of this many empty
    // canvases peaks at about 90 MiB while it is read and written again.
    std::uint64_t maxVisualsPerPage = 250'000;
    std::uint64_t maxAttributeBytes = 16ull << 20;        // one attribute value
    // Dictionary entries chained through {StaticResource} lookups (an entry
    // whose content looks up an entry that looks up another …). A renderer
    // follows such a chain by recursion, one level per entry.
    std::uint64_t maxLookupDepth = 32;
    std::uint64_t maxDocuments = 10'000;
    std::uint64_t maxPages = 100'000;
};

}  // namespace Platform::Xps
