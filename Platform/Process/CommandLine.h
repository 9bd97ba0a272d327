#pragma once

// One command-line string for the Launcher, as the Windows splitter reads it, and
// its exact inverse. Qt-free.

#include <string>
#include <string_view>
#include <vector>

namespace Platform::Process {

// Splits an argument string: blanks (space, tab) outside double quotes separate
// arguments; double quotes group; 2n backslashes before a quote give n
// backslashes and the quote opens or closes quoting; 2n+1 give n and a literal
// quote; backslashes not before a quote are literal.
std::vector<std::string> SplitCommandLine(std::string_view commandLine);

// The value as one quoted argument: SplitCommandLine(QuoteArgument(x)) == {x} for
// every x, so a quote, backslash or blank in a printer name, model name, form
// title or path reaches the Launcher as that text and never adds an argument.
std::string QuoteArgument(std::string_view value);

}  // namespace Platform::Process
