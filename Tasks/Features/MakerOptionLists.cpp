/*
 * Turns the options a print ticket selects for six maker on/off features into the job attributes
 * to send. Four of them pass their constant row straight to
 * MakerOptionFeature::GetCustomJobAttribute, while black enhancement and grey improvement go
 * through ByDocumentType, where a preset document type overrides the feature's own option. An
 * empty result means that there is no attribute to send.
 */
#include "Tasks/Features/MakerOptionLists.h"

namespace Tasks {

namespace {

// A preset document type decides the value; "Custom", or a ticket without a
// document type, leaves it to the feature's own option.
template <IppValueEnum E>
std::optional<JobAttribute> ByDocumentType(const MakerOptionFeatureRow<E>& row,
                                           Shared::IWorkflowPrintTicket& printTicket, E forDocument,
                                           E forPhoto)
{
    const auto documentType = FeatureTicket::MakerFeature(printTicket, FeatureName::JobDocumentType);
    if (documentType == nullptr) {
        return MakerOptionFeature::GetCustomJobAttribute(row, printTicket);
    }
    // A document type feature without a selection ends up with the empty name, matches no branch
    // and sends nothing. That differs from a missing feature, which falls back to the row's own
    // option above.
    const std::string name = FeatureTicket::SelectedOptionName(*documentType).value_or("");
    if (name == "Document") {
        return MakerOptionFeature::EnumJobAttribute(row, forDocument);
    }
    if (name == "Photo") {
        return MakerOptionFeature::EnumJobAttribute(row, forPhoto);
    }
    if (name == "Custom") {
        return MakerOptionFeature::GetCustomJobAttribute(row, printTicket);
    }
    return std::nullopt;
}

} // namespace

std::optional<JobAttribute>
TonerSaveModeList::GetCustomJobAttribute(Shared::IWorkflowPrintTicket& printTicket)
{
    return MakerOptionFeature::GetCustomJobAttribute(kTonerSaveModeRow, printTicket);
}

std::optional<JobAttribute>
ImprovePrintOutputList::GetCustomJobAttribute(Shared::IWorkflowPrintTicket& printTicket)
{
    return MakerOptionFeature::GetCustomJobAttribute(kImprovePrintOutputRow, printTicket);
}

std::optional<JobAttribute> QuietModeList::GetCustomJobAttribute(Shared::IWorkflowPrintTicket& printTicket)
{
    return MakerOptionFeature::GetCustomJobAttribute(kQuietModeRow, printTicket);
}

std::optional<JobAttribute>
AvoidMailBoxFullList::GetCustomJobAttribute(Shared::IWorkflowPrintTicket& printTicket)
{
    return MakerOptionFeature::GetCustomJobAttribute(kAvoidMailBoxFullRow, printTicket);
}

std::optional<JobAttribute>
EnhanceBlackPrintingList::GetCustomJobAttribute(Shared::IWorkflowPrintTicket& printTicket)
{
    // With "Photo" selected, ENHANCEDBLACKPRINTING goes out even if the ticket's own black
    // enhancement option says OFF.
    return ByDocumentType(kEnhanceBlackPrintingRow, printTicket, ENHANCEBLACKPRINTING::OFF,
                          ENHANCEBLACKPRINTING::ENHANCEDBLACKPRINTING);
}

std::optional<JobAttribute>
ImproveGrayColorList::GetCustomJobAttribute(Shared::IWorkflowPrintTicket& printTicket)
{
    // Both values have the same type, so swapping them would still compile: the document value
    // comes first, then the photo value.
    return ByDocumentType(kImproveGrayColorRow, printTicket, IMPROVEGRAYCOLOER::IMPROVEGRAYCOLOR,
                          IMPROVEGRAYCOLOER::OFF);
}

} // namespace Tasks
