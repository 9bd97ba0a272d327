/*
 * Checks how DevCapsUtil reads printer attributes and edits a PrintDeviceCapabilities document.
 * The reading tests share one attribute map and separate three outcomes: a list of values, an
 * empty list, and an AttributeCastError when the kind holds values of another type. The XML tests
 * build small documents from a body string, let DevCapsUtil change them in place, and then compare
 * child names, namespaces or the whole text. Whitespace counts as nodes there, so the line breaks
 * inside the literals are part of the test data.
 */
#include <gtest/gtest.h>

#include "Platform/Ipp/IppAttributeValue.h"
#include "Platform/Xml/XmlDocument.h"
#include "Tasks/Ipp/DevCapsUtil.h"
#include "Tasks/Ipp/PrintSchema.h"

using namespace Platform::Ipp;
using Platform::Xml::XmlDocument;
using Tasks::AttributeCastError;
using Tasks::DevCapsUtil;
using Tasks::PrintSchema;

namespace {

// Gives the reading tests one map that covers plain, list, structured and out-of-band kinds.
// Several tests rely on a given name having a given kind, so changing the kind of an entry here
// can turn an expected throw into an empty list or the other way round.
IppAttributeMap PrinterAttributes()
{
    // Media dimensions in IPP count hundredths of a millimetre, so 21000 by 29700 is the 210 by
    // 297 mm of A4.
    IppAttributeMap a4{{"x-dimension", IppAttributeValue::CreateInteger(21000)},
                       {"y-dimension", IppAttributeValue::CreateInteger(29700)}};
    // A collection inside a collection, so that a read can go down two levels: media-col-database,
    // then media-size, then y-dimension.
    IppAttributeMap entry{{"media-size", IppAttributeValue::CreateCollection(a4)},
                          {"media-top-margin", IppAttributeValue::CreateInteger(423)}};
    return IppAttributeMap{
        {"output-bin-supported", IppAttributeValue::CreateNoValue()},
        {"finishings-supported", IppAttributeValue::CreateUnsupported()},
        {"sides-default", IppAttributeValue::CreateUnknown()},
        {"copies-default", IppAttributeValue::CreateInteger(1)},
        {"print-quality-supported", IppAttributeValue::CreateEnumArray({3, 4, 5})},
        {"smi7316-bi-direction-supported", IppAttributeValue::CreateBooleanArray({true, false})},
        {"printer-resolution-supported",
         IppAttributeValue::CreateResolutionArray({{300, 300, IppResolutionUnit::DotsPerInch},
                                                   {600, 600, IppResolutionUnit::DotsPerInch}})},
        {"copies-supported", IppAttributeValue::CreateRangeOfInteger({1, 999})},
        {"media-col-database", IppAttributeValue::CreateCollectionArray({entry, entry})},
        {"printer-make-and-model", IppAttributeValue::CreateTextWithLanguage({"en", "Printer & Co"})},
        {"printer-name", IppAttributeValue::CreateNameWithLanguage({"de", "Drucker"})},
        {"printer-info", IppAttributeValue::CreateTextWithoutLanguage("info")},
        {"printer-location", IppAttributeValue::CreateNameWithoutLanguage("room")},
        {"media-type-supported", IppAttributeValue::CreateKeywordArray({"stationery", "envelope"})},
        {"document-format-supported", IppAttributeValue::CreateMimeMediaArray({"application/pdf", "image/urf"})},
        {"printer-current-time", IppAttributeValue::CreateDateTime({0, 0})},
        {"printer-uri-supported", IppAttributeValue::CreateUri("ipp://127.0.0.1/ipp/print")},
        {"printer-firmware-version", IppAttributeValue::CreateOctetString({1, 2})},
        {"uri-authentication-supported", IppAttributeValue::CreateUriSchema("none")},
        {"charset-configured", IppAttributeValue::CreateCharset("utf-8")},
        {"natural-language-configured", IppAttributeValue::CreateNaturalLanguage("en")},
    };
}

}  // namespace

TEST(DevCapsUtilTest, PresenceFollowsTheKind)
{
    const IppAttributeMap attributes = PrinterAttributes();
    // The first three names are keys of the map, but their values are no-value, unsupported and
    // unknown. They must count as absent just like the name that has no entry, so finding the key
    // is not enough to call an attribute present.
    const struct
    {
        const char* Name;
        bool Present;
    } cases[] = {
        {"output-bin-supported", false},  {"finishings-supported", false}, {"sides-default", false},
        {"missing-attribute", false},     {"copies-default", true},        {"printer-current-time", true},
        {"printer-uri-supported", true},  {"printer-firmware-version", true},
        {"media-col-database", true},     {"printer-make-and-model", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DevCapsUtil::ContainsAttributes(attributes, c.Name), c.Present) << c.Name;
    }
    // The cast names the pointer type, since a bare nullptr would fit both a raw and a shared
    // pointer. A missing map and an empty one both answer false rather than fail.
    EXPECT_FALSE(DevCapsUtil::ContainsAttributes(static_cast<const IppAttributeMap*>(nullptr), "copies-default"));
    EXPECT_FALSE(DevCapsUtil::ContainsAttributes(std::shared_ptr<const IppAttributeMap>(), "copies-default"));
    EXPECT_FALSE(DevCapsUtil::ContainsAttributes(IppAttributeMap(), "copies-default"));
}

TEST(DevCapsUtilTest, TypedReadsGiveTheKindsValues)
{
    const IppAttributeMap a = PrinterAttributes();
    EXPECT_EQ(DevCapsUtil::GetAttributeValue<std::int32_t>(a, "copies-default"), std::vector<std::int32_t>{1});
    // Enum values come back as their plain integers, through the same element type as the integer
    // kind.
    EXPECT_EQ(DevCapsUtil::GetAttributeValue<std::int32_t>(a, "print-quality-supported"),
              (std::vector<std::int32_t>{3, 4, 5}));
    EXPECT_EQ(DevCapsUtil::GetAttributeValue<bool>(a, "smi7316-bi-direction-supported"),
              (std::vector<bool>{true, false}));
    EXPECT_EQ(DevCapsUtil::GetAttributeValue<IppResolution>(a, "printer-resolution-supported").size(), 2U);
    // A single range is a list of one element and is not expanded into the numbers it spans.
    EXPECT_EQ(DevCapsUtil::GetAttributeValue<IppIntegerRange>(a, "copies-supported"),
              (std::vector<IppIntegerRange>{{1, 999}}));
    // Only the text is returned for the kinds with a language; the "en" of the value is dropped.
    // The same goes for "de" in the name that follows.
    EXPECT_EQ(DevCapsUtil::GetAttributeValue<std::string>(a, "printer-make-and-model"),
              std::vector<std::string>{"Printer & Co"});
    EXPECT_EQ(DevCapsUtil::GetAttributeValue<std::string>(a, "printer-name"), std::vector<std::string>{"Drucker"});
    EXPECT_EQ(DevCapsUtil::GetAttributeValue<std::string>(a, "printer-info"), std::vector<std::string>{"info"});
    EXPECT_EQ(DevCapsUtil::GetAttributeValue<std::string>(a, "printer-location"), std::vector<std::string>{"room"});
    EXPECT_EQ(DevCapsUtil::GetAttributeValue<std::string>(a, "media-type-supported"),
              (std::vector<std::string>{"stationery", "envelope"}));
    EXPECT_EQ(DevCapsUtil::GetAttributeValue<std::string>(a, "document-format-supported"),
              (std::vector<std::string>{"application/pdf", "image/urf"}));

    // A collection's members read the same way.
    const auto database = DevCapsUtil::GetAttributeValue<IppAttributeMap>(a, "media-col-database");
    // The size is asserted before the element is used, because indexing an empty vector is
    // undefined. The single media-size collection is likewise wrapped in a list of one, so the
    // walk is database[0], size[0], then 29700.
    ASSERT_EQ(database.size(), 2U);
    const auto size = DevCapsUtil::GetAttributeValue<IppAttributeMap>(database[0], "media-size");
    ASSERT_EQ(size.size(), 1U);
    EXPECT_EQ(DevCapsUtil::GetAttributeValue<std::int32_t>(size[0], "y-dimension"), std::vector<std::int32_t>{29700});

    // Absent, out-of-band and the kinds without a list read as empty, whatever
    // the element type.
    for (const char* name : {"missing-attribute", "output-bin-supported", "printer-current-time",
                             "printer-uri-supported", "printer-firmware-version", "uri-authentication-supported",
                             "charset-configured", "natural-language-configured"}) {
        // printer-current-time, printer-uri-supported and printer-firmware-version count as
        // present for ContainsAttributes and still read as empty here. An empty list therefore
        // does not prove that the attribute is absent.
        EXPECT_TRUE(DevCapsUtil::GetAttributeValue<std::string>(a, name).empty()) << name;
        EXPECT_TRUE(DevCapsUtil::GetAttributeValue<std::int32_t>(a, name).empty()) << name;
    }
    EXPECT_TRUE(DevCapsUtil::GetAttributeValue<std::int32_t>(static_cast<const IppAttributeMap*>(nullptr),
                                                             "copies-default").empty());
}

TEST(DevCapsUtilTest, ReadingTheWrongElementTypeIsAnError)
{
    const IppAttributeMap a = PrinterAttributes();
    // These kinds do hold a list, so asking for another element type throws instead of giving an
    // empty result. No conversion is tried: the integer 1 does not become the text "1", nor the
    // range 1 to 1.
    EXPECT_THROW(DevCapsUtil::GetAttributeValue<std::string>(a, "printer-resolution-supported"), AttributeCastError);
    EXPECT_THROW(DevCapsUtil::GetAttributeValue<std::int32_t>(a, "media-type-supported"), AttributeCastError);
    EXPECT_THROW(DevCapsUtil::GetAttributeValue<std::string>(a, "copies-default"), AttributeCastError);
    EXPECT_THROW(DevCapsUtil::GetAttributeValue<IppIntegerRange>(a, "copies-default"), AttributeCastError);
    EXPECT_THROW(DevCapsUtil::GetAttributeValue<bool>(a, "print-quality-supported"), AttributeCastError);
    EXPECT_THROW(DevCapsUtil::GetAttributeValue<IppAttributeMap>(a, "printer-make-and-model"), AttributeCastError);
    try {
        DevCapsUtil::GetAttributeValue<std::int32_t>(a, "media-type-supported");
    } catch (const AttributeCastError& e) {
        // The text names the attribute, its actual kind and the requested element type, in that
        // order. That this read throws is already checked above, so only the wording is at stake
        // here.
        EXPECT_STREQ(e.what(), "Cannot read IPP attribute media-type-supported of kind Keyword as integers");
    }
}

TEST(DevCapsUtilTest, FirstOrTakesTheFirstOrTheFallback)
{
    EXPECT_EQ(DevCapsUtil::FirstOr(std::vector<std::int32_t>{}, 7), 7);
    EXPECT_EQ(DevCapsUtil::FirstOr(std::vector<std::int32_t>{4, 5}, 7), 4);
    EXPECT_EQ(DevCapsUtil::FirstOr(std::vector<std::string>{}, std::string("na_letter_8.5x11in")),
              "na_letter_8.5x11in");
    // The fallback is the opposite of the element, so the result shows that a stored false is
    // returned and not mistaken for a missing value.
    EXPECT_EQ(DevCapsUtil::FirstOr(std::vector<bool>{false}, true), false);
}

namespace {

// Prefix bindings handed to the XPath calls. XPath resolves prefixes from these and not from the
// text of the document, which is why qvpsk can be used in a query although Pdc does not declare
// it.
std::string Declarations()
{
    return "xmlns:psk='" + PrintSchema::PRINT_TICKET_SCHEMA + "' xmlns:psf2='" + PrintSchema::PRINT_SCHEMA_FLAMEWORK_V2 +
           "' xmlns:qvpsk='" + PrintSchema::QVPRINT_TICKET_SCHEMA + "'";
}

// Wraps the body in a root element that declares psf2 and psk only. The body is pasted in as it
// stands, so it must be well-formed and use no other prefix unless it declares it itself.
XmlDocument Pdc(const std::string& body)
{
    return XmlDocument::Parse("<psf2:PrintDeviceCapabilities xmlns:psf2=\"" + PrintSchema::PRINT_SCHEMA_FLAMEWORK_V2 +
                              "\" xmlns:psk=\"" + PrintSchema::PRINT_TICKET_SCHEMA + "\">" + body +
                              "</psf2:PrintDeviceCapabilities>");
}

// Lists direct children with their prefixes. Whitespace between elements appears as "#text", which
// lets a test see blank lines that were left or removed.
std::vector<std::string> ChildNames(const Platform::Xml::XmlNode& node)
{
    std::vector<std::string> names;
    for (const auto& child : node.ChildNodes()) {
        names.push_back(child.NodeName());
    }
    return names;
}

}  // namespace

TEST(DevCapsUtilTest, FeatureBaseNodeIsTheEmptiedFeature)
{
    XmlDocument pdc = Pdc("<psk:JobOutputBin psf2:psftype=\"Feature\">\n  <psk:Option/>\n  <psk:Option/>\n"
                          "</psk:JobOutputBin><psk:PageScaling psf2:psftype=\"Feature\"/>");
    // The path selects what lies below the feature, yet the result is the feature itself with its
    // attributes kept. The line breaks around the two options must go too, or HasChildNodes would
    // still be true.
    const auto feature = DevCapsUtil::GetFeatureBaseNode(pdc, "//psk:JobOutputBin//*", Declarations());
    ASSERT_TRUE(feature);
    EXPECT_EQ(feature.NodeName(), "psk:JobOutputBin");
    EXPECT_FALSE(feature.HasChildNodes());
    EXPECT_EQ(feature.GetAttribute("psf2:psftype"), "Feature");

    // Taken after the successful call, so the later comparison covers just the two lookups that
    // find nothing.
    const std::string before = pdc.GetXml();
    // PageScaling exists but has nothing below it, so the path matches no node and the result is
    // empty, the same as for the feature that is missing altogether.
    EXPECT_FALSE(DevCapsUtil::GetFeatureBaseNode(pdc, "//psk:PageScaling//*", Declarations()));
    EXPECT_FALSE(DevCapsUtil::GetFeatureBaseNode(pdc, "//psk:JobInputBin//*", Declarations()));
    EXPECT_EQ(pdc.GetXml(), before);
    EXPECT_EQ(DevCapsUtil::GetFeatureParentNode(pdc).LocalName(), "PrintDeviceCapabilities");
    // A prefix without a binding is an error in the expression, not a search without matches.
    EXPECT_THROW(DevCapsUtil::GetFeatureBaseNode(pdc, "//undeclared:Feature//*", Declarations()),
                 Platform::Xml::XmlException);
}

TEST(DevCapsUtilTest, NotSupportedMarkerListsEachKeywordOnce)
{
    XmlDocument pdc = Pdc("<psk:PageScaling/>");
    // The document already has psk:PageScaling. The marker gets its own entry in the qvpsk
    // namespace, and the marker itself is appended as the last child of the root.
    DevCapsUtil::AddNotSupportedFeatureOption(pdc, "PageScaling");
    const auto root = pdc.DocumentElement();
    const auto marker = root.LastChild();
    EXPECT_EQ(marker.LocalName(), "JobAttributesNotSupportFeatures");
    EXPECT_EQ(marker.NamespaceUri(), PrintSchema::QVPRINT_TICKET_SCHEMA);
    EXPECT_EQ(ChildNames(marker), std::vector<std::string>{"qvpsk:PageScaling"});

    DevCapsUtil::AddNotSupportedFeatureOption(pdc, "PageScaling");
    DevCapsUtil::AddNotSupportedFeatureOption(pdc, "JobOutputBin");
    // The node handle was taken before the two later calls and still shows their result, so it
    // refers to the live tree. The repeated keyword adds nothing and the new one joins the
    // existing marker.
    EXPECT_EQ(ChildNames(marker), (std::vector<std::string>{"qvpsk:PageScaling", "qvpsk:JobOutputBin"}));
    EXPECT_EQ(pdc.SelectNodesNS("//qvpsk:JobAttributesNotSupportFeatures", Declarations()).size(), 1U);
    EXPECT_EQ(marker.LastChild().NamespaceUri(), PrintSchema::QVPRINT_TICKET_SCHEMA);

    // A document without a root element has no place for the marker, so the call throws; the type
    // of the exception is left open.
    XmlDocument empty;
    EXPECT_ANY_THROW(DevCapsUtil::AddNotSupportedFeatureOption(empty, "PageScaling"));
}

TEST(DevCapsUtilTest, InvalidCombinationsGoWithTheirBlankLines)
{
    XmlDocument pdc = Pdc("\n  <psk:JobOutputBin><psk:Option/></psk:JobOutputBin>\n\n"
                          "  <psf2:InvalidCombination><psk:A/></psf2:InvalidCombination>\n\n"
                          "  <psf2:InvalidCombination><psk:B/></psf2:InvalidCombination>\n\n"
                          "  <psf2:InvalidCombination><psk:C/></psf2:InvalidCombination>\n\n"
                          "  <psf2:InvalidCombination/>\n");
    DevCapsUtil::DeleteDefaultPdcInvalidCombinationNode(pdc);
    const auto root = pdc.DocumentElement();
    // Four combinations go in and one stays, with a single text node on either side of it. The
    // feature and the whitespace before it are untouched.
    EXPECT_EQ(ChildNames(root), (std::vector<std::string>{"#text", "psk:JobOutputBin", "#text",
                                                          "psf2:InvalidCombination", "#text"}));
    EXPECT_EQ(root.ChildNodes()[2].NodeValue(), "\n\n  ");

    // Blank lines alone are no reason to edit: without a combination the document must stay the
    // same, trailing line breaks included.
    XmlDocument without = Pdc("<psk:JobOutputBin/>\n\n\n\n");
    const std::string before = without.GetXml();
    DevCapsUtil::DeleteDefaultPdcInvalidCombinationNode(without);
    EXPECT_EQ(without.GetXml(), before);
}
