#pragma once

// What the combo-box, check-box and radio-button models share: the feature of the
// session's ticket, its localized options without duplicate names, the selected
// and the default option, and the writing of a chosen option into the ticket.
// Qt-free; a derived feature model names its feature and namespace.

#include <any>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Lumetra/Base/Model/IModel.h"
#include "Lumetra/Base/Task.h"
#include "Tasks/Shared/LocalizedPrintTicketOption.h"

namespace Platform::Printing {
class PrintTicketFeature;
}

namespace Lumetra::Base::ViewModel {
class IViewModel;
}

namespace Lumetra::Base::Model {

using Tasks::Shared::LocalizedPrintTicketOption;

class BaseSelectionModel : public IModel
{
public:
    ~BaseSelectionModel() override;

    virtual std::string GetFeatureName() = 0;
    virtual std::string GetXmlNamespace() = 0;
    void SetDependFunc() override = 0;

    // (Re)reads the feature from the session's ticket for the view model.
    virtual void InitModel(ViewModel::IViewModel* viewModel);
    virtual std::optional<LocalizedPrintTicketOption> CreateSelectedOption();
    virtual void SetPropertyByDependFeature() {}

    // An option object or an option name (std::string); writes it into the ticket
    // and tells the view model.
    void SetOption(const std::any& option) override;

    bool IsApplicableFeature(const std::optional<std::string>& featureName) const;

    std::any GetSelectedOption() override;
    std::string GetFeatureDisplayName() override { return LocalizedFeatureName; }
    std::string GetDefaultOptionName() override { return DefaultOption.value_or(std::string()); }
    std::vector<std::string> GetOptionNames() override;
    bool GetSupportFeature() override { return SupportFeature; }

    // The entry named so, or nothing.
    std::optional<LocalizedPrintTicketOption> FindOption(const std::string& name) const;
    const std::vector<LocalizedPrintTicketOption>& Options() const { return m_options; }

    std::shared_ptr<Platform::Printing::PrintTicketFeature> Feature;
    std::optional<std::string> DefaultOption;
    ViewModel::IViewModel* ViewModelIns = nullptr;
    bool SupportFeature = false;
    std::string LocalizedFeatureName;
    std::optional<LocalizedPrintTicketOption> SelectedOption;

protected:
    // The class name that starts the model's log points ("BaseComboBoxModel").
    virtual const char* LogClassName() const = 0;
    // The new option list replaces the old one (the combo box's list is observed).
    virtual void ReplaceOptions(std::vector<LocalizedPrintTicketOption> options);
    // Asks the constraint checker to write the selection (the user's choice).
    Task<> ResolveSelection(bool isExclusiveDetach);

    std::vector<LocalizedPrintTicketOption> m_options;
};

}  // namespace Lumetra::Base::Model
