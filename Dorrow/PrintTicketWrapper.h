#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Dorrow {

// The four facts of a job's print ticket the document needs (collated, copies,
// two-sided, landscape), read once from the ticket's XML into a small tree of
// its top-level features and parameter initialisers. The ticket comes from
// outside: it is read with the safe pull reader (no DTD, no entities, no
// network, bounded depth), and a ticket that cannot be read gives the
// readers' defaults.
class PrintTicketWrapper
{
  public:
    enum class NodeKind : int32_t
    {
        Feature = 0,
        Option = 1,
        ParameterDef = 2,
        ParameterInit = 3,
        ParameterRef = 4,
        Property = 5,
        ScoredProperty = 6,
        Value = 7,
    };

    struct Node
    {
        NodeKind kind = NodeKind::Feature;
        std::string name;                       // the "name" attribute, prefix included
        NodeKind childKind = NodeKind::Feature; // of the last Option, ParameterRef or Value child
        std::string childPrefix;
        std::string valueText;      // selected option's name, or the last Value's text
        int32_t integerValue = 0;   // the last Value typed "xsd:integer"
        std::vector<Node> subNodes; // ScoredProperty children
    };

    // An empty ticket: every reader gives its default.
    PrintTicketWrapper() = default;
    // Throws Platform::Xml::XmlException for malformed XML and
    // std::invalid_argument / std::out_of_range for an integer value without
    // digits or outside 32 bits.
    explicit PrintTicketWrapper(std::string_view ticketXml);

    const std::vector<Node>& Nodes() const { return m_nodes; }

    bool IsCollated() const;
    int32_t Copies() const;
    bool IsTwoSided() const;
    bool IsLandscape() const;
    // Whether the ticket selects an orientation at all.
    bool NamesOrientation() const;

    static NodeKind KindOf(std::string_view localName);

  private:
    const Node& Find(std::string_view keyword) const;

    std::vector<Node> m_nodes;
};

} // namespace Dorrow
