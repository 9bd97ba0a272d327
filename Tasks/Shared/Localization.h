#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Platform::Printing {
class PrintTicketFeature;
}
namespace Platform::Resources {
class ResourceContext;
class StringResources;
} // namespace Platform::Resources

namespace Tasks::Shared {

// The one source of the texts the user sees: the app's string resources read
// by map and key (LocalizationKeys.h) in the language the resource context
// gave when the object was made, with the ink and laser variants of a text,
// the N-up and poster texts with their numbers, the features whose conflict
// warnings name no option, and the language, home region and reading
// direction. A missing or empty text reads as "[Undefined!]".
//
// Lookups name their language themselves, so a lookup in a given language
// (LoadSpecificString) never changes the language of another, on any thread.
class Localization
{
  public:
    static constexpr std::string_view UndefinedText = "[Undefined!]";

    // The process's instance, made on first use from the current resource
    // context (Platform::Resources::ResourceContext::GetForCurrentView) and
    // the package's string tables (ForProcess); it keeps that language for the
    // life of the process.
    static Localization& GetInstance();
    // The languages of a list (a tag or a ";" list) that the tables offer: a
    // window shows one language, so a language is offered only when its own
    // table and its primary subtag's table give every text of "en-US". The
    // others are left out; "en-US" when none is left.
    static std::string OfferedLanguages(std::string_view languages,
                                        const Platform::Resources::StringResources& tables);
    // The context's language narrowed to the offered ones, its region as it is.
    static Localization ForProcess(const Platform::Resources::ResourceContext& context,
                                   std::shared_ptr<const Platform::Resources::StringResources> loader);
    // Settings/Ok and Settings/Cancel through the process's instance.
    static std::string LoadOKString();
    static std::string LoadCancelString();

    // The language is the context's "Language" (a tag or a ";" list), "en-US"
    // when it has none; the home region its "homeregion", "US" when it has none.
    Localization(const Platform::Resources::ResourceContext& context,
                 std::shared_ptr<const Platform::Resources::StringResources> loader);

    // The text of map/key in the stored language; "[Undefined!]" when it is
    // missing or empty.
    std::string LoadString(std::string_view map, std::string_view key) const;
    // The variant of map/key for a model type ("Ink" or "Laser"): key + "/" + type.
    std::string LoadString(std::string_view map, std::string_view key, std::string_view modelType) const;
    // As LoadString, in the given language ("ja-JP").
    std::string LoadSpecificString(std::string_view map, std::string_view key,
                                   std::string_view language) const;

    // The text of a feature's option or title (the feature's own name): the
    // ink or laser variant where the text has both, the N-up texts
    // (JobNUpAllDocumentsContiguously: "1" reads Normal, any other count Nin1,
    // "%d" filled with the count) and the poster texts (PagePoster: "1" reads
    // Normal with 1, a sheet count n reads Poster with the square root of n).
    // A poster option that is not a count of sheets (a whole number from 0)
    // throws std::invalid_argument naming it.
    std::string LoadStringWithModelType(std::string_view featureName, std::string_view optionName,
                                        bool isInkjet) const;

    // False for the features whose conflict warnings name the feature alone
    // (LocalizationKeys::FeaturesWithoutOptionInWarning); true for any other
    // name and for none.
    static bool IsOptionNameVisibleForWarningMessage(const std::optional<std::string>& featureName);

    // The primary subtag of the stored language (of its first tag for a list).
    std::string GetLanguage() const;
    const std::string& GetCountryRegion() const { return s_countryResion; }
    // True when Application/LayoutDirection reads exactly "RTL"; the caller
    // sets the direction.
    bool SetFlowDirection() const;

    // The texts of the feature's options in the feature's order, each the
    // text of feature/option under the option's capabilities name
    // (DeviceCapabilities::GetPdcOptionName).
    std::vector<std::string>
    GetLocalizedPrintTicketOptions(const Platform::Printing::PrintTicketFeature& feature) const;

  private:
    static bool HasTranslationSwitch(std::string_view featureName, std::string_view optionName);
    std::string LoadIn(std::string_view map, std::string_view key, std::string_view language) const;
    // The text of the key in a feature's map, the ink or laser variant where it has both.
    std::string LoadFeatureText(std::string_view featureName, std::string_view key, bool isInkjet) const;

    std::shared_ptr<const Platform::Resources::StringResources> _loader;
    std::string s_showLanguage;
    std::string s_countryResion;
};

} // namespace Tasks::Shared
