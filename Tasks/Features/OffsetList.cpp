/*
 * Turns the printer's finishing values into the options of the JOBBINDALLDOCUMENTS feature. The
 * constructor reads them into one item list, and both Update and SetOptionElements hand that list
 * to FinishingsFeature with the same feature name and namespace chooser, so the two stay alike.
 * The attributes are read only in the constructor, so changed printer attributes need a new
 * object.
 */
#include "Tasks/Features/OffsetList.h"

#include "Tasks/Features/FinishingsFeature.h"
#include "Tasks/Ipp/FeatureName.h"
#include "Tasks/Ipp/IppAttributeName.h"
#include "Tasks/Ipp/IppToPdcDictionary.h"
#include "Tasks/Ipp/IppToPdcDictionaryExtension.h"
#include "Tasks/Ipp/UseIppAttributes.h"

namespace Tasks {

namespace {

// Offset options are in the maker's namespace when the table marks them so,
// else in the Print Schema keywords namespace.
OptionNamespace OffsetNamespace(const FINISHINGS& value)
{
    // Handed to FinishingsFeature as a plain function pointer, so it has to decide from the value
    // alone.
    return IppToPdcDictionaryExtension::IsVendor(IppToPdcDictionary::FinishingsDictionary(), value)
               ? MakerKeywordsNamespace()
               : PrintSchemaKeywordsNamespace();
}

} // namespace

OffsetList::OffsetList(const Platform::Ipp::IppAttributeMap& attributes, Shared::LogName logType)
    : _offsetItemList(FinishingsFeature::ReadItems(attributes, FINISHINGS::STAPLE, FINISHINGS::JOGOFFSET,
                                                   "OffsetList", logType))
{}

void OffsetList::Update(Platform::Xml::XmlDocument& printDeviceCapabilities,
                        const SavedSettings* defaultDictionary)
{
    FinishingsFeature::Update(printDeviceCapabilities, FeatureName::JOBBINDALLDOCUMENTS, _offsetItemList,
                              defaultDictionary, &OffsetNamespace);
}

void OffsetList::SetOptionElements(Platform::Xml::XmlNode feature,
                                   const SavedSettings* defaultDictionary) const
{
    FinishingsFeature::SetOptionElements(feature, FeatureName::JOBBINDALLDOCUMENTS, _offsetItemList,
                                         defaultDictionary, &OffsetNamespace);
}

// Comes from the translation table alone: neither the printer's attributes nor the item list is
// looked at, so a name here does not mean that the printer offers the offset.
std::optional<std::string> OffsetList::GetDefaultOption()
{
    return IppToPdcDictionaryExtension::ToPdcName(IppToPdcDictionary::FinishingsDictionary(),
                                                  FINISHINGS::JOGOFFSET);
}

std::vector<std::string>& OffsetList::GetUseIppAttributes(std::vector<std::string>& list)
{
    return AppendUseIppAttributes(
        list, {IppAttributeName::FinishingsSupported, IppAttributeName::FinishingsDefault});
}

} // namespace Tasks
