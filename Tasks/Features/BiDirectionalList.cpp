/*
 * Offers the choice between two-way and one-way printing in the device capabilities and turns a
 * ticket's choice into a job attribute. The constructor builds the option list from the printer's
 * attributes, and Update writes that list out, so a printer without support leaves the
 * capabilities untouched. The job attribute is worked out from the ticket alone, without the list,
 * and active uneven-line reduction overrides the selected option.
 */
#include "Tasks/Features/BiDirectionalList.h"

#include "Tasks/Features/FeatureTicket.h"
#include "Tasks/Ipp/DevCapsUtil.h"
#include "Tasks/Ipp/FeatureName.h"
#include "Tasks/Ipp/IppAttributeName.h"
#include "Tasks/Ipp/IppToPdcDictionary.h"
#include "Tasks/Ipp/PrintSchema.h"
#include "Tasks/Shared/DebugUtil.h"

namespace Tasks {

namespace {

constexpr std::string_view kClassName = "BiDirectionalList";

// Shared by the constructor and GetDefaultOption, so both fall back to true when the printer
// reports no default.
bool PrinterDefault(const Platform::Ipp::IppAttributeMap& attributes)
{
    return DevCapsUtil::FirstOr(
        DevCapsUtil::GetAttributeValue<bool>(attributes, IppAttributeName::BiDirectionDefault), true);
}

} // namespace

BiDirectionalList::BiDirectionalList(const Platform::Ipp::IppAttributeMap& attributes,
                                     Shared::LogName logType)
{
    auto& log = Shared::DebugUtil::GetInstance();
    const std::string function = std::string(kClassName) + ".Instance";
    if (!DevCapsUtil::ContainsAttributes(attributes, IppAttributeName::BiDirectionSupported)) {
        log.WriteTextLogs(logType, function, "NotContainsAttributes");
        return;
    }
    // An attribute that is present but yields no value counts as unsupported, and the list stays
    // empty.
    const bool supported = DevCapsUtil::FirstOr(
        DevCapsUtil::GetAttributeValue<bool>(attributes, IppAttributeName::BiDirectionSupported), false);
    if (supported) {
        const bool bidirectional = PrinterDefault(attributes);
        const auto table = IppToPdcDictionary::BiDirectionalDictionary();
        // Puts the true option first. Exactly one entry equals the printer's default and is marked
        // so; the dictionary must hold both keys, as the result of Find is used directly.
        for (const bool key : {true, false}) {
            const PdcOption* option = table.Find(key);
            _biDirectionalItemList.emplace_back(
                key, OptionStandardItem(option->Name, option->IsVendor, key == bidirectional, std::nullopt));
        }
    }
    log.WriteTextLogs(logType, function,
                      std::string(kClassName) + ":" + std::to_string(_biDirectionalItemList.size()));
}

void BiDirectionalList::Update(Platform::Xml::XmlDocument& printDeviceCapabilities,
                               const SavedSettings* defaultDictionary)
{
    if (_biDirectionalItemList.empty()) {
        return;
    }
    FeatureElements::AppendMakerOptionFeature(DevCapsUtil::GetFeatureParentNode(printDeviceCapabilities),
                                              FeatureName::JOBBIDIRECTIONAL, _biDirectionalItemList,
                                              defaultDictionary);
}

std::string BiDirectionalList::GetDefaultOption(const Platform::Ipp::IppAttributeMap& attributes)
{
    return IppToPdcDictionary::BiDirectionalDictionary().Find(PrinterDefault(attributes))->Name;
}

std::optional<JobAttribute> BiDirectionalList::GetCustomJobAttribute(
    Shared::IWorkflowPrintTicket& printTicket,
    const ReduceUnevenLinesList::TicketState& isReduceUnevenLinesSupportAndChecked)
{
    // Tested before the reduction state: a ticket without this feature gets no attribute, even
    // when reduction is on.
    const auto feature = FeatureTicket::MakerFeature(printTicket, FeatureName::JOBBIDIRECTIONAL);
    if (feature == nullptr) {
        return std::nullopt;
    }
    if (isReduceUnevenLinesSupportAndChecked.first) {
        // A ticket without a paper size counts as paper of the other sizes.
        const auto paper =
            printTicket.GetFeature(FeatureName::PAGEMEDIASIZE, PrintSchema::PRINT_TICKET_SCHEMA);
        const std::string size = paper ? FeatureTicket::SelectedOptionName(*paper).value_or("") : "";
        // The map is keyed by the group feature of the paper size. A group missing from it counts
        // as switched off, and the ticket's own selection then decides.
        const auto group = isReduceUnevenLinesSupportAndChecked.second.find(
            ReduceUnevenLinesList::GroupFeatureOfPaperSize(size));
        if (group != isReduceUnevenLinesSupportAndChecked.second.end() && group->second) {
            // Reducing uneven lines needs the print head to go one way.
            return JobAttribute{IppAttributeName::BiDirection,
                                Platform::Ipp::IppAttributeValue::CreateBoolean(false)};
        }
    }
    const auto value =
        FeatureTicket::SelectedIppValue(*feature, IppToPdcDictionary::BiDirectionalDictionary(), kClassName);
    // Tests for presence, not for the boolean itself: a selected one-way option is a valid false
    // and must still be sent.
    if (!value.has_value()) {
        return std::nullopt;
    }
    return JobAttribute{IppAttributeName::BiDirection,
                        Platform::Ipp::IppAttributeValue::CreateBoolean(*value)};
}

} // namespace Tasks
