#pragma once

// The job user interface's session, made from the arguments that the print
// host gives `lumetra job-ui`. The host starts the job UI only for a preview,
// so the session raises one PdlDataAvailable and never a JobNotification. The
// host learns that the UI completed from the process's exit; completing the
// data deferral only records it. Qt-free.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Platform/Hosts/PrintSupportExtension.h"

namespace Platform::Hosts {

struct JobUISessionArguments
{
    std::string PrinterUri;
    std::string PrinterName;
    std::string SessionId;
    std::optional<std::filesystem::path> TicketFile;
    std::string ContentType;
};

class PrintWorkflowJobUIPrinterJob
{
  public:
    explicit PrintWorkflowJobUIPrinterJob(JobUISessionArguments arguments) : m_arguments(std::move(arguments)) {}
    const std::string& PrinterName() const { return m_arguments.PrinterName; }
    // The job's print ticket as XML text, read from the ticket file; empty when
    // the session has none or it cannot be read.
    std::string GetJobPrintTicket() const;

  private:
    JobUISessionArguments m_arguments;
};

class PrintWorkflowPdlDataAvailableEventArgs
{
  public:
    explicit PrintWorkflowPdlDataAvailableEventArgs(const JobUISessionArguments& arguments)
        : m_sessionId(arguments.SessionId), m_contentType(arguments.ContentType), m_printerJob(arguments)
    {}
    const std::string& SessionId() const { return m_sessionId; }
    const std::string& ContentType() const { return m_contentType; }
    const PrintWorkflowJobUIPrinterJob& PrinterJob() const { return m_printerJob; }
    std::shared_ptr<Deferral> GetDeferral() const { return m_deferral; }

  private:
    std::string m_sessionId;
    std::string m_contentType;
    PrintWorkflowJobUIPrinterJob m_printerJob;
    std::shared_ptr<Deferral> m_deferral = std::make_shared<Deferral>();
};

class PrintWorkflowJobUISession
{
  public:
    using PdlDataAvailableHandler = std::function<void(PrintWorkflowJobUISession&,
                                                       std::shared_ptr<PrintWorkflowPdlDataAvailableEventArgs>)>;

    explicit PrintWorkflowJobUISession(JobUISessionArguments arguments) : m_arguments(std::move(arguments)) {}

    void SetPdlDataAvailable(PdlDataAvailableHandler handler) { m_pdlDataAvailable = std::move(handler); }
    // Raises PdlDataAvailable once, on the calling thread, for the job of the
    // arguments. A second Start raises nothing.
    void Start();

  private:
    JobUISessionArguments m_arguments;
    PdlDataAvailableHandler m_pdlDataAvailable;
    bool m_started = false;
};

} // namespace Platform::Hosts
