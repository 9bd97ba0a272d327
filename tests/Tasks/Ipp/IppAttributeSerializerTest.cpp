/*
 * Checks the XML dump that IppAttributeSerializer makes of an attribute map, both as a string and
 * as a file. Most tests parse the dump again and pick values out by XPath, starting from the
 * record of one attribute key. Plain values are compared as strings, structured ones as records
 * nested inside the string elements. The test with markup characters searches the raw text
 * instead, because that dump cannot be parsed.
 */
#include <gtest/gtest.h>

#include "Platform/Ipp/IppAttributeValue.h"
#include "Platform/Xml/XmlDocument.h"
#include "Tasks/Ipp/IppAttributeSerializer.h"
#include "common/TestEnvironment.h"

using namespace Platform::Ipp;
using Platform::Xml::XmlDocument;
using Tasks::IppAttributeSerializer;

namespace {

// The prefixes are local to these queries: r for the records, s for the string lists, i for the
// nil attribute. XPath 1.0 has no default namespace, so an element name without a prefix would
// match nothing in the dump.
const char* kNs = "xmlns:r='urn:lumetra:tasks:ipp-attribute-dump' xmlns:s='urn:lumetra:tasks:string-list' "
                  "xmlns:i='http://www.w3.org/2001/XMLSchema-instance'";

// The dump of the map, parsed.
XmlDocument Dump(const IppAttributeMap& attributes)
{
    // Usable only for maps whose texts have no markup characters, since the dump writes those bare
    // and the parser would then reject it.
    return XmlDocument::Parse(IppAttributeSerializer::Serialize(attributes));
}

// Collects the inner text of each match in document order. An empty element adds an empty string,
// so the length of the result is also the number of matches.
std::vector<std::string> Texts(const XmlDocument& dump, const std::string& xpath)
{
    std::vector<std::string> texts;
    for (const auto& node : dump.SelectNodesNS(xpath, kNs)) {
        texts.push_back(node.InnerText());
    }
    return texts;
}

// An absolute path, so it finds top-level records only and not a nested one with the same key. The
// key goes between single quotes and must not contain one.
std::string Record(const std::string& key)
{
    return "/r:ArrayOfIppAttributeSerializer.SerializableAttributeValue/"
           "r:IppAttributeSerializer.SerializableAttributeValue[r:_key='" + key + "']";
}

}  // namespace

TEST(IppAttributeSerializerTest, PlainValuesAreOneStringEach)
{
    const IppAttributeMap attributes{
        {"copies-default", IppAttributeValue::CreateInteger(1)},
        {"print-quality-supported", IppAttributeValue::CreateEnumArray({3, 4, 5})},
        {"smi7316-bi-direction-supported", IppAttributeValue::CreateBooleanArray({true, false})},
        {"media-type-supported", IppAttributeValue::CreateKeywordArray({"stationery", ""})},
        {"printer-uri-supported", IppAttributeValue::CreateUri("ipp://127.0.0.1/ipp/print")},
        {"printer-current-time", IppAttributeValue::CreateDateTime({1765962245000, -90})},
        {"printer-firmware-version", IppAttributeValue::CreateOctetString({1, 2, 3})},
        {"output-bin-supported", IppAttributeValue::CreateNoValue()},
    };
    const XmlDocument dump = Dump(attributes);
    // The records follow the order in which the map was filled, which is not alphabetical.
    EXPECT_EQ(Texts(dump, "//r:_key"),
              (std::vector<std::string>{"copies-default", "print-quality-supported", "smi7316-bi-direction-supported",
                                        "media-type-supported", "printer-uri-supported", "printer-current-time",
                                        "printer-firmware-version", "output-bin-supported"}));
    EXPECT_EQ(Texts(dump, Record("copies-default") + "/r:_value/s:string"), std::vector<std::string>{"1"});
    EXPECT_EQ(Texts(dump, Record("print-quality-supported") + "/r:_value/s:string"),
              (std::vector<std::string>{"3", "4", "5"}));
    // Booleans are written with a capital letter, unlike the lower-case "true" of the nil
    // attribute further down.
    EXPECT_EQ(Texts(dump, Record("smi7316-bi-direction-supported") + "/r:_value/s:string"),
              (std::vector<std::string>{"True", "False"}));
    // An empty keyword keeps its own element, so the number of values survives the dump.
    EXPECT_EQ(Texts(dump, Record("media-type-supported") + "/r:_value/s:string"),
              (std::vector<std::string>{"stationery", ""}));
    EXPECT_EQ(Texts(dump, Record("printer-uri-supported") + "/r:_value/s:string"),
              std::vector<std::string>{"ipp://127.0.0.1/ipp/print"});
    // The value is in milliseconds since 1970 with an offset in minutes. 1765962245000 is 09:04:05
    // UTC on 17 December 2025, and the offset of -90 moves it to 07:34:05, written with -01:30
    // behind it.
    EXPECT_EQ(Texts(dump, Record("printer-current-time") + "/r:_value/s:string"),
              std::vector<std::string>{"12/17/2025 07:34:05 -01:30"});
    // An octet string is dumped as a type name, so its three bytes do not appear.
    EXPECT_EQ(Texts(dump, Record("printer-firmware-version") + "/r:_value/s:string"),
              std::vector<std::string>{"Platform.Ipp.IppOctetString"});

    // No value: the record has a nil value, not an empty list.
    const auto nil = dump.SelectSingleNodeNS(Record("output-bin-supported") + "/r:_value", kNs);
    ASSERT_TRUE(nil);
    EXPECT_EQ(nil.GetAttributeNS("http://www.w3.org/2001/XMLSchema-instance", "nil"), "true");
    EXPECT_FALSE(nil.HasChildNodes());
}

TEST(IppAttributeSerializerTest, StructuredValuesNestAsRecords)
{
    IppAttributeMap a4{{"x-dimension", IppAttributeValue::CreateInteger(21000)},
                       {"y-dimension", IppAttributeValue::CreateInteger(29700)}};
    IppAttributeMap entry{{"media-size", IppAttributeValue::CreateCollection(a4)},
                          {"media-source", IppAttributeValue::CreateKeyword("tray-1")}};
    const IppAttributeMap attributes{
        {"copies-supported", IppAttributeValue::CreateRangeOfInteger({1, 999})},
        {"printer-resolution-supported",
         IppAttributeValue::CreateResolutionArray({{300, 300, IppResolutionUnit::DotsPerInch},
                                                   {600, 600, IppResolutionUnit::DotsPerInch}})},
        {"media-col-database", IppAttributeValue::CreateCollectionArray({entry, entry})},
        {"printer-make-and-model", IppAttributeValue::CreateTextWithLanguage({"en", "Printer"})},
    };
    const XmlDocument dump = Dump(attributes);

    // The record of a range sits inside the same string element that would hold a plain value. The
    // star query then proves that it has two fields and no more.
    const std::string range = Record("copies-supported") +
                              "/r:_value/s:string/r:IppAttributeSerializer.SerializableAttributeValue."
                              "SerializableIntegerRange/";
    EXPECT_EQ(Texts(dump, range + "r:_end"), std::vector<std::string>{"999"});
    EXPECT_EQ(Texts(dump, range + "r:_start"), std::vector<std::string>{"1"});
    EXPECT_EQ(Texts(dump, range + "*").size(), 2U);

    const std::string resolution = Record("printer-resolution-supported") +
                                   "/r:_value/s:string/r:IppAttributeSerializer.SerializableAttributeValue."
                                   "SerializableResolution/";
    EXPECT_EQ(Texts(dump, resolution + "r:_unit"), (std::vector<std::string>{"DotsPerInch", "DotsPerInch"}));
    EXPECT_EQ(Texts(dump, resolution + "r:_width"), (std::vector<std::string>{"300", "600"}));
    std::vector<std::string> fieldOrder;
    // The parentheses make position() count over all matches, so this takes the three fields of
    // the first resolution. Without them it would count per parent, and both resolutions would
    // give their fields, six in all.
    for (const auto& field : dump.SelectNodesNS("(" + resolution + "*)[position() <= 3]", kNs)) {
        fieldOrder.push_back(field.LocalName());
    }
    EXPECT_EQ(fieldOrder, (std::vector<std::string>{"_height", "_unit", "_width"}));

    // One nested list per collection; media-size nests again.
    const std::string nested = Record("media-col-database") +
                               "/r:_value/s:string/r:ArrayOfIppAttributeSerializer.SerializableAttributeValue";
    EXPECT_EQ(dump.SelectNodesNS(nested, kNs).size(), 2U);
    // The index picks the first of the two equal collections. A single slash stays at its own
    // records, so the dimensions inside media-size are not listed here.
    EXPECT_EQ(Texts(dump, "(" + nested + ")[1]/r:IppAttributeSerializer.SerializableAttributeValue/r:_key"),
              (std::vector<std::string>{"media-size", "media-source"}));
    // The double slash looks for lists further down in the first collection. Only media-size holds
    // one, hence the two dimensions.
    EXPECT_EQ(Texts(dump, "(" + nested +
                              ")[1]//r:ArrayOfIppAttributeSerializer.SerializableAttributeValue//r:_key"),
              (std::vector<std::string>{"x-dimension", "y-dimension"}));

    const std::string text = Record("printer-make-and-model") +
                             "/r:_value/s:string/r:IppAttributeSerializer.SerializableAttributeValue."
                             "SerializableTextWithLanguage/";
    // Here the language is kept next to the text, each in a field of its own.
    EXPECT_EQ(Texts(dump, text + "r:_language"), std::vector<std::string>{"en"});
    EXPECT_EQ(Texts(dump, text + "r:_value"), std::vector<std::string>{"Printer"});
}

TEST(IppAttributeSerializerTest, EscapesAreUndoneAsTheDumpFormatSays)
{
    // Markup characters in plain texts come out bare, so such a dump is no
    // longer well-formed; nobody reads it back.
    const IppAttributeMap attributes{{"printer-info", IppAttributeValue::CreateTextWithoutLanguage("Sales & Support")}};
    // The text is examined directly and not through Dump, which would fail on the bare ampersand.
    const std::string text = IppAttributeSerializer::Serialize(attributes);
    EXPECT_NE(text.find(">Sales & Support<"), std::string::npos) << text;
    EXPECT_EQ(text.find("&amp;"), std::string::npos);
}

TEST(IppAttributeSerializerTest, EmptyMapAndFileWriting)
{
    const XmlDocument empty = Dump({});
    // An empty map still gives a root element, so the result remains a parseable document.
    EXPECT_EQ(empty.DocumentElement().LocalName(), "ArrayOfIppAttributeSerializer.SerializableAttributeValue");
    EXPECT_FALSE(empty.DocumentElement().HasChildNodes());

    Lumetra::Testing::TemporaryFolder folder;
    const std::string path = (folder / "dump.xml").string();
    // The old content is much longer than the new dump. If the file were not truncated on writing,
    // the rest of it would remain and the comparison below would fail.
    Lumetra::Testing::WriteFile(path, std::string(10000, 'x'));
    const IppAttributeMap attributes{{"copies-default", IppAttributeValue::CreateInteger(1)}};
    IppAttributeSerializer::XmlSerialize(path, attributes);
    const std::string written = Lumetra::Testing::ReadFile(path);
    // The file starts with the three bytes of the UTF-8 byte order mark, which the string from
    // Serialize does not contain.
    EXPECT_EQ(written, "\xEF\xBB\xBF" + IppAttributeSerializer::Serialize(attributes));
    EXPECT_NO_THROW(XmlDocument::FromFile(path));

    // The folder in the path does not exist. It is not created on the way; the call reports the
    // failure by throwing.
    EXPECT_THROW(IppAttributeSerializer::XmlSerialize((folder / "missing" / "dump.xml").string(), attributes),
                 std::runtime_error);
}
