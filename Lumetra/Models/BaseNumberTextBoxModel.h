#pragma once

// The model of a whole-number ticket parameter typed into a text box with spin
// buttons (Qt-free). Value is what the box shows (maybe invalid), RegistedValue
// what the ticket holds.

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

class BaseNumberTextBoxModel : public IModel
{
public:
    ~BaseNumberTextBoxModel() override;

    virtual std::string GetParamName() = 0;
    virtual std::string GetXmlNamespace() = 0;
    void SetDependFunc() override = 0;

    virtual void InitModel(ViewModel::IViewModel* viewModel);
    // The committed text (also every accepted keystroke and spin click).
    virtual void ChangeText(const std::string& text);
    // The text while it is typed.
    virtual void ChangingText(const std::string& text);
    virtual bool IsInValidInput(const std::string& text);
    virtual bool IsNumericInput(const std::string& text);
    // A double (its integer part), an int32, a text; anything else stands for Value.
    void SetOption(const std::any& value) override;
    virtual void NoticeSpinButtonClicked(bool isUp);
    bool GetSpinButtonEnabled(bool isUp);
    void SetDefaultOption() override;

    bool IsApplicableFeature(const std::optional<std::string>& featureName) const;
    const std::string& GetValue() const { return Value; }
    const std::string& GetRegistedValue() const { return RegistedValue; }

    std::any GetSelectedOption() override { return {}; }
    std::string GetFeatureDisplayName() override { return LocalizedFeatureName; }
    std::string GetDefaultOptionName() override { return DefaultParam; }
    std::vector<std::string> GetOptionNames() override { return {}; }
    bool GetSupportFeature() override { return SupportFeature; }

    std::shared_ptr<Platform::Printing::PrintTicketParameterInitializer> Feature;
    std::string DefaultParam;
    ViewModel::IViewModel* ViewModelIns = nullptr;
    bool SupportFeature = false;
    std::string LocalizedFeatureName;
    std::string Value;
    std::string RegistedValue;
    std::int32_t MaxValue = 0;
    std::int32_t MinValue = 0;
    std::int32_t Multiple = 0;

protected:
    ViewModel::IValueEntryViewModel* EntryViewModel() const;
    void TellViewModel();
    void SetParameterInitializerToPrintTicket(const std::string& text);
};

}  // namespace Lumetra::Base::Model
