// The layout models over a real printer (the colour laser: two-sided and
// booklet printing, N-up and poster, fit to paper with A3 and Letter, and
// uneven-line reduction for large paper): what booklet forces on the layout,
// how 2-up keeps its layout across a turn of the orientation, how a custom size
// outside the two-sided range is resolved, and how uneven-line reduction forces
// and releases bidirectional printing.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "Lumetra/Doubles/ScriptedServices.h"
#include "Lumetra/Models/Exclusive.h"
#include "Lumetra/Models/FeatureHarness.h"
#include "Lumetra/Models/NumberEntryText.h"
#include "Lumetra/Models/SettingsSessionSupport.h"
#include "Lumetra/Models/YamlFileUiUtil.h"
#include "Lumetra/ViewModels/SettingActivatedMainPageViewModel.h"
#include "Platform/Printing/PrintTicketFeature.h"
#include "Platform/Printing/PrintTicketOption.h"
#include "Platform/Printing/WorkflowPrintTicket.h"
#include "Platform/Storage/AppData.h"
#include "Tasks/Shared/DebugUtil.h"
#include "common/TestEnvironment.h"
#include "common/TestPrinter.h"

namespace Lumetra::Models {
namespace {

namespace fs = std::filesystem;
namespace VM = Lumetra::Base::ViewModel;
using Lumetra::Testing::FeatureHarness;
using Lumetra::Testing::TestPrinter;
using ViewModels::SettingActivatedMainPageViewModel;

// Serves as the key for the stored capabilities, the saved printer name and the prefix of the
// per-printer YAML file names, so all three must use this one constant.
constexpr const char* kPrinter = "Layout laser";

// Drives the settings as a user would, through the view models, and reads the outcome back from
// the model, the print ticket or the saved file. Keywords name the features throughout, and a
// keyword must belong to the kind of model or view model that the helper casts to.
class LayoutModelsPrinterTest : public ::testing::Test
{
  protected:
    static std::shared_ptr<const Platform::Printing::CapabilitiesModel> Capabilities()
    {
        // Built on the first call and shared by the later tests in the process; the pointer is to
        // const, so no test can change the capabilities under another.
        static const auto capabilities =
            Lumetra::Testing::StoredCapabilities(TestPrinter::OwnProfile("letter-colour-laser"), kPrinter);
        return capabilities;
    }

    void SetUp() override
    {
        // The printer name has to be set before the paths are asked for, because it is part of the
        // file name. Removing the files then clears what an earlier run left behind; a file that
        // does not exist is no error for fs::remove.
        SettingActivatedMainPageViewModel::SetSavePrinterName(kPrinter);
        fs::remove(YamlFileUiUtil::GetYamlPath("JobNUpAllDocumentsContiguously"));
        fs::remove(YamlFileUiUtil::GetYamlPath("JobDuplexBooklet"));
        session = Lumetra::Testing::OpenSettingsSession(Capabilities(), kPrinter);
        harness = std::make_unique<FeatureHarness>();
        harness->Start();
    }
    void TearDown() override
    {
        // The harness goes before the ticket is reset. The ticket and the saved printer name are
        // process-wide, so both are cleared here to keep one test's choices out of the next.
        harness.reset();
        PrintTicket::GetInstance().Reset();
        SettingActivatedMainPageViewModel::SetSavePrinterName({});
    }

    // Picks an option by name: its position in the model's option list becomes the combo box
    // index, and the change handler is then called by hand to carry the choice on. If the name is
    // third in the list, for example, index 2 is selected.
    void Choose(const std::string& keyword, const std::string& option) const
    {
        auto* model = dynamic_cast<Base::Model::BaseSelectionModel*>(
            ServiceLocator::GetControlInterfaceService(keyword));
        const auto names = model->GetOptionNames();
        const auto index = std::find(names.begin(), names.end(), option) - names.begin();
        // A name that is not found gives an index equal to the list size, which fails here before
        // the combo box is touched. The assertion leaves this helper, not the calling test, so
        // later expectations still run and may fail as a consequence.
        ASSERT_LT(index, static_cast<long>(names.size())) << keyword << " offers no " << option;
        auto* combo = harness->ViewModelAs<VM::BaseComboBoxViewModel>(keyword);
        combo->SetSelectedIndex(static_cast<int>(index));
        combo->OptionSelectedChanged();
    }
    // Radio buttons take the option name itself, so no index lookup is needed.
    void Turn(const std::string& orientation) const
    {
        harness->ViewModelAs<VM::BaseRadioButtonViewModel>("PageOrientation")
            ->RadioButtonSelectedChanged(orientation);
    }
    void Check(const std::string& keyword, bool isChecked) const
    {
        auto* check = harness->ViewModelAs<VM::BaseCheckBoxViewModel>(keyword);
        // The state must be set before the click is reported, since the click handler receives no
        // argument that tells it the new state.
        check->SetIsChecked(isChecked);
        check->CheckBoxClicked();
    }
    bool Enabled(const std::string& keyword) const
    {
        // Selection view models are tried first; a keyword without one is taken to be a value
        // entry, so it must be one of the two kinds.
        if (auto* selection = harness->ViewModelAs<VM::BaseSelectionViewModel>(keyword)) {
            return selection->IsEnable();
        }
        return harness->ViewModelAs<VM::BaseValueEntryViewModel>(keyword)->IsEnable();
    }
    bool Visible(const std::string& keyword) const
    {
        return harness->ViewModelAs<VM::BaseSelectionViewModel>(keyword)->IsVisible();
    }
    static std::string Selected(const std::string& keyword)
    {
        auto* model = dynamic_cast<Base::Model::BaseSelectionModel*>(
            ServiceLocator::GetControlInterfaceService(keyword));
        // An empty string stands for no selection, so comparing with a real option name fails
        // cleanly instead of dereferencing null.
        return model->SelectedOption ? model->SelectedOption->Name() : std::string();
    }
    // Keeps the order of the list, which matters because tests compare it with a whole vector.
    static std::vector<std::string> Offered(const std::string& keyword)
    {
        return ServiceLocator::GetControlInterfaceService(keyword)->GetOptionNames();
    }
    // Reads what would go to the printer, as opposed to Selected, which reads the model. A missing
    // feature and a feature without a selected option both give an empty string.
    std::string Ticket(const std::string& keyword, const std::string& ns) const
    {
        const auto feature = PrintTicket::GetInstance().Ticket()->GetFeature(keyword, ns);
        return feature && feature->GetSelectedOption() ? feature->GetSelectedOption()->Name() : std::string();
    }
    // Needed where the display name carries the value under test: the N-up feature shows "2" for
    // the model's 2in1 and "4" for 4in1.
    std::string TicketDisplay(const std::string& keyword, const std::string& ns) const
    {
        const auto feature = PrintTicket::GetInstance().Ticket()->GetFeature(keyword, ns);
        return feature && feature->GetSelectedOption() ? feature->GetSelectedOption()->DisplayName()
                                                       : std::string();
    }
    // Empty when there is no layout file, which the 4-up test uses as proof that nothing was
    // written.
    static std::optional<MultiplePageYamlFile> SavedLayout()
    {
        return YamlFileUiUtil::GetYamlContentFromPath<MultiplePageYamlFile>(
            YamlFileUiUtil::GetYamlPath("JobNUpAllDocumentsContiguously"));
    }

    // Declared before the harness, so it is destroyed after it even if TearDown has not released
    // the harness.
    std::shared_ptr<Lumetra::Testing::PrinterSettingsSession> session;
    std::unique_ptr<FeatureHarness> harness;
};

// The direction feature is looked up in the namespace that its own model reports. The static copy
// outlives the temporary model, so the returned reference stays valid.
const std::string& Ipp()
{
    static const std::string ns = NUpPresentationDirection().XmlNamespace;
    return ns;
}

// Booklet forces 2-up without a border line and locks the layout controls; the
// user's layout comes back when booklet is left.
TEST_F(LayoutModelsPrinterTest, BookletForcesTwoUpWithoutBorderAndGivesTheLayoutBack)
{
    // The starting layout and border must differ from the 2in1 and None that booklet forces;
    // otherwise neither the forcing nor the later return could be told from no change.
    Choose("JobNUpAllDocumentsContiguously", "4in1");
    Choose("PageBorderLine", "BreakLine");
    ASSERT_TRUE(Enabled("PageBorderLine"));
    ASSERT_FALSE(Visible("JobBookletPrintingMethod"));

    Choose("JobDuplexBooklet", "Booklet");
    EXPECT_EQ(Selected("JobNUpAllDocumentsContiguously"), "2in1");
    EXPECT_EQ(TicketDisplay("JobNUpAllDocumentsContiguously", PskNamespace()), "2");
    // One sheet per page means no poster, so the forced 2-up is not combined with one.
    EXPECT_EQ(Ticket("PagePoster", PskNamespace()), "SheetsPerPage1");
    EXPECT_EQ(Selected("PageBorderLine"), "None");
    EXPECT_EQ(Ticket("PageBorderLine", QvpskNamespace()), "None");
    for (const char* keyword : {"JobNUpAllDocumentsContiguously", "JobNUpPresentationDirection",
                                "PageBorderLine", "PagePrintCutOutLine"}) {
        EXPECT_FALSE(Enabled(keyword)) << keyword;
    }
    EXPECT_TRUE(Visible("JobBookletPrintingMethod"));
    EXPECT_EQ(Offered("JobDuplexBookletBindType"),
              (std::vector<std::string>{"Booklet", "BookletReverseFlip"}));
    // Booklet also sets the standard two-sided feature, a separate ticket entry from
    // JobDuplexBooklet.
    EXPECT_EQ(Ticket("JobDuplexAllDocumentsContiguously", PskNamespace()), "TwoSidedShortEdge");

    // Leaving booklet must restore 4in1 and BreakLine from before it, which shows that the forced
    // values did not replace the remembered ones.
    Choose("JobDuplexBooklet", "None");
    EXPECT_EQ(Selected("JobNUpAllDocumentsContiguously"), "4in1");
    EXPECT_EQ(TicketDisplay("JobNUpAllDocumentsContiguously", PskNamespace()), "4");
    EXPECT_EQ(Selected("PageBorderLine"), "BreakLine");
    EXPECT_TRUE(Enabled("JobNUpAllDocumentsContiguously"));
    EXPECT_TRUE(Enabled("PageBorderLine"));
    EXPECT_FALSE(Visible("JobBookletPrintingMethod"));
    EXPECT_EQ(Ticket("JobDuplexAllDocumentsContiguously", PskNamespace()), "OneSided");
}

// 2-up turns the sheet: landscape keeps the portrait layout in the printer's
// multiple-page file, portrait brings it back.
TEST_F(LayoutModelsPrinterTest, TurningTwoUpSavesAndRestoresTheLayoutFile)
{
    Choose("JobDuplexBooklet", "None");
    Choose("JobNUpAllDocumentsContiguously", "2in1");
    EXPECT_EQ(Offered("JobNUpPresentationDirection"),
              (std::vector<std::string>{"RightBottom", "LeftBottom"}));
    // The second of the two directions is chosen on purpose: a restore that fell back to the first
    // entry, RightBottom, would be caught.
    Choose("JobNUpPresentationDirection", "LeftBottom");
    Choose("PageBorderLine", "BreakLine");
    EXPECT_EQ(fs::path(YamlFileUiUtil::GetYamlPath("JobNUpAllDocumentsContiguously")).filename(),
              std::string(kPrinter) + "MultiplePageYamlFile.yml");

    // Landscape offers a single direction, BottomRight, so LeftBottom cannot stay selected and has
    // to survive in the file.
    Turn("Landscape");
    const auto saved = SavedLayout();
    ASSERT_TRUE(saved);
    // N-up is stored as the number shown in the ticket, "2", and not as the option name 2in1.
    EXPECT_EQ(saved->MultiplePage->at("JobMultiplePage"), "2");
    EXPECT_EQ(saved->NUpPresentationDirection->at("JobNUpPresentationDirection"), "LeftBottom");
    EXPECT_EQ(saved->BorderLine->at("PageBorderLine"), "BreakLine");
    EXPECT_EQ(saved->PrintCutoutLine->at("PagePrintCutOutLine"), "Off");
    EXPECT_EQ(Offered("JobNUpPresentationDirection"), (std::vector<std::string>{"BottomRight"}));
    EXPECT_EQ(Ticket("JobNUpPresentationDirection", Ipp()), "BottomRight");

    // Turning back must bring the direction list back as well as the selection, since LeftBottom
    // is not among the landscape options.
    Turn("Portrait");
    EXPECT_EQ(Selected("JobNUpAllDocumentsContiguously"), "2in1");
    EXPECT_EQ(Offered("JobNUpPresentationDirection"),
              (std::vector<std::string>{"RightBottom", "LeftBottom"}));
    EXPECT_EQ(Selected("JobNUpPresentationDirection"), "LeftBottom");
    EXPECT_EQ(Ticket("JobNUpPresentationDirection", Ipp()), "LeftBottom");
    EXPECT_EQ(Selected("PageBorderLine"), "BreakLine");
}

// With 4-up nothing is kept aside: the direction list keeps its four options.
TEST_F(LayoutModelsPrinterTest, TurningWithoutTwoUpLeavesTheLayoutFileAlone)
{
    Choose("JobNUpAllDocumentsContiguously", "4in1");
    Turn("Landscape");
    // SetUp removed the file, so finding none means that the turn did not write one.
    EXPECT_FALSE(SavedLayout());
    EXPECT_EQ(Offered("JobNUpPresentationDirection").size(), 4u);
}

// Fit to A3 is governed by the large paper box: its reduction forces
// unidirectional printing; fitting to Letter (the standard group, box off)
// gives the earlier choice back.
TEST_F(LayoutModelsPrinterTest, LargePaperReductionForcesUnidirectionalUntilLetter)
{
    // Letter is in the standard group: with its box off, the user prints
    // bidirectionally.
    Check("PageReduceUnevenLinesStandardSize", false);
    // Bidirectional printing is set explicitly, so the final return to it can be recognised as the
    // user's choice.
    Check("JobBiDirectional", true);
    ASSERT_EQ(Ticket("JobBiDirectional", QvpskNamespace()), "BiDirectional");
    ASSERT_TRUE(Enabled("JobBiDirectional"));

    Choose("PageScaling", "FitToPaper");
    Choose("PageFitMediaSize", "ISOA3");
    // With A3 as the target, this box both switches the ticket to UniDirectional and locks the
    // control.
    Check("PageReduceUnevenLinesLargeSize", true);
    EXPECT_EQ(Ticket("JobBiDirectional", QvpskNamespace()), "UniDirectional");
    EXPECT_FALSE(Enabled("JobBiDirectional"));

    // A paper-size change does not matter while fitting to paper.
    Choose("PageMediaSize", "NorthAmericaTabloid");
    EXPECT_EQ(Ticket("JobBiDirectional", QvpskNamespace()), "UniDirectional");

    // The large paper box is left checked. The release comes from the target moving to the other
    // size group, whose box is off.
    Choose("PageFitMediaSize", "NorthAmericaLetter");
    EXPECT_EQ(Ticket("JobBiDirectional", QvpskNamespace()), "BiDirectional");
    EXPECT_TRUE(Enabled("JobBiDirectional"));
}

// A custom width that two-sided printing cannot take is resolved by printing
// one-sided.
TEST_F(LayoutModelsPrinterTest, CustomWidthOutsideTheDuplexRangeTurnsTwoSidedOff)
{
    // Two-sided printing takes paper up to Letter's width; the combinations
    // themselves allow everything.
    auto* checker = ServiceLocator::Instance().GetService<Exclusive>();
    // An empty set of combinations leaves the custom size range as the rule that can object to the
    // paper.
    checker->InvalidCombinations.emplace();
    checker->CustomPaperSizeCapsItems.emplace();
    (*checker->CustomPaperSizeCapsItems)["Duplex"] = Tasks::CustomSizeRange{100000, 215900, 148000, 355600};
    const auto range = checker->CustomPaperSizeCapsItems->find("Duplex");
    // The conflict needs two-sided printing to be on at the start.
    ASSERT_EQ(Selected("JobDuplexBooklet"), "Duplex");
    Lumetra::Testing::ScriptedDialogService dialogs;
    checker->SetDialogService(&dialogs);
    // With automatic resolving off, the test expects a request back and picks the method itself.
    checker->IsAutoResolve = false;
    // A custom paper as wide as two-sided printing allows, then wider.
    auto& ticket = PrintTicket::GetInstance();
    // The custom size is written to the ticket directly and the model's selection is set
    // separately below, so the two must be kept in step here.
    ticket.SetSelectedOption("PageMediaSize", PskNamespace(), "CustomMediaSize");
    auto* paper = FeatureHarness::Model<MediaSize>();
    paper->SelectedOption = Base::Model::LocalizedPrintTicketOption("Wide", false);
    // The boxes hold the size being entered: the lowest height, a width 5 mm
    // beyond the two-sided maximum.
    const auto box = [](const char* keyword, std::int32_t micrometres) {
        // Converts micrometres to the unit the box displays and rounds to two decimals. The width
        // of 215900 + 5000 = 220900 becomes 220.90 in millimetres or 8.70 in inches, still beyond
        // the limit after rounding.
        auto* model = dynamic_cast<Base::Model::BaseUnitConvertNumberTextBoxModel*>(
            ServiceLocator::GetControlInterfaceService(keyword));
        ASSERT_NE(model, nullptr) << keyword;
        model->Value =
            Base::Model::FormatFixed(model->GetDispValueFromPrintTicketValue(std::to_string(micrometres)), 2);
    };
    // The height sits exactly on its lower bound, so the width alone is out of range.
    box("PageMediaSizeMediaSizeHeight", range->second.HeightMin);
    box("PageMediaSizeMediaSizeWidth", range->second.WidthMax + 5000);
    checker->IsInvalidNotExist("PageMediaSizeMediaSizeWidth", std::nullopt);
    const auto request = checker->NotExistInvalidCombinationsAsync();
    ASSERT_TRUE(request);
    // The choice that keeps the paper and changes the two-sided mode.
    const auto duplexMethod =
        std::find_if(request->Methods.begin(), request->Methods.end(), [](const ResolverMethod& method) {
            // A method lists the feature and option pairs it would set; the exact pair is matched
            // because other methods may solve the conflict differently.
            return std::find(method.ResolvedFeaturesSource.begin(), method.ResolvedFeaturesSource.end(),
                             std::pair<std::string, std::string>("JobDuplexBooklet", "None")) !=
                   method.ResolvedFeaturesSource.end();
        });
    ASSERT_NE(duplexMethod, request->Methods.end());
    // Receives a pointer into the request's own list, so the request must stay alive during the
    // call.
    checker->Resolve(&*duplexMethod);
    // The change has to reach the model, the ticket's own feature and the standard two-sided
    // feature alike.
    EXPECT_EQ(Selected("JobDuplexBooklet"), "None");
    EXPECT_EQ(Ticket("JobDuplexBooklet", QvpskNamespace()), "None");
    EXPECT_EQ(Ticket("JobDuplexAllDocumentsContiguously", PskNamespace()), "OneSided");
}

// The window's own files give back what was saved; a damaged file is logged
// and read as no file (the computed defaults), never a crash.
TEST_F(LayoutModelsPrinterTest, WindowFilesRoundTripAndADamagedFileReadsAsDefaults)
{
    using Tasks::Shared::DebugUtil;
    auto& levels = DebugUtil::GetInstance().LogLevelList();
    // A copy, because levels refers to the live shared list that is changed on the next line; the
    // copy is put back at the end.
    const auto savedLevels = levels;
    levels[Tasks::Shared::LogName::USERINTERFACE] = Tasks::Shared::LogLevel::EXPORT_LOGFILE;
    const fs::path log = Platform::Storage::AppData::LocalFolder() / "Logs" / "UILog.txt";
    fs::create_directories(log.parent_path());

    // The bindings of the two modes.
    auto* binding = FeatureHarness::Model<DuplexBookletBindType>();
    binding->DuplexInitIndex = 3;
    binding->BookletInitOption = "BookletReverseFlip";
    YamlFileUiUtil::SaveDataToYaml("JobDuplexBooklet");
    // Minus one and an empty option mean not known yet, which lets the load fill them from the
    // file.
    binding->DuplexInitIndex = -1;
    binding->BookletInitOption.reset();
    YamlFileUiUtil::GetDataFromYaml("JobDuplexBooklet", YamlIgnoreType::None);
    EXPECT_EQ(binding->DuplexInitIndex, 3);
    EXPECT_EQ(binding->BookletInitOption, "BookletReverseFlip");
    // Known values are never overwritten by the file.
    binding->DuplexInitIndex = 1;
    // The file still holds 3, so a result of 1 shows that the value in memory wins.
    YamlFileUiUtil::GetDataFromYaml("JobDuplexBooklet", YamlIgnoreType::None);
    EXPECT_EQ(binding->DuplexInitIndex, 1);

    // The layout with its direction, border and cut-out line.
    Choose("JobDuplexBooklet", "None");
    Choose("JobNUpAllDocumentsContiguously", "4in1");
    Choose("JobNUpPresentationDirection", "BottomLeft");
    Choose("PageBorderLine", "BreakLine");
    YamlFileUiUtil::SaveDataToYaml("JobNUpAllDocumentsContiguously");
    // Layout and direction are moved away from the saved values, so the checks below can pass only
    // if the load applies them.
    Choose("JobNUpAllDocumentsContiguously", "Normal");
    Choose("JobNUpPresentationDirection", "RightBottom");
    YamlFileUiUtil::GetDataFromYaml("JobNUpAllDocumentsContiguously", YamlIgnoreType::None);
    EXPECT_EQ(Selected("JobNUpAllDocumentsContiguously"), "4in1");
    EXPECT_EQ(TicketDisplay("JobNUpAllDocumentsContiguously", PskNamespace()), "4");
    EXPECT_EQ(Ticket("JobNUpPresentationDirection", Ipp()), "BottomLeft");
    EXPECT_EQ(Selected("PageBorderLine"), "BreakLine");

    // A remembered poster comes back, except when the caller turns to two-sided.
    Choose("JobNUpAllDocumentsContiguously", "SheetsPerPage9");
    YamlFileUiUtil::SaveDataToYaml("JobNUpAllDocumentsContiguously");
    // Posters share the key with N-up but are stored by option name, where N-up stores a number.
    EXPECT_EQ(SavedLayout()->MultiplePage->at("JobMultiplePage"), "SheetsPerPage9");
    Choose("JobNUpAllDocumentsContiguously", "Normal");
    YamlFileUiUtil::GetDataFromYaml("JobNUpAllDocumentsContiguously", YamlIgnoreType::None);
    EXPECT_EQ(Ticket("PagePoster", PskNamespace()), "SheetsPerPage9");
    // The file still names the poster and the previous load has put it in the ticket, so this call
    // has to clear it as well as skip it.
    YamlFileUiUtil::GetDataFromYaml("JobNUpAllDocumentsContiguously", YamlIgnoreType::Poster);
    EXPECT_EQ(Ticket("PagePoster", PskNamespace()), "SheetsPerPage1");
    EXPECT_EQ(Selected("JobNUpAllDocumentsContiguously"), "Normal");

    // Damaged files: nothing of them is applied, the defaults are computed.
    fs::remove(log);
    // Both texts leave a bracket open and cannot be parsed. The second still contains a readable
    // "2", so a partly applied file would show up as 2-up instead of Normal.
    Lumetra::Testing::WriteFile(YamlFileUiUtil::GetYamlPath("JobDuplexBooklet"), "DuplexIndex: [unclosed\n");
    Lumetra::Testing::WriteFile(YamlFileUiUtil::GetYamlPath("JobNUpAllDocumentsContiguously"),
                                "MultiplePage: {JobMultiplePage: \"2\"\n");
    binding->DuplexInitIndex = -1;
    binding->BookletInitOption.reset();
    YamlFileUiUtil::GetDataFromYaml("JobDuplexBooklet", YamlIgnoreType::None);
    // The default index follows the ticket: 2 for short-edge binding, 0 for other values,
    // including one-sided.
    EXPECT_EQ(binding->DuplexInitIndex,
              Ticket("JobDuplexAllDocumentsContiguously", PskNamespace()) == "TwoSidedShortEdge" ? 2 : 0);
    EXPECT_EQ(binding->BookletInitOption, "Booklet");
    // A booklet binding the window already knows is kept without a file, too.
    binding->BookletInitOption = "BookletReverseFlip";
    fs::remove(YamlFileUiUtil::GetYamlPath("JobDuplexBooklet"));
    YamlFileUiUtil::GetDataFromYaml("JobDuplexBooklet", YamlIgnoreType::None);
    EXPECT_EQ(binding->BookletInitOption, "BookletReverseFlip");
    YamlFileUiUtil::GetDataFromYaml("JobNUpAllDocumentsContiguously", YamlIgnoreType::None);
    EXPECT_EQ(Selected("JobNUpAllDocumentsContiguously"), "Normal");
    // The log was deleted just before the damaged loads, so these records cannot come from earlier
    // steps.
    const std::string records = Lumetra::Testing::ReadFile(log);
    EXPECT_NE(records.find("DuplexBookletYamlFile.ymlexception:"), std::string::npos) << records;
    EXPECT_NE(records.find("MultiplePageYamlFile.ymlexception:"), std::string::npos) << records;

    // The window-only file keeps the texts it carries byte for byte.
    Tasks::Shared::OnlyUISettingYamlFile previous;
    previous.AlwaysShowPrintProfilesTabFirst = true;
    // The colon, the quotes, the accented letter and the outer spaces of the next text are what
    // YAML would misread or trim if the values were written without proper quoting.
    previous.PageFontName = "Noto Sans: \"quoted\" \u00e9";
    previous.PageCustomWatermarkSettingsFirst = "  spaced  ";
    previous.OriginalDefaultPaperSize = "NorthAmericaLegal";
    YamlFileUiUtil::SaveYamlContentFromPath(YamlFileUiUtil::GetYamlPath("OnlyUISettings"), previous);
    // Saves over the file just written, so the texts must be carried across from the existing
    // content.
    YamlFileUiUtil::SaveDataToYaml("OnlyUISettings");
    const auto written = YamlFileUiUtil::GetYamlContentFromPath<Tasks::Shared::OnlyUISettingYamlFile>(
        YamlFileUiUtil::GetYamlPath("OnlyUISettings"));
    ASSERT_TRUE(written);
    EXPECT_TRUE(written->AlwaysShowPrintProfilesTabFirst);
    EXPECT_EQ(written->PageFontName, previous.PageFontName);
    EXPECT_EQ(written->PageCustomWatermarkSettingsFirst, previous.PageCustomWatermarkSettingsFirst);
    EXPECT_EQ(written->PageFontColor, previous.PageFontColor);
    EXPECT_EQ(written->OriginalDefaultPaperSize, "NorthAmericaLegal");
    // Neither index was set above, so both must come back as -1, meaning no selection.
    EXPECT_EQ(written->PaperSizeSelectedIndex, -1);
    EXPECT_EQ(written->FitToPaperSizeSelectedIndex, -1);

    // The level list belongs to a shared instance and would otherwise keep logging to the file in
    // later tests.
    DebugUtil::GetInstance().SetLogLevelList(savedLevels);
}

} // namespace
} // namespace Lumetra::Models
