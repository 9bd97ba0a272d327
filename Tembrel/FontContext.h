#pragma once

// What the engine's text work reads from the system: the installed font
// families and the user's locale name. One seam, so that a document's engine
// instance keeps one view for the whole document and tests give their own.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Platform/Text/FontCatalog.h"

namespace Tembrel {

struct FontContext
{
    std::shared_ptr<const Platform::Fonts::Catalog> catalog;
    // "ll-CC" as Windows writes it; nothing when it cannot be read.
    std::function<std::optional<std::string>()> userLocale;
};

// The system catalogue and the process's locale ("en-US" when the locale is
// the portable "C" one or unset).
FontContext SystemFontContext();

// The locale of a POSIX locale name: "ja_JP.UTF-8" gives "ja-JP"; "C",
// "POSIX" and an empty name give "en-US"; a name longer than the 85
// characters Windows allows cannot be read.
std::optional<std::string> LocaleNameFromPosix(std::string_view posix);

} // namespace Tembrel
