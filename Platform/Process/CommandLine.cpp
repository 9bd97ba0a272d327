/*
 * Converts between one command-line string and its arguments, in a single left-to-right pass each
 * way. Both directions count a run of backslashes before acting on it, because its meaning depends
 * on whether a quote follows. The quoter's doubling undoes the splitter's halving, so the two must
 * change together.
 */
#include "Platform/Process/CommandLine.h"

namespace Platform::Process {

std::vector<std::string> SplitCommandLine(std::string_view commandLine)
{
    std::vector<std::string> arguments;
    std::string current;
    bool inArgument = false;
    bool quoted = false;
    std::size_t i = 0;
    while (i < commandLine.size()) {
        const char c = commandLine[i];
        if (!quoted && (c == ' ' || c == '\t')) {
            if (inArgument) {
                arguments.push_back(std::move(current));
                current.clear();
                inArgument = false;
            }
            ++i;
            continue;
        }
        // Set even for a quote that adds no text, so "" yields an empty argument while a run of
        // blanks yields none.
        inArgument = true;
        if (c == '\\') {
            std::size_t count = 0;
            while (i < commandLine.size() && commandLine[i] == '\\') {
                ++count;
                ++i;
            }
            if (i < commandLine.size() && commandLine[i] == '"') {
                current.append(count / 2, '\\');
                // Three backslashes and a quote give one backslash and a literal quote, consumed
                // here so that it cannot toggle quoting.
                if (count % 2 == 1) {
                    current += '"';
                    ++i;
                }
                // An even count leaves the quote to toggle quoting below.
            } else {
                current.append(count, '\\');
            }
            continue;
        }
        if (c == '"') {
            quoted = !quoted;
            ++i;
            continue;
        }
        current += c;
        ++i;
    }
    // No blank ends the last argument; an unclosed quote runs to the end of the string.
    if (inArgument) {
        arguments.push_back(std::move(current));
    }
    return arguments;
}

std::string QuoteArgument(std::string_view value)
{
    std::string quoted = "\"";
    std::size_t backslashes = 0;
    for (const char c : value) {
        if (c == '\\') {
            // Held back until the next character, or the end, decides whether the run is doubled.
            ++backslashes;
            continue;
        }
        if (c == '"') {
            // n backslashes before a quote: 2n+1, so they stay and the quote is literal.
            quoted.append(backslashes * 2 + 1, '\\');
        } else {
            quoted.append(backslashes, '\\');
        }
        backslashes = 0;
        quoted += c;
    }
    // Backslashes before the closing quote are doubled so that it still closes.
    quoted.append(backslashes * 2, '\\');
    quoted += '"';
    return quoted;
}

}  // namespace Platform::Process
