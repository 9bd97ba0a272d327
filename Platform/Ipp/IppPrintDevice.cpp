#include "Platform/Ipp/IppPrintDevice.h"

#include <memory>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "Platform/Diagnostics/SecretMask.h"
#include "Platform/Ipp/IppConversion.h"
#include "Platform/Ipp/IppExchange.h"
#include "Platform/Storage/AppData.h"

namespace Platform::Ipp {

using namespace Detail;

IppRequestError::IppRequestError(const std::string& printerUri, const std::string& reason)
    : std::runtime_error("IPP request to " + MaskUriPassword(printerUri) + " failed: " + reason),
      m_printerUri(MaskUriPassword(printerUri)), m_reason(reason)
{
}

IppPrintDevice::IppPrintDevice(std::string printerUri, std::string printerName, std::chrono::milliseconds timeout)
    : m_printerUri(std::move(printerUri))
    , m_printerName(std::move(printerName))
    , m_timeout(timeout)
{
    if (m_printerName.empty()) {
        m_printerName = AddressName(m_printerUri);
    }
}

void IppPrintDevice::CheckUri(const std::string& printerUri) { ParsePrinterUri(printerUri); }

std::string IppPrintDevice::AddressName(const std::string& printerUri)
{
    std::string text;
    try {
        const Endpoint endpoint = ParsePrinterUri(printerUri);
        text = endpoint.Host + "_" + std::to_string(endpoint.Port) + endpoint.Resource;
    } catch (const IppRequestError&) {
        text = MaskUriPassword(printerUri);
    }
    std::string name;
    for (const char c : text) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                           c == '-' || c == '_';
        name.push_back(plain ? c : '_');
    }
    while (!name.empty() && name.back() == '_') {
        name.pop_back();
    }
    return name;
}

std::string IppPrintDevice::DefaultName(const std::string& printerUri, const IppAttributeMap& attributes)
{
    const IppAttributeValue* value = attributes.find("printer-name");
    std::string own;
    if (value != nullptr && value->Count() > 0) {
        if (value->Kind() == IppAttributeValueKind::NameWithLanguage) {
            own = value->GetNameWithLanguageArray().front().Value;
        } else if (IppAttributeValue::IsStringKind(value->Kind())) {
            own = value->GetStringArray().front();
        }
    }
    if (!own.empty()) {
        const std::string safe = Storage::FileNameSafe(own);
        if (!safe.empty() && safe != "." && safe != ".." && safe.find_first_not_of(' ') != std::string::npos) {
            return own;
        }
    }
    return AddressName(printerUri);
}

std::string IppPrintDevice::AskDefaultName(const std::string& printerUri, std::chrono::milliseconds timeout)
{
    return DefaultName(printerUri, *IppPrintDevice(printerUri, {}, timeout).GetPrinterAttributes({"printer-name"}));
}

void IppPrintDevice::KeepAnswer(const std::vector<std::string>& names,
                                std::shared_ptr<const IppAttributeMap> answer)
{
    if (!answer) {
        m_keptAnswer.reset();
        return;
    }
    auto kept = std::make_shared<KeptAnswer>();
    for (const auto& name : names) {
        // A group name stands for attributes the answer does not list by name.
        if (name != "all" && name != "printer-description" && name != "job-template") {
            kept->names.insert(name);
        }
    }
    kept->attributes = std::move(answer);
    m_keptAnswer = std::move(kept);
}

std::shared_ptr<IppAttributeMap> IppPrintDevice::FromKeptAnswer(const std::vector<std::string>& names) const
{
    if (!m_keptAnswer || names.empty()) {
        return nullptr;
    }
    for (const auto& name : names) {
        if (!m_keptAnswer->names.contains(name)) {
            return nullptr;
        }
    }
    const std::unordered_set<std::string_view> asked(names.begin(), names.end());
    auto attributes = std::make_shared<IppAttributeMap>();
    for (const auto& [name, value] : *m_keptAnswer->attributes) {
        if (asked.contains(name)) {
            attributes->emplace(name, value);
        }
    }
    return attributes;
}


std::shared_ptr<IppAttributeMap> IppPrintDevice::GetPrinterAttributes(const std::vector<std::string>& names) const
{
    if (auto kept = FromKeptAnswer(names)) {
        return kept;
    }
    const auto deadline = Clock::now() + m_requestDeadline;

    const Endpoint endpoint = ParsePrinterUri(m_printerUri);

    std::unique_ptr<ipp_t, IppDeleter> request(ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES));
    // Named without the URI's user information: that goes to the HTTP layer only.
    ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, endpoint.RequestUri.c_str());
    ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    if (!names.empty()) {
        std::vector<const char*> keywords;
        keywords.reserve(names.size());
        for (const auto& name : names) {
            keywords.push_back(name.c_str());
        }
        ippAddStrings(request.get(), IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                      static_cast<int>(keywords.size()), nullptr, keywords.data());
    }

    RequestTarget target{m_printerUri,  endpoint.Host.c_str(), endpoint.Port,    endpoint.Resource.c_str(),
                         endpoint.Encryption, m_timeout,      deadline,         m_requestDeadline,
                         m_maxResponseBytes,  endpoint.User,  endpoint.Password};
    Exchange exchange = Send(target, request.get());
    if (exchange.UpgradeRequired) {
        // The printer takes the request only over TLS: once more, on a new
        // connection that starts TLS first.
        target.Encryption = HTTP_ENCRYPTION_REQUIRED;
        exchange = Send(target, request.get());
    }

    const auto response = ParseIpp(exchange.Octets);
    if (!response) {
        throw IppRequestError(m_printerUri, "no valid IPP response: the answer is not a whole IPP message");
    }
    const ipp_status_t status = ippGetStatusCode(response.get());
    // Status codes below 0x0400 are successful, informational or redirection
    // answers that still carry the attributes; 0x0400 and above are errors.
    if (status >= IPP_STATUS_ERROR_BAD_REQUEST) {
        std::string reason = std::string("Get-Printer-Attributes answered ") + ippErrorString(status);
        if (ipp_attribute_t* message = ippFindAttribute(response.get(), "status-message", IPP_TAG_TEXT)) {
            if (const char* text = ippGetString(message, 0, nullptr)) {
                reason += ": " + std::string(text);
            }
        }
        throw IppRequestError(m_printerUri, reason);
    }

    return std::make_shared<IppAttributeMap>(FromIppMessage(response.get(), IPP_TAG_PRINTER));
}

}  // namespace Platform::Ipp
