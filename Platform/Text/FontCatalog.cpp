#include "Platform/Text/FontCatalog.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <map>
#include <mutex>
#include <tuple>

#include "Platform/Text/FontFace.h"

namespace Platform::Fonts {
namespace {

struct PatternDeleter
{
    void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
struct ObjectSetDeleter
{
    void operator()(FcObjectSet* s) const { FcObjectSetDestroy(s); }
};
struct FontSetDeleter
{
    void operator()(FcFontSet* s) const { FcFontSetDestroy(s); }
};
struct ConfigDeleter
{
    void operator()(FcConfig* c) const { FcConfigDestroy(c); }
};
using ConfigPtr = std::unique_ptr<FcConfig, ConfigDeleter>;

// Changes only A to Z, whatever the process locale, so the bytes of a UTF-8 name outside ASCII
// stay as they are.
char AsciiLower(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string Lower(std::string_view text)
{
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), AsciiLower);
    return out;
}

// fontconfig's width (50 … 200) as one of the nine stretch values.
int StretchOf(int width)
{
    // The result is the position of the nearest width, counted from 1: 87 is nearest to 87.5, the
    // fourth, and gives 4. On a tie the narrower width stays; 175 lies midway between 150 and 200
    // and gives 8.
    static constexpr std::array<double, 9> Widths = {50, 62.5, 75, 87.5, 100, 112.5, 125, 150, 200};
    int best = 5;
    double distance = 1e9;
    for (std::size_t i = 0; i < Widths.size(); ++i) {
        double d = std::fabs(Widths[i] - width);
        if (d < distance) {
            distance = d;
            best = static_cast<int>(i) + 1;
        }
    }
    return best;
}

// fontconfig numbers oblique above italic, so the oblique test has to come first.
Style StyleOf(int slant)
{
    if (slant >= FC_SLANT_OBLIQUE) {
        return Style::Oblique;
    }
    return slant >= FC_SLANT_ITALIC ? Style::Italic : Style::Normal;
}

// How well a face's style answers a request: lower is better.
int StyleRank(Style wanted, Style have)
{
    // The enum values index the table, so Style must number Normal, Oblique and Italic as 0, 1 and
    // 2.
    static constexpr int Ranks[3][3] = {
        // have: Normal, Oblique, Italic
        {0, 1, 2}, // Normal wanted
        {2, 0, 1}, // Oblique wanted
        {2, 1, 0}, // Italic wanted
    };
    return Ranks[static_cast<int>(wanted)][static_cast<int>(have)];
}

// CSS font matching's weight order as a rank: lower is better.
int WeightRank(int wanted, int have)
{
    // The steps of 1000 keep the groups apart, as weights from 1 to 1000 differ by at most 999.
    // For 400 wanted, 500 ranks 100, 300 ranks 1100 and 600 ranks 2200. For 700 wanted, 900 ranks
    // 200 and 600 ranks 1100.
    if (have == wanted) {
        return 0;
    }
    if (wanted >= 400 && wanted <= 500) {
        if (have > wanted && have <= 500) {
            return have - wanted;
        }
        if (have < wanted) {
            return 1000 + (wanted - have);
        }
        return 2000 + (have - wanted);
    }
    if (wanted < 400) {
        return have < wanted ? (wanted - have) : 1000 + (have - wanted);
    }
    return have > wanted ? (have - wanted) : 1000 + (wanted - have);
}

// A TrueType or OpenType collection starts with the tag "ttcf".
bool IsCollectionFile(const std::filesystem::path& path)
{
    // A file that does not open or has fewer than four bytes counts as no collection.
    std::ifstream in(path, std::ios::binary);
    char tag[4] = {};
    return in.read(tag, 4) && std::string_view(tag, 4) == "ttcf";
}

struct Listed
{
    std::vector<std::pair<std::string, std::string>> names; // (family, language)
    FaceEntry entry;
};

std::vector<Family> ListFamilies(FcConfig* config)
{
    std::unique_ptr<FcPattern, PatternDeleter> pattern(FcPatternCreate());
    // The pattern above stays empty and so matches every font of the configuration. Only the
    // properties named here appear in the results, and the null pointer ends the argument list.
    std::unique_ptr<FcObjectSet, ObjectSetDeleter> objects(
        FcObjectSetBuild(FC_FAMILY, FC_FAMILYLANG, FC_STYLE, FC_FILE, FC_INDEX, FC_WEIGHT, FC_SLANT, FC_WIDTH,
                         FC_OUTLINE, FC_FONTFORMAT, static_cast<char*>(nullptr)));
    std::unique_ptr<FcFontSet, FontSetDeleter> set(FcFontList(config, pattern.get(), objects.get()));
    if (!set) {
        return {};
    }

    // Grouped by the first family value; a map keeps the English-name order.
    std::map<std::string, std::vector<Listed>> groups;
    for (int i = 0; i < set->nfont; ++i) {
        FcPattern* font = set->fonts[i];
        FcBool outline = FcFalse;
        FcChar8* format = nullptr;
        FcChar8* file = nullptr;
        if (FcPatternGetBool(font, FC_OUTLINE, 0, &outline) != FcResultMatch || !outline ||
            FcPatternGetString(font, FC_FONTFORMAT, 0, &format) != FcResultMatch ||
            FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch) {
            continue;
        }
        std::string_view formatText(reinterpret_cast<const char*>(format));
        if (formatText != "TrueType" && formatText != "CFF") {
            continue;
        }
        Listed listed;
        FcChar8* family = nullptr;
        // Name n and language n belong together, and the loop ends at the first missing name. A
        // name without a language gets an empty one, which counts as a language of its own when
        // names are merged.
        for (int n = 0; FcPatternGetString(font, FC_FAMILY, n, &family) == FcResultMatch; ++n) {
            FcChar8* lang = nullptr;
            std::string language = FcPatternGetString(font, FC_FAMILYLANG, n, &lang) == FcResultMatch
                                       ? Lower(reinterpret_cast<const char*>(lang))
                                       : std::string();
            listed.names.emplace_back(reinterpret_cast<const char*>(family), language);
        }
        if (listed.names.empty()) {
            continue;
        }
        // A property that does not read leaves its default, so the font then counts as face 0,
        // regular, upright or of normal width.
        int index = 0;
        int weight = FC_WEIGHT_REGULAR;
        int slant = FC_SLANT_ROMAN;
        int width = FC_WIDTH_NORMAL;
        double value = 0;
        FcPatternGetInteger(font, FC_INDEX, 0, &index);
        if (FcPatternGetDouble(font, FC_WEIGHT, 0, &value) == FcResultMatch) {
            weight = static_cast<int>(value);
        } else {
            FcPatternGetInteger(font, FC_WEIGHT, 0, &weight);
        }
        FcPatternGetInteger(font, FC_SLANT, 0, &slant);
        if (FcPatternGetDouble(font, FC_WIDTH, 0, &value) == FcResultMatch) {
            width = static_cast<int>(value);
        } else {
            FcPatternGetInteger(font, FC_WIDTH, 0, &width);
        }
        listed.entry.file.path = reinterpret_cast<const char*>(file);
        listed.entry.file.index = static_cast<std::uint32_t>(index);
        // FcWeightToOpenType moves from fontconfig's scale to the OpenType one, 80 to 400 and 200
        // to 700. The clamp keeps the weight in the range that WeightRank's steps rely on.
        listed.entry.weight = static_cast<std::uint16_t>(std::clamp(FcWeightToOpenType(weight), 1, 1000));
        listed.entry.stretch = StretchOf(width);
        listed.entry.style = StyleOf(slant);
        // Fonts join a family only if their first names are equal byte for byte. A group exists
        // only once a font is in it, which gives each Family below at least one face and one name.
        groups[listed.names.front().first].push_back(std::move(listed));
    }

    std::vector<Family> families;
    for (auto& [key, members] : groups) {
        // Each language keeps its first name; English first.
        std::vector<LocalizedNames::Entry> names;
        std::vector<FaceEntry> faces;
        for (auto& member : members) {
            for (auto& [name, language] : member.names) {
                // An init-capture: clang before 16 captures no structured binding.
                bool known = std::any_of(
                    names.begin(), names.end(),
                    [&language = language](const LocalizedNames::Entry& e) { return e.locale == language; });
                if (!known) {
                    names.push_back({language, name});
                }
            }
            faces.push_back(member.entry);
        }
        // Languages were lowered when read, so a plain comparison with "en" is enough. A family
        // without an English name starts with the first name found.
        std::stable_partition(names.begin(), names.end(),
                              [](const LocalizedNames::Entry& e) { return e.locale == "en"; });
        for (auto& face : faces) {
            face.file.isCollection = IsCollectionFile(face.file.path);
        }
        families.emplace_back(LocalizedNames(std::move(names)), std::move(faces));
    }
    // Sorted again because the name now at the front may differ from the first listed name that
    // ordered the groups.
    std::stable_sort(families.begin(), families.end(), [](const Family& a, const Family& b) {
        return a.Names().StringAt(0) < b.Names().StringAt(0);
    });
    return families;
}

// The Windows default families that a metric-compatible family may stand in for.
constexpr std::array<std::string_view, 3> MetricAliasedFamilies = {"Arial", "Times New Roman", "Courier New"};

// A name in any language matches, and the first family in order wins. The pointer leads into
// `families` and holds only while that vector is left alone.
const Family* FindExactly(const std::vector<Family>& families, std::string_view name)
{
    for (const Family& family : families) {
        for (std::size_t i = 0; i < family.Names().size(); ++i) {
            if (EqualsIgnoringAsciiCase(family.Names().StringAt(i), name)) {
                return &family;
            }
        }
    }
    return nullptr;
}

// For each default family that is not installed, the first installed family
// that the configuration's alias rules bind to it as strongly as the name
// itself: the metric-compatible families ("binding same" of the requested
// name). The weakly bound ones that follow are mere look-alikes and generic
// fallbacks, which never count.
std::vector<Catalog::Alias> MetricAliases(FcConfig* config, const std::vector<Family>& families)
{
    std::vector<Catalog::Alias> aliases;
    for (std::string_view name : MetricAliasedFamilies) {
        if (FindExactly(families, name)) {
            continue;
        }
        std::unique_ptr<FcPattern, PatternDeleter> pattern(FcPatternCreate());
        const std::string requested(name);
        // FcPatternAddString binds the name strongly, and a rule with binding "same" gives its
        // alias that binding, which the loop below tests for. A name for which this fails gets no
        // alias.
        if (!pattern ||
            !FcPatternAddString(pattern.get(), FC_FAMILY,
                                reinterpret_cast<const FcChar8*>(requested.c_str())) ||
            !FcConfigSubstitute(config, pattern.get(), FcMatchPattern)) {
            continue;
        }
        FcValue value;
        FcValueBinding binding;
        // The requested name and its strong aliases come first (a rule may
        // put an alias before the name); the first weak value ends them.
        for (int n = 0;
             FcPatternGetWithBinding(pattern.get(), FC_FAMILY, n, &value, &binding) == FcResultMatch; ++n) {
            if (binding != FcValueBindingStrong || value.type != FcTypeString) {
                break;
            }
            const std::string_view candidate(reinterpret_cast<const char*>(value.u.s));
            if (EqualsIgnoringAsciiCase(candidate, name)) {
                continue;
            }
            if (const Family* found = FindExactly(families, candidate)) {
                // The distance from the start of the vector is the index, which stays good when
                // the vector is moved into the catalog. The break leaves at most one alias for
                // each name.
                aliases.push_back({requested, static_cast<std::size_t>(found - families.data())});
                break;
            }
        }
    }
    return aliases;
}

std::shared_ptr<const Catalog> CatalogOf(FcConfig* config)
{
    std::vector<Family> families = ListFamilies(config);
    std::vector<Catalog::Alias> aliases = MetricAliases(config, families);
    return std::make_shared<const Catalog>(std::move(families), std::move(aliases));
}

} // namespace

// The size test comes first because std::equal reads as many characters of `b` as `a` has.
bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return AsciiLower(x) == AsciiLower(y); });
}

LocalizedNames::LocalizedNames(std::vector<Entry> entries) : m_entries(std::move(entries)) {}

// Tries the full tag, then a related tag for the Chinese ones listed here, and for others the part
// before the first dash. With names for "en" and "zh-cn", "en-US" finds "en" and "zh-Hans-SG"
// finds "zh-cn". The listed Chinese tags do not fall back to plain "zh".
std::optional<std::size_t> LocalizedNames::Find(std::string_view locale) const
{
    auto find = [&](std::string_view tag) -> std::optional<std::size_t> {
        for (std::size_t i = 0; i < m_entries.size(); ++i) {
            if (EqualsIgnoringAsciiCase(m_entries[i].locale, tag)) {
                return i;
            }
        }
        return std::nullopt;
    };
    // A name without a language is stored with an empty tag, which an empty request must not
    // match.
    if (locale.empty()) {
        return std::nullopt;
    }
    if (auto exact = find(locale)) {
        return exact;
    }
    std::string lower = Lower(locale);
    auto startsWith = [&](std::string_view prefix) { return lower.rfind(prefix, 0) == 0; };
    if (lower == "zh-cn" || lower == "zh-sg" || lower == "zh-hans" || startsWith("zh-hans-")) {
        return find("zh-cn");
    }
    if (lower == "zh-tw" || lower == "zh-hant" || startsWith("zh-hant-")) {
        return find("zh-tw");
    }
    if (lower == "zh-hk" || lower == "zh-mo") {
        if (auto hk = find("zh-hk")) {
            return hk;
        }
        return find("zh-tw");
    }
    auto dash = lower.find('-');
    if (dash != std::string::npos) {
        return find(std::string_view(lower).substr(0, dash));
    }
    return std::nullopt;
}

Family::Family(LocalizedNames names, std::vector<FaceEntry> faces)
    : m_names(std::move(names)), m_faces(std::move(faces))
{
    // Face 0 is the regular face; the others by stretch, style and weight.
    std::size_t regular = FirstMatchingIndex(400, 5, Style::Normal);
    // At least one face is needed: with none, `at` throws std::out_of_range. The face is copied
    // because the erase below destroys the original.
    FaceEntry first = m_faces.at(regular);
    m_faces.erase(m_faces.begin() + static_cast<std::ptrdiff_t>(regular));
    std::stable_sort(m_faces.begin(), m_faces.end(), [](const FaceEntry& a, const FaceEntry& b) {
        return std::tuple(a.stretch, static_cast<int>(a.style), a.weight) <
               std::tuple(b.stretch, static_cast<int>(b.style), b.weight);
    });
    m_faces.insert(m_faces.begin(), first);
}

// Ranks compare from left to right, so stretch outweighs style and style outweighs weight. For
// italic 700 at a stretch both faces have, an italic 400 face ranks {0, 0, 1300} and an upright
// 700 face {0, 2, 0}, so the italic one wins. On equal ranks the earlier face stays. With no faces
// the result is 0.
std::size_t Family::FirstMatchingIndex(std::uint16_t weight, int stretch, Style style) const
{
    std::size_t best = 0;
    std::tuple<int, int, int> bestRank{INT32_MAX, INT32_MAX, INT32_MAX};
    for (std::size_t i = 0; i < m_faces.size(); ++i) {
        const FaceEntry& face = m_faces[i];
        std::tuple<int, int, int> rank{std::abs(face.stretch - stretch), StyleRank(style, face.style),
                                       WeightRank(weight, face.weight)};
        if (rank < bestRank) {
            bestRank = rank;
            best = i;
        }
    }
    return best;
}

std::unique_ptr<Face> Family::OpenFace(std::size_t index) const
{
    return std::make_unique<Face>(m_faces.at(index).file);
}

std::unique_ptr<Face> Family::FirstMatchingFace(std::uint16_t weight, int stretch, Style style) const
{
    const FaceEntry& face = m_faces.at(FirstMatchingIndex(weight, stretch, style));
    Simulations simulations;
    // Makes up for what the best face lacks. If italic 700 is wanted and the best face is italic
    // 400, bold is simulated and oblique is not. A 600 face for a wanted 900 gets no simulated
    // bold.
    simulations.bold = weight >= 600 && face.weight < 600;
    simulations.oblique = style != Style::Normal && face.style == Style::Normal;
    return std::make_unique<Face>(face.file, simulations);
}

Catalog::Catalog(std::vector<Family> families, std::vector<Alias> aliases)
    : m_families(std::move(families)), m_aliases(std::move(aliases))
{
    // AliasOf indexes m_families without a test, so an alias that points past its end is dropped
    // here.
    std::erase_if(m_aliases, [this](const Alias& alias) { return alias.family >= m_families.size(); });
}

// Built on the first call and shared by later ones, so fonts installed afterwards do not show up.
// If fontconfig gives no configuration, the catalog is empty rather than null.
std::shared_ptr<const Catalog> Catalog::System()
{
    static std::once_flag once;
    static std::shared_ptr<const Catalog> catalog;
    std::call_once(once, [] {
        ConfigPtr config(FcInitLoadConfigAndFonts());
        catalog = config ? CatalogOf(config.get()) : std::make_shared<const Catalog>(std::vector<Family>());
    });
    return catalog;
}

std::shared_ptr<const Catalog> Catalog::FromDirectory(const std::filesystem::path& fonts,
                                                      const std::filesystem::path& cache)
{
    return FromDirectory(fonts, cache, {});
}

std::shared_ptr<const Catalog> Catalog::FromDirectory(const std::filesystem::path& fonts,
                                                      const std::filesystem::path& cache,
                                                      const std::vector<std::filesystem::path>& rules)
{
    ConfigPtr config(FcConfigCreate());
    if (config && !cache.empty()) {
        // The path becomes text inside XML, where a bare "&" or "<" would be read as markup, so a
        // folder "a&b" is written as "a&amp;b".
        std::string escaped;
        for (char c : cache.string()) {
            switch (c) {
            case '&':
                escaped += "&amp;";
                break;
            case '<':
                escaped += "&lt;";
                break;
            case '>':
                escaped += "&gt;";
                break;
            default:
                escaped += c;
            }
        }
        std::string text = "<fontconfig><cachedir>" + escaped + "</cachedir></fontconfig>";
        if (!FcConfigParseAndLoadFromMemory(config.get(), reinterpret_cast<const FcChar8*>(text.c_str()),
                                            FcFalse)) {
            throw FontError("font cache folder " + cache.string() + ": fontconfig does not take it");
        }
    }
    for (const auto& file : rules) {
        if (!config ||
            !FcConfigParseAndLoad(config.get(), reinterpret_cast<const FcChar8*>(file.c_str()), FcTrue)) {
            throw FontError("font rules " + file.string() + ": fontconfig does not take them");
        }
    }
    if (!config || !FcConfigAppFontAddDir(config.get(), reinterpret_cast<const FcChar8*>(fonts.c_str()))) {
        throw FontError("font folder " + fonts.string() + ": fontconfig cannot scan it");
    }
    return CatalogOf(config.get());
}

const Family* Catalog::FindFamily(std::string_view name) const
{
    if (const Family* family = FindExactly(m_families, name)) {
        return family;
    }
    return AliasOf(name);
}

const Family* Catalog::AliasOf(std::string_view name) const
{
    for (const Alias& alias : m_aliases) {
        if (EqualsIgnoringAsciiCase(alias.name, name)) {
            return &m_families[alias.family];
        }
    }
    return nullptr;
}

} // namespace Platform::Fonts
