#pragma once

// Drives MatrixTransfer over the pages of a job the way the document receiver
// does, for the tests, the imposition tool and the benchmark: plain pages and
// poster tiles are edited and written as they come, N-up sheets and booklet
// pairs are composed once all pages are known. Pages of a read package are
// parsed when their sheet is composed and dropped once it is written, so the
// memory of a job does not grow with its page count.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Xps/XpsFactory.h"
#include "Tembrel/MatrixTransfer.h"

namespace Lumetra::Testing::Tembrel {

// The page references of every document of a package, in order.
inline std::vector<std::shared_ptr<Platform::Xps::PageReference>>
PageReferencesOf(const Platform::Xps::Package& package)
{
    std::vector<std::shared_ptr<Platform::Xps::PageReference>> pages;
    for (const auto& document : package.GetDocumentSequence()->GetDocuments()) {
        for (const auto& reference : document->GetPageReferences()) {
            pages.push_back(reference);
        }
    }
    return pages;
}

// Fails with the code of a composition step, naming the step.
inline void CheckStep(Platform::Xps::HResult result, const std::string& what)
{
    if (result != Platform::Xps::Codes::S_OK_) {
        Platform::Xps::Fail(result, what + " failed with " + Platform::Xps::HResultText(result));
    }
}

// Edits `pages` with `transfer` (given its factory and settings already) and
// adds every output page to `writer`, whose document is started. Returns the
// sizes of the output pages in the order written. Throws XpsError on the first
// failing step.
inline std::vector<Platform::Xps::Size>
ImposePages(::Tembrel::MatrixTransfer& transfer,
            const std::vector<std::shared_ptr<Platform::Xps::PageReference>>& pages, bool landscape,
            const std::vector<Platform::Xps::Bytes>& fontStreams, Platform::Xps::PackageWriter& writer)
{
    using namespace Platform::Xps;
    std::vector<Size> written;
    const auto count = static_cast<std::uint32_t>(pages.size());
    // One sheet: the page at `first` with the others on it, edited and written.
    auto composeSheet = [&](std::uint32_t first, const std::vector<std::uint32_t>& others) {
        auto page = pages[first]->GetPage();
        std::vector<std::shared_ptr<Page>> otherPages;
        for (std::uint32_t other : others) {
            otherPages.push_back(pages[other]->GetPage());
        }
        Size size = page->GetPageDimensions();
        CheckStep(transfer.EditXpsPage(size, first + 1, landscape, otherPages, fontStreams, page),
                  "composing the sheet of page " + std::to_string(first + 1));
        writer.AddPage(*page, size);
        written.push_back(size);
        pages[first]->DiscardPage();
        for (std::uint32_t other : others) {
            pages[other]->DiscardPage();
        }
    };

    if (transfer.IsBooklet()) {
        for (const auto& booklet : transfer.GetBookletPagePair(count)) {
            for (const auto& [first, second] : booklet) {
                std::vector<std::uint32_t> others;
                if (second != ::Tembrel::MatrixTransfer::BlankBookletPairValue) {
                    others.push_back(static_cast<std::uint32_t>(second));
                }
                composeSheet(static_cast<std::uint32_t>(first), others);
            }
        }
    } else if (transfer.IsLayout()) {
        const auto [perSheet, sheets] = transfer.GetNUpAreaInfo(count);
        for (std::uint32_t s = 0; s < sheets; ++s) {
            const std::uint32_t first = s * perSheet;
            std::vector<std::uint32_t> others;
            for (std::uint32_t p = first + 1; p < count && p < first + perSheet; ++p) {
                others.push_back(p);
            }
            composeSheet(first, others);
        }
    } else {
        for (std::uint32_t p = 0; p < count; ++p) {
            auto page = pages[p]->GetPage();
            const Size original = page->GetPageDimensions();
            std::vector<std::shared_ptr<Page>> tiles;
            if (transfer.IsPoster()) {
                Document received;
                CheckStep(transfer.ClonePage(original, p + 1, page, received.GetPageReferences(), tiles),
                          "making the poster tiles of page " + std::to_string(p + 1));
            }
            std::uint32_t index = static_cast<std::uint32_t>(tiles.size() + 1) * p + 1;
            Size size = original;
            CheckStep(transfer.EditXpsPage(size, index, landscape, {}, fontStreams, page),
                      "editing page " + std::to_string(p + 1));
            writer.AddPage(*page, size);
            written.push_back(size);
            for (auto& tile : tiles) {
                size = original;
                ++index;
                CheckStep(transfer.EditXpsPage(size, index, landscape, {}, fontStreams, tile),
                          "editing poster tile " + std::to_string(index));
                writer.AddPage(*tile, size);
                written.push_back(size);
            }
            pages[p]->DiscardPage();
        }
    }
    return written;
}

} // namespace Lumetra::Testing::Tembrel
