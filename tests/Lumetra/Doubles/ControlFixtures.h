/*
 * Builds a small settings environment in which control view models work on real model base
 * classes. ControlPrinter::Open creates a ticket from the fixture capabilities, writes the same
 * capabilities to the printer's device file, and registers the models with the service container.
 * Each view model finds its model through that container on every call, and NoticeOnNavigatedTo
 * connects the two. Open therefore has to come before any view model is used, and Close afterwards
 * clears the global state so that the next test starts afresh. Models and view models come in
 * pairs, one per control kind or feature, and mostly supply just names and fixed answers.
 */
#pragma once

// Feature models and option view models of each control kind over a fixture
// printer (tests/fixtures/controls/controls-pdc.xml), for the control tests with
// and without a window. The models are singletons of the service container, with
// the constraint checker and the keyword table, as in the settings window.

#include <filesystem>
#include <memory>
#include <string>

#include "Lumetra/Models/BaseCheckBoxModel.h"
#include "Lumetra/Models/BaseComboBoxModel.h"
#include "Lumetra/Models/BaseNumberTextBoxModel.h"
#include "Lumetra/Models/BaseRadioButtonModel.h"
#include "Lumetra/Models/BaseSliderModel.h"
#include "Lumetra/Models/BaseTextBoxModel.h"
#include "Lumetra/Models/BaseUnitConvertNumberTextBoxModel.h"
#include "Lumetra/Models/Exclusive.h"
#include "Lumetra/Models/PrintTicket.h"
#include "Lumetra/Models/ServiceLocator.h"
#include "Lumetra/ViewModels/BaseCheckBoxViewModel.h"
#include "Lumetra/ViewModels/BaseComboBoxViewModel.h"
#include "Lumetra/ViewModels/BaseNumberTextBoxViewModel.h"
#include "Lumetra/ViewModels/BasePasswordBoxViewModel.h"
#include "Lumetra/ViewModels/BaseRadioButtonViewModel.h"
#include "Lumetra/ViewModels/BaseSliderViewModel.h"
#include "Lumetra/ViewModels/BaseUnitConvertNumberTextBoxViewModel.h"
#include "Platform/Printing/PrintTicketCapabilitiesModel.h"
#include "Platform/Printing/WorkflowPrintTicket.h"
#include "Platform/Xml/XmlDocument.h"
#include "Tasks/Ipp/PrintSchema.h"
#include "Tasks/Shared/MappedFileUtil.h"
#include "common/TestEnvironment.h"

namespace Lumetra::Testing {

namespace Controls {

using Base::Model::BaseCheckBoxModel;
using Base::Model::BaseComboBoxModel;
using Base::Model::BaseNumberTextBoxModel;
using Base::Model::BasePasswordBoxModel;
using Base::Model::BaseRadioButtonModel;
using Base::Model::BaseSliderTextModel;
using Base::Model::BaseUnitConvertNumberTextBoxModel;

inline const std::string& Psk()
{
    return Tasks::PrintSchema::PRINT_TICKET_SCHEMA;
}
inline const std::string& Qvpsk()
{
    return Tasks::PrintSchema::QVPRINT_TICKET_SCHEMA;
}

// The feature name and its namespace together identify the setting. Open registers the same name
// as this model's keyword, so the two strings must stay equal. The empty SetDependFunc means that
// the fixture declares no dependency on other features.
class OutputColorModel : public BaseComboBoxModel
{
public:
    std::string GetFeatureName() override { return "PageOutputColor"; }
    std::string GetXmlNamespace() override { return Psk(); }
    void SetDependFunc() override {}
};

class NUpModel : public BaseComboBoxModel
{
public:
    std::string GetFeatureName() override { return "JobNUpAllDocumentsContiguously"; }
    std::string GetXmlNamespace() override { return Psk(); }
    void SetDependFunc() override {}
};

// Follows the same pattern as the other combo box models, so that several features of one control
// kind exist side by side in the container.
class BorderlessModel : public BaseComboBoxModel
{
public:
    std::string GetFeatureName() override { return "PageBorderless"; }
    std::string GetXmlNamespace() override { return Psk(); }
    void SetDependFunc() override {}
};

class MirrorModel : public BaseCheckBoxModel
{
public:
    // A check box has two states but the ticket stores option names, so this table links them:
    // checked is "MirrorImageWidth" and unchecked is "None".
    MirrorModel() { BoolToOptionName = {{true, "MirrorImageWidth"}, {false, "None"}}; }
    std::string GetFeatureName() override { return "PageMirrorImage"; }
    // This feature lives in the Qvpsk namespace, not in Psk like the combo box features above.
    std::string GetXmlNamespace() override { return Qvpsk(); }
    void SetDependFunc() override {}
};

class OrientationModel : public BaseRadioButtonModel
{
public:
    std::string GetFeatureName() override { return "PageOrientation"; }
    std::string GetXmlNamespace() override { return Psk(); }
    void SetDependFunc() override {}
};

// Number boxes are identified by a parameter name instead of a feature name. Open registers no
// keyword for the parameter models, only for the feature models.
class CopiesModel : public BaseNumberTextBoxModel
{
public:
    std::string GetParamName() override { return "JobCopiesAllDocuments"; }
    std::string GetXmlNamespace() override { return Psk(); }
    void SetDependFunc() override {}
};

class OffsetModel : public BaseUnitConvertNumberTextBoxModel
{
public:
    // A test can flip this to change the unit. The model is a singleton, so the change is seen by
    // every user of the model until the container is reset.
    bool IsInch = false;
    std::string GetParamName() override { return "JobDuplexBookletOffset"; }
    std::string GetXmlNamespace() override { return Qvpsk(); }
    bool GetUnitIsInch() override { return IsInch; }
};

class BrightnessModel : public BaseSliderTextModel
{
public:
    std::string GetParamName() override { return "JobBrightness"; }
    std::string GetXmlNamespace() override { return Qvpsk(); }
    void SetDependFunc() override {}
};

// The secure-print PIN: four digits.
class PinModel : public BasePasswordBoxModel
{
public:
    std::string GetParamName() override { return "JobPasscodeString"; }
    std::string GetXmlNamespace() override { return Tasks::PrintSchema::PRINT_TICKET_SCHEMA_V1; }
    void SetDependFunc() override {}
    // Any character other than a digit fails in both modes. While typing, the length is not
    // checked here, so "12" and even "" pass; the complete check wants exactly four digits, so
    // "12" fails and "1234" passes.
    bool CheckValidSecurePass(const std::string& password, bool isCompleteCheck) override
    {
        for (char c : password) {
            if (c < '0' || c > '9') {
                return false;
            }
        }
        return !isCompleteCheck || password.size() == 4;
    }
    // Keeps the digits typed so far (at most four).
    void ChangePassword(const std::string& password) override
    {
        // Other characters are skipped rather than ending the input, and digits after the fourth
        // are dropped: "12a345" becomes "1234".
        std::string digits;
        for (char c : password) {
            if (c >= '0' && c <= '9' && digits.size() < 4) {
                digits.push_back(c);
            }
        }
        // Saved before SetOption, so that it still holds the password from before this change.
        PreviousPassword = Password;
        SetOption(digits);
    }
};

// The pointer belongs to the service container, so callers must not delete it. Looking it up on
// each call, instead of keeping it, avoids a stale pointer after the container has been reset.
template <class M> M* Model()
{
    return Models::ServiceLocator::Instance().GetService<M>();
}

class OutputColorViewModel : public Base::ViewModel::BaseComboBoxViewModel
{
public:
    // The Controls:: prefix is needed because this member function hides the function template of
    // the same name inside the class.
    Base::Model::BaseComboBoxModel* Model() override { return Controls::Model<OutputColorModel>(); }
    void NoticeOnNavigatedTo() override
    {
        // The model is given its view model first; SetInitProperty then runs on a pair that is
        // already connected. The other view models here keep the same order.
        Model()->InitModel(this);
        SetInitProperty();
    }
    bool IsInformationAreaDefaultVisibleFeature() override { return false; }
};

class NUpViewModel : public Base::ViewModel::BaseComboBoxViewModel
{
public:
    // The combo box view models differ only in the model type named here, so a mix-up would
    // silently bind a control to another feature.
    Base::Model::BaseComboBoxModel* Model() override { return Controls::Model<NUpModel>(); }
    void NoticeOnNavigatedTo() override
    {
        Model()->InitModel(this);
        SetInitProperty();
    }
    bool IsInformationAreaDefaultVisibleFeature() override { return false; }
};

class BorderlessViewModel : public Base::ViewModel::BaseComboBoxViewModel
{
public:
    Base::Model::BaseComboBoxModel* Model() override { return Controls::Model<BorderlessModel>(); }
    void NoticeOnNavigatedTo() override
    {
        Model()->InitModel(this);
        SetInitProperty();
    }
    bool IsInformationAreaDefaultVisibleFeature() override { return false; }
};

// Unlike its neighbours, this view model does not override IsInformationAreaDefaultVisibleFeature,
// so the base class decides for the check box.
class MirrorViewModel : public Base::ViewModel::BaseCheckBoxViewModel
{
public:
    Base::Model::BaseCheckBoxModel* Model() override { return Controls::Model<MirrorModel>(); }
    void NoticeOnNavigatedTo() override
    {
        Model()->InitModel(this);
        SetInitProperty();
    }
};

class OrientationViewModel : public Base::ViewModel::BaseRadioButtonViewModel
{
public:
    Base::Model::BaseRadioButtonModel* Model() override { return Controls::Model<OrientationModel>(); }
    void NoticeOnNavigatedTo() override
    {
        Model()->InitModel(this);
        SetInitProperty();
    }
    // A radio button is recognised by its caption: the text must equal the display name of one of
    // the model's options exactly. With no options the answer is false.
    bool IsApplicableViewModelFromHeader(const std::string& content) override
    {
        for (auto option : Model()->Options()) {
            if (option.DisplayName() == content) {
                return true;
            }
        }
        return false;
    }
    bool IsInformationAreaDefaultVisibleFeature() override { return false; }
};

class CopiesViewModel : public Base::ViewModel::BaseNumberTextBoxViewModel
{
public:
    Base::Model::BaseNumberTextBoxModel* Model() override { return Controls::Model<CopiesModel>(); }
    void NoticeOnNavigatedTo() override
    {
        Model()->InitModel(this);
        SetInitProperty();
    }
    bool IsInformationAreaDefaultVisibleFeature() override { return false; }
};

class OffsetViewModel : public Base::ViewModel::BaseUnitConvertNumberTextBoxViewModel
{
public:
    // Returns the model type that carries IsInch, so a unit set on the model applies to this
    // control.
    Base::Model::BaseUnitConvertNumberTextBoxModel* Model() override { return Controls::Model<OffsetModel>(); }
    void NoticeOnNavigatedTo() override
    {
        Model()->InitModel(this);
        SetInitProperty();
    }
    bool IsInformationAreaDefaultVisibleFeature() override { return false; }
};

class BrightnessViewModel : public Base::ViewModel::BaseSliderTextViewModel
{
public:
    Base::Model::BaseSliderTextModel* Model() override { return Controls::Model<BrightnessModel>(); }
    void NoticeOnNavigatedTo() override
    {
        Model()->InitModel(this);
        SetInitProperty();
    }
    bool IsInformationAreaDefaultVisibleFeature() override { return false; }
    // Fixed answers for the slider: 21 ticks and signed values, independent of the capabilities.
    int GetTickNum() override { return 21; }
    bool IsSignApplied() override { return true; }
};

class PinViewModel : public Base::ViewModel::BasePasswordBoxViewModel
{
public:
    Base::Model::BasePasswordBoxModel* Model() override { return Controls::Model<PinModel>(); }
    void NoticeOnNavigatedTo() override
    {
        Model()->InitModel(this);
        SetInitProperty();
    }
    // Does nothing, so a rejected PIN leaves no message and tests have to look at the model or the
    // return values instead.
    void ShowSecureInvalidMessageForOKButton() override {}
};

}  // namespace Controls

// The fixture printer's session: its ticket as the session's, its capabilities in
// the printer's device file, and the container with the controls' models.
class ControlPrinter final : public Models::ISettingsSession
{
public:
    ControlPrinter()
    {
        const auto pdc = Platform::Xml::XmlDocument::FromFile(FixturesDir() / "controls" / "controls-pdc.xml");
        // The ticket starts with the defaults that the fixture capabilities declare, so expected
        // start values can be read from the XML file.
        Ticket = Platform::Printing::CreateDefaultTicket(Platform::Printing::LoadCapabilities(pdc, nullptr));
    }

    // Hands out the shared ticket itself, not a copy, so a change made through the session is
    // visible in the Ticket member.
    std::shared_ptr<Platform::Printing::WorkflowPrintTicket> SessionPrintTicket() override { return Ticket; }
    bool IsUserDefaultPrintTicket() const override { return true; }
    std::string PrinterName() const override { return "Control Fixture"; }
    // Ignores the ticket it is given; Ticket keeps pointing to the one made in the constructor.
    void UpdatePrintTicket(const std::shared_ptr<Platform::Printing::WorkflowPrintTicket>&) override {}

    // Makes this printer the window's: the device file, the ticket and the container.
    static std::shared_ptr<ControlPrinter> Open()
    {
        auto printer = std::make_shared<ControlPrinter>();
        // The path is derived from the printer name, so code that looks up the device file by the
        // session's PrinterName gets the same file.
        const std::filesystem::path device = Tasks::Shared::MappedFileUtil::GetMappedFileName(
            printer->PrinterName(), Tasks::Shared::MappedFileNameReturnType::FullPath);
        std::filesystem::create_directories(device.parent_path());
        const std::string text = ReadFile(FixturesDir() / "controls" / "controls-pdc.xml");
        // The file starts with the text length as four bytes, lowest byte first. A length of 300
        // is 0x12C and is written as 2C 01 00 00. The length counts the XML bytes only, not these
        // four.
        std::string bytes(4, '\0');
        for (int i = 0; i < 4; ++i) {
            bytes[i] = static_cast<char>((text.size() >> (8 * i)) & 0xFF);
        }
        WriteFile(device, bytes + text);
        // Both the ticket holder and the container are global, so what an earlier test left there
        // is dropped before the new session and registrations go in.
        Models::PrintTicket::GetInstance().Reset();
        Models::PrintTicket::GetInstance().SetPrintTicket(printer);
        Models::ServiceLocator::Reset();
        Models::ServiceLocator::SetConfigureServices([](Models::ServiceCollection& services) {
            using namespace Controls;
            // The constraint checker is registered beside the models, in the same container.
            services.AddSingleton<Models::Exclusive>();
            services.AddSingleton<OutputColorModel>();
            services.AddSingleton<NUpModel>();
            services.AddSingleton<BorderlessModel>();
            services.AddSingleton<MirrorModel>();
            services.AddSingleton<OrientationModel>();
            services.AddSingleton<CopiesModel>();
            services.AddSingleton<OffsetModel>();
            services.AddSingleton<BrightnessModel>();
            services.AddSingleton<PinModel>();
            // Keywords map a feature name to its model type. Each string has to match that model's
            // GetFeatureName.
            services.AddKeyword<OutputColorModel>("PageOutputColor");
            services.AddKeyword<NUpModel>("JobNUpAllDocumentsContiguously");
            services.AddKeyword<BorderlessModel>("PageBorderless");
            services.AddKeyword<MirrorModel>("PageMirrorImage");
            services.AddKeyword<OrientationModel>("PageOrientation");
        });
        return printer;
    }

    // Undoes the global part of Open: the container is reset, its configuration is replaced by an
    // empty function, and the ticket holder is cleared. The device file stays on disk, where the
    // next Open writes it again.
    static void Close()
    {
        Models::ServiceLocator::Reset();
        Models::ServiceLocator::SetConfigureServices({});
        Models::PrintTicket::GetInstance().Reset();
    }

    // Public so that a test can inspect the ticket directly after working a control.
    std::shared_ptr<Platform::Printing::WorkflowPrintTicket> Ticket;
};

}  // namespace Lumetra::Testing
