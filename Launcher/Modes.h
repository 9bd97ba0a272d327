#pragma once

// The Launcher's three jobs. Each gets the arguments and the index after its
// mode word (options are looked up from there on) and returns the exit code:
// 0 when it ran to its end, -1 when it could not.

#include <cstddef>

#include "Launcher/Options.h"

namespace Launcher {

// Deletes forms of a printer (/PrinterName=, /Forms=; /LogFile= optional).
int DeleteForms(const Arguments& arguments, std::size_t first);

// Opens a program or document and waits for a started program
// (/LogFile=, /TargetApp=; /AppParameters= optional).
int StartApp(const Arguments& arguments, std::size_t first);

// Waits up to 54 seconds for a named mutex, then removes the check file
// (/LogFile=, /MutexName=; /CheckFile= optional).
int WatchApp(const Arguments& arguments, std::size_t first);

// Finds the mode word (from argument 0 on, the first argument that is one of
// the words in full, ignoring case) and runs its mode. -1, with nothing
// logged, when no argument is a mode word.
int Run(const Arguments& arguments);

} // namespace Launcher
