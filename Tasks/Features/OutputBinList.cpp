/*
 * Offers the printer's output bins as options of the job output bin feature and turns a ticket's
 * selection back into a job attribute. OfferedKeywords is the common filter: the constructor
 * builds the item list from it, and IsUpdateCapabilities the names it expects, so the two agree on
 * which bins count. Whether the printer has the supported attribute is settled in the constructor
 * and kept, and Update later reads it to decide on the not-supported marker.
 */
#include "Tasks/Features/OutputBinList.h"

#include "Tasks/Features/FeatureTicket.h"
#include "Tasks/Ipp/DevCapsUtil.h"
#include "Tasks/Ipp/FeatureName.h"
#include "Tasks/Ipp/IppAttributeName.h"
#include "Tasks/Ipp/IppToPdcDictionary.h"
#include "Tasks/Ipp/IppToPdcDictionaryExtension.h"
#include "Tasks/Ipp/PrintSchema.h"
#include "Tasks/Ipp/UseIppAttributes.h"
#include "Tasks/Shared/DebugUtil.h"

#include <algorithm>
#include <string_view>

namespace Tasks {

namespace {

using Platform::Ipp::IppAttributeMap;

constexpr std::string_view kClassName = "OutputBinList";

} // namespace

// Keeps the printer's order and drops keywords without a table row, so callers can use Find on the
// results without a null check.
std::vector<std::string> OutputBinList::OfferedKeywords(const std::vector<std::string>& supported)
{
    const auto table = IppToPdcDictionary::OutputBinDictionary();
    std::vector<std::string> offered;
    for (const std::string& keyword : supported) {
        if (table.Find(keyword) == nullptr) {
            continue;
        }
        // Face-down and face-up are offered only as the sole reported value. The size is that of
        // the unfiltered list, so unknown keywords count too: face-down alone is offered, auto
        // with face-down leaves auto, and face-down with an unknown keyword leaves nothing.
        if (!IsInstallTrayOption(keyword) && supported.size() != 1) {
            continue;
        }
        offered.push_back(keyword);
    }
    return offered;
}

OutputBinList::OutputBinList(const IppAttributeMap& attributes, Shared::LogName logType)
    : _isOutputBinAttributeSupported(IsJobOutputBinSupported(attributes))
{
    const auto table = IppToPdcDictionary::OutputBinDictionary();
    std::string reason;
    if (_isOutputBinAttributeSupported) {
        _outputBinNameList =
            DevCapsUtil::GetAttributeValue<std::string>(attributes, IppAttributeName::OutputBinSupported);
        const std::string printerDefault = DevCapsUtil::FirstOr(
            DevCapsUtil::GetAttributeValue<std::string>(attributes, IppAttributeName::OutputBinDefault),
            s_ippOutputBinAuto);
        for (const std::string& keyword : OfferedKeywords(*_outputBinNameList)) {
            const PdcOption* option = table.Find(keyword);
            _outputBinItemList.emplace_back(
                keyword,
                OptionStandardItem(option->Name, option->IsVendor, keyword == printerDefault, std::nullopt));
        }
        // The printer's default may have been filtered out. With auto and face-down reported and
        // face-down as default, only auto is left, unmarked, so it is marked here. If auto is not
        // in the list either, no item becomes the default.
        const bool anyDefault = std::any_of(_outputBinItemList.begin(), _outputBinItemList.end(),
                                            [](const auto& entry) { return entry.second.IsDefault; });
        if (!anyDefault) {
            for (auto& [keyword, item] : _outputBinItemList) {
                item.IsDefault = keyword == s_ippOutputBinAuto;
            }
        }
        reason = std::string(kClassName) + ":" + std::to_string(_outputBinItemList.size());
    } else {
        // The table must have a row for auto: the pointer is used unchecked here, in
        // GetDefaultOption and in IsUpdateCapabilities.
        const PdcOption* option = table.Find(s_ippOutputBinAuto);
        _outputBinItemList.emplace_back(
            s_ippOutputBinAuto, OptionStandardItem(option->Name, option->IsVendor, true, std::nullopt));
        reason = "NotContainsAttributes";
    }
    Shared::DebugUtil::GetInstance().WriteTextLogs(logType, std::string(kClassName) + ".Instance", reason);
}

void OutputBinList::Update(Platform::Xml::XmlDocument& printDeviceCapabilities,
                           const SavedSettings* defaultDictionary)
{
    SetOptionElements(
        FeatureElements::ReplaceStandardFeature(printDeviceCapabilities, FeatureName::JOBOUTPUTBIN),
        defaultDictionary);
    // The feature is written in this case too, with auto as its one option; the marker is added
    // after the replacement, so that it meets the new feature.
    if (!_isOutputBinAttributeSupported) {
        AddNotSupportedMarkerToPdc(printDeviceCapabilities);
    }
}

void OutputBinList::SetOptionElements(Platform::Xml::XmlNode feature,
                                      const SavedSettings* defaultDictionary) const
{
    FeatureElements::AppendOptions(
        feature,
        FeatureElements::DraftOptions<std::string>(
            _outputBinItemList, FeatureElements::SavedSetting(defaultDictionary, FeatureName::JOBOUTPUTBIN),
            &OutputBinList::GetOutputBinNamespace));
}

void OutputBinList::AddNotSupportedMarkerToPdc(Platform::Xml::XmlDocument& printDeviceCapabilities)
{
    DevCapsUtil::AddNotSupportedFeatureOption(printDeviceCapabilities, FeatureName::JOBOUTPUTBIN);
}

// Bins that are not the maker's go into the IPP namespace, not into the Print Schema keywords one
// that orientation options use.
OptionNamespace OutputBinList::GetOutputBinNamespace(const std::string& keyword)
{
    // Asked once per option of the printer: the table is built once.
    static const auto table = IppToPdcDictionary::OutputBinDictionary();
    if (IppToPdcDictionaryExtension::IsVendor(table, keyword)) {
        return MakerKeywordsNamespace();
    }
    return IppKeywordsNamespace();
}

std::string OutputBinList::GetDefaultOption(const IppAttributeMap& attributes)
{
    const auto table = IppToPdcDictionary::OutputBinDictionary();
    const PdcOption* option = table.Find(DevCapsUtil::FirstOr(
        DevCapsUtil::GetAttributeValue<std::string>(attributes, IppAttributeName::OutputBinDefault),
        s_ippOutputBinAuto));
    // A default keyword that the table does not know gives auto's name, just as a missing default
    // does.
    return option != nullptr ? option->Name : table.Find(s_ippOutputBinAuto)->Name;
}

std::optional<JobAttribute> OutputBinList::GetCustomJobAttribute(Shared::IWorkflowPrintTicket& printTicket)
{
    // The feature itself is looked up in the Print Schema namespace, although its options are
    // written in the IPP or the maker's one.
    const auto feature = printTicket.GetFeature(FeatureName::JOBOUTPUTBIN, PrintSchema::PRINT_TICKET_SCHEMA);
    if (feature == nullptr) {
        return std::nullopt;
    }
    const auto keyword =
        FeatureTicket::SelectedIppValue(*feature, IppToPdcDictionary::OutputBinDictionary(), kClassName);
    if (!keyword.has_value()) {
        return std::nullopt;
    }
    return JobAttribute{IppAttributeName::OutputBin,
                        Platform::Ipp::IppAttributeValue::CreateKeyword(*keyword)};
}

bool OutputBinList::IsInstallTrayOption(const std::string& keyword)
{
    // True for auto and for unknown keywords as well; the table check is a separate step in
    // OfferedKeywords.
    return keyword != s_ippOutputBinFaceDown && keyword != s_ippOutputBinFaceUp;
}

std::vector<std::string>& OutputBinList::GetUseIppAttributes(std::vector<std::string>& list)
{
    return AppendUseIppAttributes(list,
                                  {IppAttributeName::OutputBinSupported, IppAttributeName::OutputBinDefault});
}

bool OutputBinList::IsUpdateCapabilities(const IppAttributeMap& attributes,
                                         const Platform::Xml::XmlDocument& printDeviceCapabilities)
{
    // Must mirror the constructor: auto when the attribute is missing, otherwise the offered bins.
    // If the two drift apart, the capabilities that Update wrote would be compared with the wrong
    // names.
    const auto table = IppToPdcDictionary::OutputBinDictionary();
    std::vector<std::string> expected;
    if (!IsJobOutputBinSupported(attributes)) {
        expected.push_back(table.Find(s_ippOutputBinAuto)->Name);
    }
    for (const std::string& keyword : OfferedKeywords(
             DevCapsUtil::GetAttributeValue<std::string>(attributes, IppAttributeName::OutputBinSupported))) {
        expected.push_back(table.Find(keyword)->Name);
    }
    return FeatureElements::OptionNamesDiffer(printDeviceCapabilities, FeatureName::JOBOUTPUTBIN, expected);
}

bool OutputBinList::IsJobOutputBinSupported(const IppAttributeMap& attributes)
{
    // Asks only whether the attribute is present; whether any of its bins passes OfferedKeywords
    // plays no part.
    return DevCapsUtil::ContainsAttributes(attributes, IppAttributeName::OutputBinSupported);
}

} // namespace Tasks
