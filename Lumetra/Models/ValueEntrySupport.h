#pragma once

// Shared steps of the value-entry models (Qt-free, internal to the models).

#include <any>
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <string>

#include "Lumetra/Base/UiLog.h"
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

// How the frame of a SetOption ended.
enum class SetOptionEnd
{
    NoValue,
    Failed,
    Done,
};

// The frame of a model's SetOption: logs "<start> start", stops at a missing value
// ("<param>:null end") and runs the body, logging the exception it throws. The
// caller writes its own end line.
template <class Body>
SetOptionEnd FramedSetOption(const std::string& log, const std::string& param, const std::string& start,
                             const std::any& value, Body&& body)
{
    LogUi(log, start + " start");
    if (!value.has_value()) {
        LogUi(log, param + ":null end");
        return SetOptionEnd::NoValue;
    }
    try {
        body();
    } catch (const std::exception& error) {
        LogUi(log, std::string("exception:") + error.what());
        return SetOptionEnd::Failed;
    }
    return SetOptionEnd::Done;
}

}  // namespace Lumetra::Base::Model::Detail
