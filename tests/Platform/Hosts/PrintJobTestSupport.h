#pragma once

// Helpers of the print-job tests: a test printer offering one document format
// and keeping its documents, what it recorded of a job, and the command run
// in this process.

#include <cups/cups.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Platform/Hosts/ExtensionHost.h"
#include "Platform/Hosts/PrintHost.h"
#include "Platform/Ipp/IppConversion.h"
#include "Tasks/Capabilities/PrintSupportExtensionBackGroundTask.h"
#include "Tasks/Workflow/PrintSupportWorkflowBackgroundTask.h"
#include "common/TestEnvironment.h"
#include "common/TestPrinter.h"

namespace Lumetra::Testing::PrintJob {

struct IppDelete
{
    void operator()(ipp_t* message) const { ippDelete(message); }
};

// The ticket that prints the borderless inkjet's pages to the edge: a job
// that asks for no page edit.
inline std::string BorderlessTicket(const std::string& extraFeatures = {})
{
    return "<psf:PrintTicket "
           "xmlns:psf=\"http://schemas.microsoft.com/windows/2003/08/printing/printschemaframework\" "
           "xmlns:psk=\"http://schemas.microsoft.com/windows/2003/08/printing/printschemakeywords\" "
           "xmlns:qvpsk=\"http://schemas.quorvel.example/zln/printing/2006/11/printschemakeywords\" "
           "version=\"1\">"
           "<psf:Feature name=\"psk:PageBorderless\"><psf:Option name=\"psk:Borderless\"/></psf:Feature>" +
           extraFeatures + "</psf:PrintTicket>";
}

// A printer of the fixtures (the borderless photo inkjet unless named; an
// absolute path names any attribute file, such as a shared printer's),
// offering exactly `formats`, keeping its documents in a folder of its own.
class FormatPrinter
{
  public:
    explicit FormatPrinter(const std::string& formats,
                           const std::string& baseProfile = "photo-inkjet-borderless")
    {
        std::ifstream base(std::filesystem::path(baseProfile).is_absolute()
                               ? std::filesystem::path(baseProfile)
                               : TestPrinter::OwnProfile(baseProfile));
        std::stringstream profile;
        profile << base.rdbuf();
        profile << "ATTR mimeMediaType document-format-supported " << formats << "\n";
        WriteFile(m_folder / "printer.conf", profile.str());
        std::filesystem::create_directories(m_folder / "spool");
        m_printer = std::make_unique<TestPrinter>(m_folder / "printer.conf", m_folder / "spool");
    }

    // A printer of that attribute file as it is, with its own formats.
    struct AsItIs
    {
        std::filesystem::path profile;
    };
    explicit FormatPrinter(const AsItIs& printer)
    {
        std::filesystem::create_directories(m_folder / "spool");
        m_printer = std::make_unique<TestPrinter>(printer.profile, m_folder / "spool");
    }

    const std::string& Uri() const { return m_printer->Uri(); }

    // `lumetra extension` for the printer, as before its first job: the app
    // builds the printer's capabilities and device files. Empty when it
    // succeeded, else what it reported.
    std::string RunExtension(const std::string& printerName = {}) const
    {
        std::vector<std::string> arguments = {"--printer", Uri()};
        if (!printerName.empty()) {
            arguments.insert(arguments.end(), {"--printer-name", printerName});
        }
        std::ostringstream errors;
        const int status = Platform::Hosts::RunExtensionCommand(
            arguments, [] { return std::make_shared<Tasks::PrintSupportExtensionBackGroundTask>(); }, errors);
        return status == 0 ? std::string() : "status " + std::to_string(status) + ": " + errors.str();
    }
    void Stop() { m_printer->Stop(); }
    const std::filesystem::path& Folder() const { return m_folder.Path(); }

    std::unique_ptr<ipp_t, IppDelete> Ask(ipp_op_t operation, int jobId, const char* which = nullptr) const
    {
        ipp_t* request = ippNewRequest(operation);
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, Uri().c_str());
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, "tester");
        if (jobId > 0) {
            ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", jobId);
        }
        if (which != nullptr) {
            ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "which-jobs", nullptr, which);
        }
        char scheme[32], userpass[64], host[256], resource[256];
        int port = 0;
        httpSeparateURI(HTTP_URI_CODING_ALL, Uri().c_str(), scheme, sizeof(scheme), userpass,
                        sizeof(userpass), host, sizeof(host), &port, resource, sizeof(resource));
        http_t* http =
            httpConnect2(host, port, nullptr, AF_UNSPEC, HTTP_ENCRYPTION_IF_REQUESTED, 1, 5000, nullptr);
        std::unique_ptr<ipp_t, IppDelete> response(cupsDoRequest(http, request, resource));
        httpClose(http);
        return response;
    }

    // The job attributes the printer recorded, in its order.
    std::vector<std::string> RecordedJobAttributeNames(int jobId) const
    {
        std::vector<std::string> names;
        const auto response = Ask(IPP_OP_GET_JOB_ATTRIBUTES, jobId);
        for (ipp_attribute_t* a = ippFirstAttribute(response.get()); a != nullptr;
             a = ippNextAttribute(response.get())) {
            if (ippGetGroupTag(a) == IPP_TAG_JOB && ippGetName(a) != nullptr) {
                names.emplace_back(ippGetName(a));
            }
        }
        return names;
    }
    Platform::Ipp::IppAttributeMap JobAttributes(int jobId) const
    {
        return Platform::Ipp::FromIppMessage(Ask(IPP_OP_GET_JOB_ATTRIBUTES, jobId).get(), IPP_TAG_JOB);
    }
    // The ids of the printer's jobs, finished ones too.
    std::vector<int> JobIds() const
    {
        std::vector<int> ids;
        const auto response = Ask(IPP_OP_GET_JOBS, 0, "all");
        for (ipp_attribute_t* a = ippFirstAttribute(response.get()); a != nullptr;
             a = ippNextAttribute(response.get())) {
            if (ippGetName(a) != nullptr && std::string(ippGetName(a)) == "job-id") {
                ids.push_back(ippGetInteger(a, 0));
            }
        }
        return ids;
    }

    // The document the printer kept for the job; empty when none.
    std::string KeptDocument(int jobId) const
    {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(m_folder / "spool")) {
            if (entry.is_regular_file() &&
                entry.path().filename().string().rfind(std::to_string(jobId) + "-", 0) == 0) {
                return ReadFile(entry.path());
            }
        }
        return {};
    }
    std::filesystem::path KeptDocumentPath(int jobId) const
    {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(m_folder / "spool")) {
            if (entry.is_regular_file() &&
                entry.path().filename().string().rfind(std::to_string(jobId) + "-", 0) == 0) {
                return entry.path();
            }
        }
        return {};
    }

  private:
    TemporaryFolder m_folder{"lumetra-print-job"};
    std::unique_ptr<TestPrinter> m_printer;
};

struct PrintRun
{
    int status = -1;
    std::string output;
    std::string errors;
    std::chrono::milliseconds took{0};

    // The job id the command reported; 0 when none.
    int JobId() const
    {
        const auto at = output.find("job ");
        return at == std::string::npos ? 0 : std::atoi(output.c_str() + at + 4);
    }
};

// `lumetra print` with these arguments, in this process, with the app's task.
inline PrintRun RunPrint(const std::vector<std::string>& arguments,
                         const Platform::Hosts::PrintHostOptions& options = {})
{
    std::ostringstream output;
    std::ostringstream errors;
    const auto start = std::chrono::steady_clock::now();
    PrintRun run;
    run.status = Platform::Hosts::RunPrintCommand(
        arguments, [] { return std::make_shared<Tasks::PrintSupportWorkflowBackgroundTask>(); }, output,
        errors, options);
    run.took =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    run.output = output.str();
    run.errors = errors.str();
    return run;
}

} // namespace Lumetra::Testing::PrintJob
