/*
 * Reads features and parameters from a job's ticket and turns an absent one into an empty text, no
 * value or false, so that callers need no null tests. SelectedOptionName takes the namespace from
 * its caller and so serves standard features too, while the Maker functions fix it to the maker's
 * schema. MakerParameterUserText adds the Base64 decoding on top of MakerParameterText.
 */
#include "Tasks/CustomFunctions/TicketText.h"

#include "Platform/Text/TextEncoding.h"
#include "Tasks/Features/FeatureTicket.h"
#include "Tasks/Ipp/FeatureName.h"
#include "Tasks/Ipp/PrintSchema.h"
#include "Tasks/Shared/DebugUtil.h"

#include <exception>
#include <memory>
#include <vector>

namespace Tasks::CustomFunctions::TicketText {

std::optional<std::string> DecodeUtf16Base64(std::string_view base64)
{
    return Platform::Text::DecodeUtf16LeBase64(base64);
}

std::string SelectedOptionName(Shared::IWorkflowPrintTicket& printTicket, const std::string& keyword,
                               const std::string& uri)
{
    const auto feature = printTicket.GetFeature(keyword, uri);
    if (feature == nullptr) {
        return {};
    }
    return FeatureTicket::SelectedOptionName(*feature).value_or(std::string());
}

std::string MakerSelectedOptionName(Shared::IWorkflowPrintTicket& printTicket, const std::string& keyword)
{
    return SelectedOptionName(printTicket, keyword, PrintSchema::QVPRINT_TICKET_SCHEMA);
}

std::optional<std::string> MakerParameterText(Shared::IWorkflowPrintTicket& printTicket,
                                              const std::string& keyword)
{
    // The initializer and its value can each be missing. Both give none rather than an empty text,
    // so a caller can tell a missing parameter from an empty one.
    const auto initializer = printTicket.GetParameterInitializer(keyword, PrintSchema::QVPRINT_TICKET_SCHEMA);
    if (initializer == nullptr) {
        return std::nullopt;
    }
    const auto value = initializer->Value();
    if (value == nullptr) {
        return std::nullopt;
    }
    return value->GetValueAsString();
}

std::string MakerParameterUserText(Shared::IWorkflowPrintTicket& printTicket, const std::string& keyword,
                                   std::string_view functionName)
{
    const std::optional<std::string> text = MakerParameterText(printTicket, keyword);
    // A missing parameter is ordinary and passes without a log entry; only a text that fails to
    // decode is logged.
    if (!text.has_value()) {
        return {};
    }
    std::optional<std::string> decoded = DecodeUtf16Base64(*text);
    if (!decoded.has_value()) {
        Shared::DebugUtil::GetInstance().WriteTextLogs(Shared::LogName::PRINTING, functionName,
                                                       keyword + " is not Base64 of a UTF-16LE text");
        return {};
    }
    return *decoded;
}

std::optional<std::int32_t> MakerParameterInteger(Shared::IWorkflowPrintTicket& printTicket,
                                                  const std::string& keyword)
{
    const auto initializer = printTicket.GetParameterInitializer(keyword, PrintSchema::QVPRINT_TICKET_SCHEMA);
    if (initializer == nullptr) {
        return std::nullopt;
    }
    // Value() is inside the try as well, so a failure in fetching or converting the value gives
    // none. An exception from GetParameterInitializer above still reaches the caller.
    try {
        const auto value = initializer->Value();
        if (value == nullptr) {
            return std::nullopt;
        }
        return value->GetValueAsInteger();
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

bool IsColorPrinter(Shared::IWorkflowPrintTicket& printTicket)
{
    const auto feature =
        printTicket.GetFeature(FeatureName::PAGEOUTPUTCOLOR, PrintSchema::PRINT_TICKET_SCHEMA);
    if (feature == nullptr) {
        return false;
    }
    const auto options = feature->Options();
    // Counts the options listed, not the one selected: a colour printer set to monochrome for this
    // job still gives true.
    return options != nullptr && options->size() > 1;
}

} // namespace Tasks::CustomFunctions::TicketText
