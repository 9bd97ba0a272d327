/*
 * Implements the objects a workflow task works with while it turns a spooled document into a
 * printer job. The session passes each event to its handlers; the modification request then offers
 * the source stream, a converter and the one printer job. Aborts and failure texts are only
 * recorded in the configuration, and the request's destructor acts on a recorded abort. The
 * request's mutex orders job creation against a cancel from another thread.
 */
#include "Platform/Hosts/PrintWorkflow.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "Platform/Diagnostics/SecretMask.h"
#include "Platform/Pdl/JobInputs.h"

namespace Platform::Workflow {

const char* ToString(PrintWorkflowUICompletionStatus status)
{
    switch (status) {
    case PrintWorkflowUICompletionStatus::Completed:
        return "Completed";
    case PrintWorkflowUICompletionStatus::LaunchFailed:
        return "LaunchFailed";
    case PrintWorkflowUICompletionStatus::JobFailed:
        return "JobFailed";
    case PrintWorkflowUICompletionStatus::UserCanceled:
        return "UserCanceled";
    }
    // Reached only by a value outside the enumerators, such as one made by a cast. Without a
    // default label, compilers can warn when a new enumerator has no case.
    return "Unknown";
}

void PrintWorkflowConfiguration::AbortPrintFlow(PrintWorkflowJobAbortReason reason)
{
    std::lock_guard lock(m_mutex);
    // JobFailed has the value 0, so the optional and not the value tells whether the flow was
    // aborted. JobFailed followed by UserCanceled stays JobFailed.
    if (!m_reason) {
        m_reason = reason;
    }
}

void PrintWorkflowConfiguration::ReportFailure(std::string text)
{
    std::lock_guard lock(m_mutex);
    // An empty text does not count as the first one: a later non-empty text still takes its place.
    if (m_failureText.empty()) {
        m_failureText = std::move(text);
    }
}

std::string PrintWorkflowConfiguration::FailureText() const
{
    std::lock_guard lock(m_mutex);
    return m_failureText;
}

std::optional<PrintWorkflowJobAbortReason> PrintWorkflowConfiguration::AbortReason() const
{
    std::lock_guard lock(m_mutex);
    return m_reason;
}

namespace {

// Reads the shared spool through a position of its own, so several streams over one document do
// not disturb each other. The shared pointer keeps the spool alive for as long as the stream.
class SpoolInputStream final : public Xps::InputStream
{
  public:
    explicit SpoolInputStream(std::shared_ptr<Xps::RandomAccessSource> spool) : m_spool(std::move(spool)) {}
    std::size_t Read(std::span<std::byte> out) override
    {
        // The position never passes the end as long as the spool does not shrink, so this unsigned
        // subtraction cannot wrap. With 10 bytes spooled and a 4-byte buffer, successive calls
        // return 4, 4, 2 and then 0.
        const std::uint64_t left = m_spool->Size() - m_position;
        const std::size_t count = static_cast<std::size_t>(std::min<std::uint64_t>(left, out.size()));
        if (count > 0) {
            m_spool->ReadAt(m_position, out.first(count));
            // Moved only after ReadAt has returned, so a read that throws can be repeated from the
            // same place.
            m_position += count;
        }
        return count;
    }

  private:
    std::shared_ptr<Xps::RandomAccessSource> m_spool;
    std::uint64_t m_position = 0;
};

} // namespace

std::unique_ptr<Xps::InputStream> PrintWorkflowSourceContent::GetInputStream() const
{
    return std::make_unique<SpoolInputStream>(m_spool);
}

PrintWorkflowPdlModificationRequestedEventArgs::PrintWorkflowPdlModificationRequestedEventArgs(
    PrintWorkflowPrinterJob printerJob, PrintWorkflowSourceContent sourceContent, std::string sessionId,
    PrinterJobSetup setup, std::shared_ptr<PrintWorkflowUILauncher> uiLauncher)
    : m_printerJob(std::move(printerJob)), m_sourceContent(std::move(sourceContent)),
      m_configuration(std::move(sessionId)), m_setup(std::move(setup)), m_uiLauncher(std::move(uiLauncher))
{}

PrintWorkflowPdlModificationRequestedEventArgs::~PrintWorkflowPdlModificationRequestedEventArgs()
{
    // An aborted flow leaves no job at the printer. The cancel waits until
    // the request goes, when the road's thread no longer writes to the job.
    std::lock_guard lock(m_mutex);
    if (m_target && m_configuration.AbortReason()) {
        // An exception leaving a destructor would end the program, so a failed cancel is swallowed
        // here.
        try {
            m_target->CompleteStreamSubmission(Ipp::SubmittedStatus::Canceled);
        } catch (const std::exception&) {
            // The job is given up either way; the stream's destructor tries again.
        }
    }
}

Ipp::TargetStream& PrintWorkflowPdlModificationRequestedEventArgs::CreateJobOnPrinterWithAttributes(
    const Ipp::IppAttributeMap& attributes, const std::string& documentFormat)
{
    // Held until the job is made, so a concurrent CancelPrinterJob either came first and is seen
    // in m_canceled below, or waits and then finds m_target set. JobId and CreatedDocumentFormat
    // wait in the same way.
    std::lock_guard lock(m_mutex);
    if (m_target) {
        throw std::logic_error("creating the printer job on " + MaskUriPassword(m_setup.printerUri) +
                               " failed: the request has made its job already");
    }
    Ipp::PrinterJob job(m_setup.printerUri, m_setup.jobName, m_setup.userName, m_setup.printerAttributes,
                        m_setup.timeout);
    if (m_setup.busyUntil) {
        job.RetryWhileBusy(*m_setup.busyUntil, m_setup.waitingNotice);
    }
    // If this throws, m_target and m_documentFormat stay unset, so the request still counts as
    // having no job and may try again.
    m_target = job.CreateJobOnPrinterWithAttributes(attributes, documentFormat);
    m_documentFormat = documentFormat;
    if (m_canceled) {
        m_target->Cancel();
    }
    return *m_target;
}

void PrintWorkflowPdlModificationRequestedEventArgs::CancelPrinterJob()
{
    std::lock_guard lock(m_mutex);
    // Remembered even when there is no job yet, so that one created later is canceled as soon as
    // it exists.
    m_canceled = true;
    if (m_target) {
        m_target->Cancel();
    }
}

void PrintWorkflowPdlModificationRequestedEventArgs::TellUser(const std::string& line) const
{
    if (m_setup.userNotice) {
        m_setup.userNotice(line);
    }
}

Pdl::Converter PrintWorkflowPdlModificationRequestedEventArgs::GetPdlConverter(Pdl::ConversionType type) const
{
    // Gives the reference below something lasting to bind to when the setup has no attributes; the
    // output caps are then read from an empty set and the PDC text.
    static const Ipp::IppAttributeMap kNoAttributes;
    const Ipp::IppAttributeMap& attributes =
        m_setup.printerAttributes ? *m_setup.printerAttributes : kNoAttributes;
    return Pdl::Converter(
        type, std::make_shared<Pdl::PrinterOutputCaps>(Pdl::ReadOutputCaps(attributes, m_setup.pdcText)));
}

std::string PrintWorkflowPdlModificationRequestedEventArgs::CreatedDocumentFormat() const
{
    std::lock_guard lock(m_mutex);
    return m_documentFormat;
}

int PrintWorkflowPdlModificationRequestedEventArgs::JobId() const
{
    std::lock_guard lock(m_mutex);
    return m_target ? m_target->JobId() : 0;
}

void PrintWorkflowJobBackgroundSession::RaiseJobStarting(PrintWorkflowJobStartingEventArgs& args)
{
    if (!m_started) {
        return;
    }
    // Handlers run one after another on the caller's thread, in the order they were added, and
    // share the same args. One that throws keeps the later ones from running. A handler must not
    // add another to this event, since growing the vector can invalidate the loop.
    for (const auto& handler : m_jobStarting) {
        handler(*this, args);
    }
}

void PrintWorkflowJobBackgroundSession::RaisePdlModificationRequested(
    PrintWorkflowPdlModificationRequestedEventArgs& args)
{
    if (!m_started) {
        return;
    }
    for (const auto& handler : m_pdlModificationRequested) {
        handler(*this, args);
    }
}

} // namespace Platform::Workflow
