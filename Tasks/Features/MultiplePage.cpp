/*
 * Writes the N-up, presentation direction, poster, border line and cut-out line features into the
 * device capabilities, and reads a ticket's selections of them back as numbers, flags or names.
 * DeleteNupBaseNode clears existing N-up features out of a node, and the Set methods append the
 * features with their fixed options, preselecting a saved setting or else a fallback. The getters
 * look the selected option up in small fixed tables and return a fallback for what is not listed.
 * The option names are spelled out on both sides, so a name changed in a Set method must change in
 * its getter too.
 */
#include "Tasks/Features/MultiplePage.h"

#include "Tasks/Features/FeatureTicket.h"
#include "Tasks/Ipp/DevCapsUtil.h"
#include "Tasks/Ipp/FeatureName.h"
#include "Tasks/Ipp/IppAttributeName.h"
#include "Tasks/Ipp/PrintSchema.h"
#include "Tasks/Ipp/UseIppAttributes.h"

#include <array>
#include <stdexcept>
#include <string_view>

namespace Tasks {

using Platform::Xml::XmlNode;

namespace {

// GetNUpNum has a row for these counts except 1, so a count added here needs a row there as well.
constexpr std::array kPagesPerSheet = {1, 2, 4, 9, 16, 25};
// The counts are squares because a poster is split into as many rows as columns; GetOneInNxNPages
// gives the side, for example 4 for 16 sheets.
constexpr std::array kSheetsPerPage = {1, 4, 9, 16, 25};
const std::string kSheetsPerPageName = "SheetsPerPage";

OptionNamespace FrameworkNamespace()
{
    return {PrintSchema::PRINT_TICKET_FLAMEWORK, "psf:"};
}

// The selected option's name of the feature, empty when it or its selection is missing.
std::string Selected(const std::shared_ptr<Shared::IPrintTicketFeature>& feature)
{
    // The null test comes first because the feature is dereferenced to ask for its selection.
    // Callers can't tell a missing feature from one without a selection.
    return feature == nullptr ? std::string() : FeatureTicket::SelectedOptionName(*feature).value_or("");
}

// The value of the name in the rows, or the fallback.
template <std::size_t N>
std::int32_t Lookup(const std::string& name,
                    const std::array<std::pair<std::string_view, std::int32_t>, N>& rows,
                    std::int32_t fallback)
{
    // The comparison is exact and case-sensitive, and the first matching row wins.
    for (const auto& [text, value] : rows) {
        if (name == text) {
            return value;
        }
    }
    return fallback;
}

// Appends one feature whose options are a fixed list of names. The keyword is both the feature's
// name and the key of its saved setting, so renaming it also changes which saved setting is found.
// The feature and its options can lie in different namespaces, as for the presentation direction.
void AppendFixed(XmlNode node, const OptionNamespace& featureSpace, const std::string& keyword,
                 const std::vector<std::string>& names, const OptionNamespace& optionSpace,
                 const SavedSettings* defaultDictionary, const std::string& fallback)
{
    const XmlNode feature = FeatureElements::AppendFeature(node, featureSpace, keyword);
    FeatureElements::AppendOptions(
        feature, FeatureElements::FixedOptions(
                     names, optionSpace, FeatureElements::SavedOr(defaultDictionary, keyword, fallback)));
}

} // namespace

// Belongs before SetNUpPrint and SetNUpPresentationDirection: those append features with the same
// names and namespaces, so a later call on the same node would match the new ones too.
void MultiplePage::DeleteNupBaseNode(const Platform::Ipp::IppAttributeMap& attributes,
                                     Platform::Xml::XmlDocument& printDeviceCapabilities,
                                     XmlNode targetFeatureNode) const
{
    // Without N-up support this method removes nothing from the target node; it records the
    // missing support in the document and stops.
    if (!IsNUpAllDocumentsContiguouslySupported(attributes)) {
        AddNotSupportedMarkersToPdc(attributes, printDeviceCapabilities);
        return;
    }
    const std::pair<OptionNamespace, std::string> systems[] = {
        {PrintSchemaKeywordsNamespace(), FeatureName::JOBNUPALLDOCUMENTCONTIGUOUSLY},
        {IppKeywordsNamespace(), FeatureName::JOBNUPPRESENTATIONDIRECTION},
    };
    for (const auto& [space, keyword] : systems) {
        for (const XmlNode& child : targetFeatureNode.ChildNodes()) {
            // Name and namespace must both match, so a feature of the same name in another
            // namespace survives.
            if (child.LocalName() == keyword && child.NamespaceUri() == space.first) {
                targetFeatureNode.RemoveChild(child);
            }
        }
    }
}

void MultiplePage::SetNUpPrint(XmlNode targetFeatureNode, const SavedSettings* defaultDictionary) const
{
    const std::string& keyword = FeatureName::JOBNUPALLDOCUMENTCONTIGUOUSLY;
    // The saved value is compared as text with the page count: "4" preselects the option for 4
    // pages. A saved value outside the list, such as "6", preselects none.
    const std::string chosen = FeatureElements::SavedOr(defaultDictionary, keyword, "1");
    const XmlNode feature =
        FeatureElements::AppendFeature(targetFeatureNode, PrintSchemaKeywordsNamespace(), keyword);
    for (const std::int32_t pages : kPagesPerSheet) {
        // The options share the name "Option", so what distinguishes them is the PagesPerSheet
        // property appended next.
        const XmlNode option = FeatureElements::AppendOption(
            feature, {"Option", FrameworkNamespace(), std::to_string(pages) == chosen, std::nullopt});
        FeatureElements::AppendScoredProperty(option, PrintSchemaKeywordsNamespace(), "PagesPerSheet", pages);
    }
}

void MultiplePage::SetNUpPresentationDirection(XmlNode targetFeatureNode,
                                               const SavedSettings* defaultDictionary) const
{
    // GetPageOrder reads these names back, and its numbers follow their order here: 0 for
    // "RightBottom" up to 3 for "BottomLeft".
    AppendFixed(targetFeatureNode, IppKeywordsNamespace(), FeatureName::JOBNUPPRESENTATIONDIRECTION,
                {"RightBottom", "BottomRight", "LeftBottom", "BottomLeft"}, PrintSchemaKeywordsNamespace(),
                defaultDictionary, GetNUpPresentationDirectionDefaultOption());
}

void MultiplePage::SetPosterPrint(XmlNode targetFeatureNode, const SavedSettings* defaultDictionary) const
{
    const std::string& keyword = FeatureName::PAGEPOSTER;
    const std::string chosen =
        FeatureElements::SavedOr(defaultDictionary, keyword, GetPosterPrintDefaultOption());
    const XmlNode feature =
        FeatureElements::AppendFeature(targetFeatureNode, PrintSchemaKeywordsNamespace(), keyword);
    for (const std::int32_t sheets : kSheetsPerPage) {
        // Builds names such as "SheetsPerPage9", which GetOneInNxNPages looks up literally. The
        // same prefix, without a number, names the scored property that carries the count.
        const std::string name = kSheetsPerPageName + std::to_string(sheets);
        const XmlNode option = FeatureElements::AppendOption(
            feature, {name, MakerKeywordsNamespace(), name == chosen, std::nullopt});
        FeatureElements::AppendScoredProperty(option, PrintSchemaKeywordsNamespace(), kSheetsPerPageName,
                                              sheets);
    }
}

void MultiplePage::SetBorderLine(XmlNode targetFeatureNode, const SavedSettings* defaultDictionary) const
{
    // "None" has no row in GetBorderLine and comes back as its fallback 0.
    AppendFixed(targetFeatureNode, MakerKeywordsNamespace(), FeatureName::PAGEBORDERLINE,
                {"SolidLine", "BreakLine", "None"}, MakerKeywordsNamespace(), defaultDictionary,
                GetBorderLineDefaultOption());
}

void MultiplePage::SetPrintCutoutLine(XmlNode targetFeatureNode, const SavedSettings* defaultDictionary) const
{
    // GetIsCutOutLine compares with "On", so "Off" and a missing selection both read as false.
    AppendFixed(targetFeatureNode, MakerKeywordsNamespace(), FeatureName::PAGEPRINTCUTOUTLINE, {"Off", "On"},
                MakerKeywordsNamespace(), defaultDictionary, GetPrintCutoutLineDefaultOption());
}

// Returns the pages per sheet, or 0 when there is no N-up to apply: a missing feature, no
// selection, an unlisted count or "1", which has no row on purpose of the lookup's fallback.
std::int32_t MultiplePage::GetNUpNum(Shared::IWorkflowPrintTicket& printTicket) const
{
    const auto feature =
        printTicket.GetFeature(FeatureName::JOBNUPALLDOCUMENTCONTIGUOUSLY, PrintSchema::PRINT_TICKET_SCHEMA);
    const auto option = feature == nullptr ? nullptr : feature->GetSelectedOption();
    if (option == nullptr) {
        return 0;
    }
    static constexpr std::array<std::pair<std::string_view, std::int32_t>, 5> rows{
        {{"2", 2}, {"4", 4}, {"9", 9}, {"16", 16}, {"25", 25}}};
    // Looks at the display name, unlike the other getters, because the options written by
    // SetNUpPrint all carry the same name and it could not tell 2 pages from 4.
    return Lookup(option->DisplayName(), rows, 0);
}

std::int32_t MultiplePage::GetOneInNxNPages(Shared::IWorkflowPrintTicket& printTicket) const
{
    // Maps the number of sheets to the side of the square they form: 9 sheets are 3 by 3 and give
    // 3. "SheetsPerPage1" has no row, so it gives 0, like a ticket without a poster.
    static constexpr std::array<std::pair<std::string_view, std::int32_t>, 4> rows{
        {{"SheetsPerPage4", 2}, {"SheetsPerPage9", 3}, {"SheetsPerPage16", 4}, {"SheetsPerPage25", 5}}};
    return Lookup(Selected(printTicket.GetFeature(FeatureName::PAGEPOSTER, PrintSchema::PRINT_TICKET_SCHEMA)),
                  rows, 0);
}

std::int32_t MultiplePage::GetBorderLine(Shared::IWorkflowPrintTicket& printTicket) const
{
    static constexpr std::array<std::pair<std::string_view, std::int32_t>, 2> rows{
        {{"SolidLine", 1}, {"BreakLine", 2}}};
    return Lookup(Selected(FeatureTicket::MakerFeature(printTicket, FeatureName::PAGEBORDERLINE)), rows, 0);
}

std::int32_t MultiplePage::GetPageOrder(Shared::IWorkflowPrintTicket& printTicket) const
{
    static constexpr std::array<std::pair<std::string_view, std::int32_t>, 3> rows{
        {{"RightBottom", 0}, {"BottomRight", 1}, {"LeftBottom", 2}}};
    // "BottomLeft" gets its 3 through the fallback, and so does a ticket that lacks the feature or
    // its selection; a caller can't tell these cases apart.
    return Lookup(Selected(printTicket.GetFeature(FeatureName::JOBNUPPRESENTATIONDIRECTION,
                                                  PrintSchema::PRINT_TICKET_SCHEMA_IPP)),
                  rows, 3);
}

bool MultiplePage::GetIsCutOutLine(Shared::IWorkflowPrintTicket& printTicket) const
{
    return Selected(FeatureTicket::MakerFeature(printTicket, FeatureName::PAGEPRINTCUTOUTLINE)) == "On";
}

std::string MultiplePage::GetNUpDefaultOption(const Platform::Ipp::IppAttributeMap& attributes)
{
    const auto values =
        DevCapsUtil::GetAttributeValue<std::int32_t>(attributes, IppAttributeName::NumberUpDefault);
    // A missing attribute and a default of one page both mean no N-up. A default of 4 gives
    // "4in1", the same form that GetSelectedOptionForValidation builds.
    if (values.empty() || values.front() == 1) {
        return "Normal";
    }
    return std::to_string(values.front()) + "in1";
}

bool MultiplePage::IsNUpAllDocumentsContiguouslySupported(const Platform::Ipp::IppAttributeMap& attributes)
{
    // Tests for the presence of the attribute and does not look at its values.
    return DevCapsUtil::ContainsAttributes(attributes, IppAttributeName::NumberUpSupported);
}

bool MultiplePage::IsNUpPresentationDirectionSupported(const Platform::Ipp::IppAttributeMap& attributes)
{
    return DevCapsUtil::ContainsAttributes(attributes,
                                           IppAttributeName::PresentationDirectionNumberUpSupported);
}

std::vector<std::string>& MultiplePage::GetUseIppAttributes(std::vector<std::string>& list)
{
    return AppendUseIppAttributes(list, {IppAttributeName::NumberUpSupported,
                                         IppAttributeName::PresentationDirectionNumberUpSupported});
}

void MultiplePage::AddNotSupportedMarkersToPdc(const Platform::Ipp::IppAttributeMap& attributes,
                                               Platform::Xml::XmlDocument& printDeviceCapabilities)
{
    // The two features are tested separately, so a printer may get a marker for one, for both or
    // for none. DeleteNupBaseNode comes here when the first test holds, and the second still
    // decides on its own.
    if (!IsNUpAllDocumentsContiguouslySupported(attributes)) {
        DevCapsUtil::AddNotSupportedFeatureOption(printDeviceCapabilities,
                                                  FeatureName::JOBNUPALLDOCUMENTCONTIGUOUSLY);
    }
    if (!IsNUpPresentationDirectionSupported(attributes)) {
        DevCapsUtil::AddNotSupportedFeatureOption(printDeviceCapabilities,
                                                  FeatureName::JOBNUPPRESENTATIONDIRECTION);
    }
}

// Adds the N-up feature and, if the ticket has one, the poster feature to the caller's map, with
// the selected option and a value for validation. The map is changed in place and returned as the
// same reference.
MultiplePage::ValidationOptions& MultiplePage::GetSelectedOptionForValidation(
    Shared::IWorkflowPrintTicket& printTicket,
    const std::shared_ptr<Shared::IPrintTicketFeature>& jobNupFeature, ValidationOptions& ret)
{
    const auto nUp = jobNupFeature == nullptr ? nullptr : jobNupFeature->GetSelectedOption();
    // Checked before the map is touched, so a ticket without a usable N-up selection throws and
    // leaves the caller's entries unchanged.
    if (nUp == nullptr) {
        throw std::invalid_argument(
            "MultiplePage: the ticket's N-up feature is missing or selects no option");
    }
    const std::string pages = nUp->DisplayName();
    const auto poster = printTicket.GetFeature(FeatureName::PAGEPOSTER, PrintSchema::PRINT_TICKET_SCHEMA);
    // A missing poster feature counts as the default poster option, so it can't influence the N-up
    // value below.
    const std::string posterName = poster == nullptr ? GetPosterPrintDefaultOption() : Selected(poster);
    std::string nUpValue = "Normal";
    std::string posterValue = "Normal";
    // N-up wins over a poster: "4" gives "4in1" and leaves the poster at "Normal", even if the
    // ticket selects one. With "1" and a poster other than the default, such as "SheetsPerPage9",
    // both features get that name.
    if (pages != "1") {
        nUpValue = pages + "in1";
    } else if (posterName != GetPosterPrintDefaultOption()) {
        nUpValue = posterName;
        posterValue = posterName;
    }
    // Replaces an entry that the map already holds for this feature, so repeated calls with the
    // same map don't keep an outdated value.
    ret.insert_or_assign(jobNupFeature, std::make_pair(nUp, nUpValue));
    // A null poster must not become a key of the map, so a ticket without the feature adds the
    // N-up entry alone.
    if (poster != nullptr) {
        ret.insert_or_assign(poster, std::make_pair(poster->GetSelectedOption(), posterValue));
    }
    return ret;
}

} // namespace Tasks
