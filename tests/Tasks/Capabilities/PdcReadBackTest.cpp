// The printer's rules, custom size ranges and option versions read back from a
// PDC text: which resolver a combination takes, the size groups, the version
// of an option shared by several IPP keywords, and the texts that fail.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "CapabilitiesTestSupport.h"
#include "Platform/Xml/XmlException.h"
#include "Tasks/Capabilities/DeviceCapabilities.h"

namespace {

using namespace Lumetra::Testing::Capabilities;
using Tasks::DeviceCapabilities;
using Tasks::Shared::LogName;
using Strings = std::vector<std::string>;

// Values go into the attributes unescaped, so callers must pass names free of quotes and markup
// characters.
std::string Entry(const std::string& name, const std::string& feature, const std::string& option)
{
    return "<" + name + " psf2:feature='" + feature + "' psf2:option='" + option + "'/>";
}

// Takes a flat list in which a feature is followed by its option: four strings make two entries.
// The loop bound drops a last feature that has no option.
std::string Invalid(const Strings& pairs)
{
    std::string xml = "<psf2:InvalidCombination>";
    for (std::size_t i = 0; i + 1 < pairs.size(); i += 2) {
        xml += Entry("psf2:InvalidCombinationEntry", pairs[i], pairs[i + 1]);
    }
    return xml + "</psf2:InvalidCombination>";
}

// Same flat list as Invalid, followed by one Resolver child that names the feature to change and
// the option to change it to.
std::string Resolver(const Strings& pairs, const std::string& feature, const std::string& option)
{
    std::string xml = "<qvpsk:ResolverCombination>";
    for (std::size_t i = 0; i + 1 < pairs.size(); i += 2) {
        xml += Entry("qvpsk:ResolversCombinationEntry", pairs[i], pairs[i + 1]);
    }
    return xml + Entry("qvpsk:Resolver", feature, option) + "</qvpsk:ResolverCombination>";
}

// The rules as RuleTexts gives them; a resolver read back has an empty name,
// and no resolver has none of its three texts.
Strings Texts(const std::vector<DeviceCapabilities::RulePair>& rules)
{
    for (const auto& [combination, resolver] : rules) {
        // The resolver's three texts must be present or absent together. These checks are
        // non-fatal, so the rules are still returned for the caller's comparison.
        EXPECT_EQ(resolver.ResolverName.has_value(), resolver.FeatureName.has_value());
        EXPECT_EQ(resolver.ResolverName.value_or(""), "");
        EXPECT_EQ(resolver.Option.has_value(), resolver.FeatureName.has_value());
    }
    return RuleTexts(rules);
}

// kNUpSquare and kSquareNUp hold the same two pairs in opposite order, which lets the test tell
// matching by content from matching by position.
const Strings kNUpSquare = {"psk:JobNUpAllDocumentsContiguously", "qvpsk:2in1", "psk:PageScaling",
                            "psk:CustomSquare"};
const Strings kSquareNUp = {"psk:PageScaling", "psk:CustomSquare", "psk:JobNUpAllDocumentsContiguously",
                            "qvpsk:2in1"};
const Strings kSizeTray = {"psk:PageMediaSize", "psk:ISOA5", "psk:JobInputBin", "psk:Tray1"};

TEST(PdcReadBackTest, EachInvalidCombinationTakesTheFirstResolverOfExactlyItsPairs)
{
    // Three combinations meet four resolvers. The first combination matches the second and third
    // resolvers and takes psk:None from the earlier one. The size and tray combination finds both
    // its pairs in the first resolver, but that one has a third pair, so it gets none. The lone
    // ISOA5 pair equals the members of the last resolver, which names no replacement, so it gets
    // none too.
    const std::string pdc = Pdc("<psf2:InvalidCombinations>" + Invalid(kNUpSquare) + Invalid(kSizeTray) +
                                Invalid({"psk:PageMediaSize", "psk:ISOA5"}) +
                                "</psf2:InvalidCombinations><qvpsk:ResolversCombinations>" +
                                // an extra member: not this combination's
                                Resolver({"psk:PageMediaSize", "psk:ISOA5", "psk:JobInputBin", "psk:Tray1",
                                          "psk:PageMediaType", "psk:Plain"},
                                         "psk:PageMediaType", "psk:Label") +
                                // the same pairs in another order match; the first of two matches wins
                                Resolver(kSquareNUp, "psk:PageScaling", "psk:None") +
                                Resolver(kNUpSquare, "psk:PageScaling", "qvpsk:Other") +
                                // members without a resolver child never match
                                "<qvpsk:ResolverCombination>" +
                                Entry("qvpsk:ResolversCombinationEntry", "psk:PageMediaSize", "psk:ISOA5") +
                                "</qvpsk:ResolverCombination></qvpsk:ResolversCombinations>");
    // Rules keep the order of the combinations in the PDC, and the pairs keep the combination's
    // own order even where the matching resolver lists them the other way round.
    EXPECT_EQ(Texts(DeviceCapabilities::GetInvalidCombinationsFromPdc(pdc, LogName::NOTOUTPUT)),
              (Strings{"psk:JobNUpAllDocumentsContiguously=qvpsk:2in1|psk:PageScaling=psk:CustomSquare->"
                       "psk:PageScaling=psk:None",
                       "psk:PageMediaSize=psk:ISOA5|psk:JobInputBin=psk:Tray1->none",
                       "psk:PageMediaSize=psk:ISOA5->none"}));

    // Without the maker's resolvers every combination has none.
    EXPECT_EQ(
        Texts(DeviceCapabilities::GetInvalidCombinationsFromPdc(
            Pdc("<psf2:InvalidCombinations>" + Invalid(kNUpSquare) + "</psf2:InvalidCombinations>"),
            LogName::NOTOUTPUT)),
        (Strings{"psk:JobNUpAllDocumentsContiguously=qvpsk:2in1|psk:PageScaling=psk:CustomSquare->none"}));
    // A PDC without the combinations element gives an empty list, not an error.
    EXPECT_TRUE(DeviceCapabilities::GetInvalidCombinationsFromPdc(Pdc(""), LogName::NOTOUTPUT).empty());
}

TEST(PdcReadBackTest, CustomSizeRangesPerSizeGroup)
{
    // Writes one limit as an integer property; the value is passed as text so that odd spellings
    // can be tried.
    const auto limit = [](const std::string& name, const std::string& value) {
        return "<qvpsk:" + name + " psf2:psftype='Property' xsi:type='xsd:integer'>" + value +
               "</qvpsk:" + name + ">";
    };
    // The leading space in " 127000" and the plus sign in "+216000" are accepted on purpose. The
    // Other element holds "x", which would fail as a number, so a name that is not one of the four
    // limits must be skipped without being parsed.
    const std::string pdc =
        Pdc("<qvpsk:PageValidCustomMediaSizeData><qvpsk:Tray1ValidValue>" + limit("MinWidth", "76200") +
            limit("MaxWidth", "215900") + limit("MinHeight", " 127000") + limit("MaxHeight", "355600") +
            limit("Other", "x") + "</qvpsk:Tray1ValidValue><qvpsk:DuplexValidValue>" +
            limit("MinWidth", "148000") + limit("MaxWidth", "+216000") +
            "</qvpsk:DuplexValidValue></qvpsk:PageValidCustomMediaSizeData>");
    const auto ranges = DeviceCapabilities::GetValidCustomMediaSizeDataFromPdc(pdc, LogName::NOTOUTPUT);
    // These assertions end the test early, since the lines below dereference the optional.
    ASSERT_TRUE(ranges.has_value());
    ASSERT_EQ(ranges->size(), 2u);
    // The key is the element's name without its prefix and the ValidValue ending, so
    // qvpsk:Tray1ValidValue is found as Tray1.
    const auto& tray = ranges->at("Tray1");
    EXPECT_EQ((std::vector<int>{tray.WidthMin, tray.WidthMax, tray.HeightMin, tray.HeightMax}),
              (std::vector<int>{76200, 215900, 127000, 355600}));
    // Duplex gives no heights, and a missing limit reads as 0. Code that uses a range therefore
    // cannot tell a missing limit from a stated 0.
    const auto& duplex = ranges->at("Duplex");
    EXPECT_EQ((std::vector<int>{duplex.WidthMin, duplex.WidthMax, duplex.HeightMin, duplex.HeightMax}),
              (std::vector<int>{148000, 216000, 0, 0}));

    EXPECT_FALSE(
        DeviceCapabilities::GetValidCustomMediaSizeDataFromPdc(Pdc(""), LogName::NOTOUTPUT).has_value());
    // A limit that is no decimal integer, and a group given twice.
    EXPECT_THROW(
        DeviceCapabilities::GetValidCustomMediaSizeDataFromPdc(
            Pdc("<qvpsk:PageValidCustomMediaSizeData><qvpsk:Tray1ValidValue>" + limit("MinWidth", "7.5") +
                "</qvpsk:Tray1ValidValue></qvpsk:PageValidCustomMediaSizeData>"),
            LogName::NOTOUTPUT),
        std::runtime_error);
    // The repeated group is refused even though both are empty, so neither silently replaces the
    // other.
    EXPECT_THROW(
        DeviceCapabilities::GetValidCustomMediaSizeDataFromPdc(
            Pdc("<qvpsk:PageValidCustomMediaSizeData><qvpsk:Tray1ValidValue/><qvpsk:Tray1ValidValue/>"
                "</qvpsk:PageValidCustomMediaSizeData>"),
            LogName::NOTOUTPUT),
        std::runtime_error);
}

TEST(PdcReadBackTest, OptionVersionsFromThePdcOrTheAttributes)
{
    // QvThicker and Tray1 carry a Version, while Plain has none, which separates an option without
    // a version from an option that is not there.
    const std::string pdc =
        Pdc("<psk:PageMediaType psf2:psftype='Feature'><psk:Plain psf2:psftype='Option'/>"
            "<qvpsk:QvThicker psf2:psftype='Option'><qvpsk:Version psf2:psftype='Property' "
            "xsi:type='xsd:integer'>2</qvpsk:Version></qvpsk:QvThicker></psk:PageMediaType>"
            "<psk:JobInputBin psf2:psftype='Feature'><psk:Tray1 psf2:psftype='Option'><qvpsk:Version "
            "psf2:psftype='Property' xsi:type='xsd:integer'>1</qvpsk:Version></psk:Tray1></psk:JobInputBin>");
    // With no attributes to draw on, the versions below can come only from the PDC text.
    const Platform::Ipp::IppAttributeMap none;
    EXPECT_EQ(DeviceCapabilities::GetMediaTypeOptionVersion(none, pdc, "QvThicker"), 2);
    // Version 0 stands for three cases here: an option without a Version, an option the feature
    // does not list, and an absent option name.
    EXPECT_EQ(DeviceCapabilities::GetMediaTypeOptionVersion(none, pdc, "Plain"), 0);
    EXPECT_EQ(DeviceCapabilities::GetMediaTypeOptionVersion(none, pdc, "Label"), 0);
    EXPECT_EQ(DeviceCapabilities::GetMediaTypeOptionVersion(none, pdc, std::nullopt), 0);
    EXPECT_EQ(DeviceCapabilities::GetInputBinOptionVersion(none, pdc, "Tray1"), 1);

    using Platform::Ipp::IppAttributeValue;
    // Without a PDC the version comes from the reported keywords: com.qv.thicker stands behind
    // QvThicker and gives 2, tray-1 stands behind Tray1 and gives 1.
    const Platform::Ipp::IppAttributeMap attributes = {
        {"media-type-supported", IppAttributeValue::CreateKeywordArray({"stationery", "com.qv.thicker"})},
        {"media-source-supported", IppAttributeValue::CreateKeywordArray({"auto", "tray-1"})},
    };
    EXPECT_EQ(DeviceCapabilities::GetMediaTypeOptionVersion(attributes, std::nullopt, "QvThicker"), 2);
    // QvRecycled has no keyword among the reported media types, so it gets 0 like an option
    // missing from a PDC.
    EXPECT_EQ(DeviceCapabilities::GetMediaTypeOptionVersion(attributes, std::nullopt, "QvRecycled"), 0);
    EXPECT_EQ(DeviceCapabilities::GetInputBinOptionVersion(attributes, std::nullopt, "Tray1"), 1);
    EXPECT_EQ(DeviceCapabilities::GetInputBinOptionVersion(attributes, std::nullopt, std::nullopt), 0);

    // No such feature, and a version that is no integer.
    EXPECT_THROW(DeviceCapabilities::GetInputBinOptionVersion(none, Pdc(""), "Tray1"), std::runtime_error);
    // Calls the general lookup directly with the feature, its prefix and its namespace. A Version
    // that is present but unreadable throws, whereas a missing one gives 0.
    EXPECT_THROW(DeviceCapabilities::GetPdcOptionVersionFromPdcString(
                     Pdc("<psk:JobInputBin><psk:Tray1><qvpsk:Version>one</qvpsk:Version></psk:Tray1></"
                         "psk:JobInputBin>"),
                     "JobInputBin", "psk", Tasks::PrintSchema::PRINT_TICKET_SCHEMA, "Tray1"),
                 std::runtime_error);
}

TEST(PdcReadBackTest, TextsThatFail)
{
    // A member without its option.
    EXPECT_THROW(
        DeviceCapabilities::GetInvalidCombinationsFromPdc(
            Pdc("<psf2:InvalidCombinations><psf2:InvalidCombination><psf2:InvalidCombinationEntry "
                "psf2:feature='psk:PageMediaSize'/></psf2:InvalidCombination></psf2:InvalidCombinations>"),
            LogName::NOTOUTPUT),
        std::runtime_error);
    // Truncated, empty, not XML.
    const std::string whole = Pdc("<psf2:InvalidCombinations/>");
    // Half of the text leaves elements unclosed, so the parser rejects it. These inputs fail as
    // XML, unlike the member above, which is well formed but lacks its option attribute.
    for (const std::string& text :
         {whole.substr(0, whole.size() / 2), std::string(), std::string("not a PDC")}) {
        EXPECT_THROW(DeviceCapabilities::GetInvalidCombinationsFromPdc(text, LogName::NOTOUTPUT),
                     Platform::Xml::XmlException);
        // Both readers must report broken XML; an absent result here would look like a PDC that
        // simply has no custom sizes.
        EXPECT_THROW(DeviceCapabilities::GetValidCustomMediaSizeDataFromPdc(text, LogName::NOTOUTPUT),
                     Platform::Xml::XmlException);
    }
}

TEST(PdcReadBackTest, LogsStartEndAndNullForMissingSizes)
{
    // Logging has to be on before the two calls, and they pass PRINTING where the other tests pass
    // NOTOUTPUT, because the log text is what is examined here.
    SwitchJobLogOn();
    DeviceCapabilities::GetInvalidCombinationsFromPdc(Pdc(""), LogName::PRINTING);
    DeviceCapabilities::GetValidCustomMediaSizeDataFromPdc(Pdc(""), LogName::PRINTING);
    const std::string log = JobLog();
    // Both calls get a PDC without the element they look for. The combinations still finish with
    // end, since an empty list is a normal result, while the sizes report null.
    for (const std::string line : {"GetInvalidCombinationsFromPdc, log Reason = start",
                                   "GetInvalidCombinationsFromPdc, log Reason = end",
                                   "GetValidCustomMediaSizeDataFromPdc, log Reason = start",
                                   "GetValidCustomMediaSizeDataFromPdc, log Reason = null"}) {
        EXPECT_NE(log.find("Function Name = DeviceCapabilities." + line), std::string::npos) << line;
    }
    // Null takes the place of end for the sizes, so a log with both would mean the function ran on
    // after finding nothing.
    EXPECT_EQ(log.find("GetValidCustomMediaSizeDataFromPdc, log Reason = end"), std::string::npos);
}

} // namespace
