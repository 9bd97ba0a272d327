#pragma once

// The model of a text ticket parameter typed into a text box, with the preview
// attributes of a text drawn on the page preview (Qt-free). The derived model
// validates and decides what a committed text stores.

#include <any>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Lumetra/Base/ObservableVector.h"
#include "Lumetra/Models/ParameterEntryModel.h"

namespace Lumetra::Base::Model {

// The validation result of a text input; selects the text box's error message.
enum class ErrorType
{
    NotError = 0,
    OutOfRange = 1,
    EmptyInput = 2,
    AlreadyExist = 3,
    NotSupportFileFormat = 4,
    OutOfRangeNotVisibleNumber = 5,
};

// A text handed to a text model's SetOption; IsImport marks a text from a
// settings import or a print profile.
struct ImportTextInput
{
    std::string Value;
    bool IsImport = false;
};

class BaseTextBoxModel : public ParameterEntryModel
{
public:
    ~BaseTextBoxModel() override;

    // Texts that may not be saved (names already in use).
    virtual std::vector<std::string> GetNotSaveTexts() = 0;
    // Sets ErrorType too.
    virtual bool IsInvalidInput(const std::string& text) = 0;

    virtual void InitModel(ViewModel::IViewModel* viewModel);
    // The committed text.
    virtual void ChangeText(const std::string& text) = 0;
    virtual void ChangingText(const std::string& text);
    // The value must be a std::string.
    void SetOption(const std::any& value) override;
    void SetDefaultOption() override { SetOption(DefaultParam); }

    const std::string& GetValue() const { return Value; }

    std::string GetDefaultOptionName() override { return DefaultParam; }

    std::string DefaultParam;
    std::string Value;
    std::int32_t MaxLength = 0;
    Model::ErrorType ErrorType = Model::ErrorType::NotError;
    std::string FontText;
    std::string FontName;
    std::int32_t FontSize = 0;
    std::string FontStyle;
    std::int32_t FontColor = 0;
    std::int32_t FontBackgroundColor = 0;
    ObservableVector<double> FontThickness;
    std::int32_t Angle = 0;
    std::int32_t BackgroundDarkness = 0;
    double CenterX = 0;
    double CenterY = 0;
};

// The secure-print PIN: never written to a log.
class BasePasswordBoxModel : public ParameterEntryModel
{
public:
    ~BasePasswordBoxModel() override;

    virtual bool CheckValidSecurePass(const std::string& password, bool isCompleteCheck) = 0;

    virtual void InitModel(ViewModel::IViewModel* viewModel);
    // The new password as typed.
    virtual void ChangePassword(const std::string& password) = 0;
    // The value must be a std::string.
    void SetOption(const std::any& value) override;
    void SetDefaultOption() override;
    bool CheckValidCompleteSecurePass() { return CheckValidSecurePass(Password, true); }
    std::string GetWarningMessage();

    const std::string& GetPassword() const { return Password; }

    std::string GetDefaultOptionName() override { return DefaultParam; }

    std::string DefaultParam;
    std::string Password;
    std::int32_t MaxLength = 0;
    std::string PreviousPassword;
};

}  // namespace Lumetra::Base::Model
