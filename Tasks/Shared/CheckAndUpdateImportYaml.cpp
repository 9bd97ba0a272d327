/*
 * Checks exported settings files in an import folder and merges two of them into local files. The
 * checks go through CheckFile, which reads a file as its record type and appends the outcome to
 * the caller's list. The two update methods read the import again for themselves and do not
 * consult that list, so they can fail even after a check has passed. Each holds an UpdateLock on
 * the target from its read to its write, and changes nothing until both records are known to be
 * usable.
 */
#include "Tasks/Shared/CheckAndUpdateImportYaml.h"

#include <system_error>

#include "Platform/Storage/AppData.h"
#include "Tasks/Shared/DebugUtil.h"
#include "Tasks/Shared/YamlFileUtil.h"

namespace Tasks::Shared {
namespace {

constexpr const char* kPrintSettingFile = "PrintSettingYamlFile.yml";
constexpr const char* kUserDefinedSizeFile = "UserDefinedSizeYamlFile.yml";
constexpr const char* kUserDefinedColorFile = "UserDefinedColorYamlFile.yml";
constexpr const char* kWatermarkJpFile = "WatermarkSampleFileJP.yml";
constexpr const char* kWatermarkOtherFile = "WatermarkSampleFileOther.yml";
constexpr const char* kOnlyUISettingFile = "OnlyUISettingYamlFile.yml";

constexpr const char* kUpdateOnlyUIFunction = "CheckAndUpdateImportYaml.UpdateOnlyUISettingYamlFile";
constexpr const char* kReadImportFunction = "CheckAndUpdateImportYaml.ReadImportFile";
constexpr const char* kUpdateSizeFunction = "CheckAndUpdateImportYaml.UpdateUserDefinedSizeYamlFile";

void Log(LogName category, const char* function, const std::string& reason)
{
    DebugUtil::GetInstance().WriteTextLogs(category, function, reason);
}

// Follows links and gives false when the path cannot be examined, since the error code overload
// does not throw for that. It only tells whether an entry is there; IsReadableImportFile decides
// whether it may be opened.
bool Exists(const std::filesystem::path& path)
{
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}

// Whether an import entry may be opened: a regular file (a link could lead
// anywhere, and a pipe or device would never end) of a bounded size. The
// reason is logged when it may not.
bool IsReadableImportFile(LogName category, const std::filesystem::path& path)
{
    std::error_code ec;
    // symlink_status looks at the entry itself, so a link is reported as a link and fails the
    // regular file test below, even when it points to a regular file.
    const auto status = std::filesystem::symlink_status(path, ec);
    if (ec || !std::filesystem::exists(status)) {
        return false; // missing: the store's read logs nothing else either
    }
    const std::string name = path.filename().string();
    if (!std::filesystem::is_regular_file(status)) {
        Log(category, kReadImportFunction, name + " refused: not a regular file");
        return false;
    }
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    // The error code has to be tested as well as the size, because file_size returns the largest
    // possible number on failure. A file of exactly LargestImportFile bytes is still accepted.
    if (ec || size > CheckAndUpdateImportYaml::LargestImportFile) {
        Log(category, kReadImportFunction,
            name + " refused: " +
                (ec ? "size unknown: " + ec.message()
                    : "larger than " + std::to_string(CheckAndUpdateImportYaml::LargestImportFile) +
                          " bytes"));
        return false;
    }
    return true;
}

// The record of an import file; nothing (logged) when it is missing, may not
// be opened or does not read.
template <YamlRecord T>
std::optional<T> ReadImportFile(LogName category, const std::filesystem::path& folder, const char* fileName)
{
    const std::filesystem::path path = folder / fileName;
    // The test comes before the YAML store sees the path, so an entry that is refused is never
    // opened by it.
    if (!IsReadableImportFile(category, path)) {
        return std::nullopt;
    }
    return YamlFileUtil::GetYamlContentFromPath<T>(category, path.string());
}

// Appends exactly one entry per call, whatever happens, and hands back the record for callers that
// need its content. A missing file gives "false" without a read attempt, and a file that is
// refused or does not parse gives the same "false"; only the log tells these cases apart.
template <YamlRecord T>
std::optional<T> CheckFile(LogName category, const std::filesystem::path& folder, const char* fileName,
                           CheckAndUpdateImportYaml::CheckResults& results)
{
    std::optional<T> record;
    if (Exists(folder / fileName)) {
        record = ReadImportFile<T>(category, folder, fileName);
    }
    results.emplace_back(record ? fileName : "false");
    return record;
}

} // namespace

std::optional<PrintSettingYamlFile> CheckAndUpdateImportYaml::CheckPrintSettingYamlFile(
    LogName category, const std::filesystem::path& importFolder, CheckResults& results)
{
    return CheckFile<PrintSettingYamlFile>(category, importFolder, kPrintSettingFile, results);
}

void CheckAndUpdateImportYaml::CheckUserDefinedSizeYamlFile(LogName category,
                                                            const std::filesystem::path& importFolder,
                                                            bool isCheck, CheckResults& results)
{
    // With isCheck false the list does not grow, so the position of an entry in the list does not
    // tell which check wrote it.
    if (isCheck) {
        CheckFile<UserDefinedSizeYamlFile>(category, importFolder, kUserDefinedSizeFile, results);
    }
}

void CheckAndUpdateImportYaml::CheckUserDefinedColorYamlFile(LogName category,
                                                             const std::filesystem::path& importFolder,
                                                             CheckResults& results)
{
    CheckFile<UserDefinedColorYamlFile>(category, importFolder, kUserDefinedColorFile, results);
}

void CheckAndUpdateImportYaml::CheckWatermarkFile(LogName category, const std::filesystem::path& importFolder,
                                                  CheckResults& results)
{
    // Both files are looked for before either is read. If only the JP file is there, the list gets
    // a single "false" and the JP file is not parsed; if both are there, each gets its own entry
    // and one can pass while the other fails.
    if (!Exists(importFolder / kWatermarkJpFile) || !Exists(importFolder / kWatermarkOtherFile)) {
        results.emplace_back("false");
        return;
    }
    CheckFile<WatermarkYamlFile>(category, importFolder, kWatermarkJpFile, results);
    CheckFile<WatermarkYamlFile>(category, importFolder, kWatermarkOtherFile, results);
}

void CheckAndUpdateImportYaml::CheckAllPrintProfiles(LogName category,
                                                     const std::filesystem::path& importFolder,
                                                     CheckResults& results, int32_t modelKind)
{
    // The names here are fixed by the model kind alone, so a profile file of another kind in the
    // folder is not noticed: with modelKind 2 and only "InkjetPrintProfiles.yml" present, the
    // result is "false".
    const char* fileName = modelKind == 1   ? "InkjetPrintProfiles.yml"
                           : modelKind == 2 ? "ColorLaserPrintProfiles.yml"
                                            : "MonoLaserPrintProfiles.yml";
    CheckFile<PrintProfileYamlFile>(category, importFolder, fileName, results);
}

// Reads both files, changes the local record in memory and writes it back whole, so local fields
// not assigned here keep the values just read.
bool CheckAndUpdateImportYaml::UpdateOnlyUISettingYamlFile(LogName category,
                                                           const std::filesystem::path& importFolder,
                                                           const std::filesystem::path& targetFolder,
                                                           const std::string& printerBaseName)
{
    std::filesystem::path target;
    try {
        // The base name becomes part of a file name, so ConfinedPath must accept the result before
        // anything is read or locked. Only its std::invalid_argument is turned into false; other
        // exceptions reach the caller.
        target = Platform::Storage::ConfinedPath(targetFolder, printerBaseName + kOnlyUISettingFile);
    } catch (const std::invalid_argument& e) {
        Log(category, kUpdateOnlyUIFunction, std::string("exception:") + e.what());
        return false;
    }
    const auto imported = ReadImportFile<PrintSettingYamlFile>(category, importFolder, kPrintSettingFile);
    // Taken before the target is read and released on return, after the save. Reading the target
    // ahead of the lock could write back an outdated record and lose a change made in between.
    YamlFileUtil::UpdateLock lock(category, target.string());
    auto local = YamlFileUtil::GetYamlContentFromPath<OnlyUISettingYamlFile>(category, target.string());
    // Nothing has been modified at this point, so returning here leaves the target as it was. When
    // both records are missing, the log names the target file only.
    if (!local || !imported) {
        Log(category, kUpdateOnlyUIFunction,
            (!local ? target.filename().string() : std::string(kPrintSettingFile)) +
                " does not read, nothing taken over");
        return false;
    }
    // Looks up one imported value. A missing map and a missing key both give an empty string,
    // which then replaces the local value: the old local font name, for example, does not survive
    // an import without "PageFontName".
    const auto value = [&](const char* key) {
        if (imported->PrintSetting) {
            if (const auto found = imported->PrintSetting->find(key);
                found != imported->PrintSetting->end()) {
                return found->second;
            }
        }
        return std::string();
    };
    local->PageFontName = value("PageFontName");
    local->PageFontColor = value("PageFontColor");
    local->PageBackgroudColor = value("PageBackgroudColor");
    local->PageCustomWatermarkSettingsFirst = value("PageCustomWatermarkSettingsFirst");
    local->PageCustomWatermarkSettingsOther = value("PageCustomWatermarkSettingsOther");
    // Both indexes are reset, not copied, whatever the imported settings hold.
    local->PaperSizeSelectedIndex = -1;
    local->FitToPaperSizeSelectedIndex = -1;
    YamlFileUtil::SaveYamlContentFromPath(category, target.string(), *local);
    return true;
}

// Replaces the local size list, marks the printers and removes the import file, in that order;
// each early return comes before the first change.
bool CheckAndUpdateImportYaml::UpdateUserDefinedSizeYamlFile(LogName category,
                                                             const std::filesystem::path& importFolder,
                                                             const std::filesystem::path& targetFolder)
{
    const std::string target = (targetFolder / kUserDefinedSizeFile).string();
    const auto imported =
        ReadImportFile<UserDefinedSizeYamlFile>(category, importFolder, kUserDefinedSizeFile);
    // Held from the read to the write: the settings window and the upkeep of
    // the printers' marks change the same file.
    YamlFileUtil::UpdateLock lock(category, target);
    auto local = YamlFileUtil::GetYamlContentFromPath<UserDefinedSizeYamlFile>(category, target);
    // The order of the tests matters: each record is checked before one of its members is used,
    // and the first failure found is the one logged. Past this chain both optionals and the two
    // members used below are known to hold a value.
    const char* missing = !imported             ? "the imported file does not read"
                          : !imported->Paper    ? "the imported file has no Paper list"
                          : !local              ? "the local file does not read"
                          : !local->UpdatePrint ? "the local file has no UpdatePrint map"
                                                : nullptr;
    if (missing != nullptr) {
        Log(category, kUpdateSizeFunction,
            std::string(kUserDefinedSizeFile) + ": " + missing + ", nothing taken over");
        return false;
    }
    // The list is replaced, not joined: three local sizes and two imported ones leave two. It is a
    // copy, so the loop below changes the local record and not the imported one.
    local->Paper = imported->Paper;
    for (auto& item : *local->Paper) {
        item.IsChange = 0;
        item.OptionName = "";
    }
    // The keys stay and only the values change: a map with the values 0 and 1 for two printers
    // ends with 1 for both. An empty map is accepted and stays empty.
    for (auto& entry : *local->UpdatePrint) {
        entry.second = 1;
    }
    YamlFileUtil::SaveYamlContentFromPath(category, target, *local);
    // Deleted only after the save has returned. If the save throws, the import file is still there
    // and the step can be run again.
    YamlFileUtil::DeleteYamlFromPath((importFolder / kUserDefinedSizeFile).string());
    return true;
}

} // namespace Tasks::Shared
