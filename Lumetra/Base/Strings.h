#pragma once

// The localized texts the user interface shows, by map and key. The program
// installs the app's string source at start; until then, and for a text the
// source lacks, a lookup gives "[Undefined!]". Qt-free.

#include <functional>
#include <string>
#include <string_view>

namespace Lumetra::Base {

using StringSource = std::function<std::string(std::string_view map, std::string_view key)>;

inline constexpr std::string_view UndefinedString = "[Undefined!]";

void SetStringSource(StringSource source);
std::string LoadString(std::string_view map, std::string_view key);

// True when the app's texts read right to left (map "Application", key
// "LayoutDirection" is "RTL").
bool IsRightToLeft();

}  // namespace Lumetra::Base
