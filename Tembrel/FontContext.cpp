/*
 * Puts off listing the installed fonts until the first get(), whereas the locale is read anew on
 * each userLocale call.
 */
#include "Tembrel/FontContext.h"

#include "Platform/Resources/ResourceContext.h"

namespace Tembrel {

LazyFontCatalog::LazyFontCatalog(std::shared_ptr<const Platform::Fonts::Catalog> catalog)
    : m_state(std::make_shared<State>())
{
    m_state->catalog = std::move(catalog);
    // Spends the flag, so get() returns the given catalogue, even a null one, without entering its
    // load step.
    std::call_once(m_state->once, [] {});
}

LazyFontCatalog::LazyFontCatalog(Loader load) : m_state(std::make_shared<State>())
{
    m_state->load = std::move(load);
}

const Platform::Fonts::Catalog* LazyFontCatalog::get() const
{
    if (!m_state) {
        return nullptr;
    }
    // Concurrent first callers wait here for one load; if it throws, the flag stays unset and the
    // next call tries again.
    std::call_once(m_state->once, [this] {
        if (m_state->load) {
            m_state->catalog = m_state->load();
            m_state->load = nullptr;
        }
    });
    return m_state->catalog.get();
}

FontContext SystemFontContext()
{
    FontContext context;
    context.catalog = LazyFontCatalog(&Platform::Fonts::Catalog::System);
    context.userLocale = []() -> std::optional<std::string> {
        // Windows keeps a locale name in at most 85 characters.
        constexpr std::size_t MaxLocaleName = 85;
        using Platform::Resources::ResourceContext;
        const auto values = ResourceContext::GetForCurrentView().QualifierValues();
        auto language = values.find(ResourceContext::LanguageQualifier);
        if (language == values.end()) {
            return std::string("en-US");
        }
        // "de-DE;fr-FR" gives "de-DE"; without a ';', find returns npos and substr keeps the whole
        // value.
        std::string first = language->second.substr(0, language->second.find(';'));
        if (first.empty() || first.size() > MaxLocaleName) {
            return std::nullopt;
        }
        return first;
    };
    return context;
}

} // namespace Tembrel
