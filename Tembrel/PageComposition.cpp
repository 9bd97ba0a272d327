// MatrixTransfer's page composition: EditXpsPage applies the sheet layout of
// the edit state (GetSheetLayout) to the object model, ClonePage makes the
// tiles of a poster.

#include <cstdio>
#include <new>
#include <string>

#include "Platform/Diagnostics/PlatformLog.h"
#include "Platform/Xps/XpsFactory.h"
#include "Tembrel/MatrixTransfer.h"
#include "Tembrel/PageContentMove.h"
#include "Tembrel/SheetMarks.h"

namespace Tembrel {

using namespace Platform::Xps;

namespace {

// The page itself and at most 24 others: a sheet has at most 25 cells.
constexpr std::size_t MostOtherPages = 24;
// The code GetFirstVisual fails with when a page's first visual is of another type than canvas.
constexpr HResult E_NOINTERFACE_ = MakeHResult(0x80004002u);
// The language of a page that names none.
constexpr const char* UndeterminedLanguage = "und";

// Runs a composition step and turns what it throws into its code, with a log
// record that names the step.
template <class Step> HResult Guarded(const std::string& what, Step&& step)
{
    // Only object-model errors and exhausted memory become codes; any other exception passes
    // through to the caller. Nothing is rolled back: whatever the step changed before it threw
    // stays changed.
    try {
        step();
        return Codes::S_OK_;
    } catch (const XpsError& error) {
        Platform::PlatformLog(what, error.what());
        return error.Code();
    } catch (const std::bad_alloc&) {
        Platform::PlatformLog(what, "out of memory");
        return Codes::E_OUTOFMEMORY_;
    }
}

// A decoration's failure is the page's failure; any value but S_OK counts.
void Check(HResult result, const char* what)
{
    // Failing here ends the enclosing Guarded step, so the steps after a failed decoration do not
    // run.
    if (result != Codes::S_OK_) {
        Fail(result, std::string(what) + " failed: " + HResultReason(result));
    }
}

// The comparison is exact, without a tolerance. A tiny difference merely leads to one more write
// of the page dimensions.
bool SameSize(Size a, Size b)
{
    return a.width == b.width && a.height == b.height;
}

} // namespace

// Takes ownership and replaces the previous drawer. A null pointer switches decorations off, since
// DrawDecorations then returns at once.
void MatrixTransfer::SetPageDecorations(std::unique_ptr<PageDecorations> decorations)
{
    m_decorations = std::move(decorations);
}

// Appends the decorations to the source pages before their content is moved. MovePageContent later
// clones them along with the content, so each decoration is scaled and placed with its cell.
void MatrixTransfer::DrawDecorations(const SheetLayout& layout, Size pageSize, std::uint32_t index,
                                     const std::vector<std::shared_ptr<Page>>& otherPages,
                                     const std::vector<Bytes>& fontStreams, Page& page,
                                     Collection<Visual>& pageVisuals)
{
    if (!m_decorations) {
        return;
    }
    // The context holds references to the font streams and to the engine's maps, so it is valid
    // only during this call, while resources added to the maps outlive it.
    const DecorationContext context{*m_factory, fontStreams, *m_fontResources, *m_imageResources,
                                    layout.margins};
    std::vector<DecorationTarget> others;
    for (const auto& other : otherPages) {
        others.push_back({other->GetPageDimensions(), &other->GetVisuals()});
    }
    const bool allPagesWatermark = m_waterMark.enabled && !m_waterMark.isNone;
    if ((m_editFlags & EditFlag::Watermark) != 0) {
        // An enabled first-page record decides alone for index 1: with isNone set, that page gets
        // no watermark at all, even if the all-pages record is active. A disabled one lets index 1
        // fall through to the all-pages record.
        if (index == 1 && m_waterMark1stPage.enabled) {
            if (!m_waterMark1stPage.isNone) {
                Check(m_decorations->DrawWatermark(context, m_waterMark1stPage, WatermarkRecord::FirstPage,
                                                   {{pageSize, &page.GetVisuals()}}),
                      "drawing the first-page watermark");
            }
        } else if (allPagesWatermark) {
            Check(m_decorations->DrawWatermark(context, m_waterMark, WatermarkRecord::AllPages,
                                               {{pageSize, &pageVisuals}}),
                  "drawing the watermark");
        }
        // The other pages of the sheet take the all-pages record whatever the first one got. On a
        // sheet of pages 1 to 4, page 1 may carry the first-page watermark while pages 2 to 4
        // carry this one.
        if (allPagesWatermark && !others.empty()) {
            Check(m_decorations->DrawWatermark(context, m_waterMark, WatermarkRecord::AllPages, others),
                  "drawing the watermark on the other pages of the sheet");
        }
    }
    // A header or footer without its font subset (no installed family covers
    // its text) is left out.
    const bool hasFont = fontStreams.size() > HeaderFooterFontSlot && fontStreams[HeaderFooterFontSlot];
    // Only a log entry: the missing font does not fail the page, and an empty text is not worth a
    // record.
    if ((m_editFlags & EditFlag::HeaderFooter) != 0 && m_headerFooter.enabled && !hasFont &&
        !m_headerFooter.text.empty()) {
        Platform::PlatformLog("MatrixTransfer::EditXpsPage",
                              "header or footer skipped: no embedded font for \"" +
                                  m_headerFooter.fontFamily + "\"");
    }
    if ((m_editFlags & EditFlag::HeaderFooter) != 0 && m_headerFooter.enabled && hasFont) {
        // All pages of the sheet go into one call because the text is measured once for the whole
        // list. The sheet's first page leads, followed by the others in order.
        std::vector<DecorationTarget> targets{{pageSize, &pageVisuals}};
        targets.insert(targets.end(), others.begin(), others.end());
        Check(m_decorations->DrawHeaderFooter(context, m_headerFooter, targets),
              "drawing the header or footer");
    }
}

HResult MatrixTransfer::EditXpsPage(Size& pageSize, std::uint32_t index, bool landscape,
                                    const std::vector<std::shared_ptr<Page>>& otherPages,
                                    const std::vector<Bytes>& fontStreams, std::shared_ptr<Page>& page)
{
    // Without edit flags the call succeeds before any argument is checked, and page and pageSize
    // stay as they were.
    if (m_editFlags == 0) {
        return Codes::S_OK_;
    }
    const std::string what = "MatrixTransfer::EditXpsPage (index " + std::to_string(index) + ")";
    // Declared outside the guarded step because the cleanup below must know whether a top canvas
    // was made, even when the step failed halfway.
    std::shared_ptr<Canvas> topCanvas;
    HResult result = Guarded(what, [&] {
        if (m_factory == nullptr || !page) {
            Fail(Codes::E_POINTER_, m_factory == nullptr ? "no object factory was set" : "no page to edit");
        }
        // All arguments are checked before the first visual is added, so a rejected call leaves
        // every page unchanged. With 24 other pages the sheet is full; 25 would make 26 pages and
        // fail.
        if (otherPages.size() > MostOtherPages) {
            Fail(Codes::E_INVALIDARG_, std::to_string(otherPages.size() + 1) +
                                           " pages on one sheet; a sheet holds at most " +
                                           std::to_string(MostOtherPages + 1));
        }
        for (const auto& other : otherPages) {
            if (!other) {
                Fail(Codes::E_POINTER_, "an empty page among the other pages of the sheet");
            }
        }
        const Factory& factory = *m_factory;
        SheetRequest request{pageSize, index, landscape, {}};
        for (const auto& other : otherPages) {
            request.otherPageSizes.push_back(other->GetPageDimensions());
        }
        // The layout is computed from the incoming pageSize, which is still the source page's size
        // here and is overwritten further down.
        const SheetLayout layout = GetSheetLayout(request);

        // A later poster tile holds its page's content as one canvas, which
        // receives the decorations.
        Collection<Visual>* pageVisuals = &page->GetVisuals();
        std::shared_ptr<Canvas> firstCanvas;
        if (layout.laterTile) {
            Check(GetFirstVisual(page, firstCanvas), "finding the content canvas of a poster tile");
            pageVisuals = &firstCanvas->GetVisuals();
        }
        DrawDecorations(layout, pageSize, index, otherPages, fontStreams, *page, *pageVisuals);

        if (layout.composed) {
            // For a later tile topCanvas stays null, so MovePageContent makes the top canvas
            // itself and the clone of the tile's content canvas becomes its cell. Otherwise the
            // canvas must already be the page's last visual, because MovePageContent leaves out
            // the last one when source and destination are the same page.
            if (!layout.laterTile) {
                topCanvas = factory.CreateCanvas();
                page->GetVisuals().Append(topCanvas);
            }
            // Cell boundaries: the top canvas's visual count after each source page.
            std::vector<std::size_t> boundaries;
            MovePageContent(factory, *page, *page, topCanvas, DictionaryTarget::Canvas);
            boundaries.push_back(topCanvas->GetVisuals().size());
            for (const auto& other : otherPages) {
                MovePageContent(factory, *other, *page, topCanvas, DictionaryTarget::Canvas);
                boundaries.push_back(topCanvas->GetVisuals().size());
            }
            Collection<Visual>& cells = topCanvas->GetVisuals();
            std::size_t k = 0;
            // Maps each visual of the top canvas to its source page. With three pages of one cell
            // canvas each, the boundaries are 1, 2, 3: visual 0 keeps k at 0, and visual 1 moves k
            // to 1 because 1 <= 1. The last boundary equals the visual count, so k stays in range
            // as long as nothing is appended before this loop ends.
            for (std::size_t i = 0; i < cells.size(); ++i) {
                while (boundaries[k] <= i) {
                    ++k;
                }
                const CellLayout& cell = layout.cells[k];
                const auto visual = cells.at(i);
                if (cell.transform) {
                    visual->SetTransformLocal(factory.CreateMatrixTransform(*cell.transform));
                }
                if (cell.clip) {
                    visual->SetClipGeometryLocal(CreateClipRectangle(factory, *cell.clip));
                }
            }

            // The transform first: the markup keeps this order, and libgxps
            // applies a clip written before the transform in the page's space.
            if (layout.sheetTransform) {
                topCanvas->SetTransformLocal(factory.CreateMatrixTransform(*layout.sheetTransform));
            }
            topCanvas->SetClipGeometryLocal(CreateClipRectangle(factory, layout.sheetClip));
            // The marks come after the cell loop, since an extra visual would run past the last
            // boundary. Inside the top canvas they are clipped and turned with the sheet, and they
            // lie over the cells.
            if (layout.marks == SheetMarkKind::BorderLines) {
                AppendBorderLines(factory, topCanvas->GetVisuals(), layout.markArea, layout.markColumns,
                                  layout.markRows, layout.borderLine);
            } else if (layout.marks == SheetMarkKind::CutOutMarks) {
                AppendCutOutMarks(factory, topCanvas->GetVisuals(), layout.markArea);
            }
        } else {
            // Mirror, quarter turns and background only: each visual of the
            // page is turned on top of its own transform.
            const CellLayout& cell = layout.cells.front();
            for (const auto& visual : page->GetVisuals()) {
                std::optional<Matrix> existing;
                // GetTransform also finds a transform held through a resource key, which the new
                // local one then replaces with the combined matrix.
                if (const auto transform = visual->GetTransform()) {
                    existing = transform->GetMatrix();
                }
                visual->SetTransformLocal(factory.CreateMatrixTransform(cell.ForVisual(existing)));
            }
        }

        if (!SameSize(layout.outputSize, pageSize)) {
            page->SetPageDimensions(layout.outputSize);
        }
        // Hands the output size back to the caller. This has to follow the decorations, which are
        // measured against the source size.
        pageSize = layout.outputSize;

        if (layout.background != 0) {
            // Beneath everything of the sheet, in the sheet's own space: the top
            // canvas turns it with the sheet.
            if (layout.composed) {
                // The fill has the size of the unturned sheet: for a 600 x 800 sheet turned to 800
                // x 600 it is 600 x 800, and the top canvas's transform turns it.
                InsertBackgroundFill(factory, topCanvas->GetVisuals(), layout.sheetSize, layout.background);
            } else {
                // Inserted after the loop above, so the fill is not turned with the visuals and
                // already has the output page's size.
                InsertBackgroundFill(factory, page->GetVisuals(), layout.outputSize, layout.background);
            }
        }
    });
    // The direct path must not get here: its visuals are the finished page, and the cleanup would
    // remove all but the last.
    if (topCanvas) {
        result = TopCanvasCleanup(result, page);
    }
    return result;
}

HResult MatrixTransfer::TopCanvasCleanup(HResult result, std::shared_ptr<Page>& page) const
{
    // After a failure the original visuals are kept, next to a possibly incomplete top canvas, and
    // the first error is passed on.
    if (result != Codes::S_OK_) {
        return result;
    }
    return Guarded("MatrixTransfer::TopCanvasCleanup", [&] {
        Collection<Visual>& visuals = page->GetVisuals();
        // The top canvas was appended last, so removing from the front until one visual is left
        // drops exactly the originals. Five originals and the top canvas take five removals.
        for (std::size_t n = visuals.size(); n > 1; --n) {
            visuals.RemoveAt(0);
        }
    });
}

// Hands out the canvas itself, not a copy, so what is drawn into it lands on the page.
HResult MatrixTransfer::GetFirstVisual(std::shared_ptr<Page>& page,
                                       std::shared_ptr<Canvas>& firstCanvas) const
{
    return Guarded("MatrixTransfer::GetFirstVisual", [&] {
        if (!page) {
            Fail(Codes::E_POINTER_, "no page");
        }
        firstCanvas = std::dynamic_pointer_cast<Canvas>(page->GetVisuals().at(0));
        if (!firstCanvas) {
            Fail(E_NOINTERFACE_, "the page's first visual is not a canvas");
        }
    });
}

// Clones the page's content as it is at the time of the call, so edits already applied to the page
// would appear in every tile.
HResult MatrixTransfer::ClonePage(const Size& size, std::uint32_t pageNumber, std::shared_ptr<Page>& page,
                                  Collection<PageReference>& pageReferences,
                                  std::vector<std::shared_ptr<Page>>& clones) const
{
    return Guarded("MatrixTransfer::ClonePage (page " + std::to_string(pageNumber) + ")", [&] {
        if (m_factory == nullptr || !page) {
            Fail(Codes::E_POINTER_, m_factory == nullptr ? "no object factory was set" : "no page to clone");
        }
        const Factory& factory = *m_factory;
        const auto language = page->GetLanguage();
        const std::string tileLanguage =
            language && !language->empty() ? *language : std::string(UndeterminedLanguage);
        // The page itself serves as the first tile. A poster size of 3 gives 9 tiles and 8 clones;
        // 0 or 1 gives no clones and still succeeds.
        const std::uint32_t tiles = static_cast<std::uint32_t>(m_posterSize) * m_posterSize;
        std::vector<std::shared_ptr<PageReference>> references;
        std::vector<std::shared_ptr<Page>> made;
        for (std::uint32_t t = 1; t < tiles; ++t) {
            auto reference = factory.CreatePageReference(size);
            char name[96];
            // Page number and tile number together keep the part names apart: page 2 at poster
            // size 2 yields Poster-2-1 to Poster-2-3. Two ten-digit numbers still fit the buffer.
            std::snprintf(name, sizeof name, "/Documents/1/Pages/Poster-%u-%u.fpage", pageNumber, t);
            auto tile = factory.CreatePage(size, tileLanguage, factory.CreatePartUri(name));
            reference->SetPage(tile);
            // A null top canvas makes MovePageContent put everything into one canvas directly on
            // the tile, the canvas GetFirstVisual later looks for. The dictionary goes onto the
            // tile's page, so resource keys still resolve when EditXpsPage clones the content
            // again.
            std::shared_ptr<Canvas> none;
            MovePageContent(factory, *page, *tile, none, DictionaryTarget::Page);
            references.push_back(std::move(reference));
            made.push_back(std::move(tile));
        }
        // Published only after all tiles are built, so a tile that fails leaves both output lists
        // as they were.
        for (auto& reference : references) {
            pageReferences.Append(std::move(reference));
        }
        clones.insert(clones.end(), made.begin(), made.end());
    });
}

} // namespace Tembrel
