// The colour of a text watermark, chosen from the user's colour list.

#include "Lumetra/Base/Strings.h"
#include "Lumetra/Base/UiLog.h"
#include "Lumetra/Models/BasicFeatureModels.h"
#include "Lumetra/Models/ControlModelTicket.h"
#include "Lumetra/Models/Exclusive.h"
#include "Lumetra/Models/PrintTicket.h"
#include "Lumetra/Models/WatermarkEditModels.h"
#include "Lumetra/Models/WatermarkList.h"
#include "Lumetra/Models/WatermarkPreview.h"
#include "Lumetra/Models/YamlFileUiUtil.h"
#include "Tasks/Shared/YamlFileUtil.h"

namespace Lumetra::Models {

namespace {

// Reads the colour file afresh on each call, so InitModel and SetPropertyByDependFeature each see
// its content at that moment. Both callers treat a missing result and a file without Colors alike,
// as no colours.
std::optional<Tasks::Shared::UserDefinedColorYamlFile> ReadColorFile()
{
    return YamlFileUiUtil::GetYamlContentFromPath<Tasks::Shared::UserDefinedColorYamlFile>(
        Tasks::Shared::YamlFileUtil::GetYamlPath("UserDefinedColorYamlFile.yml"));
}

} // namespace

void WatermarkFontColor::InitModel(Base::ViewModel::IViewModel* viewModel)
{
    ViewModelIns = viewModel;
    auto& ticket = PrintTicket::GetInstance();
    // The ticket may not yet carry a value for this parameter. It is then seeded with the default
    // text, but only where the ticket has the PageWatermark feature; without that feature the
    // model is marked unsupported and its options are not rebuilt.
    if (!ticket.GetParamInitializer(Featurename, XmlNamespace)) {
        if (!ticket.GetFeature("PageWatermark", PskNamespace())) {
            SupportFeature = false;
            return;
        }
        ticket.SetParameterInitializer(Featurename, XmlNamespace, ticket.GetDefaultParamText(Featurename));
    }
    SupportFeature = true;
    const bool isInk = ticket.IsInkModel();
    LocalizedFeatureName = Base::Model::LocalizedTitleOf(Featurename, isInk);
    YamlFileUiUtil::SetSampleColorName();
    std::vector<LocalizedPrintTicketOption> options;
    if (const auto file = ReadColorFile(); file && file->Colors) {
        for (const auto& color : *file->Colors) {
            // The colour's name serves as both the option's name and its shown text, and a missing
            // name becomes empty text. One option is made per colour, with none skipped, so an
            // option's position equals the colour's position in the file.
            LocalizedPrintTicketOption option(color.ColorName.value_or(""), isInk);
            option.DisplayName(color.ColorName.value_or(""));
            option.FontColor = color.ColorInt;
            options.push_back(std::move(option));
        }
    }
    ReplaceOptions(std::move(options));
    // CreateSelectedOption takes the front of m_options, so the options have to be replaced before
    // this call.
    SelectedOption = CreateSelectedOption();
    DefaultOption = ticket.GetDefaultOption(Featurename);
}

std::optional<LocalizedPrintTicketOption> WatermarkFontColor::CreateSelectedOption()
{
    if (m_options.empty()) {
        return std::nullopt;
    }
    return m_options.front();
}

// Puts the colour into the selected watermark's working record; without a list model or a selected
// record it does nothing. SetWartermark throws for an unknown id, and the check on the record
// rules that out here.
void WatermarkFontColor::WriteColorToRecord(const LocalizedPrintTicketOption& option)
{
    auto* list = _selectedWatermarkModel;
    if (list == nullptr) {
        return;
    }
    const auto id = list->SelectedId();
    auto* record = list->SelectedRecord();
    if (!id || record == nullptr) {
        return;
    }
    auto entry = option;
    const std::string color = std::to_string(entry.FontColor);
    list->SetWartermark(*id, WartermarkSetting::ChooseColor, color);
    // Only a record with an empty LangKey takes the colour's name. In the others ChooseColorName
    // is a key for LoadString, which a shown name would overwrite.
    if (record->LangKey.value_or("").empty()) {
        list->SetWartermark(*id, WartermarkSetting::ChooseColorName, entry.DisplayName());
        list->UpdateWartermarkSettings(*id, WartermarkSetting::ChooseColorName, entry.DisplayName());
    }
    list->UpdateWartermarkSettings(*id, WartermarkSetting::ChooseColor, color);
}

// Applies a choice made by position. An index outside the list changes no selection. An option
// that has a SrcOption goes through ResolveSelection, and any other is written to the watermark
// record.
Base::Task<> WatermarkFontColor::ChangeOption(int index, bool isExclusiveDetach)
{
    LookUpMissingDependModels(*this);
    if (index < 0 || index >= static_cast<int>(m_options.size())) {
        co_return;
    }
    const auto option = m_options[static_cast<std::size_t>(index)];
    SelectedOption = option;
    if (option.SrcOption()) {
        co_await ResolveSelection(isExclusiveDetach);
        co_return;
    }
    // A colour of the user's list: the record takes it; the ticket does not.
    WriteColorToRecord(option);
    if (ViewModelIns) {
        ViewModelIns->ChangeOptionNoticeFromModel();
        ViewModelIns->ChangePrintProfileNoticeFromModel();
    }
    // The preview follows last, when the record already holds the new colour.
    LetModelsFollow(_watermarkPreviewTextModel);
}

// Accepts either a whole option or an option's name. Unlike the list branch of ChangeOption, it
// also writes the chosen name to the ticket.
void WatermarkFontColor::SetOption(const std::any& option)
{
    constexpr const char* log = "WatermarkFontColor.SetOption";
    Base::LogUi(log,
                Featurename + ":" + (SelectedOption ? SelectedOption->Name() : std::string()) + " start");
    LookUpMissingDependModels(*this);
    std::optional<LocalizedPrintTicketOption> chosen;
    // The pointer form of any_cast gives null on another type instead of throwing. The match is
    // exact, so a name has to arrive as std::string; a plain character literal would end in the
    // last branch.
    if (const auto* entry = std::any_cast<LocalizedPrintTicketOption>(&option)) {
        chosen = *entry;
    } else if (const auto* name = std::any_cast<std::string>(&option)) {
        chosen = FindOption(*name);
    } else {
        Base::LogUi(log, Featurename + ":null end");
        return;
    }
    // A name that FindOption does not know leaves selection, ticket and record as they were,
    // though the preview still follows.
    if (chosen) {
        SelectedOption = chosen;
        PrintTicket::GetInstance().SetParameterInitializer(Featurename, XmlNamespace, chosen->Name());
        if (ViewModelIns) {
            ViewModelIns->ChangeOptionNoticeFromModel();
            ViewModelIns->ChangePrintProfileNoticeFromModel();
        }
        WriteColorToRecord(*chosen);
    }
    LetModelsFollow(_watermarkPreviewTextModel);
    Base::LogUi(log, Featurename + ":" + (SelectedOption ? SelectedOption->Name() : std::string()) + " end");
}

void WatermarkFontColor::SetDependFunc()
{
    LookUpDependModelsAndFollow(*this, _outputColorModel, _selectedWatermarkModel, _watermarkPreviewTextModel,
                                _watermarkStyleModel);
}

bool WatermarkFontColor::IsNullDependModels() const
{
    return IsAnyDependModelNull(_outputColorModel, _selectedWatermarkModel, _watermarkPreviewTextModel,
                                _watermarkStyleModel);
}

// Brings the colour box into line with the selected watermark: first the index of its colour, then
// visibility, then whether it can be used.
void WatermarkFontColor::SetPropertyByDependFeature()
{
    if (!SupportFeature) {
        return;
    }
    // The code below dereferences the list and style models without a test, so it must not be
    // reached while they are missing.
    if (LookUpMissingDependModels(*this)) {
        return;
    }
    auto* box = WatermarkViewModelOf(ViewModelIns);
    auto* record = _selectedWatermarkModel->SelectedRecord();
    bool matched = false;
    if (!SelectedWatermark::SaveWatermark().empty() && record != nullptr && !m_options.empty()) {
        const bool isSample = !record->LangKey.value_or("").empty();
        // A record with a LangKey stores a resource key, so its text is loaded before it is
        // compared with the names in the file. A user's own record stores the name itself.
        const std::string sought =
            isSample ? Base::LoadString("PageFontColor", record->ChooseColorName.value_or(""))
                     : record->ChooseColorName.value_or("");
        // Stays 0 when nothing matches, which shows the first colour.
        int index = 0;
        if (const auto file = ReadColorFile(); file && file->Colors) {
            for (std::size_t i = 0; i < file->Colors->size(); ++i) {
                const auto& color = (*file->Colors)[i];
                // Number and name must both agree. A record with "255" and "Sea" passes over an
                // entry 255 named "Sky" and stops at the entry 255 named "Sea".
                if (std::to_string(color.ColorInt) == record->ChooseColor.value_or("") &&
                    color.ColorName.value_or("") == sought) {
                    index = static_cast<int>(i);
                    matched = true;
                    break;
                }
            }
        }
        if (box) {
            box->ChangeSelectedIndex(index);
            box->OptionSelectedChanged();
        }
    } else if (_watermarkPreviewTextModel) {
        _watermarkPreviewTextModel->SetPreviewFontColor(0);
    }
    // The colour matters only for a text watermark on a printer with more than one output colour.
    // Otherwise the box is hidden and its enabled state is left untouched.
    if (HasSingleOutputColor() || !_watermarkStyleModel->IsUseTextSelected()) {
        SetViewModelVisible(ViewModelIns, false);
        return;
    }
    SetViewModelVisible(ViewModelIns, true);
    if (_selectedWatermarkModel->IsSelectedEditable()) {
        if (m_options.empty()) {
            if (ViewModelIns) {
                ViewModelIns->ChangeEnableProperty(false);
            }
            if (box) {
                box->ChangeButtonIsEnable(record != nullptr && record->DeleteFlag == 1);
            }
        } else {
            // Without a match the selection falls back to the first colour, in step with the index
            // 0 given to the box above.
            if (!matched) {
                SelectedOption = m_options.front();
            }
            if (ViewModelIns) {
                ViewModelIns->ChangeEnableProperty(true);
            }
            if (box) {
                box->ChangeButtonIsEnable(true);
            }
        }
    } else {
        if (ViewModelIns) {
            ViewModelIns->ChangeEnableProperty(false);
        }
        if (box) {
            box->ChangeButtonIsEnable(false);
        }
    }
}

} // namespace Lumetra::Models
