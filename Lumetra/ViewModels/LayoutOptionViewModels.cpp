/*
 * Adapts the shared combo box behaviour to the layout options. The information lines start from
 * the base class's item and, until the init flag is set, correct its visibility from other
 * settings, since a line may depend on more than its own option. Later calls return the base item
 * as it is.
 */
#include "Lumetra/ViewModels/LayoutOptionViewModels.h"

#include "Lumetra/Base/Task.h"
#include "Lumetra/Base/UiLog.h"
#include "Lumetra/Models/FeatureModelSupport.h"
#include "Lumetra/ViewModels/OptionInformationItems.h"
#include "Tasks/Shared/Localization.h"

namespace Lumetra::ViewModels {

using Base::ViewModel::InformationFeatureOptionItem;

// ---------------------------------------------------------------- MultiplePage

void MultiplePageViewModel::OptionSelectedChanged()
{
    Base::LogUi("MultiplePageViewModel.OptionSelectedChanged", "start");
    if (m_model != nullptr) {
        Base::Forget(m_model->ChangeOption(SelectedIndex(), false),
                     "MultiplePageViewModel.OptionSelectedChanged");
    }
    // Runs without a model too, and does not wait for the model change started above.
    OptionSelectedChangedOperate(false);
    Base::LogUi("MultiplePageViewModel.OptionSelectedChanged", "end");
}

void MultiplePageViewModel::SetModelByProfile(const std::any& option)
{
    // The pointer form of any_cast gives null for an empty value or another type, which then goes
    // on unchanged. A text such as "X" is passed as "X_profile".
    if (const auto* text = std::any_cast<std::string>(&option)) {
        OptionComboBoxViewModel::SetModelByProfile(std::any(*text + "_profile"));
        return;
    }
    OptionComboBoxViewModel::SetModelByProfile(option);
}

InformationFeatureOptionItem
MultiplePageViewModel::GetInformationFeatureOptionItem(std::optional<bool> isEnable)
{
    auto item = OptionComboBoxViewModel::GetInformationFeatureOptionItem(isEnable);
    if (!s_isInformationInitComplete) {
        const auto duplex =
            InformationItems::TicketSelectedOption("JobDuplexBooklet", Models::QvpskNamespace());
        // Booklet hides the line; any other value, or none, leaves the base visibility.
        item.IsVisible = item.IsVisible && duplex != std::optional<std::string>("Booklet");
        s_isInformationInitComplete = true;
    }
    return item;
}

// ---------------------------------------------------------------- N-up order and border line

void NUpPresentationDirectionViewModel::NavigatedTo()
{
    // Only ever shows the control; without support its visibility is left alone.
    if (m_model->SupportFeature) {
        SetIsVisible(true);
    }
}

InformationFeatureOptionItem
NUpPresentationDirectionViewModel::GetInformationFeatureOptionItem(std::optional<bool> isEnable)
{
    auto item = OptionComboBoxViewModel::GetInformationFeatureOptionItem(isEnable);
    if (!s_isInformationInitComplete) {
        // Replaces the base visibility instead of narrowing it: an enabled option shows whenever
        // N-up is in effect, even if the base item was hidden.
        item.IsVisible = isEnable.value_or(IsEnable()) && InformationItems::IsNUpInEffect();
        s_isInformationInitComplete = true;
    }
    return item;
}

InformationFeatureOptionItem
BorderLineViewModel::GetInformationFeatureOptionItem(std::optional<bool> isEnable)
{
    auto item = OptionComboBoxViewModel::GetInformationFeatureOptionItem(isEnable);
    if (!s_isInformationInitComplete) {
        // Unlike the direction line, this can only hide what the base shows.
        item.IsVisible = item.IsVisible && InformationItems::IsNUpInEffect();
        s_isInformationInitComplete = true;
    }
    return item;
}

// ---------------------------------------------------------------- ReversePrint

std::string ReversePrintViewModel::MirrorReverseSettingHeader()
{
    // Loaded on the first call and reused afterwards.
    if (!m_mirrorReverseSettingHeader) {
        m_mirrorReverseSettingHeader =
            Tasks::Shared::Localization::GetInstance().LoadString("Settings", "ReversalSetting");
    }
    return *m_mirrorReverseSettingHeader;
}

} // namespace Lumetra::ViewModels
