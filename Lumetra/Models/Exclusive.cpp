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
    return std::regex_replace(name.value_or(std::string()), prefix, "", std::regex_constants::format_first_only);
}

Base::Task<bool> Exclusive::ResolveInvalidCombinations(std::string featureName,
                                                       std::optional<Tasks::Shared::LocalizedPrintTicketOption> option,
                                                       bool isExclusiveDetach)
{
    (void)isExclusiveDetach;
    const std::string reason = featureName + ":" + (option ? option->Name() : std::string());
    Base::LogUi("Exclusive.ResolveInvalidCombinations", reason + " start");
    // Only the path without invalid combinations: the option goes to its model.
    Base::LogUi("Exclusive.ResolveInvalidCombinations", "InvalidNotExist");
    if (Base::Model::IModel* model = ServiceLocator::GetControlInterfaceService(featureName)) {
        model->SetOption(option ? std::any(*option) : std::any());
    }
    Base::LogUi("Exclusive.ResolveInvalidCombinations", reason + " end");
    co_return true;
}

}  // namespace Lumetra::Models
