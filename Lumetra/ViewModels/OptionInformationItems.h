#pragma once

// What the option view models' information-area lines read besides their own
// control: the session's ticket (N-up in effect, booklet, borderless support),
// the scaling choice (fit to paper) and the paper size printed on. Qt-free.

#include <optional>
#include <string>

namespace Lumetra::ViewModels::InformationItems {

// The selected option's name of a ticket feature; nothing when the feature or
// its selection is missing.
std::optional<std::string> TicketSelectedOption(const std::string& featureName,
                                                const std::string& xmlNamespace);

// The ticket has the "PageBorderless" feature (the ink flag of the Other tab's
// menu texts).
bool TicketHasBorderless();

// The scaling option is "FitToPaper": the scaling model's selected option, or,
// when that model has none, the ticket's maker "PageScaling" selection.
bool IsFitToPaperScaling();

// N-up is in effect: no poster, more than one page per sheet, and a two-sided
// or booklet choice other than booklet. Any missing piece makes it false.
bool IsNUpInEffect();

// The name of the paper size printed on: the fit-to size while fit-to-paper
// scaling is chosen, else the paper size; nothing when the model or its
// selection is missing.
std::optional<std::string> PrintedMediaSizeName();

// The keyword of the feature that holds the paper size printed on.
std::string PrintedMediaSizeFeature();

// The uneven-line reduction page's menu text.
std::string ReduceUnevenLinesMenuText();

} // namespace Lumetra::ViewModels::InformationItems
