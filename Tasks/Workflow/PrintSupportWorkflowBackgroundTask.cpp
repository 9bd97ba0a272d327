#include "Tasks/Workflow/PrintSupportWorkflowBackgroundTask.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <stdexcept>

#include "Platform/Pdl/Converter.h"
#include "Platform/Printing/WorkflowPrintTicket.h"
#include "Platform/Process/FreedMemory.h"
#include "Platform/Raster/MemFile.h"
#include "Platform/Storage/AppData.h"
#include "Platform/Xml/XmlDocument.h"
#include "Platform/Xps/XpsError.h"
#include "Tasks/Capabilities/DeviceCapabilities.h"
#include "Tasks/Capabilities/DeviceFiles.h"
#include "Tasks/Constraints/ExclusiveUtil.h"
#include "Tasks/Constraints/PaperSizeList.h"
#include "Tasks/Ipp/CachedAttributes.h"
#include "Tasks/Ipp/DevCapsUtil.h"
#include "Tasks/Ipp/PrintSchema.h"
#include "Tasks/Shared/DebugUtil.h"
#include "Tasks/Shared/DorrowActivation.h"
#include "Tasks/Shared/DorrowObjects.h"
#include "Tasks/Shared/ExtendWorkflowPrintTicket.h"
#include "Tasks/Shared/FileReplace.h"
#include "Tasks/Shared/LocalStorageUtil.h"
#include "Tasks/Shared/MappedFileUtil.h"
#include "Tasks/Workflow/JobPreview.h"
#include "Tasks/Workflow/JobTicketValidation.h"
#include "Tasks/Workflow/PdlProperty.h"
#include "Tasks/Workflow/PrintTicketJobAttributes.h"
#include "Tasks/Workflow/TicketReading.h"
#include "Tasks/Workflow/WorkflowLog.h"
#include "Tasks/Workflow/WorkflowStreams.h"

namespace Tasks {

namespace {

using TicketReading::SelectedName;

using namespace Platform::Workflow;
constexpr const char* kTaskName = "PrintSupportWorkflowBackgroundTask.";

void Log(const char* operation, std::string_view reason)
{
    WorkflowLog::Write(std::string(kTaskName) + operation, reason);
}

std::string ExceptionText(const std::exception& error)
{
    return std::string("Exception:") + error.what();
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// The ticket text the page editing reads. A printer that offers only the
// portrait orientation ("orientation-requested-supported" without landscape)
// leaves the ticket no way to say how the document's pages stand: the text
// then names no orientation, and the pages are laid out as they stand.
std::string TicketForPageEditing(const std::string& ticketText, const Platform::Ipp::IppAttributeMap& attributes)
{
    const auto* supported = attributes.find("orientation-requested-supported");
    if (supported == nullptr || supported->Kind() != Platform::Ipp::IppAttributeValueKind::Enum) {
        return ticketText;
    }
    const auto& orientations = supported->GetEnumArray();
    if (orientations.empty() ||
        std::any_of(orientations.begin(), orientations.end(), [](std::int32_t value) { return value != 3; })) {
        return ticketText;
    }
    auto document = Platform::Xml::XmlDocument::Parse(ticketText);
    const auto feature = document.SelectSingleNodeNS(
        "/psf:PrintTicket/psf:Feature[substring-after(@name, ':') = 'PageOrientation']",
        "xmlns:psf='" + PrintSchema::PRINT_TICKET_FLAMEWORK + "'");
    if (!feature) {
        return ticketText;
    }
    feature.ParentNode().RemoveChild(feature);
    return document.GetXml();
}

// The attribute names asked of the printer when the job has no device
// capabilities: the ones that validating the ticket's features needs.
void AddValidationAttributeNames(Shared::IWorkflowPrintTicket& ticket, std::vector<std::string>& requested)
{
    std::vector<std::optional<std::string>> features;
    for (const auto& current : ExclusiveUtil::GetValidTargetFeaturesCurrentParameter(ticket)) {
        features.push_back(current.Feature ? DeviceCapabilities::GetCanonicalName(current.Feature->Name())
                                           : std::string());
    }
    for (const char* name : {"MediaCollaboration", "ConstraintResolvers", "PageMediaType", "JobInputBin",
                             "JobDuplexAllDocumentsContiguously", "JobNUpAllDocumentsContiguously",
                             "JobNUpPresentationDirection", "PageScaling", "DocumentCollate", "JobOutputBin",
                             "PageOutputColor"}) {
        features.emplace_back(name);
    }
    for (auto& name : CachedAttributes::GetIppAttributesListForValidation(features)) {
        if (std::find(requested.begin(), requested.end(), name) == requested.end()) {
            requested.push_back(std::move(name));
        }
    }
}

} // namespace

// One job's request, kept across the road's steps and shared with Dorrow's
// failure handler. Completing is guarded: whichever way ends the job first
// completes both deferrals, every later way finds them completed.
class PrintSupportWorkflowBackgroundTask::Road : public std::enable_shared_from_this<Road>
{
  public:
    Road(PrintWorkflowPdlModificationRequestedEventArgs& args, std::shared_ptr<Deferral> deferral,
         std::shared_ptr<Deferral> taskDeferral)
        : m_args(args), m_deferral(std::move(deferral)), m_taskDeferral(std::move(taskDeferral))
    {}

    void PrintStart();

  private:
    // Completes both deferrals once; true for the call that did.
    bool Complete()
    {
        bool first = false;
        std::call_once(m_completed, [&] {
            m_deferral->Complete();
            m_taskDeferral->Complete();
            first = true;
        });
        return first;
    }
    bool IsCompleted() const { return m_deferral->IsCompleted(); }

    // The failure path: abort the flow as failed and end the job.
    void Fail(const std::exception& error)
    {
        Log("PrintStart", ExceptionText(error));
        m_args.Configuration().ReportFailure(error.what());
        m_args.Configuration().AbortPrintFlow(PrintWorkflowJobAbortReason::JobFailed);
        if (m_isPreview) {
            JobPreview::DeletePreviewFiles(m_args.Configuration().SessionId());
        }
        Complete();
    }

    void PassThrough();
    void DefaultPdlConvert(Shared::IWorkflowPrintTicket& ticket, const std::string& documentFormat);
    // Spools the pages, calls editingDone once they are all in (the editor
    // that made them can go), then converts them for the printer.
    void ConvertAndSend(std::unique_ptr<Platform::Xps::InputStream> pages, const std::string& documentFormat,
                        bool isLongEdgeFeed, const Platform::Ipp::IppAttributeMap& jobAttributes,
                        const std::function<void()>& editingDone);

    PrintWorkflowPdlModificationRequestedEventArgs& m_args;
    std::shared_ptr<Deferral> m_deferral;
    std::shared_ptr<Deferral> m_taskDeferral;
    std::once_flag m_completed;
    // Per request: two jobs of one process never share it.
    std::string m_printerName;
    std::optional<std::string> m_pdcString;
    std::shared_ptr<const Platform::Ipp::IppAttributeMap> m_attributes;
    bool m_isPreview = false;
    bool m_endedByPreview = false;
    std::atomic<bool> m_generationFailed{false};
    std::shared_ptr<std::atomic<std::int64_t>> m_composedPageCount =
        std::make_shared<std::atomic<std::int64_t>>(-1);
};

PrintSupportWorkflowBackgroundTask::~PrintSupportWorkflowBackgroundTask()
{
    std::lock_guard lock(m_mutex);
    if (m_road.joinable()) {
        m_road.join();
    }
}

void PrintSupportWorkflowBackgroundTask::Run(WorkflowTaskInstance& taskInstance)
{
    Log("Run", "start");
    TaskInstanceDeferral = taskInstance.GetDeferral();
    if (const auto* details = taskInstance.TriggerDetails();
        details != nullptr && details->PrintWorkflowJobSession) {
        auto& session = *details->PrintWorkflowJobSession;
        session.AddJobStarting([this](auto& s, auto& args) { OnJobStarting(s, args); });
        session.AddPdlModificationRequested(
            [this](auto& s, auto& args) { OnPdlModificationRequested(s, args); });
        session.Start();
    }
    Log("Run", "end");
}

void PrintSupportWorkflowBackgroundTask::OnJobStarting(PrintWorkflowJobBackgroundSession&,
                                                       PrintWorkflowJobStartingEventArgs& args)
{
    Log("OnJobStarting", "start");
    args.SetSkipSystemRendering();
    args.GetDeferral()->Complete();
    Log("OnJobStarting", "end");
}

void PrintSupportWorkflowBackgroundTask::OnPdlModificationRequested(
    PrintWorkflowJobBackgroundSession&, PrintWorkflowPdlModificationRequestedEventArgs& args)
{
    Log("OnPdlModificationRequested", "start");
    auto road = std::make_shared<Road>(args, args.GetDeferral(), TaskInstanceDeferral);
    Log("OnPdlModificationRequested", "2");
    std::lock_guard lock(m_mutex);
    if (m_road.joinable()) {
        m_road.join();
    }
    m_road = std::thread([road] { road->PrintStart(); });
    Log("OnPdlModificationRequested", "end");
}

void PrintSupportWorkflowBackgroundTask::Road::PrintStart()
{
    Log("PrintStart", "start");
    // What a job whose process died left in the temporary folder: its spool
    // file (Pdl::Converter).
    for (const auto& removed :
         Shared::RemoveAbandonedTemporaries(Platform::Storage::AppData::TemporaryFolder())) {
        Log("PrintStart", "removed the spool file " + removed.filename().string() + " of an interrupted job");
    }
    Shared::ExtendWorkflowPrintTicket ticket(m_args.PrinterJob().GetJobPrintTicket());
    // The job's "media-col" holds only what the printer lists in the three
    // media attributes, and a size it cannot hold goes by a name of
    // "media-supported"; a secure-print PIN is checked against the printer's
    // "job-password-supported"; a printer that offers only portrait has its
    // pages laid out as they stand.
    std::vector<std::string> requested = {"document-format-default",     "document-format-supported",
                                          "job-pages-per-set-supported", "pwg-raster-document-sheet-back",
                                          "print-quality-supported",     "job-password-encryption-supported",
                                          "media-source-supported",      "media-col-supported",
                                          "media-size-supported",        "job-password-supported",
                                          "media-supported",             "orientation-requested-supported",
                                          "finishings-supported",        "finishings-col-supported",
                                          "finishing-template-supported"};
    const auto& printer = m_args.PrinterJob().Printer();
    m_printerName = Platform::Storage::FileNameSafe(printer.PrinterName());

    Log("PrintStart", "GetPdcString start");
    Log("PrintStart", "TryCreateMemoryMappedFile() start");
    try {
        m_pdcString = GetPdcStringFromMappedFile(printer.PrinterName());
        Log("PrintStart", "TryCreateMemoryMappedFile() end");
    } catch (const std::exception& error) {
        Log("PrintStart", "Can't CreateMemoryMappedFile Exception");
        Log("PrintStart", ExceptionText(error));
        m_pdcString.reset();
        try {
            AddValidationAttributeNames(ticket, requested);
        } catch (const std::exception& namesError) {
            Log("PrintStart", ExceptionText(namesError));
        }
    }
    Log("PrintStart", "GetPdcString end");

    Log("PrintStart", "Printer.GetPrinterAttributes() start");
    try {
        m_attributes = printer.GetPrinterAttributes(requested);
    } catch (const std::exception& error) {
        Log("PrintStart", ExceptionText(error));
    }
    Log("PrintStart", "Printer.GetPrinterAttributes() end");
    if (!EqualsIgnoringCase(m_args.SourceContent().ContentType(), "application/OXPS")) {
        PassThrough();
    } else if (UseDefaultPDLConvert()) {
        try {
            // A printer that takes none of the converters' formats fails the
            // job here, before any page is made or sent.
            DefaultPdlConvert(ticket, PdlProperty::GetDocumentFormat(m_attributes));
        } catch (const std::exception& error) {
            Fail(error);
        }
    }
    Complete();
    // A preview that ended the job has ended the request with its own record.
    if (!m_endedByPreview) {
        Log("PrintStart", "end");
    }
}

// Content other than OpenXPS goes to the printer byte for byte, with the
// stored custom attributes only, announced as what it is: the printer's
// format for converted pages would mislabel it. A type the printer does not
// list, or an empty document, fails the job before anything is sent.
void PrintSupportWorkflowBackgroundTask::Road::PassThrough()
{
    try {
        if (m_args.SourceContent().Spool()->Size() == 0) {
            throw std::runtime_error("the document is empty: there is no page to print");
        }
        const std::string documentFormat =
            PdlProperty::GetPassThroughDocumentFormat(m_args.SourceContent().ContentType(), m_attributes);
        auto& target = m_args.CreateJobOnPrinterWithAttributes(
            LocalStorageUtil::GetCustomIppAttributesFromLocalStorage(), documentFormat);
        auto output = target.GetOutputStream();
        CopyStream(*m_args.SourceContent().GetInputStream(), *output);
        target.CompleteStreamSubmission(Platform::Ipp::SubmittedStatus::Succeeded);
    } catch (const std::exception& error) {
        Fail(error);
    }
}

void PrintSupportWorkflowBackgroundTask::Road::DefaultPdlConvert(Shared::IWorkflowPrintTicket& ticket,
                                                                 const std::string& documentFormat)
{
    // A printer none of whose media is a size the app knows (a print queue
    // set to "unknown" paper) gets no paper size in its capabilities: its
    // job cannot be laid out, and fails before anything is made or sent.
    if (!ticket.GetFeature("PageMediaSize", PrintSchema::PRINT_TICKET_SCHEMA)) {
        std::string listed;
        if (m_attributes) {
            for (const std::string& media :
                 DevCapsUtil::GetAttributeValue<std::string>(*m_attributes, "media-supported")) {
                listed += (listed.empty() ? "" : ", ") + media;
            }
        }
        throw std::runtime_error("the printer offers no paper size this app can print on (its media: " +
                                 (listed.empty() ? std::string("none") : listed) + "); nothing was sent");
    }
    auto& logger = Shared::DebugUtil::GetInstance();
    // The job as it came, dumped when that log is on; the road reads on the
    // stream the dump hands back.
    std::shared_ptr<Platform::Xps::RandomAccessSource> spool = m_args.SourceContent().Spool();
    {
        const auto input = AsStorageStream(m_args.SourceContent().GetInputStream());
        const auto stream = logger.WriteXpsLogs(WorkflowLog::BeforeXpsLogType(), input);
        if (stream != input) {
            spool =
                Platform::Xps::SpoolStream(*AsXpsStream(stream), Platform::Pdl::Converter::kMaxInputBytes);
        }
    }
    Log("PrintStart", "Start DefaultPDLConvert");
    Log("PrintStart", "GetDocument start");
    auto platformTicket = m_args.PrinterJob().GetJobPrintTicket();
    auto* source = new Shared::SpooledSourceContent(spool);
    Dorrow::Ref<Dorrow::IObjectModelSourceContent> content(source);
    Dorrow::Ref<Dorrow::IActivationFactory> factory;
    Shared::DorrowActivation::Check(
        Shared::DorrowActivation::GetActivationFactory("Dorrow.XpsSequentialDocument", factory),
        "activating Dorrow.XpsSequentialDocument");
    Dorrow::Ref<Dorrow::IXpsSequentialDocumentFactory> documentFactory;
    Shared::DorrowActivation::Check(factory.As(documentFactory), "asking for the document factory");
    Dorrow::Ref<Dorrow::IXpsSequentialDocument> document;
    Shared::DorrowActivation::Check(documentFactory->CreateInstance(content.Get(), document.Put()),
                                    "making the job's document");

    ValidateJobTicket(ticket, m_attributes, m_pdcString);
    const bool isLongEdgeFeed = PdlProperty::IsMediaSizeLongEdgeFeed(m_attributes, m_pdcString,
                                                                     PdlProperty::GetApplyMediaSize(ticket));
    const Margin margin = PaperSizeList::GetMarginValues(ticket);
    const auto orientationOption = SelectedName(ticket, "PageOrientation", PrintSchema::PRINT_TICKET_SCHEMA);
    const Tembrel::XpsEditOption xpsEditOption = SetXpsEditOptionAsync(
        ticket, isLongEdgeFeed, margin, orientationOption, m_args.PrinterJob().Printer().PrinterName());
    Shared::DorrowActivation::Check(document->SetXpsEditOption(&xpsEditOption),
                                    "handing the job's edit settings");

    // Dorrow reports a failed generation on the thread that delivers pages;
    // the job then ends here and the road finds it ended.
    std::weak_ptr<Road> weak = weak_from_this();
    Dorrow::EventRegistrationToken token = 0;
    document->add_XpsGenerationFailed(
        Shared::MakeEventHandler<uint64_t>([weak](auto*, uint64_t code) {
            if (auto road = weak.lock()) {
                // Dorrow gives what failed and why as the thread's error text
                // while the event is raised; the code alone is put in words.
                std::string why = Shared::DorrowActivation::LastErrorText();
                if (why.empty()) {
                    why = Platform::Xps::HResultMessage(static_cast<Platform::Xps::HResult>(code));
                }
                Log("PrintStart", "XpsGenerationFailed");
                road->m_generationFailed = true;
                road->m_args.Configuration().ReportFailure("the pages could not be edited: " + why);
                road->m_args.Configuration().AbortPrintFlow(PrintWorkflowJobAbortReason::JobFailed);
                road->Complete();
            }
            return Dorrow::S_OK;
        }).Get(),
        &token);
    document->add_DocumentClosed(
        Shared::MakeEventHandler<uint32_t>([count = m_composedPageCount](auto*, uint32_t pages) {
            count->store(pages);
            return Dorrow::S_OK;
        }).Get(),
        &token);
    // Dorrow reads the ticket on the thread that delivers the pages while this
    // thread goes on changing it for the printer (job attributes, page order,
    // orientation), and a ticket is used by one thread at a time: Dorrow gets
    // its text as it stands when the delivery starts.
    // Without the printer's attributes (it stopped answering after the
    // capabilities were read) the ticket goes as it stands; the job then ends
    // with the printer's own error when it is created.
    static const Platform::Ipp::IppAttributeMap noAttributes;
    source->SetJobTicket(TicketForPageEditing(Platform::Printing::SerializeTicket(*platformTicket),
                                              m_attributes ? *m_attributes : noAttributes));
    Dorrow::Ref<Dorrow::IInputStream> edited;
    Shared::DorrowActivation::Check(document->GetWatermarkedStream(edited.Put()), "opening the edited pages");
    std::unique_ptr<Platform::Xps::InputStream> pages = std::make_unique<DorrowPageStream>(edited);
    Log("PrintStart", "GetDocument end");

    Log("PrintStart", "SetJobAttributes  start");
    Platform::Ipp::IppAttributeMap jobAttributes = LocalStorageUtil::GetCustomIppAttributesFromLocalStorage();
    PrintTicketJobAttributes::SetCustomAttribute(
        ticket, m_attributes, jobAttributes,
        [count = m_composedPageCount]() -> std::optional<std::uint32_t> {
            const std::int64_t pages = count->load();
            return pages < 0 ? std::nullopt : std::optional<std::uint32_t>(static_cast<std::uint32_t>(pages));
        },
        m_pdcString, documentFormat, margin, m_printerName,
        [this](const std::string& line) { m_args.TellUser(line); });
    PdlProperty::SetJobPageOrder(ticket);
    PdlProperty::SetPageOrientation(ticket,
                                    xpsEditOption.nUpSettings.nUpNum == 2 ||
                                        xpsEditOption.twoSidedBookletOption ==
                                            Tembrel::TwoSidedBookletOption::Booklet,
                                    isLongEdgeFeed, documentFormat, orientationOption);
    logger.WriteXmlLogs(WorkflowLog::PrintTicketLogType(), "PrintTicket_Merged",
                        Platform::Printing::SerializeTicket(*platformTicket));
    logger.WriteXmlLogs(WorkflowLog::PrintAttributeLogType(), "PrintAttribute_Print", &jobAttributes);
    Log("PrintStart", "SetJobAttributes end");

    m_isPreview = SelectedName(ticket, "JobPrintPreview", PrintSchema::QVPRINT_TICKET_SCHEMA) == "On";
    if (m_isPreview) {
        auto answer = JobPreview::ShowPreview(
            m_args, std::move(pages),
            xpsEditOption.twoSidedBookletOption != Tembrel::TwoSidedBookletOption::None,
            xpsEditOption.isRotate90DegreesClockwise, xpsEditOption.isEvenPage180Degrees);
        if (!answer.pages) {
            JobPreview::DeletePreviewFiles(m_args.Configuration().SessionId());
            if (!answer.failure.empty()) {
                m_args.Configuration().ReportFailure(answer.failure);
            }
            Complete();
            Log("PrintStart", answer.logText);
            m_endedByPreview = true;
            return;
        }
        pages = std::move(answer.pages);
    }
    if (m_generationFailed) {
        return;
    }
    // The pages as they go to the printer, dumped when that log is on.
    {
        const auto input = AsStorageStream(std::move(pages));
        const auto stream = logger.WriteXpsLogs(WorkflowLog::AfterXpsLogType(), input);
        pages = AsXpsStream(stream);
    }
    // Once the edited pages are spooled, Dorrow's document, what it kept of
    // every page and its reading of the job as it came are let go: nothing of
    // them stays in memory while the pages are converted.
    ConvertAndSend(std::move(pages), documentFormat, isLongEdgeFeed, jobAttributes, [&] {
        edited.Reset();
        document.Reset();
        content.Reset();
    });
    Log("PrintStart", "End DefaultPDLConvert");
    if (m_isPreview) {
        JobPreview::DeletePreviewFiles(m_args.Configuration().SessionId());
    }
}

void PrintSupportWorkflowBackgroundTask::Road::ConvertAndSend(
    std::unique_ptr<Platform::Xps::InputStream> pages, const std::string& documentFormat, bool isLongEdgeFeed,
    const Platform::Ipp::IppAttributeMap& jobAttributes, const std::function<void()>& editingDone)
{
    Log("PrintStart", "CreateJob  start");
    auto& target = m_args.CreateJobOnPrinterWithAttributes(jobAttributes, documentFormat);
    Log("PrintStart", "CreateJob  end");
    auto converter = m_args.GetPdlConverter(PdlProperty::GetPdlConversionType(documentFormat));
    const std::uint32_t operations =
        PdlProperty::GetHostBasedProcessingOperations(documentFormat, isLongEdgeFeed);
    auto platformTicket = m_args.PrinterJob().GetJobPrintTicket();
    // The spool file is removed when the conversion ends, done or failed.
    auto spooled = Platform::Pdl::Converter::SpoolInput(*pages);
    pages.reset();
    editingDone();
    // The editing freed all it held: the conversion starts from a small process.
    Platform::Process::ReturnFreedMemory();
    auto& logger = Shared::DebugUtil::GetInstance();
    if (logger.IsOutputLogFile(Shared::LogName::FILEPRINT)) {
        // File printing: the converted data goes to a dump, never to the printer.
        Platform::Xps::MemorySink memory;
        converter.ConvertPdl(*platformTicket, std::move(spooled), memory, operations);
        WritePdlDump(memory, documentFormat == PdlProperty::Pdf ? "pdf" : "bin");
        m_args.Configuration().AbortPrintFlow(PrintWorkflowJobAbortReason::JobFailed);
        return;
    }
    Log("PrintStart", "ConvertAndSend Data start");
    Log("PrintStart", "ConvertAndSend Data start (param = 4)");
    converter.ConvertPdl(*platformTicket, std::move(spooled), *target.GetOutputStream(), operations);
    Log("PrintStart", "ConvertAndSend Data end");
    if (m_generationFailed) {
        return;
    }
    target.CompleteStreamSubmission(Platform::Ipp::SubmittedStatus::Succeeded);
}

std::string PrintSupportWorkflowBackgroundTask::GetPdcStringFromMappedFile(const std::string& printerName)
{
    Log("GetPdcStringFromMappedFile", "start");
    const std::string path =
        Shared::MappedFileUtil::GetMappedFileName(printerName, Shared::MappedFileNameReturnType::FullPath);
    std::string text = DecodeCapabilitiesFile(ReadDeviceFile(path));
    Platform::Xml::XmlDocument::Parse(text);
    Log("GetPdcStringFromMappedFile", "end");
    return text;
}

} // namespace Tasks
