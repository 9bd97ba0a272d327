#pragma once

// The models of a value in a number box: a whole number, or a length with
// micrometres in the ticket and millimetres or inches on screen (Qt-free).

#include <any>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Lumetra/Base/Model/IModel.h"

namespace Platform::Printing {
class PrintTicketParameterInitializer;
}

namespace Lumetra::Base::ViewModel {
class IViewModel;
class IValueEntryViewModel;
}  // namespace Lumetra::Base::ViewModel

namespace Lumetra::Base::Model {

class BaseNumberBoxModel : public IModel
{
public:
    ~BaseNumberBoxModel() override;

    virtual std::string GetParamName() = 0;
    virtual std::string GetXmlNamespace() = 0;
    void SetDependFunc() override = 0;

    virtual void InitModel(ViewModel::IViewModel* viewModel);
    // A whole value is written; a fraction or an empty box (NaN) writes the
    // previous text's number.
    virtual void ChangeValue(double value, const std::string& previousText);
    void SetOption(const std::any& value) override;
    void SetDefaultOption() override { SetOption(DefaultParam); }

    bool IsApplicableFeature(const std::optional<std::string>& featureName) const;

    std::any GetSelectedOption() override { return {}; }
    std::string GetFeatureDisplayName() override { return LocalizedFeatureName; }
    std::string GetDefaultOptionName() override { return std::to_string(DefaultParam); }
    std::vector<std::string> GetOptionNames() override { return {}; }
    bool GetSupportFeature() override { return SupportFeature; }

    std::shared_ptr<Platform::Printing::PrintTicketParameterInitializer> Feature;
    std::int32_t DefaultParam = 0;
    ViewModel::IViewModel* ViewModelIns = nullptr;
    bool SupportFeature = false;
    std::string LocalizedFeatureName;
    std::int32_t Value = 0;
    std::int32_t MaxValue = 0;
    std::int32_t MinValue = 0;
    double Multiple = 0;
};

class BaseUnitConvertNumberBoxModel : public IModel
{
public:
    ~BaseUnitConvertNumberBoxModel() override;

    virtual std::string GetParamName() = 0;
    virtual std::string GetXmlNamespace() = 0;
    virtual bool GetUnitIsInch() = 0;

    virtual void InitModel(ViewModel::IViewModel* viewModel);
    virtual void ChangeValue(double value, const std::string& previousText);
    // The value must be a double in the display unit.
    void SetOption(const std::any& value) override;
    void SetDefaultOption() override;
    void SetDependFunc() override {}
    virtual void SetPropertyByDependFeature() {}
    double GetDispValueFromPrintTicketValue(std::int32_t ticketValue);
    std::int32_t GetPrintTicketValueFromDispValue(double displayValue);

    bool IsApplicableFeature(const std::optional<std::string>& featureName) const;

    std::any GetSelectedOption() override { return {}; }
    std::string GetFeatureDisplayName() override { return LocalizedFeatureName; }
    std::string GetDefaultOptionName() override { return std::to_string(DefaultParam); }
    std::vector<std::string> GetOptionNames() override { return {}; }
    bool GetSupportFeature() override { return SupportFeature; }

    std::shared_ptr<Platform::Printing::PrintTicketParameterInitializer> Feature;
    std::int32_t DefaultParam = 0;
    ViewModel::IViewModel* ViewModelIns = nullptr;
    bool _isUnitInch = false;
    bool SupportFeature = false;
    std::string LocalizedFeatureName;
    double Value = 0;
    double MaxValue = 0;
    double MinValue = 0;
    double Multiple = 0;
};

}  // namespace Lumetra::Base::Model
