// Scaling: the system's scaling feature replaced by the page editing's own
// (scaling type, percentage, paper to fit to), the saved defaults, the sizes
// read back for a job, and "print-scaling" always "none".

#include "FeatureTestSupport.h"

#include <gtest/gtest.h>

#include <limits>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "Tasks/Constraints/MediaAttributes.h"
#include "Tasks/Constraints/MediaCollaboration.h"
#include "Tasks/Constraints/PaperSizeList.h"
#include "Tasks/Features/ScalingList.h"
#include "Tasks/Features/ScalingPrint.h"
#include "Tasks/Shared/ScopedDataHome.h"
#include "Tasks/Shared/YamlFileUtil.h"

namespace {

using namespace Lumetra::Testing::Features;
using Lumetra::Testing::Media::Database;
using Lumetra::Testing::Media::Entry;
using Lumetra::Testing::Media::FixedSize;
using Lumetra::Testing::Media::RangeSize;
using Tasks::PaperSizeList;
using Tasks::RegistedCustomDefinedPaperSize;
using Tasks::ScalingList;
using Tasks::ScalingPrint;
using V = IppAttributeValue;
using Strings = std::vector<std::string>;

// A4 (default), letter and a custom range of 89 x 127 to 216 x 356 mm.
IppAttributeMap Printer()
{
    // The sizes are in hundredths of a millimetre, so 21000 by 29700 is A4. RangeSize takes both
    // widths first and then both heights: 8900 to 21600 and 12700 to 35600. The keywords, the size
    // collections and the database describe the same three sizes and have to be changed together.
    // The printer's own scaling default is "fit", which differs from the "None" the page editing
    // uses, so a test can tell which of the two was taken.
    return {
        {"media-supported", V::CreateKeywordArray({"iso_a4_210x297mm", "na_letter_8.5x11in",
                                                   "custom_min_89x127mm", "custom_max_216x356mm"})},
        {"media-size-supported", V::CreateCollectionArray({FixedSize(21000, 29700), FixedSize(21590, 27940),
                                                           RangeSize(8900, 21600, 12700, 35600)})},
        {"media-default", V::CreateKeyword("iso_a4_210x297mm")},
        {"media-col-database", Database({Entry{FixedSize(21000, 29700)}, Entry{FixedSize(21590, 27940)},
                                         Entry{RangeSize(8900, 21600, 12700, 35600)}})},
        {"document-format-supported", V::CreateMimeMediaArray({"application/pdf"})},
        {"print-scaling-supported", V::CreateKeywordArray({"auto", "fit", "none"})},
        {"print-scaling-default", V::CreateKeyword("fit")},
    };
}

// Width and height are in millimetres and may have fractions: 90.5 by 55.25 appears in the PDC as
// 90500 by 55250. The second title contains a comma because saved settings join the option name
// and the title with one.
const std::vector<RegistedCustomDefinedPaperSize> kUserSizes{
    {"qvpsk:CustomDefinedPaperSize1", 100, 148, "Card"},
    {"qvpsk:CustomDefinedPaperSize2", 90.5, 55.25, "Big, wide"},
};

PaperSizeList Sizes(const IppAttributeMap& attributes, bool withUserSizes)
{
    // The attributes are copied into a shared map, so the list and the media object work on the
    // same data and do not depend on how long the caller's map lives.
    const auto shared = std::make_shared<const IppAttributeMap>(attributes);
    const Tasks::MediaCollaboration media(shared, LogName::NOTOUTPUT);
    PaperSizeList sizes(shared, media, LogName::NOTOUTPUT);
    // Without this call the list holds the printer's sizes only. The fit-to-paper feature then
    // also loses qvpsk:CustomMediaSize, even though the printer still reports a custom range.
    if (withUserSizes) {
        sizes.SetCustomDefinedUserSizeList(kUserSizes);
    }
    return sizes;
}

PatchedPdc Patched(const IppAttributeMap& attributes, const SavedSettings* saved = nullptr,
                   bool withUserSizes = true)
{
    PatchedPdc documents = BasePdc(attributes);
    // The system's feature has to go first, since SetScalingPrint writes one with the same name,
    // psk:PageScaling, and the document may hold only one. The call throws when it finds no such
    // feature, so it is made once for each base PDC.
    ScalingList::DeletePdcFeatureNode(documents.pdc);
    const XmlNode root = documents.pdc.DocumentElement();
    const ScalingPrint scaling;
    // All three setters receive the same saved settings and each reads its own key: PageScaling,
    // PageScalingScale and PageFitMediaSize. A null pointer leaves the built-in defaults.
    scaling.SetScalingPrint(root, saved);
    scaling.SetScalingScale(root, saved);
    scaling.SetFitToPaperSize(root, Sizes(attributes, withUserSizes), saved);
    scaling.AddNotSupportedMarkerToPdc(documents.pdc, attributes);
    return documents;
}

// "name=default width x height" of each fit-to-paper option.
Strings FitSizes(const PatchedPdc& documents)
{
    Strings options;
    // Each option is an element named after the size, so options are found by their psftype
    // attribute and not by element name. Other children of the feature are passed over. Sizes in
    // the PDC are in micrometres, which makes the entry for A4 "psk:ISOA4=true 210000x297000".
    for (const XmlNode& option : documents.Select("/*/qvpsk:PageFitMediaSize/*[@psf2:psftype='Option']")) {
        options.push_back(option.NodeName() + "=" + option.GetAttribute("psf2:default") + " " +
                          option.SelectSingleNodeNS("qvpsk:MediaSizeWidth", Declarations()).InnerText() +
                          "x" +
                          option.SelectSingleNodeNS("qvpsk:MediaSizeHeight", Declarations()).InnerText());
    }
    return options;
}

TEST(ScalingPrintTest, ScalingFeaturesReplaceTheSystems)
{
    const PatchedPdc documents = Patched(Printer());
    EXPECT_EQ(documents.Select("//psk:PageScaling").size(), 1u);
    // The printer reports auto, fit and none, but the options are the page editing's own three.
    // None is the default although the printer's default is "fit".
    EXPECT_EQ(documents.Options("psk:PageScaling"),
              (Strings{"psk:None=true", "qvpsk:FitToPaper=false", "psk:CustomSquare=false"}));
    // The bounds 25 and 400 are the ones that saved percentages and ticket values are held to in
    // the tests below.
    EXPECT_EQ(documents.Properties("psk:PageScalingScale"),
              (Strings{"MaxValue=400", "MinValue=25", "DataType=xsd:integer", "UnitType=percent",
                       "Multiple=1", "DefaultValue=100", "Mandatory=psk:Unconditional"}));
    // The custom size shows the smallest size of the printer's custom range.
    const auto caps = Sizes(Printer(), true).GetCustomPaperSizeCapsList();
    // The check stops the test here, because the next lines call front(), which must not be used
    // on an empty list.
    ASSERT_TRUE(caps.has_value() && !caps->empty());
    const std::string customMinimum =
        std::to_string(caps->front().Size.WidthMin) + "x" + std::to_string(caps->front().Size.HeightMin);
    // The printer's sizes come first, then the custom size, then the user's own. A4 is the default
    // because "media-default" names it, not because it is first.
    EXPECT_EQ(FitSizes(documents),
              (Strings{"psk:ISOA4=true 210000x297000", "psk:NorthAmericaLetter=false 215900x279400",
                       "qvpsk:CustomMediaSize=false " + customMinimum,
                       "qvpsk:CustomDefinedPaperSize1=false 100000x148000",
                       "qvpsk:CustomDefinedPaperSize2=false 90500x55250"}));
    // The marker node is absent altogether when the printer reports its scaling attributes, not
    // present and empty.
    EXPECT_FALSE(documents.One("/*/qvpsk:JobAttributesNotSupportFeatures"));
    // No user-defined sizes: the printer's sizes only.
    EXPECT_EQ(FitSizes(Patched(Printer(), nullptr, false)),
              (Strings{"psk:ISOA4=true 210000x297000", "psk:NorthAmericaLetter=false 215900x279400"}));
}

TEST(ScalingPrintTest, SavedSettingsChooseTheDefaults)
{
    struct Case
    {
        const char* Name;
        SavedSettings Saved;
        // This is a list so that a document with two defaults, or with none, fails the comparison
        // instead of passing on its first match.
        Strings FitDefaults; // options marked default
        const char* Scale;
        const char* Scaling;
    };
    // A saved user size is the option name, a comma and the title, and the title alone is enough
    // too: "Card" finds CustomDefinedPaperSize1. A size that is not offered goes back to the
    // printer's default, A4. A percentage outside the range goes back to 100 and not to the
    // nearest bound: 10 does not become 25, nor 401 become 400. The bound 25 itself is accepted.
    const Case cases[] = {
        {"user size Card",
         {{"PageFitMediaSize", "CustomDefinedPaperSize1,Card"}},
         {"qvpsk:CustomDefinedPaperSize1"},
         "100",
         "psk:None"},
        // A title may hold a comma.
        {"user size with a comma",
         {{"PageFitMediaSize", "CustomDefinedPaperSize2,Big, wide"}},
         {"qvpsk:CustomDefinedPaperSize2"},
         "100",
         "psk:None"},
        {"printer size",
         {{"PageFitMediaSize", "NorthAmericaLetter"}},
         {"psk:NorthAmericaLetter"},
         "100",
         "psk:None"},
        {"size no longer offered", {{"PageFitMediaSize", "ISOA3"}}, {"psk:ISOA4"}, "100", "psk:None"},
        {"size named like a user size",
         {{"PageFitMediaSize", "Card"}},
         {"qvpsk:CustomDefinedPaperSize1"},
         "100",
         "psk:None"},
        {"percentage 10", {{"PageScalingScale", "10"}}, {"psk:ISOA4"}, "100", "psk:None"},
        {"percentage 401", {{"PageScalingScale", "401"}}, {"psk:ISOA4"}, "100", "psk:None"},
        {"percentage 25",
         {{"PageScalingScale", "25"}, {"PageScaling", "CustomSquare"}},
         {"psk:ISOA4"},
         "25",
         "psk:CustomSquare"},
        {"fit to paper", {{"PageScaling", "FitToPaper"}}, {"psk:ISOA4"}, "100", "qvpsk:FitToPaper"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const PatchedPdc documents = Patched(Printer(), &c.Saved);
        Strings defaults;
        for (const XmlNode& option : documents.Select("/*/qvpsk:PageFitMediaSize/*[@psf2:default='true']")) {
            defaults.push_back(option.NodeName());
        }
        EXPECT_EQ(defaults, c.FitDefaults);
        EXPECT_EQ(documents.Text("/*/psk:PageScalingScale/psf:DefaultValue"), c.Scale);
        EXPECT_EQ(documents.One("/*/psk:PageScaling/*[@psf2:default='true']").NodeName(), c.Scaling);
    }
}

TEST(ScalingPrintTest, PrinterWithoutScalingIsMarkedAndTheSystemsFeatureMustExist)
{
    IppAttributeMap printer = Printer();
    // Both scaling attributes are removed, so the printer says nothing about scaling. The base PDC
    // made from it still contains the system's feature, as the first removal below succeeds.
    printer.erase("print-scaling-supported");
    printer.erase("print-scaling-default");
    PatchedPdc documents = BasePdc(printer);
    ScalingList::DeletePdcFeatureNode(documents.pdc);
    // Nothing left to remove: an error, and the PDC is left as it was.
    const std::string before = documents.pdc.GetXml();
    // The second call finds nothing and throws. The XML text is compared with the copy taken
    // before, which shows that the failed call changed nothing.
    EXPECT_THROW(ScalingList::DeletePdcFeatureNode(documents.pdc), std::runtime_error);
    EXPECT_EQ(documents.pdc.GetXml(), before);
    ScalingPrint().AddNotSupportedMarkerToPdc(documents.pdc, printer);
    // The marker is matched by local name, so the check does not depend on the prefix it was
    // written with.
    EXPECT_TRUE(documents.One("/*/qvpsk:JobAttributesNotSupportFeatures/*[local-name()='PageScaling']"));

    // The system's feature and its comment go together.
    PatchedPdc offered = BasePdc(Printer());
    ScalingList::DeletePdcFeatureNode(offered.pdc);
    EXPECT_FALSE(offered.One("//psk:PageScaling"));
    // Every comment left in the document is searched for the word in small letters, because a
    // remaining comment would describe a feature that is no longer there.
    for (const XmlNode& comment : offered.pdc.SelectNodes("//comment()")) {
        EXPECT_EQ(comment.NodeValue().find("scaling"), std::string::npos);
    }
}

TEST(ScalingPrintTest, ScalingListKeepsThePrintersKeywordsAndSendsNone)
{
    const ScalingList list(Printer());
    Strings items;
    // Each entry is written as keyword=name, with a star on the default. The printer also reports
    // "auto", which the list drops, so only "fit" and "none" remain, and the star follows
    // "print-scaling-default".
    for (const auto& [keyword, item] : list.GetItemList()) {
        items.push_back(keyword + "=" + item.PdcName.value_or("?") + (item.IsDefault ? "*" : ""));
    }
    EXPECT_EQ(items, (Strings{"fit=Fit*", "none=None"}));
    IppAttributeMap without = Printer();
    without.erase("print-scaling-supported");
    // Without the supported keywords a single entry remains. It is the default, although the
    // printer's "print-scaling-default" is still "fit". The size is asserted first because front()
    // follows.
    ASSERT_EQ(ScalingList(without).GetItemList().size(), 1u);
    EXPECT_TRUE(ScalingList(without).GetItemList().front().second.IsDefault);

    // This uses the plain base PDC and not Patched, because Update works on the system's own
    // psk:PageScaling feature, which Patched would have removed. The options come out in the IPP
    // namespace here.
    PatchedPdc documents = BasePdc(Printer());
    list.Update(documents.pdc);
    EXPECT_EQ(documents.Options("psk:PageScaling"), (Strings{"ns0000:Fit=true", "ns0000:None=false"}));
    // The function takes neither a printer nor a ticket, so the job attribute is the same whatever
    // the list above holds.
    EXPECT_EQ(Describe(ScalingList::GetCustomJobAttribute()), "print-scaling Keyword none");
}

std::string Feature(const std::string& feature, const std::string& option)
{
    return "<psf:Feature name='" + feature + "'><psf:Option name='" + option + "'/></psf:Feature>";
}

TEST(ScalingPrintTest, TicketGivesTheScalingTypeAndRate)
{
    const PatchedPdc documents = Patched(Printer());
    const ScalingPrint scaling;
    struct Case
    {
        std::string Ticket;
        Tembrel::ScalingOptionType Type;
        int Rate;
    };
    // The rate is read independently of the type, so FitToPaper with 150 still gives 150. A ticket
    // value above the range is cut to the upper bound, 4000 to 400, where a saved setting out of
    // range would return to 100.
    const Case cases[] = {
        {Feature("psk:PageScaling", "qvpsk:FitToPaper") + Level("psk:PageScalingScale", 150),
         Tembrel::ScalingOptionType::FitToPaper, 150},
        {Feature("psk:PageScaling", "psk:CustomSquare") + Level("psk:PageScalingScale", 25),
         Tembrel::ScalingOptionType::CustomSquare, 25},
        {Feature("psk:PageScaling", "psk:None") + Level("psk:PageScalingScale", 4000),
         Tembrel::ScalingOptionType::None, 400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Ticket);
        auto ticket = Ticket(documents, c.Ticket);
        EXPECT_EQ(scaling.GetScalingOptionType(ticket), c.Type);
        EXPECT_EQ(scaling.GetScalingRate(ticket), c.Rate);
    }
    // A ticket without the scaling feature reads as None and raises no error.
    auto empty = Ticket(documents, "");
    EXPECT_EQ(scaling.GetScalingOptionType(empty), Tembrel::ScalingOptionType::None);
}

TEST(ScalingPrintTest, FitToPageSizeOfTheOptionOrTheChosenUserSize)
{
    // This comes before any settings file is read or written. The first check of CustomMediaSize
    // expects that no file exists yet, which holds only in a data home that belongs to this test.
    Lumetra::Testing::ScopedDataHome home;
    const PatchedPdc documents = Patched(Printer());
    const ScalingPrint scaling;
    // Each call makes a new ticket and an empty cache, so files saved between two calls are read
    // afresh. Within one call the width and the height share the cache and so come from the same
    // file contents.
    const auto fit = [&](const std::string& option, const std::string& printName) {
        auto ticket = Ticket(documents, Feature("qvpsk:PageFitMediaSize", option));
        const auto selected =
            ticket.GetFeature("PageFitMediaSize", Tasks::PrintSchema::QVPRINT_TICKET_SCHEMA)
                ->GetSelectedOption();
        ScalingPrint::YamlContents cache;
        return std::to_string(scaling.GetFitToPageWidth(*selected, cache, printName)) + "x" +
               std::to_string(scaling.GetFitToPageHeight(*selected, cache, printName));
    };
    EXPECT_EQ(fit("psk:NorthAmericaLetter", "Office"), "215900x279400");
    // A user size listed in the PDC carries its own measurements, so it needs no file. Only the
    // general CustomMediaSize option depends on the saved index and the size list.
    EXPECT_EQ(fit("qvpsk:CustomDefinedPaperSize2", "Office"), "90500x55250");
    // No settings file yet: A4.
    EXPECT_EQ(fit("qvpsk:CustomMediaSize", "Office"), "210000x297000");

    using Tasks::Shared::YamlFileUtil;
    Tasks::Shared::UserDefinedSizeYamlFile sizes;
    // Two entries make 0 and 1 the valid indexes. The width 50.0009 mm is 50000.9 micrometres and
    // is expected as 50000: the fraction is cut off, where rounding would give 50001.
    sizes.Paper = std::vector<Tasks::Shared::UserDefinedPaperYamlItem>(2);
    (*sizes.Paper)[0].Title = "Card";
    (*sizes.Paper)[0].WidthMm = 100;
    (*sizes.Paper)[0].HeightMm = 148;
    (*sizes.Paper)[1].WidthMm = 50.0009;
    (*sizes.Paper)[1].HeightMm = 70;
    // The size list has one file for all printers, while the chosen index is kept in a file for
    // each printer. The width and height therefore need both files.
    YamlFileUtil::SaveYamlContentFromPath(LogName::NOTOUTPUT,
                                          YamlFileUtil::GetYamlPath("UserDefinedSizeYamlFile.yml"), sizes);
    struct Case
    {
        int Index;
        const char* Expected;
    };
    // -1 and 2 lie directly beside the valid indexes, and both give A4. Checking only for -1, or
    // only for the upper end, would let one of the rows read outside the list.
    const Case cases[] = {
        {0, "100000x148000"},
        {1, "50000x70000"},
        {-1, "210000x297000"},
        {2, "210000x297000"},
        // Any index outside the list chooses no size.
        {-2, "210000x297000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Index);
        Tasks::Shared::OnlyUISettingYamlFile settings;
        settings.FitToPaperSizeSelectedIndex = c.Index;
        // The printer's name without the characters no file name holds.
        YamlFileUtil::SaveYamlContentFromPath(
            LogName::NOTOUTPUT, YamlFileUtil::GetYamlPath("OfficeA4OnlyUISettingYamlFile.yml"), settings);
        // The slash in "Office/A4" is dropped to reach the file saved above as OfficeA4. Without
        // that the name would point into a folder, the index would not be found, and rows 0 and 1
        // would give A4.
        EXPECT_EQ(fit("qvpsk:CustomMediaSize", "Office/A4"), c.Expected);
    }
    // A name that consists only of dots must not fail or lead to another folder; it gives A4, like
    // a printer with nothing saved.
    EXPECT_EQ(fit("qvpsk:CustomMediaSize", ".."), "210000x297000");
}

// A size file may come from an import and hold any number: a chosen size
// whose width or height is no usable length fits to A4.
TEST(ScalingPrintTest, FitToAChosenUserSizeOfNoUsableLengthIsA4)
{
    Lumetra::Testing::ScopedDataHome home;
    const PatchedPdc documents = Patched(Printer());
    const ScalingPrint scaling;
    using Tasks::Shared::YamlFileUtil;
    Tasks::Shared::OnlyUISettingYamlFile settings;
    // Index 0 is valid for the one-entry list saved below, so a result of A4 can come only from
    // the entry's measurements and not from the index.
    settings.FitToPaperSizeSelectedIndex = 0;
    YamlFileUtil::SaveYamlContentFromPath(
        LogName::NOTOUTPUT, YamlFileUtil::GetYamlPath("OfficeOnlyUISettingYamlFile.yml"), settings);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Except for the last pair, one side is usable and the other is not, so the two must be judged
    // together: with 100 by NaN the width is expected as 210000 and not 100000. 2147484 mm is
    // 2147484000 micrometres, just above the largest 32-bit integer, 2147483647. NaN makes every
    // ordering comparison false, so a check that only looks for values that are too small or too
    // large would let it through.
    const std::pair<double, double> sizes[] = {{nan, 148},  {100, nan},     {inf, 148},
                                               {100, -inf}, {-1, 148},      {100, -0.5},
                                               {1e7, 148},  {100, 2147484}, {1e300, 1e300}};
    for (const auto& [width, height] : sizes) {
        SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
        // The size file is overwritten on each pass, and the cache below is new each time, so no
        // pass sees the measurements of the one before.
        Tasks::Shared::UserDefinedSizeYamlFile file;
        file.Paper = std::vector<Tasks::Shared::UserDefinedPaperYamlItem>(1);
        (*file.Paper)[0].WidthMm = width;
        (*file.Paper)[0].HeightMm = height;
        YamlFileUtil::SaveYamlContentFromPath(LogName::NOTOUTPUT,
                                              YamlFileUtil::GetYamlPath("UserDefinedSizeYamlFile.yml"), file);
        auto ticket = Ticket(documents, Feature("qvpsk:PageFitMediaSize", "qvpsk:CustomMediaSize"));
        const auto selected =
            ticket.GetFeature("PageFitMediaSize", Tasks::PrintSchema::QVPRINT_TICKET_SCHEMA)
                ->GetSelectedOption();
        ScalingPrint::YamlContents cache;
        EXPECT_EQ(scaling.GetFitToPageWidth(*selected, cache, "Office"), 210000);
        EXPECT_EQ(scaling.GetFitToPageHeight(*selected, cache, "Office"), 297000);
    }
}

TEST(ScalingPrintTest, DefaultQueries)
{
    // These queries need no PDC, but their answers have to match the defaults written into it:
    // None, 100 and the printer's default size.
    EXPECT_EQ(ScalingPrint::GetScalingPrintDefaultOption(), "None");
    EXPECT_EQ(ScalingPrint::GetScalingScaleDefaultOption(), 100);
    EXPECT_EQ(ScalingPrint::GetFitToPaperSizeDefaultOption(Printer()).value_or("none"), "ISOA4");
    IppAttributeMap printer = Printer();
    printer.erase("media-default");
    // With no "media-default" the answer is letter, although A4 comes first in the printer's list,
    // so the fallback is not simply the first supported size.
    EXPECT_EQ(ScalingPrint::GetFitToPaperSizeDefaultOption(printer).value_or("none"), "NorthAmericaLetter");
    printer.insert_or_assign("media-default", V::CreateKeyword("bogus_size"));
    // A default that is present but unknown gives no answer at all; the letter fallback applies
    // only when the attribute is missing.
    EXPECT_EQ(ScalingPrint::GetFitToPaperSizeDefaultOption(printer), std::nullopt);
    EXPECT_TRUE(ScalingPrint::IsPageScalingSupported(Printer()));
}

} // namespace
