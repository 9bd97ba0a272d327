/*
 * Checks the IPP value type, the ordered attribute map and the conversion between that map and the
 * messages of libcups. The conversion tests build a message with AddToIppMessage or the ippAdd
 * functions and read it with FromIppMessage. Some of them send it through Encode and Decode first,
 * so that it passes through real IPP octets, which a test can also alter on the way. Reports about
 * odd input are caught by a log sink that is set just around the read.
 */
#include <gtest/gtest.h>

#include <cups/ipp.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Diagnostics/PlatformLog.h"
#include "Platform/Ipp/IppAttributeValue.h"
#include "Platform/Ipp/IppConversion.h"

using namespace Platform::Ipp;
using K = IppAttributeValueKind;

namespace {

// One value of every kind, as a printer could send it.
IppAttributeMap EveryKind()
{
    IppAttributeMap mediaSize{{"x-dimension", IppAttributeValue::CreateInteger(21000)},
                              {"y-dimension", IppAttributeValue::CreateInteger(29700)}};
    IppAttributeMap mediaCol{{"media-size", IppAttributeValue::CreateCollection(mediaSize)},
                             {"media-type", IppAttributeValue::CreateKeyword("stationery")}};
    IppAttributeMap other{{"media-size", IppAttributeValue::CreateCollection(mediaSize)},
                          {"media-top-margin", IppAttributeValue::CreateInteger(0)}};
    // The letters in front of the names make a lost or moved entry easy to spot. The values sit at
    // edges: the largest integer, a zero octet and an empty string among the octet strings,
    // unequal x and y resolutions, and two collections with different members. The time ends in
    // 300 ms because IPP dateTime counts tenths of a second; a finer fraction could not come back
    // equal.
    return IppAttributeMap{
        {"a-unsupported", IppAttributeValue::CreateUnsupported()},
        {"b-unknown", IppAttributeValue::CreateUnknown()},
        {"c-no-value", IppAttributeValue::CreateNoValue()},
        {"d-integer", IppAttributeValue::CreateIntegerArray({0, -7, 2147483647})},
        {"e-boolean", IppAttributeValue::CreateBooleanArray({true, false})},
        {"f-enum", IppAttributeValue::CreateEnumArray({3, 4, 5})},
        {"g-octet-string", IppAttributeValue::CreateOctetStringArray({{0x00, 0xff, 0x41}, {}})},
        {"h-date-time", IppAttributeValue::CreateDateTime({1765962245000 + 300, -330})},
        {"i-resolution", IppAttributeValue::CreateResolutionArray({{600, 600, IppResolutionUnit::DotsPerInch},
                                                                   {118, 236, IppResolutionUnit::DotsPerCentimeter}})},
        {"j-range", IppAttributeValue::CreateRangeOfIntegerArray({{1, 999}, {-5, 5}})},
        {"k-collection", IppAttributeValue::CreateCollectionArray({mediaCol, other})},
        {"l-text-lang", IppAttributeValue::CreateTextWithLanguageArray({{"de", "Drucker"}, {"de", "Zweiter"}})},
        {"m-name-lang", IppAttributeValue::CreateNameWithLanguage({"fr", "Imprimante"})},
        {"n-text", IppAttributeValue::CreateTextWithoutLanguage("Text & <more>")},
        {"o-name", IppAttributeValue::CreateNameWithoutLanguageArray({"one", "two"})},
        {"p-keyword", IppAttributeValue::CreateKeywordArray({"one-sided", "two-sided-long-edge"})},
        {"q-uri", IppAttributeValue::CreateUri("ipp://127.0.0.1:631/ipp/print")},
        {"r-uri-scheme", IppAttributeValue::CreateUriSchema("ipps")},
        {"s-charset", IppAttributeValue::CreateCharset("utf-8")},
        {"t-language", IppAttributeValue::CreateNaturalLanguage("en-us")},
        {"u-mime", IppAttributeValue::CreateMimeMediaArray({"application/pdf", "image/pwg-raster"})},
    };
}

// Deleting the message also frees its attributes, so attribute pointers taken from it must not be
// used afterwards.
struct IppDeleter
{
    void operator()(ipp_t* ipp) const { ippDelete(ipp); }
};
using IppPtr = std::unique_ptr<ipp_t, IppDeleter>;

// The IPP octets of the message, as a printer sends them.
std::vector<ipp_uchar_t> Encode(ipp_t* message)
{
    std::vector<ipp_uchar_t> bytes;
    auto write = [](void* context, ipp_uchar_t* buffer, size_t length) -> ssize_t {
        auto* out = static_cast<std::vector<ipp_uchar_t>*>(context);
        out->insert(out->end(), buffer, buffer + length);
        return static_cast<ssize_t>(length);
    };
    // Writing works as a state machine that resumes from the state of the message; idle makes it
    // start at the header. IPP_STATE_DATA at the end means that the whole message has been
    // written.
    ippSetState(message, IPP_STATE_IDLE);
    EXPECT_EQ(ippWriteIO(&bytes, write, 1, nullptr, message), IPP_STATE_DATA);
    return bytes;
}

// The message that the octets decode to.
IppPtr Decode(const std::vector<ipp_uchar_t>& bytes)
{
    struct Reader
    {
        const std::vector<ipp_uchar_t>* Bytes;
        size_t Position = 0;
    } reader{&bytes};
    auto read = [](void* context, ipp_uchar_t* buffer, size_t length) -> ssize_t {
        auto* r = static_cast<Reader*>(context);
        // Never hands out more than is left. Once the octets are used up it returns 0, the end of
        // the data, so a message cut short fails the state check below instead of reading past the
        // vector.
        const size_t n = std::min(length, r->Bytes->size() - r->Position);
        std::memcpy(buffer, r->Bytes->data() + r->Position, n);
        r->Position += n;
        return static_cast<ssize_t>(n);
    };
    IppPtr decoded(ippNew());
    EXPECT_EQ(ippReadIO(&reader, read, 1, nullptr, decoded.get()), IPP_STATE_DATA);
    return decoded;
}

// Encodes the message as IPP octets and decodes it again, as a printer's
// answer travels.
IppPtr OverTheWire(ipp_t* message) { return Decode(Encode(message)); }

}  // namespace

TEST(IppAttributeValueTest, GettersReadOnlyTheirOwnKind)
{
    const auto keyword = IppAttributeValue::CreateKeywordArray({"a", "b"});
    EXPECT_EQ(keyword.GetKeywordArray(), (std::vector<std::string>{"a", "b"}));
    // GetStringArray reads a keyword too, while the getter of another string kind, such as text,
    // refuses it below.
    EXPECT_EQ(keyword.GetStringArray().size(), 2U);
    EXPECT_THROW(keyword.GetIntegerArray(), IppValueKindError);
    EXPECT_THROW(keyword.GetTextWithoutLanguageArray(), IppValueKindError);

    const auto enums = IppAttributeValue::CreateEnumArray({3, 4});
    EXPECT_EQ(enums.GetEnumArray(), (std::vector<std::int32_t>{3, 4}));
    // Enums hold the same 32-bit numbers as integers, yet the kinds are kept apart, so a caller
    // has to ask for the right one.
    EXPECT_THROW(enums.GetIntegerArray(), IppValueKindError);
    EXPECT_THROW(enums.GetStringArray(), IppValueKindError);

    try {
        IppAttributeValue::CreateResolution({300, 300, IppResolutionUnit::DotsPerInch}).GetKeywordArray();
        FAIL() << "no error";
    } catch (const IppValueKindError& e) {
        // The message names the kind held first and then the kind asked for.
        EXPECT_STREQ(e.what(), "IppAttributeValue of kind Resolution read as Keyword");
    }

    // These three kinds carry no values, so the count is 0 and reading them as keywords throws
    // instead of giving an empty list.
    for (const auto& value : {IppAttributeValue::CreateUnsupported(), IppAttributeValue::CreateUnknown(),
                              IppAttributeValue::CreateNoValue()}) {
        EXPECT_EQ(value.Count(), 0U);
        EXPECT_THROW(value.GetKeywordArray(), IppValueKindError);
    }
    EXPECT_EQ(IppAttributeValue().Kind(), K::Unsupported);
}

TEST(IppAttributeValueTest, KindNamesFollowTheNumbers)
{
    EXPECT_EQ(ToString(K::Unsupported), "Unsupported");
    EXPECT_EQ(ToString(K::Integer), "Integer");
    EXPECT_EQ(ToString(K::Collection), "Collection");
    EXPECT_EQ(ToString(K::Keyword), "Keyword");
    EXPECT_EQ(ToString(K::MimeMediaType), "MimeMediaType");
    EXPECT_EQ(static_cast<int>(K::MimeMediaType), 20);
    // A number outside the enumeration must give a name as well, not a read beyond the known
    // names.
    EXPECT_EQ(ToString(static_cast<K>(99)), "Unknown");
    EXPECT_EQ(ToString(IppResolutionUnit::DotsPerCentimeter), "DotsPerCentimeter");
}

TEST(IppAttributeMapTest, KeepsInsertionOrderAndUniqueNames)
{
    IppAttributeMap map;
    EXPECT_TRUE(map.emplace("z-last-name", IppAttributeValue::CreateInteger(1)));
    EXPECT_TRUE(map.emplace("a-first-name", IppAttributeValue::CreateInteger(2)));
    EXPECT_TRUE(map.emplace("m-middle", IppAttributeValue::CreateInteger(3)));
    // A second emplace of the same name changes nothing and returns false, so the value stays 2,
    // not 9.
    EXPECT_FALSE(map.emplace("a-first-name", IppAttributeValue::CreateInteger(9)));
    EXPECT_EQ(map.at("a-first-name").GetIntegerArray().front(), 2);

    // Replacing keeps the position.
    EXPECT_TRUE(map.insert_or_assign("z-last-name", IppAttributeValue::CreateKeyword("x")));
    std::vector<std::string> names;
    for (const auto& [name, value] : map) {
        names.push_back(name);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"z-last-name", "a-first-name", "m-middle"}));
    EXPECT_EQ(map.at("z-last-name").Kind(), K::Keyword);

    EXPECT_TRUE(map.erase("z-last-name"));
    EXPECT_FALSE(map.erase("z-last-name"));
    EXPECT_EQ(map.begin()->first, "a-first-name");
    EXPECT_EQ(map.at("m-middle").GetIntegerArray().front(), 3);  // index rebuilt
    // A missing name gives a null pointer from find but an exception from at.
    EXPECT_EQ(map.find("z-last-name"), nullptr);
    EXPECT_THROW(map.at("z-last-name"), std::out_of_range);
}

// A printer's whole answer has well over a hundred attributes, its collections
// a handful: lookups, replacement and removal agree at every size the map
// passes through, growing and shrinking, and a copy reads like its original.
TEST(IppAttributeMapTest, LookupsHoldAtEverySizeGrowingAndShrinking)
{
    IppAttributeMap map;
    auto name = [](int i) { return "attribute-with-a-long-name-" + std::to_string(i); };
    for (int i = 0; i < 60; ++i) {
        ASSERT_TRUE(map.emplace(name(i), IppAttributeValue::CreateInteger(i)));
        // Tries again a name that is already there, at i = 59 for instance number 29. Had the -1
        // been stored, the loop below would find it in place of j.
        ASSERT_FALSE(map.emplace(name(i / 2), IppAttributeValue::CreateInteger(-1))) << i;
        for (int j = 0; j <= i; ++j) {
            ASSERT_NE(map.find(name(j)), nullptr) << i << " " << j;
            ASSERT_EQ(map.at(name(j)).GetIntegerArray().front(), j);
        }
        ASSERT_EQ(map.find(name(i + 1)), nullptr);
    }
    // The copy is taken while the map holds 60 entries and must find them by itself.
    const IppAttributeMap copy = map;
    EXPECT_TRUE(copy == map);
    EXPECT_EQ(copy.at(name(59)).GetIntegerArray().front(), 59);

    // True means that an existing entry was replaced, unlike std::map, where true means inserted.
    // The entry keeps its place, number 30 from the front.
    EXPECT_TRUE(map.insert_or_assign(name(30), IppAttributeValue::CreateKeyword("replaced")));
    EXPECT_EQ(std::next(map.begin(), 30)->first, name(30));
    for (int i = 0; i < 60; i += 2) {
        ASSERT_TRUE(map.erase(name(i)));
        ASSERT_EQ(map.find(name(i)), nullptr);
        // The odd names are never erased, so they must be found after each removal, although the
        // entries behind the gap have moved up.
        for (int j = 1; j < 60; j += 2) {
            ASSERT_NE(map.find(name(j)), nullptr) << i << " " << j;
        }
    }
    EXPECT_EQ(map.size(), 30u);
    EXPECT_EQ(map.begin()->first, name(1));
    // Number 0 was erased above, so this adds a new entry: the result is false and the entry goes
    // to the end, not back to its old place at the front.
    EXPECT_FALSE(map.insert_or_assign(name(0), IppAttributeValue::CreateInteger(0)));
    EXPECT_EQ(std::prev(map.end())->first, name(0));
}

TEST(IppConversionTest, EveryKindSurvivesTheWireInOrder)
{
    const IppAttributeMap original = EveryKind();
    // A request made this way already holds a charset and a language in the operation group.
    // Reading just the printer group keeps them out, so the sizes can be equal.
    IppPtr message(ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES));
    AddToIppMessage(message.get(), IPP_TAG_PRINTER, original);
    IppPtr decoded = OverTheWire(message.get());

    const IppAttributeMap back = FromIppMessage(decoded.get(), IPP_TAG_PRINTER);
    // Stops the test on a difference, since the loop below steps through both maps together and
    // would run past the end of a shorter one.
    ASSERT_EQ(back.size(), original.size());
    auto it = back.begin();
    for (const auto& [name, value] : original) {
        ASSERT_EQ(it->first, name);
        EXPECT_EQ(it->second.Kind(), value.Kind()) << name;
        EXPECT_TRUE(it->second == value) << name;
        ++it;
    }
}

TEST(IppConversionTest, GroupFilterAndRepeatedNames)
{
    IppPtr message(ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES));
    // The request already has this attribute, so it is there twice; the count over the groups
    // below still finds it once.
    ippAddString(message.get(), IPP_TAG_OPERATION, IPP_TAG_CHARSET, "attributes-charset", nullptr, "utf-8");
    ippAddInteger(message.get(), IPP_TAG_PRINTER, IPP_TAG_INTEGER, "copies-default", 1);
    ippAddInteger(message.get(), IPP_TAG_PRINTER, IPP_TAG_INTEGER, "copies-default", 2);
    // This tag has no kind of its own, so it is read as Unknown and reported. The no-value tag on
    // the next line has one and is read without a report.
    ippAddOutOfBand(message.get(), IPP_TAG_PRINTER, IPP_TAG_NOTSETTABLE, "odd-out-of-band");
    ippAddOutOfBand(message.get(), IPP_TAG_PRINTER, IPP_TAG_NOVALUE, "output-bin-supported");

    std::vector<std::string> reports;
    Platform::SetPlatformLogSink([&reports](std::string_view function, std::string_view reason) {
        reports.push_back(std::string(function) + ": " + std::string(reason));
    });
    const IppAttributeMap printer = FromIppMessage(message.get(), IPP_TAG_PRINTER);
    // The sink refers to the local list, so it is removed before the list goes out of scope. It
    // also keeps the reads further down out of the reports.
    Platform::SetPlatformLogSink(nullptr);
    EXPECT_EQ(reports, (std::vector<std::string>{
                           "Ipp.FromIppMessage: attribute sent twice, first kept: copies-default",
                           "Ipp.FromIppAttribute: value tag not-settable of odd-out-of-band read as Unknown"}));
    EXPECT_FALSE(printer.contains("attributes-charset"));
    EXPECT_EQ(printer.at("copies-default").GetIntegerArray(), std::vector<std::int32_t>{1});
    EXPECT_EQ(printer.at("odd-out-of-band").Kind(), K::Unknown);
    EXPECT_EQ(printer.at("output-bin-supported").Kind(), K::NoValue);
    // Every group: the two operation attributes of the request and three printer ones.
    EXPECT_EQ(FromIppMessage(message.get()).size(), 5U);
    // Without a message the result is an empty map, not an error.
    EXPECT_TRUE(FromIppMessage(nullptr).empty());
}

TEST(IppConversionTest, EmptyArrayGoesOutAsNoValue)
{
    IppPtr message(ippNew());
    // An IPP attribute cannot be sent with zero values, so the empty list goes out as the
    // out-of-band no-value. The kind is lost on the way: Keyword comes back as NoValue.
    AddToIppMessage(message.get(), IPP_TAG_JOB, "media-type", IppAttributeValue::CreateKeywordArray({}));
    const IppAttributeMap back = FromIppMessage(message.get());
    EXPECT_EQ(back.at("media-type").Kind(), K::NoValue);
}

// A printer's dateTime is civil time at the printer's offset; the instant read
// from it must not depend on the time zone of the process that reads it.
TEST(IppConversionTest, DateTimeReadsTheSameInAnyTimeZone)
{
    const char* saved = std::getenv("TZ");
    // Copied at once, because setenv below may invalidate the pointer that getenv returned.
    const std::string savedZone = saved != nullptr ? saved : "";
    const struct
    {
        const char* Name;
        // The octets are the year in two, high one first, then month, day, hour, minute, second,
        // tenths of a second, the sign, and the hours and minutes of the offset. 0x07E9 is 2025
        // and 3 tenths are 300 ms. In the west row 03:34 at -05:30 is 09:04 UTC, with an offset of
        // -330 minutes; in the east row 18:04 at +09:00 is 09:04 as well, with 540.
        ipp_uchar_t Octets[11];
        IppDateTime Expected;
    } cases[] = {
        // 2025-12-17 09:04:05.3 UTC
        {"utc", {0x07, 0xE9, 12, 17, 9, 4, 5, 3, '+', 0, 0}, {1765962245300, 0}},
        // the same instant written at -05:30 and at +09:00
        {"west", {0x07, 0xE9, 12, 17, 3, 34, 5, 3, '-', 5, 30}, {1765962245300, -330}},
        {"east", {0x07, 0xE9, 12, 17, 18, 4, 5, 3, '+', 9, 0}, {1765962245300, 540}},
        // 2024-02-29 00:00:00 UTC
        {"leap day", {0x07, 0xE8, 2, 29, 0, 0, 0, 0, '+', 0, 0}, {1709164800000, 0}},
    };
    // The rows are repeated in zones on both sides of UTC. tzset makes the C library take up the
    // changed TZ before a time is converted.
    for (const char* zone : {"UTC", "America/New_York", "Asia/Tokyo"}) {
        ::setenv("TZ", zone, 1);
        ::tzset();
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(zone) + ": " + c.Name);
            IppPtr message(ippNew());
            ippAddDate(message.get(), IPP_TAG_PRINTER, "printer-current-time", c.Octets);
            const IppAttributeMap read = FromIppMessage(message.get(), IPP_TAG_PRINTER);
            EXPECT_EQ(read.at("printer-current-time").GetDateTimeArray(), std::vector<IppDateTime>{c.Expected});
        }
        // A value written and read again keeps its instant and offset.
        IppPtr message(ippNew());
        // The writing side is checked in each zone too, so that a dependence on local time cannot
        // cancel out between the rows above.
        AddToIppMessage(message.get(), IPP_TAG_PRINTER, "printer-current-time",
                        IppAttributeValue::CreateDateTime({1765962245300, -330}));
        EXPECT_EQ(FromIppMessage(message.get()).at("printer-current-time").GetDateTimeArray(),
                  (std::vector<IppDateTime>{{1765962245300, -330}}))
            << zone;
    }
    // An unset TZ is not the same as an empty one, so it is removed again instead of being set to
    // an empty string.
    if (saved != nullptr) {
        ::setenv("TZ", savedZone.c_str(), 1);
    } else {
        ::unsetenv("TZ");
    }
    ::tzset();
}

// The units octet of a resolution comes from the printer: only 3 (dpi) and 4
// (dpcm) name a unit; any other makes the value one of unknown kind.
TEST(IppConversionTest, ResolutionUnitsOutsideDpiAndDpcmReadAsUnknown)
{
    const struct
    {
        ipp_uchar_t Units;
        IppAttributeValueKind Kind;
        // Compared only where the kind is Resolution; the other rows leave it at its zero value.
        IppResolutionUnit Unit;
    } cases[] = {
        {3, K::Resolution, IppResolutionUnit::DotsPerInch},
        {4, K::Resolution, IppResolutionUnit::DotsPerCentimeter},
        {0, K::Unknown, {}},
        {5, K::Unknown, {}},
        {0xff, K::Unknown, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.Units));
        IppPtr message(ippNew());
        ipp_attribute_t* attr = ippAddResolution(message.get(), IPP_TAG_PRINTER,
                                                 "printer-resolution-supported", IPP_RES_PER_INCH, 600, 300);
        // Setting element 1 of an attribute with one value adds a second one. The attribute may
        // have to move to grow, which is why its pointer is passed by address.
        ippSetResolution(message.get(), &attr, 1, IPP_RES_PER_INCH, 1200, 1200);
        // The message ends with the second value (x, y, units) and the end tag;
        // the units octet of that value is the one before the end tag.
        std::vector<ipp_uchar_t> bytes = Encode(message.get());
        ASSERT_EQ(bytes.back(), IPP_TAG_END);
        // A resolution ends in x with 4 octets, y with 4 and the units with 1, so the units stand
        // right before the end tag. Changing the octet here gives the reader units that a printer
        // might send.
        bytes[bytes.size() - 2] = c.Units;

        std::vector<std::string> reports;
        Platform::SetPlatformLogSink(
            [&reports](std::string_view, std::string_view reason) { reports.emplace_back(reason); });
        // The decoded message is a temporary and is gone after this statement, so the map must
        // hold its own copies of names and values.
        const IppAttributeMap read = FromIppMessage(Decode(bytes).get(), IPP_TAG_PRINTER);
        Platform::SetPlatformLogSink(nullptr);
        const IppAttributeValue& value = read.at("printer-resolution-supported");
        ASSERT_EQ(value.Kind(), c.Kind);
        if (c.Kind == K::Resolution) {
            // The units belong to each value: with octet 4 the first value stays in dots per inch
            // and the second is in dots per centimetre. In the Unknown rows the first value is
            // just as good, yet the one bad octet makes the whole attribute Unknown, with a single
            // report.
            EXPECT_EQ(value.GetResolutionArray(),
                      (std::vector<IppResolution>{{600, 300, IppResolutionUnit::DotsPerInch},
                                                  {1200, 1200, c.Unit}}));
            EXPECT_TRUE(reports.empty());
        } else {
            EXPECT_EQ(reports, std::vector<std::string>{"resolution units " + std::to_string(c.Units) +
                                                        " of printer-resolution-supported read as Unknown"});
        }
    }
}
