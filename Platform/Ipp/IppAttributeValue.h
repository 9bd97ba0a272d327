#pragma once

// The IPP value layer: one printer or job attribute value with its kind, and the
// attribute map that keeps the order in which the printer sent its attributes.
// No libcups type appears here; Platform/Ipp/IppConversion.h turns these values
// into libcups messages and back.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Platform::Ipp {

// The kinds of an attribute value; the numbers are part of the interface.
enum class IppAttributeValueKind : std::int32_t
{
    Unsupported = 0,
    Unknown = 1,
    NoValue = 2,
    Integer = 3,
    Boolean = 4,
    Enum = 5,
    OctetString = 6,
    DateTime = 7,
    Resolution = 8,
    RangeOfInteger = 9,
    Collection = 10,
    TextWithLanguage = 11,
    NameWithLanguage = 12,
    TextWithoutLanguage = 13,
    NameWithoutLanguage = 14,
    Keyword = 15,
    Uri = 16,
    UriSchema = 17,
    Charset = 18,
    NaturalLanguage = 19,
    MimeMediaType = 20,
};

// The kind's name as written in messages ("Keyword", "RangeOfInteger", ...);
// "Unknown" for a number outside the table.
std::string_view ToString(IppAttributeValueKind kind);

enum class IppResolutionUnit : std::int32_t
{
    DotsPerInch = 0,
    DotsPerCentimeter = 1,
};

// "DotsPerInch" or "DotsPerCentimeter".
std::string_view ToString(IppResolutionUnit unit);

struct IppResolution
{
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    IppResolutionUnit Unit = IppResolutionUnit::DotsPerInch;

    friend bool operator==(const IppResolution&, const IppResolution&) = default;
};

struct IppIntegerRange
{
    std::int32_t Start = 0;
    std::int32_t End = 0;

    friend bool operator==(const IppIntegerRange&, const IppIntegerRange&) = default;
};

// A textWithLanguage or nameWithLanguage value.
struct IppTextWithLanguage
{
    std::string Language;
    std::string Value;

    friend bool operator==(const IppTextWithLanguage&, const IppTextWithLanguage&) = default;
};

// An IPP dateTime: an instant with the UTC offset the sender gave it.
struct IppDateTime
{
    std::int64_t UtcMilliseconds = 0;  // since 1970-01-01T00:00:00Z
    std::int32_t OffsetMinutes = 0;    // east of UTC

    friend bool operator==(const IppDateTime&, const IppDateTime&) = default;
};

using IppOctetString = std::vector<std::uint8_t>;

// Reading a value's array with the getter of another kind.
class IppValueKindError : public std::runtime_error
{
public:
    IppValueKindError(IppAttributeValueKind actual, IppAttributeValueKind requested);
    IppAttributeValueKind Actual() const { return m_actual; }
    IppAttributeValueKind Requested() const { return m_requested; }

private:
    IppAttributeValueKind m_actual;
    IppAttributeValueKind m_requested;
};

class IppAttributeMap;

// One attribute's value: a kind and an array of values of that kind (an
// attribute with one value has an array of one). Out-of-band kinds
// (Unsupported, Unknown, NoValue) have an empty array.
class IppAttributeValue
{
public:
    // An Unsupported value.
    IppAttributeValue();
    IppAttributeValue(const IppAttributeValue&);
    IppAttributeValue(IppAttributeValue&&) noexcept;
    IppAttributeValue& operator=(const IppAttributeValue&);
    IppAttributeValue& operator=(IppAttributeValue&&) noexcept;
    ~IppAttributeValue();

    IppAttributeValueKind Kind() const { return m_kind; }
    // Number of values in the array (0 for the out-of-band kinds).
    std::size_t Count() const;

    // Factories, one per kind (single value and array).
    static IppAttributeValue CreateUnsupported();
    static IppAttributeValue CreateUnknown();
    static IppAttributeValue CreateNoValue();
    static IppAttributeValue CreateInteger(std::int32_t value);
    static IppAttributeValue CreateIntegerArray(std::vector<std::int32_t> values);
    static IppAttributeValue CreateBoolean(bool value);
    static IppAttributeValue CreateBooleanArray(std::vector<bool> values);
    static IppAttributeValue CreateEnum(std::int32_t value);
    static IppAttributeValue CreateEnumArray(std::vector<std::int32_t> values);
    static IppAttributeValue CreateOctetString(IppOctetString value);
    static IppAttributeValue CreateOctetStringArray(std::vector<IppOctetString> values);
    static IppAttributeValue CreateDateTime(IppDateTime value);
    static IppAttributeValue CreateDateTimeArray(std::vector<IppDateTime> values);
    static IppAttributeValue CreateResolution(IppResolution value);
    static IppAttributeValue CreateResolutionArray(std::vector<IppResolution> values);
    static IppAttributeValue CreateRangeOfInteger(IppIntegerRange value);
    static IppAttributeValue CreateRangeOfIntegerArray(std::vector<IppIntegerRange> values);
    static IppAttributeValue CreateCollection(IppAttributeMap value);
    static IppAttributeValue CreateCollectionArray(std::vector<IppAttributeMap> values);
    static IppAttributeValue CreateTextWithLanguage(IppTextWithLanguage value);
    static IppAttributeValue CreateTextWithLanguageArray(std::vector<IppTextWithLanguage> values);
    static IppAttributeValue CreateNameWithLanguage(IppTextWithLanguage value);
    static IppAttributeValue CreateNameWithLanguageArray(std::vector<IppTextWithLanguage> values);
    static IppAttributeValue CreateTextWithoutLanguage(std::string value);
    static IppAttributeValue CreateTextWithoutLanguageArray(std::vector<std::string> values);
    static IppAttributeValue CreateNameWithoutLanguage(std::string value);
    static IppAttributeValue CreateNameWithoutLanguageArray(std::vector<std::string> values);
    static IppAttributeValue CreateKeyword(std::string value);
    static IppAttributeValue CreateKeywordArray(std::vector<std::string> values);
    static IppAttributeValue CreateUri(std::string value);
    static IppAttributeValue CreateUriArray(std::vector<std::string> values);
    static IppAttributeValue CreateUriSchema(std::string value);
    static IppAttributeValue CreateUriSchemaArray(std::vector<std::string> values);
    static IppAttributeValue CreateCharset(std::string value);
    static IppAttributeValue CreateCharsetArray(std::vector<std::string> values);
    static IppAttributeValue CreateNaturalLanguage(std::string value);
    static IppAttributeValue CreateNaturalLanguageArray(std::vector<std::string> values);
    static IppAttributeValue CreateMimeMedia(std::string value);
    static IppAttributeValue CreateMimeMediaArray(std::vector<std::string> values);

    // Typed array getters. Each throws IppValueKindError unless the value is of
    // exactly that kind (an Enum is not read by GetIntegerArray, a Keyword not
    // by GetTextWithoutLanguageArray).
    const std::vector<std::int32_t>& GetIntegerArray() const;
    const std::vector<bool>& GetBooleanArray() const;
    const std::vector<std::int32_t>& GetEnumArray() const;
    const std::vector<IppOctetString>& GetOctetStringArray() const;
    const std::vector<IppDateTime>& GetDateTimeArray() const;
    const std::vector<IppResolution>& GetResolutionArray() const;
    const std::vector<IppIntegerRange>& GetRangeOfIntegerArray() const;
    const std::vector<IppAttributeMap>& GetCollectionArray() const;
    const std::vector<IppTextWithLanguage>& GetTextWithLanguageArray() const;
    const std::vector<IppTextWithLanguage>& GetNameWithLanguageArray() const;
    const std::vector<std::string>& GetTextWithoutLanguageArray() const;
    const std::vector<std::string>& GetNameWithoutLanguageArray() const;
    const std::vector<std::string>& GetKeywordArray() const;
    const std::vector<std::string>& GetUriArray() const;
    const std::vector<std::string>& GetUriSchemaArray() const;
    const std::vector<std::string>& GetCharsetArray() const;
    const std::vector<std::string>& GetNaturalLanguageArray() const;
    const std::vector<std::string>& GetMimeMediaTypeArray() const;

    // True for the kinds whose values are plain strings (the four without
    // language, Keyword, Uri, UriSchema, Charset, NaturalLanguage, MimeMediaType).
    static bool IsStringKind(IppAttributeValueKind kind);
    // The strings of a value of a string kind; throws IppValueKindError otherwise.
    const std::vector<std::string>& GetStringArray() const;

    friend bool operator==(const IppAttributeValue& a, const IppAttributeValue& b);

private:
    explicit IppAttributeValue(IppAttributeValueKind kind);
    void Require(IppAttributeValueKind requested) const;

    IppAttributeValueKind m_kind = IppAttributeValueKind::Unsupported;
    // Only the array that belongs to m_kind is used.
    std::vector<std::int32_t> m_integers;        // Integer, Enum
    std::vector<bool> m_booleans;                // Boolean
    std::vector<IppOctetString> m_octets;        // OctetString
    std::vector<IppDateTime> m_dates;            // DateTime
    std::vector<IppResolution> m_resolutions;    // Resolution
    std::vector<IppIntegerRange> m_ranges;       // RangeOfInteger
    std::vector<IppAttributeMap> m_collections;  // Collection
    std::vector<IppTextWithLanguage> m_texts;    // TextWithLanguage, NameWithLanguage
    std::vector<std::string> m_strings;          // every other string kind
};

// Attribute name -> value, enumerated in insertion order (the printer's order
// for a fetched map, member order for a collection). Names are unique.
class IppAttributeMap
{
public:
    using value_type = std::pair<std::string, IppAttributeValue>;
    using const_iterator = std::vector<value_type>::const_iterator;
    using iterator = const_iterator;

    IppAttributeMap();
    IppAttributeMap(std::initializer_list<value_type> entries);
    IppAttributeMap(const IppAttributeMap&);
    IppAttributeMap(IppAttributeMap&&) noexcept;
    IppAttributeMap& operator=(const IppAttributeMap&);
    IppAttributeMap& operator=(IppAttributeMap&&) noexcept;
    ~IppAttributeMap();

    std::size_t size() const { return m_entries.size(); }
    bool empty() const { return m_entries.empty(); }
    const_iterator begin() const { return m_entries.begin(); }
    const_iterator end() const { return m_entries.end(); }

    bool contains(std::string_view name) const;
    // The value of the name, or nullptr.
    const IppAttributeValue* find(std::string_view name) const;
    // The value of the name; throws std::out_of_range naming it when missing.
    const IppAttributeValue& at(std::string_view name) const;

    // Adds the entry at the end; false (and nothing changes) when the name is
    // already there.
    bool emplace(std::string name, IppAttributeValue value);
    // Replaces the value of an existing name in place (its position stays) or
    // adds the entry at the end; true when a value was replaced.
    bool insert_or_assign(std::string name, IppAttributeValue value);
    // Removes the entry; false when the name is not there.
    bool erase(std::string_view name);
    void clear();

    friend bool operator==(const IppAttributeMap& a, const IppAttributeMap& b);

private:
    // Maps of up to this many entries (every collection a printer sends, such
    // as a media-col entry) are searched in order: cheaper to copy and to look
    // up than a hash index. Larger ones (a printer's whole answer) keep one.
    static constexpr std::size_t kIndexedSize = 24;

    struct NameHash
    {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const noexcept { return std::hash<std::string_view>{}(name); }
    };

    // Position of the name in m_entries, or m_entries.size().
    std::size_t Position(std::string_view name) const;
    void Reindex();

    std::vector<value_type> m_entries;
    // Empty while the map is smaller than kIndexedSize.
    std::unordered_map<std::string, std::size_t, NameHash, std::equal_to<>> m_index;
};

}  // namespace Platform::Ipp
