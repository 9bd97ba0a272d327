#pragma once

// The base of every setting page's view model: the page's OK, Save, Cancel and
// Default buttons, the rule that enables OK, navigation by page name over the
// message bus, the breadcrumb texts, and the routing of key and value events from
// the page's controls to the control view model that serves them. QtCore.

#include <QtCore/QString>

#include <any>
#include <optional>
#include <string>
#include <vector>

#include "Lumetra/Base/DelegateCommand.h"
#include "Lumetra/Base/ObservableVector.h"
#include "Lumetra/Base/ViewModel/BaseViewModel.h"
#include "Lumetra/Base/ViewModel/BreadCrumbItem.h"
#include "Lumetra/Base/ViewModel/ControlRouting.h"
#include "Lumetra/Models/Messages.h"

namespace Lumetra::Base::ViewModel {

class IViewModel;
class BaseUnitConvertNumberBoxViewModel;
class BasePasswordBoxViewModel;

class BaseSettingPageViewModel : public BaseViewModel
{
    Q_OBJECT
    Q_PROPERTY(QString OKButtonText READ OKButtonText NOTIFY TextsChanged)
    Q_PROPERTY(QString CancelButtonText READ CancelButtonText NOTIFY TextsChanged)
    Q_PROPERTY(QString SaveButtonText READ SaveButtonText NOTIFY TextsChanged)
    Q_PROPERTY(QString DefaultButtonText READ DefaultButtonText NOTIFY TextsChanged)
    Q_PROPERTY(bool OKButtonIsEnabled READ OKButtonIsEnabled WRITE SetOKButtonIsEnabled NOTIFY OKButtonIsEnabledChanged)
    Q_PROPERTY(QObject* OKButtonClickCommand READ OKButtonClickCommand CONSTANT)
    Q_PROPERTY(QObject* SaveButtonClickCommand READ SaveButtonClickCommand CONSTANT)
    Q_PROPERTY(QObject* CancelButtonClickCommand READ CancelButtonClickCommand CONSTANT)
    Q_PROPERTY(QObject* DefaultButtonClickCommand READ DefaultButtonClickCommand CONSTANT)
    Q_PROPERTY(QString BreadCrumbItemsItem1Text READ BreadCrumbItemsItem1Text NOTIFY TextsChanged)
    Q_PROPERTY(QString BreadCrumbItemsItem2Text READ BreadCrumbItemsItem2Text NOTIFY TextsChanged)
    Q_PROPERTY(QString BreadCrumbItemsItem3Text READ BreadCrumbItemsItem3Text NOTIFY TextsChanged)

public:
    explicit BaseSettingPageViewModel(QObject* parent = nullptr);
    ~BaseSettingPageViewModel() override;

    virtual std::string GetCurrentPageName() = 0;
    virtual std::string GetBackPageName() = 0;

    QString OKButtonText() const;
    QString CancelButtonText() const;
    QString SaveButtonText() const;
    QString DefaultButtonText() const;
    bool OKButtonIsEnabled() const { return _isOKButtonEnable; }
    void SetOKButtonIsEnabled(const bool& value);
    DelegateCommand* OKButtonClickCommand();
    DelegateCommand* SaveButtonClickCommand();
    DelegateCommand* CancelButtonClickCommand();
    DelegateCommand* DefaultButtonClickCommand();
    QString BreadCrumbItemsItem1Text() const { return BreadCrumbText(0); }
    QString BreadCrumbItemsItem2Text() const { return BreadCrumbText(1); }
    QString BreadCrumbItemsItem3Text() const { return BreadCrumbText(2); }

    // The breadcrumb trail shared by every page of the window.
    static ObservableVector<BreadCrumbItem>& BreadCrumbItems();

    // The control view models the page shows, in the order of every loop here.
    std::vector<IViewModel*> ControlInterfaces;
    std::vector<Models::DisableOKApplyButton> NotValidValueFeatureList;
    bool MediaSizeOptionToDefault = false;
    bool IsLayoutSettingToDefault = false;

    virtual void MoveDetailSettingPage(const std::string& pageName);
    virtual void DefaultButtonClick();
    virtual void OKButtonClick();
    virtual void SaveButtonClick();
    virtual void CancelButtonClick();
    void BackButtonClick(const std::any& message);

    // The OK-enable rule over the latest invalid report of each feature.
    void ChangeOKButtonEnabled(const Models::DisableOKApplyButton& record);
    void OKButtonEnableChangeFromViewModel(const Models::DisableOKApplyButton& record)
    {
        ChangeOKButtonEnabled(record);
    }

    // The length number boxes of the page: all of them for an empty name, else the
    // first that answers for the keyword (none when none does).
    std::vector<BaseUnitConvertNumberBoxViewModel*> GetDecimalNumberBoxViewModel(const std::string& featureName);
    // The PIN box of the page, found the same way.
    std::vector<BasePasswordBoxViewModel*> GetPasswordBoxViewModel(const std::string& featureName);

    // True when the text holds a control character, C0, DEL or C1 (typed text
    // is refused then).
    static bool CheckInvalidTextBeforeValueChanging(const std::string& text);

    // Key routing, by the control's identifying text (header or content).
    void NoticeComboBoxkeyDown(VirtualKey key, const std::string& header);
    virtual void NoticeNumberBoxkeyDown(VirtualKey key, const std::string& header);
    virtual void NoticeTextBoxkeyDown(VirtualKey key, IViewModel* viewModel);
    virtual void NoticeCheckBoxkeyDown(VirtualKey key, const std::string& content);
    virtual void NoticeRadioButtonkeyDown(VirtualKey key, const std::string& content);

    // Value routing, by the feature keyword of the control (nothing for none).
    void NoticeTextBoxTextChanging(const std::optional<std::string>& featureName, const std::string& text);
    void NoticeTextBoxTextChanged(const std::optional<std::string>& featureName, const std::any& value,
                                  const std::string& text);
    void NoticeNumberBoxValueChanged(const std::optional<std::string>& featureName, const std::any& value,
                                     const std::string& text);

Q_SIGNALS:
    void TextsChanged();
    void OKButtonIsEnabledChanged();

protected:
    // The control view models of one routing kind, in ControlInterfaces order.
    template <class Target>
    std::vector<Target*> ControlsOf() const
    {
        std::vector<Target*> found;
        for (IViewModel* control : ControlInterfaces) {
            if (auto* target = dynamic_cast<Target*>(control)) {
                found.push_back(target);
            }
        }
        return found;
    }
    // All control view models of the kind for an empty keyword, else the first
    // that answers for the feature (none when none does).
    template <class Target>
    std::vector<Target*> ControlsForFeature(const std::string& featureName) const
    {
        auto controls = ControlsOf<Target>();
        if (featureName.empty()) {
            return controls;
        }
        for (auto* control : controls) {
            if (control->IsApplicableViewModel(featureName)) {
                return {control};
            }
        }
        return {};
    }
    // The default of one control: ChangeToDefault, or the rule of the controls
    // that have their own (paper size, header and footer colours, custom
    // watermarks, the watermark preview text).
    virtual void ChangeControlToDefault(IViewModel* control);

private:
    QString BreadCrumbText(std::size_t index) const;
    void AcceptAndGoBack(const char* logPoint);
    DelegateCommand* LazyCommand(DelegateCommand*& slot, void (BaseSettingPageViewModel::*method)());

    bool _isOKButtonEnable = true;
    DelegateCommand* _defaultButtonClickCommand = nullptr;
    DelegateCommand* _saveButtonClickCommand = nullptr;
    DelegateCommand* _okButtonClickCommand = nullptr;
    DelegateCommand* _cancelButtonClickCommand = nullptr;
};

}  // namespace Lumetra::Base::ViewModel
