/*
 * Free functions that put the control models' questions to the PrintTicket singleton, and one
 * title lookup to the localization singleton. Nothing is cached here, so each call asks the
 * singleton again. Most of the work lies in the answers: an empty text, an absent definition or an
 * absent node becomes nothing or a zero range, which lets callers test the result instead of the
 * ticket.
 */
#include "Lumetra/Models/ControlModelTicket.h"

#include "Lumetra/Base/UiLog.h"
#include "Lumetra/Models/PrintTicket.h"
#include "Platform/Printing/PrintTicketParameterDefinition.h"
#include "Platform/Text/NumberFormat.h"
#include "Tasks/Shared/Localization.h"

namespace Lumetra::Base::Model {

// The defaults come from the session's ticket: the device file's capabilities
// text first, the printer's attributes when the device file has none.
std::optional<std::string> DefaultOptionOf(const std::string& featureName)
{
    return Models::PrintTicket::GetInstance().GetDefaultOption(featureName);
}

std::optional<std::int32_t> DefaultParamOf(const std::string& paramName)
{
    // The number is read from the same text that DefaultParamTextOf returns, so a parameter
    // without a default and a default that is no integer both come back as nothing.
    const auto text = DefaultParamTextOf(paramName);
    return text ? Platform::Text::ParseInt32(*text) : std::nullopt;
}

std::optional<std::string> DefaultParamTextOf(const std::string& paramName)
{
    std::string text = Models::PrintTicket::GetInstance().GetDefaultParamText(paramName);
    // The ticket signals a missing default with an empty string, so a default that is itself empty
    // cannot be told apart from none.
    if (text.empty()) {
        return std::nullopt;
    }
    return text;
}

std::optional<std::pair<std::int32_t, std::int32_t>> ParamDefinitionRangeOf(const std::string& paramName,
                                                                            const std::string& xmlNamespace)
{
    const auto definition = Models::PrintTicket::GetInstance().GetParamDefinition(paramName, xmlNamespace);
    if (!definition) {
        return std::nullopt;
    }
    return std::make_pair(definition->RangeMin(), definition->RangeMax());
}

std::pair<std::int32_t, std::int32_t> ParamNodeRangeOf(const std::string& paramName,
                                                       const std::string& xmlNamespace)
{
    // Each limit keeps its 0 until a matching child is found: a node that has just a minimum of 5
    // gives (5, 0).
    std::pair<std::int32_t, std::int32_t> range{0, 0};
    const auto node = Models::PrintTicket::GetInstance().GetParameterDefinitionNode(paramName, xmlNamespace);
    if (!node) {
        return range;
    }
    // Flags record that a limit was found, because the value cannot: a limit read as 0 must still
    // stop a later duplicate from replacing it.
    bool haveMin = false;
    bool haveMax = false;
    // The first child whose first attribute reads psf:MinValue (psf:MaxValue)
    // gives the limit; a child without attributes is passed over, a limit that
    // is no integer reads 0.
    for (const Platform::Xml::XmlNode& child : node->ChildNodes()) {
        const auto attributes = child.Attributes();
        if (attributes.empty()) {
            continue;
        }
        const std::string first = attributes.front().NodeValue();
        if (!haveMin && first == "psf:MinValue") {
            range.first = Platform::Text::ParseInt32(child.InnerText()).value_or(0);
            haveMin = true;
        } else if (!haveMax && first == "psf:MaxValue") {
            range.second = Platform::Text::ParseInt32(child.InnerText()).value_or(0);
            haveMax = true;
        }
    }
    return range;
}

std::string LocalizedTitleOf(const std::string& name, bool isInk)
{
    return Tasks::Shared::Localization::GetInstance().LoadStringWithModelType(name, name, isInk);
}

bool TicketIsInkModel()
{
    return Models::PrintTicket::GetInstance().IsInkModel();
}

} // namespace Lumetra::Base::Model
