/*
 * Declares the adapter classes that let code written against the ticket interfaces work on real
 * platform tickets. The ticket wrapper hands out feature and initializer wrappers, a feature hands
 * out options, and options hand out values. Each wrapper shares ownership of its platform object,
 * so it stays usable after the wrapper that produced it is gone. Presence flags are fixed at
 * construction and belong to the concrete classes, while users of the interfaces see absence as a
 * null pointer.
 */
#pragma once

// Thin wrappers of the platform's ticket objects behind the ticket interfaces
// of IWorkflowPrintTicket.h. They pass every call to the platform object and
// add one rule: a member that returns another ticket object returns null, not
// a wrapper around null, when the platform returns null. A feature wrapper's
// option list and an initializer wrapper's value are taken when the wrapper is
// built; nothing else is cached.
//
// A wrapper built directly over a null platform object answers its flag
// (IsSupported / IsNotNull); its other members throw std::logic_error.

#include <memory>

#include "Tasks/Shared/IWorkflowPrintTicket.h"

namespace Platform::Printing {
// Forward declarations are enough because this header uses these types only through shared_ptr and
// references; the source file includes the full definitions.
class PrintTicketFeature;
class PrintTicketParameterInitializer;
class PrintTicketValue;
class WorkflowPrintTicket;
} // namespace Platform::Printing

namespace Tasks::Shared {

// Wraps one property or parameter value; both getters forward to the platform on each call.
class ExtendPrintTicketValue : public IPrintTicketValue
{
  public:
    explicit ExtendPrintTicketValue(std::shared_ptr<Platform::Printing::PrintTicketValue> value);

    bool IsNotNull() const { return _isNotNull; }
    int32_t GetValueAsInteger() const override;
    std::string GetValueAsString() const override;

  private:
    // Must stay declared before _isNotNull: members are initialised in this order, and the flag is
    // computed from this pointer after the argument was moved into it.
    std::shared_ptr<Platform::Printing::PrintTicketValue> _value;
    bool _isNotNull;
};

// Wraps one selectable option. Names, nodes and values are fetched on demand, so the object holds
// only the pointer and its flag.
class ExtendPrintTicketOption : public IPrintTicketOption
{
  public:
    explicit ExtendPrintTicketOption(std::shared_ptr<Platform::Printing::PrintTicketOption> option);

    bool IsNotNull() const { return _isNotNull; }
    // Hands back the platform option that a selection or a listed change needs. Over a null option
    // it returns null and does not throw.
    std::shared_ptr<Platform::Printing::PrintTicketOption> SrcOption() const override { return _option; }
    std::string DisplayName() const override;
    std::string Name() const override;
    std::string XmlNamespace() const override;
    Platform::Xml::XmlNode XmlNode() const override;
    Platform::Xml::XmlNode GetPropertyNodes(const std::string& name,
                                            const std::string& xmlNamespace) const override;
    Platform::Xml::XmlNode GetScoredPropertyNode(const std::string& name,
                                                 const std::string& xmlNamespace) const override;
    std::shared_ptr<IPrintTicketValue> GetPropertyValue(const std::string& name,
                                                        const std::string& xmlNamespace) const override;
    std::shared_ptr<IPrintTicketValue> GetScoredPropertyValue(const std::string& name,
                                                              const std::string& xmlNamespace) const override;

  private:
    // Throws std::logic_error over a null option, so the forwarding members need no check of their
    // own.
    Platform::Printing::PrintTicketOption& Option() const;

    // Declared before the flag that is computed from it.
    std::shared_ptr<Platform::Printing::PrintTicketOption> _option;
    bool _isNotNull;
};

// Wraps a feature together with a list of its options that is built once, in the constructor.
class ExtendPrintTicketFeature : public IPrintTicketFeature
{
  public:
    explicit ExtendPrintTicketFeature(std::shared_ptr<Platform::Printing::PrintTicketFeature> feature);

    bool IsSupported() const { return _isSupported; }
    std::string DisplayName() const override;
    std::string Name() const override;
    // Shares the stored list instead of building one, so repeated calls return the same wrappers.
    // Over a null feature it returns null, so test IsSupported() first when the wrapper was built
    // directly.
    std::shared_ptr<const PrintTicketOptionList> Options() const override { return _options; }
    std::string XmlNamespace() const override;
    std::shared_ptr<IPrintTicketOption> GetOption(const std::string& name,
                                                  const std::string& xmlNamespace) const override;
    std::shared_ptr<IPrintTicketOption> GetSelectedOption() const override;
    // Unwraps the option and passes it on, so any implementation of IPrintTicketOption that
    // supplies a SrcOption() will do.
    void SetSelectedOption(const std::shared_ptr<IPrintTicketOption>& option) override;
    void SetSelectedOption(const std::shared_ptr<Platform::Printing::PrintTicketOption>& option) override;

  private:
    Platform::Printing::PrintTicketFeature& Feature() const;

    // Comes before _isSupported and _options because the constructor derives both from it.
    std::shared_ptr<Platform::Printing::PrintTicketFeature> _feature;
    bool _isSupported;
    std::shared_ptr<const PrintTicketOptionList> _options;
};

// Wraps a ticket parameter and the value it had when the wrapper was built.
class ExtendPrintTicketParameterInitializer : public IPrintTicketParameterInitializer
{
  public:
    explicit ExtendPrintTicketParameterInitializer(
        std::shared_ptr<Platform::Printing::PrintTicketParameterInitializer> initializer);

    bool IsSupported() const { return _isSupported; }
    std::string Name() const override;
    // Returns the wrapper made in the constructor, or null when there is no platform initializer;
    // it does not ask the platform again.
    std::shared_ptr<IPrintTicketValue> Value() const override { return _value; }
    std::string XmlNamespace() const override;
    Platform::Xml::XmlNode XmlNode() const override;

  private:
    Platform::Printing::PrintTicketParameterInitializer& Initializer() const;

    // Initialised first, since the flag and the stored value depend on it.
    std::shared_ptr<Platform::Printing::PrintTicketParameterInitializer> _initializer;
    bool _isSupported;
    std::shared_ptr<ExtendPrintTicketValue> _value;
};

// The entry point: wrap a platform ticket in this class and pass it on as IWorkflowPrintTicket. It
// has no presence flag, so a null ticket shows only through WorkflowPrintTicket() or a throw.
class ExtendWorkflowPrintTicket : public IWorkflowPrintTicket
{
  public:
    explicit ExtendWorkflowPrintTicket(std::shared_ptr<Platform::Printing::WorkflowPrintTicket> printTicket);

    // The wrapped ticket.
    const std::shared_ptr<Platform::Printing::WorkflowPrintTicket>& WorkflowPrintTicket() const
    {
        // The reference is to the member itself and lasts only as long as this wrapper; copy the
        // pointer to keep the ticket longer.
        return _printTicket;
    }

    // The capabilities object is passed through as the platform type, without a wrapper.
    std::shared_ptr<Platform::Printing::PrintTicketCapabilities> GetCapabilities() override;
    std::shared_ptr<IPrintTicketFeature> GetFeature(const std::string& name,
                                                    const std::string& xmlNamespace) override;
    std::shared_ptr<IPrintTicketParameterInitializer>
    GetParameterInitializer(const std::string& name, const std::string& xmlNamespace) override;
    // Both setters act on the platform ticket at once and return the resulting initializer, or
    // null when the platform returns none.
    std::shared_ptr<IPrintTicketParameterInitializer>
    SetParameterInitializerAsInteger(const std::string& name, const std::string& xmlNamespace,
                                     int32_t value) override;
    std::shared_ptr<IPrintTicketParameterInitializer>
    SetParameterInitializerAsString(const std::string& name, const std::string& xmlNamespace,
                                    const std::string& value) override;

  private:
    Platform::Printing::WorkflowPrintTicket& Ticket() const;

    std::shared_ptr<Platform::Printing::WorkflowPrintTicket> _printTicket;
};

} // namespace Tasks::Shared
