/*
 * Reads a print ticket parameter as a number or as text, giving 0 or an empty string when the
 * initializer or its value is missing, and turns a SetOption argument into text for the log.
 */
#include "Lumetra/Models/ValueEntrySupport.h"

#include "Platform/Printing/PrintTicketParameterInitializer.h"
#include "Platform/Printing/PrintTicketValue.h"
#include "Platform/Text/NumberFormat.h"

namespace Lumetra::Base::Model::Detail {

std::int32_t IntegerOf(const std::shared_ptr<Platform::Printing::PrintTicketParameterInitializer>& initializer)
{
    const auto value = initializer ? initializer->Value() : nullptr;
    return value ? value->GetValueAsInteger() : 0;
}

std::string TextOf(const std::shared_ptr<Platform::Printing::PrintTicketParameterInitializer>& initializer)
{
    const auto value = initializer ? initializer->Value() : nullptr;
    return value ? value->GetValueAsString() : std::string();
}

std::string ValueTextForLog(const std::any& value)
{
    // The pointer form of any_cast gives null on a mismatch instead of throwing. Types must match
    // exactly, so a held const char* ends as "(value)".
    if (const auto* text = std::any_cast<std::string>(&value)) {
        return *text;
    }
    if (const auto* number = std::any_cast<std::int32_t>(&value)) {
        return std::to_string(*number);
    }
    if (const auto* number = std::any_cast<double>(&value)) {
        return Platform::Text::FormatFixed(*number, 2);
    }
    return value.has_value() ? "(value)" : "null";
}

}  // namespace Lumetra::Base::Model::Detail
