/*
 * Reads text out of a settings map whose values can be of any type, and passes show and enable
 * requests on to a view model that may be null.
 */
#include "Lumetra/Models/FeatureModelSupport.h"

namespace Lumetra::Models {

std::optional<std::string> SettingText(const InformationAreaSettings& settings, const std::string& key)
{
    const auto found = settings.find(key);
    if (found == settings.end()) {
        return std::nullopt;
    }
    if (const auto* text = std::any_cast<std::string>(&found->second)) {
        return *text;
    }
    // any_cast matches the exact type only, so text stored as a string literal needs its own try;
    // a null pointer counts as no text.
    if (const auto* text = std::any_cast<const char*>(&found->second); text && *text) {
        return std::string(*text);
    }
    return std::nullopt;
}

void SetViewModelVisible(Base::ViewModel::IViewModel* viewModel, bool isVisible)
{
    if (viewModel) {
        viewModel->SetIsVisible(isVisible);
    }
}

void SetViewModelEnabled(Base::ViewModel::IViewModel* viewModel, bool isEnabled)
{
    if (viewModel) {
        viewModel->ChangeEnableProperty(isEnabled);
    }
}

} // namespace Lumetra::Models
