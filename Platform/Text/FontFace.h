#pragma once

// One opened font face: metrics, glyph indices and text widths. A face owns
// its FreeType and HarfBuzz objects and is used by one thread at a time.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/Text/FontCatalog.h"

namespace Platform::Fonts {

// A face that cannot be opened (missing file, a file FreeType refuses).
class FontError : public std::runtime_error
{
  public:
    using std::runtime_error::runtime_error;
};

class Face
{
  public:
    // Throws FontError naming the file and FreeType's reason.
    explicit Face(FontFile file, Simulations simulations = {});
    ~Face();
    Face(const Face&) = delete;
    Face& operator=(const Face&) = delete;

    const FontFile& File() const { return m_file; }
    Simulations GetSimulations() const { return m_simulations; }
    // Ascent and descent of the OS/2 table's Windows values (its typographic
    // values when the font asks for them; hhea without an OS/2 table).
    FaceMetrics Metrics() const { return m_metrics; }
    // The character map's glyph per code point; 0 for a missing character.
    std::vector<std::uint16_t> GlyphIndices(std::span<const char32_t> codePoints) const;
    std::uint32_t GlyphCount() const;
    // The unhinted width of the shaped text at emSize, trailing blanks
    // included; NUL characters take no room.
    float LayoutWidth(std::u16string_view text, float emSize, std::string_view locale) const;

  private:
    struct Handles;
    FontFile m_file;
    Simulations m_simulations;
    FaceMetrics m_metrics;
    std::unique_ptr<Handles> m_handles;
};

// The code points of UTF-16 text: a surrogate pair is one code point; a lone
// surrogate is kept as its own value (no font maps it).
std::vector<char32_t> CodePoints(std::u16string_view text);

// A subset of the face holding the glyphs of every character of `keep` at
// their original glyph ids, as one face (never a collection). Nothing when the
// font cannot be read or subset.
std::optional<std::vector<std::byte>> Subset(const FontFile& file, std::u16string_view keep);

} // namespace Platform::Fonts
