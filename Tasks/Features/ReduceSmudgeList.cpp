/*
 * Offers the printer's smudge reduction as an option list with a level parameter, and turns a
 * ticket's choice back into one integer job attribute. The constructor reads the option items with
 * their integer ranges once; Update later takes the level bounds from that stored list. The static
 * methods use no stored list: one derives the default option from the attributes, the other works
 * from the ticket alone.
 */
#include "Tasks/Features/ReduceSmudgeList.h"

#include "Tasks/Features/FeatureTicket.h"
#include "Tasks/Features/LevelOptionFeature.h"
#include "Tasks/Ipp/FeatureName.h"
#include "Tasks/Ipp/IppAttributeName.h"
#include "Tasks/Ipp/IppToPdcDictionary.h"

namespace Tasks {

namespace {

constexpr std::string_view kClassName = "ReduceSmudgeList";

} // namespace

ReduceSmudgeList::ReduceSmudgeList(const Platform::Ipp::IppAttributeMap& attributes, Shared::LogName logType)
    : _reduceSmudgeItemList(LevelOptionFeature::ReadItems(
          attributes, IppAttributeName::ReduceSmudgeSupported, IppAttributeName::ReduceSmudgeDefault,
          IppToPdcDictionary::ReduceSmudgeDictionary(), kClassName, logType))
{
    if (DevCapsUtil::ContainsAttributes(attributes, IppAttributeName::ReduceSmudgeSupported)) {
        Shared::DebugUtil::GetInstance().WriteTextLogs(logType, std::string(kClassName) + ".Instance",
                                                       std::string(kClassName) + ":" +
                                                           std::to_string(_reduceSmudgeItemList.size()));
    }
}

void ReduceSmudgeList::Update(Platform::Xml::XmlDocument& printDeviceCapabilities,
                              const SavedSettings* defaultDictionary)
{
    // The levels of the "ReduceSmudge" option.
    Platform::Ipp::IppIntegerRange levels;
    // The first item whose range does not end at 0 supplies the level bounds, and later items are
    // ignored. If no item qualifies, levels keeps its initial value.
    for (const auto& [range, item] : _reduceSmudgeItemList) {
        if (range.End != 0) {
            levels = range;
            break;
        }
    }
    LevelOptionFeature::Update(_reduceSmudgeItemList, printDeviceCapabilities, FeatureName::PAGEREDUCESMUDGE,
                               FeatureName::PAGEREDUCESMUDGELEVEL, levels.Start, levels.End, s_defaultValue,
                               defaultDictionary);
}

std::string ReduceSmudgeList::GetDefaultOption(const Platform::Ipp::IppAttributeMap& attributes)
{
    return LevelOptionFeature::GetDefaultOption(attributes, IppAttributeName::ReduceSmudgeDefault,
                                                IppToPdcDictionary::ReduceSmudgeDictionary());
}

std::optional<JobAttribute> ReduceSmudgeList::GetCustomJobAttribute(Shared::IWorkflowPrintTicket& printTicket)
{
    const auto feature = FeatureTicket::MakerFeature(printTicket, FeatureName::PAGEREDUCESMUDGE);
    const auto level =
        FeatureTicket::MakerParameterValue(printTicket, FeatureName::PAGEREDUCESMUDGELEVEL, kClassName);
    // Both parts are required before the option is looked at, so a ticket that selects "Off" but
    // carries no level also yields no attribute.
    if (feature == nullptr || !level.has_value()) {
        return std::nullopt;
    }
    const auto value =
        FeatureTicket::SelectedIppValue(*feature, IppToPdcDictionary::ReduceSmudgeDictionary(), kClassName);
    if (!value.has_value()) {
        return std::nullopt;
    }
    // "Off" is sent as an explicit 0 and the ticket's level is then ignored: level 7 gives 7 with
    // reduction on and 0 with it off.
    return JobAttribute{IppAttributeName::ReduceSmudgeLevel, Platform::Ipp::IppAttributeValue::CreateInteger(
                                                                 *value == REDUCESMUDGE::ON ? *level : 0)};
}

} // namespace Tasks
