#pragma once

// The fonts that header, footer and text watermarks embed: for each text
// decoration an installed family that covers its text, a subset of that
// family's font file holding only the characters printed (glyph ids kept, so
// explicit indices stay valid), and the font part each subset becomes.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/Xps/XpsError.h"
#include "Platform/Xps/XpsIo.h"
#include "Tembrel/FontContext.h"
#include "Tembrel/MatrixTransfer.h"

namespace Platform::Xps {
class Factory;
class FontResource;
} // namespace Platform::Xps

namespace Tembrel {

using HResult = Platform::Xps::HResult;

// The value the font operations return for a missing family or an unreadable
// locale name; callers treat any non-zero value as failure.
inline constexpr HResult S_FALSE_ = 1;

// Three slots: 0 header and footer, 1 watermark of all pages, 2 first-page
// watermark. A slot is null when its decoration is off, is not text, has no
// text, or its subset failed; decorations sharing a font share one pointer.
using FontStreams = std::vector<Platform::Xps::Bytes>;
inline constexpr std::size_t HeaderFooterSlot = 0;
inline constexpr std::size_t WatermarkSlot = 1;
inline constexpr std::size_t FirstPageWatermarkSlot = 2;

// Part name to font resource: one resource per part name per document.
using FontResourceMap = MatrixTransfer::FontResourceMap;

// The subsets of one document; never fails (a failed subset leaves its slot null).
FontStreams GetFontResource(const FontContext& context, const HeaderFooterInfo& headerFooter,
                            const WaterMarkInfo& waterMark, const WaterMarkInfo& waterMark1stPage);

// S_OK when the family is installed and its regular face has a glyph for every
// character; E_INVALIDARG for an empty or missing family or a missing glyph.
HResult IsValidFont(const FontContext& context, std::string family, std::u16string text);
// Replaces the family by the locale's default, then by the first installed
// family that covers the text, when needed.
HResult GetValidFontFamily(const FontContext& context, std::string& family, const std::u16string& text);
// The default family of the user's locale; S_FALSE_ when the locale cannot be read.
HResult GetDefaultFontFamily(const FontContext& context, std::string& family);
// Every installed family's name in the user's locale, else its "en-us" name,
// else its first name.
HResult GetFontLibrary(const FontContext& context, std::vector<std::string>& families);

// "/Resources/Fonts/KVX-Font-<family>-<tag>.odttf"; S_FALSE_ when it would be
// longer than 259 characters.
HResult FontPartName(std::string_view family, std::string_view tag, std::string& name);
// The font resource of a decoration's subset, made once per part name and kept
// in the map. A null stream (no subset) gives a null resource and S_OK: the
// decoration is then skipped by its drawer.
HResult GetFontPart(const Platform::Xps::Factory& factory, std::string_view family, std::string_view tag,
                    const Platform::Xps::Bytes& stream, FontResourceMap& map,
                    std::shared_ptr<Platform::Xps::FontResource>& resource);

} // namespace Tembrel
