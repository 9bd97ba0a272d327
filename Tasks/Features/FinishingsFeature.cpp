/*
 * Turns the printer's raw finishing integers into the options of a feature, or takes the feature
 * out when it would offer no real choice. PrinterDefault and ReadItems let only integers through
 * that IsFinishing recognises. The items from ReadItems then go to Update, which counts their
 * drafts and either removes the feature or refills it through SetOptionElements. No state is kept
 * between calls, and the default is an argument of ReadItems, so it has to be known before the
 * items are read.
 */
#include "Tasks/Features/FinishingsFeature.h"

#include "Tasks/Ipp/DevCapsUtil.h"
#include "Tasks/Ipp/IppAttributeName.h"
#include "Tasks/Ipp/IppToPdcDictionary.h"
#include "Tasks/Shared/DebugUtil.h"

namespace Tasks::FinishingsFeature {

namespace {

// Compares the integer with each enumerator in turn. Both readers below call it before they cast,
// so that a number the enumeration lacks never travels on as a FINISHINGS value.
bool IsFinishing(std::int32_t value)
{
    for (const auto& [member, name] : IppValueEnumNames<FINISHINGS>::Members) {
        if (static_cast<std::int32_t>(member) == value) {
            return true;
        }
    }
    return false;
}

std::vector<FeatureElements::OptionDraft> Drafts(const std::string& keyword,
                                                 const OptionItemList<FINISHINGS>& items,
                                                 const SavedSettings* defaultDictionary,
                                                 NamespaceOf namespaceOf)
{
    // The keyword selects the saved setting, so the same items can be drafted for different
    // features, each with its own saved choice.
    return FeatureElements::DraftOptions<FINISHINGS>(
        items, FeatureElements::SavedSetting(defaultDictionary, keyword), namespaceOf);
}

} // namespace

FINISHINGS PrinterDefault(const Platform::Ipp::IppAttributeMap& attributes)
{
    // An absent attribute and an unrecognised number both end as NONE: the first through the
    // fallback of FirstOr, the second through the check below.
    const std::int32_t value = DevCapsUtil::FirstOr(
        DevCapsUtil::GetAttributeValue<std::int32_t>(attributes, IppAttributeName::FinishingsDefault),
        static_cast<std::int32_t>(FINISHINGS::NONE));
    return IsFinishing(value) ? static_cast<FINISHINGS>(value) : FINISHINGS::NONE;
}

OptionItemList<FINISHINGS> ReadItems(const Platform::Ipp::IppAttributeMap& attributes, FINISHINGS skipped,
                                     FINISHINGS defaultValue, std::string_view className,
                                     Shared::LogName logType)
{
    OptionItemList<FINISHINGS> items;
    // This text is logged only when the attribute is absent. A printer that has it but whose
    // values are all filtered out logs a count of 0 instead, which keeps the two cases apart.
    std::string reason = "NotContainsAttributes";
    if (DevCapsUtil::ContainsAttributes(attributes, IppAttributeName::FinishingsSupported)) {
        const auto table = IppToPdcDictionary::FinishingsDictionary();
        for (const std::int32_t value : DevCapsUtil::GetAttributeValue<std::int32_t>(
                 attributes, IppAttributeName::FinishingsSupported)) {
            // With three reported values, of which one is the skipped finishing and one is not in
            // the enumeration, a single item remains. Repeated values are not filtered here.
            if (!IsFinishing(value) || static_cast<FINISHINGS>(value) == skipped) {
                continue;
            }
            const auto finishing = static_cast<FINISHINGS>(value);
            const PdcOption* option = table.Find(finishing);
            // A finishing without a table row is still added, with no option name and not as a
            // vendor option, so the logged count includes it.
            items.emplace_back(finishing,
                               OptionStandardItem(option != nullptr ? std::optional<std::string>(option->Name)
                                                                    : std::nullopt,
                                                  option != nullptr && option->IsVendor,
                                                  finishing == defaultValue, std::nullopt));
        }
        reason = std::string(className) + ":" + std::to_string(items.size());
    }
    Shared::DebugUtil::GetInstance().WriteTextLogs(logType, std::string(className) + ".Instance", reason);
    return items;
}

void Update(Platform::Xml::XmlDocument& printDeviceCapabilities, const std::string& keyword,
            const OptionItemList<FINISHINGS>& items, const SavedSettings* defaultDictionary,
            NamespaceOf namespaceOf)
{
    // Drafts are counted rather than items, because the limit of two concerns distinct options.
    if (Drafts(keyword, items, defaultDictionary, namespaceOf).size() < 2) {
        FeatureElements::RemoveElements(printDeviceCapabilities, PrintSchemaKeywordsNamespace(), keyword);
        return;
    }
    // The drafts are built a second time from the same arguments, so what is written matches what
    // was counted above.
    SetOptionElements(FeatureElements::ReplaceStandardFeature(printDeviceCapabilities, keyword), keyword,
                      items, defaultDictionary, namespaceOf);
}

void SetOptionElements(Platform::Xml::XmlNode feature, const std::string& keyword,
                       const OptionItemList<FINISHINGS>& items, const SavedSettings* defaultDictionary,
                       NamespaceOf namespaceOf)
{
    FeatureElements::AppendOptions(feature, Drafts(keyword, items, defaultDictionary, namespaceOf));
}

} // namespace Tasks::FinishingsFeature
