#include "Tembrel/FontContext.h"

#include "Platform/Resources/ResourceContext.h"

namespace Tembrel {

FontContext SystemFontContext()
{
    FontContext context;
    context.catalog = Platform::Fonts::Catalog::System();
    context.userLocale = []() -> std::optional<std::string> {
        // Windows keeps a locale name in at most 85 characters.
        constexpr std::size_t MaxLocaleName = 85;
        using Platform::Resources::ResourceContext;
        const auto values = ResourceContext::GetForCurrentView().QualifierValues();
        auto language = values.find(ResourceContext::LanguageQualifier);
        if (language == values.end()) {
            return std::string("en-US");
        }
        std::string first = language->second.substr(0, language->second.find(';'));
        if (first.empty() || first.size() > MaxLocaleName) {
            return std::nullopt;
        }
        return first;
    };
    return context;
}

} // namespace Tembrel
