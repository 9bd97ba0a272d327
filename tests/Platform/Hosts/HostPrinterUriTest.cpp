// The printer URI given to `lumetra extension` and `lumetra print`: one that
// names no IPP printer is refused before anything is written, one whose
// printer cannot be reached says why in words, and the password of a URI
// never shows in what they report.

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "Platform/Diagnostics/PlatformLog.h"
#include "Platform/Hosts/ExtensionHost.h"
#include "Platform/Hosts/PrintHost.h"
#include "common/LoopbackServer.h"
#include "common/TestEnvironment.h"

namespace {

using namespace Lumetra::Testing;

// A loopback port on which nobody listens.
std::uint16_t ClosedPort()
{
    LoopbackServer server("", true);
    return server.Port();
}

// What the data root holds, folders and files, below its root.
std::vector<std::string> DataRootEntries()
{
    std::vector<std::string> entries;
    std::error_code error;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(DataHome(), error)) {
        entries.push_back(std::filesystem::relative(entry.path(), DataHome()).string());
    }
    return entries;
}

TEST(HostPrinterUriTest, UrisThatNameNoPrinterAreRefusedBeforeAnythingIsWritten)
{
    const std::string port = std::to_string(ClosedPort());
    const struct
    {
        std::string Uri;
        std::string Reason;
    } cases[] = {
        {"file:///etc/passwd", "unsupported URI scheme \"file\""},
        {"ftp://127.0.0.1/printer", "unsupported URI scheme \"ftp\""},
        {"socket://127.0.0.1:9100/", "unsupported URI scheme \"socket\""},
        {"ipp:///ipp/print", "the printer URI names no host"},
        {"ipp:/etc/passwd", "the printer URI names no host"},
        {"/etc/passwd", "unsupported URI scheme \"file\""},
        {"printer", "not a valid printer URI"},
        {"ipp://127.0.0.1:" + port + "/ipp/print",
         "cannot connect to 127.0.0.1:" + port + " (connection refused)"},
    };
    TemporaryFolder folder;
    WriteFile(folder / "document.pdf", "%PDF-1.4\n");
    const auto before = DataRootEntries();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Uri);
        std::ostringstream extensionErrors;
        const int extension = Platform::Hosts::RunExtensionCommand(
            {"--printer", c.Uri}, [] { return std::shared_ptr<Platform::Hosts::IBackgroundTask>(); },
            extensionErrors);
        EXPECT_EQ(extension, Platform::Hosts::ExtensionFailed);
        EXPECT_NE(extensionErrors.str().find(c.Uri), std::string::npos) << extensionErrors.str();
        EXPECT_NE(extensionErrors.str().find(c.Reason), std::string::npos) << extensionErrors.str();

        std::ostringstream output;
        std::ostringstream printErrors;
        const int print = Platform::Hosts::RunPrintCommand(
            {"--printer", c.Uri, (folder / "document.pdf").string()},
            [] { return std::shared_ptr<Platform::Workflow::IWorkflowBackgroundTask>(); }, output,
            printErrors);
        EXPECT_EQ(print, Platform::Hosts::PrintFailed);
        EXPECT_NE(printErrors.str().find(c.Uri), std::string::npos) << printErrors.str();
        EXPECT_NE(printErrors.str().find(c.Reason), std::string::npos) << printErrors.str();
        EXPECT_EQ(printErrors.str().find("Bad file descriptor"), std::string::npos) << printErrors.str();

        EXPECT_EQ(DataRootEntries(), before);
    }
}

// URIs with a user name and password whose printer is not there, or which
// name no printer: the reports name the URI with its password masked, and
// neither they, the log nor any file shows it.
TEST(HostPrinterUriTest, UnreachableUrisNeverShowTheirPassword)
{
    const std::string port = std::to_string(ClosedPort());
    const struct
    {
        std::string Uri;
        std::string Shown;
    } cases[] = {
        {"ipp://user:secret@127.0.0.1:" + port + "/ipp/print",
         "ipp://user:********@127.0.0.1:" + port + "/ipp/print"},
        {"ipps://user:secret@127.0.0.1:" + port + "/ipp/print",
         "ipps://user:********@127.0.0.1:" + port + "/ipp/print"},
        {"ftp://user:secret@127.0.0.1/printer", "ftp://user:********@127.0.0.1/printer"},
        {"ipp://user:secret@/ipp/print", "ipp://user:********@/ipp/print"},
        {"ipp://user:secret@127.0.0.1:99999999/ipp/print",
         "ipp://user:********@127.0.0.1:99999999/ipp/print"},
    };
    std::string log;
    Platform::SetPlatformLogSink([&](std::string_view function, std::string_view reason) {
        log += std::string(function) + ": " + std::string(reason) + "\n";
    });
    TemporaryFolder folder;
    WriteFile(folder / "document.pdf", "%PDF-1.4\n");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Uri);
        std::ostringstream extensionErrors;
        EXPECT_EQ(Platform::Hosts::RunExtensionCommand(
                      {"--printer", c.Uri},
                      [] { return std::shared_ptr<Platform::Hosts::IBackgroundTask>(); }, extensionErrors),
                  Platform::Hosts::ExtensionFailed);
        std::ostringstream output;
        std::ostringstream printErrors;
        EXPECT_EQ(
            Platform::Hosts::RunPrintCommand(
                {"--printer", c.Uri, "--printer-name", "Front desk", (folder / "document.pdf").string()},
                [] { return std::shared_ptr<Platform::Workflow::IWorkflowBackgroundTask>(); }, output,
                printErrors),
            Platform::Hosts::PrintFailed);
        for (const std::string& text : {extensionErrors.str(), printErrors.str()}) {
            EXPECT_NE(text.find(c.Shown), std::string::npos) << text;
            EXPECT_EQ(text.find("secret"), std::string::npos) << text;
        }
        EXPECT_EQ(output.str(), "");
    }
    Platform::SetPlatformLogSink(nullptr);
    EXPECT_EQ(log.find("secret"), std::string::npos) << log;
    for (const auto& entry : DataRootEntries()) {
        EXPECT_EQ(entry.find("secret"), std::string::npos) << entry;
        if (std::filesystem::is_regular_file(DataHome() / entry)) {
            EXPECT_EQ(ReadFile(DataHome() / entry).find("secret"), std::string::npos) << entry;
        }
    }
}

} // namespace
