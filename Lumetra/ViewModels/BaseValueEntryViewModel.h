#pragma once

// What the value-entry view models share: enabled, visible and header state, the
// enabled state kept while the model works, and the validity report that
// enables OK and Apply (to the message bus, or to a detail page's own OK). QtCore.

#include <QtCore/QString>

#include <any>
#include <optional>
#include <string>
#include <vector>

#include "Lumetra/Base/Event.h"
#include "Lumetra/Base/ViewModel/BaseViewModel.h"
#include "Lumetra/Base/ViewModel/ControlRouting.h"
#include "Lumetra/Base/ViewModel/IValueEntryViewModel.h"
#include "Lumetra/Models/Messages.h"

namespace Lumetra::Base::Model {
class ParameterEntryModel;
}

namespace Lumetra::Base::ViewModel {

// The message template with its "%s" placeholders filled in order by the values;
// surplus placeholders stay, surplus values are ignored.
std::string FillPlaceholders(std::string text, const std::vector<std::string>& values);

class BaseValueEntryViewModel : public BaseViewModel, public IValueEntryViewModel
{
    Q_OBJECT
    Q_PROPERTY(bool IsEnable READ IsEnable WRITE SetIsEnable NOTIFY IsEnableChanged)
    Q_PROPERTY(bool IsVisible READ IsVisible WRITE SetIsVisible NOTIFY IsVisibleChanged)
    Q_PROPERTY(QString Header READ Header WRITE SetHeader NOTIFY HeaderChanged)

public:
    explicit BaseValueEntryViewModel(QObject* parent = nullptr);
    ~BaseValueEntryViewModel() override;

    bool IsEnable() const override { return _isEnable; }
    void SetIsEnable(const bool& value) { SetProperty(_isEnable, value, "IsEnable"); }
    bool IsVisible() const { return _isVisible; }
    void SetIsVisible(const bool& value) { SetProperty(_isVisible, value, "IsVisible"); }
    const QString& Header() const { return _header; }
    void SetHeader(const QString& value) { SetProperty(_header, value, "Header"); }

    // The parameter keyword of the model ("" without a model).
    virtual std::string ParamName() const;
    // True when the control sits on a detail page with its own OK button.
    virtual bool IsDetailSettingPageFeature() { return false; }
    virtual void OKButtonEnableChangeNotice(const Models::DisableOKApplyButton& message);

    void NoticeAllFeatureModelSet() override;
    bool IsApplicableViewModel(const std::string& featureName) const override;
    void SetModelByProfile(const std::any& option) override;
    // The model of the control, for the print-profile page's rules.
    Model::ParameterEntryModel* ProfileEntryModel() const { return EntryModel(); }

    // Raised instead of the bus message on a detail page.
    Event<BaseValueEntryViewModel*, const Models::DisableOKApplyButton&> OKButtonEnableChangeFromViewModel;

Q_SIGNALS:
    void IsEnableChanged();
    void IsVisibleChanged();
    void HeaderChanged();

protected:
    virtual const char* LogClassName() const = 0;
    // The model of the control (the derived view model's Model()).
    virtual Model::ParameterEntryModel* EntryModel() const = 0;
    // True when the model has the feature and the header is the control's.
    bool HeaderMatches(const std::string& header) const;
    // True when the model has the feature; otherwise the control is hidden and
    // disabled.
    bool SupportedOrHidden();
    // The enabled state while the model works: TempIsEnable when set, else IsEnable.
    bool EffectiveIsEnable() const { return TempIsEnable.value_or(_isEnable); }
    // Runs the model call with the control disabled.
    template <class F> void WhileDisabled(F&& call)
    {
        TempIsEnable = _isEnable;
        SetIsEnable(false);
        call();
        SetIsEnable(*TempIsEnable);
        TempIsEnable.reset();
    }
    void ReportValidity(bool isError);
    void SendInformationAreaUpdate(std::optional<bool> isEnable = {});
    void SendPrintProfileUpdate();
    // The items of a control showing a number: in the information area while the
    // control always shows there (isShownAlways), or while the number is not the
    // model's default.
    InformationFeatureOptionItem NumberInformationItem(double value, bool isShownAlways,
                                                       std::optional<double> defaultValue) const;
    PrintProfileFeatureOptionItem NumberProfileItem(double value) const;

    std::optional<bool> TempIsEnable;
    bool _isEnable = false;
    bool _isVisible = false;
    QString _header;
};

}  // namespace Lumetra::Base::ViewModel
