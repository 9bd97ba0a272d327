/*
 * Reads the staple choices from the printer's finishings once, at construction, and writes them to
 * the device capabilities through the shared FinishingsFeature code. What this class adds is the
 * feature name and the rule that picks each option's namespace. The static methods need no
 * instance: they answer for the printer's default and for the ticket's selection through the
 * finishings dictionary.
 */
#include "Tasks/Features/StapleList.h"

#include "Tasks/Features/FeatureTicket.h"
#include "Tasks/Features/FinishingsFeature.h"
#include "Tasks/Ipp/FeatureName.h"
#include "Tasks/Ipp/IppAttributeName.h"
#include "Tasks/Ipp/IppToPdcDictionary.h"
#include "Tasks/Ipp/IppToPdcDictionaryExtension.h"
#include "Tasks/Ipp/PrintSchema.h"
#include "Tasks/Ipp/UseIppAttributes.h"

namespace Tasks {

namespace {

// GetStapleNamespace is overloaded with a template, so this plain function gives FinishingsFeature
// a single address to call. For a FINISHINGS argument the non-template overload wins, which is the
// one that looks at the value.
OptionNamespace StapleNamespace(const FINISHINGS& value)
{
    return StapleList::GetStapleNamespace(value);
}

} // namespace

// The list is filled only here; Update and SetOptionElements write from it, so new printer
// attributes need a new object.
StapleList::StapleList(const Platform::Ipp::IppAttributeMap& attributes, Shared::LogName logType)
    : _stapleItemList(FinishingsFeature::ReadItems(attributes, FINISHINGS::JOGOFFSET,
                                                   FinishingsFeature::PrinterDefault(attributes),
                                                   "StapleList", logType))
{}

void StapleList::Update(Platform::Xml::XmlDocument& printDeviceCapabilities,
                        const SavedSettings* defaultDictionary)
{
    FinishingsFeature::Update(printDeviceCapabilities, FeatureName::JOBSTAPLEALLDOCUMENTS, _stapleItemList,
                              defaultDictionary, &StapleNamespace);
}

void StapleList::SetOptionElements(Platform::Xml::XmlNode feature,
                                   const SavedSettings* defaultDictionary) const
{
    FinishingsFeature::SetOptionElements(feature, FeatureName::JOBSTAPLEALLDOCUMENTS, _stapleItemList,
                                         defaultDictionary, &StapleNamespace);
}

std::optional<std::string> StapleList::GetDefaultOption(const Platform::Ipp::IppAttributeMap& attributes)
{
    return IppToPdcDictionaryExtension::ToPdcName(IppToPdcDictionary::FinishingsDictionary(),
                                                  FinishingsFeature::PrinterDefault(attributes));
}

bool StapleList::IsStaple(Shared::IWorkflowPrintTicket& printTicket)
{
    const auto feature =
        printTicket.GetFeature(FeatureName::JOBSTAPLEALLDOCUMENTS, PrintSchema::PRINT_TICKET_SCHEMA);
    if (feature == nullptr) {
        return false;
    }
    // The name to compare with comes from the finishings dictionary, so a change of STAPLE's name
    // there changes this test too. A selected option with another name counts as no stapling.
    const auto staple = IppToPdcDictionaryExtension::ToPdcName(IppToPdcDictionary::FinishingsDictionary(),
                                                               FINISHINGS::STAPLE);
    return FeatureTicket::SelectedOptionName(*feature) == staple;
}

OptionNamespace StapleList::GetStapleNamespace(FINISHINGS value)
{
    // Tested before the dictionary, so these two values keep the Print Schema keywords namespace
    // whatever the table says about them.
    if (value == FINISHINGS::NONE || value == FINISHINGS::JOGOFFSET) {
        return PrintSchemaKeywordsNamespace();
    }
    if (IppToPdcDictionaryExtension::IsVendor(IppToPdcDictionary::FinishingsDictionary(), value)) {
        return MakerKeywordsNamespace();
    }
    return IppKeywordsNamespace();
}

std::vector<std::string>& StapleList::GetUseIppAttributes(std::vector<std::string>& list)
{
    return AppendUseIppAttributes(
        list, {IppAttributeName::FinishingsSupported, IppAttributeName::FinishingsDefault});
}

} // namespace Tasks
