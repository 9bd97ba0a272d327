// The setting pages' view models over the printers of the project: where each
// page sits in the window's navigation, which option view models it shows, and
// what each page does with them.
#include <gtest/gtest.h>

#include <QtTest/QSignalSpy>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Lumetra/Models/ColorModels.h"
#include "Lumetra/Models/CopiesCollate.h"
#include "Lumetra/Models/DuplexBookletModels.h"
#include "Lumetra/Models/MediaSize.h"
#include "Lumetra/Models/MultiplePageModels.h"
#include "Lumetra/Models/ScalingModels.h"
#include "Lumetra/Models/SecurePrint.h"
#include "Lumetra/ViewModels/AdvancedSettingPageViewModel.h"
#include "Lumetra/ViewModels/BasicSettingPageViewModel.h"
#include "Lumetra/ViewModels/DuplexBookletSettingPagesViewModel.h"
#include "Lumetra/ViewModels/GraphicsSettingsPageViewModel.h"
#include "Lumetra/ViewModels/InputOutputBinSettingPageViewModel.h"
#include "Lumetra/ViewModels/LayoutSettingPageViewModel.h"
#include "Lumetra/ViewModels/OtherDetailSettingPageViewModels.h"
#include "Lumetra/ViewModels/OtherSettingPageViewModel.h"
#include "Lumetra/ViewModels/PrintProfilesSettingPageViewModel.h"
#include "Lumetra/ViewModels/SecurePrintSettingPageViewModel.h"
#include "Lumetra/ViewModels/SettingPagesSupport.h"
#include "common/TestEnvironment.h"
#include "common/TestPrinter.h"

namespace Lumetra::ViewModels {
namespace {

namespace fs = std::filesystem;
namespace VM = Lumetra::Base::ViewModel;
using Lumetra::Testing::OptionViewModels;
using Lumetra::Testing::PageMoveRecorder;
using Lumetra::Testing::Shared;
using Lumetra::Testing::StartedSettings;
using Lumetra::Testing::TestPrinter;

// The option view models the container hands each page, in its order.
std::vector<VM::IViewModel*> BasicControls()
{
    // The pointers are looked up when the function is called, so the settings must be started
    // first. The objects belong to the container, and the tests compare them by address.
    return OptionViewModels<OutputQualityViewModel, DocumentTypeViewModel, MediaTypeViewModel,
                            MediaSizeViewModel, BorderlessViewModel, OutputColorViewModel,
                            OrientationViewModel, CopiesViewModel, CollateViewModel, PageOrderViewModel,
                            DuplexBookletViewModel>();
}
// The paper size view model here is the same object the Basic tab gets, so both tabs show and
// change one paper choice.
std::vector<VM::IViewModel*> LayoutControls()
{
    return OptionViewModels<ScalingViewModel, ScalingScaleViewModel, MediaSizeViewModel,
                            FitToPaperSzieScaleViewModel, MultiplePageViewModel, BorderLineViewModel,
                            PrintCutoutLineViewModel, NUpPresentationDirectionViewModel,
                            ReversePrintViewModel, MirrorPrintViewModel>();
}
std::vector<VM::IViewModel*> BinControls()
{
    return OptionViewModels<InputBinViewModel, OutputBinViewModel, StapleViewModel, JogOffsetViewModel,
                            AvoidMailBoxFullViewModel>();
}
// The document type is shared with the Basic tab and the two PIN view models with the secure-print
// page. A change made through one page is therefore seen by the other.
std::vector<VM::IViewModel*> AdvancedControls()
{
    return OptionViewModels<WatermarkViewModel, HeaderFooterViewModel, PINPrintViewModel,
                            PINPrintPassViewModel, TonerSaveModeViewModel, DocumentTypeViewModel>();
}
std::vector<VM::IViewModel*> DuplexControls()
{
    return OptionViewModels<DuplexBookletBindTypeViewModel, BookletPrintingMethodViewModel,
                            DivideIntoSetsNumberViewModel, DuplexBookletOffsetViewModel,
                            DuplexBookletOffsetUnitViewModel, DuplexBookletOffsetNumberViewModel>();
}
// Brightness, contrast, gray and black adjustment also decide whether the Advanced tab shows its
// graphics button, so their visibility is checked again in that test.
std::vector<VM::IViewModel*> GraphicsControls()
{
    return OptionViewModels<ColorModeViewModel, BrightnessViewModel, ContrastViewModel,
                            ImproveGrayColorViewModel, EnhanceBlackPrintingViewModel>();
}
std::vector<VM::IViewModel*> SecurePrintControls()
{
    return OptionViewModels<PINPrintViewModel, PINPrintPassViewModel>();
}
std::vector<VM::IViewModel*> AdvancedColorControls()
{
    return OptionViewModels<BiDirectionalViewModel>();
}
std::vector<VM::IViewModel*> UnevenLinesControls()
{
    return OptionViewModels<ReduceUnevenLinesStandardViewModel, ReduceUnevenLinesLargeViewModel,
                            ReduceUnevenLinesOtherViewModel>();
}
std::vector<VM::IViewModel*> SmudgeControls()
{
    return OptionViewModels<ReduceSmudgeViewModel, ReduceSmudgeLevelViewModel>();
}
std::vector<VM::IViewModel*> QuietModeControls()
{
    return OptionViewModels<QuietModeViewModel>();
}
std::vector<VM::IViewModel*> DensityControls()
{
    return OptionViewModels<DensityAdjustmentViewModel, DensityAdjustmentLevelViewModel>();
}
std::vector<VM::IViewModel*> PositionControls()
{
    return OptionViewModels<DocumentPositionAdjustmentViewModel, DocumentPositionAdjustmentXViewModel,
                            DocumentPositionAdjustmentYViewModel>();
}
std::vector<VM::IViewModel*> ImprovePrintOutputControls()
{
    return OptionViewModels<ImprovePrintOutputViewModel>();
}
// For tests that look only at names, titles, breadcrumbs or moves, none of which need an option
// view model bound to the page.
std::vector<VM::IViewModel*> NoControls()
{
    return {};
}

// One page of the navigation table with the names the window uses for it. Tabs have an empty
// BackPage; detail pages name the page they return to.
struct PageRow
{
    const char* Name;
    // Builds a new page on each call. It must be called inside a test, while the settings are
    // running.
    std::function<std::unique_ptr<VM::BaseSettingPageViewModel>()> Create;
    const char* CurrentPage;
    const char* BackPage;
    // Whether showing the tab merges the ticket; none for detail pages.
    std::optional<bool> MergesOnShow;
};

// Wraps a page class and a list function into a factory. The list function is kept and called for
// each page, not when the table is built, so the page gets the view models of the settings running
// at that moment.
template <class Page, class Controls>
std::function<std::unique_ptr<VM::BaseSettingPageViewModel>()> Make(Controls controls)
{
    return [controls] { return std::make_unique<Page>(controls()); };
}

// Built on first use and then shared by the tests of every printer. That works because the rows
// hold factories and not view models, which would go stale when the next test starts new settings.
// Six tabs come first, then nine detail pages. The graphics page is not in the table because its
// back page depends on the document type; it has its own test.
const std::vector<PageRow>& Pages()
{
    static const std::vector<PageRow> rows = {
        {"basic", Make<BasicSettingPageViewModel>(&BasicControls), "BasicSettingPage", "",
         BasicSettingPageViewModel::IsExecuteMergePrintTicketTab()},
        {"layout", Make<LayoutSettingPageViewModel>(&LayoutControls), "LayoutSettingPage", "",
         LayoutSettingPageViewModel::IsExecuteMergePrintTicketTab()},
        {"bins", Make<InputOutputBinSettingPageViewModel>(&BinControls), "InputOutputBinSettingPage", "",
         InputOutputBinSettingPageViewModel::IsExecuteMergePrintTicketTab()},
        {"advanced", Make<AdvancedSettingPageViewModel>(&AdvancedControls), "AdvancedSettingPage", "",
         AdvancedSettingPageViewModel::IsExecuteMergePrintTicketTab()},
        {"other", [] { return std::make_unique<OtherSettingPageViewModel>(); }, "OtherSettingPage", "",
         OtherSettingPageViewModel::IsExecuteMergePrintTicketTab()},
        {"profiles", [] { return std::make_unique<PrintProfilesSettingPageViewModel>(); },
         "PrintProfilesSettingPage", "", PrintProfilesSettingPageViewModel::IsExecuteMergePrintTicketTab()},
        {"duplex", Make<DuplexBookletSettingPagesViewModel>(&DuplexControls), "DuplexBookletSettingPage",
         "BasicSettingPage", std::nullopt},
        {"secure print", Make<SecurePrintSettingPageViewModel>(&SecurePrintControls),
         "SecurePrintSettingPage", "AdvancedSettingPage", std::nullopt},
        {"advanced colour", Make<AdvancedColorSettingsPageViewModel>(&AdvancedColorControls),
         "AdvancedColorSettingsPage", "OtherSettingPage", std::nullopt},
        {"quiet mode", Make<QuietModeSettingPageViewModel>(&QuietModeControls), "QuietModeSettingPage",
         "OtherSettingPage", std::nullopt},
        {"improve print output", Make<ImprovePrintOutputSettingPageViewModel>(&ImprovePrintOutputControls),
         "ImprovePrintOutputSettingPage", "OtherSettingPage", std::nullopt},
        {"smudge", Make<ReduceSmudgeSettingPageViewModel>(&SmudgeControls), "ReduceSmudgeSettingPage",
         "OtherSettingPage", std::nullopt},
        {"density", Make<DensityAdjustmentSettingPageViewModel>(&DensityControls),
         "DensityAdjustmentSettingPage", "OtherSettingPage", std::nullopt},
        {"uneven lines", Make<ReduceUnevenLinesSettingPageViewModel>(&UnevenLinesControls),
         "ReduceUnevenLinesSettingPage", "OtherSettingPage", std::nullopt},
        {"document position", Make<DocumentPositionAdjustmentSettingPageViewModel>(&PositionControls),
         "DocumentPositionAdjustmentSettingPage", "OtherSettingPage", std::nullopt},
    };
    return rows;
}

// Runs every test once for each printer profile. Expectations that differ between printers are
// therefore computed from the models or from IsInk, not fixed in the tests.
class SettingPagesPrinterTest : public ::testing::TestWithParam<fs::path>
{
  protected:
    // Has to come before any lookup of a shared view model or model, as these belong to the
    // started settings.
    void SetUp() override { settings = std::make_unique<StartedSettings>(GetParam()); }
    void TearDown() override { settings.reset(); }

    // Reads the ticket singleton, so the answer is meaningful only after SetUp has loaded the
    // printer.
    bool IsInk() const { return Models::PrintTicket::GetInstance().IsInkModel(); }

    std::unique_ptr<StartedSettings> settings;
};

// The names are compared as text because the window and the back-button message address pages by
// these strings. A renamed page must be changed in each place that sends or expects its name.
TEST_P(SettingPagesPrinterTest, EachPageNamesItselfItsBackPageAndWhetherShowingItMerges)
{
    for (const auto& row : Pages()) {
        SCOPED_TRACE(row.Name);
        auto page = row.Create();
        EXPECT_EQ(page->GetCurrentPageName(), row.CurrentPage);
        EXPECT_EQ(page->GetBackPageName(), row.BackPage);
    }
    // The flags are spelled out here because the table takes its values from these same functions
    // and so could not show a wrong one. Only the layout and the other-settings tab merge.
    EXPECT_FALSE(BasicSettingPageViewModel::IsExecuteMergePrintTicketTab());
    EXPECT_TRUE(LayoutSettingPageViewModel::IsExecuteMergePrintTicketTab());
    EXPECT_FALSE(InputOutputBinSettingPageViewModel::IsExecuteMergePrintTicketTab());
    EXPECT_FALSE(AdvancedSettingPageViewModel::IsExecuteMergePrintTicketTab());
    EXPECT_TRUE(OtherSettingPageViewModel::IsExecuteMergePrintTicketTab());
    EXPECT_FALSE(PrintProfilesSettingPageViewModel::IsExecuteMergePrintTicketTab());
}

// Back from a detail page: the window names the page shown; that page cancels
// and returns to its back page, any other page ignores it.
TEST_P(SettingPagesPrinterTest, BackOnADetailPageReturnsToItsBackPageAndOtherPagesIgnoreIt)
{
    for (const auto& row : Pages()) {
        // Tests whether a flag is present, not whether it is true. The Basic tab holds false and
        // is still skipped as a tab; only rows without a value are detail pages.
        if (row.MergesOnShow) {
            continue;
        }
        SCOPED_TRACE(row.Name);
        // A new recorder for each row, created before the page, so moves of earlier rows are not
        // counted.
        PageMoveRecorder recorder;
        auto page = row.Create();
        // Names a page other than the one under test, which has to leave the message alone.
        Models::Messenger::GetInstance().Send(Models::BackButtonClickItem("PrintProfilesSettingPage"));
        EXPECT_TRUE(recorder.Moves.empty());
        Models::Messenger::GetInstance().Send(Models::BackButtonClickItem(row.CurrentPage));
        // The flag of a recorded move is true when a page returns to its back page and false when
        // a tab opens a detail page.
        EXPECT_EQ(recorder.Moves, (std::vector<std::pair<std::string, bool>>{{row.BackPage, true}}));
    }
}

TEST_P(SettingPagesPrinterTest, EachPageHoldsTheContainersOptionViewModelsInTheGivenOrder)
{
    // The list is fetched once and kept, so the page's own list can be compared with exactly what
    // it was given, order included.
    const auto controls = BasicControls();
    BasicSettingPageViewModel basic(controls);
    EXPECT_EQ(basic.ControlInterfaces, controls);
    // The getters are compared by address: an equal but separate view model would not share its
    // state with the other pages and must fail here.
    EXPECT_EQ(basic.MediaTypeViewModel(), Shared<ViewModels::MediaTypeViewModel>());
    EXPECT_EQ(basic.OutputQualityViewModel(), Shared<ViewModels::OutputQualityViewModel>());
    EXPECT_EQ(basic.DocumentTypeViewModel(), Shared<ViewModels::DocumentTypeViewModel>());
    EXPECT_EQ(basic.BorderlessViewModel(), Shared<ViewModels::BorderlessViewModel>());
    EXPECT_EQ(basic.OutputColorViewModel(), Shared<ViewModels::OutputColorViewModel>());
    EXPECT_EQ(basic.CopiesViewModel(), Shared<ViewModels::CopiesViewModel>());
    EXPECT_EQ(basic.CollateViewModel(), Shared<ViewModels::CollateViewModel>());
    EXPECT_EQ(basic.PageOrderViewModel(), Shared<ViewModels::PageOrderViewModel>());
    EXPECT_EQ(basic.DuplexBookletViewModel(), Shared<ViewModels::DuplexBookletViewModel>());
    EXPECT_EQ(basic.MediaSizeViewModel(), Shared<ViewModels::MediaSizeViewModel>());
    EXPECT_EQ(basic.OrientationViewModel(), Shared<ViewModels::OrientationViewModel>());
    // What QML reads is the same object.
    EXPECT_EQ(basic.property("CopiesViewModel").value<QObject*>(),
              static_cast<QObject*>(Shared<ViewModels::CopiesViewModel>()));

    // A second visit is a new page over the same option view models.
    BasicSettingPageViewModel again(controls);
    // Both pages exist at the same time over one list, so a page must not take its view models
    // over or change them when it binds.
    EXPECT_EQ(again.ControlInterfaces, basic.ControlInterfaces);

    const auto layoutControls = LayoutControls();
    LayoutSettingPageViewModel layout(layoutControls);
    EXPECT_EQ(layout.ControlInterfaces, layoutControls);
    EXPECT_EQ(layout.MultiplePageViewModel(), Shared<ViewModels::MultiplePageViewModel>());
    EXPECT_EQ(layout.BorderLineViewModel(), Shared<ViewModels::BorderLineViewModel>());
    EXPECT_EQ(layout.PrintCutoutLineViewModel(), Shared<ViewModels::PrintCutoutLineViewModel>());
    EXPECT_EQ(layout.NUpPresentationDirectionViewModel(),
              Shared<ViewModels::NUpPresentationDirectionViewModel>());
    EXPECT_EQ(layout.ReversePrintViewModel(), Shared<ViewModels::ReversePrintViewModel>());
    EXPECT_EQ(layout.MirrorPrintViewModel(), Shared<ViewModels::MirrorPrintViewModel>());
    EXPECT_EQ(layout.ScalingViewModel(), Shared<ViewModels::ScalingViewModel>());
    EXPECT_EQ(layout.ScalingScaleViewModel(), Shared<ViewModels::ScalingScaleViewModel>());
    // The same object the Basic tab returned above, reached through a different list.
    EXPECT_EQ(layout.MediaSizeViewModel(), Shared<ViewModels::MediaSizeViewModel>());
    EXPECT_EQ(layout.FitToPaperSzieScaleViewModel(), Shared<ViewModels::FitToPaperSzieScaleViewModel>());

    const auto binControls = BinControls();
    InputOutputBinSettingPageViewModel bins(binControls);
    EXPECT_EQ(bins.ControlInterfaces, binControls);
    EXPECT_EQ(bins.InputBinViewModel(), Shared<ViewModels::InputBinViewModel>());
    EXPECT_EQ(bins.OutputBinViewModel(), Shared<ViewModels::OutputBinViewModel>());
    EXPECT_EQ(bins.StapleViewModel(), Shared<ViewModels::StapleViewModel>());
    EXPECT_EQ(bins.JogOffsetViewModel(), Shared<ViewModels::JogOffsetViewModel>());
    EXPECT_EQ(bins.AvoidMailBoxFullViewModel(), Shared<ViewModels::AvoidMailBoxFullViewModel>());

    // The container's list for the Advanced tab has no mailbox-full control: the
    // property stays empty.
    const auto advancedControls = AdvancedControls();
    AdvancedSettingPageViewModel advanced(advancedControls);
    EXPECT_EQ(advanced.ControlInterfaces, advancedControls);
    EXPECT_EQ(advanced.WatermarkViewModel(), Shared<ViewModels::WatermarkViewModel>());
    EXPECT_EQ(advanced.HeaderFooterViewModel(), Shared<ViewModels::HeaderFooterViewModel>());
    EXPECT_EQ(advanced.TonerSaveModeViewModel(), Shared<ViewModels::TonerSaveModeViewModel>());
    EXPECT_EQ(advanced.DocumentTypeViewModel(), Shared<ViewModels::DocumentTypeViewModel>());
    EXPECT_EQ(advanced.PINPrintViewModel(), Shared<ViewModels::PINPrintViewModel>());
    EXPECT_EQ(advanced.PINPrintPassViewModel(), Shared<ViewModels::PINPrintPassViewModel>());
    // The Advanced page has this getter although its list brings no such view model, so users of
    // the property must expect null.
    EXPECT_EQ(advanced.AvoidMailBoxFullViewModel(), nullptr);

    const auto duplexControls = DuplexControls();
    DuplexBookletSettingPagesViewModel duplex(duplexControls);
    EXPECT_EQ(duplex.ControlInterfaces, duplexControls);
    EXPECT_EQ(duplex.DuplexBookletBindTypeViewModel(), Shared<ViewModels::DuplexBookletBindTypeViewModel>());
    EXPECT_EQ(duplex.BookletPrintingMethodViewModel(), Shared<ViewModels::BookletPrintingMethodViewModel>());
    EXPECT_EQ(duplex.DivideIntoSetsNumberViewModel(), Shared<ViewModels::DivideIntoSetsNumberViewModel>());
    EXPECT_EQ(duplex.DuplexBookletOffsetViewModel(), Shared<ViewModels::DuplexBookletOffsetViewModel>());
    EXPECT_EQ(duplex.DuplexBookletOffsetUnitViewModel(),
              Shared<ViewModels::DuplexBookletOffsetUnitViewModel>());
    EXPECT_EQ(duplex.DuplexBookletOffsetNumberViewModel(),
              Shared<ViewModels::DuplexBookletOffsetNumberViewModel>());

    const auto secureControls = SecurePrintControls();
    SecurePrintSettingPageViewModel secure(secureControls);
    EXPECT_EQ(secure.ControlInterfaces, secureControls);
    // These are the two objects the Advanced tab holds as well, so the detail page edits the state
    // the tab displays.
    EXPECT_EQ(secure.PINPrintViewModel(), Shared<ViewModels::PINPrintViewModel>());
    EXPECT_EQ(secure.PINPrintPassViewModel(), Shared<ViewModels::PINPrintPassViewModel>());

    const auto graphicsControls = GraphicsControls();
    GraphicsSettingsPageViewModel graphics(graphicsControls);
    EXPECT_EQ(graphics.ControlInterfaces, graphicsControls);
    EXPECT_EQ(graphics.ColorModeViewModel(), Shared<ViewModels::ColorModeViewModel>());
    EXPECT_EQ(graphics.ImproveGrayColorViewModel(), Shared<ViewModels::ImproveGrayColorViewModel>());
    EXPECT_EQ(graphics.EnhanceBlackPrintingViewModel(), Shared<ViewModels::EnhanceBlackPrintingViewModel>());
    EXPECT_EQ(graphics.BrightnessViewModel(), Shared<ViewModels::BrightnessViewModel>());
    EXPECT_EQ(graphics.ContrastViewModel(), Shared<ViewModels::ContrastViewModel>());

    const auto unevenControls = UnevenLinesControls();
    ReduceUnevenLinesSettingPageViewModel uneven(unevenControls);
    EXPECT_EQ(uneven.ControlInterfaces, unevenControls);
    EXPECT_EQ(uneven.ReduceUnevenLinesStandardViewModel(),
              Shared<ViewModels::ReduceUnevenLinesStandardViewModel>());
    EXPECT_EQ(uneven.ReduceUnevenLinesLargeViewModel(),
              Shared<ViewModels::ReduceUnevenLinesLargeViewModel>());
    EXPECT_EQ(uneven.ReduceUnevenLinesOtherViewModel(),
              Shared<ViewModels::ReduceUnevenLinesOtherViewModel>());

    const auto positionControls = PositionControls();
    DocumentPositionAdjustmentSettingPageViewModel position(positionControls);
    EXPECT_EQ(position.ControlInterfaces, positionControls);
    EXPECT_EQ(position.DocumentPositionAdjustmentViewModel(),
              Shared<ViewModels::DocumentPositionAdjustmentViewModel>());
    EXPECT_EQ(position.DocumentPositionAdjustmentXViewModel(),
              Shared<ViewModels::DocumentPositionAdjustmentXViewModel>());
    EXPECT_EQ(position.DocumentPositionAdjustmentYViewModel(),
              Shared<ViewModels::DocumentPositionAdjustmentYViewModel>());

    // From here on only the getters are checked; the lists are short and built in place.
    AdvancedColorSettingsPageViewModel colour(AdvancedColorControls());
    EXPECT_EQ(colour.BiDirectionalViewModel(), Shared<ViewModels::BiDirectionalViewModel>());
    ReduceSmudgeSettingPageViewModel smudge(SmudgeControls());
    EXPECT_EQ(smudge.ReduceSmudgeViewModel(), Shared<ViewModels::ReduceSmudgeViewModel>());
    EXPECT_EQ(smudge.ReduceSmudgeLevelViewModel(), Shared<ViewModels::ReduceSmudgeLevelViewModel>());
    DensityAdjustmentSettingPageViewModel density(DensityControls());
    EXPECT_EQ(density.DensityAdjustmentViewModel(), Shared<ViewModels::DensityAdjustmentViewModel>());
    EXPECT_EQ(density.DensityAdjustmentLevelViewModel(),
              Shared<ViewModels::DensityAdjustmentLevelViewModel>());
    QuietModeSettingPageViewModel quiet(QuietModeControls());
    EXPECT_EQ(quiet.QuietModeViewModel(), Shared<ViewModels::QuietModeViewModel>());
    ImprovePrintOutputSettingPageViewModel improve(ImprovePrintOutputControls());
    EXPECT_EQ(improve.ImprovePrintOutputViewModel(), Shared<ViewModels::ImprovePrintOutputViewModel>());
}

// Covers input that the container's own lists do not contain: null entries, a repeated view model
// and classes that are absent.
TEST_P(SettingPagesPrinterTest, AMissingViewModelIsLeftOutAndTheFirstOfTwoOfAClassIsBound)
{
    auto* copies = Shared<CopiesViewModel>();
    auto* collate = Shared<CollateViewModel>();
    // The five entries become three: the two nulls are dropped, while the order and the repeated
    // copies entry are kept.
    BasicSettingPageViewModel basic({nullptr, copies, nullptr, collate, copies});
    EXPECT_EQ(basic.ControlInterfaces, (std::vector<VM::IViewModel*>{copies, collate, copies}));
    EXPECT_EQ(basic.CopiesViewModel(), copies);
    EXPECT_EQ(basic.MediaTypeViewModel(), nullptr);
    // QML sees null as well, so a binding to an absent view model has to cope with that.
    EXPECT_EQ(basic.property("MediaTypeViewModel").value<QObject*>(), nullptr);
}

// The copies-and-collate picture of the Basic tab: how many copies, collated or
// not, in reverse page order or not, on an ink-jet or a laser printer.
TEST_P(SettingPagesPrinterTest, TheBasicTabsPictureFollowsCopiesCollationAndPageOrder)
{
    // The test changes the models and not the view models, so each change has to travel from model
    // to view model to page before the picture can follow.
    auto* copies = Shared<Models::Copies>();
    auto* collate = Shared<Models::Collate>();
    auto* pageOrder = Shared<Models::PageOrder>();
    ASSERT_TRUE(copies->SupportFeature);
    BasicSettingPageViewModel page(BasicControls());
    // Attached after the page is built, so signals from its construction are not counted.
    QSignalSpy changed(&page, &BasicSettingPageViewModel::CopiesCollatePreviewImageSourceChanged);
    // The picture is already right before any change: one copy, drawn differently for ink-jet and
    // laser.
    EXPECT_EQ(page.CopiesCollatePreviewImageSource().toStdString(),
              IsInk() ? "ms-appx:///Assets/Common/copy1.svg" : "ms-appx:///Assets/Common/copy1_r.svg");

    // A state and the picture file expected for it on each kind of printer.
    struct Step
    {
        int Copies;
        bool Collated;
        bool Reversed;
        const char* Ink;
        const char* Laser;
    };
    // On an ink-jet, collation and reversal each change the picture for two copies, giving four
    // files. On a laser the reversal makes no difference: two copies give copy2.svg or, collated,
    // copy2_cr.svg, and one copy gives copy1_r.svg either way.
    const Step steps[] = {
        {2, false, false, "copy2.svg", "copy2.svg"},     {2, true, false, "copy2_c.svg", "copy2_cr.svg"},
        {2, true, true, "copy2_cr.svg", "copy2_cr.svg"}, {2, false, true, "copy2_r.svg", "copy2.svg"},
        {1, false, true, "copy1_r.svg", "copy1_r.svg"},  {1, false, false, "copy1.svg", "copy1_r.svg"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(std::to_string(step.Copies) + (step.Collated ? " collated" : "") +
                     (step.Reversed ? " reversed" : ""));
        // Each change reaches the page through its option view model.
        copies->SetOption(std::any(std::to_string(step.Copies)));
        // IsCheckedToOption is dereferenced without a check, so it is asked only where the printer
        // has the feature. An option already in the wanted state is left alone.
        if (collate->SupportFeature && collate->IsChecked() != step.Collated) {
            collate->SetOption(*collate->IsCheckedToOption(step.Collated));
        }
        if (pageOrder->SupportFeature && pageOrder->IsChecked() != step.Reversed) {
            pageOrder->SetOption(*pageOrder->IsCheckedToOption(step.Reversed));
        }
        // The state is read back and not assumed, with a missing feature counting as off. On a
        // printer without page order, for example, the reversed steps are then skipped.
        const bool collated = collate->SupportFeature && collate->IsChecked();
        const bool reversed = pageOrder->SupportFeature && pageOrder->IsChecked();
        if (collated != step.Collated || reversed != step.Reversed) {
            continue; // this printer cannot be put in that state
        }
        EXPECT_EQ(page.CopiesCollatePreviewImageSource().toStdString(),
                  std::string("ms-appx:///Assets/Common/") + (IsInk() ? step.Ink : step.Laser));
    }
    // Guards the case where many steps were skipped: going from one copy to two must have raised
    // at least one change signal.
    EXPECT_GT(changed.count(), 0);
}

// Leaving through a detail button must detach the page from its option view models. They live on
// in the container, and a page still attached would go on reacting after it is no longer shown.
TEST_P(SettingPagesPrinterTest, TheBasicTabLeavesForADetailPageAndNoLongerFollowsItsControls)
{
    PageMoveRecorder recorder;
    auto* copies = Shared<Models::Copies>();
    auto page = std::make_unique<BasicSettingPageViewModel>(BasicControls());
    // Sets a known number of copies, so the stored picture is the one for a single copy.
    copies->SetOption(std::any(std::string("1")));
    const QString onePicture = page->CopiesCollatePreviewImageSource();

    // Raises the event as the detail button would. The page answers by asking for the move and
    // then stops listening.
    Shared<DuplexBookletViewModel>()->MoveDetailSettingPageFromViewModel.Raise(
        Shared<DuplexBookletViewModel>(), "DuplexBookletSettingPage");
    EXPECT_EQ(recorder.Moves,
              (std::vector<std::pair<std::string, bool>>{{"DuplexBookletSettingPage", false}}));
    // Three copies would change the picture of a page that still listens. The page object is alive
    // here, so an unchanged picture means it was detached.
    copies->SetOption(std::any(std::string("3")));
    EXPECT_EQ(page->CopiesCollatePreviewImageSource(), onePicture);
    // A second request finds no page listening.
    Shared<DocumentTypeViewModel>()->MoveDetailSettingPageFromViewModel.Raise(Shared<DocumentTypeViewModel>(),
                                                                              "GraphicsSettingPage");
    EXPECT_EQ(recorder.Moves.size(), 1u);

    // A page destroyed without leaving is not called again either.
    auto other = std::make_unique<BasicSettingPageViewModel>(BasicControls());
    // No move is requested this time, so the destructor alone has to detach the page. Otherwise
    // the events below would call into a destroyed object.
    other.reset();
    copies->SetOption(std::any(std::string("2")));
    Shared<DocumentTypeViewModel>()->MoveDetailSettingPageFromViewModel.Raise(Shared<DocumentTypeViewModel>(),
                                                                              "GraphicsSettingPage");
    // Still the single move from the first page: neither the one that left nor the one destroyed
    // has answered.
    EXPECT_EQ(recorder.Moves.size(), 1u);
}

// The page's Default with the flags its base reads while it runs.
template <class Page> class DefaultProbe final : public Page
{
  public:
    using Page::Page;
    // One entry for each control that is reset, in the order of the resets.
    std::vector<std::pair<bool, bool>> Seen; // (IsLayoutSettingToDefault, MediaSizeOptionToDefault)

  protected:
    // Records the flags before passing the control on, so an entry shows what the page's own code
    // will read. The reset itself still runs unchanged.
    void ChangeControlToDefault(VM::IViewModel* control) override
    {
        Seen.emplace_back(this->IsLayoutSettingToDefault, this->MediaSizeOptionToDefault);
        Page::ChangeControlToDefault(control);
    }
};

// The two flags exist only for the duration of a Default click. They tell the shared reset code
// which tab is running and whether the paper goes to its default, so a flag left set would affect
// the next reset.
TEST_P(SettingPagesPrinterTest, DefaultOnTheBasicAndLayoutTabsSteersThePaperSizeAndClearsItsFlags)
{
    {
        // The inner block ends the Basic page before the layout pages are created, so just one
        // page at a time listens to the shared view models.
        DefaultProbe<BasicSettingPageViewModel> basic(BasicControls());
        basic.DefaultButtonClick();
        // With no control reset, the loop below would pass without checking anything.
        ASSERT_FALSE(basic.Seen.empty());
        // The paper combo is shown (no fit-to-paper text): the paper goes to its default.
        for (const auto& [layout, media] : basic.Seen) {
            EXPECT_FALSE(layout);
            EXPECT_TRUE(media);
        }
        // The flag was true during every reset above, so false here shows that the click cleared
        // it again.
        EXPECT_FALSE(basic.MediaSizeOptionToDefault);
    }
    auto* scaling = Shared<Models::Scaling>();
    for (const char* scalingDefault : {"None", "FitToPaper"}) {
        SCOPED_TRACE(scalingDefault);
        // Replaces the printer's own default, so both cases are run on each printer. The page is
        // created afterwards and sees the changed value.
        scaling->DefaultOption = scalingDefault;
        DefaultProbe<LayoutSettingPageViewModel> layout(LayoutControls());
        layout.DefaultButtonClick();
        ASSERT_FALSE(layout.Seen.empty());
        for (const auto& [layoutFlag, media] : layout.Seen) {
            // The layout flag is set during the reset for the default "None" and stays false for
            // "FitToPaper". The paper size flag is set in both cases.
            EXPECT_EQ(layoutFlag, std::string(scalingDefault) != "FitToPaper");
            EXPECT_TRUE(media);
        }
        EXPECT_FALSE(layout.IsLayoutSettingToDefault);
        EXPECT_FALSE(layout.MediaSizeOptionToDefault);
    }
}

TEST_P(SettingPagesPrinterTest, TheLayoutTabRemembersThePaperInForceAsTheBasicTabsPaper)
{
    auto* mediaSize = Shared<Models::MediaSize>();
    ASSERT_TRUE(mediaSize->SelectedOption.has_value());
    // Emptied first, so a value found afterwards can only have been stored by the page's
    // construction.
    mediaSize->BasicMediaSizeOption.reset();
    LayoutSettingPageViewModel layout(LayoutControls());
    ASSERT_TRUE(mediaSize->BasicMediaSizeOption.has_value());
    // The options are compared by name, since the page may hold a copy of the selected option.
    EXPECT_EQ(mediaSize->BasicMediaSizeOption->Name(), mediaSize->SelectedOption->Name());
}

TEST_P(SettingPagesPrinterTest, TheDetailPagesPutTheirTrailIntoTheBreadcrumb)
{
    // Both values depend on the printer and decide some of the texts expected below.
    const bool ink = IsInk();
    const bool documentTypeShown = Shared<DocumentTypeViewModel>()->IsVisible();
    // A detail page with the tab it lies under and its own title.
    struct Row
    {
        const char* Name;
        std::function<std::unique_ptr<VM::BaseSettingPageViewModel>()> Create;
        const char* Parent;
        std::string Own;
    };
    // The pages are built without controls, as the trail comes from the page itself. The graphics
    // page finds its parent by asking the shared document type.
    const Row rows[] = {
        {"duplex", Make<DuplexBookletSettingPagesViewModel>(&NoControls), "Basic", "Two-sided / booklet"},
        {"secure print", Make<SecurePrintSettingPageViewModel>(&NoControls), "Advanced", "Secure print"},
        // Below the tab whose control leads to it.
        {"graphics", Make<GraphicsSettingsPageViewModel>(&NoControls),
         documentTypeShown ? "Basic" : "Advanced", "Graphics"},
        {"advanced colour", Make<AdvancedColorSettingsPageViewModel>(&NoControls), "Other settings",
         "Color settings"},
        {"density", Make<DensityAdjustmentSettingPageViewModel>(&NoControls), "Other settings", "Density"},
        {"document position", Make<DocumentPositionAdjustmentSettingPageViewModel>(&NoControls),
         "Other settings", ink ? "Print position adjustment" : "Image position adjustment"},
        {"quiet mode", Make<QuietModeSettingPageViewModel>(&NoControls), "Other settings", "Quiet mode"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Name);
        // Building a page fills the breadcrumb, and the page is kept alive while the trail is
        // read.
        auto page = row.Create();
        const auto& trail = VM::BaseSettingPageViewModel::BreadCrumbItems();
        // The trail is shared by all pages. A length of two on every pass shows that each page
        // replaces the previous trail and does not add to it.
        ASSERT_EQ(trail.size(), 2u);
        EXPECT_EQ(trail[0].DisplayName, row.Parent);
        // The parent is marked as not current and the last entry as current, which is how the two
        // are told apart.
        EXPECT_TRUE(trail[0].IsNotCurrentPage);
        EXPECT_EQ(trail[1].DisplayName, row.Own);
        EXPECT_FALSE(trail[1].IsNotCurrentPage);
        // One title is reachable in three ways, through the trail, the page's text for its second
        // entry and the TitleText property, and they must agree.
        EXPECT_EQ(page->BreadCrumbItemsItem2Text().toStdString(), row.Own);
        EXPECT_EQ(page->property("TitleText").toString().toStdString(), row.Own);
    }
    // The seven pages of the Other tab are titled by their menu texts.
    EXPECT_EQ(DocumentPositionAdjustmentSettingPageViewModel::GetMenuText(),
              ink ? "Print position adjustment" : "Image position adjustment");
    EXPECT_EQ(ReduceUnevenLinesSettingPageViewModel(NoControls()).GetSubMenuText(), std::nullopt);
}

TEST_P(SettingPagesPrinterTest, TheOtherTabListsExactlyTheDetailPagesWhoseFeatureThePrinterOffers)
{
    PageMoveRecorder recorder;
    // This tab takes no list of controls. It finds out by itself which features the printer
    // offers.
    OtherSettingPageViewModel other;
    // A menu entry, the feature keyword that decides whether it is shown, and the text it has when
    // shown.
    struct Row
    {
        OtherSettingMenuItem* Item;
        const char* Keyword;
        std::string Text;
    };
    // Pages with several features hang on one keyword each: uneven lines on the standard size, the
    // document position on its unit.
    const Row rows[] = {
        {other.AdvancedColorSettingsPageButtonItem(), "JobBiDirectional",
         AdvancedColorSettingsPageViewModel::GetMenuText()},
        {other.QuietModeSettingPageButtonItem(), "JobQuietMode",
         QuietModeSettingPageViewModel::GetMenuText()},
        {other.ReduceUnevenLinesSettingPageButtonItem(), "PageReduceUnevenLinesStandardSize",
         ReduceUnevenLinesSettingPageViewModel::GetMenuText()},
        {other.ReduceSmudgeSettingPageButtonItem(), "PageReduceSmudge",
         ReduceSmudgeSettingPageViewModel::GetMenuText()},
        {other.ImprovePrintOutputSettingPageButtonItem(), "JobImprovePrintOutput",
         ImprovePrintOutputSettingPageViewModel::GetMenuText()},
        {other.DensityAdjustmentSettingPageButtonItem(), "PageDensityAdjustment",
         DensityAdjustmentSettingPageViewModel::GetMenuText()},
        {other.DocumentPositionAdjustmentSettingPageButtonItem(), "PageDocumentPositionAdjustmentUnit",
         DocumentPositionAdjustmentSettingPageViewModel::GetMenuText()},
    };
    bool anyOffered = false;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Keyword);
        // Asks the model behind the keyword directly, so the expectation does not come from the
        // menu under test.
        const bool offered =
            Models::ServiceLocator::GetControlInterfaceService(row.Keyword)->GetSupportFeature();
        anyOffered = anyOffered || offered;
        EXPECT_EQ(row.Item->IsMenuVisible(), offered);
        // A hidden entry also has an empty text, not just a cleared visibility.
        EXPECT_EQ(row.Item->MenuText().toStdString(), offered ? row.Text : "");
        EXPECT_FALSE(row.Item->IsSubTextVisible());
        EXPECT_TRUE(row.Item->SubText().isEmpty());
    }
    // The tab as a whole counts as supported as soon as one entry is offered, and as unsupported
    // when none is.
    EXPECT_EQ(OtherSettingPageViewModel::SupportAnyFeatures(), anyOffered);

    // The page name passed to the command is forwarded as the move. The entry's visibility plays
    // no part, so this holds on printers without quiet mode too.
    other.SettingPageButtonClickCommand()->Execute(QStringLiteral("QuietModeSettingPage"));
    EXPECT_EQ(recorder.Moves, (std::vector<std::pair<std::string, bool>>{{"QuietModeSettingPage", false}}));

    // An entry for a page the menu does not know stays visible without text.
    OtherSettingMenuItem unknown("WatermarkSettingPage");
    EXPECT_TRUE(unknown.IsMenuVisible());
    EXPECT_TRUE(unknown.MenuText().isEmpty());
}

// Uneven-line reduction counts by its standard-size feature alone, for the
// menu entry and for the tab.
TEST_P(SettingPagesPrinterTest, UnevenLinesCountOnlyByTheStandardSizeFeature)
{
    auto* standard = Models::ServiceLocator::GetControlInterfaceService("PageReduceUnevenLinesStandardSize");
    auto* large = Models::ServiceLocator::GetControlInterfaceService("PageReduceUnevenLinesLargeSize");
    // With neither size offered, the hidden entry would prove nothing about which of them counts.
    if (!standard->GetSupportFeature() && !large->GetSupportFeature()) {
        GTEST_SKIP() << "no uneven-line reduction on this printer";
    }
    // A cast to a reference throws when the type does not match, so a wrong model ends the test
    // here and does not lead to a null access.
    auto& standardModel = dynamic_cast<Base::Model::BaseSelectionModel&>(*standard);
    const bool before = standardModel.SupportFeature;
    // Switched off before the tab is built, since the entry is read from a new tab. Where the
    // large size is offered, it alone must not bring the entry back.
    standardModel.SupportFeature = false;
    OtherSettingPageViewModel other;
    EXPECT_FALSE(other.ReduceUnevenLinesSettingPageButtonItem()->IsMenuVisible());
    // Put back because the model is shared with whatever else uses the running settings.
    standardModel.SupportFeature = before;
}

// The graphics button of the Advanced tab: headed by the brightness and contrast
// headers (which read their texts also where the printer lacks the features),
// hidden while the document type (whose custom choice leads to the graphics
// page) is shown, else shown while any of the graphics page's adjustments is.
TEST_P(SettingPagesPrinterTest, AdvancedTabJoinsTheBrightnessAndContrastHeadersForTheGraphicsButton)
{
    auto* documentType = Shared<DocumentTypeViewModel>();
    // Remembered because the loop below changes the shared view model, which is restored at the
    // end.
    const bool shown = documentType->IsVisible();
    const bool anyAdjustment = Shared<BrightnessViewModel>()->IsVisible() ||
                               Shared<ContrastViewModel>()->IsVisible() ||
                               Shared<ImproveGrayColorViewModel>()->IsVisible() ||
                               Shared<EnhanceBlackPrintingViewModel>()->IsVisible();
    // On the project's printers the adjustments go together: where brightness is missing, the
    // other three are not shown either.
    EXPECT_EQ(anyAdjustment, Shared<Models::Brightness>()->SupportFeature);
    // Both states are forced, so the rule is checked on each printer whether or not it offers the
    // document type.
    for (const bool documentTypeShown : {false, true}) {
        SCOPED_TRACE(documentTypeShown);
        documentType->SetIsVisible(documentTypeShown);
        // Built after the visibility is set, so the button is judged from the state of this pass.
        AdvancedSettingPageViewModel advanced(AdvancedControls());
        EXPECT_EQ(advanced.BrightnessContrastHeader().toStdString(), "Brightness/Contrast");
        // For example, with the document type hidden and only contrast visible the button is
        // shown; with the document type visible it is hidden whatever the adjustments are.
        EXPECT_EQ(advanced.BrightnessContrastButtonIsVisible(), !documentTypeShown && anyAdjustment);
    }
    documentType->SetIsVisible(shown);
}

TEST_P(SettingPagesPrinterTest, AdvancedTabFollowsItsDetailButtonsUntilItLeaves)
{
    PageMoveRecorder recorder;
    auto advanced = std::make_unique<AdvancedSettingPageViewModel>(AdvancedControls());
    auto* watermark = Shared<WatermarkViewModel>();
    auto* headerFooter = Shared<HeaderFooterViewModel>();
    // The first request moves the window and ends the tab's interest in all its controls, not only
    // in the watermark.
    watermark->MoveDetailSettingPageFromViewModel.Raise(watermark, "WatermarkSettingPage");
    EXPECT_EQ(recorder.Moves, (std::vector<std::pair<std::string, bool>>{{"WatermarkSettingPage", false}}));
    headerFooter->MoveDetailSettingPageFromViewModel.Raise(headerFooter, "HeaderFooterSettingPage");
    // The header and footer request comes after the tab has left, so it adds no second move.
    EXPECT_EQ(recorder.Moves.size(), 1u);
}

// The back page is decided while the page is built and then kept, so that Back leads to the tab
// the user came from even if the document type changes meanwhile.
TEST_P(SettingPagesPrinterTest, TheGraphicsPageChoosesItsBackPageOnceFromTheDocumentType)
{
    auto* documentType = Shared<DocumentTypeViewModel>();
    const bool shown = documentType->IsVisible();
    for (const bool documentTypeShown : {false, true}) {
        SCOPED_TRACE(documentTypeShown);
        documentType->SetIsVisible(documentTypeShown);
        // The visibility has to be set before this line; the constructor reads it for both the
        // back page and the breadcrumb.
        GraphicsSettingsPageViewModel graphics(GraphicsControls());
        const char* back = documentTypeShown ? "BasicSettingPage" : "AdvancedSettingPage";
        EXPECT_EQ(graphics.GetBackPageName(), back);
        EXPECT_EQ(VM::BaseSettingPageViewModel::BreadCrumbItems()[0].DisplayName,
                  documentTypeShown ? "Basic" : "Advanced");
        // A later change of the document type does not move it.
        documentType->SetIsVisible(!documentTypeShown);
        // The visibility is now the opposite of what the constructor saw, so an answer worked out
        // on each call would name the other tab.
        EXPECT_EQ(graphics.GetBackPageName(), back);
    }
    documentType->SetIsVisible(shown);
}

TEST_P(SettingPagesPrinterTest, TheGraphicsPageIndentsItsSlidersBelowAShownColourMode)
{
    auto* colourMode = Shared<ColorModeViewModel>();
    GraphicsSettingsPageViewModel graphics(GraphicsControls());
    // Only the first of the four margins varies: 48 when the colour mode is shown and 0 when it is
    // not. The last one is 12 in both cases.
    EXPECT_EQ(graphics.SliderFeatureMargin(),
              (QList<double>{colourMode->IsVisible() ? 48.0 : 0.0, 0.0, 0.0, 12.0}));
    // This group is visible as soon as one of its two options is, and so is the border below for
    // colour mode, brightness and contrast.
    EXPECT_EQ(graphics.IsOtherColorSettingVisible(),
              Shared<ImproveGrayColorViewModel>()->IsVisible() ||
                  Shared<EnhanceBlackPrintingViewModel>()->IsVisible());
    EXPECT_EQ(graphics.IsColorModeBrightnessContrastBorderVisible(),
              colourMode->IsVisible() || Shared<BrightnessViewModel>()->IsVisible() ||
                  Shared<ContrastViewModel>()->IsVisible());
}

// An invalid offset on the document-position page turns the page's OK off;
// once the page is left, the boxes no longer reach it.
TEST_P(SettingPagesPrinterTest, InvalidOffsetsTurnTheDocumentPositionPagesOkOffUntilItIsLeft)
{
    auto* x = Shared<DocumentPositionAdjustmentXViewModel>();
    // Only the two offset boxes are handed over; the page's OK must follow them without the unit
    // control.
    DocumentPositionAdjustmentSettingPageViewModel page(
        OptionViewModels<DocumentPositionAdjustmentXViewModel, DocumentPositionAdjustmentYViewModel>());
    // The two reports in this test differ only in the first argument, the validity. The same
    // invalid report is used again after the page has left.
    const auto invalid = Models::DisableOKApplyButton(false, true, "PageDocumentPositionAdjustmentWidth", x);
    x->OKButtonEnableChangeFromViewModel.Raise(x, invalid);
    EXPECT_FALSE(page.OKButtonIsEnabled());
    x->OKButtonEnableChangeFromViewModel.Raise(
        x, Models::DisableOKApplyButton(true, true, "PageDocumentPositionAdjustmentWidth", x));
    EXPECT_TRUE(page.OKButtonIsEnabled());

    // Any move away detaches the page, so the invalid report that follows must leave OK as it last
    // was, which is on.
    page.MoveDetailSettingPage("OtherSettingPage");
    x->OKButtonEnableChangeFromViewModel.Raise(x, invalid);
    EXPECT_TRUE(page.OKButtonIsEnabled());
}

TEST_P(SettingPagesPrinterTest,
       DuplexPageSaveMirrorsIntoTheStandardTwoSidedFeatureAndCancelClearsTheBindDefault)
{
    PageMoveRecorder recorder;
    auto* bindType = Shared<Models::DuplexBookletBindType>();
    DuplexBookletSettingPagesViewModel page(NoControls());
    // Set by hand, so the check after the cancel shows whether the page cleared it.
    bindType->IsToDefault = true;
    page.CancelButtonClick();
    // The flag is cleared only where the printer supports the bind type. Elsewhere the page leaves
    // it alone and it stays true.
    EXPECT_EQ(bindType->IsToDefault, !bindType->SupportFeature);
    page.SaveButtonClick();
    // Cancel and save each return to the Basic tab, so the same move is recorded twice.
    EXPECT_EQ(recorder.Moves, (std::vector<std::pair<std::string, bool>>{{"BasicSettingPage", true},
                                                                         {"BasicSettingPage", true}}));
}

// Secure print on with a PIN too short: the secure-print page's OK is off until
// secure print is turned off again.
TEST_P(SettingPagesPrinterTest, AnInvalidPinTurnsTheSecurePrintPagesOkOffWhileSecurePrintIsOn)
{
    auto* securePrint = Shared<Models::PINPrint>();
    if (!securePrint->SupportFeature) {
        GTEST_SKIP() << "no secure print on this printer";
    }
    SecurePrintSettingPageViewModel page(SecurePrintControls());
    auto* checkBox = Shared<PINPrintViewModel>();
    auto* pin = Shared<PINPrintPassViewModel>();
    // Sets the state and then announces the click, since the PIN box has to hear of the change
    // before it reports to the page.
    const auto turn = [&](bool on) {
        checkBox->SetIsChecked(on);
        checkBox->CheckBoxClicked();
    };
    turn(true);
    // Goes straight to the view model with three characters, which is too short on a printer with
    // secure print.
    pin->PasswordChanged("123");
    EXPECT_FALSE(page.OKButtonIsEnabled());
    turn(false);
    // The PIN is still "123". OK comes back because an invalid PIN does not count while secure
    // print is off.
    EXPECT_TRUE(page.OKButtonIsEnabled());

    // Once the page is left, the PIN box no longer reaches it.
    page.MoveDetailSettingPage("AdvancedSettingPage");
    // Switching on makes the held "123" invalid again, which would turn OK off on a page that
    // still listened.
    turn(true);
    EXPECT_TRUE(page.OKButtonIsEnabled());
}

INSTANTIATE_TEST_SUITE_P(Printers, SettingPagesPrinterTest, ::testing::ValuesIn(TestPrinter::OwnProfiles()),
                         [](const auto& info) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, so the hyphens of the profile's file name are replaced:
                             // a-b.json would give a_b. Two profiles whose names differ only in
                             // that character would clash.
                             std::string name = info.param.stem().string();
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

} // namespace
} // namespace Lumetra::ViewModels
