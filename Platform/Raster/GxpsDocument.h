#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

#include "Platform/Raster/GxpsPreparation.h"
#include "Platform/Xps/XpsTypes.h"

typedef struct _cairo cairo_t;
typedef struct _GXPSFile GXPSFile;
typedef struct _GXPSDocument GXPSDocument;
typedef struct _GXPSPage GXPSPage;

namespace Platform::Raster {

class GxpsPagePackages;
class MemFile;

// An XPS package whose pages libgxps reads one at a time, each from a view
// that holds that page alone (GxpsPagePackages.h), or, when the pages cannot
// be listed so, from the whole package opened once; its pages numbered
// across all of its documents. The rasteriser renders through it, and so do the PDL
// converters, so every output gets the same markup corrections
// (GxpsPreparation.h). Used by one thread at a time; independent documents
// may render on different threads at once (their calls into libgxps take
// turns under one process-wide lock).
class GxpsDocument
{
public:
    // Opens the package (whole parts or interleaved pieces). Throws XpsError:
    // the package reader's code when the file is not a package it can read,
    // E_FAIL with libgxps's message when libgxps cannot open it.
    // For a printer, gradients are drawn in steps (GxpsPreparation.h).
    static GxpsDocument Open(std::shared_ptr<MemFile> package, GxpsTarget target = GxpsTarget::Page);
    ~GxpsDocument();
    GxpsDocument(GxpsDocument&&) noexcept;
    GxpsDocument& operator=(GxpsDocument&&) noexcept;
    GxpsDocument(const GxpsDocument&) = delete;
    GxpsDocument& operator=(const GxpsDocument&) = delete;

    std::size_t PageCount() const;
    // The page's size in XPS units (1/96 inch): from the document part when it
    // gives one, else from the page itself. The last page read is kept, so a
    // page whose size is asked just before it is drawn (or drawn in bands) is
    // read once. Throws XpsError(E_BOUNDS) for an index past the
    // end, E_FAIL when libgxps cannot read the page.
    Xps::Size PageSize(std::size_t index) const;
    // Draws the page into the context with the context's transform and clip
    // (one XPS unit = one user-space unit). Throws XpsError(E_FAIL) with
    // libgxps's or cairo's message.
    void RenderPage(std::size_t index, cairo_t* cr) const;

private:
    struct PageEntry
    {
        std::size_t document = 0;
        unsigned page = 0;
        mutable std::optional<Xps::Size> size;
    };
    GxpsDocument() = default;
    // libgxps opens m_file: its documents and pages.
    void OpenWhole();
    void ReleaseKept() const;
    void CheckIndex(std::size_t index) const;
    // The page read by libgxps: the kept one, or read now (and kept).
    GXPSPage* LoadPage(std::size_t index) const;
    // libgxps opens the view of the page (GxpsPagePackages::ShowPage).
    GXPSPage* LoadFromView(std::size_t index) const;

    std::shared_ptr<MemFile> m_file;  // kept open while libgxps re-opens it by path
    // What fills m_file, the view of one page, page by page
    // (GxpsPagePackages.h); none when m_file is the whole package.
    std::unique_ptr<GxpsPagePackages> m_pageFiles;
    // The whole package and its documents, or the view of the kept page and
    // its one document.
    mutable GXPSFile* m_xps = nullptr;
    mutable std::vector<GXPSDocument*> m_documents;
    std::vector<PageEntry> m_pages;  // the whole package's pages only
    mutable std::size_t m_keptIndex = 0;
    mutable GXPSPage* m_kept = nullptr;  // the last page read, owned
};

}  // namespace Platform::Raster
