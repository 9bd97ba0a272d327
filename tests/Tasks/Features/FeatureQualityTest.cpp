// Print quality and resolution: the options written from the printer's
// qualities and resolutions, and the resolution a job is sent.

#include "FeatureTestSupport.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace {

using namespace Lumetra::Testing::Features;
using Platform::Ipp::IppResolution;
using Tasks::PRINTQUALITY;
using Tasks::PrintQualityResolutionList;
using V = IppAttributeValue;
using Strings = std::vector<std::string>;

// The pairs keep their order in the array, so the first pair stays the first resolution. Only x
// and y are given, which leaves anything else in an IppResolution at its default. An empty list
// still gives an attribute value, one that holds no resolutions.
V Resolutions(std::initializer_list<std::pair<int, int>> values)
{
    std::vector<IppResolution> resolutions;
    for (const auto& [x, y] : values) {
        resolutions.push_back({x, y});
    }
    return V::CreateResolutionArray(resolutions);
}

// Lets a case list only the attributes it is about. An attribute that the A4 printer already has
// replaces the whole value there.
IppAttributeMap Printer(const IppAttributeMap& extra)
{
    return A4Printer(extra);
}

// A null saved pointer means no saved settings at all, which is different from a map whose value
// is an empty text.
PatchedPdc Patched(const IppAttributeMap& attributes, const SavedSettings* saved = nullptr)
{
    return PatchedPrinter(attributes, saved);
}

// Compares whole ordered option lists with their default flags, so an extra, missing or reordered
// option fails as well as a wrong default.
TEST(FeatureQualityTest, QualitiesAndResolutionsOfThePrinter)
{
    struct Case
    {
        const char* Name;
        IppAttributeMap Printer;
        const char* Saved; // PageOutputQuality, "" for none
        // Expected results in the form of PatchedPdc::Options, a qualified name and its default
        // flag, in document order.
        Strings Qualities;
        Strings Resolutions;
    };
    // Enum 3 is Draft, 4 Normal and 5 High. With the single quality 4, the resolutions stand in
    // for qualities: 300x300 gives Draft, 600x600 Normal and 1200x1200 High, while 2400x600 gives
    // none. Entries outside the known values are dropped: quality 9 and resolution 360x360 write
    // no option. When the dropped 360x360 was the default, no resolution is marked true.
    const Case cases[] = {
        {"one quality, several resolutions: a quality per resolution",
         Printer({{"print-quality-supported", V::CreateEnumArray({4})},
                  {"printer-resolution-supported", Resolutions({{300, 300}, {600, 600}, {2400, 600}})},
                  {"printer-resolution-default", Resolutions({{600, 600}})}}),
         "Normal",
         {"psk:Draft=false", "psk:Normal=true"},
         {"ns0000:DPI300x300=false", "ns0000:DPI600x600=true", "ns0000:DPI2400x600=false"}},
        {"three qualities, one resolution: as listed",
         Printer({{"print-quality-supported", V::CreateEnumArray({3, 4, 5})},
                  {"print-quality-default", V::CreateEnum(5)},
                  {"printer-resolution-supported", Resolutions({{600, 600}})}}),
         "",
         {"psk:Draft=false", "psk:Normal=false", "psk:High=true"},
         {"ns0000:DPI600x600=true"}},
        {"a default that is no quality is normal; the saved quality wins",
         Printer({{"print-quality-supported", V::CreateEnumArray({3, 4, 9})},
                  {"print-quality-default", V::CreateEnum(7)}}),
         "",
         {"psk:Draft=false", "psk:Normal=true"},
         {}},
        {"saved quality",
         Printer({{"print-quality-supported", V::CreateEnumArray({3, 4})}}),
         "Draft",
         {"psk:Draft=true", "psk:Normal=false"},
         {}},
        {"unknown resolutions and an unlisted default",
         Printer({{"print-quality-supported", V::CreateEnumArray({4, 5})},
                  {"printer-resolution-supported", Resolutions({{360, 360}, {1200, 1200}})},
                  {"printer-resolution-default", Resolutions({{360, 360}})}}),
         "",
         {"psk:Normal=true", "psk:High=false"},
         {"ns0000:DPI1200x1200=false"}},
        {"a PWG raster printer reads its raster resolutions",
         Printer({{"document-format-supported", V::CreateMimeMediaArray({"image/pwg-raster"})},
                  {"print-quality-supported", V::CreateEnumArray({4})},
                  {"printer-resolution-supported", Resolutions({{300, 300}})},
                  {"pwg-raster-document-resolution-supported", Resolutions({{600, 600}, {1200, 1200}})}}),
         "",
         {"psk:Normal=true", "psk:High=false"},
         {"ns0000:DPI600x600=true", "ns0000:DPI1200x1200=false"}},
        {"nothing reported", Printer({}), "", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const SavedSettings saved{{"PageOutputQuality", c.Saved}};
        // An empty Saved becomes a null pointer, so those rows run without saved settings and not
        // with an empty quality name.
        const PatchedPdc documents = Patched(c.Printer, *c.Saved ? &saved : nullptr);
        EXPECT_EQ(documents.Options("psk:PageOutputQuality"), c.Qualities);
        EXPECT_EQ(documents.Options("psk:PageResolution"), c.Resolutions);
        // Options gives an empty list both for a missing feature and for one without options.
        // Counting the element tells these apart, so the row that reports nothing must still write
        // both features, and it also catches a feature written twice.
        EXPECT_EQ(documents.Select("/*/psk:PageOutputQuality").size(), 1u);
        EXPECT_EQ(documents.Select("/*/psk:PageResolution").size(), 1u);
    }
    // Looks inside one option, using 2400x600 because its axes differ: a mix-up of X and Y would
    // not show with 600x600.
    const PatchedPdc documents = Patched(cases[0].Printer);
    const XmlNode x = documents.One("/*/psk:PageResolution/ns0000:DPI2400x600/psk:ResolutionX");
    // Stops the test here if the node is missing, before its text and attributes are read.
    ASSERT_TRUE(x);
    EXPECT_EQ(x.InnerText(), "2400");
    EXPECT_EQ(x.GetAttribute("psf2:psftype"), "ScoredProperty");
    EXPECT_EQ(x.GetAttribute("xsi:type"), "xsd:integer");
    EXPECT_EQ(documents.Text("/*/psk:PageResolution/ns0000:DPI2400x600/psk:ResolutionY"), "600");
}

// The resolution sent for a quality, chosen from the ticket's resolution options.
TEST(FeatureQualityTest, ResolutionOfTheTicketsQuality)
{
    struct Case
    {
        // The pairs live as long as the cases array, because initialising the aggregate extends
        // them. A copy of a Case kept beyond that array would point at dead pairs.
        std::initializer_list<std::pair<int, int>> Offered;
        PRINTQUALITY Quality;
        // The x and y values, in that order.
        std::vector<std::int32_t> Sent;
    };
    // High takes 1200x1200 when it is offered and falls back to 600x600 otherwise, even if
    // 2400x600 is there. Draft wants 300x300 and also falls back to 600x600. The value 0 is
    // treated like Normal.
    const Case cases[] = {
        {{{300, 300}, {600, 600}, {2400, 600}}, PRINTQUALITY::HIGH, {600, 600}},
        {{{600, 600}, {1200, 1200}}, PRINTQUALITY::DRAFT, {600, 600}},
        {{{600, 600}}, PRINTQUALITY::NORMAL, {600, 600}},
        {{{300, 300}, {1200, 1200}}, PRINTQUALITY::HIGH, {1200, 1200}},
        {{{600, 600}, {1200, 1200}}, static_cast<PRINTQUALITY>(0), {600, 600}},
        // Without options the quality's own resolution.
        {{}, PRINTQUALITY::HIGH, {1200, 1200}},
        {{}, static_cast<PRINTQUALITY>(0), {600, 600}},
    };
    for (const Case& c : cases) {
        const PatchedPdc documents =
            Patched(Printer({{"print-quality-supported", V::CreateEnumArray({3, 4, 5})},
                             {"printer-resolution-supported", Resolutions(c.Offered)}}));
        // The default ticket serves only to reach the PageResolution options that the PDC offers;
        // the quality under test is passed in directly.
        auto ticket = Tasks::Shared::ExtendWorkflowPrintTicket(
            Platform::Printing::CreateDefaultTicket(Model(documents)));
        const auto feature = ticket.GetFeature("PageResolution", Tasks::PrintSchema::PRINT_TICKET_SCHEMA);
        // A missing feature leads to null options, and the call below has to accept that as having
        // no options.
        const auto options = feature ? feature->Options() : nullptr;
        SCOPED_TRACE(testing::Message() << "quality " << static_cast<int>(c.Quality) << ", "
                                        << (options ? options->size() : 0) << " options");
        EXPECT_EQ(PrintQualityResolutionList::GetResolutionFromPrintQuality(c.Quality, options.get()),
                  c.Sent);
    }
    // Completes the resolutions used without options: 300x300 for Draft here, next to 1200x1200
    // for High above.
    EXPECT_EQ(PrintQualityResolutionList::GetResolutionFromPrintQuality(PRINTQUALITY::DRAFT, nullptr),
              (std::vector<std::int32_t>{300, 300}));

    // The ticket's quality chooses among its resolutions; a single quality with
    // several resolutions picks them through the quality.
    const PatchedPdc documents = Patched(
        Printer({{"print-quality-supported", V::CreateEnumArray({4})},
                 {"printer-resolution-supported", Resolutions({{600, 600}, {1200, 1200}, {2400, 600}})}}));
    // 600x600 gives Normal and 1200x1200 gives High; 2400x600 adds no quality although it is a
    // resolution option.
    EXPECT_EQ(documents.Options("psk:PageOutputQuality"), (Strings{"psk:Normal=true", "psk:High=false"}));
    // An empty name leaves the quality out of the ticket. Draft is no option of this printer, yet
    // 600 is still expected for it.
    const std::pair<const char*, float> tickets[] = {
        {"", 600.0F}, {"psk:High", 1200.0F}, {"psk:Normal", 600.0F}, {"psk:Draft", 600.0F}};
    for (const auto& [quality, sent] : tickets) {
        SCOPED_TRACE(quality);
        // Each ticket asks for 2400x600, but 2400 is never expected: the quality decides, so High
        // sends 1200 and the others 600.
        auto ticket = Ticket(documents, Select("psk:PageResolution", "ns0000:DPI2400x600") +
                                            (*quality ? Select("psk:PageOutputQuality", quality) : ""));
        EXPECT_EQ(PrintQualityResolutionList::GetResolutionFromPrintTicket(ticket), sent);
    }
}

// These queries need only attributes or a name, so no PDC is built.
TEST(FeatureQualityTest, QualityQueries)
{
    // A missing default and the out-of-range 7 both end as Normal, while a valid 3 is taken as
    // Draft.
    EXPECT_EQ(PrintQualityResolutionList::GetDefaultOption(Printer({})), "Normal");
    EXPECT_EQ(
        PrintQualityResolutionList::GetDefaultOption(Printer({{"print-quality-default", V::CreateEnum(7)}})),
        "Normal");
    EXPECT_EQ(
        PrintQualityResolutionList::GetDefaultOption(Printer({{"print-quality-default", V::CreateEnum(3)}})),
        "Draft");
    // A printer that reports no qualities counts as Normal only. The value matters and not just
    // the length: the single quality 5 must give false.
    EXPECT_TRUE(PrintQualityResolutionList::IsPrintQualityIppAttributeNormalOnly(Printer({})));
    EXPECT_TRUE(PrintQualityResolutionList::IsPrintQualityIppAttributeNormalOnly(
        Printer({{"print-quality-supported", V::CreateEnumArray({4})}})));
    EXPECT_FALSE(PrintQualityResolutionList::IsPrintQualityIppAttributeNormalOnly(
        Printer({{"print-quality-supported", V::CreateEnumArray({4, 5})}})));
    EXPECT_FALSE(PrintQualityResolutionList::IsPrintQualityIppAttributeNormalOnly(
        Printer({{"print-quality-supported", V::CreateEnumArray({5})}})));
    EXPECT_EQ(PrintQualityResolutionList::GetPrintQualityEnumfromPdcName("Draft"), PRINTQUALITY::DRAFT);
    EXPECT_EQ(PrintQualityResolutionList::GetPrintQualityEnumfromPdcName("High"), PRINTQUALITY::HIGH);
    // A name that is no quality, here a resolution name, falls back to Normal.
    EXPECT_EQ(PrintQualityResolutionList::GetPrintQualityEnumfromPdcName("DPI600x600"), PRINTQUALITY::NORMAL);
    const auto map = PrintQualityResolutionList::ResolutionToPrintQualityMap();
    // The size is asserted first because the next lines index the third entry. They also fix the
    // order, with 1200x1200 last.
    ASSERT_EQ(map.size(), 3u);
    EXPECT_EQ(map[2].first, (Tasks::ResolutionKey{1200, 1200}));
    EXPECT_EQ(map[2].second, PRINTQUALITY::HIGH);
}

} // namespace
