#pragma once

// Secure (PIN) print: the on/off check box ("JobPasscode") and the PIN itself
// ("JobPasscodeString"), both of the newer standard keywords (psk11). The PIN
// holds decimal digits only and exactly the length the printer asks for; it lives
// only in the session's ticket and never reaches a log. Qt-free; singletons of
// the service container.

#include <optional>
#include <string>

#include "Lumetra/Base/Model/IModel.h"
#include "Lumetra/Models/BaseTextBoxModel.h"
#include "Lumetra/Models/FeatureCheckBoxModel.h"
#include "Lumetra/Models/FeatureModelSupport.h"

namespace Lumetra::Models {

class Collate;
class PINPrintPass;

// The PIN box's view model, told after each validation to show or hide its error.
class IPINPrintPassErrorDisplay
{
  public:
    virtual ~IPINPrintPassErrorDisplay() = default;
    virtual void ChangeErrorMessageVisibility() = 0;
};

enum class PasswordErrorType : std::int32_t
{
    NotError = 0,
    NotNumeric = 1,
    NotEnoughLength = 2,
};

class PINPrint : public FeatureCheckBoxModel, public Base::Model::IDetailSettingModel
{
  public:
    PINPrint() : FeatureCheckBoxModel("JobPasscode", Psk11Namespace(), "On", "Off") {}

    void InitModel(Base::ViewModel::IViewModel* viewModel) override;
    void SetDependFunc() override;
    // Writes the state, then lets the PIN and collation follow it.
    void SetOption(const std::any& option) override;
    void SetPropertyByDependFeature() override {}
    void SetInitOptionToCurrentOption() override;
    void SetOptionToInitOption() override;

  private:
    std::optional<Base::Model::LocalizedPrintTicketOption> _initOption;
    PINPrintPass* _pinPrintPassModel = nullptr;
    Collate* _collateModel = nullptr;
};

class PINPrintPass : public Base::Model::BasePasswordBoxModel, public Base::Model::IDetailSettingModel
{
  public:
    std::string Paramname = "JobPasscodeString";
    std::string XmlNamespace = Psk11Namespace();
    PasswordErrorType ErrorType = PasswordErrorType::NotError;

    std::string GetParamName() override { return Paramname; }
    std::string GetXmlNamespace() override { return XmlNamespace; }
    void InitModel(Base::ViewModel::IViewModel* viewModel) override;
    void SetDependFunc() override;
    // The PIN box is editable only while secure print is on; turning it on
    // validates and writes the current PIN again.
    void SetPropertyByDependFeature() override;
    // True when the text may be used; sets ErrorType.
    bool CheckValidSecurePass(const std::string& password, bool isCompleteCheck) override;
    // Validates and writes the text; a text with anything but the digits 0 to 9 is
    // refused and the last accepted text is written again.
    void ChangePassword(const std::string& password) override;
    void SetInitOptionToCurrentOption() override;
    void SetOptionToInitOption() override;

  private:
    std::string _initValue;
    PINPrint* _pinPrint = nullptr;
};

} // namespace Lumetra::Models
