/*
 * Converts between libcups attributes and messages and the IPP value types, in both directions.
 * Reading walks a message, maps the value tag of each named attribute to a kind and copies its
 * values into a map; writing picks the tag from the kind and adds the values to a message the
 * caller owns. Both directions share one tag table and recurse through collections, which libcups
 * represents as messages of their own. Dates are converted with calendar arithmetic in this code,
 * so the time zone of the process has no influence. What cannot be represented is read as Unknown
 * and logged.
 */
#include "Platform/Ipp/IppConversion.h"

#include <cups/ipp.h>

#include <array>
#include <cstring>
#include <memory>
#include <optional>
#include <type_traits>

#include "Platform/Diagnostics/PlatformLog.h"

namespace Platform::Ipp {

namespace {

using K = IppAttributeValueKind;

// One row of the table that both lookups below scan. Each tag and each kind occurs in one row
// only, so the two lookups undo each other for the listed pairs.
struct TagKind
{
    ipp_tag_t Tag;
    IppAttributeValueKind Kind;
};

// Value tags of libcups and the kinds they stand for, both ways.
constexpr std::array<TagKind, 21> kTagKinds = {{
    {IPP_TAG_UNSUPPORTED_VALUE, K::Unsupported},
    {IPP_TAG_UNKNOWN, K::Unknown},
    {IPP_TAG_NOVALUE, K::NoValue},
    {IPP_TAG_INTEGER, K::Integer},
    {IPP_TAG_BOOLEAN, K::Boolean},
    {IPP_TAG_ENUM, K::Enum},
    {IPP_TAG_STRING, K::OctetString},
    {IPP_TAG_DATE, K::DateTime},
    {IPP_TAG_RESOLUTION, K::Resolution},
    {IPP_TAG_RANGE, K::RangeOfInteger},
    {IPP_TAG_BEGIN_COLLECTION, K::Collection},
    {IPP_TAG_TEXTLANG, K::TextWithLanguage},
    {IPP_TAG_NAMELANG, K::NameWithLanguage},
    {IPP_TAG_TEXT, K::TextWithoutLanguage},
    {IPP_TAG_NAME, K::NameWithoutLanguage},
    {IPP_TAG_KEYWORD, K::Keyword},
    {IPP_TAG_URI, K::Uri},
    {IPP_TAG_URISCHEME, K::UriSchema},
    {IPP_TAG_CHARSET, K::Charset},
    {IPP_TAG_LANGUAGE, K::NaturalLanguage},
    {IPP_TAG_MIMETYPE, K::MimeMediaType},
}};

IppAttributeValueKind KindOfTag(ipp_tag_t tag)
{
    for (const auto& entry : kTagKinds) {
        if (entry.Tag == tag) {
            return entry.Kind;
        }
    }
    // A tag without a row ends up here, and so does the real unknown tag by way of its row;
    // FromIppAttribute compares the tag to tell them apart.
    return K::Unknown;
}

ipp_tag_t TagOfKind(IppAttributeValueKind kind)
{
    for (const auto& entry : kTagKinds) {
        if (entry.Kind == kind) {
            return entry.Tag;
        }
    }
    // Reached only for a number that is none of the named kinds, since each of those has a row.
    return IPP_TAG_UNKNOWN;
}

// The resolution unit a units number on the wire stands for; none for a number
// that names no unit.
std::optional<IppResolutionUnit> UnitOfNumber(std::underlying_type_t<ipp_res_t> number)
{
    if (number == static_cast<std::underlying_type_t<ipp_res_t>>(IPP_RES_PER_INCH)) {
        return IppResolutionUnit::DotsPerInch;
    }
    if (number == static_cast<std::underlying_type_t<ipp_res_t>>(IPP_RES_PER_CM)) {
        return IppResolutionUnit::DotsPerCentimeter;
    }
    return std::nullopt;
}

// Copies the text out of the attribute, so the result does not depend on the life of the message.
// A null text or language becomes an empty string.
std::string StringOf(const ipp_attribute_t* attribute, int index, std::string* language = nullptr)
{
    const char* lang = nullptr;
    const char* text = ippGetString(const_cast<ipp_attribute_t*>(attribute), index, &lang);
    if (language != nullptr) {
        *language = lang != nullptr ? lang : "";
    }
    return text != nullptr ? text : "";
}

// Days since 1970-01-01 of a civil date (Howard Hinnant's algorithm).
std::int64_t DaysFromCivil(std::int64_t year, std::int64_t month, std::int64_t day)
{
    // The year is counted from 1 March, so January and February belong to the year before and a
    // leap day falls at the very end.
    year -= month <= 2 ? 1 : 0;
    // Division truncates toward zero, so negative years are shifted first to round down: year -1
    // gives era -1 and year-of-era 399, not era 0 and -1.
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const std::int64_t yoe = year - era * 400;
    // Day of the year counted from 1 March as 0; 1 January gives (153 * 10 + 2) / 5 + 1 - 1 = 306.
    const std::int64_t doy = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era is 400 years or 146097 days, and 719468 moves day 0 to 1970-01-01. That date itself
    // gives era 4 and doe 135080, so 584388 + 135080 - 719468 = 0.
    return era * 146097 + doe - 719468;
}

// RFC 2579 DateAndTime (the IPP dateTime octets) to an instant with its offset.
// The octets are civil time at the sender's offset; the instant is computed here
// because libcups' ippDateToTime goes through mktime and so depends on the
// process's own time zone.
IppDateTime DateFromOctets(const ipp_uchar_t* date)
{
    IppDateTime result;
    // Without octets the result is the default: 1970-01-01 at offset 0.
    if (date == nullptr) {
        return result;
    }
    // The year takes two octets, high one first: 7 and 232 make 7 * 256 + 232 = 2024.
    const std::int64_t days = DaysFromCivil((date[0] << 8) | date[1], date[2], date[3]);
    const std::int64_t localSeconds = days * 86400 + date[4] * 3600 + date[5] * 60 + date[6];
    // A tenths octet above 9 is dropped rather than carried into the seconds.
    const int deciseconds = date[7] <= 9 ? date[7] : 0;
    const int offset = date[9] * 60 + date[10];
    // Only '-' makes the offset negative; any other direction octet counts as east of UTC.
    result.OffsetMinutes = date[8] == '-' ? -offset : offset;
    // Local time is ahead of UTC by the offset, so the offset is subtracted. Noon on 1970-01-01 at
    // +02:00 is 43200 - 120 * 60 = 36000 seconds, stored as 36000000 ms.
    result.UtcMilliseconds =
        (localSeconds - static_cast<std::int64_t>(result.OffsetMinutes) * 60) * 1000 + deciseconds * 100;
    return result;
}

// The inverse of DateFromOctets, down to a tenth of a second. The caller provides room for all 11
// octets, and each of them is written.
void OctetsFromDate(const IppDateTime& value, ipp_uchar_t out[11])
{
    // Civil time at the value's own offset, written with that offset.
    std::int64_t localMs = value.UtcMilliseconds + static_cast<std::int64_t>(value.OffsetMinutes) * 60000;
    std::int64_t seconds = localMs / 1000;
    std::int64_t millis = localMs % 1000;
    // The remainder is negative for times before 1970, so one second is borrowed: -1 ms becomes
    // second -1 with 999 ms.
    if (millis < 0) {
        millis += 1000;
        --seconds;
    }
    std::int64_t days = seconds / 86400;
    std::int64_t secondOfDay = seconds % 86400;
    // The same borrowing for days: second -1 becomes day -1 at second 86399, which is 23:59:59 on
    // 1969-12-31.
    if (secondOfDay < 0) {
        secondOfDay += 86400;
        --days;
    }
    // Days since 1970-01-01 to a civil date (Howard Hinnant's algorithm).
    days += 719468;
    // Rounds down for negative day counts too. 1970-01-01 is day 719468 after the shift, which
    // gives era 4 and day-of-era 135080.
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const std::int64_t doe = days - era * 146097;
    // Takes out the leap days before dividing by 365: for 135080 this is (135080 - 92 + 3 - 0) /
    // 365 = 369.
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    std::int64_t year = yoe + era * 400;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Month counted from March as 0. For day-of-year 306 this is (5 * 306 + 2) / 153 = 10, which
    // the lines below turn into day 1 of month 1.
    const std::int64_t mp = (5 * doy + 2) / 153;
    const std::int64_t day = doy - (153 * mp + 2) / 5 + 1;
    const std::int64_t month = mp < 10 ? mp + 3 : mp - 9;
    // January and February were counted with the previous year, so 1969 becomes 1970 for 1
    // January.
    year += month <= 2 ? 1 : 0;

    // High octet first, as DateFromOctets reads it. Two octets hold years from 0 to 65535.
    out[0] = static_cast<ipp_uchar_t>((year >> 8) & 0xff);
    out[1] = static_cast<ipp_uchar_t>(year & 0xff);
    out[2] = static_cast<ipp_uchar_t>(month);
    out[3] = static_cast<ipp_uchar_t>(day);
    out[4] = static_cast<ipp_uchar_t>(secondOfDay / 3600);
    out[5] = static_cast<ipp_uchar_t>((secondOfDay / 60) % 60);
    out[6] = static_cast<ipp_uchar_t>(secondOfDay % 60);
    // Only tenths are kept: 250 ms is written as 2 and reads back as 200 ms.
    out[7] = static_cast<ipp_uchar_t>(millis / 100);
    // The sign travels in its own octet, so hours and minutes are taken from the absolute value:
    // -90 becomes '-', 1, 30.
    const int offset = value.OffsetMinutes < 0 ? -value.OffsetMinutes : value.OffsetMinutes;
    out[8] = value.OffsetMinutes < 0 ? '-' : '+';
    out[9] = static_cast<ipp_uchar_t>(offset / 60);
    out[10] = static_cast<ipp_uchar_t>(offset % 60);
}

// Lets unique_ptr drop this code's reference with ippDelete; a message that something else still
// refers to lives on.
struct IppDeleter
{
    void operator()(ipp_t* message) const { ippDelete(message); }
};
using IppPtr = std::unique_ptr<ipp_t, IppDeleter>;

// Builds a separate message with the members of one collection. They are added under IPP_TAG_ZERO,
// as members belong to no attribute group. A member that is itself a collection comes back here
// through AddToIppMessage.
IppPtr CollectionToIpp(const IppAttributeMap& members)
{
    IppPtr collection(ippNew());
    AddToIppMessage(collection.get(), IPP_TAG_ZERO, members);
    return collection;
}

}  // namespace

// Copies an attribute into a value that holds no pointers into libcups. The tag selects the kind,
// and the kind selects the libcups getter to call for each index.
IppAttributeValue FromIppAttribute(const ipp_attribute_t* attribute)
{
    if (attribute == nullptr) {
        return IppAttributeValue::CreateUnknown();
    }
    // ippGetValueTag/ippGetCount/... take non-const pointers in libcups' API.
    auto* attr = const_cast<ipp_attribute_t*>(attribute);
    const ipp_tag_t tag = ippGetValueTag(attr);
    const IppAttributeValueKind kind = KindOfTag(tag);
    const int count = ippGetCount(attr);

    switch (kind) {
    case K::Unsupported: return IppAttributeValue::CreateUnsupported();
    case K::NoValue: return IppAttributeValue::CreateNoValue();
    case K::Unknown:
        // A tag that really means unknown is an ordinary answer; only a tag missing from the table
        // is logged.
        if (tag != IPP_TAG_UNKNOWN) {
            const char* name = ippGetName(attr);
            PlatformLog("Ipp.FromIppAttribute", std::string("value tag ") + ippTagString(tag) + " of " +
                                                    (name != nullptr ? name : "a collection member") +
                                                    " read as Unknown");
        }
        return IppAttributeValue::CreateUnknown();
    case K::Integer:
    case K::Enum: {
        std::vector<std::int32_t> values;
        for (int i = 0; i < count; ++i) {
            values.push_back(ippGetInteger(attr, i));
        }
        // Both kinds are read in the same way, but the kind must be kept because the getters do
        // not accept one for the other.
        return kind == K::Integer ? IppAttributeValue::CreateIntegerArray(std::move(values))
                                  : IppAttributeValue::CreateEnumArray(std::move(values));
    }
    case K::Boolean: {
        std::vector<bool> values;
        for (int i = 0; i < count; ++i) {
            values.push_back(ippGetBoolean(attr, i) != 0);
        }
        return IppAttributeValue::CreateBooleanArray(std::move(values));
    }
    case K::OctetString: {
        std::vector<IppOctetString> values;
        for (int i = 0; i < count; ++i) {
            int length = 0;
            const auto* data = static_cast<const std::uint8_t*>(ippGetOctetString(attr, i, &length));
            // A null pointer or a length of zero or less gives an empty octet string, so the value
            // keeps its place in the array.
            values.emplace_back(data, data + (data != nullptr && length > 0 ? length : 0));
        }
        return IppAttributeValue::CreateOctetStringArray(std::move(values));
    }
    case K::DateTime: {
        std::vector<IppDateTime> values;
        for (int i = 0; i < count; ++i) {
            values.push_back(DateFromOctets(ippGetDate(attr, i)));
        }
        return IppAttributeValue::CreateDateTimeArray(std::move(values));
    }
    case K::Resolution: {
        std::vector<IppResolution> values;
        for (int i = 0; i < count; ++i) {
            int yres = 0;
            ipp_res_t units = IPP_RES_PER_INCH;
            const int xres = ippGetResolution(attr, i, &yres, &units);
            // libcups stores the printer's units octet as it came; reading a
            // number outside the enumeration as ipp_res_t is undefined, so the
            // number is taken from the object's bytes.
            std::underlying_type_t<ipp_res_t> unitNumber = 0;
            // The memcpy below copies the whole enum object, so both sides must have the same
            // size.
            static_assert(sizeof(unitNumber) == sizeof(units));
            std::memcpy(&unitNumber, &units, sizeof(units));
            const auto unit = UnitOfNumber(unitNumber);
            if (!unit) {
                const char* name = ippGetName(attr);
                PlatformLog("Ipp.FromIppAttribute",
                            "resolution units " + std::to_string(unitNumber) + " of " +
                                (name != nullptr ? name : "a collection member") + " read as Unknown");
                // One unit that cannot be named turns the whole attribute into Unknown; the
                // resolutions read before it are discarded.
                return IppAttributeValue::CreateUnknown();
            }
            values.push_back({xres, yres, *unit});
        }
        return IppAttributeValue::CreateResolutionArray(std::move(values));
    }
    case K::RangeOfInteger: {
        std::vector<IppIntegerRange> values;
        for (int i = 0; i < count; ++i) {
            int upper = 0;
            const int lower = ippGetRange(attr, i, &upper);
            values.push_back({lower, upper});
        }
        return IppAttributeValue::CreateRangeOfIntegerArray(std::move(values));
    }
    case K::Collection: {
        std::vector<IppAttributeMap> values;
        for (int i = 0; i < count; ++i) {
            // The collection is read as a message, with -1 to switch off the group filter. Nested
            // collections recurse through the same two functions.
            values.push_back(FromIppMessage(ippGetCollection(attr, i), -1));
        }
        return IppAttributeValue::CreateCollectionArray(std::move(values));
    }
    case K::TextWithLanguage:
    case K::NameWithLanguage: {
        std::vector<IppTextWithLanguage> values;
        std::string firstLanguage;
        for (int i = 0; i < count; ++i) {
            IppTextWithLanguage text;
            text.Value = StringOf(attr, i, &text.Language);
            // libcups keeps the language on the first value only.
            if (i == 0) {
                // Remembered so that later values that come without a language take over this one.
                firstLanguage = text.Language;
            } else if (text.Language.empty()) {
                text.Language = firstLanguage;
            }
            values.push_back(std::move(text));
        }
        return kind == K::TextWithLanguage ? IppAttributeValue::CreateTextWithLanguageArray(std::move(values))
                                           : IppAttributeValue::CreateNameWithLanguageArray(std::move(values));
    }
    default: {
        std::vector<std::string> values;
        for (int i = 0; i < count; ++i) {
            values.push_back(StringOf(attr, i));
        }
        // The values are read alike for these kinds, so only the factory differs. The default is
        // MimeMediaType, the one kind not named in either switch.
        switch (kind) {
        case K::TextWithoutLanguage: return IppAttributeValue::CreateTextWithoutLanguageArray(std::move(values));
        case K::NameWithoutLanguage: return IppAttributeValue::CreateNameWithoutLanguageArray(std::move(values));
        case K::Keyword: return IppAttributeValue::CreateKeywordArray(std::move(values));
        case K::Uri: return IppAttributeValue::CreateUriArray(std::move(values));
        case K::UriSchema: return IppAttributeValue::CreateUriSchemaArray(std::move(values));
        case K::Charset: return IppAttributeValue::CreateCharsetArray(std::move(values));
        case K::NaturalLanguage: return IppAttributeValue::CreateNaturalLanguageArray(std::move(values));
        default: return IppAttributeValue::CreateMimeMediaArray(std::move(values));
        }
    }
    }
}

// Reads the attributes of one group, or of all groups when groupTag is negative. Entries keep the
// order of the message, and a null message gives an empty map.
IppAttributeMap FromIppMessage(ipp_t* message, int groupTag)
{
    IppAttributeMap result;
    if (message == nullptr) {
        return result;
    }
    // libcups keeps the position of this walk inside the message, so nothing called from the loop
    // may walk the same message. Collections are messages of their own and do not disturb it.
    for (ipp_attribute_t* attr = ippFirstAttribute(message); attr != nullptr;
         attr = ippNextAttribute(message)) {
        const char* name = ippGetName(attr);
        if (name == nullptr) {
            continue;  // a group separator
        }
        if (groupTag >= 0 && ippGetGroupTag(attr) != static_cast<ipp_tag_t>(groupTag)) {
            continue;
        }
        // The map refuses a name it already holds, so the first value stands. When all groups are
        // read, the same name in two groups counts as a repeat as well.
        if (!result.emplace(name, FromIppAttribute(attr))) {
            PlatformLog("Ipp.FromIppMessage", std::string("attribute sent twice, first kept: ") + name);
        }
    }
    return result;
}

// Adds one attribute to the message under the given group. libcups makes its own copies of the
// data passed here, so value and name need to live only for the call.
void AddToIppMessage(ipp_t* message, int groupTag, const std::string& name, const IppAttributeValue& value)
{
    const auto group = static_cast<ipp_tag_t>(groupTag);
    const IppAttributeValueKind kind = value.Kind();
    const char* attrName = name.c_str();

    // A typed value with an empty array has nothing to send and is written as no-value; an empty
    // Keyword array therefore reads back as NoValue, not Keyword. Unsupported and Unknown keep
    // their own tags. The code below can rely on at least one value.
    if (kind == K::Unsupported || kind == K::Unknown || kind == K::NoValue || value.Count() == 0) {
        ippAddOutOfBand(message, group, value.Count() == 0 && kind != K::Unsupported && kind != K::Unknown
                                            ? IPP_TAG_NOVALUE
                                            : TagOfKind(kind),
                        attrName);
        return;
    }

    // Multi-value kinds without a suitable bulk call add the first value and set the others by
    // index. The ippSet calls get the address of this pointer because libcups may move the
    // attribute when it grows and then updates the pointer.
    ipp_attribute_t* attr = nullptr;
    const int count = static_cast<int>(value.Count());
    switch (kind) {
    case K::Integer:
    case K::Enum: {
        const auto& values = kind == K::Integer ? value.GetIntegerArray() : value.GetEnumArray();
        attr = ippAddIntegers(message, group, TagOfKind(kind), attrName, count, values.data());
        break;
    }
    case K::Boolean: {
        const auto& values = value.GetBooleanArray();
        // std::vector<bool> packs its values and offers no array to point at, so they are spread
        // out to one char each for libcups.
        std::vector<char> flags(values.begin(), values.end());
        attr = ippAddBooleans(message, group, attrName, count, flags.data());
        break;
    }
    case K::OctetString: {
        const auto& values = value.GetOctetStringArray();
        for (int i = 0; i < count; ++i) {
            const auto& octets = values[static_cast<std::size_t>(i)];
            if (i == 0) {
                attr = ippAddOctetString(message, group, attrName, octets.data(), static_cast<int>(octets.size()));
            } else {
                ippSetOctetString(message, &attr, i, octets.data(), static_cast<int>(octets.size()));
            }
        }
        break;
    }
    case K::DateTime: {
        const auto& values = value.GetDateTimeArray();
        for (int i = 0; i < count; ++i) {
            // One buffer per value is enough, because libcups copies the octets during the call.
            ipp_uchar_t octets[11];
            OctetsFromDate(values[static_cast<std::size_t>(i)], octets);
            if (i == 0) {
                attr = ippAddDate(message, group, attrName, octets);
            } else {
                ippSetDate(message, &attr, i, octets);
            }
        }
        break;
    }
    case K::Resolution: {
        const auto& values = value.GetResolutionArray();
        for (int i = 0; i < count; ++i) {
            const auto& res = values[static_cast<std::size_t>(i)];
            // Mirrors UnitOfNumber: a unit other than DotsPerCentimeter is sent as per inch.
            const ipp_res_t units = res.Unit == IppResolutionUnit::DotsPerCentimeter ? IPP_RES_PER_CM : IPP_RES_PER_INCH;
            if (i == 0) {
                attr = ippAddResolution(message, group, attrName, units, res.Width, res.Height);
            } else {
                ippSetResolution(message, &attr, i, units, res.Width, res.Height);
            }
        }
        break;
    }
    case K::RangeOfInteger: {
        const auto& values = value.GetRangeOfIntegerArray();
        for (int i = 0; i < count; ++i) {
            const auto& range = values[static_cast<std::size_t>(i)];
            if (i == 0) {
                attr = ippAddRange(message, group, attrName, range.Start, range.End);
            } else {
                ippSetRange(message, &attr, i, range.Start, range.End);
            }
        }
        break;
    }
    case K::Collection: {
        const auto& values = value.GetCollectionArray();
        for (int i = 0; i < count; ++i) {
            // This reference is released at the end of each pass, and the one libcups took keeps
            // the collection alive inside the message.
            IppPtr member = CollectionToIpp(values[static_cast<std::size_t>(i)]);
            // libcups takes its own reference to the collection.
            if (i == 0) {
                attr = ippAddCollection(message, group, attrName, member.get());
            } else {
                ippSetCollection(message, &attr, i, member.get());
            }
        }
        break;
    }
    case K::TextWithLanguage:
    case K::NameWithLanguage: {
        const auto& values = kind == K::TextWithLanguage ? value.GetTextWithLanguageArray() : value.GetNameWithLanguageArray();
        // front() needs a first value, which the early return for empty arrays ensures.
        const std::string& language = values.front().Language;
        for (int i = 0; i < count; ++i) {
            const auto& text = values[static_cast<std::size_t>(i)];
            if (i == 0) {
                attr = ippAddString(message, group, TagOfKind(kind), attrName,
                                    language.empty() ? nullptr : language.c_str(), text.Value.c_str());
            } else {
                ippSetString(message, &attr, i, text.Value.c_str());
            }
        }
        break;
    }
    default: {
        // The kinds left for the default are the string kinds, so GetStringArray does not throw
        // here.
        const auto& values = value.GetStringArray();
        std::vector<const char*> texts;
        texts.reserve(values.size());
        for (const auto& text : values) {
            // These pointers borrow from the strings inside value, which stay unchanged until the
            // call below has copied them.
            texts.push_back(text.c_str());
        }
        attr = ippAddStrings(message, group, TagOfKind(kind), attrName, count, nullptr, texts.data());
        break;
    }
    }
    (void)attr;
}

// Adds the entries in map order, so the message lists them as they were inserted. Attributes
// already in the message stay, and names are not compared with them.
void AddToIppMessage(ipp_t* message, int groupTag, const IppAttributeMap& attributes)
{
    for (const auto& [name, value] : attributes) {
        AddToIppMessage(message, groupTag, name, value);
    }
}

}  // namespace Platform::Ipp
