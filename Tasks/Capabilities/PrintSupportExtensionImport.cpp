// The extension task's take-over of a settings export that the user interface
// unpacked into the folder "Import": every file is checked against the printer
// the export was made for, and only when all checks pass are the files moved
// into the folder "yaml", the sizes merged and the watermark pictures
// replaced. One failed check discards the whole import.

#include "Tasks/Capabilities/PrintSupportExtensionBackGroundTask.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <functional>
#include <future>
#include <system_error>

#include "Platform/Storage/AppData.h"
#include "Tasks/Shared/CacheInformation.h"
#include "Tasks/Shared/CheckAndUpdateImportYaml.h"
#include "Tasks/Shared/MappedFileUtil.h"

namespace Tasks {
namespace {

namespace fs = std::filesystem;
using Shared::CheckAndUpdateImportYaml;
using CheckResults = CheckAndUpdateImportYaml::CheckResults;

constexpr const char* kFalse = "false";

// The item's own type: a link is a link, never what it leads to.
fs::file_type OwnType(const fs::path& path)
{
    std::error_code ec;
    return fs::symlink_status(path, ec).type();
}

// The settings of the exporting printer's information file, or none (logged).
std::optional<Shared::Informations> ExportingPrinterRecord(const std::string& printerBaseName,
                                                           const std::function<void(const std::string&)>& log)
{
    std::string text;
    try {
        text = Shared::MappedFileUtil::GetInformationString(printerBaseName);
    } catch (const std::exception& error) {
        log(std::string("can't get PrintDeviceInformations, exception:") + error.what());
        return std::nullopt;
    }
    if (text.empty()) {
        return std::nullopt;
    }
    try {
        return Shared::CacheInformation::ParseInformationString(text);
    } catch (const std::exception& error) {
        log(std::string("can't get PrintDeviceInformations, exception:") + error.what());
        return std::nullopt;
    }
}

} // namespace

void PrintSupportExtensionBackGroundTask::TakeOverImportedSettings(EventState& state)
{
    const fs::path localFolder = Platform::Storage::AppData::LocalFolder();
    const fs::path importFilesFolder = localFolder / "Import";
    const fs::file_type importType = OwnType(importFilesFolder);
    if (importType == fs::file_type::not_found || importType == fs::file_type::none) {
        return;
    }
    const auto log = [this](const std::string& reason) { Log(reason); };
    const auto deleteImport = [&] {
        std::error_code ec;
        fs::remove_all(importFilesFolder, ec); // a link is removed, never what it leads to
        if (ec) {
            Log("ImportFolder Delete Failed");
            Log("Exception: " + ec.message());
        }
    };
    if (importType != fs::file_type::directory) {
        Log("Exception: the import item is not a folder: " + importFilesFolder.string());
        deleteImport();
        return;
    }
    const fs::path yamlFilesFolder = localFolder / "yaml";
    CheckResults checkSuccessYmlFileList;

    const auto printSettingYamlFile = CheckAndUpdateImportYaml::CheckPrintSettingYamlFile(
        _outputLogType, importFilesFolder, checkSuccessYmlFileList);
    // The export names the printer it was made for; that name is outside data
    // and names files only in its file-name-safe form.
    std::string exportingPrinter;
    if (printSettingYamlFile.has_value()) {
        exportingPrinter = Platform::Storage::FileNameSafe(printSettingYamlFile->PrinterName.value_or(""));
        const auto settingDeviceInfo =
            exportingPrinter.empty() ? std::nullopt : ExportingPrinterRecord(exportingPrinter, log);
        if (settingDeviceInfo.has_value()) {
            // Each check fills a list of its own; the lists are joined afterwards.
            const auto run = [&](auto check) {
                return std::async(std::launch::async, [check] {
                    CheckResults results;
                    check(results);
                    return results;
                });
            };
            const Shared::LogName category = _outputLogType;
            const bool isCustomSupported = settingDeviceInfo->IsCustomSupported;
            const int32_t modelFlag = printSettingYamlFile->ModelFlag;
            std::future<CheckResults> checks[] = {
                run([=](CheckResults& r) {
                    CheckAndUpdateImportYaml::CheckUserDefinedSizeYamlFile(category, importFilesFolder,
                                                                           isCustomSupported, r);
                }),
                run([=](CheckResults& r) {
                    CheckAndUpdateImportYaml::CheckUserDefinedColorYamlFile(category, importFilesFolder, r);
                }),
                run([=](CheckResults& r) {
                    CheckAndUpdateImportYaml::CheckWatermarkFile(category, importFilesFolder, r);
                }),
                run([=](CheckResults& r) {
                    CheckAndUpdateImportYaml::CheckAllPrintProfiles(category, importFilesFolder, r,
                                                                    modelFlag);
                }),
            };
            for (auto& check : checks) {
                for (std::string& entry : check.get()) {
                    checkSuccessYmlFileList.push_back(std::move(entry));
                }
            }
        } else {
            checkSuccessYmlFileList.emplace_back(kFalse);
        }
    }

    if (std::find(checkSuccessYmlFileList.begin(), checkSuccessYmlFileList.end(), kFalse) !=
        checkSuccessYmlFileList.end()) {
        deleteImport();
        return;
    }

    fs::create_directories(yamlFilesFolder);
    for (const std::string& name : checkSuccessYmlFileList) {
        const fs::path source = Platform::Storage::ConfinedPath(importFilesFolder, name);
        if (OwnType(source) != fs::file_type::regular) {
            continue;
        }
        if (name == "UserDefinedSizeYamlFile.yml") {
            CheckAndUpdateImportYaml::UpdateUserDefinedSizeYamlFile(_outputLogType, importFilesFolder,
                                                                    yamlFilesFolder);
        } else if (name == "PrintSettingYamlFile.yml") {
            CheckAndUpdateImportYaml::UpdateOnlyUISettingYamlFile(_outputLogType, importFilesFolder,
                                                                  yamlFilesFolder, exportingPrinter);
            fs::rename(source, Platform::Storage::ConfinedPath(
                                   yamlFilesFolder, exportingPrinter + "PrintSettingYamlFile.yml"));
            state.importFlag = true;
        } else {
            fs::rename(source, Platform::Storage::ConfinedPath(yamlFilesFolder, name));
            state.importFlag = true;
        }
    }

    const fs::path importedImages = importFilesFolder / "WatermarkImage";
    if (OwnType(importedImages) == fs::file_type::directory) {
        const fs::path localImages = localFolder / "WatermarkImage";
        fs::remove_all(localImages);
        fs::rename(importedImages, localImages);
    }
}

} // namespace Tasks
