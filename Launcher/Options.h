#pragma once

// The Launcher's command line: the mode word and the options after it.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Launcher {

// The arguments as the program got them; argument 0 is its own path.
using Arguments = std::vector<std::string>;

inline constexpr std::string_view LogFileOption = "/LogFile=";
inline constexpr std::string_view PrinterNameOption = "/PrinterName=";
inline constexpr std::string_view FormsOption = "/Forms=";
inline constexpr std::string_view TargetAppOption = "/TargetApp=";
inline constexpr std::string_view AppParametersOption = "/AppParameters=";
inline constexpr std::string_view MutexNameOption = "/MutexName=";
inline constexpr std::string_view CheckFileOption = "/CheckFile=";

// The value of the first argument from `first` on that begins with `prefix`
// (compared case-sensitively, the equals sign included). The value follows
// the prefix in the same argument or, when the argument is the prefix alone,
// is the whole next argument, which must exist and must not begin with a
// slash. Nothing when the option is missing.
std::optional<std::string> GetOptionValue(const Arguments& arguments, std::string_view prefix,
                                          std::size_t first);

// The names of a form list: the texts between commas, in order. A trailing
// comma adds no name; two commas in a row give an empty name.
std::vector<std::string> SplitFormNames(std::string_view forms);

// True when the argument is the word, ignoring the case of ASCII letters.
bool EqualsIgnoringCase(std::string_view argument, std::string_view word);

} // namespace Launcher
