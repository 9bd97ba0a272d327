/*
 * Turns font and picture settings into objects the XPS page model can draw. PrepareFont picks the
 * face to measure with and the glyph ids to draw with, AddGlyphRun builds one positioned and
 * possibly turned run of text and appends it to a page's visuals, and GetImageResource loads a PNG
 * picture once and shares it through the caller's map. Failures come back as result codes, and the
 * missing family, the unreadable locale and the rejected picture are also logged.
 */
#include "Tembrel/DecorationDrawing.h"

#include <cmath>
#include <limits>
#include <numbers>

#include "Platform/Imaging/Imaging.h"
#include "Platform/Xps/XpsFactory.h"

namespace Tembrel {
namespace {

namespace Xps = Platform::Xps;
namespace Codes = Platform::Xps::Codes;

constexpr std::uint8_t ItalicBit = 1;
constexpr std::uint8_t BoldBit = 2;
// The largest picture file read for a watermark.
constexpr std::size_t MaxPictureFileBytes = 256u << 20;

// The whole byte is compared, so a value with any further bit set gets no simulation.
Xps::StyleSimulations SimulationsOf(std::uint8_t fontStyle)
{
    switch (fontStyle) {
    case ItalicBit:
        return Xps::StyleSimulations::Italic;
    case BoldBit:
        return Xps::StyleSimulations::Bold;
    case ItalicBit | BoldBit:
        return Xps::StyleSimulations::BoldItalic;
    default:
        return Xps::StyleSimulations::None;
    }
}

// A cosine or sine too small to be told from 0 in float is 0 exactly.
float Snapped(double value)
{
    // The cosine of 90 degrees comes out near 6e-17 in double, far below the float epsilon of
    // about 1.2e-7, and so becomes 0. Without this a quarter turn would carry a tiny skew into the
    // matrix.
    return std::fabs(value) < std::numeric_limits<float>::epsilon() ? 0.0f : static_cast<float>(value);
}

} // namespace

float EmSizeOf(std::uint16_t points)
{
    // A point is 1/72 inch and a page unit 1/96 inch, hence 4/3: 12 points give 16 units, and 10
    // points give 13.33, rounded to 13.
    return static_cast<float>(std::lround(points * 4.0 / 3.0));
}

HResult PrepareFont(const FontContext& context, const std::string& family, std::uint8_t fontStyle,
                    const std::u16string* text, PreparedFont& prepared)
{
    const std::uint16_t weight = (fontStyle & BoldBit) ? 700 : 400;
    const auto style =
        (fontStyle & ItalicBit) ? Platform::Fonts::Style::Italic : Platform::Fonts::Style::Normal;
    if (family.empty()) {
        return Codes::E_INVALIDARG_;
    }
    // A context without a catalog is treated like a family that is not installed.
    const Platform::Fonts::Family* found = context.catalog ? context.catalog->FindFamily(family) : nullptr;
    if (!found) {
        Platform::PlatformLog("PrepareFont", "font family \"" + family + "\" is not installed");
        return S_FALSE_;
    }
    prepared.face = found->FirstMatchingFace(weight, 5, style);
    prepared.metrics = prepared.face->Metrics();
    if (text) {
        // A high surrogate at the end has lost its second half and names no character. The face
        // and its metrics are already set by now, so callers must go by the result code and not by
        // which fields are filled.
        if (!text->empty() && text->back() >= 0xD800 && text->back() <= 0xDBFF) {
            return Codes::E_INVALIDARG_;
        }
        prepared.codePoints = Platform::Fonts::CodePoints(*text);
        // Face 0 is also the one whose file MakeSubset cuts. The styled face chosen above may
        // number its glyphs differently, so its ids would not fit the embedded font.
        auto regular = found->OpenFace(0);
        prepared.glyphIndices = regular->GlyphIndices(prepared.codePoints);
    }
    auto locale = context.userLocale ? context.userLocale() : std::nullopt;
    if (!locale) {
        Platform::PlatformLog("PrepareFont", "the user's locale name cannot be read");
        return S_FALSE_;
    }
    prepared.locale = *locale;
    return Codes::S_OK_;
}

void AddGlyphRun(const Xps::Factory& factory, const GlyphRunParameters& parameters,
                 const std::shared_ptr<Xps::FontResource>& font, Xps::Collection<Xps::Visual>& target)
{
    auto brush = factory.CreateSolidColorBrush(Xps::Color::FromArgb(parameters.color));
    auto glyphs = factory.CreateGlyphs(font);
    glyphs->SetFontFaceIndex(0);
    glyphs->SetFontRenderingEmSize(parameters.emSize);
    glyphs->SetFillBrushLocal(brush);
    // The embedded font comes from the family's first face, so bold and italic are produced by
    // simulation on that face.
    glyphs->SetStyleSimulations(SimulationsOf(parameters.fontStyle));
    glyphs->SetOpacity(parameters.opacity);
    if (!parameters.turned) {
        glyphs->SetOrigin(parameters.position);
    } else {
        const auto& m = parameters.metrics;
        // Puts the middle of the ascent-descent box on the centre. With ascent 1800, descent 400,
        // 2000 design units and em size 20 this is 1400 / 2 * 20 / 2000 = 7, so the baseline lies
        // 7 units below the centre.
        const double middle =
            (static_cast<double>(m.ascent) - m.descent) / 2.0 * parameters.emSize / m.designUnitsPerEm;
        // The origin is relative to the centre, which the transform adds afterwards. The offset is
        // therefore turned together with the text.
        glyphs->SetOrigin({static_cast<float>(-parameters.textWidth / 2.0 + parameters.offset.x),
                           static_cast<float>(middle + parameters.offset.y)});
        const double radians = parameters.angle * std::numbers::pi / 180.0;
        const float c = Snapped(std::cos(radians));
        const float s = Snapped(std::sin(radians));
        // The page's y axis points down, so a positive angle turns the text counter-clockwise: at
        // 90 degrees c is 0 and s is 1, and the text runs up the page.
        glyphs->SetTransformLocal(
            factory.CreateMatrixTransform({c, -s, s, c, parameters.position.x, parameters.position.y}));
    }
    auto editor = glyphs->GetGlyphsEditor();
    editor.SetUnicodeString(parameters.text);
    // Maps the two UTF-16 units of a surrogate pair to one glyph. The text of such a run must be
    // exactly that pair, since the mapping covers units 0 and 1 only.
    if (parameters.glyphIndex != 0) {
        Xps::GlyphIndex index;
        index.index = parameters.glyphIndex;
        index.advanceWidth = -1.0f;
        Xps::GlyphMapping mapping;
        mapping.unicodeStart = 0;
        mapping.unicodeLength = 2;
        mapping.glyphIndicesStart = 0;
        mapping.glyphIndicesLength = 1;
        editor.SetGlyphIndices({index});
        editor.SetGlyphMappings({mapping});
    }
    // Edits made through the editor reach the glyphs only with this call, so it has to follow the
    // string and the mappings.
    editor.ApplyEdits();
    target.Append(glyphs);
}

HResult GetImageResource(const Xps::Factory& factory, const std::string& path, ImageResourceMap& map,
                         std::shared_ptr<Xps::ImageResource>& resource)
{
    resource = nullptr;
    if (path.empty()) {
        return Codes::E_INVALIDARG_;
    }
    if (auto found = map.find(path); found != map.end()) {
        resource = found->second;
        return Codes::S_OK_;
    }
    try {
        Xps::Bytes content = factory.ReadFile(path, MaxPictureFileBytes);
        // Only a PNG picture within the decode limits goes into the job.
        auto info = Platform::Imaging::Probe(*content);
        if (info.format != Platform::Imaging::Format::Png) {
            Platform::PlatformLog("GetImageResource", "watermark picture " + path + " is not a PNG picture");
            return Platform::Imaging::WINCODEC_ERR_COMPONENTNOTFOUND;
        }
        // The part is named by the file name; the package writer renames a
        // second picture of the same name.
        auto slash = path.find_last_of("/\\");
        auto partName =
            Xps::PartUri::FromFileName(slash == std::string::npos ? path : path.substr(slash + 1));
        resource = factory.CreateImageResource(content, Xps::ImageType::Png, partName);
        // Stored only once the resource exists, so a picture that failed is not remembered and is
        // read again on the next request.
        map.emplace(path, resource);
    } catch (const Platform::Imaging::ImagingError& error) {
        Platform::PlatformLog("GetImageResource", "watermark picture " + path + ": " + error.what());
        return error.Code();
    } catch (const Xps::XpsError& error) {
        Platform::PlatformLog("GetImageResource", "watermark picture " + path + ": " + error.what());
        return error.Code();
    }
    return Codes::S_OK_;
}

} // namespace Tembrel
