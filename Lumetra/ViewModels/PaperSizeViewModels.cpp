#include "Lumetra/ViewModels/PaperSizeViewModels.h"

#include <exception>

#include "Lumetra/Base/IScheduler.h"
#include "Lumetra/Base/Strings.h"
#include "Lumetra/Base/UiLog.h"
#include "Lumetra/Models/FeatureModelSupport.h"
#include "Lumetra/Models/Messages.h"
#include "Lumetra/Models/Messenger.h"
#include "Lumetra/Models/PrintTicket.h"
#include "Lumetra/Models/ScalingModels.h"
#include "Lumetra/Models/ServiceLocator.h"
#include "Lumetra/Models/UserDefinedSize.h"
#include "Platform/Hosts/PrintSupportExtension.h"
#include "Platform/Printing/PrintTicketFeature.h"
#include "Platform/Printing/PrintTicketOption.h"

namespace Lumetra::ViewModels {

namespace {

template <class M> M* ContainerModel()
{
    return Models::ServiceLocator::Instance().GetService<M>();
}

template <class Steps> void NavigatedTo(const char* className, Steps&& steps)
{
    try {
        steps();
    } catch (const std::exception& error) {
        Base::LogUi(std::string(className) + ".NoticeOnNavigatedTo", error.what());
    }
}

std::string SelectedName(const Base::Model::BaseSelectionModel* model)
{
    return model != nullptr && model->SelectedOption ? model->SelectedOption->Name() : std::string();
}

// The settings window merges the ticket once after the coming navigation.
void MarkMergeAfterNavigation() {}

void SendLine(const Base::ViewModel::InformationFeatureOptionItem& item)
{
    Models::Messenger::GetInstance().Send(Models::InformationAreaFeatureOptionUpdate{
        item.FeatureNodeName, item.OptionNodeName, item.DisplayText, item.IsVisible});
}

} // namespace

// ------------------------------------------------------------------ paper size

MediaSizeViewModel::MediaSizeViewModel() = default;

void MediaSizeViewModel::NoticeOnNavigatedTo()
{
    NavigatedTo("MediaSizeViewModel", [this] {
        _model = ContainerModel<Models::MediaSize>();
        if (_model == nullptr) {
            return;
        }
        _model->InitModel(this);
        SetInitProperty();
        using Platform::Hosts::ApiInformation;
        using Platform::Hosts::PrintSupportPrintDeviceCapabilitiesChangedEventArgs;
        SetIsUserDefinedSizeButtonVisible(
            ApiInformation::IsMethodPresent(PrintSupportPrintDeviceCapabilitiesChangedEventArgs::TypeName,
                                            "GetCurrentPrintDeviceResources") &&
            _model->IsSupportCustomPaperSize());
        SetIsUserDefinedSizeButtonEnable(Models::PrintTicket::GetInstance().IsSettingsLaunched);
        SetDetailSettingPageButtonContent(
            QString::fromStdString(Base::LoadString("Title", "UserDefinedSizeSettingPage")));
        SetMediaSizeTextBoxContent(
            QString::fromStdString(Base::LoadString("PageMediaSize", "ComplyScaleSetting")));
        SetScalingMediaSizeHeader(QString::fromStdString(Base::LoadString("PageMediaSize", "OriginalSize")));
    });
}

void MediaSizeViewModel::ChangeVisible(bool isVisible)
{
    SetIsVisible(isVisible);
    SetIsFitModeVisible(!isVisible);
}

Base::DelegateCommand* MediaSizeViewModel::DetailSettingPageButtonClickCommand()
{
    if (_detailSettingPageButtonClickCommand == nullptr) {
        _detailSettingPageButtonClickCommand =
            new Base::DelegateCommand([this] { MoveDetailSettingPage(); }, "MediaSizeViewModel");
        _detailSettingPageButtonClickCommand->setParent(this);
    }
    return _detailSettingPageButtonClickCommand;
}

void MediaSizeViewModel::MoveDetailSettingPage()
{
    Base::LogUi("MediaSizeViewModel.MoveDetailSettingPage", "start");
    // The window merges the ticket once after this move.
    MarkMergeAfterNavigation();
    auto* selector = ContainerModel<Models::SelectedUserDefinedSize>();
    if (selector != nullptr && !selector->Options().empty()) {
        // The user-defined size of the paper: an entry of that display name, when
        // the paper is itself a user-defined size.
        std::optional<int> found;
        if (_model != nullptr && _model->SelectedOption) {
            auto paper = *_model->SelectedOption;
            const bool isUserDefined = paper.Name().find("CustomDefinedPaperSize") != std::string::npos ||
                                       paper.SrcOption() == nullptr;
            if (isUserDefined) {
                const std::string shown = paper.DisplayName();
                const auto& entries = selector->Options();
                for (std::size_t i = 0; i < entries.size(); ++i) {
                    auto entry = entries[i];
                    if (entry.DisplayName() == shown) {
                        found = static_cast<int>(i);
                        break;
                    }
                }
            }
        }
        if (!found) {
            const auto& entries = selector->Options();
            for (std::size_t i = 0; i < entries.size(); ++i) {
                if (entries[i].IsNotGrayOut) {
                    found = static_cast<int>(i);
                    break;
                }
            }
        }
        if (found) {
            Base::Forget(selector->ChangeOption(*found, false), "MediaSizeViewModel.MoveDetailSettingPage");
        }
    }
    MoveDetailSettingPageFromViewModel.Raise(this, DetailPageName);
    Base::LogUi("MediaSizeViewModel.MoveDetailSettingPage", "end");
}

bool MediaSizeViewModel::IsFitToPaperScaling()
{
    if (_scalingModel == nullptr) {
        _scalingModel = ContainerModel<Models::Scaling>();
    }
    if (_scalingModel != nullptr && _scalingModel->SelectedOption) {
        return _scalingModel->SelectedOption->Name() == "FitToPaper";
    }
    const auto feature =
        Models::PrintTicket::GetInstance().GetFeature("PageScaling", Models::QvpskNamespace());
    const auto selected = feature != nullptr ? feature->GetSelectedOption() : nullptr;
    return selected != nullptr && selected->Name() == "FitToPaper";
}

Base::ViewModel::InformationFeatureOptionItem
MediaSizeViewModel::GetInformationFeatureOptionItem(std::optional<bool> isEnable)
{
    auto item = BaseComboBoxViewModel::GetInformationFeatureOptionItem(isEnable);
    item.IsVisible = !IsFitToPaperScaling();
    return item;
}

// --------------------------------------------------------------------- scaling

ScalingViewModel::ScalingViewModel() = default;

void ScalingViewModel::NoticeOnNavigatedTo()
{
    NavigatedTo("ScalingViewModel", [this] {
        _model = ContainerModel<Models::Scaling>();
        if (_model == nullptr) {
            return;
        }
        _model->InitModel(this);
        SetInitProperty();
    });
}

Base::ViewModel::InformationFeatureOptionItem
ScalingViewModel::GetInformationFeatureOptionItem(std::optional<bool> isEnable)
{
    auto item = BaseComboBoxViewModel::GetInformationFeatureOptionItem(isEnable);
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

ScalingScaleViewModel::ScalingScaleViewModel() = default;

QString ScalingScaleViewModel::HelpTitle() const
{
    return QString::fromStdString(Base::LoadString("PageScaling", "CustomSquare"));
}

Models::Scaling* ScalingScaleViewModel::ScalingModel()
{
    if (_scalingModel == nullptr) {
        _scalingModel =
            dynamic_cast<Models::Scaling*>(Models::ServiceLocator::GetControlInterfaceService("PageScaling"));
    }
    return _scalingModel;
}

void ScalingScaleViewModel::NoticeOnNavigatedTo()
{
    NavigatedTo("ScalingScaleViewModel", [this] {
        _model = ContainerModel<Models::ScalingScale>();
        if (_model == nullptr) {
            return;
        }
        _model->InitModel(this);
        SetInitProperty();
        const std::string name = _model->GetParamName();
        SetHeader(QString::fromStdString(Base::LoadString(name, name)));
        SetIsOutofRangeMessageVisible(IsVisible() && IsErrorValue());
        _isNavigated = true;
    });
}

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
    BaseNumberTextBoxViewModel::SetIsVisible(isVisible);
    const bool enabled = EffectiveIsEnable();
    OKButtonEnableChangeNotice(
        Models::DisableOKApplyButton(!IsErrorValue(), enabled && IsVisible(), ParamName(), this));
    SetIsOutofRangeMessageVisible(IsVisible() && IsErrorValue());
    SendInformationAreaUpdate();
}

Base::ViewModel::InformationFeatureOptionItem
ScalingScaleViewModel::GetInformationFeatureOptionItem(std::optional<bool> isEnable)
{
    auto item = BaseNumberTextBoxViewModel::GetInformationFeatureOptionItem(isEnable);
    item.DisplayText += "%";
    const bool isCustom = SelectedName(ScalingModel()) == "CustomSquare";
    item.IsVisible = isCustom && isEnable.value_or(EffectiveIsEnable());
    return item;
}

void ScalingScaleViewModel::ChangeComponentStyleProperty(bool isError)
{
    BaseNumberTextBoxViewModel::ChangeComponentStyleProperty(isError);
    SetIsOutofRangeMessageVisible(IsVisible() && IsErrorValue());
    Models::Messenger::GetInstance().Send(Models::InformationAreaProfileButton{ParamName(), !isError});
}

// ---------------------------------------------------------------- fit to paper

FitToPaperSzieScaleViewModel::FitToPaperSzieScaleViewModel() = default;

QString FitToPaperSzieScaleViewModel::HelpTitle() const
{
    return QString::fromStdString(Base::LoadString("PageScaling", "FitToPaper"));
}

void FitToPaperSzieScaleViewModel::NoticeOnNavigatedTo()
{
    NavigatedTo("FitToPaperSzieScaleViewModel", [this] {
        _model = ContainerModel<Models::FitToPaperSzieScale>();
        if (_model == nullptr) {
            return;
        }
        _model->InitModel(this);
        SetInitProperty();
        // The controls that follow the fit size take it from the model again.
        if (_model->SelectedOption) {
            _model->SetOption(*_model->SelectedOption);
        }
        const std::string name = _model->GetFeatureName();
        SetHeader(QString::fromStdString(Base::LoadString(name, name)));
        _isNavigated = true;
    });
}

void FitToPaperSzieScaleViewModel::NoticeAllFeatureModelSet()
{
    BaseComboBoxViewModel::NoticeAllFeatureModelSet();
    if (_mediaSizeModel == nullptr) {
        _mediaSizeModel = ContainerModel<Models::MediaSize>();
    }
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

void FitToPaperSzieScaleViewModel::ChangeVisibleProperty(bool isVisible)
{
    BaseComboBoxViewModel::SetIsVisible(isVisible);
    SendOwnLine();
}

Base::ViewModel::InformationFeatureOptionItem
FitToPaperSzieScaleViewModel::GetInformationFeatureOptionItem(std::optional<bool> isEnable)
{
    auto item = BaseComboBoxViewModel::GetInformationFeatureOptionItem(isEnable);
    if (_mediaSizeModel == nullptr) {
        _mediaSizeModel = dynamic_cast<Models::MediaSize*>(
            Models::ServiceLocator::GetControlInterfaceService("PageMediaSize"));
    }
    std::string paper;
    if (_mediaSizeModel != nullptr && _mediaSizeModel->SelectedOption) {
        auto selected = *_mediaSizeModel->SelectedOption;
        paper = selected.DisplayName();
    }
    item.DisplayText = paper + "->" + item.DisplayText;
    if (_scalingModel == nullptr) {
        _scalingModel = ContainerModel<Models::Scaling>();
    }
    item.IsVisible = SelectedName(_scalingModel) == "FitToPaper" && isEnable.value_or(EffectiveIsEnable());
    return item;
}

} // namespace Lumetra::ViewModels
