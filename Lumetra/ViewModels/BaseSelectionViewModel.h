#pragma once

// What the combo-box, check-box and radio-button view models share: the enabled
// and visible state, the IViewModel members that only forward to the model, and
// the messages to the information area and the print-profile page. QtCore.

#include <QtCore/QString>

#include <any>
#include <optional>
#include <string>

#include "Lumetra/Base/ViewModel/BaseViewModel.h"
#include "Lumetra/Base/ViewModel/ControlRouting.h"
#include "Lumetra/Base/ViewModel/IViewModel.h"

namespace Lumetra::Base::Model {
class BaseSelectionModel;
}

namespace Lumetra::Base::ViewModel {

class BaseSelectionViewModel : public BaseViewModel, public IViewModel
{
    Q_OBJECT
    Q_PROPERTY(bool IsEnable READ IsEnable WRITE SetIsEnable NOTIFY IsEnableChanged)
    Q_PROPERTY(bool IsVisible READ IsVisible WRITE SetIsVisible NOTIFY IsVisibleChanged)

public:
    explicit BaseSelectionViewModel(QObject* parent = nullptr);
    ~BaseSelectionViewModel() override;

    bool IsEnable() const override { return _isEnable; }
    void SetIsEnable(const bool& value) { SetProperty(_isEnable, value, "IsEnable"); }
    bool IsVisible() const { return _isVisible; }
    void SetIsVisible(const bool& value) { SetProperty(_isVisible, value, "IsVisible"); }

    // The option model the control shows (the feature model singleton).
    virtual Model::BaseSelectionModel* SelectionModel() = 0;

    void ChangeToDefault() final;
    void NoticeAllFeatureModelSet() override;
    bool IsApplicableViewModel(const std::string& featureName) const final;
    void NoticeValueChangedFromUI(const std::any& value, const std::string& text) final;
    void ChangePrintProfileNoticeFromModel() override;
    void SetModelByProfile(const std::any& option) override;

Q_SIGNALS:
    void IsEnableChanged();
    void IsVisibleChanged();

protected:
    virtual const char* LogClassName() const = 0;
    // The feature keyword of the model ("" without a model).
    std::string FeatureKeyword() const;
    // True when the model has the feature; otherwise the control is hidden and
    // disabled.
    bool SupportedOrHidden();
    void SendInformationAreaUpdate(std::optional<bool> isEnable = {});
    // The print-profile item of the model's selected option (no option, and an
    // empty text, without the feature or a selection).
    PrintProfileFeatureOptionItem SelectedOptionProfileItem();

    bool _isEnable = false;
    bool _isVisible = false;
};

}  // namespace Lumetra::Base::ViewModel
