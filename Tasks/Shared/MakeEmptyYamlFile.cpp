/*
 * Keeps one refresh mark per printer in the shared file of user-defined sizes.
 * MakeEmptyUserDefinedSizeYamlFile enters a printer by reading the whole record, adding the mark
 * and saving it all under one lock; IsUpdatePrint later reads the mark back. Neither lets a
 * standard exception reach its caller: the first logs it, the second answers true.
 */
#include "Tasks/Shared/MakeEmptyYamlFile.h"

#include <filesystem>
#include <stdexcept>

#include "Tasks/Shared/DebugUtil.h"
#include "Tasks/Shared/YamlFileUtil.h"
#include "Tasks/Shared/YamlRecords.h"

namespace Tasks::Shared {
namespace {

constexpr const char* kUserDefinedSizeFile = "UserDefinedSizeYamlFile.yml";

} // namespace

std::string MakeEmptyYamlFile::customPaperYamlFile()
{
    return YamlFileUtil::GetYamlPath(kUserDefinedSizeFile);
}

void MakeEmptyYamlFile::MakeEmptyUserDefinedSizeYamlFile(LogName category, const std::string& printerBaseName)
{
    try {
        const std::string path = customPaperYamlFile();
        // The settings window changes the same file: hold it from the look
        // at it to the write, so that neither change is lost and a file made
        // meanwhile is never replaced by an empty one.
        YamlFileUtil::UpdateLock lock(category, path);
        UserDefinedSizeYamlFile record;
        if (!std::filesystem::exists(path)) {
            // Makes the map present but empty, which differs from a record that has no Paper at
            // all.
            record.Paper.emplace();
            record.CustomDefinedPaperSizeCount = 1;
            record.UpdatePrint.emplace();
            // A new file holds no sizes, so this printer has nothing to refresh and starts at 0.
            record.UpdatePrint->insert({printerBaseName, 0});
        } else {
            auto read = DeserializeYaml<UserDefinedSizeYamlFile>(
                YamlFileUtil::GetYamlContentFromPath(LogName::NOTOUTPUT, path));
            // Both checks throw to the handler below and so skip the save, leaving the file as it
            // was.
            if (!read) {
                throw std::runtime_error(std::string(kUserDefinedSizeFile) + " holds no record");
            }
            if (!read->UpdatePrint) {
                throw std::runtime_error(std::string(kUserDefinedSizeFile) + " has no UpdatePrint map");
            }
            record = std::move(*read);
            // The file may already hold sizes this printer has not taken over, hence 1. A printer
            // listed at 0 keeps its 0.
            record.UpdatePrint->insert({printerBaseName, 1}); // an existing entry stays
        }
        // Reached on both paths, so the file is written even when the printer was already listed.
        YamlFileUtil::SaveYamlContentFromPath(category, path, record);
    } catch (const std::exception& e) {
        DebugUtil::GetInstance().WriteTextLogs(category, "MakeEmptyYamlFile.MakeEmptyUserDefinedSizeYamlFile",
                                               std::string("exception:") + e.what());
    }
}

bool MakeEmptyYamlFile::IsUpdatePrint(const std::string& printerBaseName)
{
    try {
        const auto record = DeserializeYaml<UserDefinedSizeYamlFile>(
            YamlFileUtil::GetYamlContentFromPath(LogName::NOTOUTPUT, customPaperYamlFile()));
        if (!record || !record->UpdatePrint) {
            return true;
        }
        const auto found = record->UpdatePrint->find(printerBaseName);
        // Only an entry with a value other than 1 gives false; an unlisted printer counts as
        // needing a refresh.
        return found == record->UpdatePrint->end() || found->second == 1;
    } catch (const std::exception&) {
        return true;
    }
}

} // namespace Tasks::Shared
