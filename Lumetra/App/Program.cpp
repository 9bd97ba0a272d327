// The `lumetra` executable: one subcommand per role of the app. The user
// interface's subcommands share one entry, in liblumetra_ui.so, loaded only for
// them; the platform's hosts add their rows beside them and start without Qt.

#include <iostream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Lumetra/App/UiModule/UiModuleLoader.h"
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
    {"launch", Lumetra::App::RunUiModule},
    {"settings", Lumetra::App::RunUiModule},
    {"job-ui", Lumetra::App::RunUiModule},
    {"info", Lumetra::App::RunUiModule},
    {"extension", RunExtension},
    {"print", RunPrint},
};

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        return Lumetra::App::RunUiModule(argc, argv);
    }
    const std::string_view name = argv[1];
    for (const auto& subcommand : kSubcommands) {
        if (subcommand.Name == name) {
            return subcommand.Run(argc, argv);
        }
    }
    std::cerr << "lumetra: unknown subcommand \"" << name << "\"\n" << Lumetra::App::UiModuleUsage();
    return 2;
}
