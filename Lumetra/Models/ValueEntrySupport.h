#pragma once

// Shared steps of the value-entry models (Qt-free, internal to the models).

#include <any>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "Lumetra/Base/ViewModel/IValueEntryViewModel.h"

namespace Platform::Printing {
class PrintTicketParameterInitializer;
}

namespace Lumetra::Base::Model::Detail {

// The initializer's value as an integer, or as text.
std::int32_t IntegerOf(const std::shared_ptr<Platform::Printing::PrintTicketParameterInitializer>& initializer);
std::string TextOf(const std::shared_ptr<Platform::Printing::PrintTicketParameterInitializer>& initializer);

inline ViewModel::IValueEntryViewModel* EntryOf(ViewModel::IViewModel* viewModel)
{
    return dynamic_cast<ViewModel::IValueEntryViewModel*>(viewModel);
}

// The view model refreshes its value and tells the print-profile page.
inline void TellViewModel(ViewModel::IViewModel* viewModel, bool withProfile = true)
{
    if (viewModel != nullptr) {
        viewModel->ChangeOptionNoticeFromModel();
        if (withProfile) {
            viewModel->ChangePrintProfileNoticeFromModel();
        }
    }
}

// A value given to SetOption as text for the log ("null" for none).
std::string ValueTextForLog(const std::any& value);

}  // namespace Lumetra::Base::Model::Detail
