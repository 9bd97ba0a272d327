/*
 * Works out what several option view models show beyond their own check box: lines for the
 * information area, print-profile entries and the captions of setting-page buttons. Most overrides
 * take the check box base class's item and change only its text or visibility, while density
 * adjustment fills its item from the model. The uneven-line members also listen on the messenger,
 * so that a change of paper size makes them send their line again. Header and footer texts are
 * loaded in NavigatedTo and read later by the item getters, so navigation has to come first. The
 * last-used colour button name is static state shared by all callers and guarded by a mutex.
 */
#include "Lumetra/ViewModels/AdvancedOptionViewModels.h"

#include <mutex>

#include "Lumetra/Models/Messenger.h"
#include "Lumetra/Models/ServiceLocator.h"
#include "Lumetra/Models/WatermarkSettings.h"
#include "Lumetra/ViewModels/OptionInformationItems.h"
#include "Lumetra/ViewModels/SettingActivatedMainPageViewModel.h"
#include "Tasks/Shared/Localization.h"

namespace Lumetra::ViewModels {

using Base::ViewModel::InformationFeatureOptionItem;
using Base::ViewModel::PrintProfileFeatureOptionItem;

namespace {

std::string Text(std::string_view map, std::string_view key)
{
    return Tasks::Shared::Localization::GetInstance().LoadString(map, key);
}

} // namespace

// ---------------------------------------------------------------- toner save, bidirectional, density

InformationFeatureOptionItem
TonerSaveModeViewModel::GetInformationFeatureOptionItem(std::optional<bool> isEnable)
{
    // The feature name and option value still come from the check box; only visibility is
    // overridden, so passing true for isEnable does not list the item either.
    auto item = OptionCheckBoxViewModel::GetInformationFeatureOptionItem(isEnable);
    item.IsVisible = false;
    return item;
}

void BiDirectionalViewModel::ChangePrintProfileNoticeFromModel()
{
    // A change that arrives while the flag is set is dropped here, not queued; clearing the flag
    // sends nothing by itself.
    if (!IsSkipProfileNotice) {
        OptionCheckBoxViewModel::ChangePrintProfileNoticeFromModel();
    }
}

InformationFeatureOptionItem
DensityAdjustmentViewModel::GetInformationFeatureOptionItem(std::optional<bool> isEnable)
{
    InformationFeatureOptionItem item;
    // Without a model the item gets an empty feature name and stays hidden, because supported is
    // false.
    const bool supported = m_model != nullptr && m_model->SupportFeature;
    const bool checked = m_model != nullptr && m_model->IsChecked();
    item.FeatureNodeName = m_model != nullptr ? m_model->GetFeatureName() : std::string();
    item.OptionNodeName = checked;
    item.DisplayText = Tasks::Shared::Localization::GetInstance().LoadStringWithModelType(
        "PageDensityAdjustment", "PageDensityAdjustmentTitle", InformationItems::TicketHasBorderless());
    // isEnable replaces only the view model's own IsEnable(); the other conditions still apply.
    // With isEnable true on a supported, visible option, an unchecked box is listed and a checked
    // one is not.
    item.IsVisible = IsVisible() && isEnable.value_or(IsEnable()) && supported && !checked;
    return item;
}

// ---------------------------------------------------------------- uneven lines

template <class M, bool (*IsTarget)(const std::string&)>
InformationFeatureOptionItem
ReduceUnevenLinesOptionViewModel<M, IsTarget>::GetInformationFeatureOptionItem(std::optional<bool> isEnable)
{
    auto item = OptionCheckBoxViewModel::GetInformationFeatureOptionItem(isEnable);
    // The size test can only hide a line the base class would show, never reveal a hidden one.
    // When no paper size name is available, the base class's answer stands.
    if (item.IsVisible) {
        if (const auto size = InformationItems::PrintedMediaSizeName()) {
            item.IsVisible = IsTarget(*size);
        }
    }
    item.DisplayText = InformationItems::ReduceUnevenLinesMenuText();
    return item;
}

template <class M, bool (*IsTarget)(const std::string&)>
void ReduceUnevenLinesOptionViewModel<M, IsTarget>::NoticeAllFeatureModelSet()
{
    OptionCheckBoxViewModel::NoticeAllFeatureModelSet();
    Models::Messenger::GetInstance().Register<Models::InformationAreaFeatureOptionUpdate>(
        this, [this](const Models::InformationAreaFeatureOptionUpdate& message) {
            InformationAreaFeatureOptionUpdateHandler(&message);
        });
}

template <class M, bool (*IsTarget)(const std::string&)>
void ReduceUnevenLinesOptionViewModel<M, IsTarget>::InformationAreaFeatureOptionUpdateHandler(
    const Models::InformationAreaFeatureOptionUpdate* message)
{
    // This check also ends the exchange: the message sent below travels on the same bus under this
    // option's own feature name, so it is ignored here as long as that name is not the paper size
    // feature's.
    if (message != nullptr && message->FeatureNodeName != InformationItems::PrintedMediaSizeFeature()) {
        return;
    }
    const auto item = GetInformationFeatureOptionItem();
    Models::Messenger::GetInstance().Send(Models::InformationAreaFeatureOptionUpdate{
        item.FeatureNodeName, item.OptionNodeName, item.DisplayText, item.IsVisible});
}

// The template's members are defined in this source file, so each size group needs its explicit
// instantiation here; a new group without one would fail to link.
template class ReduceUnevenLinesOptionViewModel<Models::ReduceUnevenLinesStandard,
                                                &Models::ReduceUnevenLinesStandard::IsTargetMediaSizeOption>;
template class ReduceUnevenLinesOptionViewModel<Models::ReduceUnevenLinesLarge,
                                                &Models::ReduceUnevenLinesLarge::IsTargetMediaSizeOption>;
template class ReduceUnevenLinesOptionViewModel<Models::ReduceUnevenLinesOther,
                                                &Models::ReduceUnevenLinesOther::IsTargetMediaSizeOption>;

void ReduceUnevenLinesStandardViewModel::NavigatedTo()
{
    const QString text = QString::fromStdString(InformationItems::ReduceUnevenLinesMenuText());
    // Notifies only on a real change, so repeated visits with the same text do not refresh
    // bindings.
    if (m_featureGroupContent != text) {
        m_featureGroupContent = text;
        OnPropertyChanged("FeatureGroupContent");
    }
}

// ---------------------------------------------------------------- watermark and header and footer

namespace {

// The display name of a watermark choice's entry at its selected position:
// the first entry when none is selected, or when the position is past the
// list (`clampToFirst`).
std::optional<std::string> ChosenWatermarkName(Base::Model::BaseComboBoxModel* choice, bool clampToFirst)
{
    if (choice == nullptr || choice->GetOptionsNum() == 0) {
        return std::nullopt;
    }
    int index = choice->SelectedIndex();
    // A negative index means no selection and falls back to the first entry in both modes. With 3
    // entries and index 5, clampToFirst gives entry 0, while without it the check below returns no
    // name.
    if (index < 0 || (clampToFirst && index >= choice->GetOptionsNum())) {
        index = 0;
    }
    if (index >= choice->GetOptionsNum()) {
        return std::nullopt;
    }
    auto entry = choice->LocalizedOptions[static_cast<std::size_t>(index)];
    return entry.DisplayName();
}

} // namespace

std::string WatermarkViewModel::GetInformationHeader()
{
    return m_model != nullptr && m_model->SupportFeature ? Content().toStdString() : std::string();
}

Base::ViewModel::InformationFeatureOptionItem
WatermarkViewModel::GetInformationFeatureOptionItem(std::optional<bool> isEnable)
{
    auto item = OptionCheckBoxViewModel::GetInformationFeatureOptionItem(isEnable);
    if (!item.IsVisible) {
        return item;
    }
    auto& services = Models::ServiceLocator::Instance();
    // The first-page name is required: without it the base class's text is kept and the other
    // pages' choice is not looked at.
    const auto first = ChosenWatermarkName(services.GetService<Models::CustomWatermarkSettingsFirst>(), false);
    if (!first) {
        return item;
    }
    item.DisplayText = *first;
    auto* custom = services.GetService<Models::WatermarkCustomSettings>();
    if (custom != nullptr && custom->IsChecked()) {
        const auto other = ChosenWatermarkName(services.GetService<Models::CustomWatermarkSettingsOther>(), true);
        // Equal names are shown once. "Draft" with "Secret" gives two lines, "Draft" with "Draft"
        // just one.
        if (other && *other != *first) {
            item.DisplayText += "\n" + *other;
        }
    }
    return item;
}

void WatermarkViewModel::NavigatedTo()
{
    if (m_model->SupportFeature) {
        SetDetailSettingPageButtonContent(QString::fromStdString(Text("Settings", "Settings")));
    }
}

void WatermarkViewModel::PrepareMoveDetailSettingPage()
{
    SettingActivatedMainPageViewModel::SetIsExecuteMergePrintTicket(true);
}

namespace {

// A function-local static is constructed on first use, and thread-safely, so the lock is usable
// even during static initialisation elsewhere.
std::mutex& ButtonNameMutex()
{
    static std::mutex mutex;
    return mutex;
}

// Hands out a reference to the shared string, so callers must hold ButtonNameMutex() for as long
// as they use it.
std::string& ButtonNameValue()
{
    static std::string name;
    return name;
}

} // namespace

// Returns a copy made under the lock; a reference would let callers read the string while another
// thread replaces it.
std::string HeaderFooterViewModel::buttonName()
{
    std::lock_guard lock(ButtonNameMutex());
    return ButtonNameValue();
}

void HeaderFooterViewModel::SetbuttonName(std::string name)
{
    std::lock_guard lock(ButtonNameMutex());
    ButtonNameValue() = std::move(name);
}

void HeaderFooterViewModel::NavigatedTo()
{
    if (!m_model->SupportFeature) {
        return;
    }
    SetDetailSettingPageButtonContent(QString::fromStdString(Text("Settings", "Settings")));
    // The feature name doubles as the string map to look in. Both texts stay empty until this has
    // run for a supported feature, and they are not reloaded until the next navigation.
    const std::string map = m_model->GetFeatureName();
    m_onText = Text(map, "On");
    m_offText = Text(map, "Off");
}

void HeaderFooterViewModel::PrepareMoveDetailSettingPage()
{
    SettingActivatedMainPageViewModel::SetIsExecuteMergePrintTicket(true);
}

std::string HeaderFooterViewModel::GetInformationHeader()
{
    return m_model != nullptr && m_model->SupportFeature ? Content().toStdString() : std::string();
}

InformationFeatureOptionItem
HeaderFooterViewModel::GetInformationFeatureOptionItem(std::optional<bool> isEnable)
{
    auto item = OptionCheckBoxViewModel::GetInformationFeatureOptionItem(isEnable);
    // Replaces the base class's text with the cached one for the current check state; the
    // print-profile item below does the same, so the two stay worded alike.
    item.DisplayText = IsChecked() ? m_onText : m_offText;
    return item;
}

PrintProfileFeatureOptionItem
HeaderFooterViewModel::GetPrintProfileFeatureOptionItem(std::optional<bool> isEnable)
{
    auto item = OptionCheckBoxViewModel::GetPrintProfileFeatureOptionItem(isEnable);
    item.DisplayText = IsChecked() ? m_onText : m_offText;
    return item;
}

} // namespace Lumetra::ViewModels
