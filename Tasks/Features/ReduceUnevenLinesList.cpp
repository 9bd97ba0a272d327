/*
 * Maps a three-bit printer mask to one on/off feature per paper size group, and maps a ticket's
 * features back to such a mask. The constructor decodes the supported and default masks into a
 * map, from which Update builds the features. For a job, IsSupportAndChecked first collects the
 * ticket's state and GetCustomJobAttribute then packs it into an integer. Both directions rely on
 * GetBitPosition, so the order of s_SizeGroupList fixes the bit values as well as the feature
 * order.
 */
#include "Tasks/Features/ReduceUnevenLinesList.h"

#include "Tasks/Features/FeatureTicket.h"
#include "Tasks/Features/OptionStandardItem.h"
#include "Tasks/Ipp/DevCapsUtil.h"
#include "Tasks/Ipp/FeatureName.h"
#include "Tasks/Ipp/IppAttributeName.h"
#include "Tasks/Ipp/IppToPdcDictionary.h"
#include "Tasks/Shared/DebugUtil.h"

#include <algorithm>

namespace Tasks {

namespace {

constexpr std::string_view kClassName = "ReduceUnevenLinesList";

// A printer that reports no default gets mask 0, which means reduction is off by default for each
// group.
std::int32_t DefaultMask(const Platform::Ipp::IppAttributeMap& attributes)
{
    return DevCapsUtil::FirstOr(
        DevCapsUtil::GetAttributeValue<std::int32_t>(attributes, IppAttributeName::ReduceUnevenLinesDefault),
        0);
}

// With mask 5 (binary 101), "LargeSize" shifts by 2 and gives 1, while "StandardSize" shifts by 1
// and gives 2, whose lowest bit is 0. An unknown group would test bit 3, so callers pass names
// from s_SizeGroupList.
bool BitSet(std::int32_t mask, const std::string& group)
{
    return ((mask >> ReduceUnevenLinesList::GetBitPosition(group)) & 1) != 0;
}

// The result of Find is dereferenced at once, so the dictionary must hold an entry for both true
// and false.
std::string OptionName(bool on)
{
    return IppToPdcDictionary::ReduceUnevenLinesDictionary().Find(on)->Name;
}

} // namespace

ReduceUnevenLinesList::ReduceUnevenLinesList(const Platform::Ipp::IppAttributeMap& attributes, bool isA3Model,
                                             Shared::LogName logType)
{
    auto& log = Shared::DebugUtil::GetInstance();
    const std::string function = std::string(kClassName) + ".Instance";
    // Returning here leaves the map empty, and Update then appends nothing.
    if (!DevCapsUtil::ContainsAttributes(attributes, IppAttributeName::ReduceUnevenLinesSupported)) {
        log.WriteTextLogs(logType, function, "NotContainsAttributes");
        return;
    }
    const auto ranges = DevCapsUtil::GetAttributeValue<Platform::Ipp::IppIntegerRange>(
        attributes, IppAttributeName::ReduceUnevenLinesSupported);
    // The end of the first range is read as a bit mask and its start is ignored: an end of 7
    // supports all three groups, an end of 3 leaves out the large one.
    const std::int32_t supportedMask = ranges.empty() ? 0 : ranges.front().End;
    const std::int32_t defaultMask = DefaultMask(attributes);
    if (supportedMask != 0) {
        for (const std::string& group : s_SizeGroupList) {
            _reduceUnevenLinesSupportDic[group] = {BitSet(supportedMask, group), BitSet(defaultMask, group)};
        }
        auto& large = _reduceUnevenLinesSupportDic[FeatureName::LARGESIZE];
        // Only the supported flag is cleared. The default flag keeps the printer's bit, which does
        // no harm to the feature list because Update goes by the supported flag.
        if (large.first && !isA3Model) {
            large.first = false;
        }
    }
    log.WriteTextLogs(logType, function,
                      std::string(kClassName) + ":" + std::to_string(_reduceUnevenLinesSupportDic.size()));
}

void ReduceUnevenLinesList::Update(Platform::Xml::XmlDocument& printDeviceCapabilities,
                                   const SavedSettings* defaultDictionary)
{
    // Walking the array rather than the map keeps the feature order. The map sorts by name and
    // would put "OtherSize" before "StandardSize".
    for (const std::string& group : s_SizeGroupList) {
        const auto entry = _reduceUnevenLinesSupportDic.find(group);
        if (entry != _reduceUnevenLinesSupportDic.end() && entry->second.first) {
            SetOptionElements(DevCapsUtil::GetFeatureParentNode(printDeviceCapabilities), group,
                              defaultDictionary);
        }
    }
}

void ReduceUnevenLinesList::SetOptionElements(Platform::Xml::XmlNode defaultFeatureNode,
                                              const std::string& groupItem,
                                              const SavedSettings* defaultDictionary) const
{
    // at() throws for a group that is not in the map; Update calls this only after it has found
    // the entry.
    const bool on = _reduceUnevenLinesSupportDic.at(groupItem).second;
    const auto table = IppToPdcDictionary::ReduceUnevenLinesDictionary();
    OptionItemList<bool> items;
    // The "on" option comes first, and comparing the key with the default marks exactly one of the
    // two as default.
    for (const bool key : {true, false}) {
        const PdcOption* option = table.Find(key);
        items.emplace_back(key, OptionStandardItem(option->Name, option->IsVendor, key == on, std::nullopt));
    }
    FeatureElements::AppendMakerOptionFeature(
        defaultFeatureNode, FeatureName::PAGEREDUCEUNEVENLINES + groupItem, items, defaultDictionary);
}

std::string ReduceUnevenLinesList::GetDefaultOption(const std::string& featureName,
                                                    const Platform::Ipp::IppAttributeMap& attributes)
{
    std::string group = featureName;
    const std::string& prefix = FeatureName::PAGEREDUCEUNEVENLINES;
    for (auto at = group.find(prefix); at != std::string::npos; at = group.find(prefix)) {
        group.erase(at, prefix.size());
    }
    // Without this check an unknown name would get position 3, and a stray fourth bit in the mask
    // could report it as on.
    if (std::find(s_SizeGroupList.begin(), s_SizeGroupList.end(), group) == s_SizeGroupList.end()) {
        return OptionName(false);
    }
    return OptionName(BitSet(DefaultMask(attributes), group));
}

std::int32_t ReduceUnevenLinesList::GetBitPosition(const std::string& groupItem)
{
    const auto found = std::find(s_SizeGroupList.begin(), s_SizeGroupList.end(), groupItem);
    const auto count = static_cast<std::int32_t>(s_SizeGroupList.size());
    if (found == s_SizeGroupList.end()) {
        return count;
    }
    // The first group takes the highest bit: index 0 of 3 gives 3 - 1 - 0 = 2, index 2 gives 0.
    return count - 1 - static_cast<std::int32_t>(found - s_SizeGroupList.begin());
}

ReduceUnevenLinesList::TicketState
ReduceUnevenLinesList::IsSupportAndChecked(Shared::IWorkflowPrintTicket& printTicket)
{
    TicketState state{false, {}};
    const auto table = IppToPdcDictionary::ReduceUnevenLinesDictionary();
    for (const std::string& group : s_SizeGroupList) {
        const std::string keyword = FeatureName::PAGEREDUCEUNEVENLINES + group;
        const auto feature = FeatureTicket::MakerFeature(printTicket, keyword);
        bool on = false;
        // A feature that is present but selects no known option counts as off, yet it still sets
        // the first flag, so the job sends a mask.
        if (feature != nullptr) {
            state.first = true;
            on = FeatureTicket::SelectedIppValue(*feature, table, kClassName).value_or(false);
        }
        state.second[keyword] = on;
    }
    return state;
}

std::optional<JobAttribute>
ReduceUnevenLinesList::GetCustomJobAttribute(const TicketState& isReduceUnevenLinesSupportAndChecked)
{
    // A ticket without group features sends nothing, whereas one with its features switched off
    // sends an explicit 0.
    if (!isReduceUnevenLinesSupportAndChecked.first) {
        return std::nullopt;
    }
    std::int32_t mask = 0;
    for (const std::string& group : s_SizeGroupList) {
        const auto found =
            isReduceUnevenLinesSupportAndChecked.second.find(FeatureName::PAGEREDUCEUNEVENLINES + group);
        if (found != isReduceUnevenLinesSupportAndChecked.second.end() && found->second) {
            // Large and other sizes switched on give 4 | 1 = 5.
            mask |= 1 << GetBitPosition(group);
        }
    }
    return JobAttribute{IppAttributeName::ReduceUnevenLines,
                        Platform::Ipp::IppAttributeValue::CreateInteger(mask)};
}

std::string ReduceUnevenLinesList::GroupFeatureOfPaperSize(const std::string& paperSize)
{
    std::string group = FeatureName::OTHERSIZE;
    if (paperSize == "ISOA4" || paperSize == "NorthAmericaLetter") {
        group = FeatureName::STANDARDSIZE;
    } else if (paperSize == "ISOA3" || paperSize == "JISB4" || paperSize == "NorthAmericaTabloid") {
        group = FeatureName::LARGESIZE;
    }
    return FeatureName::PAGEREDUCEUNEVENLINES + group;
}

} // namespace Tasks
