#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "Platform/Printing/PrintTicketCapabilitiesModel.h"
#include "Platform/Xml/XmlNode.h"

namespace Platform::Printing {

class PrintTicketCapabilities;

// An integer or string parameter that the capabilities define.
class PrintTicketParameterDefinition
{
  public:
    PrintTicketParameterDefinition(std::shared_ptr<const CapabilitiesModel> model, std::size_t parameterIndex,
                                   std::shared_ptr<PrintTicketCapabilities> capabilities);

    std::string Name() const { return Data().Name.LocalName; }
    std::string XmlNamespace() const { return Data().Name.Namespace; }
    Xml::XmlNode XmlNode();
    PrintTicketParameterDataType DataType() const;
    std::string UnitType() const;
    // Integers: psf:MinValue and psf:MaxValue (missing: the 32-bit limits).
    // Strings: psf:MaxLength for both (missing: 2147483647), because the
    // settings models take their maximum text length from RangeMin.
    int32_t RangeMin() const;
    int32_t RangeMax() const;

  private:
    const CapabilityParameter& Data() const { return m_model->Parameters()[m_parameterIndex]; }
    bool IsInteger() const;

    std::shared_ptr<const CapabilitiesModel> m_model;
    std::size_t m_parameterIndex;
    std::shared_ptr<PrintTicketCapabilities> m_capabilities;
};

} // namespace Platform::Printing
