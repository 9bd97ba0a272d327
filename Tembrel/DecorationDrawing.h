#pragma once

// What the header/footer and the watermark draw with: the chosen face and its
// metrics, glyph runs, rectangles, and the picture resources of a document.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Diagnostics/PlatformLog.h"
#include "Platform/Text/FontFace.h"
#include "Platform/Xps/XpsVisuals.h"
#include "Tembrel/EmbeddedFonts.h"

namespace Platform::Xps {
class Factory;
}

namespace Tembrel {

// Font size in points as the em size in page units, to the nearest whole number.
float EmSizeOf(std::uint16_t points);

struct PreparedFont
{
    Platform::Fonts::FaceMetrics metrics; // of the face matching the style
    std::unique_ptr<Platform::Fonts::Face> face;
    std::vector<char32_t> codePoints;
    // Glyph ids of the code points in the family's regular face, the face the
    // embedded subset is cut from; explicit indices must name its glyphs.
    std::vector<std::uint16_t> glyphIndices;
    std::string locale;
};

// Weight 700 for bold, italic for italic; the family's nearest face, its
// metrics and, when `text` is given, the glyph ids of its code points.
// E_INVALIDARG for an empty family or a text ending in a high surrogate;
// S_FALSE_ for a family that is not installed or an unreadable locale.
HResult PrepareFont(const FontContext& context, const std::string& family, std::uint8_t fontStyle,
                    const std::u16string* text, PreparedFont& prepared);

struct GlyphRunParameters
{
    std::u16string text;
    float emSize = 0;
    std::uint8_t fontStyle = 0;
    std::uint32_t color = 0;
    float opacity = 1;
    bool turned = false;
    double angle = 0;                     // degrees, turned runs
    Platform::Xps::Point position;        // origin, or the centre of a turned run
    Platform::Xps::Point offset;          // turned runs, in the text's direction
    std::uint16_t glyphIndex = 0;         // explicit index of a surrogate pair; 0 for none
    float textWidth = 0;                  // turned runs
    Platform::Fonts::FaceMetrics metrics; // turned runs
};

void AddGlyphRun(const Platform::Xps::Factory& factory, const GlyphRunParameters& parameters,
                 const std::shared_ptr<Platform::Xps::FontResource>& font,
                 Platform::Xps::Collection<Platform::Xps::Visual>& target);

// Picture path to its image resource: one resource per file per document.
using ImageResourceMap = MatrixTransfer::ImageResourceMap;

// The picture's PNG resource, made on first use: E_INVALIDARG for an empty
// path; the picture codec's error for a file that is not a PNG picture within
// the decode limits; the file error for one that cannot be read.
HResult GetImageResource(const Platform::Xps::Factory& factory, const std::string& path,
                         ImageResourceMap& map, std::shared_ptr<Platform::Xps::ImageResource>& resource);

// Runs an object-model step: an XpsError becomes its code, with a log record.
template <class Step> HResult Guarded(const char* function, Step&& step)
{
    try {
        return step();
    } catch (const Platform::Xps::XpsError& error) {
        Platform::PlatformLog(function, error.what());
        return error.Code();
    } catch (const Platform::Fonts::FontError& error) {
        Platform::PlatformLog(function, error.what());
        return Platform::Xps::Codes::E_FAIL_;
    } catch (const std::bad_alloc&) {
        Platform::PlatformLog(function, "out of memory");
        return Platform::Xps::Codes::E_OUTOFMEMORY_;
    } catch (const std::exception& error) {
        // Nothing leaves the engine as an exception.
        Platform::PlatformLog(function, error.what());
        return Platform::Xps::Codes::E_FAIL_;
    }
}

} // namespace Tembrel
