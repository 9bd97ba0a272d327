#pragma once

// How the custom functions read a job's ticket: the selected option of a
// feature, the text or integer of one of the maker's parameters, and the user
// texts that travel as Base64 of their UTF-16LE text.

#include "Tasks/Shared/IWorkflowPrintTicket.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Tasks::CustomFunctions::TicketText {

// The text whose UTF-16LE bytes the Base64 text holds, as UTF-8; none when the
// text is not Base64 or its bytes are no whole UTF-16 units. The empty text
// gives the empty text.
std::optional<std::string> DecodeUtf16Base64(std::string_view base64);

// The name of the selected option of the feature (namespace URI); empty when
// the ticket lacks the feature or selects nothing.
std::string SelectedOptionName(Shared::IWorkflowPrintTicket& printTicket, const std::string& keyword,
                               const std::string& uri);

// The name of the selected option of the maker's feature; empty as above.
std::string MakerSelectedOptionName(Shared::IWorkflowPrintTicket& printTicket, const std::string& keyword);

// The text of the maker's parameter; none when the ticket lacks it or it has
// no value.
std::optional<std::string> MakerParameterText(Shared::IWorkflowPrintTicket& printTicket,
                                              const std::string& keyword);

// The maker's parameter text decoded by DecodeUtf16Base64; empty when the
// ticket lacks it or it does not decode (logged under PRINTING with the
// caller's function name).
std::string MakerParameterUserText(Shared::IWorkflowPrintTicket& printTicket, const std::string& keyword,
                                   std::string_view functionName);

// The integer of the maker's parameter; none when the ticket lacks it or it
// holds no integer.
std::optional<std::int32_t> MakerParameterInteger(Shared::IWorkflowPrintTicket& printTicket,
                                                  const std::string& keyword);

// Whether the ticket's standard feature "PageOutputColor" lists more than one
// option: a colour printer.
bool IsColorPrinter(Shared::IWorkflowPrintTicket& printTicket);

} // namespace Tasks::CustomFunctions::TicketText
