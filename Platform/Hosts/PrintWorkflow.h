#pragma once

// The print workflow of one job as the app's workflow task sees it: the
// objects the platform hands to the task when a job is spooled (the job
// session and its two events, the PDL-modification request with its printer
// job, source content, configuration, UI launcher, printer-job creation and
// PDL converter). The print host (PrintHost.h) makes them, raises the events,
// and judges the job by what the task did with them.

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Hosts/PrintSupportExtension.h"
#include "Platform/Ipp/IppAttributeValue.h"
#include "Platform/Ipp/IppPrintDevice.h"
#include "Platform/Ipp/PrinterJob.h"
#include "Platform/Pdl/Converter.h"
#include "Platform/Xps/XpsIo.h"

namespace Platform::Printing {
class WorkflowPrintTicket;
}

namespace Platform::Workflow {

// The deferrals of a job are the platform's deferrals: the first Complete
// counts, later ones are counted.
using Hosts::Deferral;

enum class PrintWorkflowJobAbortReason
{
    JobFailed = 0,
    UserCanceled = 1
};

enum class PrintWorkflowUICompletionStatus
{
    Completed = 0,
    LaunchFailed = 1,
    JobFailed = 2,
    UserCanceled = 3
};

const char* ToString(PrintWorkflowUICompletionStatus status);

// The job's session id and the request to give the job up. The first abort's
// reason is kept; a printer job the request created is cancelled when the
// request goes.
class PrintWorkflowConfiguration
{
  public:
    explicit PrintWorkflowConfiguration(std::string sessionId) : m_sessionId(std::move(sessionId)) {}
    const std::string& SessionId() const { return m_sessionId; }
    void AbortPrintFlow(PrintWorkflowJobAbortReason reason);
    std::optional<PrintWorkflowJobAbortReason> AbortReason() const;

    // What made the task give the job up, for the host's report (the first
    // text counts).
    void ReportFailure(std::string text);
    std::string FailureText() const;

  private:
    std::string m_sessionId;
    mutable std::mutex m_mutex;
    std::optional<PrintWorkflowJobAbortReason> m_reason;
    std::string m_failureText;
};

// The job's spooled document and its MIME type.
class PrintWorkflowSourceContent
{
  public:
    PrintWorkflowSourceContent(std::string contentType, std::shared_ptr<Xps::RandomAccessSource> spool)
        : m_contentType(std::move(contentType)), m_spool(std::move(spool))
    {}
    const std::string& ContentType() const { return m_contentType; }
    // The spooled bytes, to be read from any position.
    const std::shared_ptr<Xps::RandomAccessSource>& Spool() const { return m_spool; }
    // A new stream over the whole content from its start.
    std::unique_ptr<Xps::InputStream> GetInputStream() const;

  private:
    std::string m_contentType;
    std::shared_ptr<Xps::RandomAccessSource> m_spool;
};

// The job as the printer sees it: the printer and the job's print ticket.
class PrintWorkflowPrinterJob
{
  public:
    PrintWorkflowPrinterJob(Ipp::IppPrintDevice printer,
                            std::shared_ptr<Printing::WorkflowPrintTicket> ticket)
        : m_printer(std::move(printer)), m_ticket(std::move(ticket))
    {}
    const Ipp::IppPrintDevice& Printer() const { return m_printer; }
    std::shared_ptr<Printing::WorkflowPrintTicket> GetJobPrintTicket() const { return m_ticket; }

  private:
    Ipp::IppPrintDevice m_printer;
    std::shared_ptr<Printing::WorkflowPrintTicket> m_ticket;
};

// Starts the app's job user interface for the job and waits until it has
// completed the job.
class PrintWorkflowUILauncher
{
  public:
    virtual ~PrintWorkflowUILauncher() = default;
    virtual PrintWorkflowUICompletionStatus LaunchAndCompleteUI() = 0;
};

// What the host gives the request to create the printer job and its
// converters with.
struct PrinterJobSetup
{
    std::string printerUri;
    std::string jobName;
    std::string userName;
    // The printer's full attribute set (Create-Job support, output caps).
    std::shared_ptr<const Ipp::IppAttributeMap> printerAttributes;
    // The printer's device capabilities as the platform keeps them (may be empty).
    std::string pdcText;
    std::chrono::milliseconds timeout = Ipp::IppPrintDevice::DefaultTimeout;
    // The job waits for a busy printer no longer than this (none: the printer
    // job's own bound), and tells each wait to the notice.
    std::optional<std::chrono::steady_clock::time_point> busyUntil;
    Ipp::PrinterJob::WaitingNotice waitingNotice;
    // Where the job tells its user what it could not do as asked (a choice
    // the printer cannot be asked for, and why); none: nowhere.
    std::function<void(const std::string& line)> userNotice;
};

// The job's request to produce the printer's document: holds the request's
// deferral and at most one printer job. Safe to call from any thread; the
// printer job's stream is used by one thread at a time.
class PrintWorkflowPdlModificationRequestedEventArgs
{
  public:
    PrintWorkflowPdlModificationRequestedEventArgs(PrintWorkflowPrinterJob printerJob,
                                                   PrintWorkflowSourceContent sourceContent,
                                                   std::string sessionId, PrinterJobSetup setup,
                                                   std::shared_ptr<PrintWorkflowUILauncher> uiLauncher);
    ~PrintWorkflowPdlModificationRequestedEventArgs();

    std::shared_ptr<Deferral> GetDeferral() { return m_deferral; }
    const PrintWorkflowPrinterJob& PrinterJob() const { return m_printerJob; }
    const PrintWorkflowSourceContent& SourceContent() const { return m_sourceContent; }
    PrintWorkflowConfiguration& Configuration() { return m_configuration; }
    PrintWorkflowUILauncher& UILauncher() { return *m_uiLauncher; }

    // The printer job with the attributes, in their order, and the document
    // format. A second call fails with std::logic_error: one request makes one
    // job. The stream belongs to the request; an abort of the flow cancels the
    // job at the printer.
    Ipp::TargetStream& CreateJobOnPrinterWithAttributes(const Ipp::IppAttributeMap& attributes,
                                                        const std::string& documentFormat);
    // The host gives the job up from its own thread: the printer job, made or
    // made later, is canceled at the printer at once, while the task may still
    // write to it (its writes then fail).
    void CancelPrinterJob();

    // Tells the job's user one line about the job (the host's notice).
    void TellUser(const std::string& line) const;

    // The converter of the type, over the printer's output attributes.
    Pdl::Converter GetPdlConverter(Pdl::ConversionType type) const;

    // The document format the printer job was created with; empty before.
    std::string CreatedDocumentFormat() const;
    // The printer's job id; 0 when no job reached the printer.
    int JobId() const;

  private:
    std::shared_ptr<Deferral> m_deferral = std::make_shared<Deferral>();
    PrintWorkflowPrinterJob m_printerJob;
    PrintWorkflowSourceContent m_sourceContent;
    PrintWorkflowConfiguration m_configuration;
    PrinterJobSetup m_setup;
    std::shared_ptr<PrintWorkflowUILauncher> m_uiLauncher;
    mutable std::mutex m_mutex;
    std::unique_ptr<Ipp::TargetStream> m_target;
    std::string m_documentFormat;
    bool m_canceled = false;
};

class PrintWorkflowJobStartingEventArgs
{
  public:
    void SetSkipSystemRendering() { m_skipSystemRendering = true; }
    bool SkipSystemRendering() const { return m_skipSystemRendering; }
    std::shared_ptr<Deferral> GetDeferral() { return m_deferral; }

  private:
    bool m_skipSystemRendering = false;
    std::shared_ptr<Deferral> m_deferral = std::make_shared<Deferral>();
};

class PrintWorkflowJobBackgroundSession;
using JobStartingHandler =
    std::function<void(PrintWorkflowJobBackgroundSession&, PrintWorkflowJobStartingEventArgs&)>;
using PdlModificationRequestedHandler =
    std::function<void(PrintWorkflowJobBackgroundSession&, PrintWorkflowPdlModificationRequestedEventArgs&)>;

// The session of one job: its two events, raised in order once Start was
// called (JobStarting first, then PdlModificationRequested).
class PrintWorkflowJobBackgroundSession
{
  public:
    void AddJobStarting(JobStartingHandler handler) { m_jobStarting.push_back(std::move(handler)); }
    void AddPdlModificationRequested(PdlModificationRequestedHandler handler)
    {
        m_pdlModificationRequested.push_back(std::move(handler));
    }
    void Start() { m_started = true; }
    bool IsStarted() const { return m_started; }

    // The host's side: raise each event to every handler.
    void RaiseJobStarting(PrintWorkflowJobStartingEventArgs& args);
    void RaisePdlModificationRequested(PrintWorkflowPdlModificationRequestedEventArgs& args);

  private:
    bool m_started = false;
    std::vector<JobStartingHandler> m_jobStarting;
    std::vector<PdlModificationRequestedHandler> m_pdlModificationRequested;
};

// What activated the task: a job of the workflow (or nothing the task knows).
struct PrintWorkflowJobTriggerDetails
{
    std::shared_ptr<PrintWorkflowJobBackgroundSession> PrintWorkflowJobSession;
};

// One activation of the workflow task: its trigger and its deferral.
class WorkflowTaskInstance
{
  public:
    explicit WorkflowTaskInstance(std::optional<PrintWorkflowJobTriggerDetails> triggerDetails)
        : m_triggerDetails(std::move(triggerDetails))
    {}
    const PrintWorkflowJobTriggerDetails* TriggerDetails() const
    {
        return m_triggerDetails ? &*m_triggerDetails : nullptr;
    }
    std::shared_ptr<Deferral> GetDeferral() { return m_deferral; }

  private:
    std::optional<PrintWorkflowJobTriggerDetails> m_triggerDetails;
    std::shared_ptr<Deferral> m_deferral = std::make_shared<Deferral>();
};

// The workflow task the platform activates for a job. The task may keep work
// running after Run returns; destroying it waits for that work.
class IWorkflowBackgroundTask
{
  public:
    virtual ~IWorkflowBackgroundTask() = default;
    virtual void Run(WorkflowTaskInstance& taskInstance) = 0;
};

} // namespace Platform::Workflow
