/*
 * Fills the quality and resolution features from the printer's IPP attributes and works out which
 * resolution a print ticket's quality calls for. The constructor keeps only the values its tables
 * know, and Update writes both features from those lists, sometimes filling the quality feature a
 * second time from the resolutions. The short list in ResolutionToPrintQualityMap ties the two
 * sides together: it is read from resolution to quality when capabilities are written, and from
 * quality to resolution when a ticket is read. The ticket functions are static and rely on the
 * ticket's own options, not on the lists of an instance.
 */
#include "Tasks/Features/PrintQualityResolutionList.h"

#include "Tasks/Features/FeatureTicket.h"
#include "Tasks/Ipp/DevCapsUtil.h"
#include "Tasks/Ipp/FeatureName.h"
#include "Tasks/Ipp/IppAttributeName.h"
#include "Tasks/Ipp/IppToPdcDictionary.h"
#include "Tasks/Ipp/IppToPdcDictionaryExtension.h"
#include "Tasks/Ipp/PrintSchema.h"
#include "Tasks/Ipp/SchemaPrefix.h"
#include "Tasks/Ipp/UseIppAttributes.h"
#include "Tasks/Shared/DebugUtil.h"
#include "Tasks/Workflow/PdlProperty.h"

#include <algorithm>
#include <exception>
#include <string_view>

namespace Tasks {

namespace {

using Platform::Ipp::IppAttributeMap;

constexpr std::string_view kClassName = "PrintQualityResolutionList";
// Serves as the printer's default when it reports none, and as the resolution for a quality value
// that is not in the map.
constexpr ResolutionKey kNormalResolution{600, 600};

// Tests a raw IPP integer before it is cast to the enum. The range check relies on the enum's
// qualities lying between DRAFT and HIGH without gaps.
bool IsPrintQuality(std::int32_t value)
{
    return value >= static_cast<std::int32_t>(PRINTQUALITY::DRAFT) &&
           value <= static_cast<std::int32_t>(PRINTQUALITY::HIGH);
}

std::int32_t PrinterDefaultQuality(const IppAttributeMap& attributes)
{
    const std::int32_t value = DevCapsUtil::FirstOr(
        DevCapsUtil::GetAttributeValue<std::int32_t>(attributes, IppAttributeName::PrintQualityDefault),
        static_cast<std::int32_t>(PRINTQUALITY::NORMAL));
    // A default outside the range is treated like a missing one, so callers can cast the result to
    // PRINTQUALITY without a check of their own.
    return IsPrintQuality(value) ? value : static_cast<std::int32_t>(PRINTQUALITY::NORMAL);
}

FeatureElements::OptionDraft QualityDraft(const std::string& name, bool isDefault)
{
    return {name, PrintSchemaKeywordsNamespace(), isDefault, std::nullopt};
}

} // namespace

PrintQualityResolutionList::PrintQualityResolutionList(const IppAttributeMap& attributes,
                                                       Shared::LogName logType)
{
    const auto qualityTable = IppToPdcDictionary::QualityDictionary();
    const std::int32_t defaultQuality = PrinterDefaultQuality(attributes);
    for (const std::int32_t value :
         DevCapsUtil::GetAttributeValue<std::int32_t>(attributes, IppAttributeName::PrintQualitySupported)) {
        // Must come before the cast below, so that no number outside the enum's range reaches the
        // table or the list.
        if (!IsPrintQuality(value)) {
            continue;
        }
        const auto quality = static_cast<PRINTQUALITY>(value);
        if (const PdcOption* option = qualityTable.Find(quality)) {
            // If the printer's default quality is not among its supported ones, no entry is marked
            // as default here.
            _printQualityItemList.emplace_back(quality,
                                               PrintQualityItem{option->Name, value == defaultQuality});
        }
    }

    // The resolutions of the format the printer's jobs are converted to.
    const std::string& resolutionAttribute =
        PdlProperty::FindDocumentFormat(attributes) == PdlProperty::PwgRaster
            ? IppAttributeName::PwgRasterDocumentResolutionSupported
            : IppAttributeName::PrinterResolutionSupported;
    // The default comes from the same attribute whichever list of resolutions was chosen above. It
    // marks an entry only if both numbers match: with a default of 600 by 600, a 600 by 1200 entry
    // stays unmarked.
    const auto defaults = DevCapsUtil::GetAttributeValue<Platform::Ipp::IppResolution>(
        attributes, IppAttributeName::PrinterResolutionDefault);
    const ResolutionKey defaultResolution =
        defaults.empty() ? kNormalResolution : ResolutionKey{defaults.front().Width, defaults.front().Height};
    const auto resolutionTable = IppToPdcDictionary::ResolutionDictionary();
    for (const auto& resolution :
         DevCapsUtil::GetAttributeValue<Platform::Ipp::IppResolution>(attributes, resolutionAttribute)) {
        const ResolutionKey key{resolution.Width, resolution.Height};
        if (const PdcOption* option = resolutionTable.Find(key)) {
            _resolutionItemList.emplace_back(
                key, ResolutionItem{option->Name, key == defaultResolution, key.first, key.second});
        }
    }
    Shared::DebugUtil& log = Shared::DebugUtil::GetInstance();
    const std::string function = std::string(kClassName) + ".Instance";
    log.WriteTextLogs(logType, function, "PrintQualityList:" + std::to_string(_printQualityItemList.size()));
    log.WriteTextLogs(logType, function, "ResolutionList:" + std::to_string(_resolutionItemList.size()));
}

// Searches run both ways and stop at the first match, so each resolution and each quality may
// appear only once.
std::vector<std::pair<ResolutionKey, PRINTQUALITY>> PrintQualityResolutionList::ResolutionToPrintQualityMap()
{
    return {{{300, 300}, PRINTQUALITY::DRAFT},
            {{600, 600}, PRINTQUALITY::NORMAL},
            {{1200, 1200}, PRINTQUALITY::HIGH}};
}

void PrintQualityResolutionList::Update(Platform::Xml::XmlDocument& printDeviceCapabilities,
                                        const SavedSettings* defaultDictionary)
{
    SetPrintQualityOptionElements(
        FeatureElements::ReplaceStandardFeature(printDeviceCapabilities, FeatureName::PAGEOUTPUTQUALITY),
        defaultDictionary);
    SetResolutionOptionElements(
        FeatureElements::ReplaceStandardFeature(printDeviceCapabilities, FeatureName::PAGERESOLUTION));
    // Has to follow the normal quality step, because it refills the same feature and replaces what
    // that step wrote. The saved quality setting plays no part in this second filling; the default
    // then follows the printer's default resolution.
    if (IsShowResolutionAsPrintQuality()) {
        SubstituteResolutionElements(
            FeatureElements::ReplaceStandardFeature(printDeviceCapabilities, FeatureName::PAGEOUTPUTQUALITY));
    }
}

void PrintQualityResolutionList::SetPrintQualityOptionElements(Platform::Xml::XmlNode feature,
                                                               const SavedSettings* defaultDictionary) const
{
    // Repacks the entries as OptionStandardItem, the form DraftOptions takes. The false argument
    // says that none of the qualities is a maker's own option.
    OptionItemList<PRINTQUALITY> items;
    for (const auto& [quality, item] : _printQualityItemList) {
        items.emplace_back(quality, OptionStandardItem(item.PdcName, false, item.IsDefault, std::nullopt));
    }
    FeatureElements::AppendOptions(
        feature, FeatureElements::DraftOptions<PRINTQUALITY>(
                     items, FeatureElements::SavedSetting(defaultDictionary, FeatureName::PAGEOUTPUTQUALITY),
                     [](const PRINTQUALITY&) { return PrintSchemaKeywordsNamespace(); }));
}

void PrintQualityResolutionList::SetResolutionOptionElements(Platform::Xml::XmlNode feature) const
{
    std::vector<FeatureElements::OptionDraft> drafts;
    for (const auto& [key, item] : _resolutionItemList) {
        if (!item.PdcName.has_value()) {
            continue;
        }
        const std::string& name = *item.PdcName;
        // Resolutions that share an option name become one option, as a feature should not list a
        // name twice. The first keeps its X and Y values, and the option is the default if any of
        // the merged ones is: a plain first and a default second give one default option with the
        // first's numbers.
        const auto same =
            std::find_if(drafts.begin(), drafts.end(), [&](const auto& draft) { return draft.Name == name; });
        if (same != drafts.end()) {
            same->IsDefault = same->IsDefault || item.IsDefault;
            continue;
        }
        // Resolution options are named in the IPP keywords namespace, unlike the quality options,
        // which use the Print Schema keywords.
        FeatureElements::OptionDraft draft{*item.PdcName, IppKeywordsNamespace(), item.IsDefault,
                                           std::nullopt};
        for (const auto& [axis, value] :
             {std::pair{"ResolutionX", item.XResolution}, {"ResolutionY", item.YResolution}}) {
            draft.Children.push_back({PrintSchema::PRINT_TICKET_SCHEMA, SchemaPrefix::PSK + axis,
                                      "ScoredProperty", SchemaPrefix::XSD + "integer",
                                      std::to_string(value)});
        }
        drafts.push_back(std::move(draft));
    }
    FeatureElements::AppendOptions(feature, drafts);
}

void PrintQualityResolutionList::SubstituteResolutionElements(Platform::Xml::XmlNode feature) const
{
    const auto qualityTable = IppToPdcDictionary::QualityDictionary();
    const auto map = ResolutionToPrintQualityMap();
    std::vector<FeatureElements::OptionDraft> drafts;
    for (const auto& [key, item] : _resolutionItemList) {
        const ResolutionKey resolution{item.XResolution, item.YResolution};
        // Both directions must match exactly. If the printer offers 300 by 300, 600 by 600 (its
        // default) and 600 by 1200, the result is the draft and normal options with normal as
        // default; 600 by 1200 stands for no quality and is skipped.
        const auto entry = std::find_if(map.begin(), map.end(),
                                        [&](const auto& candidate) { return candidate.first == resolution; });
        if (entry == map.end()) {
            continue;
        }
        const PdcOption* option = qualityTable.Find(entry->second);
        if (option == nullptr) {
            continue;
        }
        const auto same = std::find_if(drafts.begin(), drafts.end(),
                                       [&](const auto& draft) { return draft.Name == option->Name; });
        // Reached, for example, when the printer lists the same resolution twice. The quality is
        // written once and stays the default if either entry was.
        if (same != drafts.end()) {
            same->IsDefault = same->IsDefault || item.IsDefault;
            continue;
        }
        drafts.push_back(QualityDraft(option->Name, item.IsDefault));
    }
    FeatureElements::AppendOptions(feature, drafts);
}

bool PrintQualityResolutionList::IsShowResolutionAsPrintQuality() const
{
    // Counts the entries the constructor kept, not the values the printer reported. A printer with
    // no known quality does not qualify, since the count must be exactly one.
    return _printQualityItemList.size() == 1 && _resolutionItemList.size() > 1;
}

std::optional<std::string> PrintQualityResolutionList::GetDefaultOption(const IppAttributeMap& attributes)
{
    return IppToPdcDictionaryExtension::ToPdcName(
        IppToPdcDictionary::QualityDictionary(),
        static_cast<PRINTQUALITY>(PrinterDefaultQuality(attributes)));
}

std::vector<std::string>& PrintQualityResolutionList::GetUseIppAttributes(std::vector<std::string>& list)
{
    return AppendUseIppAttributes(
        list, {IppAttributeName::PrintQualitySupported, IppAttributeName::PrintQualityDefault,
               IppAttributeName::PwgRasterDocumentResolutionSupported,
               IppAttributeName::PrinterResolutionSupported, IppAttributeName::PrinterResolutionDefault});
}

bool PrintQualityResolutionList::IsPrintQualityIppAttributeNormalOnly(const IppAttributeMap& attributes)
{
    auto values =
        DevCapsUtil::GetAttributeValue<std::int32_t>(attributes, IppAttributeName::PrintQualitySupported);
    // A printer that reports no quality counts as normal only. The test uses the raw values:
    // normal together with a number the constructor would drop makes two values, and the answer is
    // false.
    if (values.empty()) {
        values.push_back(static_cast<std::int32_t>(PRINTQUALITY::NORMAL));
    }
    return values.size() == 1 && values.front() == static_cast<std::int32_t>(PRINTQUALITY::NORMAL);
}

std::optional<ResolutionKey>
PrintQualityResolutionList::GetResolutionValueFromPrintTicket(const Shared::IPrintTicketOption& option)
{
    try {
        const auto x = option.GetScoredPropertyValue("ResolutionX", PrintSchema::PRINT_TICKET_SCHEMA);
        const auto y = option.GetScoredPropertyValue("ResolutionY", PrintSchema::PRINT_TICKET_SCHEMA);
        // An option without both numbers is no candidate, so the caller simply passes over it.
        if (x == nullptr || y == nullptr) {
            return std::nullopt;
        }
        return ResolutionKey{x->GetValueAsInteger(), y->GetValueAsInteger()};
    } catch (const std::exception& e) {
        // An exception while reading one option is logged and turned into "no value", so the
        // caller can go on with the remaining options.
        FeatureTicket::LogJobAttribute(kClassName, "NoResolutionValue:" + option.Name() + ": " + e.what());
        return std::nullopt;
    }
}

std::vector<std::int32_t> PrintQualityResolutionList::GetResolutionFromPrintQuality(
    PRINTQUALITY printQuality, const std::vector<std::shared_ptr<Shared::IPrintTicketOption>>* options)
{
    const auto map = ResolutionToPrintQualityMap();
    const auto entry = std::find_if(map.begin(), map.end(),
                                    [&](const auto& candidate) { return candidate.second == printQuality; });
    // For a value not in the map the target is 0 by 0. No positive resolution lies below that, so
    // the smallest one offered is chosen at the end.
    const ResolutionKey target = entry == map.end() ? ResolutionKey{0, 0} : entry->first;

    std::vector<ResolutionKey> offered;
    if (options != nullptr) {
        for (const auto& option : *options) {
            if (option == nullptr) {
                continue;
            }
            if (const auto value = GetResolutionValueFromPrintTicket(*option)) {
                offered.push_back(*value);
            }
        }
    }
    if (offered.empty()) {
        // Nothing to choose from: the quality's own resolution.
        const ResolutionKey own = entry == map.end() ? kNormalResolution : target;
        return {own.first, own.second};
    }
    if (std::find(offered.begin(), offered.end(), target) != offered.end()) {
        return {target.first, target.second};
    }
    // Below means strictly smaller in both directions. For high quality (1200 by 1200) with 300 by
    // 300, 600 by 600 and 600 by 1200 offered, the last is left out because its Y is equal, and
    // 600 by 600 is chosen.
    std::vector<ResolutionKey> lower;
    std::copy_if(offered.begin(), offered.end(), std::back_inserter(lower), [&](const ResolutionKey& value) {
        return value.first < target.first && value.second < target.second;
    });
    // Pairs compare by X first and by Y only when X is equal, so 600 by 300 counts as larger than
    // 300 by 600. Draft with only 600 by 600 and 1200 by 1200 offered has nothing lower and gets
    // 600 by 600. The list cannot be empty here, as that case returned earlier.
    const ResolutionKey chosen = lower.empty() ? *std::min_element(offered.begin(), offered.end())
                                               : *std::max_element(lower.begin(), lower.end());
    return {chosen.first, chosen.second};
}

float PrintQualityResolutionList::GetResolutionFromPrintTicket(Shared::IWorkflowPrintTicket& printTicket)
{
    // Normal stands when the ticket has no quality feature or selects nothing in it.
    auto quality = PRINTQUALITY::NORMAL;
    const auto qualityFeature =
        printTicket.GetFeature(FeatureName::PAGEOUTPUTQUALITY, PrintSchema::PRINT_TICKET_SCHEMA);
    if (qualityFeature != nullptr) {
        if (const auto name = FeatureTicket::SelectedOptionName(*qualityFeature)) {
            quality =
                IppToPdcDictionaryExtension::ToIppValue(IppToPdcDictionary::QualityDictionary(), *name, 0);
        }
    }
    const auto resolutionFeature =
        printTicket.GetFeature(FeatureName::PAGERESOLUTION, PrintSchema::PRINT_TICKET_SCHEMA);
    // Holds the option list alive while the raw pointer is in use below. It stays null without a
    // resolution feature, which GetResolutionFromPrintQuality treats as nothing offered.
    std::shared_ptr<const Shared::PrintTicketOptionList> options;
    if (resolutionFeature != nullptr) {
        options = resolutionFeature->Options();
    }
    const auto resolution = GetResolutionFromPrintQuality(quality, options.get());
    // Each return path of GetResolutionFromPrintQuality gives exactly two numbers, so both indexes
    // exist. A result of 600 by 1200 gives 1200.
    return static_cast<float>(std::max(resolution[0], resolution[1]));
}

PRINTQUALITY PrintQualityResolutionList::GetPrintQualityEnumfromPdcName(const std::string& pdcName)
{
    // Compares fixed names, case included, without the quality table. An empty or unknown name
    // ends as NORMAL.
    if (pdcName == "Draft") {
        return PRINTQUALITY::DRAFT;
    }
    if (pdcName == "High") {
        return PRINTQUALITY::HIGH;
    }
    return PRINTQUALITY::NORMAL;
}

} // namespace Tasks
