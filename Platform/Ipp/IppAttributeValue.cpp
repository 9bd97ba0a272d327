/*
 * Stores one IPP attribute value as a kind plus one typed array, and keeps named values in an
 * insertion-ordered map. Values are made by the factories, which fill the array that belongs to
 * the kind; the typed getters check the kind before handing out that array by reference. The map
 * holds its entries in a vector and, once it reaches kIndexedSize, adds a hash index from name to
 * vector position. Lookups and changes go through Position, so the index must be empty or agree
 * with the vector after each change. The two types nest: a Collection value holds maps, whose
 * entries are values again.
 */
#include "Platform/Ipp/IppAttributeValue.h"

#include <array>

namespace Platform::Ipp {

namespace {

// Indexed by the number of the kind, so the order must follow the enum: entry 3 is "Integer"
// because Integer is 3. A new kind needs its name here at the same position.
constexpr std::array<std::string_view, 21> kKindNames = {
    "Unsupported",         "Unknown",     "NoValue",          "Integer",      "Boolean",
    "Enum",                "OctetString", "DateTime",         "Resolution",   "RangeOfInteger",
    "Collection",          "TextWithLanguage", "NameWithLanguage", "TextWithoutLanguage",
    "NameWithoutLanguage", "Keyword",     "Uri",              "UriSchema",    "Charset",
    "NaturalLanguage",     "MimeMediaType",
};

}  // namespace

// Looks the name up by number after a range check, so a number cast into the enum, such as 21 or
// -1, gives "Unknown" instead of reading past the table. The result views a string literal and
// stays valid for the whole run.
std::string_view ToString(IppAttributeValueKind kind)
{
    // Signed on purpose: the enum's underlying type is signed, and a negative number has to be
    // caught by the check below.
    const auto index = static_cast<std::int32_t>(kind);
    if (index < 0 || index >= static_cast<std::int32_t>(kKindNames.size())) {
        return "Unknown";
    }
    return kKindNames[static_cast<std::size_t>(index)];
}

std::string_view ToString(IppResolutionUnit unit)
{
    // A number that is neither unit reads as DotsPerInch.
    return unit == IppResolutionUnit::DotsPerCentimeter ? "DotsPerCentimeter" : "DotsPerInch";
}

// Builds the message from both names; calling GetIntegerArray on an Enum value gives
// "IppAttributeValue of kind Enum read as Integer". Both kinds are also kept as fields so that a
// handler need not parse the text.
IppValueKindError::IppValueKindError(IppAttributeValueKind actual, IppAttributeValueKind requested)
    : std::runtime_error("IppAttributeValue of kind " + std::string(ToString(actual)) + " read as " +
                         std::string(ToString(requested)))
    , m_actual(actual)
    , m_requested(requested)
{
}

// ---- IppAttributeValue -------------------------------------------------------

IppAttributeValue::IppAttributeValue() = default;
// Sets the kind and leaves the arrays empty. It is private, so the factories decide which array
// gets filled.
IppAttributeValue::IppAttributeValue(IppAttributeValueKind kind) : m_kind(kind) {}
// The copy, move and destroy members are defaulted here rather than in the class because
// m_collections is a vector of IppAttributeMap, which is still incomplete where the class is
// defined.
IppAttributeValue::IppAttributeValue(const IppAttributeValue&) = default;
IppAttributeValue::IppAttributeValue(IppAttributeValue&&) noexcept = default;
IppAttributeValue& IppAttributeValue::operator=(const IppAttributeValue&) = default;
IppAttributeValue& IppAttributeValue::operator=(IppAttributeValue&&) noexcept = default;
IppAttributeValue::~IppAttributeValue() = default;

// Reads the size of the one array that belongs to the kind; the kinds that share an array share a
// case. A typed array made from an empty vector also counts 0, though its kind is not out-of-band.
std::size_t IppAttributeValue::Count() const
{
    using K = IppAttributeValueKind;
    switch (m_kind) {
    case K::Integer:
    case K::Enum: return m_integers.size();
    case K::Boolean: return m_booleans.size();
    case K::OctetString: return m_octets.size();
    case K::DateTime: return m_dates.size();
    case K::Resolution: return m_resolutions.size();
    case K::RangeOfInteger: return m_ranges.size();
    case K::Collection: return m_collections.size();
    case K::TextWithLanguage:
    case K::NameWithLanguage: return m_texts.size();
    case K::Unsupported:
    case K::Unknown:
    case K::NoValue: return 0;
    // What remains are the string kinds, so this default must cover the same kinds as
    // IsStringKind. A new kind without a case of its own would be counted in m_strings.
    default: return m_strings.size();
    }
}

bool IppAttributeValue::IsStringKind(IppAttributeValueKind kind)
{
    using K = IppAttributeValueKind;
    switch (kind) {
    case K::TextWithoutLanguage:
    case K::NameWithoutLanguage:
    case K::Keyword:
    case K::Uri:
    case K::UriSchema:
    case K::Charset:
    case K::NaturalLanguage:
    case K::MimeMediaType: return true;
    default: return false;
    }
}

// The typed getters call this before they return their member. The shared arrays depend on it:
// without the check, an Enum could be read as an Integer and a Uri as a Keyword.
void IppAttributeValue::Require(IppAttributeValueKind requested) const
{
    if (m_kind != requested) {
        throw IppValueKindError(m_kind, requested);
    }
}

IppAttributeValue IppAttributeValue::CreateUnsupported() { return IppAttributeValue(IppAttributeValueKind::Unsupported); }
IppAttributeValue IppAttributeValue::CreateUnknown() { return IppAttributeValue(IppAttributeValueKind::Unknown); }
IppAttributeValue IppAttributeValue::CreateNoValue() { return IppAttributeValue(IppAttributeValueKind::NoValue); }

// Generates the single and the array factory of a kind. Name forms the method name, Kind is the
// stored kind, and Member must be the array that Count and the getter use for that kind. The array
// form accepts an empty vector and keeps the kind.
#define LUMETRA_IPP_FACTORIES(Name, Kind, Type, Member)                              \
    IppAttributeValue IppAttributeValue::Create##Name(Type value)                    \
    {                                                                                \
        IppAttributeValue result(IppAttributeValueKind::Kind);                       \
        result.Member.push_back(std::move(value));                                   \
        return result;                                                               \
    }                                                                                \
    IppAttributeValue IppAttributeValue::Create##Name##Array(std::vector<Type> values) \
    {                                                                                \
        IppAttributeValue result(IppAttributeValueKind::Kind);                       \
        result.Member = std::move(values);                                           \
        return result;                                                               \
    }

// Integer and Enum both fill m_integers, so the kind alone tells them apart.
LUMETRA_IPP_FACTORIES(Integer, Integer, std::int32_t, m_integers)
LUMETRA_IPP_FACTORIES(Boolean, Boolean, bool, m_booleans)
LUMETRA_IPP_FACTORIES(Enum, Enum, std::int32_t, m_integers)
LUMETRA_IPP_FACTORIES(OctetString, OctetString, IppOctetString, m_octets)
LUMETRA_IPP_FACTORIES(DateTime, DateTime, IppDateTime, m_dates)
LUMETRA_IPP_FACTORIES(Resolution, Resolution, IppResolution, m_resolutions)
LUMETRA_IPP_FACTORIES(RangeOfInteger, RangeOfInteger, IppIntegerRange, m_ranges)
LUMETRA_IPP_FACTORIES(Collection, Collection, IppAttributeMap, m_collections)
LUMETRA_IPP_FACTORIES(TextWithLanguage, TextWithLanguage, IppTextWithLanguage, m_texts)
LUMETRA_IPP_FACTORIES(NameWithLanguage, NameWithLanguage, IppTextWithLanguage, m_texts)
LUMETRA_IPP_FACTORIES(TextWithoutLanguage, TextWithoutLanguage, std::string, m_strings)
LUMETRA_IPP_FACTORIES(NameWithoutLanguage, NameWithoutLanguage, std::string, m_strings)
LUMETRA_IPP_FACTORIES(Keyword, Keyword, std::string, m_strings)
LUMETRA_IPP_FACTORIES(Uri, Uri, std::string, m_strings)
LUMETRA_IPP_FACTORIES(UriSchema, UriSchema, std::string, m_strings)
LUMETRA_IPP_FACTORIES(Charset, Charset, std::string, m_strings)
LUMETRA_IPP_FACTORIES(NaturalLanguage, NaturalLanguage, std::string, m_strings)
LUMETRA_IPP_FACTORIES(MimeMedia, MimeMediaType, std::string, m_strings)

#undef LUMETRA_IPP_FACTORIES

#define LUMETRA_IPP_GETTER(Getter, Kind, Type, Member)                         \
    const std::vector<Type>& IppAttributeValue::Getter() const                 \
    {                                                                          \
        Require(IppAttributeValueKind::Kind);                                  \
        return Member;                                                         \
    }

LUMETRA_IPP_GETTER(GetIntegerArray, Integer, std::int32_t, m_integers)
LUMETRA_IPP_GETTER(GetBooleanArray, Boolean, bool, m_booleans)
LUMETRA_IPP_GETTER(GetEnumArray, Enum, std::int32_t, m_integers)
LUMETRA_IPP_GETTER(GetOctetStringArray, OctetString, IppOctetString, m_octets)
LUMETRA_IPP_GETTER(GetDateTimeArray, DateTime, IppDateTime, m_dates)
LUMETRA_IPP_GETTER(GetResolutionArray, Resolution, IppResolution, m_resolutions)
LUMETRA_IPP_GETTER(GetRangeOfIntegerArray, RangeOfInteger, IppIntegerRange, m_ranges)
LUMETRA_IPP_GETTER(GetCollectionArray, Collection, IppAttributeMap, m_collections)
LUMETRA_IPP_GETTER(GetTextWithLanguageArray, TextWithLanguage, IppTextWithLanguage, m_texts)
LUMETRA_IPP_GETTER(GetNameWithLanguageArray, NameWithLanguage, IppTextWithLanguage, m_texts)
LUMETRA_IPP_GETTER(GetTextWithoutLanguageArray, TextWithoutLanguage, std::string, m_strings)
LUMETRA_IPP_GETTER(GetNameWithoutLanguageArray, NameWithoutLanguage, std::string, m_strings)
LUMETRA_IPP_GETTER(GetKeywordArray, Keyword, std::string, m_strings)
LUMETRA_IPP_GETTER(GetUriArray, Uri, std::string, m_strings)
LUMETRA_IPP_GETTER(GetUriSchemaArray, UriSchema, std::string, m_strings)
LUMETRA_IPP_GETTER(GetCharsetArray, Charset, std::string, m_strings)
LUMETRA_IPP_GETTER(GetNaturalLanguageArray, NaturalLanguage, std::string, m_strings)
LUMETRA_IPP_GETTER(GetMimeMediaTypeArray, MimeMediaType, std::string, m_strings)

#undef LUMETRA_IPP_GETTER

const std::vector<std::string>& IppAttributeValue::GetStringArray() const
{
    if (!IsStringKind(m_kind)) {
        // No single kind was asked for, so the error names TextWithoutLanguage to stand for the
        // string kinds.
        throw IppValueKindError(m_kind, IppAttributeValueKind::TextWithoutLanguage);
    }
    return m_strings;
}

bool operator==(const IppAttributeValue& a, const IppAttributeValue& b)
{
    // Comparing the kind first separates values that share an array: an Enum 3 differs from an
    // Integer 3. The arrays that do not belong to the kind are left empty by the factories, so
    // comparing them as well does not change the result.
    return a.m_kind == b.m_kind && a.m_integers == b.m_integers && a.m_booleans == b.m_booleans &&
           a.m_octets == b.m_octets && a.m_dates == b.m_dates && a.m_resolutions == b.m_resolutions &&
           a.m_ranges == b.m_ranges && a.m_collections == b.m_collections && a.m_texts == b.m_texts &&
           a.m_strings == b.m_strings;
}

// ---- IppAttributeMap ---------------------------------------------------------

IppAttributeMap::IppAttributeMap() = default;
// The index stores positions, not pointers or iterators into m_entries, so a copied index fits the
// copied vector without being rebuilt.
IppAttributeMap::IppAttributeMap(const IppAttributeMap&) = default;
IppAttributeMap::IppAttributeMap(IppAttributeMap&&) noexcept = default;
IppAttributeMap& IppAttributeMap::operator=(const IppAttributeMap&) = default;
IppAttributeMap& IppAttributeMap::operator=(IppAttributeMap&&) noexcept = default;
IppAttributeMap::~IppAttributeMap() = default;

IppAttributeMap::IppAttributeMap(std::initializer_list<value_type> entries)
{
    for (const auto& entry : entries) {
        // With a repeated name the last value wins, but it stays at the position of the first
        // occurrence.
        insert_or_assign(entry.first, entry.second);
    }
}

bool IppAttributeMap::contains(std::string_view name) const { return find(name) != nullptr; }

// Both the index and the scan answer a missing name with m_entries.size(), which callers test for.
std::size_t IppAttributeMap::Position(std::string_view name) const
{
    if (!m_index.empty()) {
        // The string_view is looked up without building a std::string, which works because
        // NameHash and std::equal_to<> are both transparent.
        const auto it = m_index.find(name);
        return it == m_index.end() ? m_entries.size() : it->second;
    }
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].first == name) {
            return i;
        }
    }
    return m_entries.size();
}

// The pointer leads into m_entries, so adding or erasing an entry can invalidate it.
const IppAttributeValue* IppAttributeMap::find(std::string_view name) const
{
    const std::size_t position = Position(name);
    return position == m_entries.size() ? nullptr : &m_entries[position].second;
}

const IppAttributeValue& IppAttributeMap::at(std::string_view name) const
{
    const IppAttributeValue* value = find(name);
    if (value == nullptr) {
        throw std::out_of_range("IPP attribute not in the map: " + std::string(name));
    }
    return *value;
}

bool IppAttributeMap::emplace(std::string name, IppAttributeValue value)
{
    if (Position(name) != m_entries.size()) {
        return false;
    }
    // An index in use must learn of the new entry, whose position is the size before the append.
    // The name is copied here, before the append below moves it away.
    if (!m_index.empty()) {
        m_index.emplace(name, m_entries.size());
    }
    m_entries.emplace_back(std::move(name), std::move(value));
    // The entry that brings the map to 24 builds the index for all entries; up to 23 the map is
    // scanned.
    if (m_index.empty() && m_entries.size() >= kIndexedSize) {
        Reindex();
    }
    return true;
}

bool IppAttributeMap::insert_or_assign(std::string name, IppAttributeValue value)
{
    const std::size_t position = Position(name);
    if (position != m_entries.size()) {
        // Position and name stay as they are, so the index needs no update.
        m_entries[position].second = std::move(value);
        return true;
    }
    emplace(std::move(name), std::move(value));
    return false;
}

bool IppAttributeMap::erase(std::string_view name)
{
    const std::size_t position = Position(name);
    if (position == m_entries.size()) {
        return false;
    }
    m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(position));
    // Entries behind the erased one have moved down by one, which makes their indexed positions
    // stale. Falling from 24 entries to 23 drops the index altogether.
    Reindex();
    return true;
}

void IppAttributeMap::clear()
{
    m_entries.clear();
    // A leftover index would make Position return positions of entries that are gone.
    m_index.clear();
}

// Rebuilds the index from m_entries, or leaves it empty below kIndexedSize. Position takes an
// empty index as the sign to scan.
void IppAttributeMap::Reindex()
{
    m_index.clear();
    if (m_entries.size() < kIndexedSize) {
        return;
    }
    m_index.reserve(m_entries.size());
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        m_index.emplace(m_entries[i].first, i);
    }
}

// Order counts: the same names and values in another order compare unequal. The index is left out
// because it only mirrors the entries.
bool operator==(const IppAttributeMap& a, const IppAttributeMap& b) { return a.m_entries == b.m_entries; }

}  // namespace Platform::Ipp
