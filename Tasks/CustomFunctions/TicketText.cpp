#include "Tasks/CustomFunctions/TicketText.h"

#include "Platform/Text/TextEncoding.h"
#include "Tasks/Features/FeatureTicket.h"
#include "Tasks/Ipp/FeatureName.h"
#include "Tasks/Ipp/PrintSchema.h"
#include "Tasks/Shared/DebugUtil.h"

#include <openssl/evp.h>

#include <exception>
#include <memory>
#include <vector>

namespace Tasks::CustomFunctions::TicketText {

namespace {

// The bytes of a Base64 text; none when it is not Base64.
std::optional<std::string> DecodeBase64(std::string_view text)
{
    const std::unique_ptr<EVP_ENCODE_CTX, decltype(&EVP_ENCODE_CTX_free)> context(EVP_ENCODE_CTX_new(),
                                                                                  &EVP_ENCODE_CTX_free);
    if (context == nullptr) {
        throw std::bad_alloc();
    }
    EVP_DecodeInit(context.get());
    std::vector<unsigned char> bytes(text.size() / 4 * 3 + 3);
    int written = 0;
    if (EVP_DecodeUpdate(context.get(), bytes.data(), &written,
                         reinterpret_cast<const unsigned char*>(text.data()),
                         static_cast<int>(text.size())) < 0) {
        return std::nullopt;
    }
    int last = 0;
    if (EVP_DecodeFinal(context.get(), bytes.data() + written, &last) < 0) {
        return std::nullopt;
    }
    return std::string(reinterpret_cast<const char*>(bytes.data()), static_cast<std::size_t>(written + last));
}

} // namespace

std::optional<std::string> DecodeUtf16Base64(std::string_view base64)
{
    // A whole group of four characters per three bytes; anything else is no
    // Base64 text the ticket writer made.
    if (base64.size() % 4 != 0 || base64.find_first_of(" \t\r\n") != std::string_view::npos) {
        return std::nullopt;
    }
    const std::optional<std::string> bytes = DecodeBase64(base64);
    if (!bytes.has_value() || bytes->size() % 2 != 0) {
        return std::nullopt;
    }
    std::u16string units;
    units.reserve(bytes->size() / 2);
    for (std::size_t i = 0; i < bytes->size(); i += 2) {
        units.push_back(static_cast<char16_t>(static_cast<unsigned char>((*bytes)[i]) |
                                              static_cast<unsigned char>((*bytes)[i + 1]) << 8));
    }
    return Platform::Text::Utf16ToUtf8(units);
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
    return options != nullptr && options->size() > 1;
}

} // namespace Tasks::CustomFunctions::TicketText
