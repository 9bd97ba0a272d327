#include "Lumetra/Models/ControlModelTicket.h"

#include <exception>

#include "Lumetra/Base/UiLog.h"
#include "Lumetra/Models/PrintTicket.h"
#include "Platform/Printing/PrintTicketCapabilities.h"
#include "Platform/Printing/PrintTicketParameterDefinition.h"
#include "Platform/Printing/WorkflowPrintTicket.h"
#include "Platform/Text/NumberFormat.h"
#include "Tasks/Capabilities/DeviceCapabilities.h"
#include "Tasks/Shared/Localization.h"

namespace Lumetra::Base::Model {

namespace {

using Tasks::DeviceCapabilities;

DeviceCapabilities::DefaultOption PdcDefaultParam(const std::string& paramName)
{
    const auto& pdc = Models::PrintTicket::GetInstance().PrintDeviceCapabilities();
    if (!pdc) {
        return std::monostate{};
    }
    try {
        return DeviceCapabilities::GetDefaultParamFromPdcString(*pdc, paramName);
    } catch (const std::exception& error) {
        LogUi("PrintTicket.GetDefaultParam", "paramName: " + paramName + ", exception:" + error.what());
        return std::monostate{};
    }
}

}  // namespace

std::optional<std::string> DefaultOptionOf(const std::string& featureName)
{
    const auto& pdc = Models::PrintTicket::GetInstance().PrintDeviceCapabilities();
    if (!pdc) {
        return std::nullopt;
    }
    try {
        const auto pair = DeviceCapabilities::GetDefaultOptionFromPdcString(*pdc, featureName);
        if (const auto* name = std::get_if<std::string>(&pair.second)) {
            return *name;
        }
    } catch (const std::exception& error) {
        LogUi("PrintTicket.GetDefaultOption", "featureName: " + featureName + ", exception:" + error.what());
    }
    return std::nullopt;
}

std::optional<std::int32_t> DefaultParamOf(const std::string& paramName)
{
    const auto value = PdcDefaultParam(paramName);
    if (const auto* number = std::get_if<std::int32_t>(&value)) {
        return *number;
    }
    return std::nullopt;
}

std::optional<std::string> DefaultParamTextOf(const std::string& paramName)
{
    const auto value = PdcDefaultParam(paramName);
    if (const auto* text = std::get_if<std::string>(&value)) {
        return *text;
    }
    if (const auto* number = std::get_if<std::int32_t>(&value)) {
        return std::to_string(*number);
    }
    return std::nullopt;
}

std::optional<std::pair<std::int32_t, std::int32_t>> ParamDefinitionRangeOf(const std::string& paramName,
                                                                            const std::string& xmlNamespace)
{
    try {
        const auto& ticket = Models::PrintTicket::GetInstance().Ticket();
        if (!ticket) {
            return std::nullopt;
        }
        const auto capabilities = ticket->GetCapabilities();
        if (!capabilities) {
            return std::nullopt;
        }
        const auto definition = capabilities->GetParameterDefinition(paramName, xmlNamespace);
        if (!definition) {
            return std::nullopt;
        }
        return std::make_pair(definition->RangeMin(), definition->RangeMax());
    } catch (const std::exception& error) {
        LogUi("PrintTicket.GetParamDefinition", "paramName: " + paramName + ", exception:" + error.what());
        return std::nullopt;
    }
}

std::pair<std::int32_t, std::int32_t> ParamNodeRangeOf(const std::string& paramName, const std::string& xmlNamespace)
{
    std::pair<std::int32_t, std::int32_t> range{0, 0};
    const auto node = Models::PrintTicket::GetInstance().GetParameterDefinitionNode(paramName, xmlNamespace);
    if (!node) {
        return range;
    }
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

}  // namespace Lumetra::Base::Model
