// Print tickets over a patched PDC turned into IPP job attributes: one row per
// ticket content, with the attribute's name, value tag and value, or none.

#include "FeatureTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace Lumetra::Testing::Features;
using Platform::Ipp::IppIntegerRange;
using Tasks::JobAttribute;
using Tasks::Shared::IWorkflowPrintTicket;
using V = IppAttributeValue;

V Range(int start, int end)
{
    return V::CreateRangeOfInteger(IppIntegerRange{start, end});
}

// A printer with every maker feature; each maker option feature of its PDC
// also offers "qvpsk:Bogus", an option that no translation table knows.
const PatchedPdc& Documents()
{
    // The PDC is built once, on the first call, and the same const object then serves every ticket
    // in this file, so a change to the printer here affects all the tests.
    static const PatchedPdc documents = [] {
        // A4 and Letter against A3 matter to the uneven lines test, and the two thicker media
        // types to the media type test, where both stand behind the one option qvpsk:QvThicker.
        IppAttributeMap printer{
            {"media-supported",
             V::CreateKeywordArray({"iso_a4_210x297mm", "iso_a3_297x420mm", "na_letter_8.5x11in"})},
            {"media-default", V::CreateKeyword("iso_a4_210x297mm")},
            {"media-type-supported",
             V::CreateKeywordArray({"stationery", "com.qv.thicker", "com.quorvel-thicker"})},
        };
        // emplace keeps a key that is already present, so the media attributes set above win over
        // entries of the same name in the maker set.
        for (const auto& [name, value] : MakerSupportedAttributes()) {
            printer.emplace(name, value);
        }
        // insert_or_assign is needed here because the maker set may already hold this name, and
        // emplace would then leave the old range in place. The values 0, 1 and 2 expected below
        // lie inside 0 to 7.
        printer.insert_or_assign("smi7316-reduce-uneven-lines-supported", Range(0, 7));
        PatchedPdc patched = BasePdc(printer);
        UpdateAllFeatures(patched, printer, nullptr, true, true);
        // This has to follow UpdateAllFeatures, which writes the maker features the query looks
        // for. The psftype condition skips qvpsk elements that are not features.
        for (XmlNode feature : patched.Select("/*/qvpsk:*[@psf2:psftype='Feature']")) {
            XmlNode bogus =
                patched.pdc.CreateElementNS(Tasks::PrintSchema::QVPRINT_TICKET_SCHEMA, "qvpsk:Bogus");
            bogus.SetAttributeNS(Tasks::PrintSchema::PRINT_SCHEMA_FLAMEWORK_V2, "psf2:psftype", "Option");
            feature.AppendChild(bogus);
        }
        return patched;
    }();
    return documents;
}

struct Row
{
    const char* Ticket; // feature and parameter elements
    const char* Expected;
};

// Runs one attribute builder over a table of tickets. The builder takes the ticket by non-const
// reference, so each row gets a new one and cannot see changes made for the row before.
void Check(const char* what, const std::function<std::optional<JobAttribute>(IWorkflowPrintTicket&)>& build,
           const std::vector<Row>& rows)
{
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(what) + ": " + row.Ticket);
        auto ticket = Ticket(Documents(), row.Ticket);
        EXPECT_EQ(Describe(build(ticket)), row.Expected);
    }
}

TEST(FeatureJobAttributeTest, OnOffFeaturesSendTheSelectedEnumOrNothing)
{
    // Off is a choice of its own and sends 1, while 2 turns toner saving on. Nothing is sent when
    // the ticket lacks the feature, when the feature has no option, or when the option is Bogus.
    Check(
        "toner save", &Tasks::TonerSaveModeList::GetCustomJobAttribute,
        {{"", "none"},
         {"<psf:Feature name='qvpsk:JobTonerSaveMode'><psf:Option name='qvpsk:Off'/></psf:Feature>",
          "smi7316-economode Enum 1"},
         {"<psf:Feature name='qvpsk:JobTonerSaveMode'><psf:Option name='qvpsk:TonerSaveMode'/></psf:Feature>",
          "smi7316-economode Enum 2"},
         {"<psf:Feature name='qvpsk:JobTonerSaveMode'/>", "none"},
         {"<psf:Feature name='qvpsk:JobTonerSaveMode'><psf:Option name='qvpsk:Bogus'/></psf:Feature>",
          "none"}});
    Check("print output", &Tasks::ImprovePrintOutputList::GetCustomJobAttribute,
          {{"<psf:Feature name='qvpsk:JobImprovePrintOutput'><psf:Option "
            "name='qvpsk:ImproveTonerFixing'/></psf:Feature>",
            "smi7316-improve-print-output Enum 3"},
           {"<psf:Feature name='qvpsk:JobImprovePrintOutput'><psf:Option name='qvpsk:Bogus'/></psf:Feature>",
            "none"}});
    Check(
        "quiet mode", &Tasks::QuietModeList::GetCustomJobAttribute,
        {{"<psf:Feature name='qvpsk:JobQuietMode'><psf:Option name='qvpsk:Auto'/></psf:Feature>",
          "smi7316-quiet-mode Enum 3"},
         {"<psf:Feature name='qvpsk:JobQuietMode'><psf:Option name='qvpsk:Bogus'/></psf:Feature>", "none"}});
    Check("mailbox", &Tasks::AvoidMailBoxFullList::GetCustomJobAttribute,
          {{"<psf:Feature name='qvpsk:JobAvoidMailBoxFull'><psf:Option "
            "name='qvpsk:AvoidMailBoxFull'/></psf:Feature>",
            "smi7316-avoid-mailbox-full Enum 2"},
           {"<psf:Feature name='qvpsk:JobAvoidMailBoxFull'><psf:Option name='qvpsk:Bogus'/></psf:Feature>",
            "none"},
           {"", "none"}});
}

TEST(FeatureJobAttributeTest, DocumentTypeDecidesColourBlackAndGrey)
{
    // On its own, this choice gives black Enum 2, and the grey Off below gives Enum 1. Type
    // Document sends 1 and 2 instead, so the result shows which side decided.
    const std::string black = "<psf:Feature name='qvpsk:JobEnhanceBlackPrinting'><psf:Option "
                              "name='qvpsk:EnhanceBlackPrinting'/></psf:Feature>";
    const std::string gray =
        "<psf:Feature name='qvpsk:JobImproveGrayColor'><psf:Option name='qvpsk:Off'/></psf:Feature>";
    const std::string vivid =
        "<psf:Feature name='qvpsk:JobColorMode'><psf:Option name='qvpsk:Vivid'/></psf:Feature>";
    const auto type = [](const std::string& name) {
        return "<psf:Feature name='qvpsk:JobDocumentType'><psf:Option name='qvpsk:" + name +
               "'/></psf:Feature>";
    };
    struct Case
    {
        std::string Ticket;
        const char* Black;
        const char* Gray;
        const char* Color;
    };
    // Document and Photo fix the colour mode at 1 and 2, and Document also overrides the ticket's
    // black and grey choices. DocumentPhoto sends colour mode 4 but no black or grey at all, even
    // though the ticket has both. Custom hands the decision to each feature's own option, and a
    // ticket without a type behaves the same way: Vivid then gives 2.
    const Case cases[] = {
        {type("Document") + black + gray + vivid, "smi7316-enhance-black Enum 1",
         "smi7316-improve-gray Enum 2", "smi7316-color-mode Enum 1"},
        {type("Photo") + black + gray, "smi7316-enhance-black Enum 2", "smi7316-improve-gray Enum 1",
         "smi7316-color-mode Enum 2"},
        {type("Custom") + black + gray + vivid, "smi7316-enhance-black Enum 2", "smi7316-improve-gray Enum 1",
         "smi7316-color-mode Enum 2"},
        {type("DocumentPhoto") + black + gray, "none", "none", "smi7316-color-mode Enum 4"},
        {black + gray + vivid, "smi7316-enhance-black Enum 2", "smi7316-improve-gray Enum 1",
         "smi7316-color-mode Enum 2"},
        // Custom, or no document type, without the feature's own choice: nothing is sent.
        {type("Custom"), "none", "none", "none"},
        {"", "none", "none", "none"},
        {type("Custom") +
             "<psf:Feature name='qvpsk:JobColorMode'><psf:Option name='qvpsk:Bogus'/></psf:Feature>"
             "<psf:Feature name='qvpsk:JobEnhanceBlackPrinting'><psf:Option "
             "name='qvpsk:Bogus'/></psf:Feature>",
         "none", "none", "none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Ticket);
        auto ticket = Ticket(Documents(), c.Ticket);
        EXPECT_EQ(Describe(Tasks::EnhanceBlackPrintingList::GetCustomJobAttribute(ticket)), c.Black);
        EXPECT_EQ(Describe(Tasks::ImproveGrayColorList::GetCustomJobAttribute(ticket)), c.Gray);
        // Colour takes two steps: the ticket is first reduced to a decision, and the attribute is
        // then built from that decision alone, without the ticket.
        const auto decision = Tasks::ColorModeList::GetSendColorModeJobAttribute(ticket);
        EXPECT_EQ(Describe(Tasks::ColorModeList::GetCustomJobAttribute(decision)), c.Color);
    }
}

TEST(FeatureJobAttributeTest, LevelsAreSentWithinThePrintersRange)
{
    // Pairs a feature option with its level parameter, since the result depends on both:
    // ReduceSmudge with 4 sends 4, Off with 4 sends 0.
    const auto smudge = [](const std::string& option, int level) {
        return "<psf:Feature name='qvpsk:PageReduceSmudge'><psf:Option name='qvpsk:" + option +
               "'/></psf:Feature>" + Level("qvpsk:PageReduceSmudgeLevel", level);
    };
    // Density works the other way round from smudge: with Off the level is sent, and with
    // DensityAdjustment nothing is, even at a level such as 3.
    const auto density = [](const std::string& option, int level) {
        return "<psf:Feature name='qvpsk:PageDensityAdjustment'><psf:Option name='qvpsk:" + option +
               "'/></psf:Feature>" + Level("qvpsk:PageDensityAdjustmentLevel", level);
    };
    struct Case
    {
        std::string Ticket;
        std::function<std::optional<JobAttribute>(IWorkflowPrintTicket&)> Build;
        const char* Expected;
    };
    // A level outside the range is sent as the nearest end: smudge 99 becomes 10, density -9
    // becomes -6, contrast -8 becomes -5 and the y offset -400 becomes -300. A missing level sends
    // nothing, even where the option is selected. Brightness, contrast and the offsets have no
    // option in their tickets, so the parameter alone decides.
    const Case cases[] = {
        {smudge("ReduceSmudge", 4), &Tasks::ReduceSmudgeList::GetCustomJobAttribute,
         "smi7316-reduce-smudge-level Integer 4"},
        {smudge("Off", 4), &Tasks::ReduceSmudgeList::GetCustomJobAttribute,
         "smi7316-reduce-smudge-level Integer 0"},
        {smudge("ReduceSmudge", 99), &Tasks::ReduceSmudgeList::GetCustomJobAttribute,
         "smi7316-reduce-smudge-level Integer 10"},
        {smudge("Bogus", 4), &Tasks::ReduceSmudgeList::GetCustomJobAttribute, "none"},
        {"<psf:Feature name='qvpsk:PageReduceSmudge'><psf:Option name='qvpsk:ReduceSmudge'/></psf:Feature>",
         &Tasks::ReduceSmudgeList::GetCustomJobAttribute, "none"},
        {density("Off", -2), &Tasks::DensityAdjustmentList::GetCustomJobAttribute,
         "smi7316-density Integer -2"},
        {density("Off", -9), &Tasks::DensityAdjustmentList::GetCustomJobAttribute,
         "smi7316-density Integer -6"},
        {density("DensityAdjustment", 3), &Tasks::DensityAdjustmentList::GetCustomJobAttribute, "none"},
        {"<psf:Feature name='qvpsk:PageDensityAdjustment'><psf:Option name='qvpsk:Off'/></psf:Feature>",
         &Tasks::DensityAdjustmentList::GetCustomJobAttribute, "none"},
        {Level("qvpsk:JobBrightness", 3), &Tasks::BrightnessContrast::GetBrightnessCustomJobAttribute,
         "smi7316-brightness Integer 3"},
        {Level("qvpsk:JobContrast", -8), &Tasks::BrightnessContrast::GetContrastCustomJobAttribute,
         "smi7316-contrast Integer -5"},
        {"", &Tasks::BrightnessContrast::GetContrastCustomJobAttribute, "none"},
        // A parameter without a value is no level.
        {"<psf:ParameterInit name='qvpsk:JobBrightness'/>",
         &Tasks::BrightnessContrast::GetBrightnessCustomJobAttribute, "none"},
        {Level("qvpsk:PageDocumentPositionAdjustmentWidth", 120),
         &Tasks::DocumentPositionAdjustment::GetDocumentPositionAdjustmentXJobAttribute,
         "x-offset Integer 120"},
        {Level("qvpsk:PageDocumentPositionAdjustmentHeight", -400),
         &Tasks::DocumentPositionAdjustment::GetDocumentPositionAdjustmentYJobAttribute,
         "y-offset Integer -300"},
        {"", &Tasks::DocumentPositionAdjustment::GetDocumentPositionAdjustmentYJobAttribute, "none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Ticket);
        auto ticket = Ticket(Documents(), c.Ticket);
        EXPECT_EQ(Describe(c.Build(ticket)), c.Expected);
    }
}

TEST(FeatureJobAttributeTest, UnevenLinesReductionTurnsBidirectionalPrintingOff)
{
    const auto feature = [](const std::string& keyword, const std::string& option) {
        return "<psf:Feature name='qvpsk:" + keyword + "'><psf:Option name='qvpsk:" + option +
               "'/></psf:Feature>";
    };
    const auto paper = [](const std::string& size) {
        return "<psf:Feature name='psk:PageMediaSize'><psf:Option name='psk:" + size + "'/></psf:Feature>";
    };
    const std::string bi = feature("JobBiDirectional", "BiDirectional");
    const std::string standardOn = feature("PageReduceUnevenLinesStandardSize", "ReduceUnevenLines");
    struct Case
    {
        std::string Ticket;
        const char* Uneven;
        const char* Bi;
    };
    // Uneven lines reduction overrides BiDirectional only where it applies to the paper. The
    // standard size option sends 2 for A4, Letter and A3 alike, but bidirectional printing goes
    // off for A4 and Letter and stays on for A3. The other size option sends 1 and turns it off in
    // a ticket that names no paper. With all three features Off, 0 is sent, while a ticket with
    // none of them sends nothing.
    const Case cases[] = {
        {bi + standardOn + paper("ISOA4"), "smi7316-reduce-uneven-lines Integer 2",
         "smi7316-bi-direction Boolean false"},
        {bi + standardOn + paper("NorthAmericaLetter"), "smi7316-reduce-uneven-lines Integer 2",
         "smi7316-bi-direction Boolean false"},
        {bi + standardOn + paper("ISOA3"), "smi7316-reduce-uneven-lines Integer 2",
         "smi7316-bi-direction Boolean true"},
        {bi + feature("PageReduceUnevenLinesOtherSize", "ReduceUnevenLines"),
         "smi7316-reduce-uneven-lines Integer 1", "smi7316-bi-direction Boolean false"},
        {bi + feature("PageReduceUnevenLinesLargeSize", "Off") +
             feature("PageReduceUnevenLinesStandardSize", "Off") +
             feature("PageReduceUnevenLinesOtherSize", "Off"),
         "smi7316-reduce-uneven-lines Integer 0", "smi7316-bi-direction Boolean true"},
        {feature("JobBiDirectional", "UniDirectional"), "none", "smi7316-bi-direction Boolean false"},
        {feature("JobBiDirectional", "Bogus"), "none", "none"},
        {standardOn, "smi7316-reduce-uneven-lines Integer 2", "none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Ticket);
        auto ticket = Ticket(Documents(), c.Ticket);
        // One state feeds both attributes, so they work from the same reading of the reduction. It
        // has to be read before either is built.
        const auto state = Tasks::ReduceUnevenLinesList::IsSupportAndChecked(ticket);
        EXPECT_EQ(state.second.size(), 3u);
        EXPECT_EQ(Describe(Tasks::ReduceUnevenLinesList::GetCustomJobAttribute(state)), c.Uneven);
        // The ticket is needed here besides the state: without a JobBiDirectional choice nothing
        // is sent, even when the reduction is on, as the last row shows.
        EXPECT_EQ(Describe(Tasks::BiDirectionalList::GetCustomJobAttribute(ticket, state)), c.Bi);
    }
}

TEST(FeatureJobAttributeTest, MediaTypeMapsBackThroughTheOptionsVersion)
{
    const auto media = [](const std::string& option) {
        return "<psf:Feature name='psk:PageMediaType'><psf:Option name='" + option + "'/></psf:Feature>";
    };
    struct Case
    {
        std::string Ticket;
        int Version;
        const char* Expected;
    };
    // The option QvThicker stands for two printer names, and the version picks one: 2 gives
    // com.qv.thicker and 0 gives com.quorvel-thicker. Version 5 matches neither and falls back to
    // stationery. A ticket without a media type also gives stationery, so unlike the features
    // above this attribute is sent in every row.
    const Case cases[] = {
        {media("qvpsk:QvThicker"), 2, "media-type Keyword com.qv.thicker"},
        {media("qvpsk:QvThicker"), 0, "media-type Keyword com.quorvel-thicker"},
        {media("qvpsk:QvThicker"), 5, "media-type Keyword stationery"},
        {media("psk:Plain"), 0, "media-type Keyword stationery"},
        {"", 0, "media-type Keyword stationery"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Ticket);
        auto ticket = Ticket(Documents(), c.Ticket);
        EXPECT_EQ(Describe(Tasks::MediaTypeList::GetCustomJobAttribute(ticket, c.Version)), c.Expected);
    }
    std::vector<std::string> names{"media-col-default"};
    // The name is added behind those already in the list, so the result keeps media-col-default
    // and its place.
    EXPECT_EQ(Tasks::MediaTypeList::GetUseIppAttributes(names),
              (std::vector<std::string>{"media-col-default", "media-type-supported"}));
}

} // namespace
