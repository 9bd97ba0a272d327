// Duplex and booklet: the sides feature refilled from the printer, the maker's
// booklet features and parameters with their saved defaults, and the ticket
// read back into "sides" and the page-editing values.

#include "FeatureTestSupport.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "Tasks/Features/DuplexBooklet.h"

namespace {

using namespace Lumetra::Testing::Features;
using Tasks::DuplexBooklet;
using Tembrel::TwoSidedBookletOption;
using Tembrel::TwoSidedType;
using V = IppAttributeValue;
using Strings = std::vector<std::string>;

// An empty argument leaves its attribute out of the map altogether, which is how the tests
// describe a printer that says nothing about sides. The media is A4 throughout, so queries that
// derive a unit from the default media answer in millimetres unless a test replaces it.
IppAttributeMap Printer(const Strings& sides, const std::string& sidesDefault)
{
    IppAttributeMap attributes{
        {"media-supported", V::CreateKeywordArray({"iso_a4_210x297mm"})},
        {"media-default", V::CreateKeyword("iso_a4_210x297mm")},
    };
    if (!sides.empty()) {
        attributes.insert_or_assign("sides-supported", V::CreateKeywordArray(sides));
    }
    if (!sidesDefault.empty()) {
        attributes.insert_or_assign("sides-default", V::CreateKeyword(sidesDefault));
    }
    return attributes;
}

const Strings kAllSides{"one-sided", "two-sided-long-edge", "two-sided-short-edge"};

// The metric flag is passed in rather than derived from the attributes, so a test can ask for inch
// defaults while the printer still reports A4.
PatchedPdc Patched(const IppAttributeMap& attributes, const SavedSettings* saved = nullptr,
                   bool isMmModel = true)
{
    PatchedPdc documents = BasePdc(attributes);
    DuplexBooklet(attributes, LogName::NOTOUTPUT).Update(documents.pdc, isMmModel, saved);
    return documents;
}

// Looks for the duplex feature's entry under the root's not-supported container. Matching on
// local-name() accepts the entry whatever its prefix.
bool NotSupported(const PatchedPdc& documents)
{
    return static_cast<bool>(documents.One(
        "/*/qvpsk:JobAttributesNotSupportFeatures/*[local-name()='JobDuplexAllDocumentsContiguously']"));
}

// With nothing saved, each default comes from the printer's sides-default, the metric flag or a
// fixed value. The comparisons are on ordered lists, so they pin the order of features, options
// and properties as well as their presence.
TEST(DuplexBookletTest, SidesOptionsAndTheMakersFeaturesForATwoSidedPrinter)
{
    const PatchedPdc documents = Patched(Printer(kAllSides, "one-sided"));
    EXPECT_EQ(documents.Options("psk:JobDuplexAllDocumentsContiguously"),
              (Strings{"psk:OneSided=true", "psk:TwoSidedLongEdge=false", "psk:TwoSidedShortEdge=false"}));
    // The base PDC may already hold a sides feature; patching has to leave exactly one and not add
    // a second.
    EXPECT_EQ(documents.Select("//psk:JobDuplexAllDocumentsContiguously").size(), 1u);
    Strings maker;
    for (const std::string& name : documents.RootChildren()) {
        // A match at position 0 means the name starts with the prefix, so the psk features under
        // the root are passed over.
        if (name.rfind("qvpsk:", 0) == 0) {
            maker.push_back(name);
        }
    }
    EXPECT_EQ(maker, (Strings{"qvpsk:JobDuplexBooklet", "qvpsk:JobDuplexBookletBindType",
                              "qvpsk:JobBookletPrintingMethod", "qvpsk:JobBindBookletDivideSheets",
                              "qvpsk:JobDuplexBookletOffsetControl", "qvpsk:JobDuplexBookletOffsetUnit",
                              "qvpsk:JobDuplexBookletOffset"}));
    EXPECT_EQ(documents.Options("qvpsk:JobDuplexBooklet"),
              (Strings{"qvpsk:None=true", "qvpsk:Duplex=false", "qvpsk:Booklet=false"}));
    EXPECT_EQ(documents.Options("qvpsk:JobDuplexBookletBindType"),
              (Strings{"qvpsk:BindLeft=true", "qvpsk:BindRight=false", "qvpsk:BindTop=false",
                       "qvpsk:BindBottom=false", "qvpsk:Booklet=false", "qvpsk:BookletReverseFlip=false"}));
    EXPECT_EQ(documents.Options("qvpsk:JobBookletPrintingMethod"),
              (Strings{"qvpsk:AllPagesAtOnce=true", "qvpsk:DivideIntoSets=false"}));
    EXPECT_EQ(documents.Options("qvpsk:JobDuplexBookletOffsetControl"),
              (Strings{"qvpsk:Off=true", "qvpsk:On=false"}));
    EXPECT_EQ(documents.Options("qvpsk:JobDuplexBookletOffsetUnit"),
              (Strings{"qvpsk:UnitMm=true", "qvpsk:UnitInch=false"}));
    // These bounds also decide which saved sheet counts are accepted, as the saved-settings cases
    // for 0, 15 and 16 show.
    EXPECT_EQ(documents.Properties("qvpsk:JobBindBookletDivideSheets"),
              (Strings{"MaxValue=15", "MinValue=1", "DataType=xsd:integer", "UnitType=copies", "Multiple=1",
                       "DefaultValue=5", "Mandatory=psk:Unconditional"}));
    // The parameter is held in microns whatever unit is chosen: 203200 is 203.2 mm, or 8 inches of
    // 25400 microns.
    EXPECT_EQ(documents.Properties("qvpsk:JobDuplexBookletOffset"),
              (Strings{"MaxValue=203200", "MinValue=0", "DataType=xsd:integer", "UnitType=microns",
                       "Multiple=1", "DefaultValue=0", "Mandatory=psk:Unconditional"}));
    EXPECT_FALSE(NotSupported(documents));
    EXPECT_TRUE(DuplexBooklet(Printer(kAllSides, "one-sided"), LogName::NOTOUTPUT).IsSupportDuplex());

    // A two-sided default makes Duplex the booklet feature's default.
    EXPECT_EQ(Patched(Printer(kAllSides, "two-sided-long-edge")).Options("qvpsk:JobDuplexBooklet"),
              (Strings{"qvpsk:None=false", "qvpsk:Duplex=true", "qvpsk:Booklet=false"}));
}

// Tells two kinds of one-sided printer apart: one that omits sides-supported gets the marker,
// while one that lists sides but ends up with a single usable one does not. Both still get a
// OneSided option.
TEST(DuplexBookletTest, OneSidedPrinterGetsOneSidedOnlyAndTheMarker)
{
    const IppAttributeMap printer = Printer({}, "");
    const PatchedPdc documents = Patched(printer);
    EXPECT_EQ(documents.Options("psk:JobDuplexAllDocumentsContiguously"), (Strings{"psk:OneSided=true"}));
    // Selects only qvpsk children that carry a psftype. The marker's container is a qvpsk child as
    // well but carries none, so this can be empty while the marker is present.
    EXPECT_TRUE(documents.Select("/*/qvpsk:*[@psf2:psftype]").empty());
    EXPECT_TRUE(NotSupported(documents));
    EXPECT_FALSE(DuplexBooklet(printer, LogName::NOTOUTPUT).IsSupportDuplex());
    // One side offered, though listed: no maker features, no marker.
    const PatchedPdc single = Patched(Printer({"one-sided", "bogus-sided"}, "one-sided"));
    // The unknown keyword is dropped instead of becoming an option, which leaves one side and so
    // no duplex.
    EXPECT_EQ(single.Options("psk:JobDuplexAllDocumentsContiguously"), (Strings{"psk:OneSided=true"}));
    EXPECT_FALSE(single.One("/*/qvpsk:JobDuplexBooklet"));
    EXPECT_FALSE(NotSupported(single));
}

// Each row patches a fresh PDC for the same one-sided-by-default printer, so only the saved
// settings and the metric flag vary. A saved bind type of Booklet leaves all six options false,
// without falling back to BindLeft. A saved unit overrides the model, and an unknown one such as
// Cubit gives UnitInch even on a metric model, where having no saved unit would give UnitMm.
TEST(DuplexBookletTest, SavedSettingsChooseTheDefaults)
{
    struct Case
    {
        const char* Name;
        SavedSettings Saved;
        bool IsMmModel;
        // The prefix picks the check: a name starting with qvpsk: is compared by its options, a
        // bare name is taken as a parameter and compared by its default value.
        const char* Feature;
        Strings Expected; // options, or the parameter's default as "DefaultValue=..."
    };
    // Sheet counts outside 1 to 15 fall back to 5, so 0 and 16 give 5 while 15 is kept. Offsets
    // are converted by the saved unit: 5 mm × 1000 = 5000 and 1 inch × 25400 = 25400. 300 mm would
    // be 300000, above the maximum of 203200, and goes back to 0 instead of being cut to the
    // maximum.
    const Case cases[] = {
        {"saved booklet",
         {{"JobDuplexBooklet", "Booklet"}},
         true,
         "qvpsk:JobDuplexBooklet",
         {"qvpsk:None=false", "qvpsk:Duplex=false", "qvpsk:Booklet=true"}},
        {"saved bind Booklet is never default",
         {{"JobDuplexBookletBindType", "Booklet"}},
         true,
         "qvpsk:JobDuplexBookletBindType",
         {"qvpsk:BindLeft=false", "qvpsk:BindRight=false", "qvpsk:BindTop=false", "qvpsk:BindBottom=false",
          "qvpsk:Booklet=false", "qvpsk:BookletReverseFlip=false"}},
        {"saved bind top",
         {{"JobDuplexBookletBindType", "BindTop"}},
         true,
         "qvpsk:JobDuplexBookletBindType",
         {"qvpsk:BindLeft=false", "qvpsk:BindRight=false", "qvpsk:BindTop=true", "qvpsk:BindBottom=false",
          "qvpsk:Booklet=false", "qvpsk:BookletReverseFlip=false"}},
        {"no saved unit, inch model",
         {},
         false,
         "qvpsk:JobDuplexBookletOffsetUnit",
         {"qvpsk:UnitMm=false", "qvpsk:UnitInch=true"}},
        {"saved inch on a metric model",
         {{"JobDuplexBookletOffsetUnit", "UnitInch"}},
         true,
         "qvpsk:JobDuplexBookletOffsetUnit",
         {"qvpsk:UnitMm=false", "qvpsk:UnitInch=true"}},
        {"saved unknown unit",
         {{"JobDuplexBookletOffsetUnit", "Cubit"}},
         true,
         "qvpsk:JobDuplexBookletOffsetUnit",
         {"qvpsk:UnitMm=false", "qvpsk:UnitInch=true"}},
        {"sheets 16",
         {{"JobBindBookletDivideSheets", "16"}},
         true,
         "JobBindBookletDivideSheets",
         {"DefaultValue=5"}},
        {"sheets 0",
         {{"JobBindBookletDivideSheets", "0"}},
         true,
         "JobBindBookletDivideSheets",
         {"DefaultValue=5"}},
        {"sheets 15",
         {{"JobBindBookletDivideSheets", "15"}},
         true,
         "JobBindBookletDivideSheets",
         {"DefaultValue=15"}},
        {"5 mm",
         {{"JobDuplexBookletOffset", "5"}, {"JobDuplexBookletOffsetUnit", "UnitMm"}},
         true,
         "JobDuplexBookletOffset",
         {"DefaultValue=5000"}},
        {"1 inch",
         {{"JobDuplexBookletOffset", "1"}, {"JobDuplexBookletOffsetUnit", "UnitInch"}},
         true,
         "JobDuplexBookletOffset",
         {"DefaultValue=25400"}},
        {"300 mm",
         {{"JobDuplexBookletOffset", "300"}, {"JobDuplexBookletOffsetUnit", "UnitMm"}},
         true,
         "JobDuplexBookletOffset",
         {"DefaultValue=0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const PatchedPdc documents = Patched(Printer(kAllSides, "one-sided"), &c.Saved, c.IsMmModel);
        if (std::string(c.Feature).rfind("qvpsk:", 0) == 0) {
            EXPECT_EQ(documents.Options(c.Feature), c.Expected);
        } else {
            // The row keeps its value behind a label for readability; cutting the label's length
            // turns "DefaultValue=5000" into "5000", the bare text of the node.
            EXPECT_EQ(documents.Text("/*/qvpsk:" + std::string(c.Feature) + "/psf:DefaultValue"),
                      c.Expected.front().substr(std::string("DefaultValue=").size()));
        }
    }
}

// These static queries answer from the attributes alone, with no PDC and no saved settings.
TEST(DuplexBookletTest, DefaultQueries)
{
    // Unwraps the optional for comparison with a plain string; an empty result would show up as
    // "none" and fail the check.
    EXPECT_EQ(DuplexBooklet::GetDefaultOption(Printer(kAllSides, "two-sided-short-edge")).value_or("none"),
              "TwoSidedShortEdge");
    // A missing default and an unknown keyword give the same empty answer, so callers cannot tell
    // the two apart.
    EXPECT_EQ(DuplexBooklet::GetDefaultOption(Printer(kAllSides, "")), std::nullopt);
    EXPECT_EQ(DuplexBooklet::GetDefaultOption(Printer(kAllSides, "bogus")), std::nullopt);
    EXPECT_EQ(DuplexBooklet::GetDuplexBookletDefaultOption(Printer(kAllSides, "one-sided")), "None");
    // Only an explicit one-sided default gives None in these checks; with no default at all the
    // answer is Duplex, even though GetDefaultOption is empty for the same printer.
    EXPECT_EQ(DuplexBooklet::GetDuplexBookletDefaultOption(Printer(kAllSides, "")), "Duplex");
    EXPECT_EQ(DuplexBooklet::GetDuplexBookletOffsetUnitDefaultOption(Printer(kAllSides, "")), "UnitMm");
    IppAttributeMap letter = Printer(kAllSides, "");
    // Replaces the A4 default set by the helper. The unit follows the default media: A4 gives
    // millimetres, Letter gives inches.
    letter.insert_or_assign("media-default", V::CreateKeyword("na_letter_8.5x11in"));
    EXPECT_EQ(DuplexBooklet::GetDuplexBookletOffsetUnitDefaultOption(letter), "UnitInch");
    EXPECT_EQ(DuplexBooklet::GetDivideIntoSetsNumberOption(), 5);
    EXPECT_EQ(DuplexBooklet::GetDuplexBookletBindTypeDefaultOption(), "BindLeft");
    Strings names{"job-pages-per-set-supported"};
    // Names already in the list stay in front, and the class's own three follow in a fixed order.
    EXPECT_EQ(DuplexBooklet::GetUseIppAttributes(names),
              (Strings{"job-pages-per-set-supported", "sides-supported", "sides-default",
                       "pwg-raster-document-sheet-back"}));
}

// Built once, on first use, and shared by the ticket tests below, hence the const reference: a
// change made by one test would reach the others. An extra option, psk:Bogus, is planted in the
// sides feature so that a ticket can choose something the PDC offers but the class has no keyword
// for.
const PatchedPdc& TwoSidedDocuments()
{
    static const PatchedPdc documents = [] {
        PatchedPdc patched = Patched(Printer(kAllSides, "one-sided"));
        XmlNode feature = patched.One("/*/psk:JobDuplexAllDocumentsContiguously");
        XmlNode bogus = patched.pdc.CreateElementNS(Tasks::PrintSchema::PRINT_TICKET_SCHEMA, "psk:Bogus");
        bogus.SetAttributeNS(Tasks::PrintSchema::PRINT_SCHEMA_FLAMEWORK_V2, "psf2:psftype", "Option");
        // The node returned by the lookup refers into the document, so appending here changes the
        // PDC that is returned below.
        feature.AppendChild(bogus);
        return patched;
    }();
    return documents;
}

// Builds the ticket fragment that selects one option of the standard sides feature. The text is
// pasted in unescaped, so pass plain option names only.
std::string Sides(const std::string& option)
{
    return "<psf:Feature name='psk:JobDuplexAllDocumentsContiguously'><psf:Option name='psk:" + option +
           "'/></psf:Feature>";
}

// Same shape as the sides fragment, but with feature and option both under the maker's prefix.
// Fragments can be joined with + to make a ticket with several choices.
std::string Maker(const std::string& keyword, const std::string& option)
{
    return "<psf:Feature name='qvpsk:" + keyword + "'><psf:Option name='qvpsk:" + option +
           "'/></psf:Feature>";
}

// A blank page is asked for only when three things meet: the ticket's sides option is something
// other than OneSided, the format is PWG raster and the page count is odd. Seven two-sided raster
// pages need one more to fill the last sheet; eight do not, and PDF gets none even at seven.
TEST(DuplexBookletTest, SidesAndBlankPageFromTheTicket)
{
    struct Case
    {
        std::string Ticket;
        const char* Sides;
        bool BlankFor7Raster;
    };
    // Bogus separates the two readers: it sends no sides attribute, yet still counts as two-sided
    // for the blank page because it is not OneSided. An empty ticket gives neither.
    const Case cases[] = {
        {Sides("TwoSidedLongEdge"), "sides Keyword two-sided-long-edge", true},
        {Sides("TwoSidedShortEdge"), "sides Keyword two-sided-short-edge", true},
        {Sides("OneSided"), "sides Keyword one-sided", false},
        // An option no row names sends no empty keyword.
        {Sides("Bogus"), "none", true},
        {"", "none", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Ticket);
        auto ticket = Ticket(TwoSidedDocuments(), c.Ticket);
        EXPECT_EQ(Describe(DuplexBooklet::GetCustomJobAttribute(ticket)), c.Sides);
        EXPECT_EQ(DuplexBooklet::IsInsertBlankPage(ticket, "image/pwg-raster", 7), c.BlankFor7Raster);
        EXPECT_FALSE(DuplexBooklet::IsInsertBlankPage(ticket, "image/pwg-raster", 8));
        EXPECT_FALSE(DuplexBooklet::IsInsertBlankPage(ticket, "application/pdf", 7));
    }
}

// Covers what the page editing takes from a ticket: the binding edge, then the duplex kind, the
// offset and the number of sheets per set.
TEST(DuplexBookletTest, PageEditingValuesFromTheTicket)
{
    // Only the bind type comes from the ticket; the two-sided or booklet choice, the orientation
    // and the pages per sheet are the caller's arguments.
    const auto type = [](const std::string& ticketContent, TwoSidedBookletOption option,
                         const char* orientation, int nUp) {
        auto ticket = Ticket(TwoSidedDocuments(), ticketContent);
        return DuplexBooklet::GetTwoSidedType(ticket, option, orientation, nUp);
    };
    const std::string left = Maker("JobDuplexBookletBindType", "BindLeft");
    // For a left binding, landscape and two pages per sheet each swap the long and short edge.
    // Portrait with 1 page is long, either change alone makes it short, and both together swap
    // twice and return to long.
    EXPECT_EQ(type(left, TwoSidedBookletOption::TwoSided, "Portrait", 1), TwoSidedType::LongEdge_LeftOrTop);
    EXPECT_EQ(type(left, TwoSidedBookletOption::TwoSided, "Landscape", 1), TwoSidedType::ShortEdge_LeftOrTop);
    EXPECT_EQ(type(left, TwoSidedBookletOption::TwoSided, "Portrait", 2), TwoSidedType::ShortEdge_LeftOrTop);
    EXPECT_EQ(type(left, TwoSidedBookletOption::TwoSided, "Landscape", 2), TwoSidedType::LongEdge_LeftOrTop);
    // Binding at the top starts from the short edge in portrait, where binding at the left starts
    // from the long one.
    EXPECT_EQ(
        type(Maker("JobDuplexBookletBindType", "BindTop"), TwoSidedBookletOption::TwoSided, "Portrait", 1),
        TwoSidedType::ShortEdge_LeftOrTop);
    // Bottom lies on the short edge in portrait, so landscape turns it to the long edge; the
    // RightOrBottom half still comes from the bind type.
    EXPECT_EQ(type(Maker("JobDuplexBookletBindType", "BindBottom"), TwoSidedBookletOption::TwoSided,
                   "Landscape", 1),
              TwoSidedType::LongEdge_RightOrBottom);
    EXPECT_EQ(
        type(Maker("JobDuplexBookletBindType", "Booklet"), TwoSidedBookletOption::Booklet, "Portrait", 1),
        TwoSidedType::ShortEdge_LeftOrTop);
    // Both booklet bindings use the short edge in portrait, and the reverse flip changes only the
    // side, from LeftOrTop to RightOrBottom.
    EXPECT_EQ(type(Maker("JobDuplexBookletBindType", "BookletReverseFlip"), TwoSidedBookletOption::Booklet,
                   "Portrait", 1),
              TwoSidedType::ShortEdge_RightOrBottom);

    // Packs three reads into one string of duplex kind, offset and sheets per set. The kind is
    // printed as its enum number, with 0 for None, 1 for Duplex and 2 for Booklet, so renumbering
    // the enum breaks the expected strings.
    const auto read = [](const std::string& ticketContent) {
        auto ticket = Ticket(TwoSidedDocuments(), ticketContent);
        return std::to_string(static_cast<int>(DuplexBooklet::GetDuplexBookletOptionType(ticket))) + " " +
               std::to_string(DuplexBooklet::GetOffset(ticket)) + " " +
               std::to_string(DuplexBooklet::GetDvideCount(ticket));
    };
    const std::string offsetOff = Maker("JobDuplexBookletOffsetControl", "Off");
    const std::string offsetOn = Maker("JobDuplexBookletOffsetControl", "On");
    const std::string allAtOnce = Maker("JobBookletPrintingMethod", "AllPagesAtOnce");
    const std::string divided = Maker("JobBookletPrintingMethod", "DivideIntoSets");
    const std::string values =
        Level("qvpsk:JobDuplexBookletOffset", 3000) + Level("qvpsk:JobBindBookletDivideSheets", 7);
    // The ticket carries 3000 and 7, but Off and AllPagesAtOnce switch them off, so both read as
    // 0. The next check turns the same values on and gets them back unchanged.
    EXPECT_EQ(read(Maker("JobDuplexBooklet", "Duplex") + offsetOff + allAtOnce + values), "1 0 0");
    EXPECT_EQ(read(Maker("JobDuplexBooklet", "Booklet") + offsetOn + divided + values), "2 3000 7");
    // Ticket values above the range are cut to the maximum, 999999 to 203200 and 40 to 15, whereas
    // saved settings out of range go back to the default. Offset and count are read even though
    // the duplex kind is None.
    EXPECT_EQ(read(Maker("JobDuplexBooklet", "None") + offsetOn + divided +
                   Level("qvpsk:JobDuplexBookletOffset", 999999) +
                   Level("qvpsk:JobBindBookletDivideSheets", 40)),
              "0 203200 15");
    // With no JobDuplexBooklet choice the kind reads as 0. The missing parameters do no harm here,
    // because Off and AllPagesAtOnce mean they are not needed.
    EXPECT_EQ(read(offsetOff + allAtOnce), "0 0 0");

    // A ticket without what a two-sided job needs is an error, not a guess.
    auto missing = Ticket(TwoSidedDocuments(), offsetOn + divided);
    // On and DivideIntoSets make the two parameters required. Callers of these readers must
    // therefore be ready for the exception when a ticket switches a feature on without giving its
    // value.
    EXPECT_THROW(DuplexBooklet::GetOffset(missing), std::runtime_error);
    EXPECT_THROW(DuplexBooklet::GetDvideCount(missing), std::runtime_error);
}

} // namespace
