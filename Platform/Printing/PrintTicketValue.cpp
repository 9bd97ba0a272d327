/*
 * Holds one ticket value as a number or a text behind a type tag: the factories set the tag and
 * fill the matching field, and the getters branch on it to give either form.
 */
#include "Platform/Printing/PrintTicketValue.h"

#include "Platform/Text/NumberFormat.h"

namespace Platform::Printing {

std::shared_ptr<PrintTicketValue> PrintTicketValue::FromInteger(int32_t value)
{
    // The text stays empty because GetValueAsString builds it from the number on demand:
    // FromInteger(-5) reads as "-5".
    return std::make_shared<PrintTicketValue>(PrintTicketValueType::Integer, value, std::string());
}

std::shared_ptr<PrintTicketValue> PrintTicketValue::FromString(std::string value)
{
    return std::make_shared<PrintTicketValue>(PrintTicketValueType::String, 0, std::move(value));
}

std::shared_ptr<PrintTicketValue> PrintTicketValue::FromUnknown(std::string text)
{
    return std::make_shared<PrintTicketValue>(PrintTicketValueType::Unknown, 0, std::move(text));
}

int32_t PrintTicketValue::GetValueAsInteger() const
{
    switch (m_type) {
    case PrintTicketValueType::Integer:
        return m_integer;
    case PrintTicketValueType::String:
        if (std::optional<int32_t> parsed = Text::ParseInt32(m_text)) {
            return *parsed;
        }
        throw TicketError(TicketError::Code::Format, "the value \"" + m_text + "\" is not an integer");
    // Unknown leaves the switch for the throw below it, even when its text is all digits.
    case PrintTicketValueType::Unknown:
        break;
    }
    throw TicketError(TicketError::Code::Format, "a parameter reference has no integer value");
}

std::string PrintTicketValue::GetValueAsString() const
{
    if (m_type == PrintTicketValueType::Integer) {
        return std::to_string(m_integer);
    }
    return m_text;
}

} // namespace Platform::Printing
