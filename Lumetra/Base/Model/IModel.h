#pragma once

// The feature model side of a setting page (Qt-free).

#include <any>
#include <string>
#include <vector>

namespace Lumetra::Base::Model {

class IModel
{
public:
    virtual ~IModel() = default;
    // The current option (an option object for selection models) or an empty any.
    virtual std::any GetSelectedOption() = 0;
    virtual std::string GetFeatureDisplayName() = 0;
    virtual std::string GetDefaultOptionName() = 0;
    virtual std::vector<std::string> GetOptionNames() = 0;
    // Writes the option (an option object or its name) into the session's ticket
    // and tells the view model.
    virtual void SetOption(const std::any& option) = 0;
    virtual void SetDefaultOption() = 0;
    virtual void SetDependFunc() = 0;
    virtual bool GetSupportFeature() = 0;
};

// The model side of a detail page's Cancel, OK and Save.
class IDetailSettingModel
{
public:
    virtual ~IDetailSettingModel() = default;
    virtual void SetOptionToInitOption() = 0;
    virtual void SetInitOptionToCurrentOption() = 0;
    virtual void SetPropertyByDependFeature() = 0;
};

}  // namespace Lumetra::Base::Model
