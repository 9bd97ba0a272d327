#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "Platform/Printing/PrintTicketTypes.h"

namespace Platform::Printing {

// One value of a ticket: a property's value, a scored property's value or a
// parameter initializer's value. Integer values keep their number; string
// values their text; a parameter reference is Unknown and reads as the text of
// the referenced name.
class PrintTicketValue
{
  public:
    static std::shared_ptr<PrintTicketValue> FromInteger(int32_t value);
    static std::shared_ptr<PrintTicketValue> FromString(std::string value);
    static std::shared_ptr<PrintTicketValue> FromUnknown(std::string text);

    PrintTicketValueType Type() const { return m_type; }
    // Integer: the value. String: the text as a decimal 32-bit integer (white
    // space around it and one sign allowed). Throws TicketError when the text
    // is not such an integer, and for Unknown values.
    int32_t GetValueAsInteger() const;
    std::string GetValueAsString() const;

    PrintTicketValue(PrintTicketValueType type, int32_t integer, std::string text)
        : m_type(type), m_integer(integer), m_text(std::move(text))
    {}

  private:
    PrintTicketValueType m_type;
    int32_t m_integer;
    std::string m_text;
};

} // namespace Platform::Printing
