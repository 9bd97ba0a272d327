// The `lumetra` executable: one subcommand per role of the app. The user
// interface's subcommands share one entry, in liblumetra_ui.so, loaded only for
// them; the platform's hosts add their rows beside them and start without Qt,
// and so do the help and the version.

#include <atomic>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include <malloc.h>

#include "Lumetra/App/UiModule/UiModuleLoader.h"
#include "Lumetra/App/Usage.h"
#include "Platform/Hosts/ExtensionHost.h"
#include "Platform/Hosts/PrintHost.h"
#include "Platform/Storage/AppData.h"
#include "Tasks/Capabilities/PrintSupportExtensionBackGroundTask.h"
#include "Tasks/Shared/DebugUtil.h"
#include "Tasks/Workflow/PrintSupportWorkflowBackgroundTask.h"

namespace {

// The log category of the running subcommand: the printing log for print, the
// printer-queue log for extension, the interface's log for the windows.
std::atomic<Tasks::Shared::LogName> g_logCategory{Tasks::Shared::LogName::USERINTERFACE};

// `lumetra extension --printer URI [--printer-name NAME]`: a printer's
// device-capabilities change, handled by the extension task.
int RunExtension(int argc, char** argv)
{
    g_logCategory = Tasks::Shared::LogName::CHANGEPRINTERQUEUE;
    // The task's thread would otherwise get an allocation arena of its own,
    // grown a page at a time with one mprotect call each (hundreds for one
    // capabilities build). This short process runs one thread at a time, so
    // the main arena serves it without contention.
    ::mallopt(M_ARENA_MAX, 1);
    const std::vector<std::string> arguments(argv + 2, argv + argc);
    Platform::Hosts::ExtensionHostOptions options;
    options.taskAttributeNames = Tasks::PrintSupportExtensionBackGroundTask::RequestedIppAttributes();
    return Platform::Hosts::RunExtensionCommand(
        arguments, [] { return std::make_shared<Tasks::PrintSupportExtensionBackGroundTask>(); }, std::cout,
        std::cerr, options);
}

// True when the folder "Import" holds a file: settings an import handed over
// wait for the extension task.
bool ImportedSettingsWait()
{
    std::error_code error;
    const std::filesystem::path import = Platform::Storage::AppData::LocalFolder() / "Import";
    if (!std::filesystem::is_directory(import, error)) {
        return false;
    }
    for (std::filesystem::recursive_directory_iterator entry(import, error), end; !error && entry != end;
         entry.increment(error)) {
        if (entry->is_regular_file(error)) {
            return true;
        }
    }
    return false;
}

// Nothing on this platform raises the capabilities event by itself, yet an
// import's settings wait for it: when "Import" holds settings, the window or
// the job of a printer first runs the extension road on that printer (the
// `--printer` and `--printer-name` of the command line), so the imported
// settings are in force for what follows. A failure of that run is written
// to standard error; the command goes on.
void TakeOverWaitingImport(int argc, char** argv)
{
    std::vector<std::string> printer;
    for (int index = 2; index + 1 < argc; ++index) {
        const std::string_view option = argv[index];
        if (option == "--printer" || option == "--printer-name") {
            printer.emplace_back(option);
            printer.emplace_back(argv[++index]);
        }
    }
    if (printer.empty() || !ImportedSettingsWait()) {
        return;
    }
    const Tasks::Shared::LogName category = g_logCategory.exchange(Tasks::Shared::LogName::CHANGEPRINTERQUEUE);
    Platform::Hosts::ExtensionHostOptions options;
    options.taskAttributeNames = Tasks::PrintSupportExtensionBackGroundTask::RequestedIppAttributes();
    Platform::Hosts::RunExtensionCommand(
        printer, [] { return std::make_shared<Tasks::PrintSupportExtensionBackGroundTask>(); }, std::cerr, options);
    g_logCategory = category;
}

// `lumetra settings`: the settings window, after a waiting import is taken over.
int RunSettings(int argc, char** argv)
{
    TakeOverWaitingImport(argc, argv);
    return Lumetra::App::RunUiModule(argc, argv);
}

// `lumetra print`: the workflow host with the app's workflow task, after a
// waiting import is taken over.
int RunPrint(int argc, char** argv)
{
    g_logCategory = Tasks::Shared::LogName::PRINTING;
    TakeOverWaitingImport(argc, argv);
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
    {"settings", RunSettings},
    {"job-ui", Lumetra::App::RunUiModule},
    {"info", Lumetra::App::RunUiModule},
    {"extension", RunExtension},
    {"print", RunPrint},
};

}  // namespace

// What the platform layer reports on its way (a value it skipped, a part it
// could not read), from every copy of it in the process (libdorrow.so,
// libtembrel.so and the interface's module hold their own), goes to the
// subcommand's log, written when "LogSetting.txt" switches it on: standard error
// carries the command's failures alone.
extern "C" __attribute__((visibility("default"))) void LumetraProcessLog(const char* function,
                                                                         const char* reason)
{
    try {
        Tasks::Shared::DebugUtil::GetInstance().WriteTextLogs(g_logCategory.load(), function, reason);
    } catch (...) {
        // A record that cannot be written (no data folder) is dropped.
    }
}

int main(int argc, char** argv)
{
    if (argc < 2) {
        return Lumetra::App::RunUiModule(argc, argv);
    }
    const std::string_view name = argv[1];
    if (name == "help" || Lumetra::App::IsHelpOption(name)) {
        std::cout << Lumetra::App::ProgramUsage();
        return 0;
    }
    if (name == "--version") {
        std::cout << "lumetra " << Tasks::PrintSupportExtensionBackGroundTask::GetCurrentAppVersion() << "\n";
        return 0;
    }
    for (const auto& subcommand : kSubcommands) {
        if (subcommand.Name != name) {
            continue;
        }
        for (int index = 2; index < argc; ++index) {
            if (Lumetra::App::IsHelpOption(argv[index])) {
                std::cout << Lumetra::App::SubcommandUsage(name).value_or(Lumetra::App::ProgramUsage());
                return 0;
            }
        }
        return subcommand.Run(argc, argv);
    }
    std::cerr << "lumetra: unknown subcommand \"" << name << "\"\n"
              << Lumetra::App::ProgramSynopsis() << "(lumetra --help describes each subcommand and option)\n";
    return 2;
}
