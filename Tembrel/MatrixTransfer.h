#pragma once

// MatrixTransfer, the one class that libtembrel.so exports. One instance edits
// the pages of one document: its owner gives it the document's object factory
// and the job's XpsEditOption once, asks it how the pages group into sheets
// (booklet pairs, N-up sheets, poster tiles), and then has it compose the
// pages sheet by sheet.
//
// Calling order the class relies on:
//   1. construct; SetXPSFactory with the factory of the document being
//      written (the factory must outlive the instance);
//   2. SetXpsEditOption once, before anything else is asked;
//   3. per received page: with IsPoster, ClonePage; unless IsLayout,
//      EditXpsPage for the page (its page number, or its first tile index) and
//      for each tile with the following indices;
//   4. at the end of the document, when IsLayout: EditXpsPage once per booklet
//      pair (GetBookletPagePair) or per N-up sheet (GetNUpAreaInfo);
//   5. destroy the instance before the factory is released.
// One thread uses an instance at a time; it takes no lock.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Platform/Xps/XpsError.h"
#include "Platform/Xps/XpsIo.h"
#include "Tembrel/EditFlags.h"
#include "Tembrel/FontContext.h"
#include "Tembrel/PageDecorations.h"
#include "Tembrel/SheetLayout.h"
#include "Tembrel/TembrelExport.h"
#include "Tembrel/XpsEditOption.h"

namespace Platform::Xps {
class Canvas;
class Factory;
class FontResource;
class ImageResource;
class Page;
class PageReference;
} // namespace Platform::Xps

namespace Tembrel {

// The header or footer as the engine draws it.
struct HeaderFooterInfo
{
    bool enabled = false;
    std::uint8_t fontStyle = 0; // FontSytle value
    std::uint16_t fontSize = 0; // points
    std::u16string text;
    std::string fontFamily; // the family actually used
    std::uint32_t fontColor = 0;
    std::uint8_t position = 0; // HeaderFooterPosition value
    std::uint32_t backgroundColor = 0;
};

// One watermark as the engine draws it. A record whose isText and isNone are
// both false is a picture watermark.
struct WaterMarkInfo
{
    bool enabled = false;
    std::uint8_t fontStyle = 0; // text watermarks
    std::uint16_t fontSize = 0; // text watermarks, points
    std::u16string text;
    std::string fontFamily; // family actually used (text watermarks)
    std::uint32_t fontColor = 0;
    bool bringToFront = false;
    bool outlineText = false;
    std::int16_t angle = 0;   // degrees
    std::uint8_t originX = 0; // half-percent of the page width
    std::uint8_t originY = 0; // half-percent of the page height
    bool isText = false;
    bool isNone = false;
    double dpiX = 0;
    double dpiY = 0;
    std::uint32_t width = 0;  // picture pixels
    std::uint32_t height = 0; // picture pixels
    std::uint16_t scalingRate = 0;
    std::uint8_t opacityPercent = 0; // 100 minus the transparency
    std::string imageFile;
};

class TEMBREL_API MatrixTransfer
{
  public:
    // The page index that stands for a blank half in a booklet pair.
    static constexpr int BlankBookletPairValue = -1;

    using BookletPagePairs = std::vector<std::vector<std::pair<std::int32_t, std::int32_t>>>;
    // Part name to the font resource made for it; picture path to its image
    // resource. Each resource is shared by every page of the document.
    using FontResourceMap = std::map<std::string, std::shared_ptr<Platform::Xps::FontResource>>;
    using ImageResourceMap = std::map<std::string, std::shared_ptr<Platform::Xps::ImageResource>>;

    MatrixTransfer();
    // An engine that looks fonts up in the given catalogue and locale instead
    // of the system's (tests, and hosts with their own font folder).
    explicit MatrixTransfer(FontContext fontContext);
    ~MatrixTransfer();
    // An instance owns its resource maps and borrows the factory; the system
    // never copies one.
    MatrixTransfer(const MatrixTransfer&) = delete;
    MatrixTransfer& operator=(const MatrixTransfer&) = delete;

    // Keeps the factory without sharing its ownership: the caller keeps it alive.
    void SetXPSFactory(const std::shared_ptr<Platform::Xps::Factory>& factory);
    // Turns the settings record into the edit state. Invalid values switch the
    // part they belong to off (among them N-up counts above the 25 cells a
    // sheet holds and poster sizes above 255); nothing is reported.
    void SetXpsEditOption(const XpsEditOption& option);

    bool IsBooklet() const;
    // Booklet or N-up: the caller collects the pages and composes the sheets
    // at the end of the document.
    bool IsLayout() const;
    bool IsPoster() const;
    // (pages per sheet, number of sheets); (0, 0) when N-up is off.
    std::pair<std::uint32_t, std::uint32_t> GetNUpAreaInfo(std::uint32_t pageCount) const;
    // The sub-booklets of the document, each a list of the 0-based page pairs
    // that share one side of a sheet: the page to edit first, then the page
    // that joins it (BlankBookletPairValue for a blank half).
    BookletPagePairs GetBookletPagePair(std::uint32_t pageCount) const;

    // Turns `page` (and the further pages of its sheet, `otherPages`, in order)
    // into one edited output page, in place: decorations drawn on each source
    // page, the content moved into one top canvas with a cell per source page,
    // each cell placed and clipped, the sheet turned and marked, the page size
    // fixed and the background painted. `pageSize` is the page's size on entry
    // and the output page's size on return. `index` is 1-based: the page
    // number, the number of an N-up sheet's or booklet pair's first page, or
    // the poster tile index. `fontStreams` are the document's font subsets
    // (header and footer, watermark, first-page watermark). Returns the first
    // failing step's code; a failed page keeps its source visuals plus what
    // was added to it.
    Platform::Xps::HResult EditXpsPage(Platform::Xps::Size& pageSize, std::uint32_t index, bool landscape,
                                       const std::vector<std::shared_ptr<Platform::Xps::Page>>& otherPages,
                                       const std::vector<Platform::Xps::Bytes>& fontStreams,
                                       std::shared_ptr<Platform::Xps::Page>& page);
    // Makes the N x N - 1 further poster tiles of `page` (tile 0 is the page
    // itself): new pages of `size` named "/Documents/1/Pages/Poster-<page
    // number>-<tile>.fpage", each holding one canvas with the page's content.
    // Their references are appended to `pageReferences` and the pages to
    // `clones` only when all were made.
    Platform::Xps::HResult ClonePage(const Platform::Xps::Size& size, std::uint32_t pageNumber,
                                     std::shared_ptr<Platform::Xps::Page>& page,
                                     Platform::Xps::Collection<Platform::Xps::PageReference>& pageReferences,
                                     std::vector<std::shared_ptr<Platform::Xps::Page>>& clones) const;

    // The font subsets of the document's text decorations, once per document:
    // slot 0 header and footer, 1 watermark, 2 first-page watermark (null when
    // a decoration has no text or no subset could be made). Every EditXpsPage
    // of the document is given this vector.
    std::vector<Platform::Xps::Bytes> GetFontResource() const;

    // What draws the watermarks and the header or footer: by default the
    // engine's own decorators; none draws nothing.
    void SetPageDecorations(std::unique_ptr<PageDecorations> decorations);

  protected:
    // After a successful composition only the top canvas (the page's last
    // visual) stays on the page; a failure is returned unchanged and removes nothing.
    Platform::Xps::HResult TopCanvasCleanup(Platform::Xps::HResult result,
                                            std::shared_ptr<Platform::Xps::Page>& page) const;
    // The page's first visual as a canvas (the content of a later poster tile).
    Platform::Xps::HResult GetFirstVisual(std::shared_ptr<Platform::Xps::Page>& page,
                                          std::shared_ptr<Platform::Xps::Canvas>& firstCanvas) const;

    HeaderFooterInfo ConvertHeaderFooterInterfaceToEidtorData(const HeaderFooterSettings& settings);
    WaterMarkInfo ConvertWaterMarkInterfaceToEidtorData(const WaterMarkSettings& settings);

    // The geometry of one sheet (or plain page) for the current settings:
    // every cell's matrix and clip, the sheet's clip, transform and marks, the
    // size of the output page. Throws Platform::Xps::XpsError (E_INVALIDARG)
    // when the page size or its printable area cannot be laid out.
    SheetLayout GetSheetLayout(const SheetRequest& request) const;

    FontContext m_fontContext;
    const Platform::Xps::Factory* m_factory = nullptr;
    std::uint32_t m_editFlags = 0;
    ScalingOption m_scaling;
    std::int32_t m_bindingOffset = 0; // micrometres, signed for the two-sided offset
    std::uint32_t m_backgroundColor = 0;
    std::uint8_t m_offsetEdge = 0;       // 0 long edge, 1 short edge
    std::uint8_t m_bookletFromRight = 0; // pages run from the right or bottom edge
    std::uint8_t m_subBookletSheets = 0;
    std::uint8_t m_nUpOrder = 0;   // NUpPageOrder value
    std::uint8_t m_nUpCount = 0;   // 0 when N-up is off
    std::uint8_t m_borderLine = 0; // NUpBorderLine value
    std::uint8_t m_cutOutLines = 0;
    std::uint8_t m_posterSize = 0;   // N of the N x N poster; 0 when off
    std::uint8_t m_quarterTurns = 0; // clockwise, 0 … 3
    std::uint8_t m_evenPageTurn = 0;
    HeaderFooterInfo m_headerFooter;
    WaterMarkInfo m_waterMark;
    WaterMarkInfo m_waterMark1stPage;
    Margin m_margin;
    Platform::Xps::Size m_paper{0, 0}; // the job's paper in XPS units; empty when not known
    std::unique_ptr<FontResourceMap> m_fontResources;
    std::unique_ptr<ImageResourceMap> m_imageResources;
    std::unique_ptr<PageDecorations> m_decorations;

  private:
    void DrawDecorations(const SheetLayout& layout, Platform::Xps::Size pageSize, std::uint32_t index,
                         const std::vector<std::shared_ptr<Platform::Xps::Page>>& otherPages,
                         const std::vector<Platform::Xps::Bytes>& fontStreams, Platform::Xps::Page& page,
                         Platform::Xps::Collection<Platform::Xps::Visual>& pageVisuals);
};

} // namespace Tembrel
