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

// The system catalogue and the user's language as the app's resource context
// gives it (its first tag); "en-US" when the environment names none.
FontContext SystemFontContext();

} // namespace Tembrel
