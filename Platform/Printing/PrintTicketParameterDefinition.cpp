/*
 * Answers questions about one capability parameter by reading its framework properties from the
 * shared model on every call, so no derived value is cached here. The data type comes first: it
 * decides whether the range is read from the value limits or from the text length. Only the XML
 * element comes from the capabilities object, addressed by the same parameter index.
 */
#include "Platform/Printing/PrintTicketParameterDefinition.h"

#include <limits>

#include "Platform/Printing/PrintTicketCapabilities.h"
#include "Platform/Text/NumberFormat.h"

namespace Platform::Printing {

namespace {

// An absent property and one whose text does not parse as a 32-bit integer both give `missing`, so
// callers cannot tell the two apart.
int32_t PropertyInteger(const CapabilityParameter& parameter, std::string_view localName, int32_t missing)
{
    const PrintSchemaProperty* property = parameter.FindFrameworkProperty(localName);
    if (property == nullptr) {
        return missing;
    }
    return Text::ParseInt32(property->Text).value_or(missing);
}

} // namespace

PrintTicketParameterDefinition::PrintTicketParameterDefinition(
    std::shared_ptr<const CapabilitiesModel> model, std::size_t parameterIndex,
    std::shared_ptr<PrintTicketCapabilities> capabilities)
    : m_model(std::move(model)), m_parameterIndex(parameterIndex), m_capabilities(std::move(capabilities))
{}

Xml::XmlNode PrintTicketParameterDefinition::XmlNode()
{
    return m_capabilities->ParameterElement(m_parameterIndex);
}

bool PrintTicketParameterDefinition::IsInteger() const
{
    return Data().DataTypeName() == "integer";
}

PrintTicketParameterDataType PrintTicketParameterDefinition::DataType() const
{
    if (IsInteger()) {
        return PrintTicketParameterDataType::Integer;
    }
    // Only the exact unit text "numeric" gives NumericString; a parameter with no unit type yields
    // an empty string here and so counts as String.
    return UnitType() == "numeric" ? PrintTicketParameterDataType::NumericString
                                   : PrintTicketParameterDataType::String;
}

std::string PrintTicketParameterDefinition::UnitType() const
{
    const PrintSchemaProperty* unit = Data().FindFrameworkProperty("UnitType");
    return unit != nullptr ? unit->Text : std::string();
}

int32_t PrintTicketParameterDefinition::RangeMin() const
{
    if (IsInteger()) {
        return PropertyInteger(Data(), "MinValue", std::numeric_limits<int32_t>::min());
    }
    return PropertyInteger(Data(), "MaxLength", std::numeric_limits<int32_t>::max());
}

int32_t PrintTicketParameterDefinition::RangeMax() const
{
    if (IsInteger()) {
        return PropertyInteger(Data(), "MaxValue", std::numeric_limits<int32_t>::max());
    }
    return PropertyInteger(Data(), "MaxLength", std::numeric_limits<int32_t>::max());
}

} // namespace Platform::Printing
