#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_set>
#include <vector>

#include "Platform/Ipp/IppAttributeValue.h"

namespace Platform::Ipp {

// A failed IPP exchange: the printer could not be reached, did not answer in
// time, answered with something that is not IPP, or answered with an error
// status. The text names the printer URI, its password masked, and the reason.
class IppRequestError : public std::runtime_error
{
public:
    IppRequestError(const std::string& printerUri, const std::string& reason);
    // The printer URI as the error shows it: its password masked.
    const std::string& PrinterUri() const { return m_printerUri; }
    const std::string& Reason() const { return m_reason; }

private:
    std::string m_printerUri;
    std::string m_reason;
};

// An IPP printer addressed by its URI ("ipp://host:port/ipp/print" or "ipps://…").
class IppPrintDevice
{
public:
    // The bound on connecting to the printer and on waiting for each part of its
    // answer; a printer that does not answer within it fails the request.
    static constexpr std::chrono::milliseconds DefaultTimeout{5000};

    // The name is the queue name shown to the user, and the printer's data are
    // kept under it; when empty, AddressName(printerUri) stands in.
    explicit IppPrintDevice(std::string printerUri, std::string printerName = {},
                            std::chrono::milliseconds timeout = DefaultTimeout);

    // Refuses a printer URI that is not "ipp", "ipps", "http" or "https" with a
    // host, with an IppRequestError naming it. Nothing is sent.
    static void CheckUri(const std::string& printerUri);
    // The name that tells the printer at this URI apart from any other: host,
    // port and path joined by "_", each character that file names do not take
    // as "_" ("ipp://127.0.0.1:8631/ipp/print" gives "127.0.0.1_8631_ipp_print").
    // A text that is no printer URI is taken whole, its password masked.
    static std::string AddressName(const std::string& printerUri);
    // The default name of the printer: its own "printer-name" when the
    // attributes have one that makes a file name, else AddressName.
    static std::string DefaultName(const std::string& printerUri, const IppAttributeMap& attributes);
    // DefaultName of the printer at the URI, asking it for its "printer-name".
    // Throws as GetPrinterAttributes does.
    static std::string AskDefaultName(const std::string& printerUri, std::chrono::milliseconds timeout);

    const std::string& PrinterUri() const { return m_printerUri; }
    const std::string& PrinterName() const { return m_printerName; }
    std::chrono::milliseconds Timeout() const { return m_timeout; }

    // The bound on a whole request, from connecting to the last byte of the
    // answer: a printer that keeps the answer coming slowly fails at it.
    static constexpr std::chrono::milliseconds DefaultRequestDeadline{30000};
    std::chrono::milliseconds RequestDeadline() const { return m_requestDeadline; }
    void SetRequestDeadline(std::chrono::milliseconds deadline) { m_requestDeadline = deadline; }

    // The bound on the size of an answer's IPP message; a larger one fails the
    // request.
    static constexpr std::size_t DefaultMaxResponseBytes = 16 * 1024 * 1024;
    // The bound on the attributes of an answer (collection members counted):
    // libcups' reading of an answer grows faster than its count of names, so
    // an answer past it is refused before it is read. Printers send a few
    // hundred.
    static constexpr std::size_t MaxAnswerAttributes = 20000;
    std::size_t MaxResponseBytes() const { return m_maxResponseBytes; }
    void SetMaxResponseBytes(std::size_t bytes) { m_maxResponseBytes = bytes; }

    // One Get-Printer-Attributes request with "requested-attributes" set to the
    // names (all attributes when the list is empty). Returns the printer-group
    // attributes in the printer's order. Throws IppRequestError.
    // When an answer is kept (KeepAnswer) and every name is among those it was
    // asked for, the request is answered from it instead: its attributes of
    // these names, in the printer's order.
    std::shared_ptr<IppAttributeMap> GetPrinterAttributes(const std::vector<std::string>& names) const;

    // Keeps the printer's answer to one Get-Printer-Attributes request for the
    // names, so that later requests for some of these names are answered from
    // it without asking the printer again: a host asks once for what it and
    // the task it serves need. Group names ("all", "printer-description",
    // "job-template") are never answered from it. Copies of the device share
    // the answer.
    void KeepAnswer(const std::vector<std::string>& names, std::shared_ptr<const IppAttributeMap> answer);

private:
    struct KeptAnswer
    {
        std::unordered_set<std::string> names;
        std::shared_ptr<const IppAttributeMap> attributes;
    };
    // The kept answer's attributes of the names, or null when it does not
    // hold all of them.
    std::shared_ptr<IppAttributeMap> FromKeptAnswer(const std::vector<std::string>& names) const;

    std::string m_printerUri;
    std::string m_printerName;
    std::chrono::milliseconds m_timeout;
    std::chrono::milliseconds m_requestDeadline = DefaultRequestDeadline;
    std::size_t m_maxResponseBytes = DefaultMaxResponseBytes;
    std::shared_ptr<const KeptAnswer> m_keptAnswer;
};

}  // namespace Platform::Ipp
