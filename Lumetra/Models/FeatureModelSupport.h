#pragma once

// What the feature models share beyond their control models: the namespaces of
// their keywords, the lookup of the models they depend on, and the few things a
// model tells its view model that IViewModel does not carry. Qt-free.

#include <any>
#include <map>
#include <optional>
#include <string>

#include "Lumetra/Base/ViewModel/IViewModel.h"
#include "Lumetra/Models/ServiceLocator.h"
#include "Tasks/Ipp/PrintSchema.h"

namespace Lumetra::Models {

// The standard print-schema keywords (psk), the newer standard keywords of
// secure print (psk11) and the maker's private keywords (qvpsk).
inline const std::string& PskNamespace()
{
    return Tasks::PrintSchema::PRINT_TICKET_SCHEMA;
}
inline const std::string& Psk11Namespace()
{
    return Tasks::PrintSchema::PRINT_TICKET_SCHEMA_V1;
}
inline const std::string& QvpskNamespace()
{
    return Tasks::PrintSchema::QVPRINT_TICKET_SCHEMA;
}

// The feature model T of the process's container (nullptr when T is not
// registered).
template <class T> T* GetFeatureModel()
{
    return ServiceLocator::Instance().GetService<T>();
}

// The information area's settings: feature keyword to the value it lists (an
// option name as text, a check box's state as a bool, a parameter's value).
using InformationAreaSettings = std::map<std::string, std::any>;

// The text value of the key; nothing when the key is missing or holds no text.
std::optional<std::string> SettingText(const InformationAreaSettings& settings, const std::string& key);

// Hides or shows the control of the view model (nothing without one).
void SetViewModelVisible(Base::ViewModel::IViewModel* viewModel, bool isVisible);

} // namespace Lumetra::Models
