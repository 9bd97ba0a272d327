#pragma once

namespace Lumetra::App {

// The user interface's subcommands (launch, settings, job-ui, info): parses the
// command line, settles the single instance, shows the window and runs the event
// loop. Returns the process's exit status (2 for a malformed command line).
int RunUserInterface(int argc, char** argv);

}  // namespace Lumetra::App
