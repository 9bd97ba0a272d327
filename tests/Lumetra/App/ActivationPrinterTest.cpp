// The settings window opened without a printer name finds the capabilities
// that `lumetra extension` stored for the same printer.
#include <gtest/gtest.h>

#include <sstream>

#include "Lumetra/App/Activation.h"
#include "Platform/Hosts/ExtensionHost.h"
#include "Tasks/Capabilities/PrintSupportExtensionBackGroundTask.h"
#include "common/TestEnvironment.h"
#include "common/TestPrinter.h"

namespace Lumetra::App {
namespace {

using Lumetra::Testing::TestPrinter;

TEST(ActivationPrinterTest, TheWindowsDefaultNameIsTheOneTheExtensionStoredUnder)
{
    TestPrinter printer(TestPrinter::OwnProfile("a4-mono-laser"));
    std::ostringstream errors;
    ASSERT_EQ(Platform::Hosts::RunExtensionCommand(
                  {"--printer", printer.Uri()},
                  [] { return std::make_shared<Tasks::PrintSupportExtensionBackGroundTask>(); }, errors),
              0)
        << errors.str();

    const char* argv[] = {"lumetra", "settings", "--printer", printer.Uri().c_str()};
    auto args = std::get<ActivationArgs>(ParseCommandLine(argv));
    ASSERT_EQ(ResolvePrinterName(args), std::nullopt);
    ASSERT_FALSE(args.PrinterName.empty());
    EXPECT_TRUE(std::filesystem::is_regular_file(Lumetra::Testing::DataHome() / "Platform" / "printers" /
                                                 args.PrinterName / "pdc.xml"))
        << args.PrinterName;
}

}  // namespace
}  // namespace Lumetra::App
