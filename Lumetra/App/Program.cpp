// The `lumetra` executable: one subcommand per role of the app. The user
// interface's subcommands share one entry; the platform's hosts add their rows
// beside them.

#include <iostream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Lumetra/App/Activation.h"
#include "Lumetra/App/Shell/UiProgram.h"
#include "Platform/Hosts/ExtensionHost.h"
#include "Platform/Hosts/PrintHost.h"
#include "Tasks/Capabilities/PrintSupportExtensionBackGroundTask.h"
#include "Tasks/Workflow/PrintSupportWorkflowBackgroundTask.h"

namespace {

// `lumetra extension --printer URI [--printer-name NAME]`: a printer's
// device-capabilities change, handled by the extension task.
int RunExtension(int argc, char** argv)
{
    const std::vector<std::string> arguments(argv + 2, argv + argc);
    return Platform::Hosts::RunExtensionCommand(
        arguments, [] { return std::make_shared<Tasks::PrintSupportExtensionBackGroundTask>(); }, std::cerr);
}

// `lumetra print`: the workflow host with the app's workflow task.
int RunPrint(int argc, char** argv)
{
    return Platform::Hosts::RunPrintCommand(
        std::vector<std::string>(argv + 2, argv + argc),
        [] { return std::make_shared<Tasks::PrintSupportWorkflowBackgroundTask>(); }, std::cout, std::cerr);
}

struct Subcommand
{
    std::string_view Name;
    int (*Run)(int argc, char** argv);
};

constexpr Subcommand kSubcommands[] = {
    {"launch", Lumetra::App::RunUserInterface},
    {"settings", Lumetra::App::RunUserInterface},
    {"job-ui", Lumetra::App::RunUserInterface},
    {"info", Lumetra::App::RunUserInterface},
    {"extension", RunExtension},
    {"print", RunPrint},
};

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        return Lumetra::App::RunUserInterface(argc, argv);
    }
    const std::string_view name = argv[1];
    for (const auto& subcommand : kSubcommands) {
        if (subcommand.Name == name) {
            return subcommand.Run(argc, argv);
        }
    }
    std::cerr << "lumetra: unknown subcommand \"" << name << "\"\n" << Lumetra::App::UiUsage();
    return 2;
}
