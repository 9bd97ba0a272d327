#pragma once

#include <filesystem>
#include <string>

namespace Lumetra::App {

// The user interface's subcommands through liblumetra_ui.so, loaded on first
// use and kept loaded: the executable itself does not link Qt.

// Where the module is loaded from: liblumetra_ui.so beside the running
// executable when it is there, else the module of the build.
std::filesystem::path UiModulePath();

// Runs the user interface's subcommands; 1, with the reason on standard error,
// when the module cannot be loaded.
int RunUiModule(int argc, char** argv);

}  // namespace Lumetra::App
