#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace Platform::Xps {

class ColorProfileResource;

// Lengths in XPS units (1/96 inch).
struct Size
{
    float width = 0;
    float height = 0;
};

struct Point
{
    float x = 0;
    float y = 0;
};

struct Rect
{
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;
};

// Row-vector convention: (x, y) maps to (x m11 + y m21 + m31, x m12 + y m22 + m32).
struct Matrix
{
    float m11 = 1, m12 = 0, m21 = 0, m22 = 1, m31 = 0, m32 = 0;
};

struct Dash
{
    float length = 0;
    float gap = 0;
};

// One entry of a glyph run; an index of -1 takes the glyph from the font's
// character map, an advance of -1 the font's own advance.
struct GlyphIndex
{
    std::int32_t index = -1;
    float advanceWidth = -1.0f;
    float horizontalOffset = 0;
    float verticalOffset = 0;
};

// A cluster: unicodeLength UTF-16 units from unicodeStart drawn by
// glyphIndicesLength glyph entries from glyphIndicesStart.
struct GlyphMapping
{
    std::uint32_t unicodeStart = 0;
    std::uint16_t glyphIndicesStart = 0;
    std::uint16_t unicodeLength = 0;
    std::uint16_t glyphIndicesLength = 0;
};

// A colour as markup gives it: sRGB with alpha ("#AARRGGBB"), scRGB
// ("sc#a,r,g,b") or a context colour with its profile.
struct Color
{
    enum class Kind { Srgb, ScRgb, Context };
    Kind kind = Kind::Srgb;
    std::uint8_t alpha = 255, red = 0, green = 0, blue = 0;  // Srgb
    float scA = 1, scR = 0, scG = 0, scB = 0;                 // ScRgb
    std::vector<float> channels;                             // Context: alpha, then components
    std::shared_ptr<ColorProfileResource> profile;           // Context

    static Color FromArgb(std::uint32_t argb)
    {
        Color c;
        c.alpha = static_cast<std::uint8_t>(argb >> 24);
        c.red = static_cast<std::uint8_t>(argb >> 16);
        c.green = static_cast<std::uint8_t>(argb >> 8);
        c.blue = static_cast<std::uint8_t>(argb);
        return c;
    }
};

enum class DocumentType { Xps, OpenXps };

enum class ObjectType {
    Canvas,
    Glyphs,
    Path,
    MatrixTransform,
    Geometry,
    SolidColorBrush,
    ImageBrush,
    LinearGradientBrush,
    RadialGradientBrush,
    VisualBrush,
    GeometryFigure,
    Dictionary,
    Page,
    PageReference,
    Document,
    DocumentSequence,
};

enum class FontEmbedding { Normal, Obfuscated, Restricted, RestrictedUnobfuscated };
enum class ImageType { Jpeg, Png, Tiff, JpegXr };
enum class SegmentType {
    Line,
    ArcLargeClockwise,
    ArcLargeCounterClockwise,
    ArcSmallClockwise,
    ArcSmallCounterClockwise,
    Bezier,
    QuadraticBezier,
};
enum class StyleSimulations { None, Italic, Bold, BoldItalic };
enum class FillRule { EvenOdd, NonZero };

}  // namespace Platform::Xps
