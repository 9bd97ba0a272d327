#pragma once

// What the engine's text work reads from the system: the installed font
// families and the user's locale name. One seam, so that a document's engine
// instance keeps one view for the whole document and tests give their own.

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "Platform/Text/FontCatalog.h"

namespace Tembrel {

// A font catalogue that is read when it is first asked for: listing the
// installed fonts costs a job its first tens of milliseconds, and a job
// without text never needs it. Copies share one catalogue, read at most once.
class LazyFontCatalog
{
  public:
    using Loader = std::function<std::shared_ptr<const Platform::Fonts::Catalog>()>;

    LazyFontCatalog() = default;
    // A catalogue at hand (tests give their own).
    LazyFontCatalog(std::shared_ptr<const Platform::Fonts::Catalog> catalog);
    // A catalogue `load` makes on first use.
    explicit LazyFontCatalog(Loader load);

    const Platform::Fonts::Catalog* get() const;
    const Platform::Fonts::Catalog* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }

  private:
    struct State
    {
        std::once_flag once;
        Loader load;
        std::shared_ptr<const Platform::Fonts::Catalog> catalog;
    };
    std::shared_ptr<State> m_state;
};

struct FontContext
{
    LazyFontCatalog catalog;
    // "ll-CC" as Windows writes it; nothing when it cannot be read.
    std::function<std::optional<std::string>()> userLocale;
};

// The system catalogue (read on first use) and the user's language as the
// app's resource context gives it (its first tag); "en-US" when the
// environment names none.
FontContext SystemFontContext();

} // namespace Tembrel
