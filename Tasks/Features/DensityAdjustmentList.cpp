/*
 * Offers the density choice in the printer's capabilities and turns the choice in a print ticket
 * into a job attribute. The constructor fills the item list from the printer's attributes, and
 * Update later hands that list on together with the level limits; both delegate to
 * LevelOptionFeature. The ticket side is static and shares no state with the list, so it needs no
 * instance.
 */
#include "Tasks/Features/DensityAdjustmentList.h"

#include "Tasks/Features/FeatureTicket.h"
#include "Tasks/Features/LevelOptionFeature.h"
#include "Tasks/Ipp/FeatureName.h"
#include "Tasks/Ipp/IppAttributeName.h"
#include "Tasks/Ipp/IppToPdcDictionary.h"

namespace Tasks {

namespace {

constexpr std::string_view kClassName = "DensityAdjustmentList";

} // namespace

DensityAdjustmentList::DensityAdjustmentList(const Platform::Ipp::IppAttributeMap& attributes,
                                             Shared::LogName logType)
    : _densityAdjustmentItemList(LevelOptionFeature::ReadItems(
          attributes, IppAttributeName::DensityAdjustmentSupported,
          IppAttributeName::DensityAdjustmentDefault, IppToPdcDictionary::DensityAdjustmentDictionary(),
          kClassName, logType))
{}

void DensityAdjustmentList::Update(Platform::Xml::XmlDocument& printDeviceCapabilities,
                                   const SavedSettings* defaultDictionary)
{
    // The limits are the class constants and not values read from the printer, so the level runs
    // from -6 to 6 whatever the attributes say.
    LevelOptionFeature::Update(_densityAdjustmentItemList, printDeviceCapabilities,
                               FeatureName::PAGEDENSITYADJUSTMENT, FeatureName::PAGEDENSITYADJUSTMENTLEVEL,
                               s_minimumLevel, s_maximumLevel, s_defaultValue, defaultDictionary);
}

std::string DensityAdjustmentList::GetDefaultOption(const Platform::Ipp::IppAttributeMap& attributes)
{
    return LevelOptionFeature::GetDefaultOption(attributes, IppAttributeName::DensityAdjustmentDefault,
                                                IppToPdcDictionary::DensityAdjustmentDictionary());
}

std::optional<JobAttribute>
DensityAdjustmentList::GetCustomJobAttribute(Shared::IWorkflowPrintTicket& printTicket)
{
    const auto feature = FeatureTicket::MakerFeature(printTicket, FeatureName::PAGEDENSITYADJUSTMENT);
    if (feature == nullptr) {
        return std::nullopt;
    }
    const auto value = FeatureTicket::SelectedIppValue(
        *feature, IppToPdcDictionary::DensityAdjustmentDictionary(), kClassName);
    // An empty result is unequal to CUSTOM as well, so an option without a known value also ends
    // here and sends no level.
    if (value != DENSITYADJUSTMENT::CUSTOM) {
        return std::nullopt;
    }
    const auto level =
        FeatureTicket::MakerParameterValue(printTicket, FeatureName::PAGEDENSITYADJUSTMENTLEVEL, kClassName);
    // A custom choice without a level is logged because there is no number to send; a level of 0
    // is a real value and passes.
    if (!level.has_value()) {
        FeatureTicket::LogJobAttribute(kClassName, "NoParameter:" + FeatureName::PAGEDENSITYADJUSTMENTLEVEL);
        return std::nullopt;
    }
    return JobAttribute{IppAttributeName::DensityAdjustmentLevel,
                        Platform::Ipp::IppAttributeValue::CreateInteger(*level)};
}

} // namespace Tasks
