/*
 * Translates the printer's scaling keywords into options for the PDC's existing page scaling
 * feature, or takes that feature out altogether. The constructor builds the item list once, and
 * Update refills the emptied feature from it. DeletePdcFeatureNode and GetCustomJobAttribute are
 * static and do not touch the list.
 */
#include "Tasks/Features/ScalingList.h"

#include "Tasks/Features/FeatureElements.h"
#include "Tasks/Ipp/DevCapsUtil.h"
#include "Tasks/Ipp/FeatureName.h"
#include "Tasks/Ipp/IppAttributeName.h"
#include "Tasks/Ipp/IppToPdcDictionary.h"

#include <stdexcept>

namespace Tasks {

ScalingList::ScalingList(const Platform::Ipp::IppAttributeMap& attributes)
{
    const auto table = IppToPdcDictionary::ScalingDictionary();
    // The table entry is dereferenced unchecked, so the keyword must be in the table. The loop
    // below tests this first; the fallback relies on the table holding "none".
    const auto item = [&table](const std::string& keyword, bool isDefault) {
        const PdcOption* option = table.Find(keyword);
        return OptionStandardItem(option->Name, option->IsVendor, isDefault, std::nullopt);
    };
    // A printer that reports no scaling keywords still gets one item, "none", marked as default,
    // so the list is not empty in that case.
    if (!DevCapsUtil::ContainsAttributes(attributes, IppAttributeName::PrintScalingSupported)) {
        _scalingItemList.emplace_back(_ippScalingNone, item(_ippScalingNone, true));
        return;
    }
    const std::string scalingDefault = DevCapsUtil::FirstOr(
        DevCapsUtil::GetAttributeValue<std::string>(attributes, IppAttributeName::PrintScalingDefault),
        _ippScalingNone);
    for (const std::string& keyword :
         DevCapsUtil::GetAttributeValue<std::string>(attributes, IppAttributeName::PrintScalingSupported)) {
        // Keywords the table does not know are dropped. If the default is one of them, or is not
        // among the supported keywords, no item is marked as default.
        if (table.ContainsKey(keyword)) {
            _scalingItemList.emplace_back(keyword, item(keyword, keyword == scalingDefault));
        }
    }
}

void ScalingList::Update(Platform::Xml::XmlDocument& printDeviceCapabilities) const
{
    const Platform::Xml::XmlNode feature = FeatureElements::EmptiedElement(
        printDeviceCapabilities, PrintSchemaKeywordsNamespace(), FeatureName::PAGESCALING);
    if (feature) {
        SetOptionElements(feature);
    }
}

void ScalingList::SetOptionElements(Platform::Xml::XmlNode defaultFeatureNode) const
{
    FeatureElements::AppendOptions(defaultFeatureNode, FeatureElements::DraftOptions<std::string>(
                                                           _scalingItemList, "", [](const std::string&) {
                                                               return IppKeywordsNamespace();
                                                           }));
}

void ScalingList::DeletePdcFeatureNode(Platform::Xml::XmlDocument& printDeviceCapabilities)
{
    Platform::Xml::XmlNode comment;
    // Takes the first comment in document order whose text contains "scaling" in lower case; the
    // search covers the whole document and is not tied to the feature's position.
    for (const Platform::Xml::XmlNode& candidate : printDeviceCapabilities.SelectNodes("//comment()")) {
        if (candidate.NodeValue().find("scaling") != std::string::npos) {
            comment = candidate;
            break;
        }
    }
    const Platform::Xml::XmlNode feature = printDeviceCapabilities.SelectSingleNodeNS(
        "//psk:" + FeatureName::PAGESCALING, "xmlns:psk='" + PrintSchemaKeywordsNamespace().first + "'");
    // Both nodes are checked before either is removed, so a failure leaves the document unchanged.
    if (!comment || !feature) {
        throw std::runtime_error(std::string("ScalingList: the PDC has no ") +
                                 (!comment ? "comment on scaling" : "psk:PageScaling feature") +
                                 " to remove");
    }
    comment.ParentNode().RemoveChild(comment);
    feature.ParentNode().RemoveChild(feature);
}

JobAttribute ScalingList::GetCustomJobAttribute()
{
    return {IppAttributeName::PrintScaling, Platform::Ipp::IppAttributeValue::CreateKeyword("none")};
}

} // namespace Tasks
