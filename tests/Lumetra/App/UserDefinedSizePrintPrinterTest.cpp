// A paper size the user makes on the user-defined size page, saved there and
// committed with Apply, is the media size the printer receives with the next
// `lumetra print` without a ticket.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Lumetra/Doubles/FakeServices.h"
#include "Lumetra/Doubles/ManualScheduler.h"
#include "Lumetra/Doubles/ScriptedServices.h"
#include "Lumetra/Models/CustomPaperSize.h"
#include "Lumetra/Models/FeatureHarness.h"
#include "Lumetra/Models/MediaSize.h"
#include "Lumetra/Models/PrintTicket.h"
#include "Lumetra/Models/PrinterInfo.h"
#include "Lumetra/Models/SettingsSession.h"
#include "Lumetra/Models/UserDefinedSize.h"
#include "Lumetra/Models/YamlFileUiUtil.h"
#include "Lumetra/ViewModels/SettingActivatedMainPageViewModel.h"
#include "Lumetra/ViewModels/UserDefinedSizeSettingPageViewModel.h"
#include "Lumetra/ViewModels/UserDefinedSizeViewModels.h"
#include "Platform/Hosts/PrintHost.h"
#include "Platform/Hosts/PrintJobTestSupport.h"
#include "Tasks/Shared/YamlFileUtil.h"
#include "common/TestEnvironment.h"

namespace Lumetra::App {
namespace {

namespace fs = std::filesystem;
using Testing::PrintJob::FormatPrinter;
using Testing::PrintJob::RunPrint;

// The settings part sits in a block of its own, so its view models and services are gone before
// the print starts. The print is then given only the printer's address, its name and the document;
// the size has to come from what Apply stored.
TEST(UserDefinedSizePrint, ASizeMadeOnTheSizePageIsTheMediaSizeThePrinterReceives)
{
    FormatPrinter printer("\"application/pdf\"", "photo-inkjet-borderless");
    const std::string name = "Road sizes";
    // The extension returns its error text, so an empty string is success. The session and the
    // print below use the same printer name.
    ASSERT_EQ(printer.RunExtension(name), "");
    const std::string sizeFile = Tasks::Shared::YamlFileUtil::GetYamlPath("UserDefinedSizeYamlFile.yml");
    fs::remove(sizeFile);
    Tasks::Shared::UserDefinedSizeYamlFile empty;
    // Paper is set to an empty list rather than left unset. The file starts with no sizes, so the
    // check for exactly one entry at the end counts only the one made here.
    empty.Paper = std::vector<Tasks::Shared::UserDefinedPaperYamlItem>{};
    Models::YamlFileUiUtil::SaveYamlContentFromPath(sizeFile, empty);

    {
        ASSERT_EQ(Models::StartSettingsSession(printer.Uri(), name, std::nullopt), std::nullopt);
        Testing::FeatureHarness harness;
        harness.UseContainerViewModel<ViewModels::SelectedUserDefinedSizeViewModel>("PageSelectedUserDefinedSize");
        harness.UseContainerViewModel<ViewModels::CustomPaperUnitViewModel>("PageCustomUnitType");
        harness.UseContainerViewModel<ViewModels::UserDefinedSizeTitleViewModel>("PageUserDefinedSizeTitle");
        harness.UseContainerViewModel<ViewModels::CustomPaperWidthViewModel>("PageMediaSizeMediaSizeWidth");
        harness.UseContainerViewModel<ViewModels::CustomPaperHeightViewModel>("PageMediaSizeMediaSizeHeight");
        // Queued work runs only when the test calls RunAll, which makes the order of steps
        // repeatable. The scheduler and the services are declared before the main view model,
        // which takes their addresses, and so are destroyed after it.
        Testing::ManualScheduler scheduler;
        Testing::FakeWindowService window;
        Testing::ScriptedDialogService dialogs;
        Testing::RecordingAppLifetime lifetime;
        Testing::RecordingLauncher launcher;
        ViewModels::PrioritizedViewModels members;
        for (const auto& keyword : harness.Keywords()) {
            // Every member gets the same priority, 10.
            members.emplace_back(harness.ViewModel(keyword), 10);
        }
        ViewModels::SettingActivatedMainPageViewModel viewModel(
            members, {&scheduler, &window, &dialogs, &lifetime, &launcher, nullptr});
        viewModel.PrinterName = name;
        viewModel.ChangeShowPrintQueueUI();
        auto display = viewModel.NoticeOnNavigatedToInitializeForDisplay();
        viewModel.NavigateChange("FirstShowTab", std::nullopt);
        // Runs the work queued by the display notice and the navigation, so the page is used only
        // after the main view model has settled.
        scheduler.RunAll();

        // On the size page: millimetres, 100 x 148, Add, Save.
        auto page =
            Models::ServiceLocator::Instance().CreateService<ViewModels::UserDefinedSizeSettingPageViewModel>();
        ASSERT_TRUE(page);
        auto* list = page->SelectedUserDefinedSizeViewModel();
        ASSERT_TRUE(list && list->IsVisible()) << "the printer offers user-defined sizes";
        // The unit is chosen before the numbers are set, so that 100.0 and 148.0 count as
        // millimetres.
        page->CustomPaperUnitViewModel()->RadioButtonSelectedChanged(std::string("UnitMm"));
        // The values go directly into the models; the text handling of the width and height boxes
        // is not part of this test.
        Testing::FeatureHarness::Model<Models::CustomPaperSizeWidth>()->Value = "100.0";
        Testing::FeatureHarness::Model<Models::CustomPaperSizeHeight>()->Value = "148.0";
        list->AddButtonClick();
        page->SaveButtonClick();
        // Add and Save may leave work in the queue; it has to run before the selected media size
        // is read.
        scheduler.RunAll();
        auto* paper = Testing::FeatureHarness::Model<Models::MediaSize>();
        ASSERT_TRUE(paper->SelectedOption);
        auto chosen = *paper->SelectedOption;
        EXPECT_EQ(chosen.DisplayName(), "User Defined Size");

        auto apply = viewModel.ApplyButtonClickAsync();
        scheduler.RunAll();
        // Asserted before Get, because only RunAll moves the queue on: a task still pending here
        // would have nothing left to finish it.
        ASSERT_TRUE(apply.IsCompleted());
        apply.Get();
        page.reset();
    }
    // These singletons outlive the block above. Resetting them keeps the session's state in memory
    // from standing in for what was saved.
    Models::PrintTicket::GetInstance().Reset();
    Models::PrinterInfo::GetInstance().Reset();

    // Read back from disk, which shows that the size was really written and not just selected in
    // the models.
    const auto saved = Models::YamlFileUiUtil::GetYamlContentFromPath<Tasks::Shared::UserDefinedSizeYamlFile>(sizeFile);
    ASSERT_TRUE(saved && saved->Paper && saved->Paper->size() == 1u);
    EXPECT_EQ(saved->Paper->front().Title.value_or(""), "User Defined Size");

    const fs::path article = fs::path(LUMETRA_SOURCE_TREE_PACKAGE_DIR) / "Assets" / "Samples" /
                             "wpf-cocoa-article-landscape-4p.xps";
    const auto run = RunPrint({"--printer", printer.Uri(), "--printer-name", name, article.string()});
    ASSERT_EQ(run.status, 0) << run.errors;
    // The attributes are those the printer recorded for this very job, found by the id that the
    // print run reported.
    const auto recorded = printer.JobAttributes(run.JobId());
    ASSERT_NE(recorded.find("media-col"), nullptr);
    const auto& mediaCol = recorded.at("media-col").GetCollectionArray().at(0);
    ASSERT_NE(mediaCol.find("media-size"), nullptr);
    const auto& size = mediaCol.at("media-size").GetCollectionArray().at(0);
    // IPP gives media dimensions in hundredths of a millimetre: 100.0 mm becomes 10000 here, and
    // 148.0 mm becomes 14800 below.
    EXPECT_EQ(size.at("x-dimension").GetIntegerArray(), std::vector<std::int32_t>{10000});
    EXPECT_EQ(size.at("y-dimension").GetIntegerArray(), std::vector<std::int32_t>{14800});
    // The file is not tied to this printer's name, so the size would otherwise remain for later
    // tests that read it.
    fs::remove(sizeFile);
}

} // namespace
} // namespace Lumetra::App
