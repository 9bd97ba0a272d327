#pragma once

// What the models of a value typed, slid or spun into a control share: the ticket
// parameter they stand for, the view model they tell, whether the printer has the
// parameter, and the IModel members that have nothing to list (Qt-free).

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

class ParameterEntryModel : public IModel
{
public:
    ~ParameterEntryModel() override;

    virtual std::string GetParamName() = 0;
    virtual std::string GetXmlNamespace() = 0;

    bool IsApplicableFeature(const std::optional<std::string>& featureName) const;

    std::any GetSelectedOption() override { return {}; }
    std::string GetFeatureDisplayName() override { return LocalizedFeatureName; }
    std::vector<std::string> GetOptionNames() override { return {}; }
    bool GetSupportFeature() override { return SupportFeature; }

    std::shared_ptr<Platform::Printing::PrintTicketParameterInitializer> Feature;
    ViewModel::IViewModel* ViewModelIns = nullptr;
    bool SupportFeature = false;
    std::string LocalizedFeatureName;

protected:
    ViewModel::IValueEntryViewModel* EntryViewModel() const;
    // Binds the view model and reads the parameter from the ticket: its
    // initializer and localized title; false (not supported) without one.
    bool ReadFeature(ViewModel::IViewModel* viewModel);
};

// What the models of a whole number in a number box or a slider share.
class WholeNumberEntryModel : public ParameterEntryModel
{
public:
    ~WholeNumberEntryModel() override;

    void SetDefaultOption() override { SetOption(DefaultParam); }
    std::string GetDefaultOptionName() override { return std::to_string(DefaultParam); }

    std::int32_t DefaultParam = 0;
    std::int32_t Value = 0;
    std::int32_t MaxValue = 0;
    std::int32_t MinValue = 0;
    double Multiple = 0;

protected:
    // Writes the number to the ticket and to Value; outside the range the default.
    void WriteInRange(std::int32_t number);
};

// What the number text boxes with spin buttons share: Value is what the box shows
// (maybe invalid), RegistedValue what the ticket holds.
class NumberTextEntryModel : public ParameterEntryModel
{
public:
    ~NumberTextEntryModel() override;

    // The text while it is typed.
    virtual void ChangingText(const std::string& text) = 0;
    virtual bool IsNumericInput(const std::string& text) = 0;
    virtual void NoticeSpinButtonClicked(bool isUp) = 0;
    virtual bool GetSpinButtonEnabled(bool isUp) = 0;

    const std::string& GetValue() const { return Value; }
    const std::string& GetRegistedValue() const { return RegistedValue; }
    std::string GetDefaultOptionName() override { return DefaultParam; }

    std::string DefaultParam;
    std::string Value;
    std::string RegistedValue;
};

}  // namespace Lumetra::Base::Model
