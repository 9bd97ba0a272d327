/*
 * Reduces selections to plain names, so that callers compare strings instead of testing for
 * missing features and options. The model reads take the selection a model holds, while the ticket
 * reads ask the PrintTicket singleton anew on each call through TicketSelection.
 * ReadOptionArgument sorts an untyped argument into an entry, a name or a profile.
 */
#include "Lumetra/Models/LayoutModelSupport.h"

#include "Lumetra/Models/PrintTicket.h"
#include "Platform/Printing/PrintTicketFeature.h"
#include "Platform/Printing/PrintTicketOption.h"

namespace Lumetra::Models {

std::string SelectedName(const std::optional<Base::Model::LocalizedPrintTicketOption>& option)
{
    return option ? option->Name() : std::string();
}

std::string SelectedNameOf(const Base::Model::BaseSelectionModel* model)
{
    return model && model->SupportFeature ? SelectedName(model->SelectedOption) : std::string();
}

namespace {

std::shared_ptr<Platform::Printing::PrintTicketOption> TicketSelection(const std::string& featureName,
                                                                       const std::string& ns)
{
    const auto feature = PrintTicket::GetInstance().GetFeature(featureName, ns);
    return feature ? feature->GetSelectedOption() : nullptr;
}

} // namespace

std::string TicketSelectedName(const std::string& featureName, const std::string& ns)
{
    const auto option = TicketSelection(featureName, ns);
    return option ? option->Name() : std::string();
}

std::string TicketSelectedDisplayName(const std::string& featureName, const std::string& ns)
{
    const auto option = TicketSelection(featureName, ns);
    return option ? option->DisplayName() : std::string();
}

OptionArgument ReadOptionArgument(const std::any& option)
{
    OptionArgument argument;
    // The pointer form of any_cast yields null for another type instead of throwing, so an empty
    // any, or one holding a const char*, leaves Name unset.
    if (const auto* entry = std::any_cast<Base::Model::LocalizedPrintTicketOption>(&option)) {
        argument.Option = *entry;
        argument.Name = entry->Name();
    } else if (const auto* text = std::any_cast<std::string>(&option)) {
        if (text->find("profile") != std::string::npos) {
            argument.IsProfile = true;
            // "Duplex_profile" gives "Duplex" and "A_B_profile" gives "A"; without a '_' find
            // returns npos and the whole text is kept.
            argument.Name = text->substr(0, text->find('_'));
        } else {
            argument.Name = *text;
        }
    }
    return argument;
}

} // namespace Lumetra::Models
