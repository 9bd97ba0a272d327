#pragma once

// The activation of the user interface, taken from the `lumetra` command line
// (the stand-in for the platform's activation arguments). Qt-free.

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace Lumetra::App {

enum class ActivationKind : int
{
    Launch = 0,
    PrintSupportJobUI = 1023,
    PrintSupportSettingsUI = 1024,
    Other = -1,
};

struct ActivationArgs
{
    ActivationKind Kind = ActivationKind::Launch;
    std::string Arguments;  // launch and other kinds: the text
    std::string PrinterUri;
    std::string PrinterName;
    std::string SessionId;
    std::string ContentType;
    std::optional<std::filesystem::path> TicketFile;
    friend bool operator==(const ActivationArgs&, const ActivationArgs&) = default;
};

// The subcommands of the user interface (the platform hosts add their own beside
// them in the program's dispatch table).
//   lumetra [launch [QUEUE]]
//   lumetra settings --printer URI [--printer-name NAME] [--ticket FILE]
//   lumetra job-ui --printer URI [--printer-name NAME] --session ID --ticket FILE --content-type TYPE
//   lumetra info [TEXT]
// Options take their value as the next argument or after "=". Without
// --printer-name the printer name is left empty: ResolvePrinterName gives the
// default. A malformed line gives the reason as text.
std::variant<ActivationArgs, std::string> ParseCommandLine(std::span<const char* const> argv);

// Fills in the printer name of a settings or job activation that gives none:
// the name the hosts store the printer's data under (its own "printer-name",
// else its host, port and path), so the window finds what `lumetra extension`
// built. A printer that does not answer gets the name of its address. The
// reason as text when the URI names no printer.
std::optional<std::string> ResolvePrinterName(ActivationArgs& args);

// True for the kinds that share the one instance of the app ("OpenPrinterApp"):
// every kind but the settings and job windows, which get a process each.
bool UsesSingleInstance(ActivationKind kind);

// The activation as one line of JSON and back (the redirection of a second
// process to the running instance); nothing for a line that is not one.
std::string ActivationToJson(const ActivationArgs& args);
std::optional<ActivationArgs> ActivationFromJson(std::string_view line);

}  // namespace Lumetra::App
