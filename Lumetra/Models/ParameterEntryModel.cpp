/*
 * Ties an entered value to its parameter in the shared print ticket; ReadFeature has to come
 * first, as it stores the view model and fetches the parameter that the support flag and the name
 * match rest on.
 */
#include "Lumetra/Models/ParameterEntryModel.h"

#include "Lumetra/Models/ControlModelTicket.h"
#include "Lumetra/Models/PrintTicket.h"
#include "Lumetra/Models/ValueEntrySupport.h"
#include "Platform/Printing/PrintTicketParameterInitializer.h"

namespace Lumetra::Base::Model {

ParameterEntryModel::~ParameterEntryModel() = default;

WholeNumberEntryModel::~WholeNumberEntryModel() = default;

void WholeNumberEntryModel::WriteInRange(std::int32_t number)
{
    // A number outside the range gives way to the default, not to the nearest limit: with 1 to 9
    // and default 5, 12 becomes 5.
    if (number > MaxValue || number < MinValue) {
        number = DefaultParam;
    }
    Feature = Models::PrintTicket::GetInstance().SetParameterInitializer(GetParamName(), GetXmlNamespace(), number);
    Value = number;
}

NumberTextEntryModel::~NumberTextEntryModel() = default;

bool ParameterEntryModel::IsApplicableFeature(const std::optional<std::string>& featureName) const
{
    // Without a name, or while no parameter is held, nothing matches.
    return featureName && Feature && *featureName == Feature->Name();
}

ViewModel::IValueEntryViewModel* ParameterEntryModel::EntryViewModel() const
{
    return Detail::EntryOf(ViewModelIns);
}

bool ParameterEntryModel::ReadFeature(ViewModel::IViewModel* viewModel)
{
    ViewModelIns = viewModel;
    Feature = Models::PrintTicket::GetInstance().GetParamInitializer(GetParamName(), GetXmlNamespace());
    SupportFeature = Feature != nullptr;
    if (SupportFeature) {
        LocalizedFeatureName = LocalizedTitleOf(Feature->Name(), TicketIsInkModel());
    }
    return SupportFeature;
}

}  // namespace Lumetra::Base::Model
