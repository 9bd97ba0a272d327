/*
 * Forwards calls on the ticket interfaces to the platform's print ticket objects and wraps what
 * comes back. A caller starts with ExtendWorkflowPrintTicket, gets a feature or initializer from
 * it, and goes on from a feature to its options and their values, with a new wrapper made at each
 * lookup. Small private accessors check the held pointer before a forwarded call, so a wrapper
 * over null throws instead of dereferencing it. The Wrap helpers turn a null platform result into
 * a null interface pointer, which lets callers test the pointer alone.
 */
#include "Tasks/Shared/ExtendWorkflowPrintTicket.h"

#include <stdexcept>

#include "Platform/Printing/PrintTicketCapabilities.h"
#include "Platform/Printing/PrintTicketFeature.h"
#include "Platform/Printing/PrintTicketOption.h"
#include "Platform/Printing/PrintTicketParameterInitializer.h"
#include "Platform/Printing/PrintTicketValue.h"
#include "Platform/Printing/WorkflowPrintTicket.h"

namespace Tasks::Shared {

namespace {

// Marked noreturn because the accessors dereference their pointer right after the check that calls
// this.
[[noreturn]] void ThrowAbsent(const char* what)
{
    throw std::logic_error(std::string(what) + " wraps no platform object");
}

// The wrapping rule: a wrapper over the platform's result, or null when the
// platform returned none.
std::shared_ptr<IPrintTicketOption> WrapOption(std::shared_ptr<Platform::Printing::PrintTicketOption> option)
{
    // The wrapper is built first and then asked for its flag; when the flag is false it is
    // discarded and the caller gets null. Testing the parameter afterwards would not work, since
    // it has been moved from.
    auto wrapper = std::make_shared<ExtendPrintTicketOption>(std::move(option));
    return wrapper->IsNotNull() ? wrapper : nullptr;
}

// Follows the same rule as WrapOption, so an absent property arrives as a null pointer and not as
// a value that throws when read.
std::shared_ptr<IPrintTicketValue> WrapValue(std::shared_ptr<Platform::Printing::PrintTicketValue> value)
{
    auto wrapper = std::make_shared<ExtendPrintTicketValue>(std::move(value));
    return wrapper->IsNotNull() ? wrapper : nullptr;
}

std::shared_ptr<IPrintTicketParameterInitializer>
WrapInitializer(std::shared_ptr<Platform::Printing::PrintTicketParameterInitializer> initializer)
{
    auto wrapper = std::make_shared<ExtendPrintTicketParameterInitializer>(std::move(initializer));
    // An initializer reports its presence through IsSupported, where options and values use
    // IsNotNull; the meaning is the same.
    return wrapper->IsSupported() ? wrapper : nullptr;
}

} // namespace

// --- ExtendPrintTicketValue ---

ExtendPrintTicketValue::ExtendPrintTicketValue(std::shared_ptr<Platform::Printing::PrintTicketValue> value)
    : _value(std::move(value)), _isNotNull(_value != nullptr)
{}

// Checks for a null platform value here because this class has no shared accessor. Whether the
// value can be read as a number is left to the platform object.
int32_t ExtendPrintTicketValue::GetValueAsInteger() const
{
    if (!_value) {
        ThrowAbsent("ExtendPrintTicketValue");
    }
    return _value->GetValueAsInteger();
}

std::string ExtendPrintTicketValue::GetValueAsString() const
{
    if (!_value) {
        ThrowAbsent("ExtendPrintTicketValue");
    }
    return _value->GetValueAsString();
}

// --- ExtendPrintTicketOption ---

ExtendPrintTicketOption::ExtendPrintTicketOption(
    std::shared_ptr<Platform::Printing::PrintTicketOption> option)
    : _option(std::move(option)), _isNotNull(_option != nullptr)
{}

// The members below that need the platform object go through this check. It returns a non-const
// reference from a const member, so a const wrapper does not make the platform option const.
Platform::Printing::PrintTicketOption& ExtendPrintTicketOption::Option() const
{
    if (!_option) {
        ThrowAbsent("ExtendPrintTicketOption");
    }
    return *_option;
}

std::string ExtendPrintTicketOption::DisplayName() const
{
    return Option().DisplayName();
}

std::string ExtendPrintTicketOption::Name() const
{
    return Option().Name();
}

std::string ExtendPrintTicketOption::XmlNamespace() const
{
    return Option().XmlNamespace();
}

Platform::Xml::XmlNode ExtendPrintTicketOption::XmlNode() const
{
    return Option().XmlNode();
}

// Despite the plural name this asks the platform for a single property node and returns it
// unwrapped.
Platform::Xml::XmlNode ExtendPrintTicketOption::GetPropertyNodes(const std::string& name,
                                                                 const std::string& xmlNamespace) const
{
    return Option().GetPropertyNode(name, xmlNamespace);
}

Platform::Xml::XmlNode ExtendPrintTicketOption::GetScoredPropertyNode(const std::string& name,
                                                                      const std::string& xmlNamespace) const
{
    return Option().GetScoredPropertyNode(name, xmlNamespace);
}

// Unlike the node getters above, the result is wrapped, so callers must test it for null before
// reading it.
std::shared_ptr<IPrintTicketValue>
ExtendPrintTicketOption::GetPropertyValue(const std::string& name, const std::string& xmlNamespace) const
{
    return WrapValue(Option().GetPropertyValue(name, xmlNamespace));
}

std::shared_ptr<IPrintTicketValue>
ExtendPrintTicketOption::GetScoredPropertyValue(const std::string& name,
                                                const std::string& xmlNamespace) const
{
    return WrapValue(Option().GetScoredPropertyValue(name, xmlNamespace));
}

// --- ExtendPrintTicketFeature ---

ExtendPrintTicketFeature::ExtendPrintTicketFeature(
    std::shared_ptr<Platform::Printing::PrintTicketFeature> feature)
    : _feature(std::move(feature)), _isSupported(_feature != nullptr)
{
    // Without a platform feature the list pointer stays null, which is different from an empty
    // list for a feature without options.
    if (_feature) {
        auto options = std::make_shared<PrintTicketOptionList>();
        for (const auto& option : _feature->Options()) {
            // The options are wrapped one by one in the platform's order, without the null test of
            // WrapOption, so positions match the platform's list.
            options->push_back(std::make_shared<ExtendPrintTicketOption>(option));
        }
        // The list is filled while it can still be changed and then stored as a pointer to const,
        // so readers can share it but not alter it.
        _options = std::move(options);
    }
}

// Gives the checked access that the forwarding members of the feature rely on.
Platform::Printing::PrintTicketFeature& ExtendPrintTicketFeature::Feature() const
{
    if (!_feature) {
        ThrowAbsent("ExtendPrintTicketFeature");
    }
    return *_feature;
}

std::string ExtendPrintTicketFeature::DisplayName() const
{
    return Feature().DisplayName();
}

std::string ExtendPrintTicketFeature::Name() const
{
    return Feature().Name();
}

std::string ExtendPrintTicketFeature::XmlNamespace() const
{
    return Feature().XmlNamespace();
}

// Returns a new wrapper, not the entry from Options(). To tell whether two wrappers stand for the
// same option, compare SrcOption() or the names, not the wrapper pointers.
std::shared_ptr<IPrintTicketOption> ExtendPrintTicketFeature::GetOption(const std::string& name,
                                                                        const std::string& xmlNamespace) const
{
    return WrapOption(Feature().GetOption(name, xmlNamespace));
}

// Asks the platform on each call, so a selection made through SetSelectedOption is not hidden by a
// stored copy. Null means that nothing is selected.
std::shared_ptr<IPrintTicketOption> ExtendPrintTicketFeature::GetSelectedOption() const
{
    return WrapOption(Feature().GetSelectedOption());
}

void ExtendPrintTicketFeature::SetSelectedOption(const std::shared_ptr<IPrintTicketOption>& option)
{
    // A missing option reaches the platform as null, which refuses it.
    Feature().SetSelectedOption(option ? option->SrcOption() : nullptr);
}

// Takes a platform option directly, such as one obtained from SrcOption(). A bare nullptr fits
// both overloads and does not compile, so an empty pointer must be given with its type.
void ExtendPrintTicketFeature::SetSelectedOption(
    const std::shared_ptr<Platform::Printing::PrintTicketOption>& option)
{
    Feature().SetSelectedOption(option);
}

// --- ExtendPrintTicketParameterInitializer ---

ExtendPrintTicketParameterInitializer::ExtendPrintTicketParameterInitializer(
    std::shared_ptr<Platform::Printing::PrintTicketParameterInitializer> initializer)
    : _initializer(std::move(initializer)), _isSupported(_initializer != nullptr)
{
    // The value is read from the platform only when there is an initializer; otherwise _value
    // stays null and Value() returns null.
    if (_initializer) {
        _value = std::make_shared<ExtendPrintTicketValue>(_initializer->Value());
    }
}

// Checked access for the name, namespace and node getters; Value() does not pass through here.
Platform::Printing::PrintTicketParameterInitializer&
ExtendPrintTicketParameterInitializer::Initializer() const
{
    if (!_initializer) {
        ThrowAbsent("ExtendPrintTicketParameterInitializer");
    }
    return *_initializer;
}

std::string ExtendPrintTicketParameterInitializer::Name() const
{
    return Initializer().Name();
}

std::string ExtendPrintTicketParameterInitializer::XmlNamespace() const
{
    return Initializer().XmlNamespace();
}

Platform::Xml::XmlNode ExtendPrintTicketParameterInitializer::XmlNode() const
{
    return Initializer().XmlNode();
}

// --- ExtendWorkflowPrintTicket ---

ExtendWorkflowPrintTicket::ExtendWorkflowPrintTicket(
    std::shared_ptr<Platform::Printing::WorkflowPrintTicket> printTicket)
    : _printTicket(std::move(printTicket))
{}

// A null ticket is accepted by the constructor and is reported only here, at the first forwarded
// call.
Platform::Printing::WorkflowPrintTicket& ExtendWorkflowPrintTicket::Ticket() const
{
    if (!_printTicket) {
        ThrowAbsent("ExtendWorkflowPrintTicket");
    }
    return *_printTicket;
}

std::shared_ptr<Platform::Printing::PrintTicketCapabilities> ExtendWorkflowPrintTicket::GetCapabilities()
{
    return Ticket().GetCapabilities();
}

std::shared_ptr<IPrintTicketFeature> ExtendWorkflowPrintTicket::GetFeature(const std::string& name,
                                                                           const std::string& xmlNamespace)
{
    // Each call builds a new wrapper and copies the option list again, so a caller that needs the
    // feature several times should keep the pointer.
    auto wrapper = std::make_shared<ExtendPrintTicketFeature>(Ticket().GetFeature(name, xmlNamespace));
    return wrapper->IsSupported() ? wrapper : nullptr;
}

std::shared_ptr<IPrintTicketParameterInitializer>
ExtendWorkflowPrintTicket::GetParameterInitializer(const std::string& name, const std::string& xmlNamespace)
{
    return WrapInitializer(Ticket().GetParameterInitializer(name, xmlNamespace));
}

// The returned wrapper reads its value after the change. A wrapper obtained earlier for the same
// parameter keeps the value object it took when it was built.
std::shared_ptr<IPrintTicketParameterInitializer>
ExtendWorkflowPrintTicket::SetParameterInitializerAsInteger(const std::string& name,
                                                            const std::string& xmlNamespace, int32_t value)
{
    return WrapInitializer(Ticket().SetParameterInitializerAsInteger(name, xmlNamespace, value));
}

std::shared_ptr<IPrintTicketParameterInitializer> ExtendWorkflowPrintTicket::SetParameterInitializerAsString(
    const std::string& name, const std::string& xmlNamespace, const std::string& value)
{
    return WrapInitializer(Ticket().SetParameterInitializerAsString(name, xmlNamespace, value));
}

} // namespace Tasks::Shared
