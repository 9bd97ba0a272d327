#pragma once

// The usage texts of the `lumetra` command: one table of the subcommands and
// their options, read by the executable (help, a wrong subcommand) and by the
// user interface (a wrong command line). Qt-free, so that the hosts'
// subcommands and the help start without loading Qt.

#include <optional>
#include <string>
#include <string_view>

namespace Lumetra::App {

// The synopsis: one "usage:" line per subcommand.
std::string ProgramSynopsis();

// The whole help: the synopsis, then one line per subcommand and one line per
// option, each with what it does.
std::string ProgramUsage();

// The help of one subcommand: its synopsis line, what it does and one line per
// option it takes; none for a name that is not a subcommand.
std::optional<std::string> SubcommandUsage(std::string_view name);

// True for an argument that asks for help: "--help" or "-h".
bool IsHelpOption(std::string_view argument);

} // namespace Lumetra::App
