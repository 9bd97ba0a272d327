#pragma once

#include <memory>
#include <string>

namespace Platform::Printing {
class PrintTicketOption;
}

namespace Tasks::Shared {

// One option change for a ticket: select ChangedOption in the feature
// FeatureNodeName (keyword without prefix) of namespace XmlNamespace.
struct ValidateFeatureOption
{
    ValidateFeatureOption(std::string featureNodeName, std::string xmlNamespace)
        : FeatureNodeName(std::move(featureNodeName)), XmlNamespace(std::move(xmlNamespace))
    {}

    std::string FeatureNodeName;
    std::string XmlNamespace;
    std::shared_ptr<Platform::Printing::PrintTicketOption> ChangedOption;
};

} // namespace Tasks::Shared
