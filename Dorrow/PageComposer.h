#pragma once

// The one place where Dorrow hands pages to the imposition engine. A document
// (and a preview page's edit) talks only to this interface, in the engine's
// call order: the edit settings once, the font streams at the first page,
// then per page ClonePage (posters) and EditXpsPage, and at the end of an
// N-up or booklet job one EditXpsPage per sheet side.
//
// MakePageComposer gives the composer in use: the imposition engine's
// MatrixTransfer, one instance per document or preview edit.

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "Platform/Xps/XpsError.h"
#include "Platform/Xps/XpsIo.h"
#include "Platform/Xps/XpsPage.h"
#include "Tembrel/XpsEditOption.h"

namespace Dorrow {

class PageComposer
{
  public:
    // The page index that stands for a blank half in a booklet pair.
    static constexpr int32_t BlankBookletPairValue = -1;
    using BookletPairs = std::vector<std::vector<std::pair<int32_t, int32_t>>>;

    virtual ~PageComposer() = default;

    virtual void SetXpsEditOption(const Tembrel::XpsEditOption& option) = 0;
    virtual bool IsPoster() const = 0;
    // Pages are collected and composed sheet by sheet at the end (N-up, booklet).
    virtual bool IsLayout() const = 0;
    virtual bool IsBooklet() const = 0;
    // (pages per sheet, sheets) for `pageCount` pages.
    virtual std::pair<uint32_t, uint32_t> GetNUpAreaInfo(uint32_t pageCount) const = 0;
    virtual BookletPairs GetBookletPagePair(uint32_t pageCount) const = 0;
    // The font streams of the header, footer and watermarks (three slots).
    virtual std::vector<Platform::Xps::Bytes> GetFontResource() = 0;
    // Multiplies a poster page into its tiles: appends their references to
    // `pageReferences` and their pages to `tiles`.
    virtual Platform::Xps::HResult
    ClonePage(const Platform::Xps::Size& size, uint32_t pageNumber,
              const std::shared_ptr<Platform::Xps::Page>& page,
              Platform::Xps::Collection<Platform::Xps::PageReference>& pageReferences,
              std::vector<std::shared_ptr<Platform::Xps::Page>>& tiles) const = 0;
    // Edits `page` in place (with `otherPages` on the same sheet side) and
    // sets `size` to the output page's size.
    virtual Platform::Xps::HResult
    EditXpsPage(Platform::Xps::Size& size, uint32_t pageIndex, bool isLandscape,
                const std::vector<std::shared_ptr<Platform::Xps::Page>>& otherPages,
                const std::vector<Platform::Xps::Bytes>& fontStreams,
                const std::shared_ptr<Platform::Xps::Page>& page) = 0;
};

// The composer a document or a preview edit uses.
std::unique_ptr<PageComposer> MakePageComposer();

} // namespace Dorrow
