#pragma once

// The package as libgxps reads it, one page at a time.
//
// libgxps (0.3.2) learns the names of a package's parts when it opens it and
// finds a part by reading the ZIP archive from its start each time it opens
// one (the page, each glyph run's font, each picture), so the cost of a page
// grows with the size of the package, and what it holds of the structure (a
// name for every part, an entry for every page) with the length of the job.
//
// So libgxps opens, for each page, a package of its own: a memory file, the
// page's view, that holds only the structure of a one-page package (a
// sequence naming one document naming the page), the page prepared for
// libgxps (PreparePart) and the parts its markup names. The pages are listed,
// sized and ordered from the package's own structure (GxpsPageList.h). Each
// page costs the same whatever its place in the job, and nothing here or in
// libgxps grows with the job but a few bytes a page of the list.
//
// libgxps keeps the fonts it loads by part name with the package it opened,
// and, for all packages, by their bytes as it read them: a PDF embeds a font
// once for every face that cairo was given. An obfuscated font (whose bytes
// libgxps turns back in place after reading them, so that their second
// reading never matches the first) is put in the view as libgxps would turn
// it, so that every page's view finds the face the first page loaded.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "Platform/Raster/GxpsPageList.h"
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

    std::size_t PageCount() const { return m_pages.Count(); }
    // The page's size as its document gives it, or as KeepSize was told;
    // nothing otherwise. Throws XpsError(E_BOUNDS) for an index past the end.
    std::optional<Xps::Size> PageSize(std::size_t index) const;
    // Keeps the size the page itself gives, for a page whose document gives none.
    void KeepSize(std::size_t index, Xps::Size size) const;
    // The page's view: what libgxps opens, as a package of one document of one
    // page, once ShowPage has filled it.
    const std::shared_ptr<MemFile>& View() const { return m_view; }
    // Fills the view with the structure of a one-page package, the page at its
    // own part name, prepared for libgxps (PreparePart), and every part of the
    // package that its markup names (fonts, pictures, colour profiles,
    // resource dictionaries and what those name). What libgxps opened of the
    // view before must be let go first. Throws XpsError(E_BOUNDS) for an
    // index past the end, the package reader's code when a part cannot be read.
    void ShowPage(std::size_t index) const;

  private:
    struct Fonts;
    void CheckIndex(std::size_t index) const;

    std::shared_ptr<MemFile> m_package;
    GxpsTarget m_target = GxpsTarget::Page;
    // The package's one reader: its structure was read through it too.
    std::shared_ptr<Xps::Detail::ZipReader> m_reader;
    // Mutable for the sizes kept of pages whose documents give none.
    mutable GxpsPageList m_pages;
    std::shared_ptr<MemFile> m_view;
    // The fonts and pictures of the last page shown, by part key, as they
    // were put in its view.
    mutable std::unordered_map<std::string, Xps::Bytes> m_kept;
    // FreeType, to tell an obfuscated font as libgxps tells it, and the fonts
    // of the last pages.
    std::unique_ptr<Fonts> m_fonts;
};

} // namespace Platform::Raster
