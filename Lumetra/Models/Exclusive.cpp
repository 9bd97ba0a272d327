#include "Lumetra/Models/Exclusive.h"

#include <cctype>
#include <charconv>
#include <regex>

#include "Lumetra/Base/Model/IModel.h"
#include "Lumetra/Base/UiLog.h"
#include "Lumetra/Models/ServiceLocator.h"

namespace Lumetra::Models {

bool Exclusive::IsRegistedCustomPaperSize(std::string_view optionName)
{
    constexpr std::string_view prefix = "CustomDefinedPaperSize";
    if (!optionName.starts_with(prefix)) {
        return false;
    }
    std::string_view rest = optionName.substr(prefix.size());
    // An integer as the platform's parser reads one: blanks around it, a sign.
    while (!rest.empty() && std::isspace(static_cast<unsigned char>(rest.front()))) {
        rest.remove_prefix(1);
    }
    while (!rest.empty() && std::isspace(static_cast<unsigned char>(rest.back()))) {
        rest.remove_suffix(1);
    }
    if (!rest.empty() && rest.front() == '+') {
        rest.remove_prefix(1);
    }
    if (rest.empty()) {
        return false;
    }
    int value = 0;
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), value);
    return error == std::errc() && end == rest.data() + rest.size();
}

std::string Exclusive::StripNamespacePrefix(const std::optional<std::string>& name)
{
    static const std::regex prefix("^((qv)*psk|psf|ns000[0-3]):");
    return std::regex_replace(name.value_or(std::string()), prefix, "",
                              std::regex_constants::format_first_only);
}

bool Exclusive::IsCustomMediaSizeParameterName(std::string_view name)
{
    return name == "PageMediaSizeMediaSizeWidth" || name == "PageMediaSizeMediaSizeHeight";
}

std::optional<std::vector<InvalidCombination>>
Exclusive::GetExtractedInvalidCombinations(const std::string& featureName,
                                           const std::string& optionName) const
{
    if (!InvalidCombinations) {
        return std::nullopt;
    }
    std::vector<InvalidCombination> extracted;
    for (const auto& pair : *InvalidCombinations) {
        for (const auto& entry : pair.first) {
            if (StripNamespacePrefix(entry.Feature) == featureName &&
                StripNamespacePrefix(entry.Option) == optionName) {
                extracted.push_back(pair);
                break;
            }
        }
    }
    return extracted;
}

bool Exclusive::IsInvalidNotExist(const std::string& featureName,
                                  const std::optional<Tasks::Shared::LocalizedPrintTicketOption>& option)
{
    // The feature's earlier conflicts no longer hold.
    std::erase_if(CurrentInvalidCombinations, [&](const InvalidCombination& pair) {
        for (const auto& entry : pair.first) {
            if (StripNamespacePrefix(entry.Feature) == featureName) {
                return true;
            }
        }
        return false;
    });
    const auto candidates =
        GetExtractedInvalidCombinations(featureName, option ? option->Name() : std::string());
    // Without combinations (none loaded, or none that names this option) nothing
    // can conflict. Matching candidates against the options shown comes with the
    // conflict resolution.
    return !candidates || candidates->empty();
}

Base::Task<bool>
Exclusive::ResolveInvalidCombinations(std::string featureName,
                                      std::optional<Tasks::Shared::LocalizedPrintTicketOption> option,
                                      bool isExclusiveDetach)
{
    constexpr const char* logPoint = "Exclusive.ResolveInvalidCombinations";
    const std::string reason = featureName + ":" + (option ? option->Name() : std::string());
    Base::LogUi(logPoint, reason + " start");
    if (IsInvalidNotExist(featureName, option)) {
        Base::LogUi(logPoint, "InvalidNotExist");
        if (!IsCustomMediaSizeParameterName(featureName)) {
            if (auto* model = ServiceLocator::GetControlInterfaceService(featureName)) {
                model->SetOption(option ? std::any(*option) : std::any());
            }
        }
    }
    // Otherwise the conflict stays recorded; unless the caller commits it later
    // (isExclusiveDetach), the conflict resolution asks the user.
    (void)isExclusiveDetach;
    Base::LogUi(logPoint, reason + " end");
    co_return true;
}

} // namespace Lumetra::Models
