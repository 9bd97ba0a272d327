#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "Tasks/Shared/LogName.h"
#include "Tasks/Shared/YamlBounds.h"
#include "Tasks/Shared/YamlRecords.h"

namespace Tasks::Shared {

// Settings files exported from the settings window and put into the folder
// "Import" of the local folder: the checks that decide what is taken over,
// and the two take-over steps that merge into the local files instead of
// copying. Every check appends to a result list the caller owns: the file's
// name when the file reads as its record, else "false"; the caller looks for
// "false". A list must not be shared by checks running at the same time.
//
// Import files come from outside: only a regular file (not a link, folder or
// device) of at most LargestImportFile bytes is read, and any other entry
// fails its check without being opened; a record whose lists hold more entries
// than the window lets a user make (YamlBounds) fails its check too. Reads of the import and target files
// are logged under the category by the YAML store.
class CheckAndUpdateImportYaml
{
  public:
    using CheckResults = std::vector<std::string>;

    // The bound of every settings file the YAML store reads.
    static constexpr std::uintmax_t LargestImportFile = YamlBounds::LargestFile;

    // "PrintSettingYamlFile.yml"; also gives the record read.
    static std::optional<PrintSettingYamlFile>
    CheckPrintSettingYamlFile(LogName category, const std::filesystem::path& importFolder,
                              CheckResults& results);
    // "UserDefinedSizeYamlFile.yml" when isCheck (the printer takes custom
    // sizes); appends nothing otherwise.
    static void CheckUserDefinedSizeYamlFile(LogName category, const std::filesystem::path& importFolder,
                                             bool isCheck, CheckResults& results);
    // "UserDefinedColorYamlFile.yml".
    static void CheckUserDefinedColorYamlFile(LogName category, const std::filesystem::path& importFolder,
                                              CheckResults& results);
    // "WatermarkSampleFileJP.yml" and "WatermarkSampleFileOther.yml": one
    // "false" when either is missing, else one entry for each, JP first.
    static void CheckWatermarkFile(LogName category, const std::filesystem::path& importFolder,
                                   CheckResults& results);
    // The profiles of the model kind (the imported print settings' ModelFlag):
    // 1 "InkjetPrintProfiles.yml", 2 "ColorLaserPrintProfiles.yml", any other
    // value "MonoLaserPrintProfiles.yml".
    static void CheckAllPrintProfiles(LogName category, const std::filesystem::path& importFolder,
                                      CheckResults& results, int32_t modelKind);

    // Copies the window values of the imported print settings (PageFontName,
    // PageFontColor, PageBackgroudColor, PageCustomWatermarkSettingsFirst,
    // PageCustomWatermarkSettingsOther; empty when missing) into the target
    // folder's printerBaseName + "OnlyUISettingYamlFile.yml" and sets its
    // PaperSizeSelectedIndex and FitToPaperSizeSelectedIndex to -1. False,
    // after a log record, with nothing written when either file does not read
    // or the base name is not a plain file name. Write errors are thrown.
    static bool UpdateOnlyUISettingYamlFile(LogName category, const std::filesystem::path& importFolder,
                                            const std::filesystem::path& targetFolder,
                                            const std::string& printerBaseName);

    // The imported sizes replace the local ones: the target folder's
    // "UserDefinedSizeYamlFile.yml" takes the imported Paper list (each item
    // with IsChange 0 and an empty OptionName) and marks every printer of its
    // UpdatePrint map with 1; its CustomDefinedPaperSizeCount stays. The
    // import copy is then deleted. False, after a log record, with both files
    // left as they are when the imported file has no Paper list or the local
    // one no UpdatePrint map (or either does not read). Write errors are thrown.
    static bool UpdateUserDefinedSizeYamlFile(LogName category, const std::filesystem::path& importFolder,
                                              const std::filesystem::path& targetFolder);
};

} // namespace Tasks::Shared
