/*
 * Answers what the current print settings amount to by reading two sources: the selection models
 * held by the service locator and the print ticket. Nothing is cached, so each call reflects the
 * state at that moment. The scaling answer picks the paper size keyword, and that keyword then
 * picks the model whose selected name is returned. Missing pieces end as an empty optional or
 * false rather than an error.
 */
#include "Lumetra/ViewModels/OptionInformationItems.h"

#include "Lumetra/Models/BaseSelectionModel.h"
#include "Lumetra/Models/FeatureModelSupport.h"
#include "Lumetra/Models/PrintTicket.h"
#include "Lumetra/Models/ServiceLocator.h"
#include "Platform/Printing/PrintTicketFeature.h"
#include "Platform/Printing/PrintTicketOption.h"
#include "Platform/Printing/PrintTicketValue.h"
#include "Tasks/Shared/Localization.h"

namespace Lumetra::ViewModels::InformationItems {

namespace {

Base::Model::BaseSelectionModel* SelectionModel(const std::string& keyword)
{
    // The cast gives null both for an unregistered service and for one that is not a selection
    // model, so callers must test the result.
    return dynamic_cast<Base::Model::BaseSelectionModel*>(
        Models::ServiceLocator::GetControlInterfaceService(keyword));
}

std::optional<std::string> SelectedName(const std::string& keyword)
{
    auto* model = SelectionModel(keyword);
    if (model == nullptr || !model->SelectedOption) {
        return std::nullopt;
    }
    return model->SelectedOption->Name();
}

} // namespace

std::optional<std::string> TicketSelectedOption(const std::string& featureName,
                                                const std::string& xmlNamespace)
{
    const auto feature = Models::PrintTicket::GetInstance().GetFeature(featureName, xmlNamespace);
    const auto option = feature ? feature->GetSelectedOption() : nullptr;
    if (!option) {
        return std::nullopt;
    }
    return option->Name();
}

bool TicketHasBorderless()
{
    return Models::PrintTicket::GetInstance().GetFeature("PageBorderless", Models::PskNamespace()) != nullptr;
}

bool IsFitToPaperScaling()
{
    auto* scaling = SelectionModel("PageScaling");
    std::optional<std::string> option;
    if (scaling != nullptr && scaling->SelectedOption) {
        option = scaling->SelectedOption->Name();
    } else {
        // Reached also when the model exists but has no selection yet.
        option = TicketSelectedOption("PageScaling", Models::QvpskNamespace());
    }
    // An empty optional never equals a filled one, so an unknown scaling gives false and the paper
    // size falls back to "PageMediaSize".
    return option == std::optional<std::string>("FitToPaper");
}

bool IsNUpInEffect()
{
    auto& ticket = Models::PrintTicket::GetInstance();
    const auto poster = TicketSelectedOption("PagePoster", Models::PskNamespace());
    // A missing poster selection also differs from "SheetsPerPage1" and ends here.
    if (poster != std::optional<std::string>("SheetsPerPage1")) {
        return false;
    }
    const auto nUp = ticket.GetFeature("JobNUpAllDocumentsContiguously", Models::PskNamespace());
    const auto nUpOption = nUp ? nUp->GetSelectedOption() : nullptr;
    const auto pages =
        nUpOption ? nUpOption->GetScoredPropertyValue("PagesPerSheet", Models::PskNamespace()) : nullptr;
    // The type is tested before the integer is read. A value of 1 means no N-up, while 2 goes on
    // to the duplex check.
    if (!pages || pages->Type() != Platform::Printing::PrintTicketValueType::Integer ||
        pages->GetValueAsInteger() == 1) {
        return false;
    }
    const auto duplex = TicketSelectedOption("JobDuplexBooklet", Models::QvpskNamespace());
    return duplex && *duplex != "Booklet";
}

std::string PrintedMediaSizeFeature()
{
    return IsFitToPaperScaling() ? "PageFitMediaSize" : "PageMediaSize";
}

std::optional<std::string> PrintedMediaSizeName()
{
    return SelectedName(PrintedMediaSizeFeature());
}

std::string ReduceUnevenLinesMenuText()
{
    return Tasks::Shared::Localization::GetInstance().LoadStringWithModelType(
        "PageReduceUnevenLines", "PageReduceUnevenLines", TicketHasBorderless());
}

} // namespace Lumetra::ViewModels::InformationItems
