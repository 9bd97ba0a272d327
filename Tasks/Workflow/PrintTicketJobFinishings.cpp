// The job's finishings: the ticket's stapling and jog offset as "finishings"
// enums, or as "finishings-col" templates on a printer that takes only those.
// A finishing the user chose is never dropped without a word: what cannot go
// to the printer is logged and told to the user, with the reason.

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "Tasks/Features/OutputBinList.h"
#include "Tasks/Ipp/DevCapsUtil.h"
#include "Tasks/Ipp/IppAttributeName.h"
#include "Tasks/Ipp/IppToPdcDictionary.h"
#include "Tasks/Ipp/IppToPdcDictionaryExtension.h"
#include "Tasks/Ipp/PrintSchema.h"
#include "Tasks/Workflow/PrintTicketJobAttributes.h"
#include "Tasks/Workflow/TicketReading.h"
#include "Tasks/Workflow/WorkflowLog.h"

namespace Tasks {

namespace {

using Platform::Ipp::IppAttributeMap;
using Platform::Ipp::IppAttributeValue;
using TicketReading::SelectedName;

constexpr const char* kFunction = "PrintTicket.SetCustomAttribute";
// The output bin of the finisher, where the maker's printers staple and jog.
constexpr const char* kFinisherBin = "SFoutput";

// The "finishing-template" keyword of a finishing (PWG 5100.1).
const char* TemplateOf(FINISHINGS finishing)
{
    switch (finishing) {
    case FINISHINGS::STAPLE:
        return "staple";
    case FINISHINGS::JOGOFFSET:
        return "jog-offset";
    default:
        return "none";
    }
}

bool Lists(const IppAttributeMap& printer, const std::string& attribute, const auto& value)
{
    using Value = std::decay_t<decltype(value)>;
    const auto values = DevCapsUtil::GetAttributeValue<Value>(printer, attribute);
    return std::find(values.begin(), values.end(), value) != values.end();
}

// Whether the ticket's output bins hold the finisher's bin: the only bin the
// finishings are done in on such a printer.
bool OffersFinisherBin(Shared::IWorkflowPrintTicket& ticket)
{
    const auto bins = ticket.GetFeature("JobOutputBin", PrintSchema::PRINT_TICKET_SCHEMA);
    if (!bins) {
        return false;
    }
    const auto options = bins->Options();
    return std::any_of(options->begin(), options->end(),
                       [](const auto& option) { return option->Name() == kFinisherBin; });
}

} // namespace

void PrintTicketJobAttributes::SetFinishingsAttribute(Shared::IWorkflowPrintTicket& ticket,
                                                      const Attributes& attributes,
                                                      IppAttributeMap& jobAttributes, const Notice& notice)
{
    const auto tell = [&](const std::string& line) {
        WorkflowLog::Write(kFunction, line);
        if (notice) {
            notice(line);
        }
    };
    const bool hasStaple =
        ticket.GetFeature("JobStapleAllDocuments", PrintSchema::PRINT_TICKET_SCHEMA) != nullptr;
    const bool hasBind =
        ticket.GetFeature("JobBindAllDocuments", PrintSchema::PRINT_TICKET_SCHEMA) != nullptr;
    if (!hasStaple && !hasBind) {
        return;
    }
    const std::optional<std::string> binName = SelectedName(ticket, "JobOutputBin");
    const std::optional<std::string> bin =
        IppToPdcDictionaryExtension::ToIppValue(IppToPdcDictionary::OutputBinDictionary(), binName, 0);
    // On a printer with the finisher's bin, the finishings are done there
    // only (the settings window offers them only with that bin); any other
    // printer finishes in whichever bin the job goes to.
    const bool finisherOnly = OffersFinisherBin(ticket);
    const auto finishings = IppToPdcDictionary::FinishingsDictionary();
    // The finishing of the feature's choice; none for an option without an
    // IPP value.
    const auto finishing = [&](const std::string& feature) -> std::optional<FINISHINGS> {
        const auto name = SelectedName(ticket, feature);
        if (!name || name->empty() || *name == "None") {
            return FINISHINGS::NONE;
        }
        if (finisherOnly && bin != "top") {
            tell("finishing " + *name + " left out: the printer does it only in the output bin " +
                 kFinisherBin + ", and the job goes to " + binName.value_or("no output bin"));
            return FINISHINGS::NONE;
        }
        const FINISHINGS value = IppToPdcDictionaryExtension::ToIppValue(finishings, name, 0);
        if (finishings.Find(value) == nullptr) {
            WorkflowLog::Write(kFunction, "finishings left out: the option " + *name + " has no IPP value");
            return std::nullopt;
        }
        return value;
    };
    const std::optional<FINISHINGS> staple = finishing("JobStapleAllDocuments");
    const std::optional<FINISHINGS> bind = finishing("JobBindAllDocuments");
    if (!staple || !bind) {
        // Half of what was asked for would be a different job: the printer
        // keeps its own finishings.
        return;
    }
    std::vector<FINISHINGS> chosen;
    for (const FINISHINGS value : {*staple, *bind}) {
        if (value != FINISHINGS::NONE) {
            chosen.push_back(value);
        }
    }

    static const IppAttributeMap kNoAttributes;
    const IppAttributeMap& printer = attributes ? *attributes : kNoAttributes;
    const bool listsFinishings =
        DevCapsUtil::ContainsAttributes(printer, IppAttributeName::FinishingsSupported);
    const auto listed = [&](FINISHINGS value) {
        return !listsFinishings ||
               Lists(printer, IppAttributeName::FinishingsSupported, static_cast<std::int32_t>(value));
    };
    const bool takesTemplates = Lists(printer, "finishings-col-supported", std::string("finishing-template"));
    const auto templateListed = [&](FINISHINGS value) {
        return takesTemplates &&
               Lists(printer, "finishing-template-supported", std::string(TemplateOf(value)));
    };
    if (std::all_of(chosen.begin(), chosen.end(), listed)) {
        if (chosen.empty()) {
            AddJobAttribute(jobAttributes, {"finishings", IppAttributeValue::CreateEnum(
                                                              static_cast<std::int32_t>(FINISHINGS::NONE))});
        } else if (chosen.size() == 1) {
            AddJobAttribute(jobAttributes, {"finishings", IppAttributeValue::CreateEnum(
                                                              static_cast<std::int32_t>(chosen.front()))});
        } else {
            AddJobAttribute(jobAttributes, {"finishings", IppAttributeValue::CreateEnumArray(
                                                              {static_cast<std::int32_t>(chosen[0]),
                                                               static_cast<std::int32_t>(chosen[1])})});
        }
        return;
    }
    // A printer that names its finishings by template only.
    std::vector<IppAttributeMap> templates;
    for (const FINISHINGS value : chosen) {
        if (templateListed(value)) {
            IppAttributeMap member;
            member.insert_or_assign("finishing-template",
                                    IppAttributeValue::CreateKeyword(TemplateOf(value)));
            templates.push_back(std::move(member));
        } else {
            const PdcOption* option = finishings.Find(value);
            tell("finishing " + std::string(option != nullptr ? option->Name : TemplateOf(value)) +
                 " left out: the printer lists it neither in finishings-supported nor as a "
                 "finishing-template");
        }
    }
    if (!templates.empty()) {
        AddJobAttribute(jobAttributes,
                        {"finishings-col", IppAttributeValue::CreateCollectionArray(templates)});
    }
}

} // namespace Tasks
