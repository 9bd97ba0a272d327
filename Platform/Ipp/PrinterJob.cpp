#include "Platform/Ipp/PrinterJob.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <vector>

#include "Platform/Diagnostics/PlatformLog.h"
#include "Platform/Diagnostics/SecretMask.h"
#include "Platform/Ipp/IppConversion.h"
#include "Platform/Ipp/IppExchange.h"
#include "Platform/Pdl/PdlTypes.h"

namespace Platform::Ipp {

using namespace Detail;

namespace {

constexpr const char* kLogFunction = "Ipp::PrinterJob";

// Attributes that belong to the operation, not to the job.
bool InOperationGroup(const std::string& name)
{
    return name == "job-password" || name == "job-password-encryption";
}

// The answers RFC 8011 gives for a printer that cannot take the request now
// but may soon: busy with other requests, overloaded or in maintenance, or a
// passing error condition. "server-error-not-accepting-jobs" is left out: the
// printer was set to refuse jobs, which waiting does not end.
bool IsTemporary(ipp_status_t status)
{
    return status == IPP_STATUS_ERROR_BUSY || status == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE ||
           status == IPP_STATUS_ERROR_TEMPORARY;
}

std::string Seconds(std::chrono::steady_clock::duration duration)
{
    return std::to_string(std::chrono::duration_cast<std::chrono::seconds>(duration).count()) + " s";
}

std::string StatusText(ipp_t* response)
{
    std::string text = ippErrorString(ippGetStatusCode(response));
    if (ipp_attribute_t* message = ippFindAttribute(response, "status-message", IPP_TAG_TEXT)) {
        if (const char* value = ippGetString(message, 0, nullptr)) {
            text += ": " + std::string(value);
        }
    }
    return text;
}

}  // namespace

class TargetStream::State : public Xps::SequentialSink, public Pdl::HostOperationsAware
{
public:
  State(std::string printerUri, std::string jobName, std::string userName,
        std::shared_ptr<const IppAttributeMap> printerAttributes, std::chrono::milliseconds timeout,
        IppAttributeMap attributes, std::string documentFormat, std::optional<Clock::time_point> busyUntil,
        PrinterJob::WaitingNotice waitingNotice)
      : m_printerUri(std::move(printerUri)), m_shownUri(MaskUriPassword(m_printerUri)),
        m_jobName(std::move(jobName)), m_userName(std::move(userName)),
        m_printerAttributes(std::move(printerAttributes)), m_timeout(timeout),
        m_attributes(std::move(attributes)), m_documentFormat(std::move(documentFormat)),
        m_endpoint(ParsePrinterUri(m_printerUri)), m_busyUntil(busyUntil),
        m_waitingNotice(std::move(waitingNotice))
  {}

  ~State() override { Abandon("the job's stream was dropped before it was completed"); }

  void SetHostOperations(std::uint32_t operations) override { m_hostOperations = operations; }

  void Write(std::span<const std::byte> bytes) override
  {
      Guard([&] {
          if (m_phase == Phase::Done) {
              Fail("the document was already completed");
          }
          Start();
          if (!bytes.empty() &&
              cupsWriteRequestData(m_connection->Http(), reinterpret_cast<const char*>(bytes.data()),
                                   bytes.size()) != HTTP_STATUS_CONTINUE) {
              Broken("the printer stopped taking the document after " + std::to_string(m_sent) + " bytes");
          }
          m_sent += bytes.size();
      });
    }

    void Close() override {}

    void Complete(SubmittedStatus status)
    {
        if (m_failure && status == SubmittedStatus::Succeeded) {
            throw IppRequestError(m_printerUri, *m_failure);
        }
        if (m_phase == Phase::Done) {
            return;
        }
        if (status != SubmittedStatus::Succeeded) {
            Abandon(status == SubmittedStatus::Canceled ? "the job was canceled" : "the job failed");
            return;
        }
        Guard([&] {
            Start();
            // The last, empty chunk ends the document.
            if (httpWrite2(m_connection->Http(), "", 0) < 0) {
                Broken("the end of the document could not be sent");
            }
            m_connection->StartDeadline(Clock::now() + IppPrintDevice::DefaultRequestDeadline);
            const IppPtr response = ParseAnswer(ReadAnswer(*m_connection), m_printJob ? "Print-Job" : "Send-Document");
            if (m_printJob) {
                std::lock_guard lock(m_cancelMutex);
                m_jobId = ippGetInteger(ippFindAttribute(response.get(), "job-id", IPP_TAG_INTEGER), 0);
            }
            m_connection.reset();
            m_phase = Phase::Done;
            PlatformLog(kLogFunction, "job " + std::to_string(m_jobId) + " on " + m_shownUri + ": " +
                                          std::to_string(m_sent) + " bytes of " + m_documentFormat + " sent");
        });
    }

    int JobId() const
    {
        std::lock_guard lock(m_cancelMutex);
        return m_jobId;
    }

    void Cancel() noexcept
    {
        int jobId = 0;
        {
            std::lock_guard lock(m_cancelMutex);
            if (m_canceled) {
                return;
            }
            m_canceled = true;
            jobId = m_jobId;
            m_cancelSent = jobId > 0;
        }
        m_cancelWake.notify_all();
        PlatformLog(kLogFunction, "job on " + m_shownUri + ": canceled while it runs");
        if (jobId > 0) {
            SendCancel(jobId);
        }
    }

private:
    enum class Phase
    {
        NotStarted,
        Streaming,
        Done
    };

    // Runs the action; its failure becomes this job's failure, which every later
    // call repeats.
    template <class Action>
    void Guard(Action&& action)
    {
        if (m_failure) {
            throw IppRequestError(m_printerUri, *m_failure);
        }
        try {
            ThrowIfCanceled();
            action();
        } catch (const IppRequestError& error) {
            m_failure = error.Reason();
            m_connection.reset();
            CancelAtPrinter();
            m_phase = Phase::Done;
            throw;
        }
    }

    [[noreturn]] void Fail(const std::string& reason) const { throw IppRequestError(m_printerUri, reason); }

    void ThrowIfCanceled() const
    {
        std::lock_guard lock(m_cancelMutex);
        if (m_canceled) {
            Fail("the job was canceled");
        }
    }

    // Waits the time unless the job is canceled first; true when it was not.
    bool WaitUnlessCanceled(std::chrono::seconds wait)
    {
        std::unique_lock lock(m_cancelMutex);
        return !m_cancelWake.wait_for(lock, wait, [this] { return m_canceled; });
    }

    [[noreturn]] void Broken(const std::string& what) const
    {
        if (m_connection) {
            m_connection->Broken(what);
        }
        Fail(what);
    }

    RequestTarget Target(Clock::time_point deadline, std::chrono::milliseconds length) const
    {
        return RequestTarget{m_printerUri, m_endpoint.Host.c_str(), m_endpoint.Port, m_endpoint.Resource.c_str(),
                             m_endpoint.Encryption, m_timeout, deadline, length,
                             IppPrintDevice::DefaultMaxResponseBytes, m_endpoint.User, m_endpoint.Password};
    }

    IppPtr ParseMessage(const Exchange& exchange, const char* operation) const
    {
        if (exchange.UpgradeRequired) {
            Fail(std::string(operation) + " answered that the printer wants TLS first");
        }
        if (exchange.Unauthorized) {
            Fail(std::string(operation) + " answered HTTP 401 Unauthorized: the printer did not take the user name "
                                          "and password of the printer URI");
        }
        IppPtr response = ParseIpp(exchange.Octets);
        if (!response) {
            Fail(std::string(operation) + ": no valid IPP response: the answer is not a whole IPP message");
        }
        return response;
    }

    IppPtr ParseAnswer(const Exchange& exchange, const char* operation) const
    {
        return CheckStatus(ParseMessage(exchange, operation), operation);
    }

    IppPtr CheckStatus(IppPtr response, const char* operation) const
    {
        const ipp_status_t status = ippGetStatusCode(response.get());
        if (status > IPP_STATUS_OK_CONFLICTING) {
            Fail(std::string(operation) + " answered " + StatusText(response.get()));
        }
        if (status == IPP_STATUS_OK_IGNORED_OR_SUBSTITUTED || status == IPP_STATUS_OK_CONFLICTING) {
            std::string names;
            for (ipp_attribute_t* a = ippFirstAttribute(response.get()); a != nullptr; a = ippNextAttribute(response.get())) {
                if (ippGetGroupTag(a) == IPP_TAG_UNSUPPORTED_GROUP && ippGetName(a) != nullptr) {
                    names += (names.empty() ? "" : ", ") + std::string(ippGetName(a));
                }
            }
            PlatformLog(kLogFunction, std::string(operation) + " on " + m_shownUri + ": " +
                                          ippErrorString(status) + (names.empty() ? "" : " (" + names + ")"));
        }
        return response;
    }

    // A request with the operation attributes every job operation carries.
    IppPtr NewRequest(ipp_op_t operation) const
    {
        IppPtr request(ippNewRequest(operation));
        // Named without the URI's user information: that goes to the HTTP layer only.
        ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
                     m_endpoint.RequestUri.c_str());
        ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                     m_userName.c_str());
        return request;
    }

    // Create-Job or Print-Job: the job's name and its attributes, the
    // passwords in the operation group.
    IppPtr JobRequest(ipp_op_t operation) const
    {
        IppPtr request = NewRequest(operation);
        ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr, m_jobName.c_str());
        for (const auto& [name, value] : m_attributes) {
            if (InOperationGroup(name)) {
                AddToIppMessage(request.get(), IPP_TAG_OPERATION, name, value);
            }
        }
        if (operation == IPP_OP_PRINT_JOB) {
            ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_MIMETYPE, "document-format", nullptr,
                         m_documentFormat.c_str());
        }
        std::string names;
        for (const auto& [name, value] : m_attributes) {
            if (InOperationGroup(name)) {
                continue;
            }
            // The converter made the copies: the printer must not make them again.
            if (name == "copies" && (m_hostOperations & Pdl::Copies) != 0 &&
                value.Kind() == IppAttributeValueKind::Integer && value.Count() == 1 &&
                value.GetIntegerArray().front() > 1) {
                PlatformLog(kLogFunction, "copies " + std::to_string(value.GetIntegerArray().front()) +
                                              " sent as 1: the converter made the copies");
                AddToIppMessage(request.get(), IPP_TAG_JOB, name, IppAttributeValue::CreateInteger(1));
            } else {
                AddToIppMessage(request.get(), IPP_TAG_JOB, name, value);
            }
            names += (names.empty() ? "" : ", ") + name;
        }
        // Names only: values may be personal, and passwords are secrets.
        std::string secrets;
        for (const auto& [name, value] : m_attributes) {
            if (InOperationGroup(name)) {
                const std::string text = IppAttributeValue::IsStringKind(value.Kind()) && value.Count() > 0
                                             ? value.GetStringArray().front()
                                             : std::string(value.Count() > 0 ? "set" : "");
                secrets += ", " + name + " " + LoggedValue(name, text);
            }
        }
        PlatformLog(kLogFunction, std::string(ippOpString(operation)) + " on " + m_shownUri + " for \"" +
                                      m_jobName + "\": " + names + secrets);
        return request;
    }

    // Opens the job at the printer and starts the document: Create-Job then a
    // chunked Send-Document, or a chunked Print-Job.
    void Start()
    {
        if (m_phase != Phase::NotStarted) {
            return;
        }
        m_phase = Phase::Streaming;
        if (!m_printerAttributes) {
            m_printerAttributes = IppPrintDevice(m_printerUri, {}, m_timeout).GetPrinterAttributes({"operations-supported"});
        }
        const auto& printer = m_printerAttributes;
        bool createJob = false;
        if (const auto* operations = printer->find("operations-supported");
            operations != nullptr && operations->Kind() == IppAttributeValueKind::Enum) {
            for (std::int32_t operation : operations->GetEnumArray()) {
                createJob = createJob || operation == IPP_OP_CREATE_JOB;
            }
        }
        IppPtr request;
        if (createJob) {
            const IppPtr response = CreateJob();
            const int jobId = ippGetInteger(ippFindAttribute(response.get(), "job-id", IPP_TAG_INTEGER), 0);
            if (jobId <= 0) {
                Fail("Create-Job answered without a job id");
            }
            {
                std::lock_guard lock(m_cancelMutex);
                m_jobId = jobId;
            }
            // A cancel while the job was being created is sent now.
            ThrowIfCanceled();
            request = NewRequest(IPP_OP_SEND_DOCUMENT);
            ippAddInteger(request.get(), IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", m_jobId);
            ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_MIMETYPE, "document-format", nullptr,
                         m_documentFormat.c_str());
            ippAddBoolean(request.get(), IPP_TAG_OPERATION, "last-document", 1);
        } else {
            m_printJob = true;
            request = JobRequest(IPP_OP_PRINT_JOB);
        }
        // The document may take long: the deadline covers only the answer.
        m_target = std::make_unique<RequestTarget>(Target(Clock::time_point::max(), IppPrintDevice::DefaultRequestDeadline));
        m_connection = std::make_unique<Connection>(*m_target);
        // libcups answers a 401 here itself, with what the offer gives.
        const http_status_t status = [&] {
            const PasswordOffer offer(m_connection->Http(), *m_target);
            return cupsSendRequest(m_connection->Http(), request.get(), m_endpoint.Resource.c_str(),
                                   CUPS_LENGTH_VARIABLE);
        }();
        if (status != HTTP_STATUS_CONTINUE) {
            // The printer answered before it took the document, or not at all.
            Broken(std::string(m_printJob ? "Print-Job" : "Send-Document") + " could not be started (" +
                   (status == HTTP_STATUS_ERROR ? LastCupsError("no answer")
                                                : "HTTP " + std::to_string(static_cast<int>(status)) + " " +
                                                      httpStatus(status)) +
                   ")");
        }
    }

    // Create-Job, asked again while the printer answers that it cannot take
    // the job yet and the wait ends before the bound.
    IppPtr CreateJob()
    {
        const auto started = Clock::now();
        const auto until = m_busyUntil.value_or(started + PrinterJob::DefaultBusyWait);
        std::chrono::seconds wait{1};
        for (;;) {
            const auto deadline = Clock::now() + IppPrintDevice::DefaultRequestDeadline;
            const RequestTarget target = Target(deadline, IppPrintDevice::DefaultRequestDeadline);
            Exchange exchange;
            try {
                exchange = Send(target, JobRequest(IPP_OP_CREATE_JOB).get());
            } catch (const IppRequestError& error) {
                Fail("Create-Job: " + error.Reason());
            }
            IppPtr response = ParseMessage(exchange, "Create-Job");
            const ipp_status_t status = ippGetStatusCode(response.get());
            if (!IsTemporary(status)) {
                return CheckStatus(std::move(response), "Create-Job");
            }
            if (Clock::now() + wait >= until) {
                Fail("Create-Job answered " + StatusText(response.get()) + " (asked for " +
                     Seconds(Clock::now() - started) + "; no time is left to ask again)");
            }
            const std::string line = "the printer " + m_shownUri + " is busy (" + StatusText(response.get()) +
                                     "), retrying in " + Seconds(wait);
            PlatformLog(kLogFunction, line);
            if (m_waitingNotice) {
                m_waitingNotice(line);
            }
            if (!WaitUnlessCanceled(wait)) {
                Fail("the job was canceled");
            }
            wait = std::min(wait * 2, std::chrono::seconds(10));
        }
    }

    // Cancel-Job on a connection of its own; never fails (logged).
    void SendCancel(int jobId) const noexcept
    {
        try {
            const auto deadline = Clock::now() + IppPrintDevice::DefaultRequestDeadline;
            const RequestTarget target = Target(deadline, IppPrintDevice::DefaultRequestDeadline);
            IppPtr request = NewRequest(IPP_OP_CANCEL_JOB);
            ippAddInteger(request.get(), IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", jobId);
            ParseAnswer(Send(target, request.get()), "Cancel-Job");
            PlatformLog(kLogFunction, "job " + std::to_string(jobId) + " on " + m_shownUri + " canceled");
        } catch (const std::exception& error) {
            PlatformLog(kLogFunction, "job " + std::to_string(jobId) + " on " + m_shownUri +
                                          " could not be canceled: " + error.what());
        }
    }

    // Cancel-Job for a job the printer has, sent while its document is still
    // open, so that the printer knows of the cancel before the document breaks
    // off; a Print-Job still being sent ends with its connection.
    void CancelAtPrinter() noexcept
    {
        bool send = m_jobId > 0 && m_phase != Phase::Done;
        if (send) {
            std::lock_guard lock(m_cancelMutex);
            send = !m_cancelSent;
            m_cancelSent = true;
        }
        if (send) {
            SendCancel(m_jobId);
        }
        m_connection.reset();
    }

public:
    void Abandon(const std::string& why) noexcept
    {
        if (m_phase == Phase::Streaming) {
            PlatformLog(kLogFunction, "job on " + m_shownUri + ": " + why);
            CancelAtPrinter();
        }
        m_phase = Phase::Done;
    }

private:
    std::string m_printerUri;
    std::string m_shownUri; // what logs show of it: the password masked
    std::string m_jobName;
    std::string m_userName;
    std::shared_ptr<const IppAttributeMap> m_printerAttributes;
    std::chrono::milliseconds m_timeout;
    IppAttributeMap m_attributes;
    std::string m_documentFormat;
    Endpoint m_endpoint;
    std::uint32_t m_hostOperations = 0;
    Phase m_phase = Phase::NotStarted;
    bool m_printJob = false;
    std::optional<Clock::time_point> m_busyUntil;
    PrinterJob::WaitingNotice m_waitingNotice;
    // The job id and the cancel are shared with Cancel, which may come from
    // another thread; the job id is written only by the writing thread.
    mutable std::mutex m_cancelMutex;
    std::condition_variable m_cancelWake;
    int m_jobId = 0;
    bool m_canceled = false;
    bool m_cancelSent = false;
    std::uint64_t m_sent = 0;
    std::optional<std::string> m_failure;
    std::unique_ptr<RequestTarget> m_target;
    std::unique_ptr<Connection> m_connection;  // after m_target, which it refers to
};

TargetStream::TargetStream(std::shared_ptr<State> state) : m_state(std::move(state)) {}

TargetStream::~TargetStream() { m_state->Abandon("the job was dropped before it was completed"); }

std::shared_ptr<Xps::SequentialSink> TargetStream::GetOutputStream() { return m_state; }

void TargetStream::CompleteStreamSubmission(SubmittedStatus status) { m_state->Complete(status); }

int TargetStream::JobId() const { return m_state->JobId(); }

void TargetStream::Cancel() { m_state->Cancel(); }

PrinterJob::PrinterJob(std::string printerUri, std::string jobName, std::string userName,
                       std::shared_ptr<const IppAttributeMap> printerAttributes, std::chrono::milliseconds timeout)
    : m_printerUri(std::move(printerUri))
    , m_jobName(std::move(jobName))
    , m_userName(std::move(userName))
    , m_printerAttributes(std::move(printerAttributes))
    , m_timeout(timeout)
{
}

void PrinterJob::RetryWhileBusy(std::chrono::steady_clock::time_point until, WaitingNotice notice)
{
    m_busyUntil = until;
    m_waitingNotice = std::move(notice);
}

std::unique_ptr<TargetStream> PrinterJob::CreateJobOnPrinterWithAttributes(const IppAttributeMap& attributes,
                                                                           std::string documentFormat)
{
    return std::make_unique<TargetStream>(std::make_shared<TargetStream::State>(
        m_printerUri, m_jobName, m_userName, m_printerAttributes, m_timeout, attributes, std::move(documentFormat),
        m_busyUntil, m_waitingNotice));
}

}  // namespace Platform::Ipp
