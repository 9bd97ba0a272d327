// The paper size, the user's own sizes and the custom size boxes of the settings
// window over real printers (the project's three and the attribute sets of real
// printers): which sizes the paper list offers, how a size typed in inches
// reaches the ticket in micrometres, how the size file keeps the sizes, and the
// limits and unit conversion of the width and height boxes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Lumetra/Models/FeatureHarness.h"
#include "Lumetra/Models/PrinterInfo.h"
#include "Lumetra/Models/SettingsSessionSupport.h"
#include "Lumetra/Models/YamlFileUiUtil.h"
#include "Platform/Printing/PrintTicketFeature.h"
#include "Platform/Printing/PrintTicketOption.h"
#include "Platform/Printing/PrintTicketParameterInitializer.h"
#include "Platform/Printing/PrintTicketValue.h"
#include "Platform/Printing/WorkflowPrintTicket.h"
#include "Tasks/Shared/YamlFileUtil.h"
#include "common/TestEnvironment.h"
#include "common/TestPrinter.h"

namespace Lumetra::Models {
namespace {

namespace fs = std::filesystem;
using Lumetra::Testing::FeatureHarness;
using Lumetra::Testing::TestPrinter;
using Tasks::Shared::UserDefinedPaperYamlItem;
using Tasks::Shared::UserDefinedSizeYamlFile;

using Lumetra::Testing::CapabilitiesOf;
using Lumetra::Testing::PrinterName;

std::string SizeFilePath()
{
    return Tasks::Shared::YamlFileUtil::GetYamlPath("UserDefinedSizeYamlFile.yml");
}

UserDefinedPaperYamlItem Size(const std::string& title, double widthMm, double heightMm)
{
    UserDefinedPaperYamlItem item;
    item.Title = title;
    item.Unit = "UnitMm";
    item.WidthMm = widthMm;
    item.HeightMm = heightMm;
    // As the size page stores them: inches with two decimals.
    item.WidthInch = std::round(widthMm / 25.4 * 100) / 100;
    item.HeightInch = std::round(heightMm / 25.4 * 100) / 100;
    item.OptionName = "";
    return item;
}

void WriteSizes(const std::vector<UserDefinedPaperYamlItem>& sizes, Tasks::Shared::YamlIntegerMap marks = {})
{
    UserDefinedSizeYamlFile file;
    file.Paper = sizes;
    file.UpdatePrint = std::move(marks);
    file.CustomDefinedPaperSizeCount = 1;
    YamlFileUiUtil::SaveYamlContentFromPath(SizeFilePath(), file);
}

std::vector<std::string> Titles(const std::vector<UserDefinedPaperYamlItem>& sizes)
{
    std::vector<std::string> titles;
    for (const auto& size : sizes) {
        titles.push_back(size.Title.value_or(""));
    }
    return titles;
}

std::vector<std::string> Names(const std::vector<LocalizedPrintTicketOption>& entries)
{
    std::vector<std::string> names;
    for (const auto& entry : entries) {
        names.push_back(entry.Name());
    }
    return names;
}

class PaperSizeModelsPrinterTest : public ::testing::TestWithParam<fs::path>
{
  protected:
    void SetUp() override
    {
        session = Lumetra::Testing::OpenSettingsSession(CapabilitiesOf(GetParam()), PrinterName(GetParam()));
        fs::remove(SizeFilePath());
        widthRange = PrintTicket::GetInstance().GetParamRanges("PageMediaSizeMediaSizeWidth", PskNamespace());
        heightRange =
            PrintTicket::GetInstance().GetParamRanges("PageMediaSizeMediaSizeHeight", PskNamespace());
    }
    void TearDown() override
    {
        harness.reset();
        fs::remove(SizeFilePath());
        PrintTicket::GetInstance().Reset();
    }
    void StartWindow()
    {
        harness.reset();
        harness = std::make_unique<FeatureHarness>();
        harness->Start();
    }
    bool OffersCustomSizes() const
    {
        const auto paper = session->Ticket->GetFeature("PageMediaSize", PskNamespace());
        return paper && paper->GetOption("CustomMediaSize", PskNamespace()) &&
               session->Ticket->GetFeature("PageCustomUnitType", QvpskNamespace());
    }
    // The printer's custom range holds a size of these micrometres.
    bool Fits(std::int32_t width, std::int32_t height) const
    {
        return widthRange.first <= width && width <= widthRange.second && heightRange.first <= height &&
               height <= heightRange.second;
    }
    std::int32_t TicketInteger(const char* name) const
    {
        const auto parameter = session->Ticket->GetParameterInitializer(name, PskNamespace());
        return parameter ? parameter->Value()->GetValueAsInteger() : -1;
    }
    std::string TicketSelection(const char* feature, const std::string& ns) const
    {
        const auto found = session->Ticket->GetFeature(feature, ns);
        return found && found->GetSelectedOption() ? found->GetSelectedOption()->Name() : std::string();
    }
    // Adds a size as the page's add command does: a new entry titled by the
    // rule, chosen at once, taking the values in the boxes.
    LocalizedPrintTicketOption AddSize()
    {
        auto* sizes = FeatureHarness::Model<SelectedUserDefinedSize>();
        const std::string title = sizes->GetNewSizeTitle();
        LocalizedPrintTicketOption entry(title, PrintTicket::GetInstance().IsInkModel());
        entry.DisplayName(title);
        entry.ID = SelectedUserDefinedSize::NewID();
        entry.IsNotGrayOut = true;
        sizes->LocalizedOptions.Append(entry);
        sizes->SetOption(entry);
        return entry;
    }
    // Deletes the entry as the page's delete command does once it is confirmed.
    void DeleteSize(const LocalizedPrintTicketOption& entry)
    {
        auto* sizes = FeatureHarness::Model<SelectedUserDefinedSize>();
        SelectedUserDefinedSize::DeleteUserDefinedPaper().push_back(entry.ID);
        sizes->AddDeleteUserDefinedPaperList(entry.ID, false, KindUserDefinedPaperList::Save, {});
        const auto items = sizes->LocalizedOptions.Items();
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (items[i].ID == entry.ID) {
                sizes->LocalizedOptions.RemoveAt(i);
                break;
            }
        }
        const auto left = sizes->LocalizedOptions.Items();
        const auto first =
            std::find_if(left.begin(), left.end(), [](const auto& item) { return item.IsNotGrayOut; });
        Base::Forget(sizes->ChangeOption(static_cast<int>(first - left.begin()), false), "test");
    }

    std::shared_ptr<Lumetra::Testing::PrinterSettingsSession> session;
    std::unique_ptr<FeatureHarness> harness;
    std::pair<std::int32_t, std::int32_t> widthRange;
    std::pair<std::int32_t, std::int32_t> heightRange;
};

// The paper list: the ticket's sizes once each, never "CustomMediaSize" or a
// size of the capabilities' own user-defined options, then the stored sizes
// that fit the printer's custom range, in file order. A size at the range's
// limits fits; one micrometre beyond does not, and stays greyed on the size page.
TEST_P(PaperSizeModelsPrinterTest, PaperListOffersTicketSizesAndStoredSizesThatFit)
{
    const double maxWidthMm = widthRange.second / 1000.0;
    const double maxHeightMm = heightRange.second / 1000.0;
    WriteSizes({Size("Postcard", 100.0, 148.0), Size("Too Wide", 2000.0, 148.0),
                Size("At Limits", maxWidthMm, maxHeightMm), Size("Beyond", maxWidthMm + 0.001, maxHeightMm)});
    StartWindow();

    auto* paper = FeatureHarness::Model<MediaSize>();
    const auto feature = session->Ticket->GetFeature("PageMediaSize", PskNamespace());
    ASSERT_EQ(paper->SupportFeature, feature != nullptr);
    if (!feature) {
        return;
    }
    std::vector<std::string> expected;
    for (const auto& option : feature->Options()) {
        const std::string name = option->Name();
        if (name != "CustomMediaSize" && name.find("CustomDefinedPaperSize") == std::string::npos &&
            std::find(expected.begin(), expected.end(), name) == expected.end()) {
            expected.push_back(name);
        }
    }
    const bool custom = OffersCustomSizes();
    EXPECT_EQ(paper->IsSupportCustomPaperSize(),
              feature->GetOption("CustomMediaSize", PskNamespace()) != nullptr);
    const bool postcardFits = widthRange.first <= 100000 && 100000 <= widthRange.second &&
                              heightRange.first <= 148000 && 148000 <= heightRange.second;
    if (paper->IsSupportCustomPaperSize()) {
        if (postcardFits) {
            expected.push_back("Postcard");
        }
        if (widthRange.second > 0) {
            expected.push_back("At Limits");
        }
    }
    EXPECT_EQ(Names(paper->LocalizedOptions.Items()), expected);
    ASSERT_TRUE(paper->SelectedOption);
    EXPECT_EQ(paper->SelectedOption->Name(), TicketSelection("PageMediaSize", PskNamespace()));

    auto* sizes = FeatureHarness::Model<SelectedUserDefinedSize>();
    ASSERT_EQ(sizes->SupportFeature,
              session->Ticket->GetFeature("PageCustomUnitType", QvpskNamespace()) != nullptr);
    if (!custom) {
        return;
    }
    std::vector<bool> choosable;
    for (const auto& entry : sizes->LocalizedOptions) {
        choosable.push_back(entry.IsNotGrayOut);
    }
    EXPECT_EQ(Names(sizes->LocalizedOptions.Items()),
              (std::vector<std::string>{"Postcard", "Too Wide", "At Limits", "Beyond"}));
    EXPECT_EQ(choosable, (std::vector<bool>{postcardFits, false, true, false}));
    // Working and committed copies hold the same sizes under the same IDs (the
    // boxes then record their texts in the working copy of the chosen one).
    std::vector<std::pair<std::int32_t, std::string>> working;
    std::vector<std::pair<std::int32_t, std::string>> committed;
    for (const auto& [id, size] : SelectedUserDefinedSize::SaveUserDefinedPaper()) {
        working.emplace_back(id, size.Title.value_or("") + " " + std::to_string(size.WidthMm));
    }
    for (const auto& [id, size] : SelectedUserDefinedSize::BaseUserDefinedPaper()) {
        committed.emplace_back(id, size.Title.value_or("") + " " + std::to_string(size.WidthMm));
    }
    EXPECT_EQ(working.size(), 4u);
    EXPECT_EQ(working, committed);
}

// A label printer that names its sizes itself: the paper list offers them by
// the printer's own names and shows them by their sizes, and the custom size
// spans the printer's rolls.
TEST(PaperSizeModelsLabelPrinterTest, TheLabelsAreOfferedAndShownByTheirSizes)
{
    const fs::path profile = Lumetra::Testing::FixturesDir() / "printer-kinds" / "label-printer-rolls.conf";
    const auto session = Lumetra::Testing::OpenSettingsSession(CapabilitiesOf(profile), PrinterName(profile));
    auto harness = std::make_unique<FeatureHarness>();
    harness->Start();
    auto* paper = FeatureHarness::Model<MediaSize>();
    ASSERT_TRUE(paper->SupportFeature);
    std::vector<std::string> shown;
    for (auto entry : paper->LocalizedOptions.Items()) {
        shown.push_back(entry.Name() + " " + entry.DisplayName());
    }
    EXPECT_EQ(shown, (std::vector<std::string>{
                         "om_small-address-label_29x90mm 29 x 90 mm", "om_address-label_38x90mm 38 x 90 mm",
                         "om_shipping-label_62x100mm 62 x 100 mm", "om_name-badge-label_62x29mm 62 x 29 mm",
                         "om_file-folder-label_12x87mm 12 x 87 mm", "om_round-label_24x24mm 24 x 24 mm"}));
    ASSERT_TRUE(paper->SelectedOption);
    EXPECT_EQ(paper->SelectedOption->Name(), "om_shipping-label_62x100mm");
    EXPECT_TRUE(paper->IsSupportCustomPaperSize());
    EXPECT_EQ(PrintTicket::GetInstance().GetParamRanges("PageMediaSizeMediaSizeWidth", PskNamespace()),
              std::make_pair(12000, 62000));
    harness.reset();
    PrintTicket::GetInstance().Reset();
}

// Letter typed in inches on the size page reaches the ticket as micrometres;
// saved and chosen from the paper list it selects "CustomMediaSize" with the
// same size.
TEST_P(PaperSizeModelsPrinterTest, InchSizeReachesTheTicketInMicrometres)
{
    if (!OffersCustomSizes() || !Fits(215900, 279400)) {
        GTEST_SKIP() << "no custom size of Letter's dimensions";
    }
    WriteSizes({});
    StartWindow();
    auto* unit = FeatureHarness::Model<CustomPaperSizeUnit>();
    auto* width = FeatureHarness::Model<CustomPaperSizeWidth>();
    auto* height = FeatureHarness::Model<CustomPaperSizeHeight>();
    harness->ViewModelAs<Base::ViewModel::BaseRadioButtonViewModel>("PageCustomUnitType")
        ->RadioButtonSelectedChanged(std::string("UnitInch"));
    ASSERT_EQ(TicketSelection("PageCustomUnitType", QvpskNamespace()), "UnitInch");

    const auto entry = AddSize();
    EXPECT_EQ(entry.Name(), "User Defined Size");
    width->ChangeText("8.5");
    height->ChangeText("11");

    EXPECT_EQ(TicketInteger("PageMediaSizeMediaSizeWidth"), 215900);
    EXPECT_EQ(TicketInteger("PageMediaSizeMediaSizeHeight"), 279400);
    EXPECT_EQ(width->Value, "8.50");
    EXPECT_EQ(height->Value, "11.00");
    const auto& record = SelectedUserDefinedSize::SaveUserDefinedPaper().at(entry.ID);
    EXPECT_EQ(record.Unit, "UnitInch");
    EXPECT_DOUBLE_EQ(record.WidthMm, 215.9);
    EXPECT_DOUBLE_EQ(record.HeightMm, 279.4);
    EXPECT_DOUBLE_EQ(record.WidthInch, 8.5);
    EXPECT_DOUBLE_EQ(record.HeightInch, 11.0);
    EXPECT_EQ(record.IsChange, 1);
    EXPECT_EQ(unit->SelectedOption->Name(), "UnitInch");

    FeatureHarness::Model<SelectedUserDefinedSize>()->SaveUserDefinedSizeYamlFile();
    PrintTicket::GetInstance().SetParameterInitializer("PageMediaSizeMediaSizeWidth", PskNamespace(), 100000);
    PrintTicket::GetInstance().SetParameterInitializer("PageMediaSizeMediaSizeHeight", PskNamespace(),
                                                       148000);

    StartWindow();
    auto* paper = FeatureHarness::Model<MediaSize>();
    const auto names = Names(paper->LocalizedOptions.Items());
    const auto found = std::find(names.begin(), names.end(), "User Defined Size");
    ASSERT_NE(found, names.end());
    auto* combo = harness->ViewModelAs<Base::ViewModel::BaseComboBoxViewModel>("PageMediaSize");
    combo->SetSelectedIndex(static_cast<int>(found - names.begin()));
    combo->OptionSelectedChanged();
    EXPECT_EQ(TicketSelection("PageMediaSize", PskNamespace()), "CustomMediaSize");
    EXPECT_EQ(TicketInteger("PageMediaSizeMediaSizeWidth"), 215900);
    EXPECT_EQ(TicketInteger("PageMediaSizeMediaSizeHeight"), 279400);
    ASSERT_TRUE(paper->SelectedOption);
    EXPECT_EQ(paper->SelectedOption->Name(), "User Defined Size");
}

// Add, add, add, delete the second, add: the file holds the sizes in slot
// order, the last added in the place the deleted one freed and under the number
// it freed; every printer, the window's own too, is marked for a refresh of its
// forms.
TEST_P(PaperSizeModelsPrinterTest, SizeFileKeepsTheListOrderAndReusesAFreedNumber)
{
    if (!OffersCustomSizes() || !Fits(100000, 148000)) {
        GTEST_SKIP() << "no custom sizes";
    }
    WriteSizes({}, Tasks::Shared::YamlIntegerMap{{"Other printer", 0}});
    StartWindow();
    harness->ViewModelAs<Base::ViewModel::BaseRadioButtonViewModel>("PageCustomUnitType")
        ->RadioButtonSelectedChanged(std::string("UnitMm"));
    FeatureHarness::Model<CustomPaperSizeWidth>()->Value = "100.0";
    FeatureHarness::Model<CustomPaperSizeHeight>()->Value = "148.0";

    const auto first = AddSize();
    const auto second = AddSize();
    const auto third = AddSize();
    EXPECT_EQ(second.Name(), "User Defined Size (1)");
    EXPECT_EQ(third.Name(), "User Defined Size (1) (1)");
    DeleteSize(second);
    auto* sizes = FeatureHarness::Model<SelectedUserDefinedSize>();
    ASSERT_TRUE(sizes->SelectedOption);
    EXPECT_EQ(sizes->SelectedOption->ID, first.ID);
    const auto fourth = AddSize();
    EXPECT_EQ(fourth.Name(), "User Defined Size (1)");
    sizes->SaveUserDefinedSizeYamlFile();

    const auto file = YamlFileUiUtil::GetYamlContentFromPath<UserDefinedSizeYamlFile>(SizeFilePath());
    ASSERT_TRUE(file && file->Paper);
    EXPECT_EQ(Titles(*file->Paper),
              (std::vector<std::string>{"User Defined Size", "User Defined Size (1)",
                                        "User Defined Size (1) (1)"}));
    for (const auto& size : *file->Paper) {
        EXPECT_DOUBLE_EQ(size.WidthMm, 100.0);
        EXPECT_DOUBLE_EQ(size.HeightMm, 148.0);
        EXPECT_EQ(size.IsChange, 1);
    }
    ASSERT_TRUE(file->UpdatePrint);
    EXPECT_EQ(file->UpdatePrint->at("Other printer"), 1);
    EXPECT_EQ(file->UpdatePrint->at(PrinterInfo::GetInstance().ValidPrinterName()), 1);
    EXPECT_FALSE(SelectedUserDefinedSize::IsModify(SelectedUserDefinedSize::SaveUserDefinedPaper(),
                                                   SelectedUserDefinedSize::BaseUserDefinedPaper()));

    // The next window lists them in the same order.
    StartWindow();
    EXPECT_EQ(Names(FeatureHarness::Model<SelectedUserDefinedSize>()->LocalizedOptions.Items()),
              Titles(*file->Paper));
}

// A size file that does not read offers no stored sizes and is left as it is:
// the user's sizes are not replaced by an empty file.
TEST_P(PaperSizeModelsPrinterTest, UnreadableSizeFileIsKept)
{
    if (!OffersCustomSizes()) {
        GTEST_SKIP() << "no custom sizes";
    }
    const std::string damaged = "Paper:\n  - Title: [unclosed\n";
    Lumetra::Testing::WriteFile(SizeFilePath(), damaged);
    StartWindow();
    for (const auto& entry : FeatureHarness::Model<MediaSize>()->LocalizedOptions) {
        EXPECT_TRUE(entry.SrcOption() != nullptr) << entry.Name();
    }
    EXPECT_EQ(Lumetra::Testing::ReadFile(SizeFilePath()), damaged);
}

struct BoxRow
{
    const char* Unit;     // the unit the box shows
    const char* Typed;    // committed into the width box
    std::int32_t Ticket;  // what the ticket then holds; -1: below the range, refused
    const char* Shown;    // what the box shows after the commit
    const char* Switched; // what it shows after switching to the other unit
};

// The width box: typed values are cut, not rounded, to the unit's decimals;
// values beyond the printer's range write its limit; switching the unit
// converts through the ticket's micrometres, inches rounded up to the
// hundredth.
TEST_P(PaperSizeModelsPrinterTest, WidthBoxCutsClampsAndConverts)
{
    if (!OffersCustomSizes() || widthRange.first > 100000 || widthRange.first <= 50000 ||
        widthRange.second < 215900) {
        GTEST_SKIP() << "no custom width of 100 to 215.9 mm";
    }
    const BoxRow rows[] = {
        {"UnitMm", "210", 210000, "210.0", "8.27"},
        {"UnitMm", "100.07", 100000, "100.0", "3.94"},
        {"UnitMm", "50", -1, "", ""},
        {"UnitInch", "8.5", 215900, "8.50", "215.9"},
        {"UnitInch", "8.505", 215900, "8.50", "215.9"},
        {"UnitInch", "3.94", 100080, "3.94", "100.0"},
    };
    StartWindow();
    auto* width = FeatureHarness::Model<CustomPaperSizeWidth>();
    auto* unitView = harness->ViewModelAs<Base::ViewModel::BaseRadioButtonViewModel>("PageCustomUnitType");
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.Unit) + " " + row.Typed);
        unitView->RadioButtonSelectedChanged(std::string(row.Unit));
        const bool isInch = std::string(row.Unit) == "UnitInch";
        EXPECT_EQ(width->IsInValidSize(row.Typed, isInch), row.Ticket == -1);
        if (row.Ticket != -1) {
            width->ChangeText(row.Typed);
            EXPECT_EQ(TicketInteger("PageMediaSizeMediaSizeWidth"), row.Ticket);
            EXPECT_EQ(width->Value, row.Shown);
        } else {
            // The box refuses the text and writes nothing; a value set
            // directly is held at the minimum.
            const auto before = TicketInteger("PageMediaSizeMediaSizeWidth");
            width->ChangeText(row.Typed);
            EXPECT_EQ(TicketInteger("PageMediaSizeMediaSizeWidth"), before);
            width->SetOption(std::string(row.Typed));
            EXPECT_EQ(TicketInteger("PageMediaSizeMediaSizeWidth"), widthRange.first);
            continue;
        }
        unitView->RadioButtonSelectedChanged(std::string(isInch ? "UnitMm" : "UnitInch"));
        EXPECT_EQ(width->Value, row.Switched);
    }
    // Beyond the maximum: exactly the maximum.
    unitView->RadioButtonSelectedChanged(std::string("UnitMm"));
    width->SetOption(std::string("99999"));
    EXPECT_EQ(TicketInteger("PageMediaSizeMediaSizeWidth"), widthRange.second);
}

struct TitleRow
{
    std::string Typed;
    Base::Model::ErrorType Error;
};

// The name box: a standard paper name, a printer form's name or another size's
// title is taken; blank texts and texts with a list separator are empty; a
// name longer than the box allows is refused. A valid name renames the chosen
// size as it is typed, trimmed, while the box keeps the text as typed.
TEST_P(PaperSizeModelsPrinterTest, TitleBoxRefusesTakenAndEmptyNamesAndRenamesTheSize)
{
    if (!OffersCustomSizes() || !Fits(100000, 148000)) {
        GTEST_SKIP() << "no custom sizes";
    }
    WriteSizes({Size("Postcard", 100.0, 148.0), Size("Index card", 100.0, 148.0)});
    StartWindow();
    auto* sizes = FeatureHarness::Model<SelectedUserDefinedSize>();
    auto* title = FeatureHarness::Model<UserDefinedSizeTitle>();
    if (!title->SupportFeature) {
        GTEST_SKIP() << "no name parameter for user-defined sizes";
    }
    ASSERT_TRUE(sizes->SelectedOption);
    ASSERT_EQ(sizes->SelectedOption->Name(), "Postcard");
    EXPECT_EQ(title->Value, "Postcard");
    SelectedUserDefinedSize::RegisteredPaperSizeInWin() = {"Envelope form"};

    const std::vector<TitleRow> rows = {
        {"ISOA4", Base::Model::ErrorType::AlreadyExist},
        {"Envelope form", Base::Model::ErrorType::AlreadyExist},
        {"Index card", Base::Model::ErrorType::AlreadyExist},
        {"   ", Base::Model::ErrorType::EmptyInput},
        {"", Base::Model::ErrorType::EmptyInput},
        {"Card, small", Base::Model::ErrorType::EmptyInput},
        {"Card;small", Base::Model::ErrorType::EmptyInput},
        {std::string(static_cast<std::size_t>(title->MaxLength) + 1, 'x'),
         Base::Model::ErrorType::OutOfRangeNotVisibleNumber},
        {std::string(static_cast<std::size_t>(title->MaxLength), 'x'), Base::Model::ErrorType::NotError},
        {"Postcard", Base::Model::ErrorType::NotError},
        {"  My card ", Base::Model::ErrorType::NotError},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE("\"" + row.Typed + "\"");
        EXPECT_EQ(title->IsInvalidInput(row.Typed), row.Error != Base::Model::ErrorType::NotError);
        EXPECT_EQ(title->ErrorType, row.Error);
    }

    const std::int32_t id = sizes->SelectedOption->ID;
    title->ChangeText("  My card ");
    EXPECT_EQ(title->Value, "  My card ");
    EXPECT_EQ(SelectedUserDefinedSize::SaveUserDefinedPaper().at(id).Title, "My card");
    EXPECT_EQ(SelectedUserDefinedSize::SaveUserDefinedPaper().at(id).IsChange, 1);
    EXPECT_EQ(Names(sizes->LocalizedOptions.Items()), (std::vector<std::string>{"My card", "Index card"}));
    EXPECT_EQ(sizes->SelectedOption->ID, id);
    EXPECT_EQ(sizes->SelectedIndex(), 0);
    EXPECT_EQ(sizes->CheckSaveUserDefinedPaperValid(), true);

    // Renamed back: no longer a change. Two sizes of one name cannot be saved.
    title->ChangeText("Postcard");
    EXPECT_EQ(SelectedUserDefinedSize::SaveUserDefinedPaper().at(id).IsChange, 0);
    title->ChangeText("Index card");
    EXPECT_EQ(title->ErrorType, Base::Model::ErrorType::AlreadyExist);
    EXPECT_EQ(sizes->CheckSaveUserDefinedPaperValid(), false);
}

// Sizes that all lie outside the printer's range are listed greyed: nothing is
// chosen, and the name, unit and size boxes are disabled.
TEST_P(PaperSizeModelsPrinterTest, OnlyGreyedSizesLeaveTheSizePageEmpty)
{
    if (!OffersCustomSizes()) {
        GTEST_SKIP() << "no custom sizes";
    }
    WriteSizes({Size("Too Wide", 5000.0, 148.0), Size("Too Tall", 100.0, 5000.0)});
    StartWindow();
    auto* sizes = FeatureHarness::Model<SelectedUserDefinedSize>();
    EXPECT_FALSE(sizes->SelectedOption);
    EXPECT_FALSE(sizes->HasChoosableEntry());
    Base::Forget(sizes->ChangeOption(0, false), "test");
    EXPECT_FALSE(sizes->SelectedOption);
    EXPECT_EQ(TicketSelection("PageMediaSize", PskNamespace()) == "CustomMediaSize", false);
    for (const char* keyword :
         {"PageUserDefinedSizeTitle", "PageMediaSizeMediaSizeWidth", "PageMediaSizeMediaSizeHeight"}) {
        SCOPED_TRACE(keyword);
        EXPECT_FALSE(harness->ViewModelAs<Base::ViewModel::BaseValueEntryViewModel>(keyword)->IsEnable());
    }
    EXPECT_FALSE(
        harness->ViewModelAs<Base::ViewModel::BaseSelectionViewModel>("PageCustomUnitType")->IsEnable());
    EXPECT_EQ(FeatureHarness::Model<UserDefinedSizeTitle>()->Value, "");
}

// The valid range shown beside the boxes is the custom range of the chosen
// input bin, in the unit shown; a bin without a range gives none.
TEST_P(PaperSizeModelsPrinterTest, RangeTextsFollowTheChosenBin)
{
    StartWindow();
    auto* bin = FeatureHarness::Model<InputBin>();
    if (!bin->SelectedOption) {
        GTEST_SKIP() << "no input bin chosen";
    }
    const std::map<std::string, Tasks::CustomSizeRange> ranges = {
        {bin->SelectedOption->Name(), {76200, 215900, 127000, 355600}},
        {"Other bin", {1000, 2000, 3000, 4000}},
    };
    EXPECT_EQ(CustomPaperSizeNumber::GetValidPaperSizeRange(ranges, false),
              (std::vector<std::string>{"76.2", "215.9", "127.0", "355.6"}));
    EXPECT_EQ(CustomPaperSizeNumber::GetValidPaperSizeRange(ranges, true),
              (std::vector<std::string>{"3.00", "8.50", "5.00", "14.00"}));
    EXPECT_EQ(CustomPaperSizeNumber::GetValidPaperSizeRange({{"Other bin", {1000, 2000, 3000, 4000}}}, false),
              std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(Printers, PaperSizeModelsPrinterTest,
                         ::testing::ValuesIn(TestPrinter::AllProfiles()), Lumetra::Testing::ProfileTestName);

} // namespace
} // namespace Lumetra::Models
