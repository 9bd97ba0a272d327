// The settings export and import of the app-information tab over the sessions
// of the project's printers: the archive the export writes (read back with
// libzip), the hand-over of an imported archive, and hostile archives refused
// without a trace.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Lumetra/Base/Strings.h"
#include "Lumetra/Base/UserDefinedWarningKind.h"
#include "Lumetra/Doubles/FakeServices.h"
#include "Lumetra/Doubles/ManualScheduler.h"
#include "Lumetra/Doubles/ScriptedServices.h"
#include "Lumetra/Models/PrintProfiles.h"
#include "Lumetra/Models/PrinterInfo.h"
#include "Lumetra/Models/UiYamlRecords.h"
#include "Lumetra/Models/UserDefinedSize.h"
#include "Lumetra/Models/YamlFileUiUtil.h"
#include "Lumetra/ViewModels/AppInformationPageViewModel.h"
#include "Lumetra/ViewModels/SettingActivatedMainPageViewModel.h"
#include "Lumetra/ViewModels/SettingPagesSupport.h"
#include "Lumetra/ViewModels/SettingsExchange.h"
#include "Platform/Ipp/IppPrintDevice.h"
#include "Platform/Printing/PrintTicketFeature.h"
#include "Platform/Printing/PrintTicketOption.h"
#include "Platform/Printing/WorkflowPrintTicket.h"
#include "Platform/Process/CommandLine.h"
#include "Platform/Storage/AppData.h"
#include "Tasks/Ipp/PrintSchema.h"
#include "Tasks/Shared/YamlFileUtil.h"
#include "common/TestEnvironment.h"
#include "common/TestPrinter.h"

namespace Lumetra::ViewModels {
namespace {

namespace fs = std::filesystem;
using Testing::TestPrinter;
using Strings = std::vector<std::string>;

fs::path Local()
{
    return Platform::Storage::AppData::LocalFolder();
}

// The tests copy from this folder or read it, and write their own files under Local() or the
// picked folder instead.
fs::path SampleYaml(const std::string& name)
{
    return Platform::Storage::AppData::PackageFolder() / "Assets" / "Yaml" / name;
}

// The names of the archive's entries, and the content of one entry.
std::set<std::string> EntryNames(const fs::path& archive)
{
    int error = 0;
    // ZIP_CHECKCONS makes libzip compare the local headers with the central directory and refuse
    // an inconsistent file, so listing an export also checks its structure.
    zip_t* zip = zip_open(archive.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
    EXPECT_NE(zip, nullptr) << archive;
    std::set<std::string> names;
    // ASSERT_NE cannot be used in a function that returns a value, so the failed expectation is
    // followed by a plain return of an empty set.
    if (zip == nullptr) {
        return names;
    }
    for (zip_int64_t i = 0; i < zip_get_num_entries(zip, 0); ++i) {
        // A folder's own entry is listed with its trailing slash, as in "WatermarkImage/". The
        // name is copied into the set because libzip's pointer dies with the archive handle.
        names.insert(zip_get_name(zip, static_cast<zip_uint64_t>(i), 0));
    }
    // The archive was only read, so the handle is dropped without any attempt to write.
    zip_discard(zip);
    return names;
}

// Gives an empty string when the archive does not open, when the entry is missing and when the
// entry is empty alike. A test that must tell these apart looks at EntryNames as well.
std::string EntryContent(const fs::path& archive, const std::string& name)
{
    int error = 0;
    zip_t* zip = zip_open(archive.c_str(), ZIP_RDONLY, &error);
    if (zip == nullptr) {
        return {};
    }
    std::string content;
    zip_stat_t stat;
    if (zip_stat(zip, name.c_str(), 0, &stat) == 0) {
        if (zip_file_t* file = zip_fopen(zip, name.c_str(), 0)) {
            // The size in the stat is the uncompressed one, so the buffer holds the whole entry
            // and one read is enough.
            content.resize(stat.size);
            zip_fread(file, content.data(), stat.size);
            zip_fclose(file);
        }
    }
    zip_discard(zip);
    return content;
}

// A hand-made archive: each entry's name (raw bytes), content and Unix mode.
struct HandEntry
{
    std::string Name;
    std::string Content;
    // Entries are regular files unless a row says otherwise; the hostile link row passes S_IFLNK
    // here, and its Content is then the link's target.
    mode_t Mode = S_IFREG | 0644;
};

// A failed ASSERT leaves only this function, not the test that called it, so the caller carries on
// with whatever is on disk.
void MakeArchive(const fs::path& path, const std::vector<HandEntry>& entries)
{
    int error = 0;
    // ZIP_TRUNCATE drops what an earlier call left under the same path. The hostile and bounded
    // tests reuse one file name for each row and depend on it.
    zip_t* zip = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(zip, nullptr);
    for (const auto& entry : entries) {
        // The last argument, 0, leaves the buffer with the caller. libzip reads it only in
        // zip_close, so the entries must stay alive and unchanged until then.
        zip_source_t* source = zip_source_buffer(zip, entry.Content.data(), entry.Content.size(), 0);
        // No UTF-8 claim is made for the name. With one, libzip would reject the bytes ff fe and
        // the row that needs them could not be built.
        const zip_int64_t index = zip_file_add(zip, entry.Name.c_str(), source, ZIP_FL_ENC_RAW);
        ASSERT_GE(index, 0) << entry.Name;
        // For Unix entries the file mode sits in the upper 16 bits of the attributes: S_IFLNK |
        // 0777 is 0xA1FF and is stored as 0xA1FF0000.
        zip_file_set_external_attributes(zip, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX,
                                         static_cast<zip_uint32_t>(entry.Mode) << 16);
    }
    // The file is written here and not before, so a failure to write shows up at this line.
    ASSERT_EQ(zip_close(zip), 0);
}

// Runs each test once per printer profile, on the app's local folder and the process-wide
// singletons, with doubles for the window's services. Because that state outlives a test, SetUp
// builds all of it anew and TearDown puts it back. Export and Import queue the user's answers,
// start the view model's call and let the scheduler run it to its end.
class SettingsExchangePrinterTest : public ::testing::TestWithParam<fs::path>
{
  protected:
    void SetUp() override
    {
        // Cleaned before as well as after, because a run that was killed never reached its
        // TearDown.
        CleanLocalFolder();
        // The settings files of a user who has used the app for a while.
        const fs::path yaml = Local() / "yaml";
        fs::create_directories(yaml);
        // All three kinds of profile file are put in place whatever the printer, so the export has
        // to choose the one that fits.
        for (const char* name : {SettingsFiles::InkjetProfiles, SettingsFiles::ColorLaserProfiles,
                                 SettingsFiles::MonoLaserProfiles, SettingsFiles::UserDefinedColor,
                                 SettingsFiles::WatermarkJP, SettingsFiles::WatermarkOther}) {
            fs::copy_file(SampleYaml(name), yaml / name, fs::copy_options::overwrite_existing);
        }
        Models::YamlFileUiUtil::CreateUserDefinedSizeYamlFile((yaml / SettingsFiles::UserDefinedSize).string());
        fs::create_directories(Local() / "WatermarkImage");
        for (int i = 0; i < 3; ++i) {
            // The names are 32 equal letters: i = 0, 1, 2 gives a, b and c, with the contents
            // "picture 0" to "picture 2". The tests look for these exact names.
            Testing::WriteFile(Local() / "WatermarkImage" / (std::string(32, char('a' + i)) + ".png"),
                               "picture " + std::to_string(i));
        }
        // This folder is here so that the export test can show its picture stays out of the
        // archive.
        fs::create_directories(Local() / "WatermarkImage_Edit");
        Testing::WriteFile(Local() / "WatermarkImage_Edit" / (std::string(32, 'e') + ".png"), "being edited");

        settings = std::make_unique<Testing::StartedSettings>(GetParam());
        name = Testing::PrinterName(GetParam());
        // PrinterInfo is shared by the process. ArchiveName and the check of the imported record
        // read ValidPrinterName from it, so it must be set before either is used.
        Models::PrinterInfo::GetInstance().SetInstance(
            std::make_shared<Platform::Ipp::IppPrintDevice>("ipp://127.0.0.1:9/ipp/print", name));
        // Without this flag the page's export and import buttons are disabled, as the last test
        // shows.
        Models::PrintTicket::GetInstance().IsSettingsLaunched = true;
        // Process() keeps the addresses of the fixture's own members, so they must not be used
        // once the fixture is gone; TearDown clears them.
        SettingsWindowServices::Process() = {&scheduler, &window, &dialogs, &lifetime, &launcher, &uris, &pickers};
        ImportViewModel::Limits() = {};
    }
    void TearDown() override
    {
        // The pointers to the doubles go first, while the doubles still exist, so that nothing
        // later in the teardown or in the next test can reach them through Process().
        SettingsWindowServices::Process() = {};
        ImportViewModel::Limits() = {};
        // These two lists are static. The size 901 that the import test adds would otherwise still
        // be known when the next printer's run starts.
        Models::SelectedUserDefinedSize::RecordUserDefinedPaper().clear();
        Models::SelectedUserDefinedSize::SaveUserDefinedPaper().clear();
        Models::PrinterInfo::GetInstance().Reset();
        // The session is ended before its files are removed beneath it.
        settings.reset();
        CleanLocalFolder();
    }
    static void CleanLocalFolder()
    {
        for (const char* folder : {"yaml", "WatermarkImage", "WatermarkImage_Edit", "Import", "ImportTemp"}) {
            fs::remove_all(Local() / folder);
        }
        // directory_iterator throws on a missing folder, and on a first run the local folder may
        // not be there yet.
        if (fs::is_directory(Local())) {
            for (const auto& entry : fs::directory_iterator(Local())) {
                // The prefix covers both things an export works with in the local folder, the
                // folder "Export_<printer>" and the archive "Export_<printer>.zip".
                if (entry.path().filename().string().starts_with("Export_")) {
                    fs::remove_all(entry.path());
                }
            }
        }
    }

    std::string ArchiveName() const
    {
        return "Export_" + Models::PrinterInfo::GetInstance().ValidPrinterName() + ".zip";
    }
    // Returns where the archive should be, whether or not it was written, so callers check that it
    // exists. Each call adds to dialogs.Requests; a test that goes on to import clears the list
    // first.
    fs::path Export()
    {
        AppInformationPageViewModel page;
        // The answers are queued before the call starts, since the picker and the dialog are asked
        // while RunAll drives the work and nobody can answer then.
        pickers.Picks.push_back(picked.Path());
        dialogs.Answers.push_back(Base::ContentDialogResult::Primary);
        auto exported = page.ExportViewModel()->ExportAsync();
        scheduler.RunAll();
        // The page lives in this function, so the export must have finished by now; one still
        // waiting would outlive its view model.
        EXPECT_TRUE(exported.IsCompleted());
        return picked.Path() / ArchiveName();
    }
    void Import(const fs::path& archive)
    {
        AppInformationPageViewModel page;
        pickers.Picks.push_back(archive);
        // An answer an earlier export did not use up would be taken first, so the queue is emptied
        // before this import's own answer goes in.
        dialogs.Answers.clear();
        dialogs.Answers.push_back(Base::ContentDialogResult::Primary);
        auto imported = page.ImportViewModel()->ImportAsync();
        scheduler.RunAll();
        // Checked before Get, so an import that is still waiting fails here and its result is
        // never asked for.
        ASSERT_TRUE(imported.IsCompleted());
        imported.Get();
    }
    // Gives an empty string when the ticket lacks the feature or has no option selected. A check
    // that the result is not "On" therefore also passes for a feature that is absent.
    std::string TicketOption(const std::string& feature)
    {
        const auto found =
            Models::PrintTicket::GetInstance().Ticket()->GetFeature(feature, Tasks::PrintSchema::QVPRINT_TICKET_SCHEMA);
        return found && found->GetSelectedOption() ? found->GetSelectedOption()->Name() : std::string();
    }
    std::string ProfileFile() const { return ExchangeProfileFileName(ExchangeModelFlag()); }

    // Held by pointer because it needs the test's parameter, and so that TearDown can end it
    // before the folder is cleaned.
    std::unique_ptr<Testing::StartedSettings> settings;
    std::string name;
    Testing::ManualScheduler scheduler;
    Testing::FakeWindowService window;
    Testing::ScriptedDialogService dialogs;
    Testing::RecordingAppLifetime lifetime;
    Testing::RecordingLauncher launcher;
    Testing::RecordingUriLauncher uris;
    Testing::FakePickerService pickers;
    // Plays the folder the user picks for the export, and also holds the archives built by hand
    // and the entries unpacked for reading.
    Testing::TemporaryFolder picked{"lumetra-export"};
};

TEST_P(SettingsExchangePrinterTest, ExportWritesTheArchiveWithTheBlankingRulesAndLeavesNothingBehind)
{
    // A user profile of the user's own, whose colours must travel.
    auto* profiles = Models::ServiceLocator::Instance().GetService<Models::PrintProfiles>();
    ASSERT_TRUE(profiles);
    profiles->AddPrintProfileYaml("Mine", "ms-appx:///Assets/Common/profile_star.svg",
                                  profiles->GetPrintProfileYamlFilePath());
    const fs::path localProfiles = Local() / "yaml" / ProfileFile();
    // Read after "Mine" was added, so that the comparison after the export shows only what the
    // export itself changed.
    const std::string localBefore = Testing::ReadFile(localProfiles);

    const fs::path archive = Export();
    ASSERT_TRUE(fs::exists(archive)) << "no " << archive;
    // The sets must be equal, so an extra entry fails as surely as a missing one. Of the three
    // profile files SetUp copied, just this printer's is expected.
    const std::set<std::string> expected = {ProfileFile(),
                                            SettingsFiles::PrintSetting,
                                            SettingsFiles::UserDefinedSize,
                                            SettingsFiles::UserDefinedColor,
                                            SettingsFiles::WatermarkJP,
                                            SettingsFiles::WatermarkOther,
                                            "WatermarkImage/",
                                            "WatermarkImage/" + std::string(32, 'a') + ".png",
                                            "WatermarkImage/" + std::string(32, 'b') + ".png",
                                            "WatermarkImage/" + std::string(32, 'c') + ".png"};
    EXPECT_EQ(EntryNames(archive), expected) << "one profile file, the pictures, no _Edit folder";
    EXPECT_EQ(EntryContent(archive, "WatermarkImage/" + std::string(32, 'b') + ".png"), "picture 1");

    // The maker's profiles travel without their colour names; the user's keep them.
    const fs::path unpacked = picked / "profiles.yml";
    // The YAML reader works from a path, so the entry is unpacked to disk first.
    Testing::WriteFile(unpacked, EntryContent(archive, ProfileFile()));
    const auto file = Models::YamlFileUiUtil::GetYamlContentFromPath<Tasks::Shared::PrintProfileYamlFile>(unpacked);
    ASSERT_TRUE(file && file->PrintProfileInfos);
    int builtIn = 0;
    bool userFound = false;
    for (const auto& profile : *file->PrintProfileInfos) {
        // A profile with a LangKey is one of the maker's. An absent key and an empty one count the
        // same, and both mark a profile of the user's.
        if (!profile.LangKey.value_or("").empty()) {
            ++builtIn;
            // Blanking keeps the key and empties its value, so the lookup is expected to find an
            // entry.
            EXPECT_EQ(profile.SettingInfos.find("PageFontColor")->second, "") << profile.PresetID;
            EXPECT_EQ(profile.SettingInfos.find("PageBackgroudColor")->second, "") << profile.PresetID;
        } else if (profile.Title == "Mine") {
            userFound = true;
            EXPECT_EQ(profile.SettingInfos, profiles->GetPrintProfileYaml(profile.PresetID).SettingInfos);
        }
    }
    // Without these two counts the loop would pass on a file with no profiles, or with only one of
    // the two sorts.
    EXPECT_GT(builtIn, 0);
    EXPECT_TRUE(userFound);
    EXPECT_EQ(Testing::ReadFile(localProfiles), localBefore) << "the local file keeps its colours";

    // The built-in colours lose their names, the record holds this printer's kind.
    Testing::WriteFile(picked / "colors.yml", EntryContent(archive, SettingsFiles::UserDefinedColor));
    const auto colors =
        Models::YamlFileUiUtil::GetYamlContentFromPath<Tasks::Shared::UserDefinedColorYamlFile>(picked / "colors.yml");
    ASSERT_TRUE(colors && colors->Colors && !colors->Colors->empty());
    for (const auto& color : *colors->Colors) {
        if (!color.LangKey.value_or("").empty()) {
            // The "?" makes an absent name fail: the name must be present and empty.
            EXPECT_EQ(color.ColorName.value_or("?"), "");
        }
    }
    Testing::WriteFile(picked / "settings.yml", EntryContent(archive, SettingsFiles::PrintSetting));
    const auto record =
        Models::YamlFileUiUtil::GetYamlContentFromPath<Tasks::Shared::PrintSettingYamlFile>(picked / "settings.yml");
    ASSERT_TRUE(record);
    EXPECT_EQ(record->ModelFlag, ExchangeModelFlag());
    EXPECT_TRUE(record->IsFirstSetting);
    // The archive names no printer. The import fills the name in with that of the printer it runs
    // for.
    EXPECT_FALSE(record->PrinterName.has_value());
    EXPECT_TRUE(record->PrintSetting && record->PrintSetting->find("JobCopiesAllDocuments") != record->PrintSetting->end());

    ASSERT_EQ(dialogs.Requests.size(), 1U);
    // The dialog double records a request as its name, the kind's number and the text, parted by
    // colons. For a successful export the text holds the archive's path.
    EXPECT_TRUE(dialogs.Requests[0].starts_with("UserDefinedWarning:" + std::to_string(ExportSucceed) + ":"));
    EXPECT_NE(dialogs.Requests[0].find(archive.string()), std::string::npos) << dialogs.Requests[0];
    for (const auto& entry : fs::directory_iterator(Local())) {
        EXPECT_FALSE(entry.path().filename().string().starts_with("Export_")) << entry.path();
    }
    // The settings record is made for the archive, so it must not stay behind among the user's own
    // files.
    EXPECT_FALSE(fs::exists(Local() / "yaml" / SettingsFiles::PrintSetting));

    // Again into the same folder: the archive is replaced.
    fs::remove(Local() / "yaml" / SettingsFiles::UserDefinedColor);
    Export();
    EXPECT_FALSE(EntryNames(archive).contains(SettingsFiles::UserDefinedColor)) << "the second archive replaced it";
    ASSERT_EQ(dialogs.Requests.size(), 2U);
    EXPECT_TRUE(dialogs.Requests[1].starts_with("UserDefinedWarning:" + std::to_string(ExportSucceed)));
}

TEST_P(SettingsExchangePrinterTest, ExportCancelledOrAfterAnInterruptedOne)
{
    AppInformationPageViewModel page;
    // An empty pick is what the picker gives when the user closes it without choosing.
    pickers.Picks.push_back(std::nullopt);
    auto cancelled = page.ExportViewModel()->ExportAsync();
    scheduler.RunAll();
    EXPECT_TRUE(cancelled.IsCompleted());
    EXPECT_TRUE(dialogs.Requests.empty()) << "a cancelled picker shows nothing";

    // What an export killed midway leaves (its folder with a file, its
    // archive) goes before the next one, which succeeds without the stale file.
    const fs::path leftover = Local() / ("Export_" + Models::PrinterInfo::GetInstance().ValidPrinterName());
    fs::create_directories(leftover);
    Testing::WriteFile(leftover / "Stale.yml", "stale: 1\n");
    Testing::WriteFile(Local() / ArchiveName(), "half an archive");
    const fs::path archive = Export();
    // One request in all: the cancelled export above added none.
    EXPECT_EQ(dialogs.Requests.size(), 1U);
    // EXPECT does not stop the test, so the list is checked for being empty before its first
    // element is read.
    EXPECT_TRUE(!dialogs.Requests.empty() &&
                dialogs.Requests[0].starts_with("UserDefinedWarning:" + std::to_string(ExportSucceed)));
    EXPECT_TRUE(fs::exists(archive));
    EXPECT_FALSE(EntryNames(archive).contains("Stale.yml"));
    EXPECT_FALSE(fs::exists(leftover));
    EXPECT_FALSE(fs::exists(Local() / ArchiveName()));
}

TEST_P(SettingsExchangePrinterTest, ImportOfAnExportHandsTheFilesOverAndEndsTheApp)
{
    const fs::path archive = Export();
    ASSERT_TRUE(fs::exists(archive));
    dialogs.Requests.clear();
    // The user-defined size model as the window starts it (its view model comes
    // with the size pages).
    auto* sizes = Models::ServiceLocator::Instance().GetService<Models::SelectedUserDefinedSize>();
    ASSERT_TRUE(sizes);
    sizes->InitModel(nullptr);
    // A size the window knows, unchanged: the import marks it for the forms deletion.
    Tasks::Shared::LocalizedPrintTicketOption known("Known size", false);
    // The ID ties the two lists together: the recorded size carries 901 and the saved one is
    // stored under key 901. Their titles agree, which is what makes the size unchanged.
    known.ID = 901;
    Models::SelectedUserDefinedSize::RecordUserDefinedPaper().push_back(known);
    Tasks::Shared::UserDefinedPaperYamlItem saved;
    saved.Title = "Known size";
    Models::SelectedUserDefinedSize::SaveUserDefinedPaper()[901] = saved;

    Import(archive);

    ASSERT_EQ(dialogs.Requests, Strings{"UserDefinedWarning:" + std::to_string(ImportSucceed) + ":"});
    const fs::path handOver = Local() / "Import";
    // The elements are all turned into std::string because a braced list in a range-for needs one
    // common type.
    for (const std::string file :
         {ProfileFile(), std::string(SettingsFiles::PrintSetting), std::string(SettingsFiles::UserDefinedColor)}) {
        EXPECT_TRUE(fs::exists(handOver / file)) << file;
    }
    EXPECT_TRUE(fs::exists(handOver / "WatermarkImage" / (std::string(32, 'c') + ".png")));
    EXPECT_FALSE(fs::exists(Local() / "ImportTemp"));
    const auto record = Models::YamlFileUiUtil::GetYamlContentFromPath<Tasks::Shared::PrintSettingYamlFile>(
        handOver / SettingsFiles::PrintSetting);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->PrinterName, Models::PrinterInfo::GetInstance().ValidPrinterName());
    // The ticket's mark that an import is waiting to be taken over. The tests of refused imports
    // check that it was not set.
    EXPECT_EQ(TicketOption("PageImportSettings"), "On");
    // Whether the printer takes user-defined sizes depends on the profile. Without that support
    // there are no forms to delete, so no command may be launched.
    if (sizes->GetSupportFeature()) {
        EXPECT_TRUE(fs::exists(handOver / SettingsFiles::UserDefinedSize));
        // Every size the window knows is marked changed, so its form goes.
        ASSERT_EQ(launcher.CommandLines.size(), 1U);
        // The size's name contains a space, so the line is split by command-line rules, and
        // "/Forms=Known size" must come out as a single argument.
        const auto arguments = Platform::Process::SplitCommandLine(launcher.CommandLines[0]);
        ASSERT_GE(arguments.size(), 3U);
        EXPECT_EQ(arguments[0], "DeleteForms");
        EXPECT_EQ(arguments[2], "/Forms=Known size");
    } else {
        EXPECT_TRUE(launcher.CommandLines.empty());
    }
    // A successful import ends the app, and does so once; a refused one leaves it running.
    EXPECT_EQ(lifetime.Exits, 1);
}

TEST_P(SettingsExchangePrinterTest, ImportOfAnotherKindOfPrintersArchiveNamesTheModelErrorOnce)
{
    const fs::path archive = Export();
    dialogs.Requests.clear();
    // The same archive as another kind of printer writes it.
    const std::string other = ProfileFile() == SettingsFiles::InkjetProfiles ? SettingsFiles::MonoLaserProfiles
                                                                             : SettingsFiles::InkjetProfiles;
    // The flag goes with the file chosen above, 1 for inkjet and 3 for mono laser. The archive
    // thus agrees with itself and is wrong only for this printer.
    const int otherFlag = other == SettingsFiles::InkjetProfiles ? 1 : 3;
    std::vector<HandEntry> entries;
    for (const auto& entry : EntryNames(archive)) {
        // Folder entries are left out; the pictures carry the folder in their own names.
        if (entry.ends_with("/")) {
            continue;
        }
        std::string content = EntryContent(archive, entry);
        if (entry == SettingsFiles::PrintSetting) {
            Tasks::Shared::PrintSettingYamlFile record;
            record.ModelFlag = otherFlag;
            record.IsFirstSetting = true;
            // Saved and read back so that the record has the very form the app's own writer gives
            // it.
            Models::YamlFileUiUtil::SaveYamlContentFromPath((picked / "s.yml").string(), record);
            content = Testing::ReadFile(picked / "s.yml");
        }
        entries.push_back({entry == ProfileFile() ? other : entry, content});
    }
    const fs::path foreign = picked / "foreign.zip";
    MakeArchive(foreign, entries);

    Import(foreign);

    // The comparison is with the whole list, so a second dialog, or the format error in place of
    // the model error, fails too.
    EXPECT_EQ(dialogs.Requests, Strings{"UserDefinedWarning:" + std::to_string(ImportError) + ":" +
                                        Base::LoadString("WarningDialog", "ImportPrinterModelError")});
    EXPECT_FALSE(fs::exists(Local() / "ImportTemp"));
    EXPECT_TRUE(!fs::exists(Local() / "Import") || fs::is_empty(Local() / "Import"));
    EXPECT_EQ(lifetime.Exits, 0);
    EXPECT_NE(TicketOption("PageImportSettings"), "On");
}

// The pictures of an earlier import still wait in "Import": the new import
// fails with the format error and hands nothing over, so the next extension
// run finds "Import" as the earlier import left it.
TEST_P(SettingsExchangePrinterTest, AnImportBehindWaitingPicturesFailsAndLeavesImportAsItFoundIt)
{
    const fs::path archive = Export();
    dialogs.Requests.clear();
    const fs::path handOver = Local() / "Import";
    fs::create_directories(handOver / "WatermarkImage");
    // The letter f is none of the exported a to c, so the import is not stopped by two pictures of
    // the same name.
    Testing::WriteFile(handOver / "WatermarkImage" / (std::string(32, 'f') + ".png"), "an earlier import's picture");
    // Maps each path below "Import" to its content, with "/" standing for a folder. Comparing two
    // such maps shows files added, removed or changed, and empty folders as well.
    const auto listing = [&] {
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::recursive_directory_iterator(handOver)) {
            files[fs::relative(entry.path(), handOver).string()] =
                entry.is_regular_file() ? Testing::ReadFile(entry.path()) : std::string("/");
        }
        return files;
    };
    const auto before = listing();

    Import(archive);

    EXPECT_EQ(dialogs.Requests, Strings{"UserDefinedWarning:" + std::to_string(ImportError) + ":" +
                                        Base::LoadString("WarningDialog", "ImportFormatError")});
    EXPECT_EQ(listing(), before);
    EXPECT_FALSE(fs::exists(Local() / "ImportTemp"));
    EXPECT_NE(TicketOption("PageImportSettings"), "On");
    EXPECT_EQ(lifetime.Exits, 0);
}

TEST_P(SettingsExchangePrinterTest, HostileArchivesAreRefusedWithTheFormatErrorAndLeaveNoTrace)
{
    // The process number keeps test runs side by side from finding each other's file in the shared
    // temporary folder.
    const std::string escaped = "lumetra-escaped-" + std::to_string(::getpid()) + ".yml";
    const fs::path absoluteTarget = fs::temp_directory_path() / escaped;
    struct Row
    {
        const char* Case;
        std::vector<HandEntry> Entries;
        Platform::Storage::ArchiveLimits Limits;
    };
    std::vector<HandEntry> many;
    // Nine entries, one more than the limit of 8 in the row that uses them.
    for (int i = 0; i < 9; ++i) {
        many.push_back({"file" + std::to_string(i) + ".yml", "x"});
    }
    const Platform::Storage::ArchiveLimits normal;
    // Each row breaks one rule. In the bytes row there are 2 entries of 1024 allowed, but 2 + 5000
    // = 5002 bytes pass the limit of 4096. In the last row first.yml comes ahead of the clash, so
    // the refusal must also remove a file already unpacked.
    const Row rows[] = {
        {"an entry that climbs out", {{"../" + escaped, "climbed"}}, normal},
        {"an entry deeper that climbs out", {{"WatermarkImage/../../" + escaped, "climbed"}}, normal},
        {"an absolute entry", {{absoluteTarget.string(), "absolute"}}, normal},
        {"a link", {{"WatermarkImage/link.png", "/etc/passwd", S_IFLNK | 0777}}, normal},
        {"a name that is not UTF-8", {{"\xff\xfe.yml", "latin"}}, normal},
        {"more entries than allowed", many, {8, normal.MaxUncompressedBytes}},
        {"more bytes than allowed", {{"small.yml", "ok"}, {"big.yml", std::string(5000, 'x')}}, {1024, 4096}},
        {"a good file before a name taken in the work folder",
         {{"first.yml", "written first"}, {"hostile.zip", "clash"}},
         normal},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Case);
        dialogs.Requests.clear();
        ImportViewModel::Limits() = row.Limits;
        // The last row depends on this name: its second entry is called "hostile.zip" like the
        // archive itself.
        const fs::path archive = picked / "hostile.zip";
        MakeArchive(archive, row.Entries);

        Import(archive);

        EXPECT_EQ(dialogs.Requests, Strings{"UserDefinedWarning:" + std::to_string(ImportError) + ":" +
                                            Base::LoadString("WarningDialog", "ImportFormatError")});
        EXPECT_FALSE(fs::exists(Local() / "ImportTemp"));
        EXPECT_FALSE(fs::exists(Local() / "Import"));
        // Both climbing names lead one level up from the folder they are unpacked in. From a
        // folder directly under Local() that is Local() itself; its parent is checked too, in case
        // the climb starts higher.
        EXPECT_FALSE(fs::exists(Local() / escaped));
        EXPECT_FALSE(fs::exists(Local().parent_path() / escaped));
        EXPECT_FALSE(fs::exists(absoluteTarget));
        // The count is not reset between rows, so no row so far may have ended the app.
        EXPECT_EQ(lifetime.Exits, 0);
    }
    // A file that is no archive at all.
    dialogs.Requests.clear();
    ImportViewModel::Limits() = {};
    Testing::WriteFile(picked / "not.zip", "this is not a zip file");
    Import(picked / "not.zip");
    EXPECT_EQ(dialogs.Requests, Strings{"UserDefinedWarning:" + std::to_string(ImportError) + ":" +
                                        Base::LoadString("WarningDialog", "ImportFormatError")});
    EXPECT_FALSE(fs::exists(Local() / "ImportTemp"));
}

// The window's import keeps the bounds of the extension's: a settings file
// past the size bound, or a list past what the window lets a user make,
// refuses the archive whole.
TEST_P(SettingsExchangePrinterTest, SettingsPastTheBoundsRefuseTheArchiveWhole)
{
    const fs::path archive = Export();
    // Builds a colour file with the given number of colours. None gets a LangKey, so they all
    // count as the user's own.
    const auto colours = [](std::size_t count) {
        Tasks::Shared::UserDefinedColorYamlFile record;
        // Colors is optional and starts out absent; it must exist before anything is added, and
        // colours(0) would give an empty list.
        record.Colors.emplace();
        for (std::size_t i = 0; i < count; ++i) {
            Tasks::Shared::CustomDefinedColorYamlItem item;
            item.ColorName = "Colour " + std::to_string(i);
            item.ColorInt = static_cast<int32_t>(i);
            record.Colors->push_back(item);
        }
        return Tasks::Shared::SerializeYaml(record);
    };
    std::string padded = EntryContent(archive, SettingsFiles::UserDefinedColor) + "# ";
    // The filler is a YAML comment, so size is the only thing wrong with the file. With a bound of
    // 100 and 30 characters so far, 101 - 30 = 71 are added and the text ends at 101. The content
    // must be shorter than the bound, or the subtraction would wrap.
    padded.append(Tasks::Shared::YamlBounds::LargestFile + 1 - padded.size(), 'x');
    struct Row
    {
        const char* Case;
        std::string Colours;
    };
    // 21 is the smallest count that is refused, since 20 goes through at the end of this test.
    const Row rows[] = {
        {"a colour file past the size bound", padded + "\n"},
        {"21 colours of the user", colours(21)},
        {"10,000 colours of the user", colours(10000)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Case);
        std::vector<HandEntry> entries;
        for (const auto& entry : EntryNames(archive)) {
            if (!entry.ends_with("/")) {
                // Everything but the colour file is copied as exported, so a refusal can only come
                // from that file.
                entries.push_back(
                    {entry, entry == SettingsFiles::UserDefinedColor ? row.Colours : EntryContent(archive, entry)});
            }
        }
        const fs::path bounded = picked / "bounded.zip";
        MakeArchive(bounded, entries);
        dialogs.Requests.clear();

        Import(bounded);

        EXPECT_EQ(dialogs.Requests, Strings{"UserDefinedWarning:" + std::to_string(ImportError) + ":" +
                                            Base::LoadString("WarningDialog", "ImportFormatError")});
        // The other files in the archive are good, yet none of them may be handed over.
        EXPECT_FALSE(fs::exists(Local() / "Import"));
        EXPECT_FALSE(fs::exists(Local() / "ImportTemp"));
        EXPECT_EQ(lifetime.Exits, 0);
    }
    // The same archive with 20 colours goes through.
    std::vector<HandEntry> entries;
    for (const auto& entry : EntryNames(archive)) {
        if (!entry.ends_with("/")) {
            entries.push_back({entry, entry == SettingsFiles::UserDefinedColor ? colours(20) : EntryContent(archive, entry)});
        }
    }
    MakeArchive(picked / "within.zip", entries);
    dialogs.Requests.clear();
    // This works only because the refused rows left no "Import" folder: pictures waiting there
    // would make this import fail as well.
    Import(picked / "within.zip");
    // Success also shows that rebuilding the archive by hand, without its folder entries, is not
    // what got the rows above refused.
    EXPECT_EQ(dialogs.Requests, Strings{"UserDefinedWarning:" + std::to_string(ImportSucceed) + ":"});
}

TEST_P(SettingsExchangePrinterTest, TheAppInformationTabShowsThePrinterTheVersionAndTheLicences)
{
    // SetUp does not provide this file, and the page must find it when it is built.
    fs::copy_file(SampleYaml("AppInformationYamlFile.yml"), Local() / "yaml" / "AppInformationYamlFile.yml",
                  fs::copy_options::overwrite_existing);
    AppInformationPageViewModel page;
    EXPECT_EQ(page.GetCurrentPageName(), "AppInformationPage");
    EXPECT_EQ(page.GetBackPageName(), "");
    EXPECT_TRUE(page.PrintAppInfoText().startsWith(QString::fromStdString(name + " ")));
    // The components in file order, each title then its licence.
    const auto file = Models::YamlFileUiUtil::GetYamlContentFromPath<Models::AppInformationYamlFile>(
        SampleYaml("AppInformationYamlFile.yml").string());
    // The check comes before begin() is read below, as the list may be absent or empty.
    ASSERT_TRUE(file && file->AppInformation && !file->AppInformation->empty());
    EXPECT_TRUE(page.PackageLicenseInfoText().startsWith(
        QString::fromStdString(file->AppInformation->begin()->first + "\r\n\r\nLibraries: ")));
    EXPECT_FALSE(page.PackageLicenseInfoText().endsWith("\n"));
    EXPECT_TRUE(page.ExportViewModel()->IsExportButtonEnable());
    EXPECT_TRUE(page.ImportViewModel()->IsImportButtonEnable());
    // Changed before the second page is built, so that the page starts under the new value. The
    // next test's SetUp sets the flag again.
    Models::PrintTicket::GetInstance().IsSettingsLaunched = false;
    AppInformationPageViewModel jobPage;
    EXPECT_FALSE(jobPage.ExportViewModel()->IsExportButtonEnable()) << "only the printer's own settings export";
    EXPECT_FALSE(jobPage.ImportViewModel()->IsImportButtonEnable());
}

// Each profile file becomes one run of the whole suite.
INSTANTIATE_TEST_SUITE_P(Printers, SettingsExchangePrinterTest, ::testing::ValuesIn(TestPrinter::OwnProfiles()),
                         [](const auto& info) {
                             std::string name = info.param.stem().string();
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, so a file "laser-a4.json" would run as "laser_a4". Two files
                             // that differ only in "-" and "_" would get the same name, which
                             // GoogleTest refuses.
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

} // namespace
} // namespace Lumetra::ViewModels
