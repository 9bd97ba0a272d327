/*
 * Offers the printer's colour modes together with a document type preset, and decides which colour
 * mode a job sends. The constructor reads and sorts the item list, and Update writes both features
 * from it. For a job, GetSendColorModeJobAttribute first turns the ticket into a decision, and
 * GetCustomJobAttribute then turns that decision into an attribute. Reading, ticket lookup and
 * sending share one feature row, so they agree on names and values.
 */
#include "Tasks/Features/ColorModeList.h"

#include "Tasks/Features/MakerOptionFeature.h"
#include "Tasks/Ipp/FeatureName.h"
#include "Tasks/Ipp/IppAttributeName.h"
#include "Tasks/Ipp/IppToPdcDictionary.h"

#include <algorithm>

namespace Tasks {

namespace {

constexpr std::string_view kClassName = "ColorModeList";

const MakerOptionFeatureRow<COLORMODE> kColorModeRow{kClassName,
                                                     IppAttributeName::ColorMode,
                                                     FeatureName::JOBCOLORMODE,
                                                     &IppToPdcDictionary::ColorModeDictionary,
                                                     COLORMODE::Auto,
                                                     COLORMODE::Auto,
                                                     COLORMODE::Auto,
                                                     COLORMODE::Auto};

// The index in this array is the sort rank: None 0, Normal 1, Vivid 2, Auto 3. A mode added to the
// enum but not here gets rank -1 and sorts to the front.
constexpr std::array kDisplayOrder = {COLORMODE::None, COLORMODE::Normal, COLORMODE::Vivid, COLORMODE::Auto};

int DisplayPosition(COLORMODE mode)
{
    const auto found = std::find(kDisplayOrder.begin(), kDisplayOrder.end(), mode);
    return found == kDisplayOrder.end() ? -1 : static_cast<int>(found - kDisplayOrder.begin());
}

ColorModeList::SendDecision Send(COLORMODE mode)
{
    return {true, mode};
}

// The decision from the ticket's own colour mode.
ColorModeList::SendDecision FromColorMode(Shared::IWorkflowPrintTicket& printTicket)
{
    const std::optional<COLORMODE> mode = MakerOptionFeature::SelectedValue(kColorModeRow, printTicket);
    // With the flag false, the Auto in the second place is a filler that GetCustomJobAttribute
    // does not read.
    return mode.has_value() ? Send(*mode) : ColorModeList::SendDecision{false, COLORMODE::Auto};
}

} // namespace

ColorModeList::ColorModeList(const Platform::Ipp::IppAttributeMap& attributes, Shared::LogName logType)
    : _colorModeItemList(MakerOptionFeature::ReadItems(kColorModeRow, attributes, logType))
{
    // Items reported as Auto, Vivid, None have ranks 3, 2, 0 and end up as None, Vivid, Auto. The
    // sort is stable, so modes that share rank -1 keep the order in which they were read.
    std::stable_sort(_colorModeItemList.begin(), _colorModeItemList.end(),
                     [](const auto& a, const auto& b) { return CompareColorMode(a.first, b.first) < 0; });
}

void ColorModeList::Update(Platform::Xml::XmlDocument& printDeviceCapabilities,
                           const SavedSettings* defaultDictionary)
{
    if (_colorModeItemList.empty()) {
        return;
    }
    const Platform::Xml::XmlNode root = DevCapsUtil::GetFeatureParentNode(printDeviceCapabilities);
    SetDocumentTypeElements(root, defaultDictionary);
    SetOptionElements(root, defaultDictionary);
}

void ColorModeList::SetOptionElements(Platform::Xml::XmlNode defaultFeatureNode,
                                      const SavedSettings* defaultDictionary) const
{
    FeatureElements::AppendMakerOptionFeature(defaultFeatureNode, FeatureName::JOBCOLORMODE,
                                              _colorModeItemList, defaultDictionary);
}

void ColorModeList::SetDocumentTypeElements(Platform::Xml::XmlNode defaultFeatureNode,
                                            const SavedSettings* defaultDictionary) const
{
    const Platform::Xml::XmlNode feature =
        FeatureElements::AppendMakerFeature(defaultFeatureNode, FeatureName::JobDocumentType);
    const std::string saved = FeatureElements::SavedSetting(defaultDictionary, FeatureName::JobDocumentType);
    // The saved name counts if it matches a listed option exactly, including case. Saved "Photo"
    // stays chosen, while a name outside the list gives "DocumentPhoto". The choice is thus a
    // member of the list, and exactly one option is marked in the loop below.
    const bool savedListed = std::find(s_documentTypeOptionNames.begin(), s_documentTypeOptionNames.end(),
                                       saved) != s_documentTypeOptionNames.end();
    const std::string& chosen = savedListed ? saved : s_documentTypeDefaultOption;
    std::vector<FeatureElements::OptionDraft> options;
    for (const std::string& name : s_documentTypeOptionNames) {
        options.push_back({name, MakerKeywordsNamespace(), name == chosen, std::nullopt});
    }
    FeatureElements::AppendOptions(feature, options);
}

int ColorModeList::CompareColorMode(COLORMODE x, COLORMODE y)
{
    const int a = DisplayPosition(x);
    const int b = DisplayPosition(y);
    // Vivid against Auto compares 2 with 3 and gives -1. Two different modes outside the display
    // order both have -1 and compare as equal.
    return a < b ? -1 : (a > b ? 1 : 0);
}

std::optional<std::string> ColorModeList::GetDefaultOption(const Platform::Ipp::IppAttributeMap& attributes)
{
    return MakerOptionFeature::GetDefaultOption(kColorModeRow, attributes);
}

ColorModeList::SendDecision
ColorModeList::GetSendColorModeJobAttribute(Shared::IWorkflowPrintTicket& printTicket)
{
    const auto documentType = FeatureTicket::MakerFeature(printTicket, FeatureName::JobDocumentType);
    // A ticket without the document type feature is treated like "Custom": its own colour mode
    // decides.
    if (documentType == nullptr) {
        return FromColorMode(printTicket);
    }
    // A feature that is present but has no selected option becomes an empty name and reaches the
    // final return, so Auto is sent. That differs from a missing feature, which uses the ticket's
    // colour mode.
    const std::string name = FeatureTicket::SelectedOptionName(*documentType).value_or("");
    if (name == "Document") {
        return Send(COLORMODE::Normal);
    }
    if (name == "Photo") {
        return Send(COLORMODE::Vivid);
    }
    if (name == "Custom") {
        return FromColorMode(printTicket);
    }
    // "DocumentPhoto" has no branch of its own and ends here, as does a name not tested above.
    return Send(COLORMODE::Auto);
}

std::optional<JobAttribute> ColorModeList::GetCustomJobAttribute(const SendDecision& colorMode)
{
    if (!colorMode.first) {
        return std::nullopt;
    }
    return MakerOptionFeature::EnumJobAttribute(kColorModeRow, colorMode.second);
}

} // namespace Tasks
