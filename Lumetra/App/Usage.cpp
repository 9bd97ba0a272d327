/*
 * Builds the help texts of the command line as strings and leaves printing them to the caller. Two
 * constant tables feed them: a subcommand lists the names of the options it takes, and the text of
 * an option is stored once and looked up by that name. The whole help walks both tables, the help
 * of one subcommand walks its own option list, and both lay out their rows with the same
 * two-column helper.
 */
#include "Lumetra/App/Usage.h"

#include <array>

namespace Lumetra::App {

namespace {

struct OptionHelp
{
    std::string_view Name; // with its value, as the synopsis shows it
    std::string_view Text;
};

struct SubcommandHelp
{
    std::string_view Name;
    std::string_view Synopsis; // after "lumetra "
    std::string_view Text;
    // Holds at most five names, which job-ui already fills; a subcommand with a sixth option needs
    // a larger array. Unused slots are empty views, which SubcommandUsage skips.
    std::array<std::string_view, 5> Options; // keys of kOptions, in synopsis order
};

// The order here is the order of the rows in the whole help.
constexpr OptionHelp kOptions[] = {
    {"--printer URI",
     "the printer's address: ipp://, ipps://, http:// or https:// (lpstat -v or ippfind lists them)"},
    {"--printer-name NAME",
     "the name the app keeps the printer's data under (default: made from the printer)"},
    {"--ticket FILE", "a print ticket (XML) to start from instead of the stored or default one"},
    {"--content-type TYPE", "the document's MIME type (default: from the file name: .xps, .oxps, .pdf)"},
    {"--session ID", "the print session the job window belongs to"},
};

// The option names must repeat those of kOptions letter for letter, value included: "--ticket"
// alone would not find "--ticket FILE", and its row would be printed without a text.
constexpr SubcommandHelp kSubcommands[] = {
    {"launch",
     "[launch [QUEUE]]",
     "the app's main page, for the printer queue QUEUE (also without a subcommand)",
     {}},
    {"settings",
     "settings --printer URI [--printer-name NAME] [--ticket FILE]",
     "the print settings window of a printer",
     {"--printer URI", "--printer-name NAME", "--ticket FILE"}},
    {"job-ui",
     "job-ui --printer URI [--printer-name NAME] --session ID --ticket FILE --content-type TYPE",
     "the job window of a print session (lumetra print starts it when the ticket asks for the preview)",
     {"--printer URI", "--printer-name NAME", "--session ID", "--ticket FILE", "--content-type TYPE"}},
    {"info", "info [TEXT]", "the small information page", {}},
    {"extension",
     "extension --printer URI [--printer-name NAME]",
     "asks the printer for its attributes and builds its device capabilities; run it first for every printer",
     {"--printer URI", "--printer-name NAME"}},
    {"print",
     "print --printer URI [--printer-name NAME] [--ticket FILE] [--content-type TYPE] FILE",
     "prints FILE: XPS and OpenXPS are laid out and converted for the printer, other files go unchanged "
     "as their own type, which the printer must accept",
     {"--printer URI", "--printer-name NAME", "--ticket FILE", "--content-type TYPE"}},
};

// Kept out of the table, so SubcommandUsage("help") gives nullopt.
constexpr std::string_view kHelpSynopsis = "help | --help | -h | --version";

// "  NAME" padded to the column of the texts, then the text.
std::string Row(std::string_view name, std::string_view text)
{
    constexpr std::size_t column = 24;
    std::string row = "  " + std::string(name);
    // "  --printer URI" is 15 characters long and gets 9 spaces, so its text starts after 24. A
    // name that reaches the column still gets one space, which keeps it apart from its text.
    row.append(row.size() < column ? column - row.size() : 1, ' ');
    return row + std::string(text) + "\n";
}

std::string_view OptionText(std::string_view name)
{
    for (const OptionHelp& option : kOptions) {
        if (option.Name == name) {
            return option.Text;
        }
    }
    return {};
}

std::string HelpOptionRows()
{
    return Row("-h, --help", "this text; after a subcommand, that subcommand's usage") +
           Row("--version", "the version of the app");
}

} // namespace

std::string ProgramSynopsis()
{
    std::string text;
    for (const SubcommandHelp& subcommand : kSubcommands) {
        // The text is empty only for the first entry, which therefore gets "usage:"; the later
        // lines start with seven spaces, the width of "usage: ", so that the commands line up.
        text +=
            (text.empty() ? "usage: lumetra " : "       lumetra ") + std::string(subcommand.Synopsis) + "\n";
    }
    return text + "       lumetra " + std::string(kHelpSynopsis) + "\n";
}

std::string ProgramUsage()
{
    std::string text = ProgramSynopsis() + "\nSubcommands:\n";
    for (const SubcommandHelp& subcommand : kSubcommands) {
        text += Row(subcommand.Name, subcommand.Text);
    }
    text += Row("help", "this text");
    text += "\nOptions:\n";
    for (const OptionHelp& option : kOptions) {
        text += Row(option.Name, option.Text);
    }
    return text + HelpOptionRows();
}

std::optional<std::string> SubcommandUsage(std::string_view name)
{
    for (const SubcommandHelp& subcommand : kSubcommands) {
        if (subcommand.Name != name) {
            continue;
        }
        std::string text = "usage: lumetra " + std::string(subcommand.Synopsis) + "\n" +
                           std::string(subcommand.Text) + "\n\nOptions:\n";
        for (std::string_view option : subcommand.Options) {
            if (!option.empty()) {
                text += Row(option, OptionText(option));
            }
        }
        // Added for every subcommand, so the "Options:" heading has a row even for launch and
        // info, which list no options.
        return text + Row("-h, --help", "this text");
    }
    return std::nullopt;
}

bool IsHelpOption(std::string_view argument)
{
    return argument == "--help" || argument == "-h";
}

} // namespace Lumetra::App
