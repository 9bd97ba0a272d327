/*
 * Chooses font families that can show a decoration's text, cuts subsets of their font files and
 * turns the subsets into font parts of a document. GetValidFontFamily settles the family with
 * IsValidFont, the locale's default and the installed families. GetFontResource then cuts the
 * subsets into three slots, sharing bytes where families agree, and GetFontPart makes a named
 * resource from one slot, or finds it in the document's map. An empty slot is no error: it means
 * that there is no font to draw that text with.
 */
#include "Tembrel/EmbeddedFonts.h"

#include <array>
#include <filesystem>
#include <optional>

#include "Platform/Diagnostics/PlatformLog.h"
#include "Platform/Text/FontFace.h"
#include "Platform/Text/TextEncoding.h"
#include "Platform/Xps/XpsFactory.h"

namespace Tembrel {
namespace {

using Platform::Fonts::Catalog;
using Platform::Fonts::Family;
using Platform::Xps::Bytes;
namespace Codes = Platform::Xps::Codes;

struct DefaultFamilyRow
{
    std::string_view locale;
    std::string_view family;
};

constexpr std::array<DefaultFamilyRow, 5> DefaultFamilies = {{
    {"zh-CN", "SimSun"},
    {"ja-JP", "MS Gothic"},
    {"zh-TW", "MingLiU"},
    {"ko-KR", "Batang"},
    {"th-TH", "Tahoma"},
}};
// Used for locales without a row above. The comparison in GetDefaultFontFamily is exact, so
// "ja-JP" gives "MS Gothic" while "ja" or "de-DE" gives this family.
constexpr std::string_view OtherLocalesFamily = "Arial";

// The name a family goes by for a locale: its name in that locale, else its
// "en-us" name, else its first.
const std::string& NameFor(const Family& family, std::string_view locale)
{
    const auto& names = family.Names();
    if (auto index = names.Find(locale)) {
        return names.StringAt(*index);
    }
    if (auto index = names.Find("en-us")) {
        return names.StringAt(*index);
    }
    return names.StringAt(0);
}

// The font file of a subset and its identity: two families that share a file
// share a subset.
struct SubsetOutcome
{
    // Null when no subset was made, whatever the reason.
    Bytes stream;
    // Set as soon as the family is found, even if the stream stays null. A null stream with a file
    // means that the file was the one compared with or could not be subset; without a file, the
    // family was not found.
    std::optional<std::filesystem::path> file;
};

std::filesystem::path Identity(const std::filesystem::path& path)
{
    std::error_code error;
    // Resolves links and relative steps, so two spellings of one file compare equal. The overload
    // with an error code does not throw for a path that cannot be resolved; that path is then
    // compared as it stands.
    auto canonical = std::filesystem::canonical(path, error);
    return error ? path : canonical;
}

// A subset of family F keeping the characters of `keep`. When the family's
// file is `compareWith`, nothing new is made (the caller shares what it has).
SubsetOutcome MakeSubset(const FontContext& context, std::string_view family, const std::u16string& keep,
                         const std::optional<std::filesystem::path>& compareWith = std::nullopt)
{
    SubsetOutcome outcome;
    if (!context.catalog || context.catalog->FamilyCount() == 0 || family.empty()) {
        return outcome;
    }
    // An unreadable locale becomes the empty string, which the loop below skips, leaving only the
    // "en-us" names to match.
    std::string locale = context.userLocale ? context.userLocale().value_or("") : "";
    const Family* found = nullptr;
    for (std::size_t i = 0; i < context.catalog->FamilyCount() && !found; ++i) {
        const Family& candidate = context.catalog->FamilyAt(i);
        const auto& names = candidate.Names();
        for (std::string_view tag : {std::string_view(locale), std::string_view("en-us")}) {
            auto index = tag.empty() ? std::nullopt : names.Find(tag);
            if (index && Platform::Fonts::EqualsIgnoringAsciiCase(names.StringAt(*index), family)) {
                found = &candidate;
                break;
            }
        }
    }
    // A missing default family is cut from the family standing in for it.
    if (!found) {
        found = context.catalog->AliasOf(family);
    }
    if (!found) {
        Platform::PlatformLog("GetFontResource", "font subset of \"" + std::string(family) +
                                                     "\" not made: the family is not installed");
        return outcome;
    }
    const auto& file = found->FaceAt(0).file;
    // Recorded before the comparison and before the cut, because the callers use it to tell a
    // shared file from a missing family.
    outcome.file = Identity(file.path);
    if (compareWith && *compareWith == *outcome.file) {
        return outcome;
    }
    auto bytes = Platform::Fonts::Subset(file, keep);
    if (!bytes) {
        Platform::PlatformLog("GetFontResource", "font subset of \"" + std::string(family) + "\" from " +
                                                     file.path.string() +
                                                     " failed: the font cannot be subset");
        return outcome;
    }
    outcome.stream = Platform::Xps::MakeBytes(std::move(*bytes));
    return outcome;
}

bool IsTextWatermark(const WaterMarkInfo& info)
{
    // A picture watermark and a text watermark without text need no font, so neither gets a
    // subset.
    return info.enabled && info.isText && !info.isNone && !info.text.empty();
}

// A decoration whose family (already the best the conversion found) lacks a
// character of its text gets no subset: it would print missing glyphs, so it
// is left out of the page instead.
bool Covers(const FontContext& context, const std::string& family, const std::u16string& text,
            std::string_view what)
{
    if (IsValidFont(context, family, text) == Codes::S_OK_) {
        return true;
    }
    Platform::PlatformLog("GetFontResource", std::string(what) +
                                                 " not drawn: no installed family covers its text (\"" +
                                                 family + "\")");
    return false;
}

} // namespace

// Slot 0 belongs to the header or footer, slot 1 to the watermark and slot 2 to the first-page
// watermark. Decorations of one family share one subset cut from their joined texts, because a
// subset holds only the characters it was given. The branches run from the most sharing to the
// least, and each relies on the conditions before it having failed.
FontStreams GetFontResource(const FontContext& context, const HeaderFooterInfo& headerFooter,
                            const WaterMarkInfo& waterMark, const WaterMarkInfo& waterMark1stPage)
{
    // The result has three slots even when nothing is enabled, so callers can index it by slot.
    FontStreams slots(3);
    if (!headerFooter.enabled && !waterMark.enabled && !waterMark1stPage.enabled) {
        return slots;
    }
    const bool hf = headerFooter.enabled && !headerFooter.text.empty() &&
                    Covers(context, headerFooter.fontFamily, headerFooter.text, "header or footer");
    const bool wm =
        IsTextWatermark(waterMark) && Covers(context, waterMark.fontFamily, waterMark.text, "text watermark");
    const bool wm1 =
        IsTextWatermark(waterMark1stPage) &&
        Covers(context, waterMark1stPage.fontFamily, waterMark1stPage.text, "first-page text watermark");
    const std::string& hfFamily = headerFooter.fontFamily;
    const std::string& wmFamily = waterMark.fontFamily;
    const std::string& wm1Family = waterMark1stPage.fontFamily;
    const std::u16string& hfText = headerFooter.text;
    const std::u16string& wmText = waterMark.text;
    const std::u16string& wm1Text = waterMark1stPage.text;

    if (wm && wm1 && wmFamily == wm1Family) {
        if (hf && hfFamily == wmFamily) {
            // With header "Page", watermark "DRAFT" and first-page watermark "COPY" in one family,
            // a single subset is cut from "PageDRAFTCOPY" and all three slots refer to it.
            slots[0] = MakeSubset(context, wmFamily, hfText + wmText + wm1Text).stream;
            slots[1] = slots[2] = slots[0];
        } else {
            slots[1] = MakeSubset(context, wmFamily, wmText + wm1Text).stream;
            slots[2] = slots[1];
            if (hf) {
                slots[0] = MakeSubset(context, hfFamily, hfText).stream;
            }
        }
    } else if (wm && hf && hfFamily == wmFamily) {
        // Here the first-page watermark is either absent or of another family, since the branch
        // above took the case of equal families.
        SubsetOutcome shared = MakeSubset(context, wmFamily, hfText + wmText);
        slots[0] = slots[1] = shared.stream;
        if (wm1) {
            slots[2] = MakeSubset(context, wm1Family, wm1Text, shared.file).stream;
            // The stream is empty when this family lives in the file just used. The subset is then
            // cut without the comparison and from both watermark texts, so slot 2 still gets a
            // font that covers its own text.
            if (!slots[2]) {
                slots[2] = MakeSubset(context, wm1Family, wm1Text + wmText).stream;
            }
        }
    } else if (wm1 && hf && hfFamily == wm1Family) {
        SubsetOutcome first = MakeSubset(context, wmFamily, wmText);
        if (wm) {
            slots[1] = first.stream;
        }
        // Slot 0 shares this subset, so it holds the header's characters too.
        SubsetOutcome second =
            MakeSubset(context, wm1Family, hfText + wm1Text, wm ? first.file : std::nullopt);
        // If both families sit in one file, the second call returned no stream, so the subset is
        // cut again with the other watermark's characters added. Otherwise its stream is used as
        // it is.
        bool sameFile =
            (wm && first.file && second.file && *first.file == *second.file) || (!first.file && !second.file);
        slots[2] =
            sameFile ? MakeSubset(context, wm1Family, hfText + wm1Text + wmText).stream : second.stream;
        slots[0] = slots[2];
    } else {
        if (hf) {
            slots[0] = MakeSubset(context, hfFamily, hfText).stream;
        }
        if (wm && wm1) {
            SubsetOutcome first = MakeSubset(context, wmFamily, wmText);
            slots[1] = first.stream;
            // Two family names can lead to one file, as with "MS Gothic" and "MS PGothic" in one
            // font collection. The names differ, so only the file comparison finds it; the second
            // subset is then cut from both texts.
            SubsetOutcome second = MakeSubset(context, wm1Family, wm1Text, first.file);
            slots[2] = second.stream;
            if (first.file && second.file && *first.file == *second.file) {
                slots[2] = MakeSubset(context, wm1Family, wm1Text + wmText).stream;
            }
        } else if (wm) {
            slots[1] = MakeSubset(context, wmFamily, wmText).stream;
        } else if (wm1) {
            slots[2] = MakeSubset(context, wm1Family, wm1Text).stream;
        }
    }
    return slots;
}

// Answers whether the family's regular face has a glyph for every character of the text. Both
// strings are taken by value, so the text can be shortened here without touching the caller's. An
// empty text is covered by any installed family whose face can be read.
HResult IsValidFont(const FontContext& context, std::string family, std::u16string text)
{
    if (family.empty()) {
        return Codes::E_INVALIDARG_;
    }
    const Family* found = context.catalog ? context.catalog->FindFamily(family) : nullptr;
    if (!found) {
        return Codes::E_INVALIDARG_;
    }
    // A high surrogate at the very end stands for no character.
    if (!text.empty() && text.back() >= 0xD800 && text.back() <= 0xDBFF) {
        text.pop_back();
    }
    try {
        auto face = found->FirstMatchingFace(400, 5, Platform::Fonts::Style::Normal);
        auto codePoints = Platform::Fonts::CodePoints(text);
        for (std::uint16_t glyph : face->GlyphIndices(codePoints)) {
            // Glyph 0 is the font's "missing character" glyph, so a single one means that the text
            // would print with a gap or a box.
            if (glyph == 0) {
                return Codes::E_INVALIDARG_;
            }
        }
    } catch (const Platform::Fonts::FontError& error) {
        // A font that cannot be read counts as not covering the text, which lets
        // GetValidFontFamily go on to the next candidate.
        Platform::PlatformLog("IsValidFont", error.what());
        return Codes::E_INVALIDARG_;
    }
    return Codes::S_OK_;
}

// Gives the family by locale alone and does not check that it is installed; GetValidFontFamily
// does that next. If the locale cannot be read, the result is S_FALSE_ and the family is left as
// it was.
HResult GetDefaultFontFamily(const FontContext& context, std::string& family)
{
    auto locale = context.userLocale ? context.userLocale() : std::nullopt;
    if (!locale) {
        return S_FALSE_;
    }
    family = OtherLocalesFamily;
    for (const auto& row : DefaultFamilies) {
        if (*locale == row.locale) {
            family = row.family;
            break;
        }
    }
    return Codes::S_OK_;
}

// Appends one name per family, in catalog order, to whatever the vector already holds.
HResult GetFontLibrary(const FontContext& context, std::vector<std::string>& families)
{
    if (!context.catalog) {
        return Codes::E_FAIL_;
    }
    std::string locale = context.userLocale ? context.userLocale().value_or("") : "";
    for (std::size_t i = 0; i < context.catalog->FamilyCount(); ++i) {
        families.push_back(NameFor(context.catalog->FamilyAt(i), locale));
    }
    return Codes::S_OK_;
}

// Tries the requested family, then the locale's default, then each installed family in catalog
// order, and keeps the first that covers the text. If none does, the family is left at the default
// and the result is still S_OK, so success does not promise coverage; GetFontResource checks that
// again and leaves the text out.
HResult GetValidFontFamily(const FontContext& context, std::string& family, const std::u16string& text)
{
    if (IsValidFont(context, family, text) == Codes::S_OK_) {
        return Codes::S_OK_;
    }
    std::string fallback;
    if (HResult result = GetDefaultFontFamily(context, fallback); result != Codes::S_OK_) {
        return result;
    }
    family = fallback;
    if (IsValidFont(context, family, text) == Codes::S_OK_) {
        return Codes::S_OK_;
    }
    std::vector<std::string> library;
    // The result can be ignored: without a catalog the list stays empty and the loop does not run.
    GetFontLibrary(context, library);
    for (const std::string& candidate : library) {
        if (IsValidFont(context, candidate, text) == Codes::S_OK_) {
            family = candidate;
            break;
        }
    }
    return Codes::S_OK_;
}

// Builds the part name from family and tag: "A/B" with "WM" gives
// "/Resources/Fonts/KVX-Font-A_B-WM.odttf". A name over the limit gives S_FALSE_ and leaves the
// output untouched.
HResult FontPartName(std::string_view family, std::string_view tag, std::string& name)
{
    constexpr std::size_t MaxPartName = 259;
    // Characters a part name cannot hold in one segment stand in as "_"; a
    // "%" is a character of the family, not an escape.
    std::string segment;
    for (char c : family) {
        // The bytes of a non-ASCII UTF-8 character are negative where char is signed and would
        // pass for control characters below 0x20. As unsigned values they are 0x80 or more and are
        // copied unchanged.
        auto u = static_cast<unsigned char>(c);
        if (c == '%') {
            segment += "%25";
        } else if (c == '/' || c == '\\' || c == '?' || c == '#' || u < 0x20 || u == 0x7F) {
            segment += '_';
        } else {
            segment += c;
        }
    }
    std::string formatted = "/Resources/Fonts/KVX-Font-" + segment + "-" + std::string(tag) + ".odttf";
    // The limit counts UTF-16 units of the name as it was formatted.
    std::string plain =
        "/Resources/Fonts/KVX-Font-" + std::string(family) + "-" + std::string(tag) + ".odttf";
    // The fixed text and the tag "HF" take 35 units, which leaves 224 for the family. A "%" counts
    // as one unit here, although it takes three in the name that is returned.
    if (Platform::Text::Utf8ToUtf16(plain).size() > MaxPartName) {
        return S_FALSE_;
    }
    name = std::move(formatted);
    return Codes::S_OK_;
}

// S_OK with a null resource means that there is no subset to embed, so a caller has to check the
// pointer as well as the result.
HResult GetFontPart(const Platform::Xps::Factory& factory, std::string_view family, std::string_view tag,
                    const Bytes& stream, FontResourceMap& map,
                    std::shared_ptr<Platform::Xps::FontResource>& resource)
{
    resource = nullptr;
    if (!stream || stream->empty()) {
        return Codes::S_OK_;
    }
    std::string name;
    if (HResult result = FontPartName(family, tag, name); result != Codes::S_OK_) {
        return result;
    }
    try {
        auto partName = factory.CreatePartUri(name);
        // The name is the key, so a document gets one part per family and tag. A later call with
        // the same name returns the first resource, whatever stream it brings.
        if (auto found = map.find(partName.Str()); found != map.end()) {
            resource = found->second;
            return Codes::S_OK_;
        }
        resource = factory.CreateFontResource(stream, Platform::Xps::FontEmbedding::Normal, partName);
        map.emplace(partName.Str(), resource);
    } catch (const Platform::Xps::XpsError& error) {
        Platform::PlatformLog("GetFontPart", error.what());
        return error.Code();
    }
    return Codes::S_OK_;
}

} // namespace Tembrel
