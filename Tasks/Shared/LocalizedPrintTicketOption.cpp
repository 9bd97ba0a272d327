/*
 * Gives an entry of an option list its lookup key and its shown text. DisplayName returns the
 * cached text when KeepsDisplayName allows it and otherwise has ComputeDisplayName choose a
 * resource map and key by the feature's name, so reading the text can change the entry. An entry
 * made from a bare string answers Name and DisplayName from that string. Whatever needs the ticket
 * option goes through Wrapped, which throws when there is none.
 */
#include "Tasks/Shared/LocalizedPrintTicketOption.h"

#include <stdexcept>

#include "Platform/Printing/PrintSchemaNamespaces.h"
#include "Platform/Printing/PrintTicketFeature.h"
#include "Platform/Printing/PrintTicketOption.h"
#include "Platform/Printing/PrintTicketValue.h"
#include "Tasks/Capabilities/DeviceCapabilities.h"
#include "Tasks/Ipp/FeatureName.h"
#include "Tasks/Shared/Localization.h"

namespace Tasks::Shared {
namespace {

struct FontStyleRow
{
    std::string_view StyleName;
    FontStyleEnum Style;
    FontWeightEnum Weight;
};

// Matched exactly and with case, so "bold" finds no row. No row gives Oblique.
constexpr FontStyleRow kFontStyleRows[] = {
    {"Regular", FontStyleEnum::Normal, FontWeightEnum::Normal},
    {"Italic", FontStyleEnum::Italic, FontWeightEnum::Normal},
    {"Bold", FontStyleEnum::Normal, FontWeightEnum::Bold},
    {"BoldItalic", FontStyleEnum::Italic, FontWeightEnum::Bold},
};

// Where a feature's option texts come from, and whether they are kept once read.
struct DisplayNameRow
{
    // Both names are references, not copies, so the FeatureName strings must outlive the table.
    const std::string& Feature;
    const std::string& TextMap; // the map the option's text is read from
    bool Cached;
};

// Features whose texts stand in another feature's map: an option of PAGEFITMEDIASIZE is looked up
// under PAGEMEDIASIZE with its own option key. A feature missing here reads its own map and is
// kept, apart from N-up and poster, which are handled by name before the table is searched.
const DisplayNameRow kDisplayNameRows[] = {
    {FeatureName::PAGEFITMEDIASIZE, FeatureName::PAGEMEDIASIZE, true},
    {FeatureName::PAGECUSTOMWATERMARKSETTINGSOTHER, FeatureName::PAGECUSTOMWATERMARKSETTINGSFIRST, true},
    {FeatureName::PAGESELECTEDWATERMARK, FeatureName::PAGECUSTOMWATERMARKSETTINGSFIRST, true},
    {FeatureName::PAGEWATERMARKFONTSTYLE, FeatureName::PAGEFONTSTYLE, false},
};

} // namespace

LocalizedPrintTicketOption::LocalizedPrintTicketOption(FeaturePtr feature, OptionPtr option, bool isInkjet)
    : _isInkjet(isInkjet), m_srcOption(std::move(option)), m_srcFeature(std::move(feature))
{}

LocalizedPrintTicketOption::LocalizedPrintTicketOption(std::string optionString, bool isInkjet)
    : _isInkjet(isInkjet), m_optionString(std::move(optionString))
{}

// The member name serves only the error text, which also quotes the bare string so that the
// failing entry can be found in a log.
Platform::Printing::PrintTicketOption& LocalizedPrintTicketOption::Wrapped(const char* member) const
{
    if (!m_srcOption) {
        throw std::logic_error(std::string("LocalizedPrintTicketOption.") + member + ": the entry \"" +
                               m_optionString.value_or("") + "\" wraps no ticket option");
    }
    return *m_srcOption;
}

std::string LocalizedPrintTicketOption::Name() const
{
    if (m_optionString) {
        return *m_optionString;
    }
    const auto& option = Wrapped("Name");
    // The N-up key is made from the option's display name, which carries the count, not from its
    // own name: "1" gives Normal, "4" gives 4in1. An entry without a feature skips this and uses
    // the option's name.
    if (m_srcFeature && m_srcFeature->Name() == FeatureName::JOBNUPALLDOCUMENTCONTIGUOUSLY) {
        const std::string count = option.DisplayName();
        return count == "1" ? "Normal" : count + "in1";
    }
    return option.Name();
}

bool LocalizedPrintTicketOption::KeepsDisplayName(const std::string& featureName)
{
    if (featureName == FeatureName::JOBNUPALLDOCUMENTCONTIGUOUSLY || featureName == FeatureName::PAGEPOSTER) {
        return false;
    }
    for (const DisplayNameRow& row : kDisplayNameRows) {
        if (featureName == row.Feature) {
            return row.Cached;
        }
    }
    return true;
}

// Works the text out afresh and leaves the cache alone; storing the result is up to DisplayName.
std::string LocalizedPrintTicketOption::ComputeDisplayName() const
{
    const Localization& localization = Localization::GetInstance();
    const auto& option = Wrapped("DisplayName");
    // Without a feature the name is empty, matches none of the special cases and reaches the
    // general lookup with an empty map name.
    const std::string featureName = m_srcFeature ? m_srcFeature->Name() : std::string();
    if (featureName == FeatureName::JOBNUPALLDOCUMENTCONTIGUOUSLY) {
        return localization.LoadStringWithModelType(featureName, option.DisplayName(), _isInkjet);
    }
    if (featureName == FeatureName::PAGEPOSTER) {
        const auto sheets =
            option.GetScoredPropertyValue("SheetsPerPage", Platform::Printing::PrintSchemaNamespaces::PskUri);
        // Checked before the value is used, so that the error names the option instead of a null
        // value being read.
        if (!sheets) {
            throw std::logic_error("LocalizedPrintTicketOption.DisplayName: poster option \"" +
                                   option.Name() + "\" has no psk:SheetsPerPage");
        }
        // The total number of sheets is passed on, not the side length: 4 sheets go in as "4", and
        // Localization takes the square root to show 2.
        return localization.LoadStringWithModelType(featureName, std::to_string(sheets->GetValueAsInteger()),
                                                    _isInkjet);
    }
    // An option name without a capabilities name becomes an empty key, so the lookup still runs
    // and does not throw here.
    const std::string pdcName = DeviceCapabilities::GetPdcOptionName(option.Name()).value_or("");
    for (const DisplayNameRow& row : kDisplayNameRows) {
        if (featureName == row.Feature) {
            return localization.LoadStringWithModelType(row.TextMap, pdcName, _isInkjet);
        }
    }
    std::string text = localization.LoadStringWithModelType(featureName, pdcName, _isInkjet);
    // Relies on Localization returning exactly UndefinedText for a missing text; if that marker
    // changes, this comparison must follow it.
    if (featureName == FeatureName::PAGEMEDIASIZE && text == Localization::UndefinedText) {
        // A size the printer names itself (a label's "om_small-label_29x90mm")
        // has no text of ours: the capabilities' own name of it.
        return option.DisplayName();
    }
    return text;
}

std::string LocalizedPrintTicketOption::DisplayName()
{
    if (m_optionString) {
        // A text given through the setter wins over the bare string; without one, the string is
        // copied into the cache on the first read.
        if (!name) {
            name = *m_optionString;
        }
        return *name;
    }
    // Texts that are read anew each time still leave their text in the cache.
    if (name && KeepsDisplayName(m_srcFeature ? m_srcFeature->Name() : std::string())) {
        return *name;
    }
    // Replaces whatever the cache held. A text set by hand therefore lasts for a feature that
    // keeps its texts, but for N-up, poster or watermark font style the next read overwrites it.
    name = ComputeDisplayName();
    return *name;
}

std::string LocalizedPrintTicketOption::DisplayNameForWarningMessage()
{
    // An absent feature is passed as nullopt, which counts as visible, so bare strings appear in
    // warnings. For a feature named alone, DisplayName is not called and nothing is computed or
    // cached.
    const std::optional<std::string> featureName =
        m_srcFeature ? std::optional<std::string>(m_srcFeature->Name()) : std::nullopt;
    return Localization::IsOptionNameVisibleForWarningMessage(featureName) ? DisplayName() : std::string();
}

std::string LocalizedPrintTicketOption::XmlNamespace() const
{
    return Wrapped("XmlNamespace").XmlNamespace();
}

Platform::Xml::XmlNode LocalizedPrintTicketOption::XmlNode() const
{
    return Wrapped("XmlNode").XmlNode();
}

Platform::Xml::XmlNode LocalizedPrintTicketOption::GetPropertyNode(std::string_view name,
                                                                   std::string_view xmlNamespace) const
{
    return Wrapped("GetPropertyNode").GetPropertyNode(name, xmlNamespace);
}

Platform::Xml::XmlNode LocalizedPrintTicketOption::GetScoredPropertyNode(std::string_view name,
                                                                         std::string_view xmlNamespace) const
{
    return Wrapped("GetScoredPropertyNode").GetScoredPropertyNode(name, xmlNamespace);
}

std::shared_ptr<Platform::Printing::PrintTicketValue>
LocalizedPrintTicketOption::GetPropertyValue(std::string_view name, std::string_view xmlNamespace) const
{
    return Wrapped("GetPropertyValue").GetPropertyValue(name, xmlNamespace);
}

std::shared_ptr<Platform::Printing::PrintTicketValue>
LocalizedPrintTicketOption::GetScoredPropertyValue(std::string_view name, std::string_view xmlNamespace) const
{
    return Wrapped("GetScoredPropertyValue").GetScoredPropertyValue(name, xmlNamespace);
}

// Style and weight are written as a pair, so going from "Italic" to "Bold" also takes the italic
// away.
void LocalizedPrintTicketOption::ChangeFontStyle(std::string_view styleName)
{
    for (const FontStyleRow& row : kFontStyleRows) {
        if (row.StyleName == styleName) {
            FontStyle = row.Style;
            FontWeight = row.Weight;
            return;
        }
    }
}

} // namespace Tasks::Shared
