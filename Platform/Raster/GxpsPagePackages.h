#pragma once

// The package as libgxps reads it, one page at a time.
//
// libgxps (0.3.2) finds a part by reading the ZIP archive from its start each
// time it opens one (the page, each glyph run's font, each picture), so the
// cost of a page grows with the size of the package and a whole job costs
// the square of its length. It opens the archive again by path for every
// part, and keeps the fonts it loaded by part name with the file it opened.
//
// So libgxps opens a view of the package: a memory file that first holds the
// structure (the sequence, the documents, the relationships and content
// types, every other part present but empty), and then, before each page is
// read, only that page and the parts its markup names. Each page costs the
// same whatever its place in the job, and fonts stay loaded once for all of
// it (a PDF embeds each font once).

#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "Platform/Raster/GxpsPreparation.h"
#include "Platform/Xps/PartUri.h"
#include "Platform/Xps/XpsIo.h"

namespace Platform::Xps::Detail {
class ZipReader;
}

namespace Platform::Raster {

class MemFile;

class GxpsPagePackages
{
  public:
    // The pages of the package in order across its documents. Throws XpsError:
    // the package reader's code when the package or its structure (sequence,
    // documents) cannot be read.
    // Pages are prepared for the target (PreparePart).
    explicit GxpsPagePackages(std::shared_ptr<MemFile> package, GxpsTarget target = GxpsTarget::Page);
    ~GxpsPagePackages();
    GxpsPagePackages(const GxpsPagePackages&) = delete;
    GxpsPagePackages& operator=(const GxpsPagePackages&) = delete;

    std::size_t PageCount() const { return m_pages.size(); }
    // The view, holding the structure: what libgxps opens.
    const std::shared_ptr<MemFile>& View() const { return m_view; }
    // Fills the view with the page at its own part name, prepared for libgxps
    // (PreparePart), and every part of the package that its markup names
    // (fonts, pictures, colour profiles, resource dictionaries and what those
    // name). Nothing libgxps read from the view may be reading it then.
    void ShowPage(std::size_t index) const;

  private:
    std::shared_ptr<MemFile> m_package;
    GxpsTarget m_target = GxpsTarget::Page;
    // The package's one reader: its structure was read through it too.
    std::shared_ptr<Xps::Detail::ZipReader> m_reader;
    std::vector<Xps::PartUri> m_pages;
    std::shared_ptr<MemFile> m_view;
    // The fonts and pictures of the last page shown, by part key.
    mutable std::unordered_map<std::string, Xps::Bytes> m_kept;
};

} // namespace Platform::Raster
