/*
 * Reads selected options and integer parameters from a job's print ticket and turns a parameter
 * into an IPP job attribute. Missing or unreadable input yields an empty result instead of a
 * default, so the caller leaves the attribute out. MakerParameterJobAttribute builds on
 * MakerParameterValue, which reads the value, logs failures and applies the range from the
 * capabilities.
 */
#include "Tasks/Features/FeatureTicket.h"

#include "Platform/Printing/PrintTicketCapabilities.h"
#include "Platform/Printing/PrintTicketParameterDefinition.h"
#include "Tasks/Features/FeatureElements.h"
#include "Tasks/Ipp/PrintSchema.h"
#include "Tasks/Shared/DebugUtil.h"

#include <exception>

namespace Tasks::FeatureTicket {

void LogJobAttribute(std::string_view className, std::string_view reason)
{
    Shared::DebugUtil::GetInstance().WriteTextLogs(Shared::LogName::PRINTING,
                                                   std::string(className) + ".GetCustomJobAttribute", reason);
}

// An option with an empty name is treated like no selection, so SelectedIppValue logs
// NoSelectedOption in both cases.
std::optional<std::string> SelectedOptionName(const Shared::IPrintTicketFeature& feature)
{
    const std::shared_ptr<Shared::IPrintTicketOption> option = feature.GetSelectedOption();
    if (option == nullptr) {
        return std::nullopt;
    }
    std::string name = option->Name();
    if (name.empty()) {
        return std::nullopt;
    }
    return name;
}

std::shared_ptr<Shared::IPrintTicketFeature> MakerFeature(Shared::IWorkflowPrintTicket& printTicket,
                                                          const std::string& keyword)
{
    return printTicket.GetFeature(keyword, PrintSchema::QVPRINT_TICKET_SCHEMA);
}

std::optional<std::int32_t> MakerParameterValue(Shared::IWorkflowPrintTicket& printTicket,
                                                const std::string& keyword, std::string_view className)
{
    const std::string& uri = PrintSchema::QVPRINT_TICKET_SCHEMA;
    const auto initializer = printTicket.GetParameterInitializer(keyword, uri);
    // A ticket without the parameter is an ordinary case and is not logged, unlike a parameter
    // that is there but has no usable value.
    if (initializer == nullptr) {
        return std::nullopt;
    }
    std::int32_t value = 0;
    // A std::exception thrown while the value is fetched or converted to an integer is logged and
    // becomes an empty result, so one bad parameter does not stop the caller.
    try {
        const auto ticketValue = initializer->Value();
        if (ticketValue == nullptr) {
            LogJobAttribute(className, "NoParameterValue:" + keyword);
            return std::nullopt;
        }
        value = ticketValue->GetValueAsInteger();
    } catch (const std::exception& e) {
        LogJobAttribute(className, "NoParameterValue:" + keyword + ": " + e.what());
        return std::nullopt;
    }
    // Without capabilities or a definition the value passes through unchanged. With a range of 0
    // to 10, a ticket value of 12 is logged as 12 and returned as 10.
    if (const auto capabilities = printTicket.GetCapabilities()) {
        if (const auto definition = capabilities->GetParameterDefinition(keyword, uri)) {
            const std::int32_t clamped =
                FeatureElements::ClampLevel(value, definition->RangeMin(), definition->RangeMax());
            if (clamped != value) {
                LogJobAttribute(className, "OutOfRange:" + keyword + "=" + std::to_string(value));
            }
            value = clamped;
        }
    }
    return value;
}

std::optional<JobAttribute> MakerParameterJobAttribute(Shared::IWorkflowPrintTicket& printTicket,
                                                       const std::string& keyword,
                                                       const std::string& attribute,
                                                       std::string_view className)
{
    const auto level = MakerParameterValue(printTicket, keyword, className);
    if (!level.has_value()) {
        return std::nullopt;
    }
    return JobAttribute{attribute, Platform::Ipp::IppAttributeValue::CreateInteger(*level)};
}

} // namespace Tasks::FeatureTicket
