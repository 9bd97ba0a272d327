// The paper size and scaling controls over the project's printers: the scaling
// choice swaps the paper size combo for its fixed text and shows the scale box or
// the fit-to-paper size, the information area lists what takes effect, and the
// user-defined size button opens its page with the matching size selected.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "Lumetra/Models/MediaSize.h"
#include "Lumetra/Models/Messenger.h"
#include "Lumetra/Models/ScalingModels.h"
#include "Lumetra/Models/UserDefinedSize.h"
#include "Lumetra/Models/YamlFileUiUtil.h"
#include "Lumetra/ViewModels/OptionViewModelSession.h"
#include "Lumetra/ViewModels/SettingActivatedMainPageViewModel.h"
#include "Tasks/Shared/Localization.h"
#include "Tasks/Shared/YamlFileUtil.h"
#include "common/TestEnvironment.h"
#include "common/TestPrinter.h"

namespace Lumetra::ViewModels {
namespace {

namespace fs = std::filesystem;
using Lumetra::Testing::BusRecorder;
using Lumetra::Testing::CapabilitiesOf;
using Lumetra::Testing::OptionViewModelSession;
using Lumetra::Testing::PrinterName;
using Lumetra::Testing::TestPrinter;

std::string SizeFilePath()
{
    return Tasks::Shared::YamlFileUtil::GetYamlPath("UserDefinedSizeYamlFile.yml");
}

// Inches are derived from millimetres and rounded to two decimals: 100 mm / 25.4 is 3.937, times
// 100 rounds to 394, which gives 3.94.
Tasks::Shared::UserDefinedPaperYamlItem Size(const std::string& title, double widthMm, double heightMm)
{
    Tasks::Shared::UserDefinedPaperYamlItem item;
    item.Title = title;
    item.Unit = "UnitMm";
    item.WidthMm = widthMm;
    item.HeightMm = heightMm;
    item.WidthInch = std::round(widthMm / 25.4 * 100) / 100;
    item.HeightInch = std::round(heightMm / 25.4 * 100) / 100;
    item.OptionName = "";
    return item;
}

// Replaces the whole stored list. The test that needs sizes calls this before starting the window,
// so that the sizes are there when the view models are initialised.
void WriteSizes(const std::vector<Tasks::Shared::UserDefinedPaperYamlItem>& sizes)
{
    Tasks::Shared::UserDefinedSizeYamlFile file;
    file.Paper = sizes;
    file.CustomDefinedPaperSizeCount = 1;
    Models::YamlFileUiUtil::SaveYamlContentFromPath(SizeFilePath(), file);
}

// The last line the information area got for the feature.
const Models::InformationAreaFeatureOptionUpdate* LastLine(const BusRecorder& bus, const std::string& feature)
{
    // Searching from the back finds the newest line. The result points into the recorder's own
    // list, so it must be used before the recorder is cleared or receives more; a null result
    // means no such line since the last clear.
    for (auto line = bus.Information.rbegin(); line != bus.Information.rend(); ++line) {
        if (line->FeatureNodeName == feature) {
            return &*line;
        }
    }
    return nullptr;
}

// The size file lives on disk and outlasts a test, so it is removed on both sides: before, in case
// an earlier run left one, and after, so that the sizes do not reach other tests.
class PaperSizeViewModelsPrinterTest : public Lumetra::Testing::OptionViewModelSessionTest
{
  protected:
    void SetUp() override { fs::remove(SizeFilePath()); }
    void TearDown() override
    {
        // The session is taken down while its size file still exists; only then is the file
        // removed.
        window.reset();
        fs::remove(SizeFilePath());
    }
};

// Drives the scaling model alone and reads the paper size, scale and fit-to-paper view models,
// which have to follow it without being called. Expected texts are looked up through the
// localization, so the test does not depend on the language.
TEST_P(PaperSizeViewModelsPrinterTest, TheScalingChoiceDecidesWhichPaperControlsShowAndAreListed)
{
    Open();
    auto* paper = OptionViewModelSession::Get<MediaSizeViewModel>();
    auto* scaling = OptionViewModelSession::Model<Models::Scaling>();
    auto* scale = OptionViewModelSession::Get<ScalingScaleViewModel>();
    auto* fit = OptionViewModelSession::Get<FitToPaperSzieScaleViewModel>();
    ASSERT_TRUE(scaling->SupportFeature);
    EXPECT_EQ(paper->MediaSizeTextBoxContent().toStdString(),
              Tasks::Shared::Localization::GetInstance().LoadString("PageMediaSize", "ComplyScaleSetting"));
    EXPECT_EQ(paper->ScalingMediaSizeHeader().toStdString(),
              Tasks::Shared::Localization::GetInstance().LoadString("PageMediaSize", "OriginalSize"));
    EXPECT_EQ(scale->Header().toStdString(),
              Tasks::Shared::Localization::GetInstance().LoadString("PageScalingScale", "PageScalingScale"));
    EXPECT_EQ(fit->Header().toStdString(),
              Tasks::Shared::Localization::GetInstance().LoadString("PageFitMediaSize", "PageFitMediaSize"));
    EXPECT_EQ(scale->HelpTitle().value_or(""),
              Tasks::Shared::Localization::GetInstance().LoadString("PageScaling", "CustomSquare"));
    EXPECT_EQ(fit->HelpTitle().value_or(""),
              Tasks::Shared::Localization::GetInstance().LoadString("PageScaling", "FitToPaper"));

    BusRecorder bus;
    struct Row
    {
        const char* Scaling;
        bool PaperCombo, FitText, ScaleBox, FitCombo;
    };
    // FitToPaper comes twice so that it is reached from the starting state and again from None,
    // which catches a control that is shown once but does not come back.
    const Row rows[] = {
        {"FitToPaper", false, true, false, true},
        {"CustomSquare", true, false, true, false},
        {"None", true, false, false, false},
        {"FitToPaper", false, true, false, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Scaling);
        // Printers differ in the scaling options they offer; a row for an option this one lacks is
        // left out rather than failed.
        if (!scaling->FindOption(row.Scaling)) {
            continue;
        }
        bus.Clear();
        scaling->SetOption(std::string(row.Scaling));
        EXPECT_EQ(paper->IsVisible(), row.PaperCombo);
        EXPECT_EQ(paper->IsFitModeVisible(), row.FitText);
        EXPECT_EQ(scale->IsVisible(), row.ScaleBox);
        EXPECT_EQ(fit->IsVisible(), row.FitCombo);
        // The paper size is listed unless the pages are fitted to another size.
        EXPECT_EQ(paper->GetInformationFeatureOptionItem().IsVisible, !row.FitText);
        const auto fitLine = fit->GetInformationFeatureOptionItem();
        EXPECT_EQ(fitLine.IsVisible, row.FitCombo);
        auto paperOption = *OptionViewModelSession::Model<Models::MediaSize>()->SelectedOption;
        auto fitOption = *OptionViewModelSession::Model<Models::FitToPaperSzieScale>()->SelectedOption;
        // The fit line names both sizes, original first: an A4 page fitted to Letter would read
        // "A4->Letter", with the display names of the two selected options.
        EXPECT_EQ(fitLine.DisplayText, paperOption.DisplayName() + "->" + fitOption.DisplayName());
        const auto scaleLine = scale->GetInformationFeatureOptionItem();
        EXPECT_EQ(scaleLine.IsVisible, row.ScaleBox);
        EXPECT_EQ(scaleLine.DisplayText.back(), '%');
        // The scaling line brings the paper size's line along.
        bus.Clear();
        // The returned line is ignored on purpose: the call matters for the paper size line it
        // sends as a side effect. Clearing the recorder just before makes sure the line found is
        // from this call.
        OptionViewModelSession::Get<ScalingViewModel>()->GetInformationFeatureOptionItem();
        const auto* paperLine = LastLine(bus, "PageMediaSize");
        ASSERT_NE(paperLine, nullptr);
        EXPECT_EQ(paperLine->IsVisible, !row.FitText);
    }

    // A new paper size's line makes the fit-to-paper line go out again.
    bus.Clear();
    // The message is sent by hand, with no model changed, so the fit-to-paper line can only be an
    // answer to the paper size's line itself.
    Models::Messenger::GetInstance().Send(
        Models::InformationAreaFeatureOptionUpdate{"PageMediaSize", {}, "", true});
    EXPECT_NE(LastLine(bus, "PageFitMediaSize"), nullptr);
    bus.Clear();
    // The counterpart: a line of another feature must not set off the fit-to-paper line, which
    // shows that the answer depends on the feature's name.
    Models::Messenger::GetInstance().Send(
        Models::InformationAreaFeatureOptionUpdate{"PageMediaType", {}, "", true});
    EXPECT_EQ(LastLine(bus, "PageFitMediaSize"), nullptr);
}

// An out-of-range scale blocks OK through a message. Once the box is hidden the user can no longer
// correct it, so hiding must send another message that lifts the block.
TEST_P(PaperSizeViewModelsPrinterTest, AnInvalidScaleStopsBlockingOkWhenTheBoxIsHidden)
{
    Open();
    auto* scaling = OptionViewModelSession::Model<Models::Scaling>();
    if (!scaling->FindOption("CustomSquare")) {
        GTEST_SKIP() << "no custom scaling";
    }
    auto* scale = OptionViewModelSession::Get<ScalingScaleViewModel>();
    BusRecorder bus;
    scaling->SetOption(std::string("CustomSquare"));
    // The text goes in as if typed by the user; 100000 is beyond the range the box accepts, which
    // sets both the error state and its message.
    scale->NoticeValueChangedFromUI({}, "100000");
    EXPECT_TRUE(scale->IsErrorValue());
    EXPECT_TRUE(scale->IsOutofRangeMessageVisible());
    // Taking the last element of an empty list is undefined, so the test stops here if no message
    // came.
    ASSERT_FALSE(bus.OkButton.empty());
    EXPECT_FALSE(bus.OkButton.back().IsValid);
    EXPECT_TRUE(bus.OkButton.back().IsEnableVisible);

    bus.Clear();
    // The wrong text is not corrected first: changing the scaling choice alone has to withdraw the
    // message and the block.
    scaling->SetOption(std::string("None"));
    EXPECT_FALSE(scale->IsVisible());
    EXPECT_FALSE(scale->IsOutofRangeMessageVisible());
    ASSERT_FALSE(bus.OkButton.empty());
    EXPECT_EQ(bus.OkButton.back().FeatureName, "PageScalingScale");
    EXPECT_FALSE(bus.OkButton.back().IsEnableVisible);
    ASSERT_NE(LastLine(bus, "PageScalingScale"), nullptr);
    EXPECT_FALSE(LastLine(bus, "PageScalingScale")->IsVisible);
}

TEST_P(PaperSizeViewModelsPrinterTest, TheUserDefinedSizeButtonOpensItsPageOnTheMatchingSize)
{
    const auto profile = TestPrinter::OwnProfile(GetParam());
    // Session and start are separate steps here, because the sizes are computed from the ranges in
    // the session's ticket and have to be written before the view models start.
    window = std::make_unique<OptionViewModelSession>(CapabilitiesOf(profile), PrinterName(profile));
    auto& ticket = Models::PrintTicket::GetInstance();
    const auto width = ticket.GetParamRanges("PageMediaSizeMediaSizeWidth", Models::PskNamespace());
    const auto height = ticket.GetParamRanges("PageMediaSizeMediaSizeHeight", Models::PskNamespace());
    // An empty or reversed range means that the printer takes no custom sizes. The button must
    // then stay hidden, and the rest of the test does not apply.
    if (width.second <= width.first || height.second <= height.first) {
        window->Start();
        EXPECT_FALSE(OptionViewModelSession::Get<MediaSizeViewModel>()->IsUserDefinedSizeButtonVisible());
        GTEST_SKIP() << "no user-defined sizes";
    }
    // Two sizes inside the printer's range (micrometres) and one it cannot take,
    // which is greyed out and never preselected.
    const auto inside = [](std::pair<std::int32_t, std::int32_t> range, double share) {
        // Share 0 is the smallest and 1 the largest size. For a range of 100000 to 300000, a share
        // of 0.5 gives 200000 micrometres, which is 200 mm.
        return (range.first + (range.second - range.first) * share) / 1000.0;
    };
    // The size that cannot be taken comes first, so that preselecting index 0 without a look at
    // the entries would be noticed. Its height is within range; only the width, 100 mm over the
    // maximum, rules it out.
    WriteSizes({Size("Too wide", width.second / 1000.0 + 100, inside(height, 0.5)),
                Size("Card", inside(width, 0.3), inside(height, 0.3)),
                Size("Note", inside(width, 0.6), inside(height, 0.6))});
    window->Start();
    auto* paper = OptionViewModelSession::Get<MediaSizeViewModel>();
    auto* paperModel = OptionViewModelSession::Model<Models::MediaSize>();
    auto* sizes = OptionViewModelSession::Model<Models::SelectedUserDefinedSize>();
    ASSERT_TRUE(paperModel->IsSupportCustomPaperSize());
    EXPECT_TRUE(paper->IsUserDefinedSizeButtonVisible());
    EXPECT_EQ(paper->DetailSettingPageButtonContent().toStdString(),
              Tasks::Shared::Localization::GetInstance().LoadString("Title", "UserDefinedSizeSettingPage"));
    const auto& entries = sizes->LocalizedOptions.Items();
    ASSERT_EQ(entries.size(), 3u);
    ASSERT_FALSE(entries[0].IsNotGrayOut);
    ASSERT_TRUE(entries[1].IsNotGrayOut);

    std::vector<std::string> moves;
    paper->MoveDetailSettingPageFromViewModel.Add(
        [&](QObject*, const std::string& page) { moves.push_back(page); });
    // A standard paper: the first size that can be chosen.
    paper->DetailSettingPageButtonClickCommand()->Execute(QVariant());
    // Index 0 is greyed out, so the first size that can be chosen is "Card" at 1.
    EXPECT_EQ(sizes->SelectedIndex(), 1);
    EXPECT_TRUE(SettingActivatedMainPageViewModel::IsExecuteMergePrintTicket());
    // A user-defined paper (an entry without a ticket option): the size of its name.
    paperModel->SelectedOption = Base::Model::LocalizedPrintTicketOption("Note", ticket.IsInkModel());
    paper->MoveDetailSettingPage();
    EXPECT_EQ(sizes->SelectedIndex(), 2);
    // One entry from the button's command and one from the direct call: both routes ask for the
    // same page, once each.
    EXPECT_EQ(moves, (std::vector<std::string>{"UserDefinedSizeSettingPage", "UserDefinedSizeSettingPage"}));
}

TEST_P(PaperSizeViewModelsPrinterTest, WithoutStoredSizesThePageOpensWithNothingSelected)
{
    Open();
    auto* paper = OptionViewModelSession::Get<MediaSizeViewModel>();
    auto* sizes = OptionViewModelSession::Model<Models::SelectedUserDefinedSize>();
    ASSERT_TRUE(sizes->LocalizedOptions.Items().empty());
    // This is a copy, taken before the page opens, so the later comparison is not made against the
    // changed model.
    const auto before = sizes->SelectedOption;
    std::vector<std::string> moves;
    paper->MoveDetailSettingPageFromViewModel.Add(
        [&](QObject*, const std::string& page) { moves.push_back(page); });
    // With no entries there is no index to preselect; the page must still open, and the selection
    // must neither appear nor vanish.
    paper->MoveDetailSettingPage();
    EXPECT_EQ(sizes->SelectedOption.has_value(), before.has_value());
    EXPECT_EQ(moves, std::vector<std::string>{"UserDefinedSizeSettingPage"});
}

TEST_P(PaperSizeViewModelsPrinterTest, TheSizeButtonIsEnabledOnlyForTheSettingsWindow)
{
    for (bool launched : {false, true}) {
        SCOPED_TRACE(launched);
        // The old session goes first. Assigning over it would build the new one before destroying
        // the old, and the old one's teardown would then run on the shared services and ticket
        // already in use by the new.
        window.reset();
        const auto profile = TestPrinter::OwnProfile(GetParam());
        window = std::make_unique<OptionViewModelSession>(CapabilitiesOf(profile), PrinterName(profile));
        // The flag belongs to the shared ticket, so it is set after the session is built and
        // before the start, when the view models take up their state.
        Models::PrintTicket::GetInstance().IsSettingsLaunched = launched;
        window->Start();
        EXPECT_EQ(OptionViewModelSession::Get<MediaSizeViewModel>()->IsUserDefinedSizeButtonEnable(),
                  launched);
    }
}

// The parameter is the profile name that the tests load through GetParam. Five tests over three
// printers make 15 runs, some of which skip where the printer lacks the feature.
INSTANTIATE_TEST_SUITE_P(OwnPrinters, PaperSizeViewModelsPrinterTest,
                         ::testing::Values("a4-mono-laser", "letter-colour-laser",
                                           "photo-inkjet-borderless"));

} // namespace
} // namespace Lumetra::ViewModels
