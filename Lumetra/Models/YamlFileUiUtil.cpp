#include "Lumetra/Models/YamlFileUiUtil.h"

#include <stdexcept>

#include "Lumetra/ViewModels/SettingActivatedMainPageViewModel.h"
#include "Platform/Storage/AppData.h"

namespace Lumetra::Models {

namespace {

struct KeyedFile
{
    std::string_view Key;
    std::string_view FileName;
};

constexpr KeyedFile kKeyedFiles[] = {
    {"JobNUpAllDocumentsContiguously", "MultiplePageYamlFile.yml"},
    {"JobDuplexBooklet", "DuplexBookletYamlFile.yml"},
    {"OnlyUISettings", "OnlyUISettingYamlFile.yml"},
};

std::string PrinterFileName(std::string_view fileName)
{
    return Platform::Storage::FileNameSafe(ViewModels::SettingActivatedMainPageViewModel::SavePrinterName()) +
           std::string(fileName);
}

} // namespace

std::optional<std::string> YamlFileUiUtil::FileNameOfKey(const std::string& key)
{
    for (const auto& row : kKeyedFiles) {
        if (row.Key == key) {
            return std::string(row.FileName);
        }
    }
    return std::nullopt;
}

std::string YamlFileUiUtil::GetYamlPath(const std::string& key)
{
    const auto fileName = FileNameOfKey(key);
    if (!fileName) {
        throw std::invalid_argument("YamlFileUiUtil: no settings file for the key \"" + key + "\"");
    }
    return Tasks::Shared::YamlFileUtil::GetYamlPath(PrinterFileName(*fileName));
}

DuplexBookletYamlFile
YamlFileUiUtil::MakeDuplexBookletRecord(int duplexInitIndex,
                                        const std::optional<std::string>& bookletInitOption)
{
    DuplexBookletYamlFile record;
    record.DuplexIndex =
        Tasks::Shared::YamlIntegerMap{{"Duplex", duplexInitIndex == -1 ? 0 : duplexInitIndex}};
    record.Booklet = Tasks::Shared::YamlStringMap{{"Booklet", bookletInitOption.value_or("Booklet")}};
    return record;
}

const std::string& YamlFileAddress::WATERMARKYAMLFILEADDRESS()
{
    // Computed once, for the printer of the window.
    static const std::string address =
        Tasks::Shared::YamlFileUtil::GetYamlPath(PrinterFileName("WatermarkYamlFile.yml"));
    return address;
}

} // namespace Lumetra::Models
