// The watermark pages' view models over a settings session: the setting page's
// Edit button makes the edit picture folder a fresh copy of the stored
// pictures, a picture picked on the edit page is checked and copied under a
// name of our own, Save writes both regions' watermark files and the stored
// pictures, and Cancel leaves every stored file as it was.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <regex>

#include "Lumetra/Doubles/ScriptedServices.h"
#include "Lumetra/Models/WatermarkHarness.h"
#include "Lumetra/ViewModels/HeaderFooterOptionViewModels.h"
#include "Lumetra/ViewModels/SettingActivatedMainPageViewModel.h"
#include "Lumetra/ViewModels/SettingPagesSupport.h"
#include "Lumetra/ViewModels/WatermarkOptionViewModels.h"
#include "Lumetra/ViewModels/WatermarkPreviewViewModels.h"
#include "Lumetra/ViewModels/WatermarkSettingPageViewModels.h"
#include "Platform/Imaging/Imaging.h"
#include "Tasks/Shared/YamlFileUtil.h"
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
using Models::SelectedWatermark;
using Models::WatermarkImageFolder;

// Every file below the folder with its bytes.
std::map<std::string, std::string> Snapshot(const fs::path& folder)
{
    std::map<std::string, std::string> files;
    // Iterating over a folder that does not exist would throw. A missing folder therefore gives
    // the same empty map as an empty one, and a test that cares about the difference has to ask
    // fs::exists itself.
    if (!fs::exists(folder)) {
        return files;
    }
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        // Folders are not recorded, so an empty subfolder makes no difference between two
        // snapshots.
        if (entry.is_regular_file()) {
            std::ifstream in(entry.path(), std::ios::binary);
            // Keys are relative to the folder, which lets snapshots of two different folders be
            // compared directly, as is done for the edit folder and the stored one. Binary mode
            // keeps the bytes exact.
            files[fs::relative(entry.path(), folder).string()] =
                std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
    }
    return files;
}

// Looks at the top level only, and a subfolder's name would be listed too. A missing folder gives
// an empty list, like an empty one.
std::vector<std::string> FileNames(const fs::path& folder)
{
    std::vector<std::string> names;
    if (fs::exists(folder)) {
        for (const auto& entry : fs::directory_iterator(folder)) {
            names.push_back(entry.path().filename().string());
        }
    }
    // The order of directory iteration is unspecified, so without the sort comparing two lists
    // could fail although the files are the same.
    std::sort(names.begin(), names.end());
    return names;
}

// A small opaque picture as PNG bytes.
std::vector<std::byte> PngPicture(std::uint32_t width, std::uint32_t height)
{
    Platform::Imaging::Bitmap bitmap;
    bitmap.width = width;
    bitmap.height = height;
    bitmap.format = Platform::Imaging::PixelFormat::Bgra8;
    // Rows follow each other without padding. A picture of 80 by 40 has a stride of 320 and takes
    // 12800 bytes.
    bitmap.stride = width * 4;
    bitmap.pixels.assign(bitmap.stride * height, std::byte{0x40});
    // Each fourth byte is the alpha. It starts as 0x40 like the others and is raised to 0xff to
    // make the picture opaque.
    for (std::size_t i = 3; i < bitmap.pixels.size(); i += 4) {
        bitmap.pixels[i] = std::byte{0xff};
    }
    return Platform::Imaging::EncodePng(bitmap);
}

// An existing file is replaced. The folder must already exist, because the stream creates only the
// file; tests that write into the picture folders create them first.
void WriteBytes(const fs::path& path, const std::vector<std::byte>& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The setting page's view model is built more than once in these tests. One shared list makes sure
// that it gets the same controls each time.
std::vector<VM::IViewModel*> SettingControls()
{
    return OptionViewModels<CustomWatermarkSettingsFirstViewModel, CustomWatermarkSettingsOtherViewModel,
                            WatermarkSettingPreviewTextViewModel, WatermarkLayoutOrderViewModel,
                            WatermarkOutlineTxtViewModel, WatermarkCustomSettingsViewModel>();
}

// The first-page and other-pages choices are in this list and in the setting page's list as well,
// so both pages work on them.
std::vector<VM::IViewModel*> EditControls()
{
    return OptionViewModels<SelectedWatermarkViewModel, WatermarkTitleViewModel, WatermarkPreviewTextViewModel,
                            AutomaticallyCenteredViewModel, WatermarkPostionXViewModel, WatermarkPostionYViewModel,
                            WatermarkTextAngleViewModel, WatermarkStyleViewModel, WatermarkTextViewModel,
                            WatermarkFontNameViewModel, WatermarkTextFontStyleViewModel,
                            WatermarkTextFontSizeViewModel, WatermarkTextDarknessViewModel,
                            WatermarkFontColorViewModel, WatermarkFileNameViewModel, WatermarkScalingViewModel,
                            BmpLightnessViewModel, CustomWatermarkSettingsFirstViewModel,
                            CustomWatermarkSettingsOtherViewModel>();
}

// Each test starts from a new settings session, no picture folders, freshly copied watermark files
// and view models started in the window's order. Dialogs and pickers are doubles that answer from
// queues, so a test has to queue an answer before the click that needs it.
class WatermarkPagesPrinterTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        settings = std::make_unique<StartedSettings>(TestPrinter::OwnProfile("letter-colour-laser"));
        // Removes pictures left by an earlier test. remove_all takes a missing folder as nothing
        // to do, so the first test needs no special case.
        std::filesystem::remove_all(WatermarkImageFolder::watermarkImageSaveFolder());
        std::filesystem::remove_all(WatermarkImageFolder::watermarkImageEditFolder());
        Lumetra::Testing::InstallSampleWatermarkFile();
        // Save writes the files of both regions, so the other region's file has to be put back as
        // well. Without the overwrite option the copy would fail as soon as one test had left a
        // file there.
        const std::string other = Models::OtherRegionWatermarkYamlFileName();
        fs::copy_file(Platform::Storage::AppData::PackageFolder() / "Assets" / "Yaml" / other,
                      Tasks::Shared::YamlFileUtil::GetYamlPath(other), fs::copy_options::overwrite_existing);
        // The process-wide services now point at members of this fixture, which is destroyed after
        // each test; TearDown takes the pointers out again.
        SettingsWindowServices::Process().Dialogs = &dialogs;
        SettingsWindowServices::Process().Pickers = &pickers;
        // The watermark view models start as the window starts them: by rank,
        // then the models bind to each other.
        std::vector<std::pair<VM::IViewModel*, int>> ranked;
        for (const auto& row : Models::OptionViewModelRows()) {
            const std::string name = row.Name;
            // The name test picks the watermark view models and the two that belong to them
            // without having "Watermark" in their names. The null test comes first because the
            // resolver is called right below.
            if (row.Resolve != nullptr &&
                (name.find("Watermark") != std::string::npos || name == "AutomaticallyCenteredViewModel" ||
                 name == "BmpLightnessViewModel")) {
                ranked.emplace_back(row.Resolve(Models::ServiceLocator::Instance()), row.Rank);
            }
        }
        // Equal ranks keep the order of the table, which keeps the start order the same from run
        // to run.
        std::stable_sort(ranked.begin(), ranked.end(), [](auto& a, auto& b) { return a.second < b.second; });
        for (auto& [viewModel, rank] : ranked) {
            viewModel->NoticeOnNavigatedTo();
        }
        // Runs only after the loop above has finished, so a view model that looks at another model
        // here finds one that has already been navigated to.
        for (auto& [viewModel, rank] : ranked) {
            viewModel->NoticeAllFeatureModelSet();
        }
    }
    // The service pointers go first, while the doubles they point at still exist, and then the
    // session ends. Members are destroyed only after this method returns.
    void TearDown() override
    {
        SettingsWindowServices::Process() = {};
        settings.reset();
    }

    // The setting page's Edit button, then the edit page.
    std::unique_ptr<WatermarkEditPageViewModel> OpenEditPage()
    {
        // The setting page's view model lives until the edit page's has been built, and is gone by
        // the time the caller gets the result. The move between them is what prepares the edit
        // folder, so a test must not pick a picture before calling this.
        WatermarkSettingPageViewModel settingPage(SettingControls());
        Shared<CustomWatermarkSettingsFirstViewModel>()->MoveDetailSettingPage();
        return std::make_unique<WatermarkEditPageViewModel>(EditControls());
    }

    // Adds a picture watermark through the list and the picker double.
    void AddPictureWatermark(const fs::path& picture)
    {
        // Needs an open edit page, because the picture is copied into the edit folder. The new
        // entry becomes the selected one, and the style and the picture that follow apply to it.
        auto* list = Shared<SelectedWatermarkViewModel>();
        list->AddButtonClick();
        Shared<SelectedWatermarkViewModel>();
        Shared<Models::WatermarkStyle>()->SetOption(std::string("UseImageFile"));
        // Has to be queued before the click below, since the picker double takes its answer from
        // this queue.
        pickers.Picks.push_back(picture);
        Base::Forget(Shared<WatermarkFileNameViewModel>()->GetPicButtonClick(), "test");
    }

    Lumetra::Testing::ScriptedDialogService dialogs;
    Lumetra::Testing::FakePickerService pickers;
    // Stands for the user's own files. It is apart from both picture folders, so a copy can be
    // told from the original.
    Lumetra::Testing::TemporaryFolder outside{"lumetra-watermark-pictures"};
    // A pointer, so that the session can be started in SetUp and ended in TearDown, not with the
    // fixture object itself.
    std::unique_ptr<StartedSettings> settings;
};

TEST_F(WatermarkPagesPrinterTest, EditButtonMakesTheEditFolderAFreshCopyOfTheStoredPictures)
{
    const fs::path saved = WatermarkImageFolder::watermarkImageSaveFolder();
    const fs::path edit = WatermarkImageFolder::watermarkImageEditFolder();
    fs::create_directories(saved);
    fs::create_directories(edit);
    WriteBytes(saved / "0123456789abcdef0123456789abcdef.png", PngPicture(4, 4));
    // This file is not among the stored pictures. If the edit folder were only added to and not
    // replaced, it would still be there in the check below.
    WriteBytes(edit / "stale.png", PngPicture(2, 2));

    // Built before the page is opened so that it sees the move to the edit page. In these tests a
    // recorded move carries false on the way to a detail page and true on the way back.
    PageMoveRecorder recorder;
    auto page = OpenEditPage();
    EXPECT_EQ(FileNames(edit), std::vector<std::string>{"0123456789abcdef0123456789abcdef.png"});
    // The names alone would not show a damaged or empty copy, so the contents are compared too.
    EXPECT_EQ(Snapshot(edit), Snapshot(saved));
    EXPECT_EQ(recorder.Moves, (std::vector<std::pair<std::string, bool>>{{"WatermarkEditPage", false}}));
}

TEST_F(WatermarkPagesPrinterTest, APickedPictureIsCheckedThenCopiedUnderANewHexName)
{
    auto page = OpenEditPage();
    const fs::path edit = WatermarkImageFolder::watermarkImageEditFolder();
    // The space and the capital letters are deliberate input: nothing of the name may survive in
    // the copy, while the extension keeps its case.
    WriteBytes(outside / "Holiday Photo.PNG", PngPicture(80, 40));
    AddPictureWatermark(outside / "Holiday Photo.PNG");

    const auto names = FileNames(edit);
    ASSERT_EQ(names.size(), 1u);
    // 32 hex digits and the picked file's extension as it was written.
    EXPECT_TRUE(std::regex_match(names[0], std::regex("[0-9a-f]{32}\\.PNG"))) << names[0];
    EXPECT_TRUE(fs::exists(outside / "Holiday Photo.PNG")) << "the picked file stays";
    // The record has to name the copy and not the picked file, because Save looks for the picture
    // under the record's name.
    auto* record = Shared<SelectedWatermark>()->SelectedRecord();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->GuidFileName.value_or(""), names[0]);
    EXPECT_EQ(pickers.FileRequests.back().FileTypes, (std::vector<std::string>{".jpg", ".jpeg", ".png", ".bmp"}));

    // A second pick for the same watermark leaves only the newer copy.
    WriteBytes(outside / "second.jpg.png", PngPicture(10, 10));
    pickers.Picks.push_back(outside / "second.jpg.png");
    Base::Forget(Shared<WatermarkFileNameViewModel>()->GetPicButtonClick(), "test");
    const auto after = FileNames(edit);
    ASSERT_EQ(after.size(), 1u);
    EXPECT_NE(after[0], names[0]);
    // The picked name has two dots and only its last extension is kept: the pattern must match the
    // whole name, so a copy ending in ".jpg.png" would fail.
    EXPECT_TRUE(std::regex_match(after[0], std::regex("[0-9a-f]{32}\\.png"))) << after[0];

    // Files that are no picture, or not of an accepted kind, are not copied.
    {
        // The inner block closes the stream, which writes its buffer out before the picker hands
        // the file on.
        std::ofstream fake(outside / "notes.png");
        fake << "this is text, not a picture";
    }
    // A real picture of 4 by 4 pixels, 16 bytes a row and 64 in all, but encoded as TIFF and saved
    // below with an accepted extension. It shows that the extension alone does not get a file
    // through.
    const auto tiff = Platform::Imaging::EncodeTiff(
        Platform::Imaging::Bitmap{4, 4, Platform::Imaging::PixelFormat::Bgra8, 16,
                                  std::vector<std::byte>(64, std::byte{0xff})},
        {});
    WriteBytes(outside / "scan.bmp", tiff);
    // Three different reasons to refuse: content that is no picture, a picture of another kind
    // than its name says, and a file that is not there.
    for (const char* refused : {"notes.png", "scan.bmp", "missing.png"}) {
        SCOPED_TRACE(refused);
        pickers.Picks.push_back(outside / refused);
        Base::Forget(Shared<WatermarkFileNameViewModel>()->GetPicButtonClick(), "test");
        // Comparing with the earlier list covers two things: the refused file was not copied, and
        // the picture picked before it was not removed.
        EXPECT_EQ(FileNames(edit), after);
    }
    // A cancelled picker changes nothing.
    pickers.Picks.push_back(std::nullopt);
    Base::Forget(Shared<WatermarkFileNameViewModel>()->GetPicButtonClick(), "test");
    EXPECT_EQ(FileNames(edit), after);
}

TEST_F(WatermarkPagesPrinterTest, SaveWritesBothRegionFilesAndTheStoredPictures)
{
    auto page = OpenEditPage();
    WriteBytes(outside / "logo.png", PngPicture(40, 20));
    AddPictureWatermark(outside / "logo.png");
    Shared<Models::WatermarkTitle>()->ChangeText("Company logo");
    // The record is read before Save and the name must not be empty. With an empty name the later
    // check would look at the stored folder itself and pass without a picture.
    const std::string picture = Shared<SelectedWatermark>()->SelectedRecord()->GuidFileName.value_or("");
    ASSERT_FALSE(picture.empty());

    // Created after the page was opened, so that the list holds only the move caused by Save.
    PageMoveRecorder recorder;
    page->SaveButtonClick();

    for (const std::string& name :
         {Models::WatermarkYamlFileName(), Models::OtherRegionWatermarkYamlFileName()}) {
        SCOPED_TRACE(name);
        const auto file = Tasks::Shared::YamlFileUtil::GetYamlContentFromPath<Tasks::Shared::WatermarkYamlFile>(
            Tasks::Shared::LogName::USERINTERFACE, Tasks::Shared::YamlFileUtil::GetYamlPath(name));
        // The file must have been read and must also contain a watermark list, as both are
        // dereferenced below.
        ASSERT_TRUE(file && file->Watermark);
        // The entry is searched for by its title, so the test does not depend on where in the list
        // Save puts it.
        const auto found = std::find_if(file->Watermark->begin(), file->Watermark->end(), [](const auto& record) {
            return record.Title.value_or("") == "Company logo";
        });
        ASSERT_NE(found, file->Watermark->end());
        EXPECT_EQ(found->GuidFileName.value_or(""), picture);
    }
    EXPECT_TRUE(fs::exists(WatermarkImageFolder::watermarkImageSaveFolder() / picture));
    // Save ends the edit: the stored folder has the picture and the edit folder is removed, so
    // that the next Edit starts from the stored pictures again.
    EXPECT_FALSE(fs::exists(WatermarkImageFolder::watermarkImageEditFolder()));
    EXPECT_EQ(recorder.Moves, (std::vector<std::pair<std::string, bool>>{{"WatermarkSettingPage", true}}));
    // The setting page's first-page choice offers the new watermark.
    auto* first = Shared<Models::CustomWatermarkSettingsFirst>();
    EXPECT_TRUE(std::any_of(first->LocalizedOptions.begin(), first->LocalizedOptions.end(), [](auto option) {
        return option.DisplayName() == "Company logo";
    }));
}

// The information area names the first-page watermark; a second line names
// the other pages' watermark only when they have one of their own that differs.
TEST_F(WatermarkPagesPrinterTest, TheInformationAreaNamesTheWatermarksInForce)
{
    auto* first = Shared<Models::CustomWatermarkSettingsFirst>();
    auto* other = Shared<Models::CustomWatermarkSettingsOther>();
    // Index 2 is used in both lists below, which takes at least three entries.
    ASSERT_GE(first->GetOptionsNum(), 3);
    ASSERT_GE(other->GetOptionsNum(), 3);
    // The expected texts are taken from the lists themselves, so the test does not depend on the
    // titles in the sample file.
    auto nameAt = [](Base::Model::BaseComboBoxModel* choice, int index) {
        auto entry = choice->LocalizedOptions[static_cast<std::size_t>(index)];
        return entry.DisplayName();
    };
    Shared<Models::WatermarkCommon>()->SetOption(std::string("On"));
    Base::Forget(first->ChangeOption(1, false), "test");
    Base::Forget(other->ChangeOption(2, false), "test");
    auto* watermark = Shared<WatermarkViewModel>();
    struct Case
    {
        const char* custom;
        int otherIndex;
        std::string expected;
    };
    // In the first case the other pages' choice differs but the custom setting is off, so one line
    // is expected. In the second it is on and both names appear, first page first. In the third
    // both choices stand at index 1, and the name is not repeated.
    const Case cases[] = {
        {"Off", 2, nameAt(first, 1)},
        {"On", 2, nameAt(first, 1) + "\n" + nameAt(other, 2)},
        {"On", 1, nameAt(first, 1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.custom) + " " + std::to_string(c.otherIndex));
        Shared<Models::WatermarkCustomSettings>()->SetOption(std::string(c.custom));
        Base::Forget(other->ChangeOption(c.otherIndex, false), "test");
        const auto item = watermark->GetInformationFeatureOptionItem();
        ASSERT_TRUE(item.IsVisible);
        EXPECT_EQ(item.DisplayText, c.expected);
    }
}

TEST_F(WatermarkPagesPrinterTest, CancelRestoresTheListAndLeavesEveryStoredFileAsItWas)
{
    const fs::path saved = WatermarkImageFolder::watermarkImageSaveFolder();
    fs::create_directories(saved);
    WriteBytes(saved / "0123456789abcdef0123456789abcdef.png", PngPicture(4, 4));
    // The snapshot takes the whole folder around this file, so a change to another file there, or
    // a new one, would be noticed as well.
    const fs::path yaml = fs::path(Tasks::Shared::YamlFileUtil::GetYamlPath(Models::WatermarkYamlFileName())).parent_path();
    const auto yamlBefore = Snapshot(yaml);
    const auto picturesBefore = Snapshot(saved);
    // Taken before any edit. While an edit is open the list has one entry more, and after each row
    // it must be back to this number.
    const auto entriesBefore = Shared<SelectedWatermark>()->GetOptionsNum();

    enum class Change
    {
        None,
        Valid,    // a copy of the selected watermark under a new title
        Invalid,  // a picture watermark without a picture
    };
    struct Row
    {
        const char* Name;
        Change Edit;
        std::vector<Base::ContentDialogResult> Answers;  // one a Cancel press, in order
        // What the dialog double is expected to have been asked, in order. An empty list means
        // that no question may appear.
        std::vector<std::string> Requests;
    };
    using Result = Base::ContentDialogResult;
    const Row rows[] = {
        {"unchanged: no question", Change::None, {}, {}},
        {"changed: closing the question discards", Change::Valid, {Result::None}, {"UserDefinedWarning:2:"}},
        // Closing the warning keeps the page and its edits; its primary button
        // then discards them.
        {"invalid: closing stays, the primary button discards",
         Change::Invalid,
         {Result::None, Result::Primary},
         {"UserDefinedWarning:5:", "UserDefinedWarning:5:"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Name);
        auto page = OpenEditPage();
        if (row.Edit == Change::Valid) {
            Shared<SelectedWatermarkViewModel>()->AddButtonClick();
            Shared<Models::WatermarkTitle>()->ChangeText("Not kept");
            ASSERT_EQ(Shared<SelectedWatermark>()->CheckSaveWatermarkValid(), std::optional<bool>(true));
        } else if (row.Edit == Change::Invalid) {
            Shared<SelectedWatermarkViewModel>()->AddButtonClick();
            Shared<Models::WatermarkStyle>()->SetOption(std::string("UseImageFile"));
            // The picture style is set but no picture was picked, so the check must answer false.
            // An empty optional would not pass here.
            ASSERT_EQ(Shared<SelectedWatermark>()->CheckSaveWatermarkValid(), std::optional<bool>(false));
        }
        // Requests left over from earlier rows or from the edit are dropped, so that only those
        // caused by Cancel are compared.
        dialogs.Requests.clear();
        PageMoveRecorder recorder;
        // Cancel is pressed once for each answer, but at least once: the unchanged row has no
        // answers and still needs its press, and the last row gets two. The type is named because
        // the literal 1 and size() differ in type.
        for (std::size_t press = 0; press < std::max<std::size_t>(1, row.Answers.size()); ++press) {
            if (press < row.Answers.size()) {
                dialogs.Answers.push_back(row.Answers[press]);
            }
            page->CancelButtonClick();
            // True after each press but the last. With two answers it holds after press 0 (1 < 2)
            // and not after press 1. Adding to press avoids size() - 1, which would wrap round to
            // a huge number for the row without answers.
            if (press + 1 < row.Answers.size()) {
                EXPECT_TRUE(recorder.Moves.empty()) << "the page stays";
                EXPECT_TRUE(fs::exists(WatermarkImageFolder::watermarkImageEditFolder()));
                // The added entry is still in the list, so closing the warning has not discarded
                // the edit.
                EXPECT_EQ(Shared<SelectedWatermark>()->GetOptionsNum(), entriesBefore + 1);
            }
        }
        EXPECT_EQ(dialogs.Requests, row.Requests);
        EXPECT_EQ(recorder.Moves, (std::vector<std::pair<std::string, bool>>{{"WatermarkSettingPage", true}}));
        EXPECT_EQ(Shared<SelectedWatermark>()->GetOptionsNum(), entriesBefore);
        EXPECT_FALSE(fs::exists(WatermarkImageFolder::watermarkImageEditFolder()));
        // Checked after each row, because the rows share the stored files and a change left by one
        // would spoil the next.
        EXPECT_EQ(Snapshot(yaml), yamlBefore);
        EXPECT_EQ(Snapshot(saved), picturesBefore);
    }
}

// Leaving the edit page by Save or Cancel leaves the setting page's choices
// where the user can go on from them: Cancel there still returns to the
// choices the setting page started with, and a discarded edit leaves the list
// on the first-page choice's watermark.
TEST_F(WatermarkPagesPrinterTest, LeavingTheEditPageKeepsTheSettingPagesChoicesAndTheListsSelection)
{
    auto* first = Shared<Models::CustomWatermarkSettingsFirst>();
    auto* other = Shared<Models::CustomWatermarkSettingsOther>();
    auto* list = Shared<SelectedWatermark>();
    // The first-page choice switches between index 1 and 2 and the list between 0 and 1, hence at
    // least three and two entries.
    ASSERT_GE(first->GetOptionsNum(), 3);
    ASSERT_GE(list->GetOptionsNum(), 2);
    // A model with nothing selected gives "(none)", so a lost selection shows up as a differing
    // name and the empty optional is not dereferenced.
    const auto nameOf = [](Base::Model::BaseComboBoxModel* model) {
        if (!model->SelectedOption) {
            return std::string("(none)");
        }
        auto option = *model->SelectedOption;
        return option.DisplayName();
    };
    const std::string startFirst = nameOf(first);
    const std::string startOther = nameOf(other);

    enum class Leave
    {
        Save,
        Cancel,
    };
    // Both ways run in one test. The setting page's Cancel at the end of the first round puts the
    // starting choices back, so the second round begins from the same state.
    for (const Leave leave : {Leave::Cancel, Leave::Save}) {
        SCOPED_TRACE(leave == Leave::Save ? "Save" : "Cancel");
        // On the setting page the user picks other watermarks, then edits the
        // list and looks at another entry there.
        Base::Forget(first->ChangeOption(first->SelectedIndex() == 1 ? 2 : 1, false), "test");
        // Picks an index that is surely not the current one: from 2 it goes to 1, from anything
        // else to 2.
        Base::Forget(other->ChangeOption(other->SelectedIndex() == 2 ? 1 : 2, false), "test");
        const std::string picked = nameOf(first);
        ASSERT_NE(picked, startFirst);
        auto page = OpenEditPage();
        ASSERT_EQ(nameOf(list), picked) << "Edit shows the first-page choice";
        // Moves the list away from the entry it was opened on. Otherwise the check after Cancel
        // would hold even if Cancel did not touch the selection.
        Base::Forget(list->ChangeOption(list->SelectedIndex() == 0 ? 1 : 0, false), "test");
        ASSERT_NE(nameOf(list), picked);
        PageMoveRecorder recorder;
        if (leave == Leave::Save) {
            page->SaveButtonClick();
        } else {
            page->CancelButtonClick();
            // Checked for Cancel only. After Save the test makes no demand on the list's
            // selection.
            EXPECT_EQ(nameOf(list), picked) << "the list is back on the first-page choice";
            EXPECT_NE(list->SelectedRecord(), nullptr);
        }
        EXPECT_EQ(recorder.Moves, (std::vector<std::pair<std::string, bool>>{{"WatermarkSettingPage", true}}));

        // The setting page's Cancel returns to the choices it started with.
        WatermarkSettingPageViewModel settingPage(SettingControls());
        // This view model was built after the choices had already been changed, and the one that
        // opened the edit page is gone. It must still return to the original choices, not to those
        // it found when it was built.
        settingPage.CancelButtonClick();
        EXPECT_EQ(nameOf(first), startFirst);
        EXPECT_EQ(nameOf(other), startOther);
    }
}

TEST_F(WatermarkPagesPrinterTest, FontColourButtonsAskForTheColourPageNamingTheirCaller)
{
    PageMoveRecorder recorder;
    auto page = OpenEditPage();
    // Opening the edit page has recorded a move of its own, which is dropped here so that only the
    // colour button's move is left.
    recorder.Moves.clear();
    Shared<WatermarkFontColorViewModel>()->MoveDetailSettingPage();
    EXPECT_EQ(recorder.Moves, (std::vector<std::pair<std::string, bool>>{{"UserDefinedColorSettingPage", false}}));
    // The caller's name is held in one place for both pages, so the watermark's button is also
    // read through HeaderFooterViewModel.
    EXPECT_EQ(HeaderFooterViewModel::buttonName(), "WatermarkFontColor");

    recorder.Moves.clear();
    HeaderFooterSettingPageViewModel headerFooter(
        OptionViewModels<DateFormatViewModel, TimeFormatViewModel, IDPrintViewModel, IDPrintCustomNameViewModel,
                         HeaderFooterPreviewTextViewModel, HeaderFooterPositionXViewModel,
                         HeaderFooterPositionYViewModel, HeaderFooterBackgroundViewModel,
                         HeaderFooterDarknessViewModel, HeaderFooterFontNameViewModel,
                         HeaderFooterFontSizeViewModel, HeaderFooterFontStyleViewModel,
                         HeaderFooterFontColorViewModel, HeaderFooterBackgroudColorViewModel>());
    Shared<HeaderFooterFontColorViewModel>()->MoveDetailSettingPage();
    EXPECT_EQ(recorder.Moves, (std::vector<std::pair<std::string, bool>>{{"UserDefinedColorSettingPage", false}}));
    // The second button has replaced the name left by the first, so the colour page would see the
    // latest caller.
    EXPECT_EQ(HeaderFooterViewModel::buttonName(), "HeaderFooterFontColor");
}

TEST(HeaderFooterPreviewTextViewModelTest, DarknessGivesAGreyFromNearWhiteToBlack)
{
    struct Row
    {
        int Darkness;
        int Grey;
    };
    // The values fit 255 - 255 * darkness / 100 in whole numbers: 1 gives 255 - 2 = 253, 50 gives
    // 255 - 127 = 128 and 100 gives 0. The lowest darkness is thus just short of white.
    for (const Row row : {Row{1, 253}, Row{50, 128}, Row{100, 0}}) {
        SCOPED_TRACE(row.Darkness);
        // The same grey goes into all three colour bytes: 128 gives 0x808080. No alpha bits are
        // set in the expected number.
        EXPECT_EQ(HeaderFooterPreviewTextViewModel::GetDarknessColorInt(row.Darkness),
                  (row.Grey << 16) | (row.Grey << 8) | row.Grey);
    }
}

// The number is the lowest one not taken: with "A (1)" and "A (2)" in use the copy gets 3. The
// name to copy is taken as a whole, so copying "A (1)" appends a second number and does not count
// up to "A (2)", though that name is free.
TEST(SelectedWatermarkViewModelTest, ACopyTakesTheFirstFreeNumber)
{
    EXPECT_EQ(SelectedWatermarkViewModel::CopyName("A", {"A"}), "A (1)");
    EXPECT_EQ(SelectedWatermarkViewModel::CopyName("A", {"A", "A (1)", "A (2)"}), "A (3)");
    EXPECT_EQ(SelectedWatermarkViewModel::CopyName("A (1)", {"A", "A (1)"}), "A (1) (1)");
}

}  // namespace
}  // namespace Lumetra::ViewModels
