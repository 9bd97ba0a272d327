/*
 * Abstract interfaces that keep ticket logic apart from the classes that implement them. A caller
 * starts at the ticket, asks it for a feature or a parameter initializer by name and namespace,
 * and goes on from a feature to its options and from an option to its property values. Changes
 * enter at two places, the selected option of a feature and the initializer setters of the ticket,
 * while options and values have const members alone.
 */
#pragma once

// The ticket interfaces through which all ticket logic of the task component
// reads and changes a print ticket. Names are print-schema keywords without
// prefix; namespaces are full namespace URIs (Tasks::PrintSchema constants).
// A member that returns another ticket object returns null when there is none.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Xml/XmlNode.h"

namespace Platform::Printing {
// Forward declarations are enough here because both types appear only inside std::shared_ptr. Code
// that uses their members must include their own headers.
class PrintTicketCapabilities;
class PrintTicketOption;
} // namespace Platform::Printing

namespace Tasks::Shared {

// One value readable as a number or as text. Which form suits a value depends on the property or
// parameter it came from, so the caller has to know that.
class IPrintTicketValue
{
  public:
    virtual ~IPrintTicketValue() = default;
    virtual int32_t GetValueAsInteger() const = 0;
    virtual std::string GetValueAsString() const = 0;
};

class IPrintTicketOption
{
  public:
    virtual ~IPrintTicketOption() = default;
    virtual std::shared_ptr<Platform::Printing::PrintTicketOption> SrcOption() const = 0;
    virtual std::string DisplayName() const = 0;
    virtual std::string Name() const = 0;
    virtual std::string XmlNamespace() const = 0;
    virtual Platform::Xml::XmlNode XmlNode() const = 0;
    virtual Platform::Xml::XmlNode GetPropertyNodes(const std::string& name,
                                                    const std::string& xmlNamespace) const = 0;
    virtual Platform::Xml::XmlNode GetScoredPropertyNode(const std::string& name,
                                                         const std::string& xmlNamespace) const = 0;
    // Property and ScoredProperty are different elements in the print schema, so the caller must
    // pick the matching getter, this one or GetScoredPropertyValue. The result may be null and
    // needs a test before it is read.
    virtual std::shared_ptr<IPrintTicketValue> GetPropertyValue(const std::string& name,
                                                                const std::string& xmlNamespace) const = 0;
    virtual std::shared_ptr<IPrintTicketValue>
    GetScoredPropertyValue(const std::string& name, const std::string& xmlNamespace) const = 0;
};

using PrintTicketOptionList = std::vector<std::shared_ptr<IPrintTicketOption>>;

class IPrintTicketFeature
{
  public:
    virtual ~IPrintTicketFeature() = default;
    virtual std::string DisplayName() const = 0;
    virtual std::string Name() const = 0;
    // The options in the platform's order; the same list on every call.
    virtual std::shared_ptr<const PrintTicketOptionList> Options() const = 0;
    virtual std::string XmlNamespace() const = 0;
    virtual std::shared_ptr<IPrintTicketOption> GetOption(const std::string& name,
                                                          const std::string& xmlNamespace) const = 0;
    virtual std::shared_ptr<IPrintTicketOption> GetSelectedOption() const = 0;
    // Because of the two overloads a bare nullptr is ambiguous and does not compile, so an
    // argument needs one of the two pointer types.
    virtual void SetSelectedOption(const std::shared_ptr<IPrintTicketOption>& option) = 0;
    virtual void SetSelectedOption(const std::shared_ptr<Platform::Printing::PrintTicketOption>& option) = 0;
};

// Read-only view of one parameter initializer. A new value goes through the
// SetParameterInitializer members of IWorkflowPrintTicket.
class IPrintTicketParameterInitializer
{
  public:
    virtual ~IPrintTicketParameterInitializer() = default;
    virtual std::string Name() const = 0;
    virtual std::shared_ptr<IPrintTicketValue> Value() const = 0;
    virtual std::string XmlNamespace() const = 0;
    virtual Platform::Xml::XmlNode XmlNode() const = 0;
};

class IWorkflowPrintTicket
{
  public:
    virtual ~IWorkflowPrintTicket() = default;
    virtual std::shared_ptr<Platform::Printing::PrintTicketCapabilities> GetCapabilities() = 0;
    virtual std::shared_ptr<IPrintTicketFeature> GetFeature(const std::string& name,
                                                            const std::string& xmlNamespace) = 0;
    virtual std::shared_ptr<IPrintTicketParameterInitializer>
    GetParameterInitializer(const std::string& name, const std::string& xmlNamespace) = 0;
    virtual std::shared_ptr<IPrintTicketParameterInitializer>
    SetParameterInitializerAsInteger(const std::string& name, const std::string& xmlNamespace,
                                     int32_t value) = 0;
    virtual std::shared_ptr<IPrintTicketParameterInitializer>
    SetParameterInitializerAsString(const std::string& name, const std::string& xmlNamespace,
                                    const std::string& value) = 0;
};

} // namespace Tasks::Shared
