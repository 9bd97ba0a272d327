#include "Platform/Hosts/PrintHost.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <vector>

#include <pwd.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "Platform/Diagnostics/SecretMask.h"
#include "Platform/Hosts/PrinterData.h"
#include "Platform/Ipp/IppExchange.h"
#include "Platform/Printing/BasePdcGenerator.h"
#include "Platform/Printing/CapabilitiesStore.h"
#include "Platform/Printing/PrintSchemaNamespaces.h"
#include "Platform/Printing/PrintTicketFeature.h"
#include "Platform/Printing/PrintTicketOption.h"
#include "Platform/Printing/WorkflowPrintTicket.h"
#include "Platform/Xps/XpsError.h"
#include "Platform/Xps/XpsFactory.h"
#include "Platform/Xps/XpsIo.h"
#include "Platform/Xps/XpsPage.h"

extern char** environ;

namespace Platform::Hosts {

namespace {

using namespace Platform::Workflow;

constexpr const char* kUsage =
    "usage: lumetra print --printer URI [--printer-name NAME] [--ticket FILE] [--content-type TYPE] FILE";

struct PrintArguments
{
    std::string printerUri;
    std::string printerName;
    std::optional<std::string> ticketFile;
    std::optional<std::string> contentType;
    std::string documentFile;
};

// The arguments, or none after writing what is wrong to `errors`.
std::optional<PrintArguments> ParseArguments(const std::vector<std::string>& arguments, std::ostream& errors)
{
    PrintArguments parsed;
    const std::map<std::string, std::string*> valueOptions = {
        {"--printer", &parsed.printerUri},
        {"--printer-name", &parsed.printerName},
    };
    std::string ticket;
    std::string contentType;
    for (std::size_t index = 0; index < arguments.size(); ++index) {
        const std::string& argument = arguments[index];
        std::string* target = nullptr;
        if (auto found = valueOptions.find(argument); found != valueOptions.end()) {
            target = found->second;
        } else if (argument == "--ticket") {
            parsed.ticketFile.emplace();
            target = &*parsed.ticketFile;
        } else if (argument == "--content-type") {
            parsed.contentType.emplace();
            target = &*parsed.contentType;
        }
        if (target != nullptr) {
            if (index + 1 >= arguments.size()) {
                errors << "lumetra print: " << argument << " needs a value\n" << kUsage << "\n";
                return std::nullopt;
            }
            *target = arguments[++index];
        } else if (argument.starts_with("--")) {
            errors << "lumetra print: unknown option \"" << argument << "\"\n" << kUsage << "\n";
            return std::nullopt;
        } else if (parsed.documentFile.empty()) {
            parsed.documentFile = argument;
        } else {
            errors << "lumetra print: more than one document given (\"" << argument << "\")\n"
                   << kUsage << "\n";
            return std::nullopt;
        }
    }
    if (parsed.printerUri.empty() || parsed.documentFile.empty()) {
        errors << "lumetra print: " << (parsed.printerUri.empty() ? "--printer URI" : "the document FILE")
               << " is missing\n"
               << kUsage << "\n";
        return std::nullopt;
    }
    return parsed;
}

std::string ReadTextFile(const std::filesystem::path& path, const char* what)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        throw std::runtime_error(std::string(what) + " " + path.string() +
                                 " cannot be read: " + std::strerror(errno));
    }
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The reentrant lookup: jobs of one process may start on several threads.
std::string UserName()
{
    passwd entry{};
    passwd* found = nullptr;
    std::vector<char> buffer(16384);
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
        found->pw_name != nullptr) {
        return found->pw_name;
    }
    return "lumetra";
}

// A session id unique among the jobs of this machine's processes.
std::string NewSessionId()
{
    static std::atomic<unsigned> counter{0};
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return std::to_string(getpid()) + "-" +
           std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(now).count()) + "-" +
           std::to_string(++counter);
}

// Whether the first page of an XPS document is wider than tall; false for a
// document that cannot be read (the job then reports why).
bool FirstPageIsLandscape(const std::shared_ptr<Xps::RandomAccessSource>& document)
{
    try {
        const auto package = Xps::Factory().CreatePackageFromSource(document);
        for (const auto& fixed : package->GetDocumentSequence()->GetDocuments()) {
            for (const auto& reference : fixed->GetPageReferences()) {
                const Xps::Size size = reference->GetPage()->GetPageDimensions();
                return size.width > size.height;
            }
        }
    } catch (const std::exception&) {
    }
    return false;
}

// The job's ticket as the print system hands it to the task: the printer's
// default ticket, the stored user default (what the user saved in the settings
// window) laid over it, and the given ticket laid over that, as a print dialog
// starts from the user's settings and the job changes only what it names. When
// neither names an orientation, an XPS document prints in its first page's
// orientation, as the application that prints it would ask.
std::shared_ptr<Printing::WorkflowPrintTicket>
MakeJobTicket(const std::shared_ptr<const Printing::CapabilitiesModel>& model,
              const PrintArguments& arguments, const std::function<bool()>& documentIsLandscape)
{
    const std::string_view psk = Printing::PrintSchemaNamespaces::PskUri;
    bool namesOrientation = false;
    const auto layOver = [&](const std::shared_ptr<Printing::WorkflowPrintTicket>& base,
                             const std::string& path, const char* what) {
        const std::string text = ReadTextFile(path, what);
        std::shared_ptr<Printing::WorkflowPrintTicket> delta;
        try {
            delta = Printing::ParseTicket(model, text);
        } catch (const std::exception& error) {
            throw std::runtime_error("the ticket " + path + " is not a print ticket: " + error.what());
        }
        namesOrientation = namesOrientation || delta->GetFeature("PageOrientation", psk) != nullptr;
        return base->MergeAndValidateTicket(delta);
    };
    auto ticket = Printing::CreateDefaultTicket(model)->MergeAndValidateTicket(nullptr);
    if (const std::string stored = UserDefaultTicketPath(arguments.printerName); std::filesystem::exists(stored)) {
        ticket = layOver(ticket, stored, "the stored user-default ticket");
    }
    if (arguments.ticketFile) {
        ticket = layOver(ticket, *arguments.ticketFile, "the ticket");
    }
    if (!namesOrientation && documentIsLandscape()) {
        if (const auto orientation = ticket->GetFeature("PageOrientation", psk)) {
            if (const auto landscape = orientation->GetOption("Landscape", psk)) {
                orientation->SetSelectedOption(landscape);
            }
        }
    }
    return ticket;
}

// The job UI's command: the options', else $LUMETRA_JOB_UI_COMMAND, else this
// executable's "job-ui".
std::vector<std::string> JobUiCommand(const PrintHostOptions& options)
{
    if (!options.jobUiCommand.empty()) {
        return options.jobUiCommand;
    }
    if (const char* command = std::getenv("LUMETRA_JOB_UI_COMMAND"); command != nullptr && *command != '\0') {
        return {command};
    }
    return {std::filesystem::read_symlink("/proc/self/exe").string(), "job-ui"};
}

// The job ticket handed to the job UI, in a file of its own that goes with
// the object.
class JobTicketFile
{
  public:
    explicit JobTicketFile(const std::string& text)
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "lumetra-job-ticket-XXXXXX").string();
        const int fd = mkstemp(pattern.data());
        if (fd < 0) {
            throw std::runtime_error(std::string("the job ticket file for the job UI cannot be made: ") +
                                     std::strerror(errno));
        }
        m_path = pattern;
        std::size_t written = 0;
        while (written < text.size()) {
            const ssize_t count = ::write(fd, text.data() + written, text.size() - written);
            if (count <= 0) {
                ::close(fd);
                throw std::runtime_error("the job ticket file " + m_path + " cannot be written");
            }
            written += static_cast<std::size_t>(count);
        }
        ::close(fd);
    }
    ~JobTicketFile()
    {
        std::error_code ignored;
        std::filesystem::remove(m_path, ignored);
    }
    JobTicketFile(const JobTicketFile&) = delete;
    JobTicketFile& operator=(const JobTicketFile&) = delete;
    const std::string& Path() const { return m_path; }

  private:
    std::string m_path;
};

// The job UI of this job: the command with the job's arguments; the ticket
// file is written when the UI is launched, from the ticket as it is then.
class JobUiLauncher final : public PrintWorkflowUILauncher
{
  public:
    JobUiLauncher(std::vector<std::string> command, std::string printerUri, std::string printerName,
                  std::string sessionId, std::shared_ptr<Printing::WorkflowPrintTicket> ticket,
                  std::string contentType)
        : m_command(std::move(command)), m_printerUri(std::move(printerUri)),
          m_printerName(std::move(printerName)), m_sessionId(std::move(sessionId)),
          m_ticket(std::move(ticket)), m_contentType(std::move(contentType))
    {}

    PrintWorkflowUICompletionStatus LaunchAndCompleteUI() override
    {
        JobTicketFile ticketFile(Printing::SerializeTicket(*m_ticket));
        std::vector<std::string> commandLine = m_command;
        commandLine.insert(commandLine.end(),
                           {"--printer", m_printerUri, "--printer-name", m_printerName, "--session",
                            m_sessionId, "--ticket", ticketFile.Path(), "--content-type", m_contentType});
        return ProcessUILauncher(std::move(commandLine)).LaunchAndCompleteUI();
    }

  private:
    std::vector<std::string> m_command;
    std::string m_printerUri;
    std::string m_printerName;
    std::string m_sessionId;
    std::shared_ptr<Printing::WorkflowPrintTicket> m_ticket;
    std::string m_contentType;
};

// Where the job's waiting notices go: the command's error stream, until the
// command has returned (a task left running may still wait after that).
class WaitingNoticeSink
{
  public:
    explicit WaitingNoticeSink(std::ostream& errors) : m_errors(&errors) {}
    void Write(const std::string& line)
    {
        std::lock_guard lock(m_mutex);
        if (m_errors != nullptr) {
            *m_errors << "lumetra print: " << line << "\n" << std::flush;
        }
    }
    void Close()
    {
        std::lock_guard lock(m_mutex);
        m_errors = nullptr;
    }

  private:
    std::mutex m_mutex;
    std::ostream* m_errors;
};

// Keeps a task that did not complete, and its request, alive to the end of
// the process (never destroyed: destroying would wait for the task).
void Abandon(std::shared_ptr<IWorkflowBackgroundTask> task,
             std::shared_ptr<PrintWorkflowPdlModificationRequestedEventArgs> request)
{
    struct Abandoned
    {
        std::shared_ptr<IWorkflowBackgroundTask> task;
        std::shared_ptr<PrintWorkflowPdlModificationRequestedEventArgs> request;
    };
    static std::mutex mutex;
    static auto* abandoned = new std::vector<Abandoned>;
    std::lock_guard lock(mutex);
    abandoned->push_back({std::move(task), std::move(request)});
}

} // namespace

std::string ContentTypeOfFile(const std::string& path)
{
    std::string extension = std::filesystem::path(path).extension().string();
    for (char& c : extension) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    if (extension == ".xps" || extension == ".oxps") {
        return "application/oxps";
    }
    if (extension == ".pdf") {
        return "application/pdf";
    }
    return "application/octet-stream";
}

std::string UserDefaultTicketPath(const std::string& printerName)
{
    return (Printing::CapabilitiesStore::PrinterFolder(printerName) / "user-ticket.xml").string();
}

PrintWorkflowUICompletionStatus ProcessUILauncher::LaunchAndCompleteUI()
{
    if (m_commandLine.empty()) {
        return PrintWorkflowUICompletionStatus::LaunchFailed;
    }
    std::vector<char*> argv;
    for (std::string& argument : m_commandLine) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
        return PrintWorkflowUICompletionStatus::LaunchFailed;
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            return PrintWorkflowUICompletionStatus::JobFailed;
        }
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? PrintWorkflowUICompletionStatus::Completed
                                                         : PrintWorkflowUICompletionStatus::JobFailed;
}

int RunPrintCommand(const std::vector<std::string>& arguments, const WorkflowTaskFactory& createTask,
                    std::ostream& output, std::ostream& errors, const PrintHostOptions& options)
{
    std::optional<PrintArguments> parsed = ParseArguments(arguments, errors);
    if (!parsed) {
        return PrintUsageError;
    }
    const std::string contentType = parsed->contentType.value_or(ContentTypeOfFile(parsed->documentFile));
    // A busy printer is waited for no longer than the task is given from here.
    const auto taskDeadline = std::chrono::steady_clock::now() + options.taskTimeout;
    const auto notices = std::make_shared<WaitingNoticeSink>(errors);
    struct CloseNotices
    {
        std::shared_ptr<WaitingNoticeSink> sink;
        ~CloseNotices() { sink->Close(); }
    } closeNotices{notices};

    std::shared_ptr<PrintWorkflowPdlModificationRequestedEventArgs> request;
    try {
        // A URI that names no printer is refused before anything is kept.
        Ipp::IppPrintDevice::CheckUri(parsed->printerUri);
        std::shared_ptr<const Ipp::IppAttributeMap> attributes =
            Ipp::IppPrintDevice(parsed->printerUri, parsed->printerName, options.printerTimeout)
                .GetPrinterAttributes({});
        if (parsed->printerName.empty()) {
            parsed->printerName = Ipp::IppPrintDevice::DefaultName(parsed->printerUri, *attributes);
        }
        Ipp::IppPrintDevice printer(parsed->printerUri, parsed->printerName, options.printerTimeout);
        // Capabilities kept under the name for another printer are not this
        // one's: the job goes with the base pair, as on first use.
        std::optional<Printing::CapabilitiesStore::Documents> stored;
        if (!ForgetDataOfOtherPrinter(parsed->printerName, parsed->printerUri)) {
            stored = Printing::CapabilitiesStore::Load(parsed->printerName);
        }
        std::shared_ptr<const Printing::CapabilitiesModel> model;
        std::string pdcText;
        if (stored) {
            model = Printing::LoadCapabilities(stored->pdc, stored->pdr ? &*stored->pdr : nullptr);
            pdcText = stored->pdc.GetXml();
        } else {
            const Printing::BasePdc base = Printing::BasePdcGenerator::Generate(*attributes);
            model = Printing::LoadCapabilities(base.pdc, &base.pdr);
            pdcText = base.pdc.GetXml();
        }
        std::shared_ptr<Xps::RandomAccessSource> spool = Xps::OpenFile(parsed->documentFile);
        auto ticket = MakeJobTicket(model, *parsed, [&] {
            return contentType == "application/oxps" && FirstPageIsLandscape(spool);
        });

        const std::string sessionId = NewSessionId();
        PrinterJobSetup setup{parsed->printerUri,
                              std::filesystem::path(parsed->documentFile).filename().string(),
                              UserName(),
                              attributes,
                              pdcText,
                              options.printerTimeout,
                              taskDeadline,
                              [notices](const std::string& line) { notices->Write(line); },
                              [notices](const std::string& line) { notices->Write(line); }};
        auto launcher = std::make_shared<JobUiLauncher>(JobUiCommand(options), parsed->printerUri,
                                                        parsed->printerName, sessionId, ticket, contentType);
        request = std::make_shared<PrintWorkflowPdlModificationRequestedEventArgs>(
            PrintWorkflowPrinterJob(printer, ticket), PrintWorkflowSourceContent(contentType, spool),
            sessionId, std::move(setup), std::move(launcher));
    } catch (const std::exception& error) {
        errors << "lumetra print: " << error.what() << "\n";
        return PrintFailed;
    }

    auto session = std::make_shared<PrintWorkflowJobBackgroundSession>();
    WorkflowTaskInstance instance(PrintWorkflowJobTriggerDetails{session});
    std::shared_ptr<IWorkflowBackgroundTask> task = createTask();
    task->Run(instance);
    if (!session->IsStarted()) {
        errors << "lumetra print: the workflow task did not start the job's session\n";
        return PrintFailed;
    }
    PrintWorkflowJobStartingEventArgs starting;
    session->RaiseJobStarting(starting);
    session->RaisePdlModificationRequested(*request);

    const auto requestDeferral = request->GetDeferral();
    const auto taskDeferral = instance.GetDeferral();
    const auto deadline = std::chrono::steady_clock::now() + options.taskTimeout;
    const auto left = [&] {
        return std::chrono::duration_cast<std::chrono::milliseconds>(deadline -
                                                                     std::chrono::steady_clock::now());
    };
    if (!requestDeferral->WaitForCompletion(options.taskTimeout) ||
        !taskDeferral->WaitForCompletion(left())) {
        notices->Close();
        errors << "lumetra print: the workflow task did not complete the job on "
               << MaskUriPassword(parsed->printerUri) << " within " << options.taskTimeout.count() << " ms\n";
        request->Configuration().AbortPrintFlow(PrintWorkflowJobAbortReason::JobFailed);
        // The job the printer has is given up now; the task, if it still
        // writes to it, fails.
        request->CancelPrinterJob();
        // The task's work may still hang in a call that never returns: it is
        // left, with the request it works on, to the end of the process
        // rather than waited for.
        Abandon(std::move(task), std::move(request));
        return PrintFailed;
    }
    // The road's work ends with the task; the job at the printer is cancelled
    // when the request goes after an aborted flow.
    task.reset();

    int status = PrintSucceeded;
    if (requestDeferral->CompletionCount() > 1 || taskDeferral->CompletionCount() > 1) {
        errors << "lumetra print: the workflow task completed the job more than once\n";
        status = PrintFailed;
    }
    const auto reason = request->Configuration().AbortReason();
    if (reason) {
        const std::string why = request->Configuration().FailureText();
        errors << "lumetra print: the job on " << MaskUriPassword(parsed->printerUri) << " was "
               << (*reason == PrintWorkflowJobAbortReason::UserCanceled ? "cancelled by the user"
                                                                        : "given up")
               << (why.empty() ? "" : ": " + why) << "\n";
        status = PrintFailed;
    } else if (request->CreatedDocumentFormat().empty()) {
        const std::string why = request->Configuration().FailureText();
        errors << "lumetra print: the workflow task ended without a job on "
               << MaskUriPassword(parsed->printerUri) << (why.empty() ? "" : ": " + why) << "\n";
        status = PrintFailed;
    } else if (status == PrintSucceeded) {
        output << "lumetra print: job " << request->JobId() << " on " << MaskUriPassword(parsed->printerUri)
               << " (" << request->CreatedDocumentFormat() << ")\n";
    }
    return status;
}

} // namespace Platform::Hosts
