/*
 * Gathers the printer's settings files into a zip archive, and checks such an archive before
 * handing its files over. Export copies the yaml folder's files into a work folder, blanks
 * language-bound names in the copies, zips the folder and moves the zip to the picked place.
 * Import unpacks into "ImportTemp", runs the file checks in parallel into one shared CheckResults,
 * and moves the accepted files to "Import" only if no check reported an error. Both end with a
 * dialog and remove their work files before it opens; a successful import then asks the app to
 * exit.
 */
#include "Lumetra/ViewModels/SettingsExchange.h"

#include <algorithm>
#include <exception>
#include <future>
#include <system_error>

#include "Lumetra/Base/DialogServices.h"
#include "Lumetra/Base/IScheduler.h"
#include "Lumetra/Base/Services.h"
#include "Lumetra/Base/Strings.h"
#include "Lumetra/Base/UiLog.h"
#include "Lumetra/Base/UserDefinedWarningKind.h"
#include "Lumetra/Models/PrintProfiles.h"
#include "Lumetra/Models/PrintTicket.h"
#include "Lumetra/Models/PrinterInfo.h"
#include "Lumetra/Models/ServiceLocator.h"
#include "Lumetra/Models/UserDefinedSize.h"
#include "Lumetra/Models/WatermarkSettings.h"
#include "Lumetra/Models/YamlFileUiUtil.h"
#include "Lumetra/ViewModels/SettingActivatedMainPageViewModel.h"
#include "Platform/Storage/AppData.h"
#include "Tasks/Shared/YamlFileUtil.h"

namespace Lumetra::ViewModels {

namespace fs = std::filesystem;

namespace {

constexpr const char* kExportClick = "AppInformationPageViewModel.ExportButtonClick";
constexpr const char* kExportFolderDelete = "AppInformationPageViewModel.ExportFolderDelete";
constexpr const char* kImportClick = "AppInformationPageViewModel.ImportButtonClick";
constexpr const char* kImportFile = "AppInformationPageViewModel.ImportFile";
constexpr const char* kImportTempDelete = "AppInformationPageViewModel.importTempFolderDelete";

// These keys serve twice: as the error entries in CheckResults and as the text names that
// CreatErrorMessage loads from "WarningDialog". Changing one here therefore needs the string of
// the same name changed too.
constexpr const char* kFormatError = "ImportFormatError";
constexpr const char* kExistError = "ImportExistError";
constexpr const char* kModelError = "ImportPrinterModelError";

// Gives the path only and creates nothing; WriteArchive makes the folder before it reads from it
// or writes to it.
fs::path YamlFolder()
{
    return Platform::Storage::AppData::LocalFolder() / "yaml";
}

// An empty result means that no record could be had from the file. The export then leaves its copy
// as it is, while a check reports a format error.
template <class T> std::optional<T> ReadRecord(const fs::path& path)
{
    return Models::YamlFileUiUtil::GetYamlContentFromPath<T>(path.string());
}

template <class T> void WriteRecord(const fs::path& path, const T& record)
{
    Models::YamlFileUiUtil::SaveYamlContentFromPath(path.string(), record);
}

// Overwrites a file of the same name; any other failure throws and so ends the export or import
// that called it.
void CopyReplacing(const fs::path& from, const fs::path& to)
{
    fs::copy_file(from, to, fs::copy_options::overwrite_existing);
}

// Moves a file or folder, also across file systems (the picked folder may lie on
// another one than the local folder).
void MoveReplacing(const fs::path& from, const fs::path& to)
{
    // The error_code form is used so that a move across file systems can be told from a real
    // failure; the throwing form would end both in the same way.
    std::error_code error;
    fs::rename(from, to, error);
    if (!error) {
        return;
    }
    if (error != std::errc::cross_device_link) {
        throw fs::filesystem_error("move", from, to, error);
    }
    // Copying comes first and the source is removed only after it succeeded, so a copy that fails
    // part way leaves the source whole.
    fs::copy(from, to, fs::copy_options::overwrite_existing | fs::copy_options::recursive);
    fs::remove_all(from);
}

// Removes the folder (or file) with all content; a failure is logged.
void RemoveLogged(const fs::path& path, const char* logPoint)
{
    // With an error_code remove_all reports failures instead of throwing, so ImportAsync goes on
    // to its dialog even when the folder cannot be removed. A path that does not exist is no error
    // and logs nothing.
    std::error_code error;
    fs::remove_all(path, error);
    if (error) {
        Base::LogUi(logPoint, "Error");
    }
}

// Dialogs, Pickers, Scheduler and Lifetime can be null, and the code here tests each of them
// before use. Without pickers an export or import ends as if the user had cancelled.
SettingsWindowServices& Services()
{
    return SettingsWindowServices::Process();
}

// The warning that reports how an export or import ended. A dialog that
// cannot open (another one is open) is logged under the point; the work it
// reports on is done either way.
Base::Task<> ShowExchangeWarning(const char* logPoint, int kind, std::string text)
{
    auto* dialogs = Services().Dialogs;
    if (dialogs == nullptr) {
        co_return;
    }
    // The task is made in one try block and awaited in another, because both opening the dialog
    // and waiting for it can throw. The optional carries the task from the first block to the
    // second.
    std::optional<Base::Task<Base::ContentDialogResult>> shown;
    try {
        shown.emplace(dialogs->ShowUserDefinedWarningAsync(kind, std::move(text)));
    } catch (const std::exception& error) {
        Base::LogUi(logPoint, std::string("Show warningContentDialog exception:") + error.what());
        co_return;
    }
    try {
        co_await std::move(*shown);
    } catch (const std::exception& error) {
        Base::LogUi(logPoint, std::string("Show warningContentDialog exception:") + error.what());
    }
}

} // namespace

// Ink is asked first, so an ink model gives 1 whether or not it also counts as a colour model. The
// export stores this number in the print setting file and the import compares it with its own
// printer's, so the values must stay the same between versions that exchange archives.
int ExchangeModelFlag()
{
    auto& ticket = Models::PrintTicket::GetInstance();
    if (ticket.IsInkModel()) {
        return 1;
    }
    return ticket.IsColorModel() ? 2 : 3;
}

// The default branch takes 3 and any number other than 1 and 2, so there is always a file name.
std::string ExchangeProfileFileName(int modelFlag)
{
    switch (modelFlag) {
    case 1:
        return SettingsFiles::InkjetProfiles;
    case 2:
        return SettingsFiles::ColorLaserProfiles;
    default:
        return SettingsFiles::MonoLaserProfiles;
    }
}

// --- Export ---------------------------------------------------------------

ExportViewModel::ExportViewModel(QObject* parent)
    : BaseViewModel(parent), m_isExportButtonEnable(Models::PrintTicket::GetInstance().IsSettingsLaunched)
{}

Base::DelegateCommandBase* ExportViewModel::ExportButtonClickCommand()
{
    return Base::DelegateCommand::Kept(m_command, this, [this] { ExportButtonClick(); }, "ExportViewModel");
}

void ExportViewModel::SetIsExportButtonEnable(bool value)
{
    SetProperty(m_isExportButtonEnable, value, "IsExportButtonEnable");
}

QString ExportViewModel::ExportButtonText() const
{
    return QString::fromStdString(Base::LoadString("AppInformationPage", "ExportButton"));
}

QString ExportViewModel::HelpMessage() const
{
    return QString::fromStdString(Base::LoadString("Help", "ExportButton"));
}

void ExportViewModel::ExportButtonClick()
{
    Base::Forget(ExportAsync(), kExportClick);
}

// Binds the shared warning to the export's log point; the import has a twin of its own.
Base::Task<> ExportViewModel::ShowWarningDialog(int kind, std::string text)
{
    co_await ShowExchangeWarning(kExportClick, kind, std::move(text));
}

// Builds the archive in the local folder and returns its final path in the picked folder. It
// throws on failure and leaves its work files behind; ExportAsync removes them in either case.
fs::path ExportViewModel::WriteArchive(const fs::path& pickedFolder)
{
    const fs::path local = Platform::Storage::AppData::LocalFolder();
    // ExportAsync forms the same base name again for its clean-up, so the two must be changed
    // together.
    const std::string baseName = "Export_" + Models::PrinterInfo::GetInstance().ValidPrinterName();
    const fs::path exportFolder = Platform::Storage::ConfinedPath(local, baseName);
    const fs::path localArchive = Platform::Storage::ConfinedPath(local, baseName + ".zip");
    // What an interrupted export of this printer left (the app was closed or
    // killed while it wrote) goes first; a folder that still cannot be made
    // fails this export.
    fs::create_directories(local);
    // The errors of these two removals are not looked at, since nothing left over is the usual
    // case. If the old folder is still there, create_directory returns false and the export stops,
    // so stale files cannot get into the new archive.
    std::error_code leftover;
    fs::remove_all(exportFolder, leftover);
    fs::remove(localArchive, leftover);
    if (!fs::create_directory(exportFolder)) {
        throw std::runtime_error("the export folder exists already");
    }
    const fs::path yaml = YamlFolder();
    fs::create_directories(yaml);

    const int modelFlag = ExchangeModelFlag();
    const std::string profileFile = ExchangeProfileFileName(modelFlag);
    // A settings file that does not exist is left out of the archive without an error; the same
    // holds for the sizes, colours, watermarks and pictures below.
    if (fs::exists(yaml / profileFile)) {
        const fs::path copy = exportFolder / profileFile;
        CopyReplacing(yaml / profileFile, copy);
        // Only the copy is edited, so this machine keeps its own colour names. A copy that gives
        // no record is exported just as it was copied.
        if (auto profiles = ReadRecord<Tasks::Shared::PrintProfileYamlFile>(copy)) {
            // The maker's profiles travel without their colour names, which
            // are texts of the exporting machine's language.
            if (profiles->PrintProfileInfos) {
                for (auto& profile : *profiles->PrintProfileInfos) {
                    // A missing LangKey counts as an empty one. Such profiles keep their colour
                    // names; those with a key have both names blanked.
                    if (profile.LangKey.value_or("").empty()) {
                        continue;
                    }
                    profile.SettingInfos["PageFontColor"] = "";
                    profile.SettingInfos["PageBackgroudColor"] = "";
                }
            }
            WriteRecord(copy, *profiles);
        }
    }

    // This record is built anew from the current settings instead of being copied. It carries the
    // model flag that the import tests, while the printer name is left for the importing side to
    // fill in.
    Tasks::Shared::PrintSettingYamlFile settings;
    settings.ModelFlag = modelFlag;
    settings.IsFirstSetting = true;
    if (auto* profiles = Models::ServiceLocator::Instance().GetService<Models::PrintProfiles>()) {
        settings.PrintSetting = profiles->GetAllSettingInfosForExport();
    }
    WriteRecord(yaml / SettingsFiles::PrintSetting, settings);
    // Moving instead of copying takes the file out of the yaml folder again, so it stays there
    // only for the moment between writing and moving.
    MoveReplacing(yaml / SettingsFiles::PrintSetting, exportFolder / SettingsFiles::PrintSetting);

    if (fs::exists(yaml / SettingsFiles::UserDefinedSize)) {
        CopyReplacing(yaml / SettingsFiles::UserDefinedSize, exportFolder / SettingsFiles::UserDefinedSize);
    }
    if (fs::exists(yaml / SettingsFiles::UserDefinedColor)) {
        const fs::path copy = exportFolder / SettingsFiles::UserDefinedColor;
        CopyReplacing(yaml / SettingsFiles::UserDefinedColor, copy);
        if (auto colors = ReadRecord<Tasks::Shared::UserDefinedColorYamlFile>(copy)) {
            if (colors->Colors) {
                // As with the profiles, only entries with a LangKey lose their name; a colour
                // without one keeps the name it has.
                for (auto& color : *colors->Colors) {
                    if (!color.LangKey.value_or("").empty()) {
                        color.ColorName = "";
                    }
                }
            }
            WriteRecord(copy, *colors);
        }
    }
    for (const char* name : {SettingsFiles::WatermarkJP, SettingsFiles::WatermarkOther}) {
        if (fs::exists(yaml / name)) {
            CopyReplacing(yaml / name, exportFolder / name);
        }
    }
    const fs::path pictures = local / SettingsFiles::WatermarkImageFolder;
    if (fs::is_directory(pictures)) {
        const fs::path target = exportFolder / SettingsFiles::WatermarkImageFolder;
        fs::remove_all(target);
        fs::create_directory(target);
        // Only the regular files directly in the picture folder are taken; subfolders and their
        // content are skipped.
        for (const auto& entry : fs::directory_iterator(pictures)) {
            if (entry.is_regular_file()) {
                CopyReplacing(entry.path(), target / entry.path().filename());
            }
        }
    }

    // The zip is finished in the local folder before anything reaches the picked one, so a failure
    // while zipping leaves the user's folder untouched. The move then replaces an earlier archive
    // of the same printer there.
    Platform::Storage::ZipFolder(exportFolder, localArchive);
    const fs::path destination = pickedFolder / localArchive.filename();
    MoveReplacing(localArchive, destination);
    return destination;
}

Base::Task<> ExportViewModel::ExportAsync()
{
    if (m_running) {
        co_return;
    }
    m_running = true;
    // The destructor clears the flag on each way out, be it a cancelled picker, an exception or
    // the normal end. It stands after the test of m_running, so a second call that is turned away
    // does not clear the flag of the export still running.
    struct RunningEnd
    {
        bool& running;
        ~RunningEnd() { running = false; }
    } runningEnd{m_running};

    Base::LogUi(kExportClick, "start");
    std::optional<fs::path> picked;
    if (auto* pickers = Services().Pickers) {
        picked = co_await pickers->PickSingleFolderAsync(Base::PickerLocation::DocumentsLibrary);
    }
    if (!picked) {
        Base::LogUi(kExportClick, "end");
        co_return;
    }
    const fs::path local = Platform::Storage::AppData::LocalFolder();
    const std::string baseName = "Export_" + Models::PrinterInfo::GetInstance().ValidPrinterName();
    // The outcome is kept in variables because C++ does not allow co_await inside a catch handler;
    // the dialog is shown after the clean-up below.
    bool succeeded = false;
    std::string successText;
    try {
        const fs::path archive = WriteArchive(*picked);
        std::string text = Base::LoadString("WarningDialog", "ExportSucceed");
        const std::string shown = archive.string();
        // The search goes on behind the inserted path, so a "%d" within the path itself is left
        // alone. With a folder named "a%d", searching from the same place again would find that
        // "%d" and never end.
        for (auto at = text.find("%d"); at != std::string::npos; at = text.find("%d", at + shown.size())) {
            text.replace(at, 2, shown);
        }
        successText = std::move(text);
        succeeded = true;
    } catch (const std::exception& error) {
        Base::LogUi(kExportClick, std::string("Error ") + error.what());
    }
    // Nothing of the export stays in the local folder, whatever happened.
    std::error_code removeError;
    // After a successful export the zip has already been moved away; removing a missing file is no
    // error, so the work folder is removed next.
    fs::remove(local / (baseName + ".zip"), removeError);
    if (!removeError) {
        fs::remove_all(local / baseName, removeError);
    }
    if (removeError) {
        Base::LogUi(kExportFolderDelete, "Error");
    }
    if (succeeded) {
        co_await ShowWarningDialog(ExportSucceed, successText);
    } else {
        co_await ShowWarningDialog(ExportError, std::string());
    }
    Base::LogUi(kExportClick, "end");
}

// --- Import ---------------------------------------------------------------

void ImportViewModel::CheckResults::AddError(const std::string& key)
{
    const std::lock_guard lock(m_mutex);
    m_errors.insert(key);
}

void ImportViewModel::CheckResults::Accept(const std::string& fileName)
{
    const std::lock_guard lock(m_mutex);
    m_accepted.push_back(fileName);
}

// Returns a copy made under the lock, so the caller can go through it without holding the mutex.
std::set<std::string> ImportViewModel::CheckResults::Errors() const
{
    const std::lock_guard lock(m_mutex);
    return m_errors;
}

// The order is that in which the checks finished and can differ from run to run; nothing may
// depend on it.
std::vector<std::string> ImportViewModel::CheckResults::Accepted() const
{
    const std::lock_guard lock(m_mutex);
    return m_accepted;
}

ImportViewModel::ImportViewModel(QObject* parent)
    : BaseViewModel(parent), m_isImportButtonEnable(Models::PrintTicket::GetInstance().IsSettingsLaunched)
{}

// One object for the whole process, handed out by reference: a change made through it holds for
// each later ImportFile call.
Platform::Storage::ArchiveLimits& ImportViewModel::Limits()
{
    static Platform::Storage::ArchiveLimits limits;
    return limits;
}

Base::DelegateCommandBase* ImportViewModel::ImportButtonClickCommand()
{
    return Base::DelegateCommand::Kept(m_command, this, [this] { ImportButtonClick(); }, "ImportViewModel");
}

void ImportViewModel::SetIsImportButtonEnable(bool value)
{
    SetProperty(m_isImportButtonEnable, value, "IsImportButtonEnable");
}

QString ImportViewModel::ImportButtonText() const
{
    return QString::fromStdString(Base::LoadString("AppInformationPage", "ImportButton"));
}

QString ImportViewModel::HelpMessage() const
{
    return QString::fromStdString(Base::LoadString("Help", "ImportButton"));
}

void ImportViewModel::ImportButtonClick()
{
    Base::Forget(ImportAsync(), kImportClick);
}

Base::Task<> ImportViewModel::ShowWarningDialog(int kind, std::string text)
{
    co_await ShowExchangeWarning(kImportClick, kind, std::move(text));
}

namespace {

// One file of a check: missing, unreadable, or accepted by `accept`.
template <class Record, class Accept>
void CheckRecordFile(const fs::path& temp, const std::string& name, ImportViewModel::CheckResults& results,
                     Accept accept)
{
    // The three outcomes are kept apart: a missing file gives the exist error, one without a
    // readable record gives the format error, and only a record that was read reaches `accept`.
    // The file name is added to the accepted list by `accept`, not here, so it can still refuse
    // the file.
    const fs::path path = temp / name;
    if (!fs::is_regular_file(path)) {
        results.AddError(kExistError);
        return;
    }
    auto record = ReadRecord<Record>(path);
    if (!record) {
        results.AddError(kFormatError);
        return;
    }
    accept(*record, path);
}

} // namespace

// Being readable as a size record is enough here; the values in it are not looked at.
void ImportViewModel::CheckUserDefinedSizeYamlFile(const fs::path& temp, CheckResults& results)
{
    CheckRecordFile<Tasks::Shared::UserDefinedSizeYamlFile>(
        temp, SettingsFiles::UserDefinedSize, results,
        [&](const auto&, const fs::path&) { results.Accept(SettingsFiles::UserDefinedSize); });
}

void ImportViewModel::CheckUserDefinedColorYamlFile(const fs::path& temp, CheckResults& results)
{
    CheckRecordFile<Tasks::Shared::UserDefinedColorYamlFile>(
        temp, SettingsFiles::UserDefinedColor, results,
        [&](const auto&, const fs::path&) { results.Accept(SettingsFiles::UserDefinedColor); });
}

// Both files are required: an archive with only one of them gets the exist error, which stops the
// whole import.
void ImportViewModel::CheckWatermarkFile(const fs::path& temp, CheckResults& results)
{
    for (const char* name : {SettingsFiles::WatermarkJP, SettingsFiles::WatermarkOther}) {
        CheckRecordFile<Tasks::Shared::WatermarkYamlFile>(
            temp, name, results, [&](const auto&, const fs::path&) { results.Accept(name); });
    }
}

void ImportViewModel::CheckPrintSettingYamlFile(const fs::path& temp, CheckResults& results, int modelFlag,
                                                const std::string& printerName)
{
    // The record is taken by value because the check changes it before writing it back.
    CheckRecordFile<Tasks::Shared::PrintSettingYamlFile>(
        temp, SettingsFiles::PrintSetting, results, [&](auto record, const fs::path& path) {
            // An archive exported for a colour laser carries 2; on a mono laser modelFlag is 3, so
            // the file is refused with the model error.
            if (record.ModelFlag != modelFlag) {
                results.AddError(kModelError);
                return;
            }
            // The importing printer's name is written into the unpacked file before it is
            // accepted, so the file handed over names this printer and not the exporting one.
            record.PrinterName = printerName;
            WriteRecord(path, record);
            results.Accept(SettingsFiles::PrintSetting);
        });
}

void ImportViewModel::CheckAllPrintProfiles(const fs::path& temp, CheckResults& results,
                                            const std::string& profileFileName)
{
    // Tells an archive of another printer kind from an incomplete one. If the colour laser file is
    // wanted but only the mono laser file is there, the user gets the model error; with none of
    // the three files it is the exist error.
    if (!fs::is_regular_file(temp / profileFileName)) {
        bool otherKind = false;
        for (const char* other :
             {SettingsFiles::InkjetProfiles, SettingsFiles::ColorLaserProfiles, SettingsFiles::MonoLaserProfiles}) {
            otherKind = otherKind || (other != profileFileName && fs::is_regular_file(temp / other));
        }
        results.AddError(otherKind ? kModelError : kExistError);
        return;
    }
    CheckRecordFile<Tasks::Shared::PrintProfileYamlFile>(
        temp, profileFileName, results, [&](const auto&, const fs::path&) { results.Accept(profileFileName); });
}

std::string ImportViewModel::CreatErrorMessage(const std::set<std::string>& errors)
{
    std::string message;
    // The order comes from this list, not from the set, which would sort "ImportExistError" before
    // "ImportFormatError". A key that is not listed here would add no text.
    for (const char* key : {kFormatError, kExistError, kModelError}) {
        if (!errors.contains(key)) {
            continue;
        }
        if (!message.empty()) {
            message += "\n\n";
        }
        message += Base::LoadString("WarningDialog", key);
    }
    return message;
}

// Adds the offered sizes that are not yet recorded, matched by ID so that none is entered twice,
// and then marks each saved paper as changed. It does nothing when the size model is missing or
// the feature is not supported.
void ImportViewModel::UpdateChangeFlagOfUserDefinedSize()
{
    auto* sizes = Models::ServiceLocator::Instance().GetService<Models::SelectedUserDefinedSize>();
    if (sizes == nullptr || !sizes->GetSupportFeature()) {
        return;
    }
    auto& recorded = Models::SelectedUserDefinedSize::RecordUserDefinedPaper();
    for (const auto& option : sizes->LocalizedOptions) {
        const bool known = std::any_of(recorded.begin(), recorded.end(),
                                       [&](const auto& entry) { return entry.ID == option.ID; });
        if (!known) {
            recorded.push_back(option);
        }
    }
    for (auto& [id, paper] : Models::SelectedUserDefinedSize::SaveUserDefinedPaper()) {
        paper.IsChange = 1;
    }
}

// Gives an error text when a check failed, nothing when the files were handed over, and throws
// when copying, unpacking or moving fails. It leaves "ImportTemp" in place each time; ImportAsync
// removes it.
Base::Task<std::optional<std::string>> ImportViewModel::ImportFile(fs::path archive)
{
    const fs::path local = Platform::Storage::AppData::LocalFolder();
    const fs::path temp = local / "ImportTemp";
    fs::create_directories(temp);
    const fs::path copy = temp / archive.filename();
    CopyReplacing(archive, copy);
    // The archive is unpacked next to its own copy, so removing the one folder clears both.
    Platform::Storage::ExtractArchive(copy, temp, Limits());

    const int modelFlag = ExchangeModelFlag();
    const std::string profileFile = ExchangeProfileFileName(modelFlag);
    const std::string printerName = Models::PrinterInfo::GetInstance().ValidPrinterName();
    // Which checks run is the feature models' to say, asked here on the
    // window's thread; the checks themselves touch only files.
    auto& locator = Models::ServiceLocator::Instance();
    auto* sizes = locator.GetService<Models::SelectedUserDefinedSize>();
    auto* watermark = locator.GetService<Models::WatermarkCommon>();
    const bool checkSizes = sizes != nullptr && sizes->GetSupportFeature();
    const bool checkWatermarks = watermark != nullptr && watermark->GetSupportFeature();

    // Shared ownership lets the copied lambdas and this coroutine use the same results; capturing
    // the object by value would give each its own.
    auto results = std::make_shared<CheckResults>();
    auto runChecks = [=] {
        // An exception from a check becomes a format error, so it is neither lost nor able to stop
        // the other checks. That is why waiting on the futures below is enough and their results
        // need not be fetched.
        auto guarded = [results](auto check) {
            try {
                check();
            } catch (...) {
                results->AddError(kFormatError);
            }
        };
        std::vector<std::future<void>> running;
        if (checkSizes) {
            running.push_back(std::async(std::launch::async, [=] {
                guarded([&] { CheckUserDefinedSizeYamlFile(temp, *results); });
            }));
        }
        running.push_back(std::async(std::launch::async, [=] {
            guarded([&] { CheckUserDefinedColorYamlFile(temp, *results); });
        }));
        if (checkWatermarks) {
            running.push_back(std::async(std::launch::async,
                                         [=] { guarded([&] { CheckWatermarkFile(temp, *results); }); }));
        }
        running.push_back(std::async(std::launch::async, [=] {
            guarded([&] { CheckPrintSettingYamlFile(temp, *results, modelFlag, printerName); });
        }));
        // The profile check runs on the current thread while the others work, which saves starting
        // one more.
        guarded([&] { CheckAllPrintProfiles(temp, *results, profileFile); });
        // All checks must have ended before the results are read; otherwise an error reported late
        // would miss the test that decides on the hand-over.
        for (auto& check : running) {
            check.wait();
        }
    };
    // The pool keeps the calling thread free during the checks; without a scheduler they run right
    // here and the caller waits.
    if (auto* scheduler = Services().Scheduler) {
        co_await Base::RunOnPoolAsync(*scheduler, runChecks);
    } else {
        runChecks();
    }

    const auto errors = results->Errors();
    // One error stops everything: even files that were accepted stay in the temporary folder and
    // go with it.
    if (!errors.empty()) {
        co_return CreatErrorMessage(errors);
    }
    const fs::path handOver = local / "Import";
    // The pictures of an earlier import still waiting fail this one, before
    // anything is handed over: a failed import leaves "Import" as it was.
    const fs::path pictures = temp / SettingsFiles::WatermarkImageFolder;
    const bool hasPictures = fs::is_directory(pictures);
    if (hasPictures && fs::exists(handOver / SettingsFiles::WatermarkImageFolder)) {
        throw std::runtime_error("a watermark picture folder waits in the hand-over folder");
    }
    fs::create_directories(handOver);
    // Only accepted names are moved, so other files in the archive never reach "Import" and vanish
    // with the temporary folder. Files of the same name from an earlier import are replaced.
    for (const auto& name : results->Accepted()) {
        MoveReplacing(temp / name, handOver / name);
    }
    if (hasPictures) {
        // A plain rename will do, as both folders lie in the local folder. The target was found
        // absent above.
        fs::rename(pictures, handOver / SettingsFiles::WatermarkImageFolder);
    }
    co_return std::nullopt;
}

// Exit comes last because the size flags, the paper forms and the saved "OnlyUISettings" must be
// dealt with while the app still runs.
Base::Task<> ImportViewModel::FinishImport()
{
    UpdateChangeFlagOfUserDefinedSize();
    co_await SettingActivatedMainPageViewModel::DeletePaperSizeForms(Services().Launcher);
    const auto onlyUi = ReadRecord<Tasks::Shared::OnlyUISettingYamlFile>(
        Models::YamlFileUiUtil::GetYamlPath("OnlyUISettings"));
    // Saves "OnlyUISettings" when it cannot be read or names no original default paper size; a
    // file that already has one is kept as it is.
    if (!onlyUi || onlyUi->OriginalDefaultPaperSize.value_or("").empty()) {
        Models::YamlFileUiUtil::SaveDataToYaml("OnlyUISettings");
    }
    if (auto* lifetime = Services().Lifetime) {
        lifetime->Exit();
    }
}

Base::Task<> ImportViewModel::ImportAsync()
{
    if (m_running) {
        co_return;
    }
    m_running = true;
    struct RunningEnd
    {
        bool& running;
        ~RunningEnd() { running = false; }
    } runningEnd{m_running};

    Base::LogUi(kImportClick, "start");
    std::optional<fs::path> picked;
    if (auto* pickers = Services().Pickers) {
        Base::FilePickerRequest request;
        request.Start = Base::PickerLocation::DocumentsLibrary;
        request.FileTypes.push_back(".zip");
        request.ThumbnailView = false;
        picked = co_await pickers->PickSingleFileAsync(std::move(request));
    }
    if (!picked) {
        Base::LogUi(kImportClick, "end");
        co_return;
    }
    // Must name the same folder as ImportFile, which fills it; otherwise the clean-up would miss
    // the unpacked files.
    const fs::path temp = Platform::Storage::AppData::LocalFolder() / "ImportTemp";
    std::optional<std::string> failure;
    try {
        failure = co_await ImportFile(*picked);
    } catch (const std::exception& error) {
        Base::LogUi(kImportFile, std::string("Error ") + error.what());
        // Any exception, whatever its cause, is shown as the format error; the real reason is only
        // in the log.
        failure = Base::LoadString("WarningDialog", kFormatError);
    }
    // Runs after success and failure alike, and before the dialog, so the unpacked files do not
    // lie there while the user reads it.
    RemoveLogged(temp, kImportTempDelete);
    if (failure) {
        co_await ShowWarningDialog(ImportError, *failure);
        Base::LogUi(kImportClick, "end");
        co_return;
    }
    // Reached only when the files were handed over. FinishImport follows the dialog, since it asks
    // the app to exit and would otherwise cut the message short.
    Models::PrintTicket::GetInstance().UpdatePageImportSettingsParameter();
    co_await ShowWarningDialog(ImportSucceed, std::string());
    co_await FinishImport();
    Base::LogUi(kImportClick, "end");
}

} // namespace Lumetra::ViewModels
