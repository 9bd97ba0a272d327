/*
 * Compares the titles of the user-defined paper sizes with the printer's form names and marks the
 * printer for an update when one has no form. The check reads the file without the lock; only the
 * marking takes the lock, and it reads the file again so that it changes the current content and
 * not the earlier copy. An exception on either path is logged and gives false, so false does not
 * prove that the mark was written.
 */
#include "Tasks/Constraints/OsFormsCheck.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <vector>

#include "Tasks/Constraints/RegisteredPaperSizeInWin.h"
#include "Tasks/Shared/DebugUtil.h"
#include "Tasks/Shared/YamlFileUtil.h"
#include "Tasks/Shared/YamlRecords.h"

namespace Tasks {

using Shared::DebugUtil;
using Shared::LogName;
using Shared::UserDefinedSizeYamlFile;
using Shared::YamlFileUtil;

namespace {

constexpr const char* FunctionName = "PrintSupportExtensionBackGroundTask.CheckOsFormsUpdate";
constexpr const char* UserDefinedSizeFileName = "UserDefinedSizeYamlFile.yml";

bool HasSizes(const std::optional<UserDefinedSizeYamlFile>& record)
{
    return record && record->Paper && !record->Paper->empty();
}

bool EverySizeHasItsForm(const UserDefinedSizeYamlFile& record, const std::vector<std::string>& forms)
{
    // A size without a title counts as having no form. Paper must be present, which HasSizes
    // establishes for the caller.
    return std::all_of(record.Paper->begin(), record.Paper->end(), [&](const auto& paper) {
        return paper.Title && std::find(forms.begin(), forms.end(), *paper.Title) != forms.end();
    });
}

// Sets the printer's UpdatePrint entry to 1, reading and writing the file
// under its update lock. A file that no longer reads is left alone.
void MarkForUpdate(LogName category, const std::string& path, const std::string& printerName)
{
    const YamlFileUtil::UpdateLock lock(category, path);
    std::optional<UserDefinedSizeYamlFile> record =
        YamlFileUtil::GetYamlContentFromPath<UserDefinedSizeYamlFile>(category, path);
    if (!record) {
        DebugUtil::GetInstance().WriteTextLogs(
            category, FunctionName, std::string(UserDefinedSizeFileName) + " is gone, nothing marked");
        return;
    }
    // The map can be absent from the file and has to exist before it is indexed. Entries of other
    // printers are kept.
    if (!record->UpdatePrint) {
        record->UpdatePrint.emplace();
    }
    (*record->UpdatePrint)[printerName] = 1;
    YamlFileUtil::SaveYamlContentFromPath(category, path, *record);
}

} // namespace

bool CheckOsFormsUpdate(const std::string& validPrinterName)
{
    DebugUtil& log = DebugUtil::GetInstance();
    const LogName category =
        log.IsOutputLogFile(LogName::CHANGEPRINTERQUEUE) ? LogName::CHANGEPRINTERQUEUE : LogName::NOTOUTPUT;
    try {
        // The forms are asked for only when there are sizes to look up: asking
        // loads the platform's library.
        const std::string path = YamlFileUtil::GetYamlPath(UserDefinedSizeFileName);
        const std::optional<UserDefinedSizeYamlFile> record =
            YamlFileUtil::GetYamlContentFromPath<UserDefinedSizeYamlFile>(category, path);
        // The order matters: the record is dereferenced only after HasSizes has found it filled.
        if (!HasSizes(record) ||
            EverySizeHasItsForm(*record, RegisteredPaperSizeInWin::GetFormPaperNames(validPrinterName, category))) {
            return true;
        }
        log.WriteTextLogs(category, FunctionName, "Failed to update the OS Forms");
        MarkForUpdate(category, path, validPrinterName);
    } catch (const std::exception& e) {
        log.WriteTextLogs(category, FunctionName, std::string("exception:") + e.what());
    }
    return false;
}

} // namespace Tasks
