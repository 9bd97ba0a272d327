#include "Platform/Printing/BasePdcGenerator.h"

#include <cups/cups.h>
#include <openssl/sha.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string_view>
#include <utility>

#include "Platform/Diagnostics/PlatformLog.h"
#include "Platform/Ipp/IppPrintDevice.h"
#include "Platform/Printing/BasePdcTables.h"
#include "Platform/Printing/PrintSchemaNamespaces.h"
#include "Platform/Xml/XmlException.h"

namespace Platform::Printing {

namespace {

using Ipp::IppAttributeMap;
using Ipp::IppAttributeValue;
using Ipp::IppAttributeValueKind;
using Ipp::IppIntegerRange;
using Ipp::IppResolution;
namespace Tables = BasePdcTables;
namespace Ns = PrintSchemaNamespaces;

constexpr std::string_view kLogFunction = "BasePdcGenerator::Generate";

// ---------------------------------------------------------------------------
// The document as the generator plans it, before it becomes XML.

struct QName
{
    std::string Prefix;  // canonical prefix
    std::string Local;

    std::string Text() const { return Prefix + ":" + Local; }
    friend bool operator==(const QName&, const QName&) = default;
};

struct Element
{
    QName Name;
    std::vector<std::pair<QName, std::string>> Attributes;
    std::string Text;
    std::vector<Element> Children;
    // The PDR text of a named feature, option or parameter; absent for
    // everything the PDR does not describe.
    std::optional<std::string> Display;
};

struct RootItem
{
    std::string Comment;  // empty: no comment before the element
    Element Node;
};

QName Psf2(std::string local) { return {"psf2", std::move(local)}; }

Element Leaf(QName name, std::string_view psftype, std::string_view xsiType, std::string text)
{
    Element element;
    element.Name = std::move(name);
    element.Attributes.push_back({Psf2("psftype"), std::string(psftype)});
    if (!xsiType.empty()) {
        element.Attributes.push_back({QName{"xsi", "type"}, std::string(xsiType)});
    }
    element.Text = std::move(text);
    return element;
}

Element ScoredInteger(QName name, long long value)
{
    return Leaf(std::move(name), "ScoredProperty", "xsd:integer", std::to_string(value));
}

Element Property(std::string_view prefix, std::string_view local, std::string_view xsiType,
                 std::string text)
{
    return Leaf(QName{std::string(prefix), std::string(local)}, "Property", xsiType, std::move(text));
}

// One option of a feature while it is being collected. Key identifies the
// option for de-duplication and default marking: the QName text for a named
// option, the value for an unnamed one.
struct OptionDraft
{
    std::string Key;
    bool Named = true;
    QName Name;
    std::string Display;
    std::vector<Element> Children;
};

class FeatureDraft
{
public:
    // False (and nothing changes) when an option with the same key is there.
    bool Add(OptionDraft option)
    {
        for (const auto& existing : m_options) {
            if (existing.Key == option.Key) {
                return false;
            }
        }
        m_options.push_back(std::move(option));
        return true;
    }

    bool Contains(const std::string& key) const
    {
        return std::any_of(m_options.begin(), m_options.end(),
                           [&](const OptionDraft& option) { return option.Key == key; });
    }

    bool Empty() const { return m_options.empty(); }
    const std::vector<OptionDraft>& Options() const { return m_options; }

    // The feature element; the option with the first of the candidate keys that
    // names an option is the default, else the first option.
    Element Build(QName name, std::string display, const std::vector<std::string>& defaultKeys) const
    {
        std::size_t defaultIndex = 0;
        bool found = false;
        for (const auto& key : defaultKeys) {
            for (std::size_t i = 0; i < m_options.size() && !found; ++i) {
                if (m_options[i].Key == key) {
                    defaultIndex = i;
                    found = true;
                }
            }
            if (found) {
                break;
            }
        }

        Element feature;
        feature.Name = std::move(name);
        feature.Attributes.push_back({Psf2("psftype"), "Feature"});
        feature.Display = std::move(display);
        for (std::size_t i = 0; i < m_options.size(); ++i) {
            const auto& draft = m_options[i];
            Element option;
            option.Name = draft.Named ? draft.Name : QName{"psf", "Option"};
            option.Attributes.push_back({Psf2("psftype"), "Option"});
            option.Attributes.push_back({Psf2("default"), i == defaultIndex ? "true" : "false"});
            option.Children = draft.Children;
            if (draft.Named) {
                option.Display = draft.Display;
            }
            feature.Children.push_back(std::move(option));
        }
        return feature;
    }

private:
    std::vector<OptionDraft> m_options;
};

// ---------------------------------------------------------------------------
// Names and texts.

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }
char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// The text as an XML NCName: every character outside letters, digits, ".", "-"
// and "_" becomes "_", and "_" leads when the text does not start with a letter
// or "_". Empty stays empty.
std::string ToNcName(std::string_view text)
{
    std::string name;
    name.reserve(text.size() + 1);
    for (char c : text) {
        name.push_back(IsAsciiLetter(c) || IsAsciiDigit(c) || c == '.' || c == '-' || c == '_' ? c : '_');
    }
    if (!name.empty() && !IsAsciiLetter(name.front()) && name.front() != '_') {
        name.insert(name.begin(), '_');
    }
    return name;
}

// Generic option name of an IPP keyword: the pieces between "-", "_" and "."
// each with an upper-case first character ("by-pass-tray" -> "ByPassTray").
std::string PascalName(std::string_view keyword)
{
    std::string name;
    bool startOfPiece = true;
    for (char c : keyword) {
        if (c == '-' || c == '_' || c == '.') {
            startOfPiece = true;
            continue;
        }
        name.push_back(startOfPiece ? AsciiUpper(c) : c);
        startOfPiece = false;
    }
    return ToNcName(name);
}

// Generic display text of an IPP keyword: words between "-" and "_", each with
// an upper-case first letter, joined by blanks ("face-down" -> "Face Down").
std::string WordsText(std::string_view keyword)
{
    std::string text;
    bool startOfWord = true;
    for (char c : keyword) {
        if (c == '-' || c == '_') {
            startOfWord = true;
            continue;
        }
        if (startOfWord && !text.empty()) {
            text.push_back(' ');
        }
        text.push_back(startOfWord ? AsciiUpper(c) : c);
        startOfWord = false;
    }
    return text;
}

// "100 x 150 mm" for "om_small-photo_100x150mm"; the generic text when the
// keyword does not end in a self-describing size.
std::string SizeText(std::string_view keyword)
{
    const auto underscore = keyword.rfind('_');
    std::string_view size = underscore == std::string_view::npos ? keyword : keyword.substr(underscore + 1);
    for (std::string_view unit : {std::string_view("mm"), std::string_view("in")}) {
        if (size.size() > unit.size() && size.substr(size.size() - unit.size()) == unit) {
            const auto numbers = size.substr(0, size.size() - unit.size());
            const auto x = numbers.find('x');
            auto isNumber = [](std::string_view s) {
                return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return IsAsciiDigit(c) || c == '.'; });
            };
            if (x != std::string_view::npos && isNumber(numbers.substr(0, x)) && isNumber(numbers.substr(x + 1))) {
                return std::string(numbers.substr(0, x)) + " x " + std::string(numbers.substr(x + 1)) + " " +
                       std::string(unit);
            }
        }
    }
    return WordsText(keyword);
}

std::optional<std::string> TableText(const QName& name)
{
    for (const auto& table : {Tables::FixedTexts(), Tables::MediaTypeTexts()}) {
        for (const auto& entry : table) {
            if (entry.Name.Prefix == name.Prefix && entry.Name.Local == name.Local) {
                return std::string(entry.Text);
            }
        }
    }
    return std::nullopt;
}

QName ToQName(const Tables::QualifiedName& name) { return {std::string(name.Prefix), std::string(name.Local)}; }

std::string FixedText(std::string_view prefix, std::string_view local)
{
    return TableText(QName{std::string(prefix), std::string(local)}).value_or(std::string(local));
}

// A named option for an IPP keyword: the table's name when the keyword is in
// it, else (when generic is true) the generic name in the IPP namespace. The
// text is the table text of the name, else the keyword's words.
std::optional<OptionDraft> KeywordOption(std::string_view keyword, std::span<const Tables::KeywordEntry> table,
                                         bool generic)
{
    std::optional<QName> name;
    for (const auto& entry : table) {
        if (entry.Keyword == keyword) {
            name = ToQName(entry.Option);
            break;
        }
    }
    if (!name && generic) {
        auto local = PascalName(keyword);
        if (!local.empty()) {
            name = QName{"ns0000", std::move(local)};
        }
    }
    if (!name) {
        return std::nullopt;
    }
    OptionDraft option;
    option.Key = name->Text();
    option.Name = *name;
    option.Display = TableText(*name).value_or(WordsText(keyword));
    return option;
}

std::optional<OptionDraft> EnumOption(std::int32_t value, std::span<const Tables::EnumEntry> table)
{
    for (const auto& entry : table) {
        if (entry.Value == value) {
            OptionDraft option;
            option.Name = ToQName(entry.Option);
            option.Key = option.Name.Text();
            option.Display = TableText(option.Name).value_or(WordsText(entry.Keyword));
            return option;
        }
    }
    return std::nullopt;
}

// Key of the option a keyword maps to (for default marking); empty when none.
std::string KeywordKey(std::string_view keyword, std::span<const Tables::KeywordEntry> table, bool generic)
{
    auto option = KeywordOption(keyword, table, generic);
    return option ? option->Key : std::string();
}

std::string EnumKey(std::int32_t value, std::span<const Tables::EnumEntry> table)
{
    auto option = EnumOption(value, table);
    return option ? option->Key : std::string();
}

// PDR key of a QName: the namespace URI without its scheme, "/", the local name.
std::string ResourceKey(const QName& name)
{
    std::string_view uri = Ns::UriOfPrefix(name.Prefix);
    const auto scheme = uri.find("://");
    if (scheme != std::string_view::npos) {
        uri.remove_prefix(scheme + 3);
    }
    return std::string(uri) + "/" + name.Local;
}

// ---------------------------------------------------------------------------
// Reading attributes. A value of an unexpected kind is skipped with a note; an
// absent attribute (missing, or of an out-of-band kind) reads as empty.

class AttributeReader
{
public:
    explicit AttributeReader(std::vector<std::string>& notes) : m_notes(notes) {}

    // Records a skipped or repaired value once, however often it is read.
    void Note(std::string text)
    {
        if (std::find(m_notes.begin(), m_notes.end(), text) != m_notes.end()) {
            return;
        }
        PlatformLog(kLogFunction, text);
        m_notes.push_back(std::move(text));
    }

    static const IppAttributeValue* Present(const IppAttributeMap& map, std::string_view name)
    {
        const auto* value = map.find(name);
        if (value == nullptr) {
            return nullptr;
        }
        switch (value->Kind()) {
        case IppAttributeValueKind::Unsupported:
        case IppAttributeValueKind::Unknown:
        case IppAttributeValueKind::NoValue:
            return nullptr;
        default:
            return value;
        }
    }

    std::vector<std::string> Strings(const IppAttributeMap& map, std::string_view name,
                                     std::string_view path = {})
    {
        const auto* value = Present(map, name);
        if (value == nullptr) {
            return {};
        }
        switch (value->Kind()) {
        case IppAttributeValueKind::Keyword:
        case IppAttributeValueKind::NameWithoutLanguage:
        case IppAttributeValueKind::TextWithoutLanguage:
        case IppAttributeValueKind::MimeMediaType:
            return value->GetStringArray();
        case IppAttributeValueKind::NameWithLanguage:
        case IppAttributeValueKind::TextWithLanguage: {
            const auto& texts = value->Kind() == IppAttributeValueKind::NameWithLanguage
                                    ? value->GetNameWithLanguageArray()
                                    : value->GetTextWithLanguageArray();
            std::vector<std::string> strings;
            for (const auto& text : texts) {
                strings.push_back(text.Value);
            }
            return strings;
        }
        default:
            Unexpected(*value, name, path, "keywords");
            return {};
        }
    }

    std::vector<std::int32_t> Integers(const IppAttributeMap& map, std::string_view name,
                                       std::string_view path = {})
    {
        const auto* value = Present(map, name);
        if (value == nullptr) {
            return {};
        }
        switch (value->Kind()) {
        case IppAttributeValueKind::Integer:
            return value->GetIntegerArray();
        case IppAttributeValueKind::Enum:
            return value->GetEnumArray();
        default:
            Unexpected(*value, name, path, "integers");
            return {};
        }
    }

    std::vector<IppIntegerRange> Ranges(const IppAttributeMap& map, std::string_view name)
    {
        const auto* value = Present(map, name);
        if (value == nullptr) {
            return {};
        }
        if (value->Kind() != IppAttributeValueKind::RangeOfInteger) {
            Unexpected(*value, name, {}, "ranges");
            return {};
        }
        return value->GetRangeOfIntegerArray();
    }

    std::vector<IppResolution> Resolutions(const IppAttributeMap& map, std::string_view name)
    {
        const auto* value = Present(map, name);
        if (value == nullptr) {
            return {};
        }
        if (value->Kind() != IppAttributeValueKind::Resolution) {
            Unexpected(*value, name, {}, "resolutions");
            return {};
        }
        return value->GetResolutionArray();
    }

    std::vector<IppAttributeMap> Collections(const IppAttributeMap& map, std::string_view name,
                                             std::string_view path = {})
    {
        const auto* value = Present(map, name);
        if (value == nullptr) {
            return {};
        }
        if (value->Kind() != IppAttributeValueKind::Collection) {
            Unexpected(*value, name, path, "collections");
            return {};
        }
        return value->GetCollectionArray();
    }

    // A member holding exactly one integer, read without notes (the callers
    // decide what a member of another kind means).
    static std::optional<std::int32_t> SingleInteger(const IppAttributeMap& map, std::string_view name)
    {
        const auto* value = Present(map, name);
        if (value != nullptr && value->Kind() == IppAttributeValueKind::Integer && value->Count() == 1) {
            return value->GetIntegerArray().front();
        }
        return std::nullopt;
    }

private:
    void Unexpected(const IppAttributeValue& value, std::string_view name, std::string_view path,
                    std::string_view expected)
    {
        std::string where = path.empty() ? std::string(name) : std::string(path) + "/" + std::string(name);
        Note("\"" + where + "\" has values of kind " + std::string(Ipp::ToString(value.Kind())) +
             " where " + std::string(expected) + " were expected; skipped");
    }

    std::vector<std::string>& m_notes;
};

template <typename T>
std::optional<T> First(const std::vector<T>& values)
{
    if (values.empty()) {
        return std::nullopt;
    }
    return values.front();
}

// ---------------------------------------------------------------------------
// The generator proper: one method per item of the root, in document order.

struct MediaDatabaseEntry
{
    bool Fixed = false;  // media-size with integer x- and y-dimension
    std::int32_t X = 0;
    std::int32_t Y = 0;
    std::optional<std::string> SizeName;
    std::optional<std::int32_t> Margins[4];  // top, bottom, left, right
    bool HasSourceProperties = false;
    bool LongEdgeFirst = false;
};

constexpr std::string_view kSides[4] = {"top", "bottom", "left", "right"};
enum Side { Top = 0, Bottom = 1, Left = 2, Right = 3 };

struct PaperSize
{
    QName Name;
    std::string Display;
    long long Width = 0;  // micrometres
    long long Height = 0;
    long long Margins[4] = {0, 0, 0, 0};
    bool Borderless = false;
    bool LongEdgeFirst = false;
};

class Generator
{
public:
    Generator(const IppAttributeMap& attributes, std::vector<std::string>& notes)
        : m_attributes(attributes), m_read(notes)
    {
    }

    std::vector<RootItem> Run()
    {
        ReadMediaDatabase();
        std::vector<RootItem> items;
        items.push_back({{}, Property("psf2", "CapabilitiesChangeID", "xsd:string", {})});
        AddMediaSize(items);
        AddMediaSizeRange(items);
        AddBorderless(items);
        AddMediaType(items);
        AddInputBin(items);
        AddOutputBin(items);
        AddColor(items);
        AddRasterTypes(items);
        AddQuality(items);
        AddResolution(items);
        AddOrientation(items);
        AddDuplex(items);
        AddCopies(items);
        AddCollate(items);
        AddNUp(items);
        AddPresentationDirection(items);
        AddScaling(items);
        AddPageOrder(items);
        AddStaple(items);
        AddPasscode(items);
        return items;
    }

private:
    bool Present(std::string_view name) const { return AttributeReader::Present(m_attributes, name) != nullptr; }

    std::vector<std::string> Strings(std::string_view name) { return m_read.Strings(m_attributes, name); }
    std::vector<std::int32_t> Integers(std::string_view name) { return m_read.Integers(m_attributes, name); }
    std::optional<std::string> FirstString(std::string_view name) { return First(Strings(name)); }
    std::optional<std::int32_t> FirstInteger(std::string_view name) { return First(Integers(name)); }

    // The first member map of the collection attribute (e.g. media-col-default).
    std::optional<IppAttributeMap> FirstCollection(std::string_view name)
    {
        return First(m_read.Collections(m_attributes, name));
    }

    static Element Feature(FeatureDraft& draft, std::string_view prefix, std::string_view local,
                           const std::vector<std::string>& defaultKeys)
    {
        return draft.Build(QName{std::string(prefix), std::string(local)}, FixedText(prefix, local), defaultKeys);
    }

    // Options of a keyword attribute, each through the table (and the generic
    // name when `generic`).
    FeatureDraft KeywordFeature(std::string_view attribute, std::span<const Tables::KeywordEntry> table,
                                bool generic)
    {
        FeatureDraft draft;
        for (const auto& keyword : Strings(attribute)) {
            if (auto option = KeywordOption(keyword, table, generic)) {
                draft.Add(std::move(*option));
            } else if (generic) {
                m_read.Note("\"" + std::string(attribute) + "\" value \"" + keyword +
                            "\" gives no option name; skipped");
            }
        }
        return draft;
    }

    FeatureDraft EnumFeature(std::string_view attribute, std::span<const Tables::EnumEntry> table)
    {
        FeatureDraft draft;
        for (auto value : Integers(attribute)) {
            if (auto option = EnumOption(value, table)) {
                draft.Add(std::move(*option));
            }
        }
        return draft;
    }

    // --- paper sizes -------------------------------------------------------

    void ReadMediaDatabase()
    {
        for (const auto& entry : m_read.Collections(m_attributes, "media-col-database")) {
            MediaDatabaseEntry parsed;
            if (auto size = First(m_read.Collections(entry, "media-size", "media-col-database"))) {
                auto x = AttributeReader::SingleInteger(*size, "x-dimension");
                auto y = AttributeReader::SingleInteger(*size, "y-dimension");
                if (x && y) {
                    parsed.Fixed = true;
                    parsed.X = *x;
                    parsed.Y = *y;
                }
            }
            parsed.SizeName = First(m_read.Strings(entry, "media-size-name", "media-col-database"));
            for (int side = 0; side < 4; ++side) {
                const std::string member = "media-" + std::string(kSides[side]) + "-margin";
                parsed.Margins[side] = First(m_read.Integers(entry, member, "media-col-database"));
            }
            if (auto properties = First(m_read.Collections(entry, "media-source-properties", "media-col-database"))) {
                parsed.HasSourceProperties = true;
                auto direction = First(m_read.Strings(*properties, "media-source-feed-direction",
                                                      "media-col-database/media-source-properties"));
                parsed.LongEdgeFirst = direction == "long-edge-first";
            }
            m_database.push_back(std::move(parsed));
        }
    }

    // Dimensions in hundredths of a millimetre of a size keyword: from the media
    // database, else from libcups' PWG size table and name parser.
    std::optional<std::pair<std::int32_t, std::int32_t>> Dimensions(const std::string& keyword) const
    {
        for (const auto& entry : m_database) {
            if (entry.Fixed && entry.SizeName == keyword) {
                return std::make_pair(entry.X, entry.Y);
            }
        }
        if (const pwg_media_t* media = pwgMediaForPWG(keyword.c_str())) {
            if (media->width > 0 && media->length > 0) {
                return std::make_pair(media->width, media->length);
            }
        }
        return std::nullopt;
    }

    static QName PaperSizeName(const std::string& keyword)
    {
        for (const auto& entry : Tables::PaperSizes()) {
            if (entry.PwgKeyword == keyword) {
                return QName{"psk", std::string(entry.Option)};
            }
        }
        return QName{"ns0000", ToNcName(keyword)};
    }

    static std::string PaperSizeText(const std::string& keyword)
    {
        for (const auto& entry : Tables::PaperSizes()) {
            if (entry.PwgKeyword == keyword) {
                return std::string(entry.Text);
            }
        }
        return SizeText(keyword);
    }

    std::optional<PaperSize> MakePaperSize(const std::string& keyword, std::string_view attribute)
    {
        auto dimensions = Dimensions(keyword);
        if (!dimensions) {
            m_read.Note("\"" + std::string(attribute) + "\" value \"" + keyword + "\" has no known dimensions; skipped");
            return std::nullopt;
        }
        PaperSize size;
        size.Name = PaperSizeName(keyword);
        if (size.Name.Local.empty()) {
            return std::nullopt;
        }
        size.Display = PaperSizeText(keyword);
        size.Width = 10LL * dimensions->first;
        size.Height = 10LL * dimensions->second;

        std::vector<const MediaDatabaseEntry*> matches;
        for (const auto& entry : m_database) {
            if (entry.Fixed && entry.X == dimensions->first && entry.Y == dimensions->second) {
                matches.push_back(&entry);
            }
        }
        if (!matches.empty()) {
            // The widest margin any entry of this size asks for, so that every
            // source and type of the size prints inside the area.
            for (int side = 0; side < 4; ++side) {
                std::int32_t widest = 0;
                for (const auto* match : matches) {
                    widest = std::max(widest, match->Margins[side].value_or(0));
                }
                size.Margins[side] = 10LL * widest;
            }
            size.Borderless = std::any_of(matches.begin(), matches.end(), [](const MediaDatabaseEntry* match) {
                return std::all_of(std::begin(match->Margins), std::end(match->Margins),
                                   [](const auto& margin) { return margin.has_value() && *margin == 0; });
            });
            for (const auto* match : matches) {
                if (match->HasSourceProperties) {
                    size.LongEdgeFirst = match->LongEdgeFirst;
                    break;
                }
            }
        } else {
            for (int side = 0; side < 4; ++side) {
                const std::string attribute = "media-" + std::string(kSides[side]) + "-margin-supported";
                size.Margins[side] = 10LL * FirstInteger(attribute).value_or(0);
            }
        }
        return size;
    }

    // Width, height, imageable area, and where they apply the borderless area
    // and the feed direction.
    static std::vector<Element> PaperSizeProperties(const PaperSize& size)
    {
        std::vector<Element> children;
        children.push_back(ScoredInteger(QName{"psk", "MediaSizeWidth"}, size.Width));
        children.push_back(ScoredInteger(QName{"psk", "MediaSizeHeight"}, size.Height));
        const long long extentWidth = size.Width - size.Margins[Right] - size.Margins[Left];
        const long long extentHeight = size.Height - size.Margins[Bottom] - size.Margins[Top];
        children.push_back(Property("psk12", "PortraitImageableSize", "psf2:ImageableAreaType",
                                           std::to_string(size.Margins[Left]) + "," +
                                               std::to_string(size.Margins[Top]) + "," +
                                               std::to_string(extentWidth) + "," + std::to_string(extentHeight)));
        if (size.Borderless) {
            children.push_back(Property("psk12", "BorderlessImageableSize", "psf2:ImageableAreaType",
                                               "0,0," + std::to_string(size.Width) + "," +
                                                   std::to_string(size.Height)));
        }
        if (size.LongEdgeFirst) {
            children.push_back(Property("psf2", "feedDirectionOverride", "xsd:QName", "psk:LongEdgeFirst"));
        }
        return children;
    }

    void AddPaperSize(FeatureDraft& draft, const PaperSize& size)
    {
        OptionDraft option;
        option.Name = size.Name;
        option.Key = size.Name.Text();
        option.Display = size.Display;
        option.Children = PaperSizeProperties(size);
        if (draft.Add(std::move(option))) {
            m_paperSizes.push_back(size);
        }
    }

    void AddMediaSize(std::vector<RootItem>& items)
    {
        FeatureDraft draft;
        for (const auto& keyword : Strings("media-supported")) {
            if (keyword.rfind("custom_", 0) == 0) {
                continue;
            }
            const QName name = PaperSizeName(keyword);
            if (draft.Contains(name.Text())) {
                continue;
            }
            if (auto size = MakePaperSize(keyword, "media-supported")) {
                AddPaperSize(draft, *size);
            }
        }

        const auto mediaDefault = FirstString("media-default");
        if (draft.Empty()) {
            std::optional<PaperSize> fallback;
            if (mediaDefault && mediaDefault->rfind("custom_", 0) != 0) {
                fallback = MakePaperSize(*mediaDefault, "media-default");
            }
            if (!fallback) {
                fallback = PaperSize{};
                fallback->Name = QName{"psk", "ISOA4"};
                fallback->Display = "A4";
                fallback->Width = 210000;
                fallback->Height = 297000;
            }
            m_read.Note("no usable paper size; the feature offers " + fallback->Name.Text() + " only");
            AddPaperSize(draft, *fallback);
        }

        std::vector<std::string> defaultKeys;
        if (mediaDefault) {
            defaultKeys.push_back(PaperSizeName(*mediaDefault).Text());
        }
        if (auto colDefault = FirstCollection("media-col-default")) {
            if (auto size = First(m_read.Collections(*colDefault, "media-size", "media-col-default"))) {
                auto x = AttributeReader::SingleInteger(*size, "x-dimension");
                auto y = AttributeReader::SingleInteger(*size, "y-dimension");
                if (x && y) {
                    for (const auto& paper : m_paperSizes) {
                        if (paper.Width == 10LL * *x && paper.Height == 10LL * *y) {
                            defaultKeys.push_back(paper.Name.Text());
                            break;
                        }
                    }
                }
            }
        }
        items.push_back({"media-supported, media-size-supported, media-col-database, media-default",
                         Feature(draft, "psk", "PageMediaSize", defaultKeys)});
    }

    void AddMediaSizeRange(std::vector<RootItem>& items)
    {
        std::optional<IppIntegerRange> widths;
        std::optional<IppIntegerRange> heights;
        for (const auto& size : m_read.Collections(m_attributes, "media-size-supported")) {
            const auto* x = AttributeReader::Present(size, "x-dimension");
            const auto* y = AttributeReader::Present(size, "y-dimension");
            if (x == nullptr || y == nullptr || x->Kind() != IppAttributeValueKind::RangeOfInteger ||
                y->Kind() != IppAttributeValueKind::RangeOfInteger || x->Count() == 0 || y->Count() == 0) {
                continue;
            }
            const auto& xr = x->GetRangeOfIntegerArray().front();
            const auto& yr = y->GetRangeOfIntegerArray().front();
            widths = widths ? IppIntegerRange{std::min(widths->Start, xr.Start), std::max(widths->End, xr.End)} : xr;
            heights = heights ? IppIntegerRange{std::min(heights->Start, yr.Start), std::max(heights->End, yr.End)}
                              : yr;
        }
        std::string text = "0x0-0x0";
        if (widths && heights) {
            text = std::to_string(10LL * widths->Start) + "x" + std::to_string(10LL * heights->Start) + "-" +
                   std::to_string(10LL * widths->End) + "x" + std::to_string(10LL * heights->End);
        }
        items.push_back({"media-size-supported", Property("ns0000", "MediaSizeRangeSupported", "xsd:string", text)});
    }

    void AddBorderless(std::vector<RootItem>& items)
    {
        if (std::none_of(m_paperSizes.begin(), m_paperSizes.end(),
                         [](const PaperSize& size) { return size.Borderless; })) {
            return;
        }
        FeatureDraft draft;
        for (std::string_view local : {"None", "Borderless"}) {
            OptionDraft option;
            option.Name = QName{"psk", std::string(local)};
            option.Key = option.Name.Text();
            option.Display = FixedText("psk", local);
            draft.Add(std::move(option));
        }
        items.push_back({"media-col-database", Feature(draft, "psk", "PageBorderless", {"psk:None"})});
    }

    // --- media type, sources, bins -----------------------------------------

    std::optional<std::string> MediaColDefaultMember(std::string_view member)
    {
        if (auto colDefault = FirstCollection("media-col-default")) {
            return First(m_read.Strings(*colDefault, member, "media-col-default"));
        }
        return std::nullopt;
    }

    void AddMediaType(std::vector<RootItem>& items)
    {
        FeatureDraft draft = KeywordFeature("media-type-supported", Tables::MediaTypes(), true);
        if (draft.Empty()) {
            draft.Add(*KeywordOption("stationery", Tables::MediaTypes(), true));
        }
        const auto type = MediaColDefaultMember("media-type").value_or("stationery");
        items.push_back({"media-type-supported, media-col-default",
                         Feature(draft, "psk", "PageMediaType", {KeywordKey(type, Tables::MediaTypes(), true)})});
    }

    void AddInputBin(std::vector<RootItem>& items)
    {
        FeatureDraft draft = KeywordFeature("media-source-supported", Tables::InputBins(), true);
        if (draft.Empty()) {
            return;
        }
        const auto source = MediaColDefaultMember("media-source").value_or("auto");
        items.push_back({"media-source-supported, media-col-default",
                         Feature(draft, "psk", "JobInputBin", {KeywordKey(source, Tables::InputBins(), true)})});
    }

    void AddOutputBin(std::vector<RootItem>& items)
    {
        FeatureDraft draft = KeywordFeature("output-bin-supported", {}, true);
        if (draft.Empty()) {
            return;
        }
        std::vector<std::string> defaults;
        if (auto bin = FirstString("output-bin-default")) {
            defaults.push_back(KeywordKey(*bin, {}, true));
        }
        items.push_back({"output-bin-supported, output-bin-default",
                         Feature(draft, "psk", "JobOutputBin", defaults)});
    }

    // --- colour ------------------------------------------------------------

    void AddColor(std::vector<RootItem>& items)
    {
        FeatureDraft draft;
        for (const auto& mode : Strings("print-color-mode-supported")) {
            auto option = KeywordOption(mode, Tables::ColorModes(), true);
            if (!option) {
                m_read.Note("\"print-color-mode-supported\" value \"" + mode + "\" gives no option name; skipped");
                continue;
            }
            const auto bits = Tables::BitsPerPixelOfColorMode(mode);
            option->Children.push_back(ScoredInteger(QName{"psk", "DeviceBitsPerPixel"}, bits.Device));
            option->Children.push_back(ScoredInteger(QName{"psk", "DriverBitsPerPixel"}, bits.Driver));
            draft.Add(std::move(*option));
        }
        if (draft.Empty()) {
            return;
        }
        std::vector<std::string> defaults;
        if (auto mode = FirstString("print-color-mode-default")) {
            defaults.push_back(KeywordKey(*mode, Tables::ColorModes(), true));
        }
        items.push_back({"print-color-mode-supported, print-color-mode-default",
                         Feature(draft, "psk", "PageOutputColor", defaults)});
    }

    void AddRasterTypes(std::vector<RootItem>& items)
    {
        const auto formats = Strings("document-format-supported");
        if (std::find(formats.begin(), formats.end(), "image/pwg-raster") == formats.end()) {
            return;
        }
        Element property;
        property.Name = Psf2("PwgRasterDocumentTypesSupported");
        property.Attributes.push_back({Psf2("psftype"), "Property"});
        for (const auto& type : Strings("pwg-raster-document-type-supported")) {
            if (type.empty()) {
                continue;
            }
            std::string text = type;
            text.front() = AsciiUpper(text.front());
            Element entry = Property("psf2", "PwgRasterDocumentType", "xsd:string", text);
            const bool gray = type.rfind("black_", 0) == 0 || type.rfind("sgray_", 0) == 0;
            entry.Attributes.push_back({Psf2("PageOutputColor"), gray ? "psk:Grayscale" : "psk:Color"});
            property.Children.push_back(std::move(entry));
        }
        if (property.Children.empty()) {
            return;
        }
        items.push_back({"pwg-raster-document-type-supported, document-format-supported", std::move(property)});
    }

    // --- quality and resolution --------------------------------------------

    void AddQuality(std::vector<RootItem>& items)
    {
        FeatureDraft draft = EnumFeature("print-quality-supported", Tables::Qualities());
        if (draft.Empty()) {
            return;
        }
        const auto quality = FirstInteger("print-quality-default").value_or(4);
        items.push_back({"print-quality-supported, print-quality-default",
                         Feature(draft, "psk", "PageOutputQuality", {EnumKey(quality, Tables::Qualities())})});
    }

    static long long ToDpi(std::int32_t value, Ipp::IppResolutionUnit unit)
    {
        if (unit == Ipp::IppResolutionUnit::DotsPerCentimeter) {
            return std::llround(static_cast<double>(value) * 2.54);
        }
        return value;
    }

    static std::string ResolutionLocal(long long x, long long y)
    {
        return "DPI" + std::to_string(x) + "x" + std::to_string(y);
    }

    void AddResolution(std::vector<RootItem>& items)
    {
        std::string_view source = "printer-resolution-supported";
        auto resolutions = m_read.Resolutions(m_attributes, source);
        if (resolutions.empty()) {
            source = "pwg-raster-document-resolution-supported";
            resolutions = m_read.Resolutions(m_attributes, source);
        }
        FeatureDraft draft;
        for (const auto& resolution : resolutions) {
            const long long x = ToDpi(resolution.Width, resolution.Unit);
            const long long y = ToDpi(resolution.Height, resolution.Unit);
            if (x <= 0 || y <= 0) {
                m_read.Note("\"" + std::string(source) + "\" holds a resolution that is not positive; skipped");
                continue;
            }
            OptionDraft option;
            option.Name = QName{"ns0000", ResolutionLocal(x, y)};
            option.Key = option.Name.Text();
            option.Display = std::to_string(x) + " x " + std::to_string(y) + " dpi";
            option.Children.push_back(ScoredInteger(QName{"psk", "ResolutionX"}, x));
            option.Children.push_back(ScoredInteger(QName{"psk", "ResolutionY"}, y));
            draft.Add(std::move(option));
        }
        if (draft.Empty()) {
            return;
        }
        std::vector<std::string> defaults;
        if (auto resolution = First(m_read.Resolutions(m_attributes, "printer-resolution-default"))) {
            defaults.push_back("ns0000:" + ResolutionLocal(ToDpi(resolution->Width, resolution->Unit),
                                                           ToDpi(resolution->Height, resolution->Unit)));
        }
        items.push_back({std::string(source) + ", printer-resolution-default",
                         Feature(draft, "psk", "PageResolution", defaults)});
    }

    // --- orientation, sides, copies, collation -----------------------------

    void AddOrientation(std::vector<RootItem>& items)
    {
        FeatureDraft draft = EnumFeature("orientation-requested-supported", Tables::Orientations());
        if (draft.Empty()) {
            draft.Add(*EnumOption(3, Tables::Orientations()));
        }
        const auto orientation = FirstInteger("orientation-requested-default").value_or(3);
        items.push_back({"orientation-requested-supported, orientation-requested-default",
                         Feature(draft, "psk", "PageOrientation", {EnumKey(orientation, Tables::Orientations())})});
    }

    void AddDuplex(std::vector<RootItem>& items)
    {
        FeatureDraft draft = KeywordFeature("sides-supported", Tables::Sides(), false);
        if (draft.Empty()) {
            return;
        }
        const auto sides = FirstString("sides-default").value_or("one-sided");
        items.push_back({"sides-supported, sides-default",
                         Feature(draft, "psk", "JobDuplexAllDocumentsContiguously",
                                 {KeywordKey(sides, Tables::Sides(), false)})});
    }

    void AddCopies(std::vector<RootItem>& items)
    {
        IppIntegerRange range{1, 1};
        if (auto supported = First(m_read.Ranges(m_attributes, "copies-supported"))) {
            if (supported->Start <= supported->End) {
                range = *supported;
            } else {
                m_read.Note("\"copies-supported\" range " + std::to_string(supported->Start) + "-" +
                            std::to_string(supported->End) + " is empty; 1-1 is offered");
            }
        }
        const auto copies = std::clamp(FirstInteger("copies-default").value_or(1), range.Start, range.End);

        Element parameter;
        parameter.Name = QName{"psk", "JobCopiesAllDocuments"};
        parameter.Attributes.push_back({Psf2("psftype"), "ParameterDef"});
        parameter.Display = FixedText("psk", "JobCopiesAllDocuments");
        parameter.Children = {
            Property("psf", "DataType", "xsd:QName", "xsd:integer"),
            Property("psf", "DefaultValue", "xsd:integer", std::to_string(copies)),
            Property("psf", "Mandatory", "xsd:QName", "psk:Unconditional"),
            Property("psf", "MinValue", "xsd:integer", std::to_string(range.Start)),
            Property("psf", "MaxValue", "xsd:integer", std::to_string(range.End)),
            Property("psf", "Multiple", "xsd:integer", "1"),
            Property("psf", "UnitType", "xsd:string", "copies"),
        };
        items.push_back({"copies-supported, copies-default", std::move(parameter)});
    }

    void AddCollate(std::vector<RootItem>& items)
    {
        FeatureDraft draft = KeywordFeature("multiple-document-handling-supported", Tables::DocumentHandlings(), false);
        if (draft.Empty()) {
            return;
        }
        std::vector<std::string> defaults;
        if (auto handling = FirstString("multiple-document-handling-default")) {
            defaults.push_back(KeywordKey(*handling, Tables::DocumentHandlings(), false));
        }
        items.push_back({"multiple-document-handling-supported, multiple-document-handling-default",
                         Feature(draft, "psk", "DocumentCollate", defaults)});
    }

    // --- pages per sheet ---------------------------------------------------

    void AddNUp(std::vector<RootItem>& items)
    {
        const auto* supported = AttributeReader::Present(m_attributes, "number-up-supported");
        if (supported == nullptr) {
            return;
        }
        std::vector<std::int32_t> counts;
        if (supported->Kind() == IppAttributeValueKind::RangeOfInteger) {
            for (const auto& range : supported->GetRangeOfIntegerArray()) {
                for (auto choice : Tables::NumberUpChoices()) {
                    if (choice >= range.Start && choice <= range.End) {
                        counts.push_back(choice);
                    }
                }
            }
        } else {
            for (auto count : Integers("number-up-supported")) {
                if (count >= 1) {
                    counts.push_back(count);
                } else {
                    m_read.Note("\"number-up-supported\" value " + std::to_string(count) + " is below 1; skipped");
                }
            }
        }
        FeatureDraft draft;
        for (auto count : counts) {
            OptionDraft option;
            option.Named = false;
            option.Key = std::to_string(count);
            option.Children.push_back(ScoredInteger(QName{"psk", "PagesPerSheet"}, count));
            draft.Add(std::move(option));
        }
        if (draft.Empty()) {
            return;
        }
        const auto count = FirstInteger("number-up-default").value_or(1);
        items.push_back({"number-up-supported, number-up-default",
                         Feature(draft, "psk", "JobNUpAllDocumentsContiguously", {std::to_string(count)})});
    }

    void AddPresentationDirection(std::vector<RootItem>& items)
    {
        if (!Present("number-up-supported")) {
            return;
        }
        FeatureDraft draft = KeywordFeature("presentation-direction-number-up-supported",
                                            Tables::PresentationDirections(), false);
        if (draft.Empty()) {
            return;
        }
        std::vector<std::string> defaults;
        if (auto direction = FirstString("presentation-direction-number-up-default")) {
            defaults.push_back(KeywordKey(*direction, Tables::PresentationDirections(), false));
        }
        items.push_back({"presentation-direction-number-up-supported, presentation-direction-number-up-default",
                         Feature(draft, "ns0000", "JobNUpPresentationDirection", defaults)});
    }

    // --- scaling, page order, stapling, PIN --------------------------------

    void AddScaling(std::vector<RootItem>& items)
    {
        FeatureDraft draft = KeywordFeature("print-scaling-supported", Tables::ScalingModes(), true);
        if (draft.Empty()) {
            draft.Add(*KeywordOption("none", Tables::ScalingModes(), true));
        }
        std::vector<std::string> defaults;
        if (auto scaling = FirstString("print-scaling-default")) {
            defaults.push_back(KeywordKey(*scaling, Tables::ScalingModes(), true));
        }
        // The app finds and removes this feature through the one comment whose
        // text contains "scaling"; no other comment may contain that word.
        items.push_back({"print-scaling-supported", Feature(draft, "psk", "PageScaling", defaults)});
    }

    void AddPageOrder(std::vector<RootItem>& items)
    {
        FeatureDraft draft;
        for (std::string_view local : {"Standard", "Reverse"}) {
            OptionDraft option;
            option.Name = QName{"psk", std::string(local)};
            option.Key = option.Name.Text();
            option.Display = FixedText("psk", local);
            draft.Add(std::move(option));
        }
        items.push_back({"page order, no IPP attribute", Feature(draft, "psk", "JobPageOrder", {"psk:Standard"})});
    }

    void AddStaple(std::vector<RootItem>& items)
    {
        FeatureDraft staples = EnumFeature("finishings-supported", Tables::Staples());
        if (staples.Empty()) {
            return;
        }
        FeatureDraft draft;
        OptionDraft none;
        none.Name = QName{"psk", "None"};
        none.Key = none.Name.Text();
        none.Display = FixedText("psk", "None");
        draft.Add(std::move(none));
        for (const auto& option : staples.Options()) {
            draft.Add(option);
        }
        std::vector<std::string> defaults;
        for (auto finishing : Integers("finishings-default")) {
            auto key = EnumKey(finishing, Tables::Staples());
            if (!key.empty()) {
                defaults.push_back(std::move(key));
                break;
            }
        }
        defaults.push_back("psk:None");
        items.push_back({"finishings-supported, finishings-default",
                         Feature(draft, "psk", "JobStapleAllDocuments", defaults)});
    }

    void AddPasscode(std::vector<RootItem>& items)
    {
        if (!Present("job-password-supported")) {
            return;
        }
        FeatureDraft draft;
        for (std::string_view local : {"Off", "On"}) {
            OptionDraft option;
            option.Name = QName{"psk", std::string(local)};
            option.Key = option.Name.Text();
            option.Display = FixedText("psk", local);
            draft.Add(std::move(option));
        }
        items.push_back({"job-password-supported, job-password-repertoire-supported",
                         Feature(draft, "psk11", "JobPasscode", {"psk:Off"})});

        const auto maxLength = FirstInteger("job-password-supported").value_or(4);
        const auto repertoire = FirstString("job-password-repertoire-supported");
        const bool digits = !repertoire || *repertoire == "iana_us-ascii_digits";

        Element parameter;
        parameter.Name = QName{"psk11", "JobPasscodeString"};
        parameter.Attributes.push_back({Psf2("psftype"), "ParameterDef"});
        parameter.Display = FixedText("psk11", "JobPasscodeString");
        parameter.Children = {
            Property("psf", "DataType", "xsd:QName", "xsd:string"),
            Property("psf", "DefaultValue", "xsd:string", ""),
            Property("psf", "Mandatory", "xsd:QName", "psk:Conditional"),
            Property("psf", "MinLength", "xsd:integer", "0"),
            Property("psf", "MaxLength", "xsd:integer", std::to_string(maxLength)),
            Property("psf", "UnitType", "xsd:string", digits ? "numeric" : "characters"),
        };
        items.push_back({{}, std::move(parameter)});
    }

    const IppAttributeMap& m_attributes;
    AttributeReader m_read;
    std::vector<MediaDatabaseEntry> m_database;
    std::vector<PaperSize> m_paperSizes;
};

// ---------------------------------------------------------------------------
// Writing the planned documents through the XML layer.

std::string Indentation(int depth) { return "\n" + std::string(static_cast<std::size_t>(depth) * 2, ' '); }

std::string_view UriOf(const QName& name)
{
    auto uri = Ns::UriOfPrefix(name.Prefix);
    if (uri.empty()) {
        throw PdcGenError("no namespace for prefix \"" + name.Prefix + "\"");
    }
    return uri;
}

// Appends the element under parent; children go on lines of their own, two
// blanks deeper, and a leaf holds only its text.
void Write(Xml::XmlDocument& document, Xml::XmlNode& parent, const Element& element, int depth)
{
    auto node = document.CreateElementNS(UriOf(element.Name), element.Name.Text());
    parent.AppendChild(node);
    for (const auto& [name, value] : element.Attributes) {
        node.SetAttributeNS(UriOf(name), name.Text(), value);
    }
    if (!element.Children.empty()) {
        for (const auto& child : element.Children) {
            node.AppendChild(document.CreateTextNode(Indentation(depth + 1)));
            Write(document, node, child, depth + 1);
        }
        node.AppendChild(document.CreateTextNode(Indentation(depth)));
    } else if (!element.Text.empty()) {
        node.AppendChild(document.CreateTextNode(element.Text));
    }
}

std::string RootStartTag()
{
    std::string tag = "<psf2:PrintDeviceCapabilities version=\"2\"";
    for (const auto& binding : Ns::CanonicalPrefixes) {
        tag += " xmlns:" + std::string(binding.Prefix) + "=\"" + std::string(binding.Uri) + "\"";
    }
    return tag;
}

Xml::XmlDocument WritePdc(const std::vector<RootItem>& items)
{
    auto document = Xml::XmlDocument::Parse("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + RootStartTag() + "/>");
    auto root = document.DocumentElement();
    for (const auto& item : items) {
        if (!item.Comment.empty()) {
            root.AppendChild(document.CreateTextNode(Indentation(1)));
            root.AppendChild(document.CreateComment(" " + item.Comment + " "));
        }
        root.AppendChild(document.CreateTextNode(Indentation(1)));
        Write(document, root, item.Node, 1);
    }
    root.AppendChild(document.CreateTextNode("\n"));
    return document;
}

void CollectResources(const Element& element, std::vector<std::pair<std::string, std::string>>& entries)
{
    if (element.Display) {
        auto key = ResourceKey(element.Name);
        const bool known = std::any_of(entries.begin(), entries.end(),
                                       [&](const auto& entry) { return entry.first == key; });
        if (!known) {
            entries.emplace_back(std::move(key), *element.Display);
        }
    }
    for (const auto& child : element.Children) {
        CollectResources(child, entries);
    }
}

Xml::XmlDocument WritePdr(const std::vector<RootItem>& items)
{
    std::vector<std::pair<std::string, std::string>> entries;
    for (const auto& item : items) {
        CollectResources(item.Node, entries);
    }
    auto document = Xml::XmlDocument::Parse("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<root/>");
    auto root = document.DocumentElement();
    for (const auto& [key, text] : entries) {
        root.AppendChild(document.CreateTextNode(Indentation(1)));
        auto data = root.AppendChild(document.CreateElement("data"));
        data.SetAttribute("name", key);
        auto value = data.AppendChild(document.CreateElement("value"));
        value.AppendChild(document.CreateTextNode(text));
    }
    root.AppendChild(document.CreateTextNode("\n"));
    return document;
}

// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" from the first 16 bytes of the
// SHA-256 digest of the text.
std::string DigestIdentifier(const std::string& text)
{
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(text.data()), text.size(), digest);
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string id = "{";
    for (int i = 0; i < 16; ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) {
            id.push_back('-');
        }
        id.push_back(kHex[digest[i] >> 4]);
        id.push_back(kHex[digest[i] & 0x0F]);
    }
    id.push_back('}');
    return id;
}

}  // namespace

BasePdc BasePdcGenerator::Generate(const Ipp::IppAttributeMap& printerAttributes, const BasePdcOptions& options)
{
    BasePdc result;
    result.resourceLanguage = options.resourceLanguage;
    const auto items = Generator(printerAttributes, result.notes).Run();
    try {
        result.pdc = WritePdc(items);
        result.pdr = WritePdr(items);
        // The identifier is the digest of the document with its own text empty,
        // so the same capabilities always give the same identifier.
        auto idNode = result.pdc.DocumentElement().SelectSingleNodeNS(
            "psf2:CapabilitiesChangeID", "xmlns:psf2='" + std::string(Ns::Psf2Uri) + "'");
        if (!idNode) {
            throw PdcGenError("the capabilities change identifier is missing");
        }
        result.capabilitiesChangeId = DigestIdentifier(result.pdc.GetXml());
        idNode.SetInnerText(result.capabilitiesChangeId);
    } catch (const Xml::XmlException& error) {
        throw PdcGenError(std::string("cannot build the base device capabilities: ") + error.what());
    }
    return result;
}

std::vector<std::string> BasePdcGenerator::RequestedAttributes()
{
    const auto names = BasePdcTables::RequestedAttributes();
    return std::vector<std::string>(names.begin(), names.end());
}

Ipp::IppAttributeMap BasePdcGenerator::FetchPrinterAttributes(const Ipp::IppPrintDevice& device)
{
    try {
        auto attributes = device.GetPrinterAttributes(RequestedAttributes());
        if (!attributes) {
            throw PdcGenError("no attributes from " + device.PrinterUri());
        }
        return std::move(*attributes);
    } catch (const Ipp::IppRequestError& error) {
        throw PdcGenError(error.what());
    }
}

Ipp::IppAttributeMap BasePdcGenerator::FetchPrinterAttributes(const std::string& printerUri,
                                                              std::chrono::milliseconds timeout)
{
    return FetchPrinterAttributes(Ipp::IppPrintDevice(printerUri, {}, timeout));
}

}  // namespace Platform::Printing
