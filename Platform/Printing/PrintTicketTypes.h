#pragma once

// Shared types of the print-ticket engine: qualified names, the enumerations of
// the ticket object model, the engine's error and the namespace table with the
// prefixes the engine writes.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Platform::Printing {

enum class PrintTicketFeatureSelectionType
{
    PickOne = 0,
    PickMany = 1
};
enum class PrintTicketParameterDataType
{
    Integer = 0,
    NumericString = 1,
    String = 2
};
enum class PrintTicketValueType
{
    Integer = 0,
    String = 1,
    Unknown = 2
};

// A namespace URI with a local name. An unnamed option has an empty QName.
struct QName
{
    std::string Namespace;
    std::string LocalName;

    bool Empty() const { return Namespace.empty() && LocalName.empty(); }
    friend bool operator==(const QName&, const QName&) = default;
    friend auto operator<=>(const QName&, const QName&) = default;
};

// Result of WorkflowPrintTicket::Validate: Validated is true when the ticket
// needed no repair; ExtendedError is 0 then and 0x8007000D (invalid data)
// otherwise.
struct WorkflowPrintTicketValidationResult
{
    bool Validated = true;
    int32_t ExtendedError = 0;
};

inline constexpr int32_t TicketInvalidDataError = static_cast<int32_t>(0x8007000D);

class TicketError : public std::runtime_error
{
  public:
    enum class Code
    {
        InvalidArgument,
        ReadOnly,
        Format
    };

    TicketError(Code code, const std::string& message) : std::runtime_error(message), m_code(code) {}
    Code ErrorCode() const { return m_code; }

  private:
    Code m_code;
};

// The prefixes the engine writes on the documents it makes: the canonical
// Print Schema prefixes plus "qvpsk" for the maker's keyword namespace, which is
// configured (every process of the app must use the same value).
class NamespaceTable
{
  public:
    struct Binding
    {
        std::string Prefix;
        std::string Uri;
    };

    // The maker namespace of this process's configuration (MakerKeywordNamespace()).
    NamespaceTable();
    explicit NamespaceTable(std::string makerNamespace);

    const std::string& MakerNamespace() const { return m_makerNamespace; }
    // Every binding, in the order the engine declares them on a root element.
    const std::vector<Binding>& Bindings() const { return m_bindings; }
    // The prefix written for a URI; empty when the URI is not in the table.
    std::string_view PrefixOf(std::string_view uri) const;

  private:
    std::string m_makerNamespace;
    std::vector<Binding> m_bindings;
};

} // namespace Platform::Printing
