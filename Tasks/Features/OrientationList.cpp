/*
 * Translates between the printer's orientation values and the options of the page orientation
 * feature, in both directions. The constructor turns the reported values into an item list, which
 * Update and SetOptionElements write to the device capabilities together with the saved setting.
 * GetCustomJobAttribute goes the other way, from the option selected in a ticket to a job
 * attribute. The static methods do not use the item list, so they work without an object.
 */
#include "Tasks/Features/OrientationList.h"

#include "Tasks/Features/FeatureTicket.h"
#include "Tasks/Ipp/DevCapsUtil.h"
#include "Tasks/Ipp/FeatureName.h"
#include "Tasks/Ipp/IppAttributeName.h"
#include "Tasks/Ipp/IppToPdcDictionary.h"
#include "Tasks/Ipp/IppToPdcDictionaryExtension.h"
#include "Tasks/Ipp/PrintSchema.h"
#include "Tasks/Ipp/UseIppAttributes.h"
#include "Tasks/Shared/DebugUtil.h"

#include <string_view>

namespace Tasks {

namespace {

using Platform::Ipp::IppAttributeMap;

constexpr std::string_view kClassName = "OrientationList";

// Keeps reported numbers within the two enumerators before they are cast. IPP also defines reverse
// landscape (5) and reverse portrait (6), which fail this test.
bool IsOrientation(std::int32_t value)
{
    return value == static_cast<std::int32_t>(ORIENTATION::PORTRAIT) ||
           value == static_cast<std::int32_t>(ORIENTATION::LANDSCAPE);
}

// Gives portrait both when the attribute has no value and when its value is neither of the two, so
// the cast is always to a known enumerator: a reported 4 stays landscape, a reported 5 becomes
// portrait.
ORIENTATION PrinterDefaultOrientation(const IppAttributeMap& attributes)
{
    const std::int32_t value =
        DevCapsUtil::FirstOr(DevCapsUtil::GetAttributeValue<std::int32_t>(
                                 attributes, IppAttributeName::OrientationRequestedDefault),
                             static_cast<std::int32_t>(ORIENTATION::PORTRAIT));
    return IsOrientation(value) ? static_cast<ORIENTATION>(value) : ORIENTATION::PORTRAIT;
}

} // namespace

OrientationList::OrientationList(const IppAttributeMap& attributes, Shared::LogName logType)
{
    const auto table = IppToPdcDictionary::OrientationDictionary();
    std::string reason;
    if (DevCapsUtil::ContainsAttributes(attributes, IppAttributeName::OrientationRequestedSupported)) {
        const ORIENTATION printerDefault = PrinterDefaultOrientation(attributes);
        for (const std::int32_t value : DevCapsUtil::GetAttributeValue<std::int32_t>(
                 attributes, IppAttributeName::OrientationRequestedSupported)) {
            // Other values are skipped, not mapped to a neighbour: a printer reporting 3, 4, 5
            // with default 5 ends up with portrait, marked as default, and landscape.
            if (!IsOrientation(value)) {
                continue;
            }
            const auto orientation = static_cast<ORIENTATION>(value);
            _orientationItemList.emplace_back(
                orientation, OptionStandardItem(IppToPdcDictionaryExtension::ToPdcName(table, orientation),
                                                IppToPdcDictionaryExtension::IsVendor(table, orientation),
                                                orientation == printerDefault, std::nullopt));
        }
        reason = std::string(kClassName) + ":" + std::to_string(_orientationItemList.size());
    } else {
        // Without the supported attribute the list still gets one entry, portrait as default,
        // whatever the printer's default attribute says.
        _orientationItemList.emplace_back(
            ORIENTATION::PORTRAIT,
            OptionStandardItem(IppToPdcDictionaryExtension::ToPdcName(table, ORIENTATION::PORTRAIT),
                               IppToPdcDictionaryExtension::IsVendor(table, ORIENTATION::PORTRAIT), true,
                               std::nullopt));
        reason = "NotContainsAttributes";
    }
    Shared::DebugUtil::GetInstance().WriteTextLogs(logType, std::string(kClassName) + ".Instance", reason);
}

void OrientationList::Update(Platform::Xml::XmlDocument& printDeviceCapabilities,
                             const SavedSettings* defaultDictionary)
{
    // The feature node is fetched first, as an argument, so if that throws, no option has been
    // written.
    SetOptionElements(FeatureElements::RefillSystemFeature(printDeviceCapabilities,
                                                           FeatureName::PAGEORIENTATION,
                                                           std::string(kClassName) + ".Update"),
                      defaultDictionary);
}

void OrientationList::SetOptionElements(Platform::Xml::XmlNode defaultFeatureNode,
                                        const SavedSettings* defaultDictionary) const
{
    FeatureElements::AppendOptions(
        defaultFeatureNode,
        FeatureElements::DraftOptions<ORIENTATION>(
            _orientationItemList,
            FeatureElements::SavedSetting(defaultDictionary, FeatureName::PAGEORIENTATION),
            [](const ORIENTATION&) { return PrintSchemaKeywordsNamespace(); }));
}

std::optional<std::string> OrientationList::GetDefaultOption(const IppAttributeMap& attributes)
{
    return IppToPdcDictionaryExtension::ToPdcName(IppToPdcDictionary::OrientationDictionary(),
                                                  PrinterDefaultOrientation(attributes));
}

std::optional<JobAttribute> OrientationList::GetCustomJobAttribute(Shared::IWorkflowPrintTicket& printTicket)
{
    const auto feature =
        printTicket.GetFeature(FeatureName::PAGEORIENTATION, PrintSchema::PRINT_TICKET_SCHEMA);
    if (feature == nullptr) {
        FeatureTicket::LogJobAttribute(kClassName, "NoFeature:" + FeatureName::PAGEORIENTATION);
        return std::nullopt;
    }
    // The selected option is looked up backwards in the same table that gave the constructor its
    // option names, so a changed row affects both directions.
    const auto value =
        FeatureTicket::SelectedIppValue(*feature, IppToPdcDictionary::OrientationDictionary(), kClassName);
    if (!value.has_value()) {
        return std::nullopt;
    }
    // The enumerator's number is the IPP enum value itself, so it is sent without translation.
    return JobAttribute{IppAttributeName::OrientationRequested,
                        Platform::Ipp::IppAttributeValue::CreateEnum(static_cast<std::int32_t>(*value))};
}

// Has to name what the constructor and GetDefaultOption read; a further attribute read there must
// be added here too, or a limited query would not ask for it.
std::vector<std::string>& OrientationList::GetUseIppAttributes(std::vector<std::string>& list)
{
    return AppendUseIppAttributes(list, {IppAttributeName::OrientationRequestedSupported,
                                         IppAttributeName::OrientationRequestedDefault});
}

} // namespace Tasks
