/*
 * Repairs a print ticket in place, in two stages. First the changes proposed by the duplex and
 * booklet check are written into the ticket. Then the current parameters are read from it, and
 * rules, custom size ranges and defaults are gathered either from the PDC text or from the
 * printer's attributes, never from a mix of both. The two sources fill the same RepairData, so the
 * final call to ResolveTicket does not depend on where the data came from.
 */
#include "Tasks/Capabilities/PrintTicket.h"

#include <variant>

#include "Platform/Printing/PrintTicketFeature.h"
#include "Platform/Xml/XmlDocument.h"
#include "Tasks/Capabilities/DeviceCapabilities.h"
#include "Tasks/Constraints/ConstraintResolvers.h"
#include "Tasks/Constraints/ExclusiveUtil.h"
#include "Tasks/Constraints/MediaCollaboration.h"
#include "Tasks/Constraints/PaperSizeList.h"
#include "Tasks/Features/DuplexBooklet.h"
#include "Tasks/Shared/DebugUtil.h"
#include "Tasks/Shared/DuplexBookletValidateUtil.h"

namespace Tasks {

namespace {

using Platform::Ipp::IppAttributeMap;
using Shared::DebugUtil;
using Shared::LogName;

constexpr const char* kFunction = "PrintTicket.SetValidCombination";

// The rules, ranges and defaults the repair works with.
struct RepairData
{
    std::vector<ExclusiveUtil::RulePair> Rules;
    // None, as opposed to an empty map, when the attribute model holds no custom size limits.
    std::optional<ExclusiveUtil::CustomSizeRangeMap> Ranges;
    // The values are variants, so they pass through OptionNames before the repair can use them.
    DeviceCapabilities::DefaultOptionMap Defaults;
};

// The PDC as a document; none (with a log record) for a text that is empty or
// not well-formed XML, so that the job goes on with the printer's attributes.
std::optional<Platform::Xml::XmlDocument> ParsePdc(const std::optional<std::string>& pdcString, LogName log)
{
    if (!pdcString.has_value()) {
        return std::nullopt;
    }
    if (pdcString->empty()) {
        DebugUtil::GetInstance().WriteTextLogs(log, kFunction,
                                               "empty PDC, rules from the printer's attributes");
        return std::nullopt;
    }
    // Only exceptions derived from std::exception count as an unreadable PDC. They end here, and
    // the caller then takes the attribute path.
    try {
        return Platform::Xml::XmlDocument::Parse(*pdcString);
    } catch (const std::exception& error) {
        DebugUtil::GetInstance().WriteTextLogs(
            log, kFunction,
            std::string("unreadable PDC, rules from the printer's attributes: Exception:") + error.what());
        return std::nullopt;
    }
}

// Dereferences the pointer without a test, so attributes must not be null; SetValidCombination
// hands in an empty map instead of a null pointer.
RepairData FromAttributes(const std::shared_ptr<const IppAttributeMap>& attributes,
                          const ExclusiveUtil::CurrentParameters& current, LogName log)
{
    // Each object feeds a later one: media goes into the paper sizes, and the paper sizes and the
    // duplex answer go into the model. The order of these four lines is therefore fixed.
    const MediaCollaboration media(attributes, log);
    const PaperSizeList paperSizes(attributes, media, log);
    const DuplexBooklet duplex(*attributes, log);
    const ConstraintResolvers model(attributes, paperSizes, duplex.IsSupportDuplex(), log);
    return {ExclusiveUtil::GetInvalidCombinations(media, model, log), model.GetValidCutomMediaSizeData(),
            DeviceCapabilities::GetDefaultOptionsWithPrinting(*attributes, current)};
}

RepairData FromPdc(const Platform::Xml::XmlDocument& pdc, const ExclusiveUtil::CurrentParameters& current,
                   LogName log)
{
    return {DeviceCapabilities::GetInvalidCombinationsFromPdc(pdc, log),
            DeviceCapabilities::GetValidCustomMediaSizeDataFromPdc(pdc, log),
            DeviceCapabilities::GetDefaultOptionsFromPdcWithPrinting(pdc, current)};
}

// The defaults as option names; an integer default is written in decimal and
// a feature without a default is left out (its repair then names it).
ExclusiveUtil::DefaultMap OptionNames(const DeviceCapabilities::DefaultOptionMap& defaults)
{
    ExclusiveUtil::DefaultMap names;
    for (const auto& [feature, value] : defaults) {
        // get_if gives null when the variant holds another alternative. The text "psk:None" is
        // copied as it is, the integer 2 becomes "2", and a value of neither type adds no key.
        if (const auto* text = std::get_if<std::string>(&value)) {
            names[feature] = *text;
        } else if (const auto* number = std::get_if<std::int32_t>(&value)) {
            names[feature] = std::to_string(*number);
        }
    }
    return names;
}

} // namespace

Shared::IWorkflowPrintTicket&
PrintTicket::SetValidCombination(Shared::IWorkflowPrintTicket& ticket,
                                 const std::shared_ptr<const IppAttributeMap>& attributes,
                                 const std::optional<std::string>& pdcString)
{
    const LogName log = OutputLogType();
    // The check runs once, before the first change is written, so the loop applies one finished
    // set of changes.
    for (const Shared::ValidateFeatureOption& change :
         Shared::DuplexBookletValidateUtil::ValidateDuplexBooklet(ticket)) {
        // A feature that the ticket does not have is passed over; the loop creates none.
        if (const auto feature = ticket.GetFeature(change.FeatureNodeName, change.XmlNamespace)) {
            feature->SetSelectedOption(change.ChangedOption);
        }
    }
    DebugUtil::GetInstance().WriteTextLogs(log, kFunction, "start");
    // Read after the duplex and booklet changes, so that the defaults are looked up for the
    // options the ticket holds now.
    const ExclusiveUtil::CurrentParameters current =
        ExclusiveUtil::GetValidTargetFeaturesCurrentParameter(ticket);
    const auto pdc = ParsePdc(pdcString, log);
    const auto noAttributes = std::make_shared<const IppAttributeMap>();
    const RepairData data = pdc.has_value()
                                ? FromPdc(*pdc, current, log)
                                : FromAttributes(attributes ? attributes : noAttributes, current, log);
    ExclusiveUtil::ResolveTicket(ticket, data.Rules, data.Ranges, OptionNames(data.Defaults), log);
    // An exception from the steps above skips this record, so a "start" without an "end" in the
    // log marks a repair that was broken off.
    DebugUtil::GetInstance().WriteTextLogs(log, kFunction, "end");
    return ticket;
}

LogName PrintTicket::OutputLogType()
{
    return DebugUtil::GetInstance().IsOutputLogFile(LogName::PRINTING) ? LogName::PRINTING
                                                                       : LogName::NOTOUTPUT;
}

} // namespace Tasks
