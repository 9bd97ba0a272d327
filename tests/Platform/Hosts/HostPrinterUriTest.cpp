// The printer URI given to `lumetra extension` and `lumetra print`: one that
// names no IPP printer is refused before anything is written, and one whose
// printer cannot be reached says why in words.

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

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

} // namespace
