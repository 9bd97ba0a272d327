/*
 * Builds the information area lines of the paper size and scaling controls and keeps them in step
 * with the scaling choice. Each view model takes the base class's item, adjusts its text or
 * visibility, and sends it through the Messenger. Asking the scaling combo for its item also sends
 * the paper size line, and the fit-to-paper combo answers that line with its own. The custom scale
 * box and the fit-to-paper combo pass visibility changes on to other parts only once NavigatedTo
 * has run. Models are looked up in the ServiceLocator when first needed and then kept.
 */
#include "Lumetra/ViewModels/PaperSizeViewModels.h"

#include <exception>

#include "Lumetra/Base/IScheduler.h"
#include "Lumetra/Base/UiLog.h"
#include "Lumetra/Models/FeatureModelSupport.h"
#include "Lumetra/Models/Messages.h"
#include "Lumetra/Models/Messenger.h"
#include "Lumetra/Models/PrintTicket.h"
#include "Lumetra/Models/ScalingModels.h"
#include "Lumetra/Models/ServiceLocator.h"
#include "Lumetra/Models/UserDefinedSize.h"
#include "Lumetra/ViewModels/OptionInformationItems.h"
#include "Lumetra/ViewModels/SettingActivatedMainPageViewModel.h"
#include "Platform/Hosts/PrintSupportExtension.h"
#include "Platform/Printing/PrintTicketFeature.h"
#include "Platform/Printing/PrintTicketOption.h"
#include "Tasks/Shared/Localization.h"

namespace Lumetra::ViewModels {

namespace {

template <class M> M* ContainerModel()
{
    return Models::ServiceLocator::Instance().GetService<M>();
}

// A null model or a missing selection gives an empty string, so comparisons with a scaling name
// simply fail and callers need no null check.
std::string SelectedName(const Base::Model::BaseSelectionModel* model)
{
    return model != nullptr && model->SelectedOption ? model->SelectedOption->Name() : std::string();
}

void SendLine(const Base::ViewModel::InformationFeatureOptionItem& item)
{
    Models::Messenger::GetInstance().Send(Models::InformationAreaFeatureOptionUpdate{
        item.FeatureNodeName, item.OptionNodeName, item.DisplayText, item.IsVisible});
}

} // namespace

// ------------------------------------------------------------------ paper size

void MediaSizeViewModel::NavigatedTo()
{
    auto* model = FeatureModel();
    using Platform::Hosts::ApiInformation;
    using Platform::Hosts::PrintSupportPrintDeviceCapabilitiesChangedEventArgs;
    // Both conditions must hold: the platform offers the method and the model supports custom
    // paper sizes. The model is not asked when the method is absent.
    SetIsUserDefinedSizeButtonVisible(
        ApiInformation::IsMethodPresent(PrintSupportPrintDeviceCapabilitiesChangedEventArgs::TypeName,
                                        "GetCurrentPrintDeviceResources") &&
        model->IsSupportCustomPaperSize());
    SetIsUserDefinedSizeButtonEnable(Models::PrintTicket::GetInstance().IsSettingsLaunched);
    SetDetailSettingPageButtonContent(QString::fromStdString(
        Tasks::Shared::Localization::GetInstance().LoadString("Title", "UserDefinedSizeSettingPage")));
    SetMediaSizeTextBoxContent(QString::fromStdString(
        Tasks::Shared::Localization::GetInstance().LoadString("PageMediaSize", "ComplyScaleSetting")));
    SetScalingMediaSizeHeader(QString::fromStdString(
        Tasks::Shared::Localization::GetInstance().LoadString("PageMediaSize", "OriginalSize")));
}

// The two flags are set as opposites, so the combo and the fixed text swap places in one call.
void MediaSizeViewModel::ChangeVisible(bool isVisible)
{
    SetIsVisible(isVisible);
    SetIsFitModeVisible(!isVisible);
}

void MediaSizeViewModel::PrepareMoveDetailSettingPage()
{
    // Raised ahead of the early return, so the flag is set even when there is no size list to
    // select from.
    SettingActivatedMainPageViewModel::SetIsExecuteMergePrintTicket(true);
    auto* selector = ContainerModel<Models::SelectedUserDefinedSize>();
    if (selector == nullptr || selector->LocalizedOptions.empty()) {
        return;
    }
    const auto& entries = selector->LocalizedOptions.Items();
    // The user-defined size of the paper: an entry of that display name, when the
    // paper is itself a user-defined size.
    std::optional<int> found;
    auto* model = FeatureModel();
    if (model != nullptr && model->SelectedOption) {
        // A paper counts as user-defined when its name contains the marker text anywhere, or when
        // it has no source option behind it.
        auto paper = *model->SelectedOption;
        const bool isUserDefined =
            paper.Name().find("CustomDefinedPaperSize") != std::string::npos || paper.SrcOption() == nullptr;
        if (isUserDefined) {
            const std::string shown = paper.DisplayName();
            // Matching is by display name and the first hit ends the loop: with entries "Card",
            // "Label", "Label" and a paper shown as "Label", found becomes 1.
            for (std::size_t i = 0; i < entries.size() && !found; ++i) {
                auto entry = entries[i];
                if (entry.DisplayName() == shown) {
                    found = static_cast<int>(i);
                }
            }
        }
    }
    // Fallback, skipped when a match was found, so a matching entry is taken even if it is grayed
    // out. With two grayed entries before a selectable one, found becomes 2; if all are grayed out
    // it stays empty and the selection is left alone.
    for (std::size_t i = 0; i < entries.size() && !found; ++i) {
        if (entries[i].IsNotGrayOut) {
            found = static_cast<int>(i);
        }
    }
    if (found) {
        // Nothing here waits for the change or reads its result.
        Base::Forget(selector->ChangeOption(*found, false), "MediaSizeViewModel.MoveDetailSettingPage");
    }
}

Base::ViewModel::InformationFeatureOptionItem
MediaSizeViewModel::GetInformationFeatureOptionItem(std::optional<bool> isEnable)
{
    auto item = BaseComboBoxViewModel::GetInformationFeatureOptionItem(isEnable);
    // Replaces the base's visibility instead of combining with it, so isEnable has no direct say
    // in whether this line shows.
    item.IsVisible = !InformationItems::IsFitToPaperScaling();
    return item;
}

// --------------------------------------------------------------------- scaling

Base::ViewModel::InformationFeatureOptionItem
ScalingViewModel::GetInformationFeatureOptionItem(std::optional<bool> isEnable)
{
    auto item = BaseComboBoxViewModel::GetInformationFeatureOptionItem(isEnable);
    // On a pool thread only the item is returned and no line is sent. A failed lookup leaves the
    // pointer null and is tried again on the next call.
    if (!Base::IsThreadPoolContext()) {
        if (_mediaSizeViewModel == nullptr) {
            _mediaSizeViewModel = ContainerModel<MediaSizeViewModel>();
        }
        if (_mediaSizeViewModel != nullptr) {
            SendLine(_mediaSizeViewModel->GetInformationFeatureOptionItem());
        }
    }
    return item;
}

// ---------------------------------------------------------------- custom scale

Models::Scaling* ScalingScaleViewModel::ScalingModel()
{
    // The cast yields null if the service is missing or of another type; null is not remembered,
    // so the next call looks again.
    if (_scalingModel == nullptr) {
        _scalingModel =
            dynamic_cast<Models::Scaling*>(Models::ServiceLocator::GetControlInterfaceService("PageScaling"));
    }
    return _scalingModel;
}

void ScalingScaleViewModel::NavigatedTo()
{
    const std::string name = m_model->GetParamName();
    SetHeader(QString::fromStdString(Tasks::Shared::Localization::GetInstance().LoadString(name, name)));
    SetIsOutofRangeMessageVisible(IsVisible() && IsErrorValue());
    // Set last: from here on SetIsVisible takes the full path through ChangeVisibleProperty.
    _isNavigated = true;
}

// Before navigation only the base state is stored; the OK button notice, range message and
// information area update wait until the header and first range message are set.
void ScalingScaleViewModel::SetIsVisible(const bool& isVisible)
{
    if (!_isNavigated) {
        BaseNumberTextBoxViewModel::SetIsVisible(isVisible);
        return;
    }
    ChangeVisibleProperty(isVisible);
}

void ScalingScaleViewModel::ChangeVisibleProperty(bool isVisible)
{
    // Calls the base setter explicitly, as this class's own SetIsVisible would lead back here
    // without end. It comes first because the lines below read IsVisible().
    BaseNumberTextBoxViewModel::SetIsVisible(isVisible);
    // Sends validity and relevance separately: a visible, enabled box with an error sends false
    // and true, a hidden one with the same error false and false.
    OKButtonEnableChangeNotice(
        Models::DisableOKApplyButton(!IsErrorValue(), EffectiveIsEnable() && IsVisible(), ParamName(), this));
    SetIsOutofRangeMessageVisible(IsVisible() && IsErrorValue());
    SendInformationAreaUpdate();
}

Base::ViewModel::InformationFeatureOptionItem
ScalingScaleViewModel::GetInformationFeatureOptionItem(std::optional<bool> isEnable)
{
    auto item = BaseNumberTextBoxViewModel::GetInformationFeatureOptionItem(isEnable);
    item.DisplayText += "%";
    const bool isCustom = SelectedName(ScalingModel()) == "CustomSquare";
    // A given isEnable wins over the box's own state: false hides the line even under
    // "CustomSquare", while an empty one falls back to EffectiveIsEnable().
    item.IsVisible = isCustom && isEnable.value_or(EffectiveIsEnable());
    return item;
}

void ScalingScaleViewModel::ChangeComponentStyleProperty(bool isError)
{
    BaseNumberTextBoxViewModel::ChangeComponentStyleProperty(isError);
    SetIsOutofRangeMessageVisible(IsVisible() && IsErrorValue());
    // Reports under this parameter's name whether the value is free of error, taken from the
    // argument and regardless of whether the box is visible.
    Models::Messenger::GetInstance().Send(Models::InformationAreaProfileButton{ParamName(), !isError});
}

// ---------------------------------------------------------------- fit to paper

void FitToPaperSzieScaleViewModel::NavigatedTo()
{
    auto* model = FeatureModel();
    if (model->SelectedOption) {
        model->SetOption(*model->SelectedOption);
    }
    const std::string name = model->GetFeatureName();
    SetHeader(QString::fromStdString(Tasks::Shared::Localization::GetInstance().LoadString(name, name)));
    _isNavigated = true;
}

void FitToPaperSzieScaleViewModel::NoticeAllFeatureModelSet()
{
    BaseComboBoxViewModel::NoticeAllFeatureModelSet();
    if (_mediaSizeModel == nullptr) {
        _mediaSizeModel = ContainerModel<Models::MediaSize>();
    }
    // The name filter matters: SendOwnLine sends this same message type, so answering every
    // message would make the handler trigger itself.
    Models::Messenger::GetInstance().Register<Models::InformationAreaFeatureOptionUpdate>(
        this, std::function<void(const Models::InformationAreaFeatureOptionUpdate&)>(
                  [this](const Models::InformationAreaFeatureOptionUpdate& message) {
                      if (message.FeatureNodeName == "PageMediaSize") {
                          SendOwnLine();
                      }
                  }));
}

void FitToPaperSzieScaleViewModel::SendOwnLine()
{
    SendLine(GetInformationFeatureOptionItem());
}

void FitToPaperSzieScaleViewModel::SetIsVisible(const bool& isVisible)
{
    if (!_isNavigated) {
        BaseComboBoxViewModel::SetIsVisible(isVisible);
        return;
    }
    ChangeVisibleProperty(isVisible);
}

// As with the custom scale box, the base setter is named explicitly to avoid recursion, and the
// line is sent afterwards so that it is built from the new state.
void FitToPaperSzieScaleViewModel::ChangeVisibleProperty(bool isVisible)
{
    BaseComboBoxViewModel::SetIsVisible(isVisible);
    SendOwnLine();
}

Base::ViewModel::InformationFeatureOptionItem
FitToPaperSzieScaleViewModel::GetInformationFeatureOptionItem(std::optional<bool> isEnable)
{
    auto item = BaseComboBoxViewModel::GetInformationFeatureOptionItem(isEnable);
    // Second way to fill the same field, for calls that arrive before NoticeAllFeatureModelSet or
    // after its lookup found nothing.
    if (_mediaSizeModel == nullptr) {
        _mediaSizeModel = dynamic_cast<Models::MediaSize*>(
            Models::ServiceLocator::GetControlInterfaceService("PageMediaSize"));
    }
    std::string paper;
    if (_mediaSizeModel != nullptr && _mediaSizeModel->SelectedOption) {
        auto selected = *_mediaSizeModel->SelectedOption;
        paper = selected.DisplayName();
    }
    // Paper "A4" with fit size "A5" reads "A4->A5"; without a selected paper the text starts at
    // the arrow, "->A5".
    item.DisplayText = paper + "->" + item.DisplayText;
    if (_scalingModel == nullptr) {
        _scalingModel = ContainerModel<Models::Scaling>();
    }
    item.IsVisible = SelectedName(_scalingModel) == "FitToPaper" && isEnable.value_or(EffectiveIsEnable());
    return item;
}

} // namespace Lumetra::ViewModels
