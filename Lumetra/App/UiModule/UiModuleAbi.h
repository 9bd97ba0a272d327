#pragma once

// What liblumetra_ui.so exports: the user interface's subcommands, built with Qt,
// are loaded only by the subcommands that show a window, so that the hosts'
// subcommands start without loading Qt. Plain C functions, looked up by name.

extern "C" {

// Runs the user interface's subcommands (launch, settings, job-ui, info, and no
// subcommand); returns the process's exit status.
using LumetraRunUserInterfaceFunction = int (*)(int argc, char** argv);
inline constexpr const char* LumetraRunUserInterfaceFunctionName = "LumetraRunUserInterface";
}
