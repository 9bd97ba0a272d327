/*
 * Carries print settings between the option models of the window and YAML files, most of them
 * named after the printer. SaveDataToYaml and GetDataFromYaml turn a key into a path, take the
 * update lock on it and branch on the key: saving builds a record from the models and the print
 * ticket, loading applies a record to them. Failures under the lock are logged and not passed on.
 * The models come from ServiceLocator and may be absent, so each is checked before use. The Create
 * methods write starting files, and SetSampleColorName fills in missing colour names.
 */
#include "Lumetra/Models/YamlFileUiUtil.h"

#include <stdexcept>

#include "Lumetra/Base/Strings.h"
#include "Lumetra/Base/UiLog.h"
#include "Lumetra/Models/BaseComboBoxModel.h"
#include "Lumetra/Models/DuplexBookletModels.h"
#include "Lumetra/Models/LayoutModelSupport.h"
#include "Lumetra/Models/MultiplePageModels.h"
#include "Lumetra/Models/OutputOptionModels.h"
#include "Lumetra/Models/PrintProfiles.h"
#include "Lumetra/Models/PrintTicket.h"
#include "Lumetra/Models/PrinterInfo.h"
#include "Lumetra/Models/ServiceLocator.h"
#include "Platform/Printing/PrintTicketFeature.h"
#include "Platform/Printing/PrintTicketOption.h"
#include "Platform/Text/FontCatalog.h"
#include "Tasks/Shared/Localization.h"
#include "Tasks/Shared/RegionToLanguage.h"

#include "Lumetra/ViewModels/SettingActivatedMainPageState.h"
#include "Platform/Storage/AppData.h"

namespace Lumetra::Models {

namespace {

struct KeyedFile
{
    std::string_view Key;
    std::string_view FileName;
};

// SaveDataToYaml and GetDataFromYaml test for the first two keys and treat what remains as
// "OnlyUISettings". A new row here therefore needs a branch of its own in both, or its file would
// get the wrong record.
constexpr KeyedFile kKeyedFiles[] = {
    {"JobNUpAllDocumentsContiguously", "MultiplePageYamlFile.yml"},
    {"JobDuplexBooklet", "DuplexBookletYamlFile.yml"},
    {"OnlyUISettings", "OnlyUISettingYamlFile.yml"},
};

// Puts the printer's name, passed through FileNameSafe, directly in front of the file name, so
// that printers do not share a settings file.
std::string PrinterFileName(std::string_view fileName)
{
    return Platform::Storage::FileNameSafe(ViewModels::SettingActivatedMainPageState::SavePrinterName()) +
           std::string(fileName);
}

// A missing map and a missing key both give an empty text, which callers cannot tell from a stored
// empty one.
std::string MapValue(const std::optional<Tasks::Shared::YamlStringMap>& map, const std::string& key)
{
    return map && map->contains(key) ? map->at(key) : std::string();
}

// The position of the selected user-defined size of a paper model in the
// user-defined size file; -1 for a standard size or without a model.
std::int32_t UserDefinedSizeIndex(const std::string& keyword)
{
    auto* model =
        dynamic_cast<Base::Model::BaseSelectionModel*>(ServiceLocator::GetControlInterfaceService(keyword));
    // An option with a source option comes from the ticket and is therefore a standard size; a
    // user-defined one has none.
    if (!model || !model->SupportFeature || !model->SelectedOption || model->SelectedOption->SrcOption()) {
        return -1;
    }
    // This path carries no printer prefix, unlike those from YamlFileUiUtil::GetYamlPath.
    const auto file = YamlFileUiUtil::GetYamlContentFromPath<Tasks::Shared::UserDefinedSizeYamlFile>(
        Tasks::Shared::YamlFileUtil::GetYamlPath("UserDefinedSizeYamlFile.yml"));
    if (!file || !file->Paper) {
        return -1;
    }
    auto selected = *model->SelectedOption;
    const std::string title = selected.DisplayName();
    for (std::size_t i = 0; i < file->Paper->size(); ++i) {
        // Sizes are matched by title, and the first match wins: with the titles "A", "B", "C" and
        // "B" selected the result is 1. A size without a title compares as an empty text.
        if ((*file->Paper)[i].Title.value_or(std::string()) == title) {
            return static_cast<std::int32_t>(i);
        }
    }
    return -1;
}

} // namespace

// Gives nullopt for an unknown key. Saving and loading take that as nothing to do, whereas
// GetYamlPath throws, so they ask here before they ask for the path.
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

// Each map gets one entry, under the key that GetMultiplePageYaml looks up; the two must change
// together. A model that is absent is stored as an empty text.
MultiplePageYamlFile YamlFileUiUtil::MakeMultiplePageRecord()
{
    auto* multiplePage = ServiceLocator::Instance().GetService<MultiplePage>();
    auto* direction = ServiceLocator::Instance().GetService<NUpPresentationDirection>();
    auto* border = ServiceLocator::Instance().GetService<BorderLine>();
    auto* cutout = ServiceLocator::Instance().GetService<PrintCutoutLine>();
    (void)multiplePage;

    std::string layout;
    auto& ticket = PrintTicket::GetInstance();
    const auto poster = ticket.GetFeature("PagePoster", PskNamespace());
    const auto posterOption = poster ? poster->GetSelectedOption() : nullptr;
    // One stored entry serves two ticket features. "SheetsPerPage1" means no poster, so the
    // multiple-page choice is stored; any other poster option is stored under its own name, such
    // as "SheetsPerPage4". Without a selected poster option the layout stays empty.
    if (posterOption && posterOption->Name() == "SheetsPerPage1") {
        layout = TicketSelectedDisplayName(MultiplePage::Featurename, PskNamespace());
    } else if (posterOption) {
        layout = posterOption->Name();
    }
    std::string cutoutName;
    if (cutout && cutout->SelectedOption) {
        // The name follows the state of the check box and not SelectedOption, which only has to be
        // there.
        const auto option = cutout->IsCheckedToOption(cutout->IsChecked());
        cutoutName = option && option->SrcOption() ? option->SrcOption()->Name() : std::string();
    }
    MultiplePageYamlFile record;
    record.MultiplePage = Tasks::Shared::YamlStringMap{{"JobMultiplePage", layout}};
    record.NUpPresentationDirection = Tasks::Shared::YamlStringMap{
        {"JobNUpPresentationDirection", direction ? SelectedName(direction->SelectedOption) : ""}};
    record.BorderLine =
        Tasks::Shared::YamlStringMap{{"PageBorderLine", border ? SelectedName(border->SelectedOption) : ""}};
    record.PrintCutoutLine = Tasks::Shared::YamlStringMap{{"PagePrintCutOutLine", cutoutName}};
    return record;
}

// Saving replaces the whole file, so the earlier one is read first and the values not decided here
// are copied over. SaveDataToYaml calls this under its lock, which keeps another save from coming
// between that read and the write. It also changes a model: the print-profile list receives the
// tab setting when it had none.
Tasks::Shared::OnlyUISettingYamlFile YamlFileUiUtil::MakeOnlyUISettingRecord()
{
    const auto previous =
        GetYamlContentFromPath<Tasks::Shared::OnlyUISettingYamlFile>(GetYamlPath("OnlyUISettings"));
    Tasks::Shared::OnlyUISettingYamlFile record;
    // The print-profile list keeps the tab setting; until it has one, the stored
    // choice stands, else the home region decides, and the list keeps that.
    const bool isJapan = Tasks::Shared::Localization::GetInstance().GetCountryRegion() == "JP";
    if (auto* profiles = ServiceLocator::Instance().GetService<PrintProfiles>()) {
        if (!profiles->AlwaysShowPrintProfileTabFirst) {
            profiles->AlwaysShowPrintProfileTabFirst =
                previous ? previous->AlwaysShowPrintProfilesTabFirst : isJapan;
        }
        record.AlwaysShowPrintProfilesTabFirst = *profiles->AlwaysShowPrintProfileTabFirst;
    } else {
        record.AlwaysShowPrintProfilesTabFirst = previous ? previous->AlwaysShowPrintProfilesTabFirst : isJapan;
    }
    record.PaperSizeSelectedIndex = UserDefinedSizeIndex("PageMediaSize");
    record.FitToPaperSizeSelectedIndex = UserDefinedSizeIndex("PageFitMediaSize");
    // Keeps the field as it was, even if unset; without an earlier file it becomes an empty text.
    const auto carried = [&](std::optional<std::string> Tasks::Shared::OnlyUISettingYamlFile::*field) {
        return previous ? (*previous).*field : std::optional<std::string>(std::string());
    };
    record.PageFontName = carried(&Tasks::Shared::OnlyUISettingYamlFile::PageFontName);
    record.PageFontColor = carried(&Tasks::Shared::OnlyUISettingYamlFile::PageFontColor);
    record.PageBackgroudColor = carried(&Tasks::Shared::OnlyUISettingYamlFile::PageBackgroudColor);
    record.PageCustomWatermarkSettingsFirst =
        carried(&Tasks::Shared::OnlyUISettingYamlFile::PageCustomWatermarkSettingsFirst);
    record.PageCustomWatermarkSettingsOther =
        carried(&Tasks::Shared::OnlyUISettingYamlFile::PageCustomWatermarkSettingsOther);
    // Once a name is stored it is kept, so a later change of the printer's default does not
    // replace the original. The model's default is taken only while the file has none, and "ISOA4"
    // when there is no paper model either.
    if (previous && previous->OriginalDefaultPaperSize && !previous->OriginalDefaultPaperSize->empty()) {
        record.OriginalDefaultPaperSize = previous->OriginalDefaultPaperSize;
    } else if (auto* paper = ServiceLocator::GetControlInterfaceService("PageMediaSize")) {
        record.OriginalDefaultPaperSize = paper->GetDefaultOptionName();
    } else {
        record.OriginalDefaultPaperSize = "ISOA4";
    }
    return record;
}

// An unknown key is ignored, and a failed save is logged only, so the caller cannot tell whether
// the file was written.
void YamlFileUiUtil::SaveDataToYaml(const std::string& key)
{
    if (!FileNameOfKey(key)) {
        return;
    }
    const std::string path = GetYamlPath(key);
    try {
        // Held across processes, so that a second window or a running job
        // never writes between this read of the state and the write.
        Tasks::Shared::YamlFileUtil::UpdateLock lock(Tasks::Shared::LogName::USERINTERFACE, path);
        if (key == "JobNUpAllDocumentsContiguously") {
            SaveYamlContentFromPath(path, MakeMultiplePageRecord());
        } else if (key == "JobDuplexBooklet") {
            auto* bindType = ServiceLocator::Instance().GetService<DuplexBookletBindType>();
            if (!bindType) {
                return;
            }
            // -1 and an unset option mean not yet known. The defaults go into the model as well as
            // the file, and GetDuplexBookletYaml, which fills only unknown values, will not
            // replace them afterwards.
            if (bindType->DuplexInitIndex == -1) {
                bindType->DuplexInitIndex = 0;
            }
            if (!bindType->BookletInitOption) {
                bindType->BookletInitOption = "Booklet";
            }
            SaveYamlContentFromPath(
                path, MakeDuplexBookletRecord(bindType->DuplexInitIndex, bindType->BookletInitOption));
        } else {
            SaveYamlContentFromPath(path, MakeOnlyUISettingRecord());
        }
    } catch (const std::exception& error) {
        Base::LogUi("YamlFileUiUtil.SaveDataToYaml", key + " exception:" + error.what());
    }
}

// The counterpart of SaveDataToYaml, with the same keys and the same handling of errors. The
// ignore type matters for the multiple-page settings alone.
void YamlFileUiUtil::GetDataFromYaml(const std::string& key, YamlIgnoreType ignoreType)
{
    if (!FileNameOfKey(key)) {
        return;
    }
    const std::string path = GetYamlPath(key);
    try {
        // The same lock as for saving, so that a load does not run in the middle of another
        // window's save.
        Tasks::Shared::YamlFileUtil::UpdateLock lock(Tasks::Shared::LogName::USERINTERFACE, path);
        if (key == "JobNUpAllDocumentsContiguously") {
            GetMultiplePageYaml(path, ignoreType);
        } else if (key == "JobDuplexBooklet") {
            GetDuplexBookletYaml(path);
        } else {
            GetOnlyUISettingYaml(path);
        }
    } catch (const std::exception& error) {
        Base::LogUi("YamlFileUiUtil.GetDataFromYaml", key + " exception:" + error.what());
    }
}

// Applies the layout first and the direction after it, because the directions are chosen from a
// list that is renewed once the layout is in the ticket. Border and cutout line follow, each on
// its own.
void YamlFileUiUtil::GetMultiplePageYaml(const std::string& path, YamlIgnoreType ignoreType)
{
    auto* multiplePage = ServiceLocator::Instance().GetService<MultiplePage>();
    auto* direction = ServiceLocator::Instance().GetService<NUpPresentationDirection>();
    auto* border = ServiceLocator::Instance().GetService<BorderLine>();
    auto* cutout = ServiceLocator::Instance().GetService<PrintCutoutLine>();
    const auto record = GetYamlContentFromPath<MultiplePageYamlFile>(path);
    // Without a record or a supported multiple-page feature, the direction, border and cutout line
    // are not restored either.
    if (!record || !multiplePage || !multiplePage->SupportFeature) {
        return;
    }
    auto& ticket = PrintTicket::GetInstance();
    std::string v = MapValue(record->MultiplePage, "JobMultiplePage");
    auto* borderless = ServiceLocator::Instance().GetService<Borderless>();
    // A stored poster is dropped on request: "SheetsPerPage4" sets the ticket's poster back to
    // "SheetsPerPage1" and turns the layout to "1", which becomes "Normal" below. A checked
    // borderless option forces the same layout but leaves the poster feature as it is.
    if (ignoreType == YamlIgnoreType::Poster && v.starts_with("SheetsPerPage") && !v.ends_with("1")) {
        ticket.SetSelectedOption("PagePoster", PskNamespace(), "SheetsPerPage1");
        v = "1";
    } else if (borderless && borderless->SupportFeature && borderless->IsChecked()) {
        v = "1";
    }
    if (v == "1") {
        v = "Normal";
    }
    std::optional<Base::Model::LocalizedPrintTicketOption> layout;
    for (const auto& option : multiplePage->LocalizedOptions) {
        // The stored text need only be part of the option's name, and the first match wins, so the
        // order of the options counts: "2" would also be found in "12". An empty text would be
        // found in every name, hence the check.
        if (!v.empty() && option.Name().find(v) != std::string::npos) {
            layout = option;
            break;
        }
    }
    if (layout) {
        multiplePage->SelectedOption = layout;
        // The name tells which ticket feature the option belongs to: one with "Page" in it, such
        // as "SheetsPerPage4", goes to PagePoster and the others to the multiple-page feature.
        // This undoes the merging done in MakeMultiplePageRecord.
        if (layout->Name().find("Page") == std::string::npos) {
            SelectTicketOption(MultiplePage::Featurename, PskNamespace(), layout->SrcOption());
            if (direction) {
                direction->ChangeLocalizedOptions();
            }
        } else {
            SelectTicketOption("PagePoster", PskNamespace(), layout->SrcOption());
        }
        multiplePage->SetOption(*layout);
        multiplePage->SetPropertyByDependFeature();
    }

    if (direction && direction->SupportFeature) {
        std::string d = MapValue(record->NUpPresentationDirection, "JobNUpPresentationDirection");
        // A direction the current list lacks is not written to the ticket. Options() is read after
        // ChangeLocalizedOptions, so the choice below is made from the list as it then stands.
        if (!d.empty() && direction->FindOption(d)) {
            ticket.SetSelectedOption(direction->Featurename, direction->XmlNamespace, d);
        }
        direction->ChangeLocalizedOptions();
        std::optional<Base::Model::LocalizedPrintTicketOption> chosen;
        const auto& options = direction->Options();
        // With two directions left only the horizontal part of the stored name decides:
        // "RightBottom" and "BottomRight" both shrink to "Right", and the first option containing
        // it is taken. If nothing remains, none is chosen.
        if (options.size() == 2) {
            for (const char* word : {"Bottom", "Top"}) {
                if (const auto at = d.find(word); at != std::string::npos) {
                    d.erase(at, std::string_view(word).size());
                }
            }
            for (const auto& option : options) {
                if (!d.empty() && option.Name().find(d) != std::string::npos) {
                    chosen = option;
                    break;
                }
            }
        } else if (options.size() == 1) {
            // A single direction is taken whatever the file says.
            chosen = options.front();
        } else {
            chosen = direction->FindOption(d);
        }
        if (chosen) {
            // The qualified call runs the base class's SetOption, even if the direction model has
            // one of its own.
            direction->Base::Model::BaseComboBoxModel::SetOption(*chosen);
        }
        direction->SetPropertyByDependFeature();
    }

    if (border && border->SupportFeature) {
        const std::string b = MapValue(record->BorderLine, "PageBorderLine");
        // A name the model does not know leaves the selection as it is; SetPropertyByDependFeature
        // runs either way.
        if (const auto option = border->FindOption(b)) {
            border->Base::Model::BaseComboBoxModel::SetOption(*option);
        }
        border->SetPropertyByDependFeature();
    }

    if (cutout && cutout->SupportFeature) {
        const std::string c = MapValue(record->PrintCutoutLine, "PagePrintCutOutLine");
        if (cutout->FindOption(c)) {
            cutout->Base::Model::BaseCheckBoxModel::SetOption(c);
        }
        cutout->SetPropertyByDependFeature();
    }
}

void YamlFileUiUtil::GetDuplexBookletYaml(const std::string& path)
{
    auto* bindType = ServiceLocator::Instance().GetService<DuplexBookletBindType>();
    if (!bindType) {
        return;
    }
    // Only values still unknown are filled: from the file, else the ticket's
    // two-sided edge and "Booklet" (also for an entry the file lacks).
    const auto record = GetYamlContentFromPath<DuplexBookletYamlFile>(path);
    // A value already known stays, so loading a second time changes nothing.
    if (bindType->DuplexInitIndex == -1) {
        if (record && record->DuplexIndex && record->DuplexIndex->contains("Duplex")) {
            bindType->DuplexInitIndex = record->DuplexIndex->at("Duplex");
        } else {
            // Short edge gives 2. Long edge, one-sided and a ticket without the feature all give
            // 0.
            bindType->DuplexInitIndex =
                TicketSelectedName("JobDuplexAllDocumentsContiguously", PskNamespace()) == "TwoSidedShortEdge"
                    ? 2
                    : 0;
        }
    }
    if (!bindType->BookletInitOption) {
        if (record && record->Booklet && record->Booklet->contains("Booklet")) {
            bindType->BookletInitOption = record->Booklet->at("Booklet");
        } else {
            bindType->BookletInitOption = "Booklet";
        }
    }
}

void YamlFileUiUtil::GetOnlyUISettingYaml(const std::string& path)
{
    // Only the profile tab setting is read, and only while the print-profile
    // list has none: the file's, or without a file the home region's.
    const auto record = GetYamlContentFromPath<Tasks::Shared::OnlyUISettingYamlFile>(path);
    auto* profiles = ServiceLocator::Instance().GetService<PrintProfiles>();
    if (!profiles || profiles->AlwaysShowPrintProfileTabFirst) {
        return;
    }
    profiles->AlwaysShowPrintProfileTabFirst =
        record ? record->AlwaysShowPrintProfilesTabFirst
               : Tasks::Shared::Localization::GetInstance().GetCountryRegion() == "JP";
}

// Replaces unknown values by the defaults, so -1 does not reach the file: -1 with no option gives
// "Duplex" 0 and "Booklet" "Booklet".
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

// Writes a list with a single item, the "None" watermark, whose title, text and font are empty.
void YamlFileUiUtil::CreateWatermarkYamlFile(const std::string& path)
{
    Tasks::Shared::WatermarkYamlItem item;
    item.LangKey = "None";
    item.WatermarkStyle = "Use Text";
    item.Title = "";
    item.Text = "";
    item.Font = "";
    item.Style = "Regular";
    // The decimal form of the colour: 191 * 65536 + 191 * 256 + 191. The three parts are equal, so
    // their order makes no difference.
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
    // The list is set but empty; SetSampleColorName treats that like a missing list and leaves the
    // file alone.
    file.Colors = std::vector<Tasks::Shared::CustomDefinedColorYamlItem>{};
    SaveYamlContentFromPath(path, file);
}

void YamlFileUiUtil::CreateUserDefinedSizeYamlFile(const std::string& path)
{
    Tasks::Shared::UserDefinedSizeYamlFile file;
    // With no sizes in the list, UserDefinedSizeIndex finds no match and gives -1.
    file.Paper = std::vector<Tasks::Shared::UserDefinedPaperYamlItem>{};
    file.CustomDefinedPaperSizeCount = 1;
    file.UpdatePrint = Tasks::Shared::YamlIntegerMap{{PrinterInfo::GetInstance().ValidPrinterName(), 0}};
    SaveYamlContentFromPath(path, file);
}

// Stores the English name of each font family with its name in the region's language. The catalog
// and the region can be passed in; a null catalog means the system's fonts, and an unset region
// the one Localization reports.
void YamlFileUiUtil::CreatFontNameYamlFile(const std::string& path,
                                           std::shared_ptr<const Platform::Fonts::Catalog> catalog,
                                           std::optional<std::string> shownRegion)
{
    const std::string region =
        shownRegion ? *shownRegion : Tasks::Shared::Localization::GetInstance().GetCountryRegion();
    const auto& table = Tasks::Shared::RegionToLanguage().GetRegionToLanguage();
    const auto language = table.find(region);
    // A region the table does not list is shown with English names.
    const std::string displayLanguage = language == table.end() ? std::string("en-US") : language->second;
    if (!catalog) {
        catalog = Platform::Fonts::Catalog::System();
    }
    Tasks::Shared::YamlStringMap names;
    for (std::size_t index = 0; index < catalog->FamilyCount(); ++index) {
        const auto& familyNames = catalog->FamilyAt(index).Names();
        const auto english = familyNames.Find("en-us");
        // A family without an English name is entered under its first name.
        const std::string englishName = familyNames.StringAt(english.value_or(0));
        if (englishName.ends_with(".tmp")) {
            continue;
        }
        // The English name stands in when the family has none in the display language, so no entry
        // is left without a value.
        std::string localized = englishName;
        if (displayLanguage != "en-us") {
            if (const auto found = familyNames.Find(displayLanguage)) {
                localized = familyNames.StringAt(*found);
            }
        }
        // Families with the same English name share one entry, and the last one read wins.
        names[englishName] = localized;
    }
    Tasks::Shared::FontNameYamlFile file;
    file.OsRegion = region;
    file.FontName = std::move(names);
    SaveYamlContentFromPath(path, file);
}

// Gives the stored colours their display names once. The first colour stands for the whole list:
// if it already has a name, the file is not written again.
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
        // A colour without a language key keeps the name it has.
        if (color.LangKey && !color.LangKey->empty()) {
            color.ColorName = Base::LoadString("PageFontColor", *color.LangKey);
        }
    }
    SaveYamlContentFromPath(path, *file);
}

// The address is worked out at the first call and stays the same if the printer name changes
// later. The reference is valid until the program ends.
const std::string& YamlFileAddress::WATERMARKYAMLFILEADDRESS()
{
    // Computed once, for the printer of the window.
    static const std::string address =
        Tasks::Shared::YamlFileUtil::GetYamlPath(PrinterFileName("WatermarkYamlFile.yml"));
    return address;
}

} // namespace Lumetra::Models
