/*
 * Carries brightness and contrast from the printer's attributes into the print device
 * capabilities, and from a print ticket into job attributes. The constructor stores a range and a
 * default level for each of the two, and Update later writes a parameter for each stored range
 * that is not empty. The static functions use none of that state: they work straight from the
 * attribute map or the ticket passed in, so a job can be handled without an instance. Both paths
 * use the same feature keywords, which ties the parameter offered to the one looked up in the
 * ticket.
 */
#include "Tasks/Features/BrightnessContrast.h"

#include "Tasks/Features/FeatureTicket.h"
#include "Tasks/Ipp/DevCapsUtil.h"
#include "Tasks/Ipp/FeatureName.h"
#include "Tasks/Ipp/IppAttributeName.h"
#include "Tasks/Shared/DebugUtil.h"

namespace Tasks {

using Platform::Ipp::IppIntegerRange;

namespace {

constexpr std::string_view kClassName = "BrightnessContrast";

std::int32_t FirstInteger(const Platform::Ipp::IppAttributeMap& attributes, const std::string& name)
{
    return DevCapsUtil::FirstOr(DevCapsUtil::GetAttributeValue<std::int32_t>(attributes, name), 0);
}

// Reads one range and default when the printer reports the range; logs the reason.
void ReadLevel(const Platform::Ipp::IppAttributeMap& attributes, const std::string& supported,
               const std::string& printerDefault, std::string_view reason, Shared::LogName logType,
               IppIntegerRange& range, std::int32_t& level)
{
    // Without the supported range the output arguments stay untouched and nothing is logged, so
    // the members keep their initial values, with a level of 0. A default reported on its own is
    // ignored here, although GetBrightnessDefaultOption and GetContrastDefaultOption would still
    // return it.
    if (!DevCapsUtil::ContainsAttributes(attributes, supported)) {
        return;
    }
    // An attribute that is present but yields no range value falls back to a default-constructed
    // range.
    range = DevCapsUtil::FirstOr(DevCapsUtil::GetAttributeValue<IppIntegerRange>(attributes, supported),
                                 IppIntegerRange{});
    level = FirstInteger(attributes, printerDefault);
    Shared::DebugUtil::GetInstance().WriteTextLogs(logType, std::string(kClassName) + ".Instance", reason);
}

void AppendLevel(Platform::Xml::XmlNode parent, const std::string& keyword, const IppIntegerRange& range,
                 std::int32_t level, const SavedSettings* defaultDictionary)
{
    // The keyword goes in twice: as the parameter's name, and to LevelDefault, which works out the
    // default from the saved settings, the bounds and the printer's level.
    FeatureElements::AppendParameterDef(
        parent, {keyword, range.Start, range.End,
                 FeatureElements::LevelDefault(defaultDictionary, keyword, range.Start, range.End, level)});
}

bool IsEmpty(const IppIntegerRange& range)
{
    // Both ends must be 0 for a range to count as not reported: 0..100 and -50..50 are kept, 0..0
    // is dropped.
    return range.Start == 0 && range.End == 0;
}

} // namespace

BrightnessContrast::BrightnessContrast(const Platform::Ipp::IppAttributeMap& attributes,
                                       Shared::LogName logType)
{
    ReadLevel(attributes, IppAttributeName::BrightnessSupported, IppAttributeName::BrightnessDefault,
              "Brightness", logType, _brightnessRange, _brightnessDefaultValue);
    ReadLevel(attributes, IppAttributeName::ContrastSupported, IppAttributeName::ContrastDefault, "Constrast",
              logType, _contrastRange, _contrastDefaultValue);
}

void BrightnessContrast::Update(Platform::Xml::XmlDocument& printDeviceCapabilities,
                                const SavedSettings* defaultDictionary)
{
    const Platform::Xml::XmlNode root = DevCapsUtil::GetFeatureParentNode(printDeviceCapabilities);
    // The two ranges are tested separately, so a printer that reports contrast alone still gets
    // its contrast parameter.
    if (!IsEmpty(_brightnessRange)) {
        SetBrightnessElements(root, defaultDictionary);
    }
    if (!IsEmpty(_contrastRange)) {
        SetContrastElements(root, defaultDictionary);
    }
}

void BrightnessContrast::SetBrightnessElements(Platform::Xml::XmlNode defaultFeatureNode,
                                               const SavedSettings* defaultDictionary) const
{
    AppendLevel(defaultFeatureNode, FeatureName::JOBBRIGHTNESS, _brightnessRange, _brightnessDefaultValue,
                defaultDictionary);
}

void BrightnessContrast::SetContrastElements(Platform::Xml::XmlNode defaultFeatureNode,
                                             const SavedSettings* defaultDictionary) const
{
    AppendLevel(defaultFeatureNode, FeatureName::JOBCONTRAST, _contrastRange, _contrastDefaultValue,
                defaultDictionary);
}

std::int32_t BrightnessContrast::GetBrightnessDefaultOption(const Platform::Ipp::IppAttributeMap& attributes)
{
    return FirstInteger(attributes, IppAttributeName::BrightnessDefault);
}

std::int32_t BrightnessContrast::GetContrastDefaultOption(const Platform::Ipp::IppAttributeMap& attributes)
{
    return FirstInteger(attributes, IppAttributeName::ContrastDefault);
}

std::optional<JobAttribute>
BrightnessContrast::GetBrightnessCustomJobAttribute(Shared::IWorkflowPrintTicket& printTicket)
{
    // The keyword must stay the one SetBrightnessElements writes, or the level chosen in the
    // ticket would not be found.
    return FeatureTicket::MakerParameterJobAttribute(printTicket, FeatureName::JOBBRIGHTNESS,
                                                     IppAttributeName::Brightness, kClassName);
}

std::optional<JobAttribute>
BrightnessContrast::GetContrastCustomJobAttribute(Shared::IWorkflowPrintTicket& printTicket)
{
    return FeatureTicket::MakerParameterJobAttribute(printTicket, FeatureName::JOBCONTRAST,
                                                     IppAttributeName::Contrast, kClassName);
}

} // namespace Tasks
