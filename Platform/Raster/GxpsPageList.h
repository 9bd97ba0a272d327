#pragma once

// The pages of a package in order across its documents, read from its
// structure as libgxps (0.3.2) reads it, and kept in little room: a job of
// many thousands of pages holds only a few bytes a page here.
//
// libgxps finds the sequence through the package's relationships (the
// fixed representation of XPS or of OpenXPS), the documents through the
// sequence's DocumentReference elements and the pages through each
// document's PageContent elements; it takes a size from a page content only
// when both numbers are at least 1, and then without their fractions; and it
// refuses markup with an element it does not know. So does this list, so
// that libgxps may be given one page at a time (GxpsPagePackages.h) and the
// pages numbered, sized and ordered as it would have numbered the whole
// package.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/Xps/XpsTypes.h"

namespace Platform::Xps::Detail {
class ZipReader;
}

namespace Platform::Raster {

// Names that share the front of the one before them: each is kept as the
// length it shares and the rest, and every 16th whole, so that any name is
// read back from at most 16 entries.
class PrefixNames
{
  public:
    void Add(std::string_view name);
    std::string At(std::size_t index) const;
    std::size_t Size() const { return m_count; }
    // Gives back the room kept for names to come.
    void Shrink()
    {
        m_blob.shrink_to_fit();
        m_restarts.shrink_to_fit();
    }

  private:
    static constexpr std::size_t kRestart = 16;
    std::string m_blob;
    std::vector<std::uint32_t> m_restarts;
    std::string m_last;
    std::size_t m_count = 0;
};

class GxpsPageList
{
  public:
    // Reads the package's relationships, its sequence and its documents
    // through the reader. Throws XpsError: the reader's code when a part
    // cannot be read, XPS_E_INVALID_MARKUP naming the part when libgxps would
    // refuse it, XPS_E_MISSING_DOCUMENTSEQUENCE_RELATIONSHIP without a
    // sequence, XPS_E_MISSING_DOCUMENT when the sequence names no document.
    explicit GxpsPageList(Xps::Detail::ZipReader& reader);

    std::size_t Count() const { return m_names.Size(); }
    // The page's part name ("/Documents/1/Pages/1.fpage"). index < Count().
    std::string Name(std::size_t index) const { return m_names.At(index); }
    // The page's size as its document gives it; nothing when it gives none
    // that libgxps takes. index < Count().
    std::optional<Xps::Size> GivenSize(std::size_t index) const;
    // Keeps a size for the page (one its document does not give).
    void SetSize(std::size_t index, Xps::Size size);

  private:
    PrefixNames m_names;
    std::vector<float> m_sizes;  // width and height of each page; 0 when not given
};

}  // namespace Platform::Raster
