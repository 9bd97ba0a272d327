/*
 * Adds the steps that the Basic tab's option controls take beyond their shared base behaviour. A
 * change notice from the model goes to the base class first; then the control either recomputes
 * its detail button or raises ChangePreviewImage, which BasicSettingPageViewModel answers by
 * choosing a new picture. The document type and two-sided controls derive the button state from
 * the model's selected option, on navigation as well as on a change. The page order control
 * instead reads the print ticket on navigation and may disable itself.
 */
#include "Lumetra/ViewModels/BasicOptionViewModels.h"

#include "Lumetra/Models/FeatureModelSupport.h"
#include "Lumetra/Models/Messages.h"
#include "Lumetra/Models/Messenger.h"
#include "Lumetra/Models/PrintTicket.h"
#include "Lumetra/ViewModels/OptionInformationItems.h"
#include "Lumetra/ViewModels/SettingActivatedMainPageViewModel.h"
#include "Tasks/Shared/Localization.h"

namespace Lumetra::ViewModels {

namespace {

// The caption of the Settings buttons for the printer's kind.
QString SettingsButtonText()
{
    return QString::fromStdString(Tasks::Shared::Localization::GetInstance().LoadStringWithModelType(
        "Settings", "Settings", Models::PrintTicket::GetInstance().IsInkModel()));
}

// Folds a missing model and a missing selection into one empty result, so the button rules below
// need no null checks of their own.
std::optional<std::string> SelectedName(Base::Model::BaseSelectionModel* model)
{
    if (model == nullptr || !model->SelectedOption) {
        return std::nullopt;
    }
    return model->SelectedOption->Name();
}

} // namespace

// ---------------------------------------------------------------- DocumentType

void DocumentTypeViewModel::NavigatedTo()
{
    SetDetailSettingPageButtonContent(SettingsButtonText());
    // The caption is set even when the feature is not offered; only the enabled state depends on
    // support.
    if (m_model->SupportFeature) {
        ChangeDetailSettingButtonEnableProperty();
    }
}

void DocumentTypeViewModel::ChangeOptionNoticeFromModel()
{
    OptionComboBoxViewModel::ChangeOptionNoticeFromModel();
    ChangeDetailSettingButtonEnableProperty();
}

void DocumentTypeViewModel::ChangeDetailSettingButtonEnableProperty()
{
    // An empty optional never equals "Custom", so without a selection the button is disabled.
    SetDetailSettingPageButtonIsEnable(SelectedName(m_model) == std::optional<std::string>("Custom"));
}

void DocumentTypeViewModel::PrepareMoveDetailSettingPage()
{
    SettingActivatedMainPageViewModel::SetIsExecuteMergePrintTicket(true);
}

// ---------------------------------------------------------------- DuplexBooklet

void DuplexBookletViewModel::NavigatedTo()
{
    if (!m_model->SupportFeature) {
        return;
    }
    SetDetailSettingPageButtonContent(SettingsButtonText());
    ChangeDetailSettingButtonEnableProperty();
}

void DuplexBookletViewModel::ChangeOptionNoticeFromModel()
{
    OptionComboBoxViewModel::ChangeOptionNoticeFromModel();
    ChangeDetailSettingButtonEnableProperty();
}

void DuplexBookletViewModel::ChangeDetailSettingButtonEnableProperty()
{
    const auto selected = SelectedName(m_model);
    // The check for a selection has to come first: an empty result disables the button just as
    // "None" does, and dereferencing it would be undefined.
    SetDetailSettingPageButtonIsEnable(selected && *selected != "None");
}

void DuplexBookletViewModel::PrepareMoveDetailSettingPage()
{
    SettingActivatedMainPageViewModel::SetIsExecuteMergePrintTicket(true);
}

// ---------------------------------------------------------------- copies and collation

void CopiesViewModel::ChangeOptionNoticeFromModel()
{
    OptionNumberTextBoxViewModel::ChangeOptionNoticeFromModel();
    // The page drops its subscriptions when it leaves for a detail page, so a change notice can
    // arrive with no handler attached.
    if (ChangePreviewImage.HasHandlers()) {
        ChangePreviewImage.Raise();
    }
}

void CopiesViewModel::ChangeComponentStyleProperty(bool isError)
{
    OptionNumberTextBoxViewModel::ChangeComponentStyleProperty(isError);
    // The flag is inverted: an invalid count (isError true) sends false, and a corrected count
    // sends true again.
    Models::Messenger::GetInstance().Send(Models::InformationAreaProfileButton{ParamName(), !isError});
}

void CollateViewModel::ChangeOptionNoticeFromModel()
{
    OptionCheckBoxViewModel::ChangeOptionNoticeFromModel();
    if (ChangePreviewImage.HasHandlers()) {
        ChangePreviewImage.Raise();
    }
}

void PageOrderViewModel::ChangeOptionNoticeFromModel()
{
    OptionCheckBoxViewModel::ChangeOptionNoticeFromModel();
    if (ChangePreviewImage.HasHandlers()) {
        ChangePreviewImage.Raise();
    }
}

void PageOrderViewModel::NavigatedTo()
{
    // A control that is already disabled stays as it is. This method only ever switches the
    // control off, so choosing "None" later does not enable it again from here.
    if (!m_model->SupportFeature || !IsEnable()) {
        return;
    }
    const auto duplex = InformationItems::TicketSelectedOption("JobDuplexBooklet", Models::QvpskNamespace());
    if (duplex && *duplex != "None") {
        SetIsEnable(false);
    }
}

} // namespace Lumetra::ViewModels
