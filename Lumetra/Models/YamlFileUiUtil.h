#pragma once

// The settings window's YAML files: the per-printer files of window-only choices,
// addressed by the keyword of the feature that owns them, and typed reads and
// writes over the shared YAML store. Qt-free.

#include <memory>
#include <optional>
#include <string>

#include "Lumetra/Models/UiYamlRecords.h"
#include "Tasks/Shared/YamlFileUtil.h"

namespace Platform::Fonts {
class Catalog;
}

namespace Lumetra::Models {

class YamlFileUiUtil
{
  public:
    YamlFileUiUtil() = delete;

    // Keys and their file names ("JobNUpAllDocumentsContiguously" ->
    // "MultiplePageYamlFile.yml", "JobDuplexBooklet" -> "DuplexBookletYamlFile.yml",
    // "OnlyUISettings" -> "OnlyUISettingYamlFile.yml"); nothing for another key.
    static std::optional<std::string> FileNameOfKey(const std::string& key);

    // The keyed file of the window's printer: the YAML folder, then the printer
    // name without the characters file names do not allow, then the file name.
    // Throws std::invalid_argument for a key that names no file.
    static std::string GetYamlPath(const std::string& key);

    template <Tasks::Shared::YamlRecord T>
    static std::optional<T> GetYamlContentFromPath(const std::string& path)
    {
        return Tasks::Shared::YamlFileUtil::GetYamlContentFromPath<T>(Tasks::Shared::LogName::USERINTERFACE,
                                                                      path);
    }
    template <Tasks::Shared::YamlRecord T>
    static void SaveYamlContentFromPath(const std::string& path, const T& record)
    {
        Tasks::Shared::YamlFileUtil::SaveYamlContentFromPath(Tasks::Shared::LogName::USERINTERFACE, path,
                                                             record);
    }

    // Writes the keyed file from the models' current state (nothing for another
    // key): the multiple-page choices, the duplex and booklet bindings, or the
    // window-only settings.
    static void SaveDataToYaml(const std::string& key);
    // Applies the keyed file to the models under the file's lock. A damaged file
    // is logged and read as no file.
    static void GetDataFromYaml(const std::string& key, YamlIgnoreType ignoreType);

    // The duplex-booklet record of the binding model's values: an unset duplex
    // index (-1) is stored as 0, an absent booklet binding as "Booklet".
    static DuplexBookletYamlFile MakeDuplexBookletRecord(int duplexInitIndex,
                                                         const std::optional<std::string>& bookletInitOption);

    // The records the models' state gives (what SaveDataToYaml writes).
    static MultiplePageYamlFile MakeMultiplePageRecord();
    static Tasks::Shared::OnlyUISettingYamlFile MakeOnlyUISettingRecord();

    // The default files the settings models need before anything was saved;
    // each replaces what the file held.
    // One light-grey text watermark without a title or text.
    static void CreateWatermarkYamlFile(const std::string& path);
    // No colours.
    static void CreateUserDefinedColorYamlFile(const std::string& path);
    // No sizes, the count at 1, and the window's printer marked as current.
    static void CreateUserDefinedSizeYamlFile(const std::string& path);
    // The home region and, per font family, its English name -> its name in the
    // region's language; the system's fonts unless a catalogue is given, the
    // window's display region unless a region is given.
    static void CreatFontNameYamlFile(const std::string& path,
                                      std::shared_ptr<const Platform::Fonts::Catalog> catalog = nullptr,
                                      std::optional<std::string> region = std::nullopt);
    // Gives the built-in colours of "UserDefinedColorYamlFile.yml" their names in
    // the window's language once (while the first has none); writes the empty
    // colour file when there is none.
    static void SetSampleColorName();

  private:
    static void GetMultiplePageYaml(const std::string& path, YamlIgnoreType ignoreType);
    static void GetDuplexBookletYaml(const std::string& path);
    static void GetOnlyUISettingYaml(const std::string& path);
};

// The watermark file of the window's printer.
struct YamlFileAddress
{
    static const std::string& WATERMARKYAMLFILEADDRESS();
};

} // namespace Lumetra::Models
