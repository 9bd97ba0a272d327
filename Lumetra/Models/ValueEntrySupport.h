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

// The text a spin step (or an Up/Down key) makes of a typed whole number: the
// number moved by the step, held where the 64-bit range ends. Where that text is
// invalid, a number above the range steps down to the maximum and one below it up
// to the minimum; any other invalid step gives nothing.
template <class IsInvalid>
std::optional<std::string> SteppedWholeNumberText(std::int64_t current, std::int64_t step, bool isUp,
                                                  std::int32_t minValue, std::int32_t maxValue,
                                                  IsInvalid&& isInvalid)
{
    std::int64_t stepped = 0;
    if (__builtin_add_overflow(current, isUp ? step : -step, &stepped)) {
        stepped = current;
    }
    std::string next = std::to_string(stepped);
    if (isInvalid(next)) {
        if (current > maxValue && !isUp) {
            return std::to_string(maxValue);
        }
        if (current < minValue && isUp) {
            return std::to_string(minValue);
        }
        return std::nullopt;
    }
    return next;
}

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
