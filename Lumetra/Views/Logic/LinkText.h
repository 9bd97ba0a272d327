#pragma once

// A sentence with one inline link, as the styled text a text item shows: the
// plain parts with their markup characters escaped, the link part as an anchor.
// Qt-free.

#include <string>
#include <utility>
#include <vector>

namespace Lumetra::Views {

// The anchor's target; the page opens its own address when it is followed.
inline constexpr const char* LinkTextTarget = "usage";

// Parts in order: text and whether it is the link.
std::string ComposeLinkText(const std::vector<std::pair<std::string, bool>>& parts);

// "&", "<", ">" and the double quote as entities; line feeds as line breaks.
std::string EscapeStyledText(const std::string& text);

} // namespace Lumetra::Views
