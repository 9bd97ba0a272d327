/*
 * Turns a command line into an ActivationArgs and carries an activation between processes as JSON.
 * ParseCommandLine finds the subcommand in a static table, gathers its options in a map, checks
 * the required ones and then fills the fields; the first problem met ends it with a text.
 * ResolvePrinterName is a separate step on the parsed result, because it may have to ask the
 * printer itself. The JSON pair carries just the kind and the text.
 */
#include "Lumetra/App/Activation.h"

#include <nlohmann/json.hpp>

#include "Platform/Ipp/IppPrintDevice.h"

#include <map>
#include <vector>

namespace Lumetra::App {

namespace {

struct OptionRow
{
    // Includes the leading dashes, since it is compared with the whole word before any equals
    // sign.
    std::string_view Name;
    bool Required;
};

struct SubcommandRow
{
    std::string_view Name;
    ActivationKind Kind;
    bool TakesText;  // one optional positional text
    std::vector<OptionRow> Options;
};

// The table is built on the first call and lives until the program ends. Its names view string
// literals, so rows and names can be held by pointer or view.
const std::vector<SubcommandRow>& Subcommands()
{
    static const std::vector<SubcommandRow> rows = {
        {"launch", ActivationKind::Launch, true, {}},
        {"settings",
         ActivationKind::PrintSupportSettingsUI,
         false,
         {{"--printer", true}, {"--printer-name", false}, {"--ticket", false}}},
        {"job-ui",
         ActivationKind::PrintSupportJobUI,
         false,
         {{"--printer", true},
          {"--printer-name", false},
          {"--session", true},
          {"--ticket", true},
          {"--content-type", true}}},
        {"info", ActivationKind::Other, true, {}},
    };
    return rows;
}

}  // namespace

// ActivationFromJson lists the shared kinds again in its own switch, so a new shared kind has to
// be added there as well.
bool UsesSingleInstance(ActivationKind kind)
{
    return kind != ActivationKind::PrintSupportSettingsUI && kind != ActivationKind::PrintSupportJobUI;
}

std::variant<ActivationArgs, std::string> ParseCommandLine(std::span<const char* const> argv)
{
    ActivationArgs args;
    // Argument 0 is the program, so a bare command line is a launch without text.
    if (argv.size() < 2) {
        return args;
    }
    const std::string_view name = argv[1];
    const SubcommandRow* row = nullptr;
    for (const auto& candidate : Subcommands()) {
        if (candidate.Name == name) {
            row = &candidate;
        }
    }
    if (row == nullptr) {
        return "unknown subcommand \"" + std::string(name) + "\"";
    }
    args.Kind = row->Kind;
    std::map<std::string_view, std::string> values;
    bool hasText = false;
    for (std::size_t i = 2; i < argv.size(); ++i) {
        std::string_view word = argv[i];
        // Two dashes mark an option, so a positional text cannot begin with them; one that begins
        // with a single dash is still text.
        if (!word.starts_with("--")) {
            if (!row->TakesText || hasText) {
                return "unexpected argument \"" + std::string(word) + "\" for " + std::string(name);
            }
            args.Arguments = std::string(word);
            hasText = true;
            continue;
        }
        std::optional<std::string> inlineValue;
        // The split is at the first equals sign: "--ticket=a=b" gives the option "--ticket" and
        // the value "a=b".
        if (const auto equals = word.find('='); equals != std::string_view::npos) {
            inlineValue = std::string(word.substr(equals + 1));
            word = word.substr(0, equals);
        }
        const OptionRow* option = nullptr;
        for (const auto& candidate : row->Options) {
            if (candidate.Name == word) {
                option = &candidate;
            }
        }
        if (option == nullptr) {
            return "unknown option \"" + std::string(word) + "\" for " + std::string(name);
        }
        if (values.contains(option->Name)) {
            return "option " + std::string(option->Name) + " given twice";
        }
        if (!inlineValue) {
            if (i + 1 >= argv.size()) {
                return "option " + std::string(option->Name) + " needs a value";
            }
            // The next word is taken as it stands, even if it begins with dashes. Advancing i
            // keeps the loop from reading it again as an option or text.
            inlineValue = std::string(argv[++i]);
        }
        values[option->Name] = *inlineValue;
    }
    // This checks presence, not content: "--printer=" passes here and is refused below for its
    // empty value.
    for (const auto& option : row->Options) {
        if (option.Required && !values.contains(option.Name)) {
            return std::string(name) + " needs " + std::string(option.Name);
        }
    }
    // A missing option reads as empty text, so fields that the subcommand has no option for simply
    // stay empty.
    const auto value = [&](std::string_view option) {
        const auto found = values.find(option);
        return found == values.end() ? std::string() : found->second;
    };
    args.PrinterUri = value("--printer");
    if (row->Kind == ActivationKind::PrintSupportSettingsUI || row->Kind == ActivationKind::PrintSupportJobUI) {
        if (args.PrinterUri.empty()) {
            return "--printer needs a printer URI";
        }
        args.PrinterName = value("--printer-name");
    }
    args.SessionId = value("--session");
    args.ContentType = value("--content-type");
    // Tested by presence, so that an absent ticket stays nullopt instead of becoming an empty
    // path.
    if (values.contains("--ticket")) {
        args.TicketFile = std::filesystem::path(value("--ticket"));
    }
    return args;
}

std::optional<std::string> ResolvePrinterName(ActivationArgs& args)
{
    if ((args.Kind != ActivationKind::PrintSupportSettingsUI && args.Kind != ActivationKind::PrintSupportJobUI) ||
        !args.PrinterName.empty()) {
        // Nothing here means no error: the name was already given, or this kind needs none.
        return std::nullopt;
    }
    // A bad URI is reported to the caller, while a failed query below is not: it falls back to a
    // name made from the address.
    try {
        Platform::Ipp::IppPrintDevice::CheckUri(args.PrinterUri);
    } catch (const std::exception& error) {
        return std::string(error.what());
    }
    try {
        args.PrinterName = Platform::Ipp::IppPrintDevice::AskDefaultName(args.PrinterUri,
                                                                         Platform::Ipp::IppPrintDevice::DefaultTimeout);
    } catch (const std::exception&) {
        // The window still opens on what is stored for the printer's address.
        args.PrinterName = Platform::Ipp::IppPrintDevice::AddressName(args.PrinterUri);
    }
    return std::nullopt;
}

std::string ActivationToJson(const ActivationArgs& args)
{
    // Printer, session and ticket fields are left out, as the kinds that use them run in their own
    // process.
    nlohmann::json json = {{"kind", static_cast<int>(args.Kind)}, {"arguments", args.Arguments}};
    return json.dump();
}

std::optional<ActivationArgs> ActivationFromJson(std::string_view line)
{
    // With exceptions turned off, malformed text gives a discarded value, which is not an object
    // and so fails the next test.
    const auto json = nlohmann::json::parse(line, nullptr, false);
    if (!json.is_object() || !json.contains("kind") || !json["kind"].is_number_integer() ||
        !json.contains("arguments") || !json["arguments"].is_string()) {
        return std::nullopt;
    }
    ActivationArgs args;
    const int kind = json["kind"].get<int>();
    // The number is cast to the enum only after it matches a listed kind; 1023 and 1024 end in the
    // default branch like unknown numbers.
    switch (kind) {
    case static_cast<int>(ActivationKind::Launch):
    case static_cast<int>(ActivationKind::Other):
        args.Kind = static_cast<ActivationKind>(kind);
        break;
    default:
        // The windows of a print session never travel to the shared instance.
        return std::nullopt;
    }
    args.Arguments = json["arguments"].get<std::string>();
    return args;
}

}  // namespace Lumetra::App
