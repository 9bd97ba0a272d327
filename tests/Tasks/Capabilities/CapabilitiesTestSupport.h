#pragma once

// PDC texts written by hand for the read-back and default queries, and the
// job's text log.

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Platform/Printing/PrintTicketCapabilitiesModel.h"
#include "Platform/Printing/WorkflowPrintTicket.h"
#include "Platform/Xml/XmlDocument.h"
#include "Tasks/Constraints/ConstraintResolvers.h"
#include "Tasks/Ipp/PrintSchema.h"
#include "Tasks/Shared/DebugUtil.h"
#include "Tasks/Shared/ExtendWorkflowPrintTicket.h"
#include "common/TestEnvironment.h"

namespace Lumetra::Testing::Capabilities {

// The document element of a PDC declaring every prefix the app writes.
inline std::string Pdc(const std::string& content)
{
    using Tasks::PrintSchema;
    return "<?xml version='1.0' encoding='UTF-8'?><psf2:PrintDeviceCapabilities version='2' xmlns:psf='" +
           PrintSchema::PRINT_TICKET_FLAMEWORK + "' xmlns:psf2='" + PrintSchema::PRINT_SCHEMA_FLAMEWORK_V2 +
           "' xmlns:psk='" + PrintSchema::PRINT_TICKET_SCHEMA + "' xmlns:psk11='" +
           PrintSchema::PRINT_TICKET_SCHEMA_V1 + "' xmlns:ns0000='" + PrintSchema::PRINT_TICKET_SCHEMA_IPP +
           "' xmlns:qvpsk='" + PrintSchema::QVPRINT_TICKET_SCHEMA + "' xmlns:xsi='" +
           PrintSchema::XMLSCHEMA_INSTANCE + "' xmlns:xsd='" + PrintSchema::XMLSCHEMA + "'>" + content +
           "</psf2:PrintDeviceCapabilities>";
}

// A feature element of the given options ("psk:None"), the first the default.
inline std::string Feature(const std::string& name, const std::vector<std::string>& options)
{
    std::string xml = "<" + name + " psf2:psftype='Feature'>";
    for (const std::string& option : options) {
        xml += "<" + option + " psf2:psftype='Option' psf2:default='" +
               (&option == &options.front() ? "true" : "false") + "'/>";
    }
    return xml + "</" + name + ">";
}

// The default ticket of a PDC text.
inline std::shared_ptr<Tasks::Shared::ExtendWorkflowPrintTicket> DefaultTicket(const std::string& pdc)
{
    const auto model = Platform::Printing::LoadCapabilities(Platform::Xml::XmlDocument::Parse(pdc), nullptr);
    return std::make_shared<Tasks::Shared::ExtendWorkflowPrintTicket>(
        Platform::Printing::CreateDefaultTicket(model));
}

// "feature=option|...->feature=option" of each rule ("->none" without a resolver).
inline std::vector<std::string> RuleTexts(const std::vector<Tasks::ConstraintResolvers::RulePair>& rules)
{
    std::vector<std::string> texts;
    for (const auto& [combination, resolver] : rules) {
        std::string text;
        for (const auto& entry : combination) {
            text += (text.empty() ? "" : "|") + entry.Feature + "=" + entry.Option;
        }
        texts.push_back(text + "->" +
                        (resolver.FeatureName.has_value() && resolver.Option.has_value()
                             ? *resolver.FeatureName + "=" + *resolver.Option
                             : std::string("none")));
    }
    return texts;
}

// The ticket's feature of that name in the Print Schema keywords or the
// maker's namespace; null when it has neither.
inline std::shared_ptr<Tasks::Shared::IPrintTicketFeature>
FeatureOf(Tasks::Shared::IWorkflowPrintTicket& ticket, const std::string& name)
{
    for (const std::string& ns :
         {Tasks::PrintSchema::PRINT_TICKET_SCHEMA, Tasks::PrintSchema::QVPRINT_TICKET_SCHEMA}) {
        if (auto feature = ticket.GetFeature(name, ns)) {
            return feature;
        }
    }
    return nullptr;
}

// An option by its name, an N-up option by its pages per sheet ("2").
inline std::string OptionText(const Tasks::Shared::IPrintTicketOption& option)
{
    return option.Name().empty() ? option.DisplayName() : option.Name();
}

// Selects (feature, option as OptionText gives it) in the ticket; false when
// the ticket lacks one of them.
inline bool SelectOptions(Tasks::Shared::IWorkflowPrintTicket& ticket,
                          const std::vector<std::pair<std::string, std::string>>& selections)
{
    bool all = true;
    for (const auto& [name, option] : selections) {
        const auto feature = FeatureOf(ticket, name);
        bool found = false;
        for (const auto& candidate : feature ? *feature->Options() : Tasks::Shared::PrintTicketOptionList()) {
            if (!found && OptionText(*candidate) == option) {
                feature->SetSelectedOption(candidate);
                found = true;
            }
        }
        all = all && found;
    }
    return all;
}

// The job's and the extension task's text logs switched on.
inline void SwitchJobLogOn()
{
    using Tasks::Shared::LogLevel;
    using Tasks::Shared::LogName;
    auto& logger = Tasks::Shared::DebugUtil::GetInstance();
    std::filesystem::create_directories(logger.GetLogFilePath(LogName::PRINTTICKET));
    auto& levels = logger.LogLevelList();
    levels[LogName::PRINTING] = LogLevel::EXPORT_LOGFILE;
    levels[LogName::CHANGEPRINTERQUEUE] = LogLevel::EXPORT_LOGFILE;
}

inline std::string JobLog()
{
    const auto path =
        Tasks::Shared::DebugUtil::GetInstance().GetLogFilePath(Tasks::Shared::LogName::PRINTING);
    return std::filesystem::exists(path) ? ReadFile(path) : std::string();
}

} // namespace Lumetra::Testing::Capabilities
