// The user-defined size and colour pages over the project's printers, through
// their page view models: the size file's slot order and refresh marks, greyed
// sizes kept out of the paper combos, the two kinds of cancel question, and the
// colour page's Add, Save and return.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "Lumetra/Models/CustomPaperSize.h"
#include "Lumetra/Models/HeaderFooterFontModels.h"
#include "Lumetra/Models/MediaSize.h"
#include "Lumetra/Models/Messenger.h"
#include "Lumetra/Models/PrinterInfo.h"
#include "Lumetra/Models/ScalingModels.h"
#include "Lumetra/Models/UserDefinedColor.h"
#include "Lumetra/Models/UserDefinedSize.h"
#include "Lumetra/Models/YamlFileUiUtil.h"
#include "Lumetra/ViewModels/AdvancedOptionViewModels.h"
#include "Lumetra/ViewModels/OptionViewModelSession.h"
#include "Lumetra/ViewModels/SettingActivatedMainPageViewModel.h"
#include "Lumetra/ViewModels/UserDefinedColorSettingPageViewModel.h"
#include "Lumetra/ViewModels/WatermarkOptionViewModels.h"
#include "Lumetra/ViewModels/HeaderFooterOptionViewModels.h"
#include "Lumetra/ViewModels/UserDefinedColorViewModels.h"
#include "Lumetra/ViewModels/UserDefinedSizeSettingPageViewModel.h"
#include "Lumetra/ViewModels/UserDefinedSizeViewModels.h"
#include "Lumetra/Doubles/ScriptedServices.h"
#include "Lumetra/Base/Strings.h"
#include "Tasks/Shared/Localization.h"
#include "Tasks/Shared/YamlFileUtil.h"
#include "common/TestEnvironment.h"
#include "common/TestPrinter.h"

namespace Lumetra::ViewModels {
namespace {

namespace fs = std::filesystem;
using Lumetra::Testing::OptionViewModelSession;
using Models::SelectedUserDefinedSize;
using Tasks::Shared::LocalizedPrintTicketOption;
using Tasks::Shared::UserDefinedPaperYamlItem;
using Tasks::Shared::UserDefinedSizeYamlFile;

std::string YamlPath(const std::string& name)
{
    return Tasks::Shared::YamlFileUtil::GetYamlPath(name);
}

UserDefinedPaperYamlItem Size(const std::string& title, double widthMm, double heightMm)
{
    UserDefinedPaperYamlItem item;
    item.Title = title;
    item.Unit = "UnitMm";
    item.WidthMm = widthMm;
    item.HeightMm = heightMm;
    item.WidthInch = std::round(widthMm / 25.4 * 100) / 100;
    item.HeightInch = std::round(heightMm / 25.4 * 100) / 100;
    item.OptionName = "";
    return item;
}

void WriteSizes(const std::vector<UserDefinedPaperYamlItem>& sizes)
{
    UserDefinedSizeYamlFile file;
    file.Paper = sizes;
    file.UpdatePrint = Tasks::Shared::YamlIntegerMap{{"Other printer", 0}};
    file.CustomDefinedPaperSizeCount = 1;
    Models::YamlFileUiUtil::SaveYamlContentFromPath(YamlPath("UserDefinedSizeYamlFile.yml"), file);
}

std::vector<std::string> DisplayNames(const std::vector<LocalizedPrintTicketOption>& options)
{
    std::vector<std::string> names;
    for (auto option : options) {
        names.push_back(option.DisplayName());
    }
    return names;
}

// The display names of the user's sizes in a paper combo, in its order.
std::vector<std::string> UserSizesIn(const Base::Model::BaseComboBoxModel& combo)
{
    std::vector<std::string> names;
    for (auto option : combo.LocalizedOptions.Items()) {
        if (Models::MediaSize::IsUserDefinedEntry(option)) {
            names.push_back(option.DisplayName());
        }
    }
    return names;
}

// The pages the setting frame is asked to show.
struct Navigation
{
    Navigation()
    {
        Models::Messenger::GetInstance().Register<Models::MovePageItem>(
            this, [this](const Models::MovePageItem& item) { Pages.push_back(item.PageName); });
    }
    std::weak_ptr<void> LivenessToken() const { return m_token; }
    std::vector<std::string> Pages;

  private:
    std::shared_ptr<void> m_token = std::make_shared<int>(0);
};

class UserDefinedPagesPrinterTest : public Lumetra::Testing::OptionViewModelSessionTest
{
  protected:
    void SetUp() override
    {
        for (const char* name : {"UserDefinedSizeYamlFile.yml", "UserDefinedColorYamlFile.yml"}) {
            fs::remove(YamlPath(name));
        }
        SettingsWindowServices::Process() = {nullptr, nullptr, &dialogs, nullptr, nullptr, nullptr};
        // The sample colours take their names from the string tables, as in the app.
        Base::SetStringSource([](std::string_view map, std::string_view key) {
            return Tasks::Shared::Localization::GetInstance().LoadString(map, key);
        });
    }
    void TearDown() override
    {
        page.reset();
        colorPage.reset();
        window.reset();
        SettingsWindowServices::Process() = {};
        Base::SetStringSource({});
        HeaderFooterViewModel::SetbuttonName("");
        for (const char* name : {"UserDefinedSizeYamlFile.yml", "UserDefinedColorYamlFile.yml"}) {
            fs::remove(YamlPath(name));
        }
    }

    // The window with the size page's own view models, and the page.
    void OpenSizePage()
    {
        const auto profile = Lumetra::Testing::TestPrinter::OwnProfile(GetParam());
        window = std::make_unique<OptionViewModelSession>(Lumetra::Testing::CapabilitiesOf(profile),
                                                          Lumetra::Testing::PrinterName(profile));
        auto& harness = *window->Harness;
        harness.UseContainerViewModel<SelectedUserDefinedSizeViewModel>("PageSelectedUserDefinedSize");
        harness.UseContainerViewModel<CustomPaperUnitViewModel>("PageCustomUnitType");
        harness.UseContainerViewModel<UserDefinedSizeTitleViewModel>("PageUserDefinedSizeTitle");
        harness.UseContainerViewModel<CustomPaperWidthViewModel>("PageMediaSizeMediaSizeWidth");
        harness.UseContainerViewModel<CustomPaperHeightViewModel>("PageMediaSizeMediaSizeHeight");
        window->Start();
        page = Models::ServiceLocator::Instance().CreateService<UserDefinedSizeSettingPageViewModel>();
        list = OptionViewModelSession::Get<SelectedUserDefinedSizeViewModel>();
        sizes = OptionViewModelSession::Model<SelectedUserDefinedSize>();
        auto& ticket = Models::PrintTicket::GetInstance();
        widthRange = ticket.GetParamRanges("PageMediaSizeMediaSizeWidth", Models::PskNamespace());
        heightRange = ticket.GetParamRanges("PageMediaSizeMediaSizeHeight", Models::PskNamespace());
    }
    bool Fits(double widthMm, double heightMm) const
    {
        return Models::MediaSize::IsValidPaperSize(widthRange.first, widthRange.second, heightRange.first,
                                                   heightRange.second, widthMm, heightMm);
    }
    bool OffersSizes() const { return sizes != nullptr && sizes->SupportFeature && list->IsVisible(); }
    // New sizes are 100 x 148 mm.
    void TypePostcard()
    {
        OptionViewModelSession::Get<CustomPaperUnitViewModel>()->RadioButtonSelectedChanged(std::string("UnitMm"));
        OptionViewModelSession::Model<Models::CustomPaperSizeWidth>()->Value = "100.0";
        OptionViewModelSession::Model<Models::CustomPaperSizeHeight>()->Value = "148.0";
    }
    std::vector<std::string> FileTitles() const
    {
        std::vector<std::string> titles;
        const auto file =
            Models::YamlFileUiUtil::GetYamlContentFromPath<UserDefinedSizeYamlFile>(YamlPath("UserDefinedSizeYamlFile.yml"));
        if (file && file->Paper) {
            for (const auto& size : *file->Paper) {
                titles.push_back(size.Title.value_or("?"));
            }
        }
        return titles;
    }

    Lumetra::Testing::ScriptedDialogService dialogs;
    std::unique_ptr<UserDefinedSizeSettingPageViewModel> page;
    std::unique_ptr<UserDefinedColorSettingPageViewModel> colorPage;
    SelectedUserDefinedSizeViewModel* list = nullptr;
    SelectedUserDefinedSize* sizes = nullptr;
    std::pair<std::int32_t, std::int32_t> widthRange, heightRange;
};

// Add three sizes, delete the second, add one more, Save: the new size takes the
// freed slot, so the file, the stored set and both paper combos list it second;
// every printer of the file, the window's own too, is marked for a refresh.
TEST_P(UserDefinedPagesPrinterTest, SizeSaveWritesSlotOrderAndRefreshMarks)
{
    WriteSizes({});
    OpenSizePage();
    if (!OffersSizes() || !Fits(100, 148)) {
        GTEST_SKIP() << "no custom sizes of 100 x 148 mm";
    }
    TypePostcard();
    EXPECT_FALSE(page->OKButtonIsEnabled()) << "Save starts off";
    for (int i = 0; i < 3; ++i) {
        list->AddButtonClick();
    }
    ASSERT_EQ(DisplayNames(sizes->LocalizedOptions.Items()),
              (std::vector<std::string>{"User Defined Size", "User Defined Size (1)", "User Defined Size (1) (1)"}));
    EXPECT_TRUE(page->OKButtonIsEnabled());

    // Delete the second (confirmed), then add: named after the selected first one.
    Base::Forget(sizes->ChangeOption(1, false), "test");
    list->ChangeSelectIndex(1);
    dialogs.Answers.push_back(Base::ContentDialogResult::Primary);
    list->DeleteButtonClick();
    ASSERT_EQ(dialogs.Requests.back(), "UserDefinedWarning:10:User Defined Size (1)");
    ASSERT_EQ(sizes->LocalizedOptions.size(), 2u);
    list->AddButtonClick();
    // The list shows the new size in the freed slot, selected, as the file and
    // the paper combos will hold it.
    const std::vector<std::string> slotOrder{"User Defined Size", "User Defined Size (1)",
                                             "User Defined Size (1) (1)"};
    EXPECT_EQ(DisplayNames(sizes->LocalizedOptions.Items()), slotOrder);
    EXPECT_EQ(list->SelectedIndex(), 1);
    EXPECT_EQ(sizes->SelectedIndex(), 1);
    ASSERT_TRUE(sizes->SelectedOption);
    EXPECT_EQ(DisplayNames({*sizes->SelectedOption}), std::vector<std::string>{"User Defined Size (1)"});

    Navigation navigation;
    page->SaveButtonClick();
    EXPECT_EQ(DisplayNames(sizes->LocalizedOptions.Items()), slotOrder);
    EXPECT_EQ(FileTitles(), slotOrder);
    const auto file =
        Models::YamlFileUiUtil::GetYamlContentFromPath<UserDefinedSizeYamlFile>(YamlPath("UserDefinedSizeYamlFile.yml"));
    ASSERT_TRUE(file && file->UpdatePrint);
    EXPECT_EQ(file->UpdatePrint->at("Other printer"), 1);
    EXPECT_EQ(file->UpdatePrint->at(Models::PrinterInfo::GetInstance().ValidPrinterName()), 1);
    for (const auto& size : *file->Paper) {
        EXPECT_EQ(size.IsChange, 1);
        EXPECT_DOUBLE_EQ(size.WidthMm, 100.0);
        EXPECT_DOUBLE_EQ(size.HeightMm, 148.0);
    }
    EXPECT_EQ(UserSizesIn(*OptionViewModelSession::Model<Models::MediaSize>()), slotOrder);
    auto* fit = OptionViewModelSession::Model<Models::FitToPaperSzieScale>();
    if (fit->SupportFeature) {
        EXPECT_EQ(UserSizesIn(*fit), slotOrder);
    }
    EXPECT_EQ(navigation.Pages, std::vector<std::string>{"BasicSettingPage"});

    // Saved again unchanged: nothing is marked but the stored IsChange of the
    // new sizes keeps them marked; the window's printer is written every time.
    EXPECT_FALSE(SelectedUserDefinedSize::IsModify(SelectedUserDefinedSize::SaveUserDefinedPaper(),
                                                   SelectedUserDefinedSize::BaseUserDefinedPaper()));
}

// A stored size outside the printer's range stays in the size list, greyed, and
// Save offers only the sizes that fit in the paper combos.
TEST_P(UserDefinedPagesPrinterTest, GreyedSizeStaysOutOfThePaperCombos)
{
    WriteSizes({Size("Fits", 100, 148), Size("Banner", 3000, 3000)});
    OpenSizePage();
    if (!OffersSizes() || !Fits(100, 148) || Fits(3000, 3000)) {
        GTEST_SKIP() << "no custom range that holds 100 x 148 mm and refuses 3 m";
    }
    ASSERT_EQ(DisplayNames(sizes->LocalizedOptions.Items()), (std::vector<std::string>{"Fits", "Banner"}));
    EXPECT_FALSE(sizes->LocalizedOptions.Items()[1].IsNotGrayOut);
    page->SaveButtonClick();
    EXPECT_EQ(UserSizesIn(*OptionViewModelSession::Model<Models::MediaSize>()), std::vector<std::string>{"Fits"});
    auto* fit = OptionViewModelSession::Model<Models::FitToPaperSzieScale>();
    if (fit->SupportFeature) {
        EXPECT_EQ(UserSizesIn(*fit), std::vector<std::string>{"Fits"});
    }
    EXPECT_EQ(FileTitles(), (std::vector<std::string>{"Fits", "Banner"})) << "the greyed size is kept";
}

// Cancel: unchanged leaves at once; a change that can be saved asks kind 0 (Save
// saves, anything else discards); input that cannot be saved asks kind 3
// (Discard discards, GoBack keeps the page). Discarding leaves the size file
// byte for byte as it was.
TEST_P(UserDefinedPagesPrinterTest, CancelFollowsTheQuestionKinds)
{
    WriteSizes({Size("Fits", 100, 148)});
    OpenSizePage();
    if (!OffersSizes() || !Fits(100, 148)) {
        GTEST_SKIP() << "no custom sizes of 100 x 148 mm";
    }
    const std::string before = Lumetra::Testing::ReadFile(YamlPath("UserDefinedSizeYamlFile.yml"));
    TypePostcard();
    auto* title = OptionViewModelSession::Model<Models::UserDefinedSizeTitle>();

    struct Row
    {
        const char* Name;
        bool MakeInvalid;
        Base::ContentDialogResult Answer;
        const char* Request;
        bool Leaves;
        bool Saved;
    };
    const Row rows[] = {
        {"kind 0, Cancel discards", false, Base::ContentDialogResult::None, "UserDefinedWarning:0:", true, false},
        {"kind 3, GoBack stays", true, Base::ContentDialogResult::None, "UserDefinedWarning:3:", false, false},
        {"kind 3, Discard discards", true, Base::ContentDialogResult::Primary, "UserDefinedWarning:3:", true, false},
        {"kind 0, Save saves", false, Base::ContentDialogResult::Primary, "UserDefinedWarning:0:", true, true},
    };
    {
        Navigation navigation;
        page->CancelButtonClick();
        EXPECT_TRUE(dialogs.Requests.empty()) << "no change, no question";
        EXPECT_EQ(navigation.Pages, std::vector<std::string>{"BasicSettingPage"});
    }
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Name);
        page = Models::ServiceLocator::Instance().CreateService<UserDefinedSizeSettingPageViewModel>();
        if (row.MakeInvalid) {
            Base::Forget(sizes->ChangeOption(0, false), "test");
            title->ChangingText("");
        } else {
            list->AddButtonClick();
        }
        dialogs.Requests.clear();
        dialogs.Answers.push_back(row.Answer);
        Navigation navigation;
        page->CancelButtonClick();
        ASSERT_EQ(dialogs.Requests, std::vector<std::string>{row.Request});
        EXPECT_EQ(navigation.Pages.size(), row.Leaves ? 1u : 0u);
        if (row.Saved) {
            EXPECT_EQ(FileTitles(), (std::vector<std::string>{"Fits", "Fits (1)"}));
        } else if (row.Leaves) {
            EXPECT_EQ(Lumetra::Testing::ReadFile(YamlPath("UserDefinedSizeYamlFile.yml")), before);
            EXPECT_EQ(DisplayNames(sizes->LocalizedOptions.Items()), std::vector<std::string>{"Fits"});
            EXPECT_FALSE(SelectedUserDefinedSize::IsModify(SelectedUserDefinedSize::SaveUserDefinedPaper(),
                                                           SelectedUserDefinedSize::BaseUserDefinedPaper()));
        } else {
            EXPECT_EQ(SelectedUserDefinedSize::SaveUserDefinedPaper().begin()->second.Title.value_or("?"), "");
            title->ChangingText("Fits"); // the next row starts from the stored list
        }
    }
}

// Opened from the header-and-footer text colour: Add while Rose is selected gives
// "Rose (1)" with Rose's colour; Save writes the colour file in working order,
// puts the new colour into the colour combos in that order and returns to the
// header-and-footer page. Cancel without a change asks nothing.
TEST_P(UserDefinedPagesPrinterTest, ColourAddAndSaveReturnToTheOpeningPage)
{
    Tasks::Shared::UserDefinedColorYamlFile stored;
    stored.Colors = std::vector<Tasks::Shared::CustomDefinedColorYamlItem>{};
    const auto colour = [](const std::string& name, std::int32_t value, const std::string& langKey) {
        Tasks::Shared::CustomDefinedColorYamlItem item;
        item.ColorName = name;
        item.ColorInt = value;
        item.DeleteFlag = langKey.empty() ? 1 : 0;
        item.LangKey = langKey;
        return item;
    };
    stored.Colors->push_back(colour("", 0x000000, "Black"));
    stored.Colors->push_back(colour("", 0xFFFFFF, "White"));
    stored.Colors->push_back(colour("Rose", 0xFF007F, ""));
    Models::YamlFileUiUtil::SaveYamlContentFromPath(YamlPath("UserDefinedColorYamlFile.yml"), stored);
    Open();
    auto* colors = OptionViewModelSession::Get<UserDefinedColorViewModel>();
    auto* colorTitle = OptionViewModelSession::Get<UserDefinedColorTitleViewModel>();
    colors->NoticeOnNavigatedTo();
    colorTitle->NoticeOnNavigatedTo();
    auto* model = OptionViewModelSession::Model<Models::UserDefinedColor>();
    auto* font = OptionViewModelSession::Model<Models::HeaderFooterFontColor>();
    font->InitModel(nullptr);
    // The watermark page's colour button marks the way back to the watermark
    // pages; the header-and-footer page's font-colour button (pressed last)
    // to its own page, and selects its combo's colour in the colour list.
    auto* watermarkFont = OptionViewModelSession::Get<WatermarkFontColorViewModel>();
    ASSERT_NE(watermarkFont, nullptr);
    watermarkFont->NoticeOnNavigatedTo();
    watermarkFont->MoveDetailSettingPage();
    EXPECT_EQ(HeaderFooterViewModel::buttonName(), "WatermarkFontColor");
    EXPECT_TRUE(UserDefinedColorSettingPageViewModel::IsWatermarkBackPage());
    EXPECT_EQ(UserDefinedColorSettingPageViewModel::ReturnPageName(), "WatermarkEditPage");
    auto* fontButton = OptionViewModelSession::Get<HeaderFooterFontColorViewModel>();
    ASSERT_NE(fontButton, nullptr);
    fontButton->NoticeOnNavigatedTo();
    const auto rose = font->FindOption("Rose");
    ASSERT_TRUE(rose.has_value());
    font->SetOption(*rose);
    fontButton->MoveDetailSettingPage();
    EXPECT_EQ(HeaderFooterViewModel::buttonName(), "HeaderFooterFontColor");
    EXPECT_FALSE(UserDefinedColorSettingPageViewModel::IsWatermarkBackPage());
    ASSERT_TRUE(model->SelectedOption.has_value());
    EXPECT_EQ(model->SelectedOption->Name(), "Rose") << "the colour list shows the combo's colour";
    colorPage = Models::ServiceLocator::Instance().CreateService<UserDefinedColorSettingPageViewModel>();
    EXPECT_FALSE(colorPage->OKButtonIsEnabled()) << "Save starts off";
    EXPECT_EQ(colorPage->UserDefinedColorBackPage2(), QString());

    {
        Navigation navigation;
        colorPage->CancelButtonClick();
        EXPECT_TRUE(dialogs.Requests.empty());
        EXPECT_EQ(navigation.Pages, std::vector<std::string>{"HeaderFooterSettingPage"});
    }
    // A rename cancelled (kind 1, not saved) leaves the colour file byte for
    // byte as it was; a name is only ever data in that file.
    const std::string before = Lumetra::Testing::ReadFile(YamlPath("UserDefinedColorYamlFile.yml"));
    Base::Forget(model->ChangeOption(2, false), "test");
    OptionViewModelSession::Model<Models::UserDefinedColorTitle>()->ChangingText("../../Rose");
    dialogs.Answers.push_back(Base::ContentDialogResult::None);
    colorPage->CancelButtonClick();
    EXPECT_EQ(dialogs.Requests, std::vector<std::string>{"UserDefinedWarning:1:"});
    EXPECT_EQ(Lumetra::Testing::ReadFile(YamlPath("UserDefinedColorYamlFile.yml")), before);
    EXPECT_EQ(DisplayNames(model->LocalizedOptions.Items())[2], "Rose");

    colorPage = Models::ServiceLocator::Instance().CreateService<UserDefinedColorSettingPageViewModel>();
    Base::Forget(model->ChangeOption(2, false), "test");
    ASSERT_EQ(model->SelectedOption->Name(), "Rose");
    EXPECT_TRUE(colors->DeleteButtonIsEnabled());
    colors->AddButtonClick();
    const auto names = DisplayNames(model->LocalizedOptions.Items());
    ASSERT_EQ(names.size(), 4u);
    EXPECT_EQ(names.back(), "Rose (1)");
    EXPECT_EQ(model->SelectedOption->Name(), "Rose (1)");
    EXPECT_EQ(colors->CustomColor(), 0xFFFF007Fu) << "the colour of Rose";
    EXPECT_TRUE(colorPage->OKButtonIsEnabled());

    // The picker moves the new colour; it stays marked as changed.
    colorPage->NoticeColorPickerChanged(0x00FF00);
    Navigation navigation;
    colorPage->SaveButtonClick();
    EXPECT_EQ(navigation.Pages, std::vector<std::string>{"HeaderFooterSettingPage"});
    EXPECT_EQ(DisplayNames(font->LocalizedOptions.Items()), names) << "the combo follows the working order";
    EXPECT_EQ(font->SelectedOption->Name(), "Rose (1)");

    const auto file = Models::YamlFileUiUtil::GetYamlContentFromPath<Tasks::Shared::UserDefinedColorYamlFile>(
        YamlPath("UserDefinedColorYamlFile.yml"));
    ASSERT_TRUE(file && file->Colors);
    ASSERT_EQ(file->Colors->size(), 4u);
    std::vector<std::string> fileNames;
    for (const auto& item : *file->Colors) {
        fileNames.push_back(item.ColorName.value_or("?"));
    }
    EXPECT_EQ(fileNames, names);
    const auto& added = file->Colors->back();
    EXPECT_EQ(added.ColorInt, 0x00FF00);
    EXPECT_EQ(added.IsChange, 1);
    EXPECT_EQ(added.DeleteFlag, 1);
    EXPECT_EQ(added.LangKey.value_or("?"), "");
    EXPECT_EQ((*file->Colors)[2].ColorInt, 0xFF007F);
    EXPECT_EQ((*file->Colors)[0].LangKey.value_or("?"), "Black");
}

INSTANTIATE_TEST_SUITE_P(OwnPrinters, UserDefinedPagesPrinterTest,
                         ::testing::Values("a4-mono-laser", "letter-colour-laser", "photo-inkjet-borderless"));

} // namespace
} // namespace Lumetra::ViewModels
