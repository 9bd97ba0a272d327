#include "Lumetra/Models/YamlFileUiUtil.h"

#include <stdexcept>

#include "Lumetra/Base/Strings.h"
#include "Lumetra/Models/PrinterInfo.h"
#include "Platform/Text/FontCatalog.h"
#include "Tasks/Shared/Localization.h"
#include "Tasks/Shared/RegionToLanguage.h"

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

void YamlFileUiUtil::CreateWatermarkYamlFile(const std::string& path)
{
    Tasks::Shared::WatermarkYamlItem item;
    item.LangKey = "None";
    item.WatermarkStyle = "Use Text";
    item.Title = "";
    item.Text = "";
    item.Font = "";
    item.Style = "Regular";
    item.ChooseColor = "12566463"; // BFBFBF
    item.ChooseColorName = "LightGray";
    item.FileAddress = "空欄";
    item.GuidFileName = "";
    item.AutomaticallyCentered = "Off";
    Tasks::Shared::WatermarkYamlFile file;
    file.Watermark = std::vector<Tasks::Shared::WatermarkYamlItem>{item};
    SaveYamlContentFromPath(path, file);
}

void YamlFileUiUtil::CreateUserDefinedColorYamlFile(const std::string& path)
{
    Tasks::Shared::UserDefinedColorYamlFile file;
    file.Colors = std::vector<Tasks::Shared::CustomDefinedColorYamlItem>{};
    SaveYamlContentFromPath(path, file);
}

void YamlFileUiUtil::CreateUserDefinedSizeYamlFile(const std::string& path)
{
    Tasks::Shared::UserDefinedSizeYamlFile file;
    file.Paper = std::vector<Tasks::Shared::UserDefinedPaperYamlItem>{};
    file.CustomDefinedPaperSizeCount = 1;
    file.UpdatePrint = Tasks::Shared::YamlIntegerMap{{PrinterInfo::GetInstance().ValidPrinterName(), 0}};
    SaveYamlContentFromPath(path, file);
}

void YamlFileUiUtil::CreatFontNameYamlFile(const std::string& path,
                                           std::shared_ptr<const Platform::Fonts::Catalog> catalog,
                                           std::optional<std::string> shownRegion)
{
    const std::string region =
        shownRegion ? *shownRegion : Tasks::Shared::Localization::GetInstance().GetCountryRegion();
    const auto& table = Tasks::Shared::RegionToLanguage().GetRegionToLanguage();
    const auto language = table.find(region);
    const std::string displayLanguage = language == table.end() ? std::string("en-US") : language->second;
    if (!catalog) {
        catalog = Platform::Fonts::Catalog::System();
    }
    Tasks::Shared::YamlStringMap names;
    for (std::size_t index = 0; index < catalog->FamilyCount(); ++index) {
        const auto& familyNames = catalog->FamilyAt(index).Names();
        const auto english = familyNames.Find("en-us");
        const std::string englishName = familyNames.StringAt(english.value_or(0));
        if (englishName.ends_with(".tmp")) {
            continue;
        }
        std::string localized = englishName;
        if (displayLanguage != "en-us") {
            if (const auto found = familyNames.Find(displayLanguage)) {
                localized = familyNames.StringAt(*found);
            }
        }
        names[englishName] = localized;
    }
    Tasks::Shared::FontNameYamlFile file;
    file.OsRegion = region;
    file.FontName = std::move(names);
    SaveYamlContentFromPath(path, file);
}

void YamlFileUiUtil::SetSampleColorName()
{
    const std::string path = Tasks::Shared::YamlFileUtil::GetYamlPath("UserDefinedColorYamlFile.yml");
    auto file = GetYamlContentFromPath<Tasks::Shared::UserDefinedColorYamlFile>(path);
    if (!file) {
        CreateUserDefinedColorYamlFile(path);
        return;
    }
    if (!file->Colors || file->Colors->empty() || file->Colors->front().ColorName.value_or("") != "") {
        return;
    }
    for (auto& color : *file->Colors) {
        if (color.LangKey && !color.LangKey->empty()) {
            color.ColorName = Base::LoadString("PageFontColor", *color.LangKey);
        }
    }
    SaveYamlContentFromPath(path, *file);
}

const std::string& YamlFileAddress::WATERMARKYAMLFILEADDRESS()
{
    // Computed once, for the printer of the window.
    static const std::string address =
        Tasks::Shared::YamlFileUtil::GetYamlPath(PrinterFileName("WatermarkYamlFile.yml"));
    return address;
}

} // namespace Lumetra::Models
