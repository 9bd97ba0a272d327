// A picture watermark made on the watermark edit page and a header set on the
// header-and-footer page, both through the pages' view models and saved, are
// printed by `lumetra print` on a test printer: the page the printer received
// holds the picture, shows its ink in the page's middle, and the header's words.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <regex>
#include <thread>

#include "Lumetra/App/ProgramRun.h"
#include "Lumetra/Doubles/ScriptedServices.h"
#include "Lumetra/Models/WatermarkHarness.h"
#include "Lumetra/ViewModels/HeaderFooterOptionViewModels.h"
#include "Lumetra/ViewModels/SettingActivatedMainPageViewModel.h"
#include "Lumetra/ViewModels/SettingPagesSupport.h"
#include "Lumetra/ViewModels/WatermarkOptionViewModels.h"
#include "Lumetra/ViewModels/WatermarkPreviewViewModels.h"
#include "Lumetra/ViewModels/WatermarkSettingPageViewModels.h"
#include "Platform/Hosts/PageLikeness.h"
#include "Platform/Hosts/PrintJobTestSupport.h"
#include "Platform/Imaging/Imaging.h"
#include "Platform/Printing/CapabilitiesStore.h"
#include "Platform/Printing/WorkflowPrintTicket.h"
#include "Platform/Xps/XpsPackageGenerator.h"
#include "Tasks/Shared/YamlFileUtil.h"
#include "common/TestEnvironment.h"

namespace Lumetra::ViewModels {
namespace {

namespace fs = std::filesystem;
namespace VM = Lumetra::Base::ViewModel;
using Lumetra::Testing::OptionViewModels;
using Lumetra::Testing::Shared;

// Runs a command through the shell and returns what it wrote to standard output. Error output is
// dropped and the exit status is not looked at, so a tool that is missing or fails without output
// gives an empty string, and the caller's search for a word in it then fails.
std::string Output(const std::string& command)
{
    std::string text;
    if (FILE* pipe = ::popen((command + " 2>/dev/null").c_str(), "r")) {
        char buffer[4096];
        // fread returns 0 at the end of the stream, which ends the loop. Appending by length keeps
        // zero bytes and copes with a last block shorter than the buffer.
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
            text.append(buffer, n);
        }
        ::pclose(pipe);
    }
    return text;
}

// The steps depend on each other: the stored capabilities start the settings session, the pages
// fill the models, the models are applied to the session, and the committed ticket is what the
// command line program prints with. Each ASSERT stops the test where a later step would have
// nothing to work on.
TEST(WatermarkHeaderRoadPrinterTest, WatermarkAndHeaderMadeOnThePagesArePrinted)
{
    Lumetra::Testing::PrintJob::FormatPrinter printer("\"application/pdf\"", "letter-colour-laser");
    const std::string name = "pages-road";
    // An empty string is the only accepted result. The capabilities are then loaded under the same
    // name, which is also the printer name given to the print command further down.
    ASSERT_EQ(printer.RunExtension(name), "");
    const auto stored = Platform::Printing::CapabilitiesStore::Load(name);
    ASSERT_TRUE(stored);
    // The second document is optional, so a null pointer is passed when none was stored.
    Lumetra::Testing::StartedSettings settings(
        Platform::Printing::LoadCapabilities(stored->pdc, stored->pdr ? &*stored->pdr : nullptr), name);
    Lumetra::Testing::InstallSampleWatermarkFile();
    fs::copy_file(fs::path(LUMETRA_SOURCE_TREE_PACKAGE_DIR) / "Assets" / "Yaml" / "UserDefinedColorYamlFile.yml",
                  Tasks::Shared::YamlFileUtil::GetYamlPath("UserDefinedColorYamlFile.yml"),
                  fs::copy_options::overwrite_existing);
    Lumetra::Testing::ScriptedDialogService dialogs;
    Lumetra::Testing::FakePickerService pickers;
    // Process() gives access to process-wide state that now holds the addresses of two local
    // objects. That is why the end of the test empties it.
    SettingsWindowServices::Process().Dialogs = &dialogs;
    SettingsWindowServices::Process().Pickers = &pickers;
    std::vector<std::pair<VM::IViewModel*, int>> ranked;
    for (const auto& row : Models::OptionViewModelRows()) {
        const std::string vm = row.Name;
        // "Watermark" may stand anywhere in the name, while "HeaderFooter" and "IDPrint" must
        // begin it. Rows without a resolver are skipped before the call through the pointer. A
        // view model whose name fits none of these tests is not started here.
        if (row.Resolve != nullptr && (vm.find("Watermark") != std::string::npos || vm.find("HeaderFooter") == 0 ||
                                       vm == "AutomaticallyCenteredViewModel" || vm == "BmpLightnessViewModel" ||
                                       vm == "DateFormatViewModel" || vm == "TimeFormatViewModel" ||
                                       vm.find("IDPrint") == 0)) {
            ranked.emplace_back(row.Resolve(Models::ServiceLocator::Instance()), row.Rank);
        }
    }
    // A stable sort keeps the table's order among view models of equal rank, so the start order is
    // the same on every run.
    std::stable_sort(ranked.begin(), ranked.end(), [](auto& a, auto& b) { return a.second < b.second; });
    for (auto& entry : ranked) {
        entry.first->NoticeOnNavigatedTo();
    }
    // A separate loop, so that every view model has been navigated to before the first one is told
    // that all models are set.
    for (auto& entry : ranked) {
        entry.first->NoticeAllFeatureModelSet();
    }

    Lumetra::Testing::TemporaryFolder folder("lumetra-pages-road");
    // A black square picture, picked for the watermark.
    Platform::Imaging::Bitmap bitmap{400, 400, Platform::Imaging::PixelFormat::Bgra8, 1600, {}};
    // The stride is 400 pixels of 4 bytes, 1600, so the picture takes 1600 * 400 = 640000 bytes.
    // All zero means black but also fully transparent until the next loop sets the alpha.
    bitmap.pixels.assign(1600 * 400, std::byte{0});
    // In Bgra8 the alpha is the fourth byte of a pixel, so the loop visits offsets 3, 7, 11 and so
    // on and makes the square opaque.
    for (std::size_t i = 3; i < bitmap.pixels.size(); i += 4) {
        bitmap.pixels[i] = std::byte{0xff};
    }
    const auto png = Platform::Imaging::EncodePng(bitmap);
    Lumetra::Testing::WriteFile(folder / "square.png",
                                std::string(reinterpret_cast<const char*>(png.data()), png.size()));

    // The watermark edit page: a new watermark with the picture, centred.
    WatermarkSettingPageViewModel settingPage(
        OptionViewModels<CustomWatermarkSettingsFirstViewModel, CustomWatermarkSettingsOtherViewModel,
                         WatermarkSettingPreviewTextViewModel, WatermarkLayoutOrderViewModel,
                         WatermarkOutlineTxtViewModel, WatermarkCustomSettingsViewModel>());
    // The Edit button's action. It comes before the edit page's view model is built and before a
    // picture is picked, because it replaces the edit picture folder into which the picked file is
    // copied.
    Shared<CustomWatermarkSettingsFirstViewModel>()->MoveDetailSettingPage();
    WatermarkEditPageViewModel editPage(OptionViewModels<
        SelectedWatermarkViewModel, WatermarkTitleViewModel, WatermarkPreviewTextViewModel,
        AutomaticallyCenteredViewModel, WatermarkPostionXViewModel, WatermarkPostionYViewModel,
        WatermarkTextAngleViewModel, WatermarkStyleViewModel, WatermarkTextViewModel, WatermarkFontNameViewModel,
        WatermarkTextFontStyleViewModel, WatermarkTextFontSizeViewModel, WatermarkTextDarknessViewModel,
        WatermarkFontColorViewModel, WatermarkFileNameViewModel, WatermarkScalingViewModel, BmpLightnessViewModel,
        CustomWatermarkSettingsFirstViewModel, CustomWatermarkSettingsOtherViewModel>());
    Shared<SelectedWatermarkViewModel>()->AddButtonClick();
    Shared<Models::WatermarkTitle>()->ChangeText("Road mark");
    // A picture picked for it, and the picture chosen as its style.
    pickers.Picks.push_back(folder / "square.png");
    // The picker double answers from its queue, so the path has to be pushed before the click. The
    // click copies the file under a generated name, which is read back from the selected record
    // below.
    Base::Forget(Shared<WatermarkFileNameViewModel>()->GetPicButtonClick(), "test");
    Shared<Models::WatermarkStyle>()->SetOption(std::string("UseImageFile"));
    Shared<Models::WatermarkText>()->ChangeText("MARK");
    Shared<Models::WatermarkFontSize>()->ChangeText("150");
    Shared<Models::WatermarkAngle>()->ChangeText("0");
    Shared<Models::AutomaticallyCentered>()->SetOption(std::string("On"));
    auto& list = *Shared<Models::SelectedWatermark>();
    // This value is written straight into the selected record through its id, not through an
    // option model. SelectedId() is dereferenced without a test, so an entry must be selected,
    // here the one just added.
    list.SetWartermark(*list.SelectedId(), Models::WartermarkSetting::ChooseColor, std::string("0"));
    // Comparing with an optional that holds true also rejects an empty result, so "not known" does
    // not pass for "valid".
    ASSERT_EQ(Shared<Models::SelectedWatermark>()->CheckSaveWatermarkValid(), std::optional<bool>(true));
    // The generated file name is noted before Save, so that the stored folder can be searched for
    // exactly this picture afterwards.
    const std::string picture = Shared<Models::SelectedWatermark>()->SelectedRecord()->GuidFileName.value_or("");
    editPage.SaveButtonClick();
    ASSERT_TRUE(fs::exists(Models::WatermarkImageFolder::watermarkImageSaveFolder() / picture)) << picture;
    // The first-page choice is made by title, and the title is offered there only once Save has
    // added the new watermark. Moving this line above SaveButtonClick would ask for an entry that
    // is not in the list yet.
    Shared<Models::CustomWatermarkSettingsFirst>()->SetOption(std::string("Road mark"));
    Shared<Models::WatermarkCommon>()->SetOption(std::string("On"));

    // The header-and-footer page: a custom name at the top.
    HeaderFooterSettingPageViewModel headerPage(OptionViewModels<
        DateFormatViewModel, TimeFormatViewModel, IDPrintViewModel, IDPrintCustomNameViewModel,
        HeaderFooterPreviewTextViewModel, HeaderFooterPositionXViewModel, HeaderFooterPositionYViewModel,
        HeaderFooterBackgroundViewModel, HeaderFooterDarknessViewModel, HeaderFooterFontNameViewModel,
        HeaderFooterFontSizeViewModel, HeaderFooterFontStyleViewModel, HeaderFooterFontColorViewModel,
        HeaderFooterBackgroudColorViewModel>());
    Shared<Models::HeaderFooter>()->SetOption(std::string("On"));
    Shared<Models::IDPrint>()->SetOption(std::string("Custom"));
    Shared<Models::IDPrintCustomName>()->ChangeText("Zorvath Quembly");
    Shared<Models::HeaderFooterPositionY>()->SetOption(std::string("Top"));
    headerPage.SaveButtonClick();

    // Until this call the choices are held by the option models. The ticket written below is taken
    // from the session's committed one, so that must exist first.
    Models::PrintTicket::GetInstance().ApplyOptionToSession();
    ASSERT_TRUE(settings.Session->Committed);
    Lumetra::Testing::WriteFile(folder / "ticket.xml", Platform::Printing::SerializeTicket(*settings.Session->Committed));
    // The page's own ink is a square of 10 units near the top left corner. At 96 units to the inch
    // and 50 pixels to the inch it ends at about pixel 7, well outside the middle area counted
    // below, so it can't be mistaken for the watermark.
    Lumetra::Testing::WriteFile(
        folder / "page.xps",
        Lumetra::Testing::Xps::MinimalPackage("<Path Data=\"M 4,4 L 14,4 14,14 4,14 Z\" Fill=\"#FF000000\"/>").Build());
    // The program runs with this test's data folder as its data home, so it works with the same
    // stored files that the view models above have just written.
    const auto run = Lumetra::Testing::RunLumetra(
        {"print", "--printer", printer.Uri(), "--printer-name", name, "--ticket", (folder / "ticket.xml").string(),
         (folder / "page.xps").string()},
        {{"LUMETRA_DATA_HOME", Lumetra::Testing::DataHome().string()}});
    ASSERT_EQ(run.status, 0) << run.errors;
    // The match points into run.output and does not copy it, so run has to outlive each use of
    // match, including those in the loop below.
    std::smatch match;
    ASSERT_TRUE(std::regex_search(run.output, match, std::regex("job ([0-9]+) on "))) << run.output;
    fs::path kept;
    // The document may arrive after the print command has returned. The loop asks up to 100 times
    // with 100 ms between, about 10 seconds in all, and stops as soon as a path is there.
    for (int i = 0; i < 100 && kept.empty(); ++i) {
        kept = printer.KeptDocumentPath(std::stoi(match[1]));
        if (kept.empty()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    }
    ASSERT_FALSE(kept.empty());

    // The picture, and the header's words.
    EXPECT_NE(Output("pdfimages -list '" + kept.string() + "'").find(" image "), std::string::npos)
        << "the watermark's picture is in the document";
    // Only the first page is read, and the final "-" sends the text to standard output, where
    // Output picks it up.
    const std::string words = Output("pdftotext -f 1 -l 1 '" + kept.string() + "' -");
    EXPECT_NE(words.find("Zorvath Quembly"), std::string::npos) << words;
    // The picture's ink in the middle of the page.
    const auto prefix = folder / "page";
    // At 50 pixels to the inch the picture is small but still good enough for counting dark
    // pixels. With -gray the tool writes a .pgm file and adds a page number to the given prefix.
    ASSERT_EQ(std::system(("pdftoppm -gray -r 50 -f 1 -l 1 '" + kept.string() + "' '" + prefix.string() + "'").c_str()),
              0);
    fs::path rendered;
    // The number of digits in that page number depends on the document's page count, so the file
    // is found by its extension and not by a fixed name. Only one page was rendered, so there is
    // one such file.
    for (const auto& entry : fs::directory_iterator(folder.Path())) {
        if (entry.path().extension() == ".pgm") {
            rendered = entry.path();
        }
    }
    ASSERT_FALSE(rendered.empty());
    const auto page = Lumetra::Testing::Likeness::ReadPnm(rendered);
    int dark = 0;
    // The middle area runs from 30 to 70 percent of the height and from 20 to 80 percent of the
    // width. For a page of 425 by 550 pixels that is rows 165 to 384 and columns 85 to 339.
    // Multiplying before dividing matters, since 3 / 10 alone is 0 in whole numbers.
    for (int y = page.height * 3 / 10; y < page.height * 7 / 10; ++y) {
        for (int x = page.width * 2 / 10; x < page.width * 8 / 10; ++x) {
            dark += page.At(x, y) < 0.6f ? 1 : 0;
        }
    }
    // In the example above the area has 220 * 255 = 56100 pixels, so 200 is under half a percent
    // of it: enough to rule out a few stray dots, yet far below what a printed square leaves.
    EXPECT_GT(dark, 200) << "the watermark's picture is printed in the middle of the page";
    // Drops the addresses of the two local doubles before they go out of scope.
    SettingsWindowServices::Process() = {};
}

}  // namespace
}  // namespace Lumetra::ViewModels
