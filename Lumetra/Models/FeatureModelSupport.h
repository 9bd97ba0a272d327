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

// Whether any of the models a model depends on is still unknown.
template <class... T> bool IsAnyDependModelNull(const T*... models)
{
    return (... || (models == nullptr));
}

// Looks every one of the models up again in the process's container.
template <class... T> void LookUpDependModels(T*&... models)
{
    ((models = GetFeatureModel<T>()), ...);
}

// SetDependFunc of a model that sets itself up from the models it depends on:
// nothing while its feature is not supported or once all of them are known;
// else looks them all up and lets the model follow them.
template <class Model, class... T> void LookUpDependModelsAndFollow(Model& model, T*&... models)
{
    if (!model.SupportFeature || !IsAnyDependModelNull(models...)) {
        return;
    }
    LookUpDependModels(models...);
    model.SetPropertyByDependFeature();
}

// Lets each of the models that is known follow a change it depends on
// (SetPropertyByDependFeature), in the order given; each pointer is read at its
// turn, so that one an earlier model's follow-up looked up counts.
template <class... T> void LetModelsFollow(T* const&... models)
{
    ((models ? models->SetPropertyByDependFeature() : void()), ...);
}

// The start of SetPropertyByDependFeature of such a model: while any model it
// depends on is unknown, SetDependFunc looks them up (and follows them when
// found) and the caller stops (true).
template <class Model> bool LookUpMissingDependModels(Model& model)
{
    if (!model.IsNullDependModels()) {
        return false;
    }
    model.SetDependFunc();
    return true;
}

// The information area's settings: feature keyword to the value it lists (an
// option name as text, a check box's state as a bool, a parameter's value).
using InformationAreaSettings = std::map<std::string, std::any>;

// The text value of the key; nothing when the key is missing or holds no text.
std::optional<std::string> SettingText(const InformationAreaSettings& settings, const std::string& key);

// Hides or shows the control of the view model (nothing without one).
void SetViewModelVisible(Base::ViewModel::IViewModel* viewModel, bool isVisible);
// Enables or disables the control of the view model (nothing without one).
void SetViewModelEnabled(Base::ViewModel::IViewModel* viewModel, bool isEnabled);

} // namespace Lumetra::Models
