/*
 * Looks up display texts in the package's string tables, in the languages fixed when the object is
 * built. ForProcess builds the shared instance and first narrows the language list to those with
 * complete tables. Each text lookup ends in LoadIn, which puts UndefinedText in place of a missing
 * or empty text, so callers get a string without testing for absence. LoadStringWithModelType is
 * the top layer: it picks the key for an option, lets LoadFeatureText choose between ink and laser
 * wording, and fills in a number.
 */
#include "Tasks/Shared/Localization.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <stdexcept>

#include "Platform/Printing/PrintTicketFeature.h"
#include "Platform/Resources/ResourceContext.h"
#include "Platform/Resources/StringResources.h"
#include "Tasks/Capabilities/DeviceCapabilities.h"
#include "Tasks/Ipp/FeatureName.h"
#include "Tasks/Shared/LocalizationKeys.h"

namespace Tasks::Shared {
namespace {

namespace K = LocalizationKeys;
using Platform::Resources::ResourceContext;

// The fallback applies only when the qualifier is missing; one that is present but empty is
// returned as it is.
std::string QualifierOr(const ResourceContext& context, const char* qualifier, const char* fallback)
{
    const auto& values = context.QualifierValues();
    const auto found = values.find(qualifier);
    return found == values.end() ? fallback : found->second;
}

void ReplaceAll(std::string& text, std::string_view from, std::string_view to)
{
    // The search resumes behind the inserted text, so a replacement that contains the searched
    // text is not replaced again. The searched text must not be empty, as it would match at each
    // position and the loop would not end.
    for (std::size_t pos = text.find(from); pos != std::string::npos;
         pos = text.find(from, pos + to.size())) {
        text.replace(pos, from.size(), to);
    }
}

// The poster's fill value: the square root of the sheet count, written as a
// whole number when it is one (the counts are squares: 4 gives 2), else as
// the shortest decimal that reads back as the same number.
std::string PosterFillValue(std::string_view optionName)
{
    int64_t sheets = 0;
    const auto [end, error] =
        std::from_chars(optionName.data(), optionName.data() + optionName.size(), sheets);
    // from_chars stops at the first character it cannot use, so the end test is what rejects "4x".
    // A negative count is refused because it has no real square root.
    if (error != std::errc() || end != optionName.data() + optionName.size() || sheets < 0) {
        throw std::invalid_argument("Localization.LoadStringWithModelType: poster option \"" +
                                    std::string(optionName) + "\" is not a count of sheets");
    }
    const double side = std::sqrt(static_cast<double>(sheets));
    if (side == std::floor(side)) {
        return std::to_string(static_cast<int64_t>(side));
    }
    // The shortest form of a double needs at most 24 characters, so it fits. to_chars writes no
    // terminating zero, hence the string is built from the two pointers.
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, side);
    return std::string(buffer, result.ptr);
}

} // namespace

Localization& Localization::GetInstance()
{
    // Built on the first call, which is thread-safe for a local static. The language and region of
    // that moment stay in use for the life of the process.
    static Localization instance =
        ForProcess(ResourceContext::GetForCurrentView(), Platform::Resources::StringResources::ForPackage());
    return instance;
}

// Keeps, in their order, the tags whose tables hold every identifier of the en-US table. With
// "de-DE;fr-FR;en-US" and an incomplete French table the result is "de-DE;en-US"; if no tag is
// left it is "en-US".
std::string Localization::OfferedLanguages(std::string_view languages,
                                           const Platform::Resources::StringResources& tables)
{
    // This list goes into std::includes as it comes, so Identifiers must return it sorted.
    const auto english = tables.Identifiers("en-US");
    const auto complete = [&](const std::string& tag) {
        if (tag == "en-US") {
            return true;
        }
        auto own = tables.Identifiers(tag);
        // Texts of the primary language count too: "fr-CA" is complete when "fr-CA" and "fr"
        // together cover en-US. The joined list has to be sorted again for std::includes, and
        // duplicates in it do no harm.
        const auto primary = tables.Identifiers(tag.substr(0, tag.find('-')));
        own.insert(own.end(), primary.begin(), primary.end());
        std::sort(own.begin(), own.end());
        return std::includes(own.begin(), own.end(), english.begin(), english.end());
    };
    std::string offered;
    std::size_t start = 0;
    while (start <= languages.size()) {
        // std::min turns "not found" into the length of the list. Otherwise end + 1 would wrap to
        // 0 and the loop would start over without end.
        const std::size_t end = std::min(languages.find(';', start), languages.size());
        const std::string tag(languages.substr(start, end - start));
        if (!tag.empty() && complete(tag)) {
            offered += (offered.empty() ? "" : ";") + tag;
        }
        start = end + 1;
    }
    return offered.empty() ? std::string("en-US") : offered;
}

Localization Localization::ForProcess(const ResourceContext& context,
                                      std::shared_ptr<const Platform::Resources::StringResources> loader)
{
    auto qualifiers = context.QualifierValues();
    // Without a language qualifier nothing is filtered, and the constructor falls back to "en-US".
    if (const auto language = qualifiers.find(ResourceContext::LanguageQualifier); language != qualifiers.end()) {
        language->second = OfferedLanguages(language->second, *loader);
    }
    return Localization(ResourceContext(std::move(qualifiers)), std::move(loader));
}

std::string Localization::LoadOKString()
{
    return GetInstance().LoadString(K::SettingsOk.Map, K::SettingsOk.Key);
}

std::string Localization::LoadCancelString()
{
    return GetInstance().LoadString(K::SettingsCancel.Map, K::SettingsCancel.Key);
}

// Takes the language list as given; the check for complete tables happens only in ForProcess.
Localization::Localization(const ResourceContext& context,
                           std::shared_ptr<const Platform::Resources::StringResources> loader)
    : _loader(std::move(loader)),
      s_showLanguage(QualifierOr(context, ResourceContext::LanguageQualifier, "en-US")),
      s_countryResion(QualifierOr(context, ResourceContext::HomeRegionQualifier, "US"))
{}

std::string Localization::LoadIn(std::string_view map, std::string_view key, std::string_view language) const
{
    const auto text = _loader->GetString(map, key, language);
    if (!text || text->empty()) {
        return std::string(UndefinedText);
    }
    return *text;
}

std::string Localization::LoadString(std::string_view map, std::string_view key) const
{
    // s_showLanguage can hold several tags separated by ";" and is passed on whole, so the choice
    // among them is left to the loader.
    return LoadIn(map, key, s_showLanguage);
}

std::string Localization::LoadString(std::string_view map, std::string_view key,
                                     std::string_view modelType) const
{
    return LoadString(map, std::string(key) + "/" + std::string(modelType));
}

std::string Localization::LoadSpecificString(std::string_view map, std::string_view key,
                                             std::string_view language) const
{
    return LoadIn(map, key, language);
}

bool Localization::HasTranslationSwitch(std::string_view featureName, std::string_view optionName)
{
    return std::any_of(std::begin(K::TranslationSwitches), std::end(K::TranslationSwitches),
                       [&](const K::TranslationSwitch& row) {
                           return row.Feature == featureName && row.Option == optionName;
                       });
}

std::string Localization::LoadFeatureText(std::string_view featureName, std::string_view key,
                                          bool isInkjet) const
{
    // The switch table is searched with the resource key. For N-up and poster options that is the
    // key chosen by LoadStringWithModelType, not the sheet count.
    if (HasTranslationSwitch(featureName, key)) {
        return LoadString(featureName, key, isInkjet ? K::InkModelType : K::LaserModelType);
    }
    return LoadString(featureName, key);
}

std::string Localization::LoadStringWithModelType(std::string_view featureName, std::string_view optionName,
                                                  bool isInkjet) const
{
    // An empty option name, or one equal to the feature name, is not a count and must not reach
    // the number handling below.
    const bool isOption = !optionName.empty() && optionName != featureName;
    std::string_view key;
    std::string fill;
    if (featureName == FeatureName::JOBNUPALLDOCUMENTCONTIGUOUSLY && isOption) {
        // Option "4" loads the N-up text and fills in "4", while "1" loads the normal text. The
        // fill is the option name itself and is not checked to be a number.
        key = optionName == "1" ? K::NormalKey : K::NUpKey;
        fill = optionName;
    } else if (featureName == FeatureName::PAGEPOSTER && isOption) {
        key = optionName == "1" ? K::NormalKey : K::PosterKey;
        // Option "4" fills in "2", the sheets along one side. An option that is not a count makes
        // PosterFillValue throw, and so ends this call.
        fill = optionName == "1" ? "1" : PosterFillValue(optionName);
    } else {
        return LoadFeatureText(featureName, optionName, isInkjet);
    }
    std::string text = LoadFeatureText(featureName, key, isInkjet);
    ReplaceAll(text, K::NumberPlaceholder, fill);
    return text;
}

bool Localization::IsOptionNameVisibleForWarningMessage(const std::optional<std::string>& featureName)
{
    // Without a feature name there is nothing to look up in the exception list, so the option name
    // is shown.
    if (!featureName) {
        return true;
    }
    return std::find(std::begin(K::FeaturesWithoutOptionInWarning),
                     std::end(K::FeaturesWithoutOptionInWarning),
                     *featureName) == std::end(K::FeaturesWithoutOptionInWarning);
}

std::string Localization::GetLanguage() const
{
    // "de-DE;en-US" becomes "de-DE" here and "de" in the next step. When a separator is missing,
    // substr keeps the whole text.
    std::string language = s_showLanguage.substr(0, s_showLanguage.find(';'));
    return language.substr(0, language.find('-'));
}

bool Localization::SetFlowDirection() const
{
    // The direction is itself a translated text, so it follows the display language. Any text
    // other than exactly "RTL" gives false.
    return LoadString(K::ApplicationLayoutDirection.Map, K::ApplicationLayoutDirection.Key) == "RTL";
}

std::vector<std::string>
Localization::GetLocalizedPrintTicketOptions(const Platform::Printing::PrintTicketFeature& feature) const
{
    std::vector<std::string> texts;
    const std::string featureName = feature.Name();
    for (const auto& option : feature.Options()) {
        // An option without a PDC name is looked up with an empty key and still adds an entry, so
        // each text keeps the same index as its option in feature.Options().
        texts.push_back(
            LoadString(featureName, DeviceCapabilities::GetPdcOptionName(option->Name()).value_or("")));
    }
    return texts;
}

} // namespace Tasks::Shared
