// The steps of the ticket merge that go through the feature models: they run on
// the window's thread once the validated ticket has replaced the current one.
#include <exception>
#include <string>

#include "Lumetra/Base/IScheduler.h"
#include "Lumetra/Base/UiLog.h"
#include "Lumetra/Models/BaseSelectionModel.h"
#include "Lumetra/Models/PrintTicket.h"
#include "Lumetra/Models/ScalingModels.h"
#include "Lumetra/Models/ServiceLocator.h"
#include "Lumetra/Models/UserDefinedSize.h"
#include "Tasks/Ipp/PrintSchema.h"

namespace Lumetra::Models {

namespace {

// Micrometres of a length in millimetres, truncated toward zero.
std::int32_t Micrometres(double millimetres)
{
    return static_cast<std::int32_t>(millimetres * 1000);
}

} // namespace

void PrintTicket::RecoverOptions()
{
    // The scale of fit to paper follows the paper the validation may have changed.
    Base::PoolContextScope poolContext;
    auto* fit =
        dynamic_cast<FitToPaperSzieScale*>(ServiceLocator::GetControlInterfaceService("PageFitMediaSize"));
    if (fit != nullptr && fit->GetSupportFeature()) {
        fit->SetOptionForMergePrintTicket(fit->GetSelectedOption(), true);
    }
}

void PrintTicket::WriteModelParameters()
{
    Base::PoolContextScope poolContext;
    const std::string psk = Tasks::PrintSchema::PRINT_TICKET_SCHEMA;

    // A user-defined paper reaches the ticket as the custom width and height.
    auto* paper = dynamic_cast<Base::Model::BaseSelectionModel*>(
        ServiceLocator::GetControlInterfaceService("PageMediaSize"));
    auto* unit = ServiceLocator::GetControlInterfaceService("PageCustomUnitType");
    if (paper != nullptr && paper->SelectedOption && !paper->SelectedOption->SrcOption() && unit != nullptr &&
        unit->GetSupportFeature()) {
        const std::int32_t id = paper->SelectedOption->ID;
        try {
            const auto width = std::any_cast<double>(SelectedUserDefinedSize::GetUserDefinedPaperInfo(
                UserDefinedPaperInfo::MmWidth, id, KindUserDefinedPaperList::Base));
            const auto height = std::any_cast<double>(SelectedUserDefinedSize::GetUserDefinedPaperInfo(
                UserDefinedPaperInfo::MmHeight, id, KindUserDefinedPaperList::Base));
            SetParameterInitializer("PageMediaSizeMediaSizeWidth", psk, Micrometres(width));
            SetParameterInitializer("PageMediaSizeMediaSizeHeight", psk, Micrometres(height));
        } catch (const std::exception& error) {
            Base::LogUi(
                "MergePrintTicketAsync",
                std::string("SetParameterInitializerAsString PageMediaSizeMediaSizeWidth/Height exception:") +
                    error.what());
        }
    }

    // A profile just applied: what it set is written again from the models.
    if (IsProfileMerge) {
        WriteProfileParameters();
        IsProfileMerge = false;
    }
}

} // namespace Lumetra::Models
