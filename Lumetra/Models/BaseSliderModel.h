#pragma once

// The models of a whole-number ticket parameter shown in a slider, or in a slider
// with a text box beside it (Qt-free).

#include <any>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Lumetra/Models/ParameterEntryModel.h"

namespace Lumetra::Base::Model {

class BaseSliderModel : public WholeNumberEntryModel
{
public:
    ~BaseSliderModel() override;

    virtual void InitModel(ViewModel::IViewModel* viewModel);
    // A move outside the range keeps the old value.
    virtual void ChangeValue(double newValue, double oldValue);
    // A double (truncated), a text (DefaultParam when not a number), an int32;
    // outside the range DefaultParam.
    void SetOption(const std::any& value) override;
    virtual void SetPropertyByDependFeature() {}

    std::int32_t GetValue() const { return Value; }

    double Increment = 0;

protected:
    virtual const char* LogClassName() const { return "BaseSliderModel"; }
    // Reads the parameter (shared by both slider kinds).
    bool ReadParameter(ViewModel::IViewModel* viewModel);
    // Writes a checked value; true when it reached the model.
    bool WriteValue(const std::any& value);
};

class BaseSliderTextModel : public BaseSliderModel
{
public:
    void InitModel(ViewModel::IViewModel* viewModel) override;
    virtual void ChangeText(const std::string& text);
    virtual void ChangingText(const std::string& text);
    virtual void NoticeUpDownKeyClicked(bool isUp);
    void SetOption(const std::any& value) override;
    bool IsInvalidInput(const std::string& text);
    bool IsNumericInput(const std::string& text);
    const std::string& GetValueText() const { return ValueText; }

    std::string ValueText;

protected:
    const char* LogClassName() const override { return "BaseSliderTextModel"; }
};

}  // namespace Lumetra::Base::Model
