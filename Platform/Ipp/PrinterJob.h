#pragma once

// The printer job: a job created on an IPP printer with the job's attributes,
// and the stream its document is written to (Create-Job with a chunked
// Send-Document, or one Print-Job when the printer has no Create-Job).
//
//   Ipp::PrinterJob printer(uri, "Report", userName);
//   auto target = printer.CreateJobOnPrinterWithAttributes(attributes, "image/pwg-raster");
//   converter.ConvertPdl(ticket, input, *target->GetOutputStream(), operations);
//   target->CompleteStreamSubmission(Ipp::SubmittedStatus::Succeeded);

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Platform/Ipp/IppAttributeValue.h"
#include "Platform/Ipp/IppPrintDevice.h"
#include "Platform/Xps/XpsIo.h"

namespace Platform::Ipp {

enum class SubmittedStatus
{
    Succeeded,
    Canceled,
    Failed
};

// Where the document goes. The job is created at the first write, so a flow
// given up before any output leaves nothing at the printer; once it exists,
// completing with Canceled or Failed, or dropping the stream uncompleted,
// cancels it at the printer. Every failure is an IppRequestError naming the
// printer URI; after one, every later write fails with the same error. Used by
// one thread at a time.
class TargetStream
{
public:
    ~TargetStream();
    TargetStream(const TargetStream&) = delete;
    TargetStream& operator=(const TargetStream&) = delete;

    // The stream for the document's bytes. It is also a
    // Pdl::HostOperationsAware: when told that the converter made the copies,
    // the job asks the printer for one copy.
    std::shared_ptr<Xps::SequentialSink> GetOutputStream();

    // Succeeded: ends the document (an empty job when nothing was written) and
    // waits for the printer's answer; throws IppRequestError when the printer
    // refuses it or the document could not be sent. Canceled, Failed: cancels
    // the job when it exists. Only the first call counts.
    void CompleteStreamSubmission(SubmittedStatus status);

    // The printer's job id; 0 before the printer gave one.
    int JobId() const;

    // Gives the job up from any thread, also while another thread writes to
    // it: a job the printer has gets Cancel-Job at once, one still being
    // created gets it as soon as the printer names it, and every later write
    // or completion fails with "the job was canceled".
    void Cancel();

    class State;
    explicit TargetStream(std::shared_ptr<State> state);

private:
    std::shared_ptr<State> m_state;
};

class PrinterJob
{
public:
    // The printer's attributes, when the caller has them already, tell whether
    // it has Create-Job ("operations-supported"); without them the job asks
    // the printer at its first write.
    PrinterJob(std::string printerUri, std::string jobName, std::string userName,
               std::shared_ptr<const IppAttributeMap> printerAttributes = nullptr,
               std::chrono::milliseconds timeout = IppPrintDevice::DefaultTimeout);

    // Told one line each time the job waits for a busy printer.
    using WaitingNotice = std::function<void(const std::string& line)>;

    // A printer that answers the job's creation with a temporary refusal
    // ("server-error-busy", "server-error-service-unavailable",
    // "server-error-temporary-error") is asked again after 1, 2, 4, 8 and then
    // every 10 s, while the wait ends before `until`; after that the job fails
    // with the printer's answer. Each wait is told to `notice` first. Without
    // this call the job waits up to DefaultBusyWait from its first write.
    void RetryWhileBusy(std::chrono::steady_clock::time_point until, WaitingNotice notice);
    static constexpr std::chrono::seconds DefaultBusyWait{300};

    // The attributes go to the printer in the map's order: "job-password" and
    // "job-password-encryption" in the operation group, every other one in the
    // job group. Nothing is sent before the first write.
    std::unique_ptr<TargetStream> CreateJobOnPrinterWithAttributes(const IppAttributeMap& attributes,
                                                                   std::string documentFormat);

private:
    std::string m_printerUri;
    std::string m_jobName;
    std::string m_userName;
    std::shared_ptr<const IppAttributeMap> m_printerAttributes;
    std::chrono::milliseconds m_timeout;
    std::optional<std::chrono::steady_clock::time_point> m_busyUntil;
    WaitingNotice m_waitingNotice;
};

}  // namespace Platform::Ipp
