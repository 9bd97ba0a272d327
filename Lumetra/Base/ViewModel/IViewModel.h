#pragma once

// What the three layers of a setting page say to each other (Qt-free): a page view
// model talks to its control view models through IViewModel, a control view model
// to its feature model through IModel, a feature model back to its view model
// through IViewModel.

#include <any>
#include <optional>
#include <string>

namespace Lumetra::Base::ViewModel {

// A feature's entry in the information area.
struct InformationFeatureOptionItem
{
    std::string FeatureNodeName;
    std::any OptionNodeName;  // the option keyword, or a parameter's value
    std::string DisplayText;
    bool IsVisible = false;
};

// A feature's entry as a print profile stores it.
struct PrintProfileFeatureOptionItem
{
    std::string FeatureNodeName;
    std::any OptionNodeName;
    std::any DisplayText;
};

class IViewModel
{
public:
    virtual ~IViewModel() = default;
    virtual void ChangeToDefault() = 0;
    virtual void NoticeOnNavigatedTo() = 0;
    virtual void NoticeAllFeatureModelSet() = 0;
    virtual void ChangeOptionNoticeFromModel() = 0;
    virtual void ChangePrintProfileNoticeFromModel() = 0;
    virtual bool IsApplicableViewModel(const std::string& featureName) const = 0;
    virtual void NoticeValueChangedFromUI(const std::any& value, const std::string& text) = 0;
    virtual void ChangeEnableProperty(bool isEnable) = 0;
    virtual InformationFeatureOptionItem GetInformationFeatureOptionItem(std::optional<bool> isEnable = {}) = 0;
    virtual PrintProfileFeatureOptionItem GetPrintProfileFeatureOptionItem(std::optional<bool> isEnable = {}) = 0;
    virtual void SetModelByProfile(const std::any& option) = 0;
    // Shows or hides the control; a feature model's dependency rule hides the
    // control of a feature it finds unusable. The control view models' own
    // SetIsVisible setters override this; a view model without one ignores it.
    virtual void SetIsVisible(const bool& isVisible) { (void)isVisible; }
    // Whether the control takes input; the control view models' own IsEnable
    // getters override this.
    virtual bool IsEnable() const { return false; }
};

// The option view models of detail pages: Cancel puts the option back to the one
// the page started with; OK and Save make the current option that starting point.
class IDetailSettingViewModel
{
public:
    virtual ~IDetailSettingViewModel() = default;
    virtual void SetOptionToInitOption() = 0;
    virtual void SetInitOptionToCurrentOption() = 0;
};

class IInformationHeaderSourceViewModel
{
public:
    virtual ~IInformationHeaderSourceViewModel() = default;
    virtual std::string GetInformationHeader() = 0;
};

// A value-entry view model that can fall back to its last accepted value (the
// settings window asks this of every control that still holds an invalid value
// when OK or Save is pressed).
class IRegistedValueRestorable
{
public:
    virtual ~IRegistedValueRestorable() = default;
    virtual void ChangeRegistedValue() = 0;
};

}  // namespace Lumetra::Base::ViewModel
