// The command line of `lumetra extension` and a printer that cannot be reached.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "Platform/Hosts/ExtensionHost.h"

namespace {

using Platform::Hosts::RunExtensionCommand;

std::shared_ptr<Platform::Hosts::IBackgroundTask> NoTask()
{
    ADD_FAILURE() << "no task may be made for this command line";
    return nullptr;
}

TEST(ExtensionHostTest, AWrongCommandLineIsAUsageError)
{
    struct Case
    {
        std::vector<std::string> arguments;
        const char* message;
    };
    const Case cases[] = {
        {{}, "--printer is missing"},
        {{"--printer-name", "office"}, "--printer is missing"},
        {{"--printer"}, "--printer needs a value"},
        {{"--printer", ""}, "--printer needs a value"},
        {{"--printer", "ipp://a/ipp/print", "--printer", "ipp://b/ipp/print"}, "--printer is given twice"},
        {{"--printer", "ipp://a/ipp/print", "--ticket", "t.xml"}, "unknown argument \"--ticket\""},
    };
    for (const Case& c : cases) {
        std::ostringstream errors;
        EXPECT_EQ(RunExtensionCommand(c.arguments, NoTask, errors), Platform::Hosts::ExtensionUsageError);
        EXPECT_NE(errors.str().find(c.message), std::string::npos) << errors.str();
        EXPECT_NE(errors.str().find("usage: lumetra extension --printer URI"), std::string::npos);
    }
}

TEST(ExtensionHostTest, AnUnreachablePrinterFailsWithItsUri)
{
    std::ostringstream errors;
    Platform::Hosts::ExtensionHostOptions options;
    options.printerTimeout = std::chrono::milliseconds(500);
    const int status =
        RunExtensionCommand({"--printer", "ipp://127.0.0.1:1/ipp/print"}, NoTask, errors, options);
    EXPECT_EQ(status, Platform::Hosts::ExtensionFailed);
    EXPECT_NE(errors.str().find("the printer ipp://127.0.0.1:1/ipp/print cannot be queried"),
              std::string::npos)
        << errors.str();
}

} // namespace
