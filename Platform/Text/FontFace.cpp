/*
 * Opens one font file twice, with FreeType for the units per em and vertical metrics and with
 * HarfBuzz for glyph lookup and shaping. The Face constructor does the loading and throws
 * FontError on the failures it checks for, so the const methods use the HarfBuzz font and the
 * metrics without testing them again. Subset stands apart: it needs no Face, reads the file
 * through its own blob and reports failure as an empty optional.
 */
#include "Platform/Text/FontFace.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include <hb-ot.h>
#include <hb-subset.h>
#include <hb.h>

#include <algorithm>

namespace Platform::Fonts {
namespace {

// HarfBuzz objects are reference counted: these deleters give up the one reference that the
// unique_ptr holds.
struct BlobDeleter
{
    void operator()(hb_blob_t* b) const { hb_blob_destroy(b); }
};
struct HbFaceDeleter
{
    void operator()(hb_face_t* f) const { hb_face_destroy(f); }
};
struct HbFontDeleter
{
    void operator()(hb_font_t* f) const { hb_font_destroy(f); }
};
struct BufferDeleter
{
    void operator()(hb_buffer_t* b) const { hb_buffer_destroy(b); }
};
struct SubsetInputDeleter
{
    void operator()(hb_subset_input_t* i) const { hb_subset_input_destroy(i); }
};
using BlobPtr = std::unique_ptr<hb_blob_t, BlobDeleter>;
using HbFacePtr = std::unique_ptr<hb_face_t, HbFaceDeleter>;

// FreeType's own message table, built from its error list as its
// documentation shows (the library keeps the texts only when built with them).
// clang-format off
#undef FTERRORS_H_
// The error header expands these macros into one braced list, which becomes the initializer of the
// array below. Its include guard is undefined first so that it can expand here even if it was
// included before.
#define FT_ERRORDEF(e, v, s) {e, s},
#define FT_ERROR_START_LIST {
#define FT_ERROR_END_LIST {0, nullptr}}
const struct
{
    int code;
    const char* message;
} FreeTypeErrors[] =
#include FT_ERRORS_H
;
// clang-format on

std::string FreeTypeReason(FT_Error error)
{
    for (const auto& entry : FreeTypeErrors) {
        // The closing list entry has no text; the test keeps a null pointer from becoming a
        // std::string.
        if (entry.message && entry.code == error) {
            return entry.message;
        }
    }
    return "FreeType error " + std::to_string(error);
}

// Faces of a variable font's named instances carry the instance in the high
// 16 bits of their index; the collection member is the low 16 bits.
constexpr std::uint32_t CollectionMember(std::uint32_t index)
{
    // Index 0x00020001, instance 2 of member 1, gives 1.
    return index & 0xFFFFu;
}

// Prefers OS/2 and falls back to hhea; with neither table every value but the units per em stays
// 0.
FaceMetrics ReadMetrics(FT_Face face)
{
    FaceMetrics metrics;
    metrics.designUnitsPerEm = face->units_per_EM;
    auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    auto* hhea = static_cast<TT_HoriHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA));
    constexpr FT_UShort UseTypoMetrics = 1u << 7;
    // FreeType marks a missing OS/2 table with version 0xFFFF.
    if (os2 && os2->version != 0xFFFF) {
        if (os2->fsSelection & UseTypoMetrics) {
            metrics.ascent = static_cast<std::uint16_t>(std::max<int>(0, os2->sTypoAscender));
            // The font stores depths below the baseline as negative numbers, so -200 becomes 200.
            // A descender above the baseline is clamped to 0, since a negative result would wrap
            // to a huge unsigned value.
            metrics.descent = static_cast<std::uint16_t>(std::max<int>(0, -os2->sTypoDescender));
        } else {
            metrics.ascent = os2->usWinAscent;
            metrics.descent = os2->usWinDescent;
        }
        // The typographic line gap is used with the Windows ascent and descent too.
        metrics.lineGap = os2->sTypoLineGap;
        // Cap height and x-height joined the table in version 2; for older tables they stay 0.
        if (os2->version >= 2) {
            metrics.capHeight = static_cast<std::uint16_t>(std::max<int>(0, os2->sCapHeight));
            metrics.xHeight = static_cast<std::uint16_t>(std::max<int>(0, os2->sxHeight));
        }
    } else if (hhea) {
        metrics.ascent = static_cast<std::uint16_t>(std::max<int>(0, hhea->Ascender));
        metrics.descent = static_cast<std::uint16_t>(std::max<int>(0, -hhea->Descender));
        metrics.lineGap = hhea->Line_Gap;
    }
    return metrics;
}

} // namespace

struct Face::Handles
{
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    BlobPtr blob;
    HbFacePtr hbFace;
    std::unique_ptr<hb_font_t, HbFontDeleter> font;

    // The face goes before the library, because FT_Done_FreeType also frees the library's
    // remaining faces and a later FT_Done_Face would free it twice. The null tests serve a
    // constructor that threw halfway: ~Face does not run then, but the m_handles member is still
    // destroyed.
    ~Handles()
    {
        if (face) {
            FT_Done_Face(face);
        }
        if (library) {
            FT_Done_FreeType(library);
        }
    }
};

Face::Face(FontFile file, Simulations simulations)
    : m_file(std::move(file)), m_simulations(simulations), m_handles(std::make_unique<Handles>())
{
    const std::string where = "font " + m_file.path.string() + " face " + std::to_string(m_file.index);
    if (FT_Error error = FT_Init_FreeType(&m_handles->library)) {
        throw FontError(where + ": FreeType cannot start: " + FreeTypeReason(error));
    }
    if (FT_Error error = FT_New_Face(m_handles->library, m_file.path.c_str(),
                                     static_cast<FT_Long>(m_file.index), &m_handles->face)) {
        m_handles->face = nullptr;
        throw FontError(where + ": FreeType refuses it: " + FreeTypeReason(error));
    }
    // LayoutWidth divides by the units per em, so a face with zero is refused here.
    if (!FT_IS_SFNT(m_handles->face) || m_handles->face->units_per_EM == 0) {
        throw FontError(where + ": not an OpenType face with design units");
    }
    m_metrics = ReadMetrics(m_handles->face);

    m_handles->blob.reset(hb_blob_create_from_file_or_fail(m_file.path.c_str()));
    if (!m_handles->blob) {
        throw FontError(where + ": cannot be read");
    }
    m_handles->hbFace.reset(hb_face_create(m_handles->blob.get(), CollectionMember(m_file.index)));
    m_handles->font.reset(hb_font_create(m_handles->hbFace.get()));
    // With the scale equal to the units per em, HarfBuzz reports advances in design units.
    const int upem = static_cast<int>(m_metrics.designUnitsPerEm);
    hb_font_set_scale(m_handles->font.get(), upem, upem);
}

// Defined here because unique_ptr can delete Handles only where the type is complete.
Face::~Face() = default;

std::vector<std::uint16_t> Face::GlyphIndices(std::span<const char32_t> codePoints) const
{
    std::vector<std::uint16_t> out;
    out.reserve(codePoints.size());
    for (char32_t code : codePoints) {
        hb_codepoint_t glyph = 0;
        // Ids beyond 16 bits count as missing; a plain cast would turn 0x10005 into glyph 5, a
        // different glyph.
        if (!hb_font_get_nominal_glyph(m_handles->font.get(), code, &glyph) || glyph > 0xFFFF) {
            glyph = 0;
        }
        out.push_back(static_cast<std::uint16_t>(glyph));
    }
    return out;
}

std::uint32_t Face::GlyphCount() const
{
    return hb_face_get_glyph_count(m_handles->hbFace.get());
}

float Face::LayoutWidth(std::u16string_view text, float emSize, std::string_view locale) const
{
    std::u16string shaped;
    shaped.reserve(text.size());
    // NULs are dropped before shaping, so they neither get a glyph nor break up the text around
    // them; a text of nothing else has width 0.
    std::copy_if(text.begin(), text.end(), std::back_inserter(shaped), [](char16_t c) { return c != 0; });
    if (shaped.empty()) {
        return 0;
    }
    std::unique_ptr<hb_buffer_t, BufferDeleter> buffer(hb_buffer_create());
    hb_buffer_add_utf16(buffer.get(), reinterpret_cast<const std::uint16_t*>(shaped.data()),
                        static_cast<int>(shaped.size()), 0, static_cast<int>(shaped.size()));
    // The text is shaped as one run, with script and direction guessed from its characters. The
    // guessed language comes from the process locale and gives way to the caller's locale when
    // there is one.
    hb_buffer_guess_segment_properties(buffer.get());
    if (!locale.empty()) {
        hb_buffer_set_language(buffer.get(),
                               hb_language_from_string(locale.data(), static_cast<int>(locale.size())));
    }
    hb_shape(m_handles->font.get(), buffer.get(), nullptr, 0);
    unsigned int count = 0;
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer.get(), &count);
    double advance = 0;
    for (unsigned int i = 0; i < count; ++i) {
        advance += positions[i].x_advance;
    }
    // Advances of 1024 and 512 in a 2048-unit face at emSize 12 give 1536 * 12 / 2048 = 9.
    return static_cast<float>(advance * emSize / m_metrics.designUnitsPerEm);
}

std::vector<char32_t> CodePoints(std::u16string_view text)
{
    std::vector<char32_t> out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char16_t unit = text[i];
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. The extra step of i below
            // skips the low half, which would otherwise be added again as a lone surrogate.
            out.push_back(0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (text[i + 1] - 0xDC00));
            ++i;
        } else {
            out.push_back(unit);
        }
    }
    return out;
}

std::optional<std::vector<std::byte>> Subset(const FontFile& file, std::u16string_view keep)
{
    if (file.index > 0xFFFFu) {
        // A named instance of a variable font would need its axes pinned.
        return std::nullopt;
    }
    BlobPtr blob(hb_blob_create_from_file_or_fail(file.path.c_str()));
    if (!blob) {
        return std::nullopt;
    }
    HbFacePtr face(hb_face_create(blob.get(), CollectionMember(file.index)));
    // hb_face_create does not return null for unusable data or a missing member but a face without
    // glyphs, so the count is the test.
    if (hb_face_get_glyph_count(face.get()) == 0) {
        return std::nullopt;
    }
    std::unique_ptr<hb_subset_input_t, SubsetInputDeleter> input(hb_subset_input_create_or_fail());
    if (!input) {
        return std::nullopt;
    }
    hb_set_t* unicodes = hb_subset_input_unicode_set(input.get());
    for (char32_t code : CodePoints(keep)) {
        // A lone surrogate is no character.
        if (code < 0xD800 || code > 0xDFFF) {
            hb_set_add(unicodes, code);
        }
    }
    // Kept ids mean that indices obtained from the full face still fit the subset. Glyph 0 keeps
    // its outline, which HarfBuzz would otherwise empty.
    hb_subset_input_set_flags(input.get(), HB_SUBSET_FLAGS_RETAIN_GIDS | HB_SUBSET_FLAGS_NOTDEF_OUTLINE);
    HbFacePtr subset(hb_subset_or_fail(face.get(), input.get()));
    if (!subset) {
        return std::nullopt;
    }
    // The call hands over a new reference, which BlobPtr releases. The data belongs to that blob,
    // so the bytes are copied out before it goes.
    BlobPtr result(hb_face_reference_blob(subset.get()));
    unsigned int length = 0;
    const char* data = hb_blob_get_data(result.get(), &length);
    if (!data || length == 0) {
        return std::nullopt;
    }
    auto* bytes = reinterpret_cast<const std::byte*>(data);
    return std::vector<std::byte>(bytes, bytes + length);
}

} // namespace Platform::Fonts
