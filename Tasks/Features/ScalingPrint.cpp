/*
 * Writes the page scaling choices into the PDC and reads a ticket's selection back. The writing
 * side adds the scaling feature, the percentage parameter and the list of fit-to-paper sizes,
 * marking defaults from the saved settings where they match. The reading side yields the scaling
 * type, the rate and the target size. The two sides meet in shared names and limits: a size option
 * carries the width and height properties that are read again later, except for the custom size,
 * which is resolved through the user-defined size file held in the caller's YamlContents.
 */
#include "Tasks/Features/ScalingPrint.h"

#include "Tasks/Constraints/PaperSizeList.h"
#include "Tasks/Features/FeatureTicket.h"
#include "Tasks/Ipp/DevCapsUtil.h"
#include "Tasks/Ipp/FeatureName.h"
#include "Tasks/Ipp/IppAttributeName.h"
#include "Tasks/Ipp/IppToPdcDictionary.h"
#include "Tasks/Ipp/PrintSchema.h"
#include "Tasks/Ipp/SchemaPrefix.h"
#include "Tasks/Ipp/UseIppAttributes.h"
#include "Tasks/Shared/CheckConfig.h"
#include "Tasks/Shared/UnitUtil.h"
#include "Tasks/Shared/YamlFileUtil.h"

#include <algorithm>
#include <stdexcept>
#include <string_view>

namespace Tasks {

using Platform::Xml::XmlNode;

namespace {

// These limits are published in the PDC parameter and also bound the rate read from a ticket, so
// both uses change together.
constexpr std::int32_t kScaleMax = 400;
constexpr std::int32_t kScaleMin = 25;
const std::string kCustomMediaSize = "CustomMediaSize";

// Loads the user-defined size file on first use and keeps the result in the caller's map. A result
// without content is kept too, so later calls with the same map do not try the file again. The
// returned reference points into that map and must not outlive the entry.
const std::optional<Shared::UserDefinedSizeYamlFile>& UserSizes(ScalingPrint::YamlContents& yamlContents)
{
    const std::string& file = ScalingPrint::s_userDefinedSizeYamlFileName;
    auto found = yamlContents.find(file);
    if (found == yamlContents.end()) {
        found =
            yamlContents
                .emplace(file, Shared::YamlFileUtil::GetYamlContentFromPath<Shared::UserDefinedSizeYamlFile>(
                                   Shared::LogName::PRINTING, Shared::YamlFileUtil::GetYamlPath(file)))
                .first;
    }
    return found->second;
}

// The option's own width or height, or that of the chosen user-defined size
// for the printer's custom size.
std::int32_t FitToPageSize(const Shared::IPrintTicketOption& option, ScalingPrint::YamlContents& yamlContents,
                           const std::string& printName, bool width)
{
    if (option.Name() != kCustomMediaSize) {
        const std::string property = width ? "MediaSizeWidth" : "MediaSizeHeight";
        const auto value = option.GetScoredPropertyValue(property, PrintSchema::QVPRINT_TICKET_SCHEMA);
        // An ordinary size without its dimension stops the job with an exception, as there is no
        // fallback size to scale to.
        if (value == nullptr) {
            throw std::runtime_error("ScalingPrint: the fit-to-paper option " + option.Name() + " has no " +
                                     property);
        }
        return value->GetValueAsInteger();
    }
    // The custom size takes its dimensions from the user's chosen size and not from the option.
    // The callable lets the lookup decide when to ask for the file, and the shared map spares a
    // second read when width and height are requested in turn.
    const auto size = PaperSizeList::GetFitToPaperUserDefinedSize(
        printName, [&yamlContents] { return UserSizes(yamlContents); });
    return width ? size.first : size.second;
}

// Asks for two signs of custom size support: a name containing "custom_min_" or "custom_max_", and
// a size given as ranges. The two are searched separately and need not belong to the same entry.
bool HasCustomNamesAndRanges(const PaperSizeList& paperSizeList)
{
    const auto& names = paperSizeList.GetPaperSizeNameList();
    const bool customName = std::any_of(names.begin(), names.end(), [](const std::string& name) {
        return name.find("custom_min_") != std::string::npos || name.find("custom_max_") != std::string::npos;
    });
    const auto& sizes = paperSizeList.GetPaperSizeSizeList();
    const bool ranges =
        std::any_of(sizes.begin(), sizes.end(), [](const Platform::Ipp::IppAttributeMap& size) {
            const auto isRange = [&size](std::string_view name) {
                const auto* value = size.find(name);
                return value != nullptr &&
                       value->Kind() == Platform::Ipp::IppAttributeValueKind::RangeOfInteger;
            };
            // Both dimensions of one size must be ranges; a roll-like size with a fixed width and
            // a variable height does not count.
            return isRange("x-dimension") && isRange("y-dimension");
        });
    return customName && ranges;
}

// The dimensions go out as two scored properties in the maker's namespace, under the names that
// FitToPageSize uses to read them back.
void AppendSize(XmlNode feature, const FeatureElements::OptionDraft& draft, std::int64_t width,
                std::int64_t height)
{
    const XmlNode option = FeatureElements::AppendOption(feature, draft);
    FeatureElements::AppendScoredProperty(option, MakerKeywordsNamespace(), "MediaSizeWidth", width);
    FeatureElements::AppendScoredProperty(option, MakerKeywordsNamespace(), "MediaSizeHeight", height);
}

} // namespace

void ScalingPrint::SetScalingPrint(XmlNode targetFeatureNode, const SavedSettings* defaultDictionary) const
{
    // A saved choice takes precedence over the built-in default. If the resulting name matches
    // none of the three options below, no option is marked as default.
    const std::string chosen =
        FeatureElements::SavedOr(defaultDictionary, FeatureName::PAGESCALING, GetScalingPrintDefaultOption());
    const XmlNode feature = FeatureElements::AppendFeature(targetFeatureNode, PrintSchemaKeywordsNamespace(),
                                                           FeatureName::PAGESCALING);
    // "FitToPaper" belongs to the maker's namespace while the other two are standard keywords, so
    // each name is stored together with its namespace.
    const std::pair<const char*, OptionNamespace> options[] = {
        {"None", PrintSchemaKeywordsNamespace()},
        {"FitToPaper", MakerKeywordsNamespace()},
        {"CustomSquare", PrintSchemaKeywordsNamespace()}};
    for (const auto& [name, space] : options) {
        FeatureElements::AppendOption(feature, {name, space, chosen == name, std::nullopt});
    }
}

void ScalingPrint::SetScalingScale(XmlNode targetFeatureNode, const SavedSettings* defaultDictionary) const
{
    const std::string xsd = SchemaPrefix::XSD;
    // The saved rate is passed with the same limits that the definition announces, and the
    // built-in default is supplied as the fallback text.
    FeatureElements::AppendParameterDefinition(
        targetFeatureNode, PrintSchemaKeywordsNamespace(), FeatureName::PAGESCALINGSCALE,
        {{"MaxValue", xsd + "integer", std::to_string(kScaleMax)},
         {"MinValue", xsd + "integer", std::to_string(kScaleMin)},
         {"DataType", xsd + "QName", xsd + "integer"},
         {"UnitType", xsd + "string", "percent"},
         {"Multiple", xsd + "integer", "1"},
         {"DefaultValue", xsd + "integer",
          Shared::CheckConfig::GetValidDictValue(defaultDictionary, FeatureName::PAGESCALINGSCALE, kScaleMax,
                                                 kScaleMin, std::to_string(GetScalingScaleDefaultOption()))},
         {"Mandatory", xsd + "QName", SchemaPrefix::PSK + "Unconditional"}});
}

// Appends the sizes in a fixed order: the printer's own, then the generic custom size, then the
// user-defined ones. The last two groups appear only when custom sizes are supported and a user
// size list exists.
void ScalingPrint::SetFitToPaperSize(XmlNode targetFeatureNode, const PaperSizeList& paperSizeList,
                                     const SavedSettings* defaultDictionary) const
{
    // A saved user-defined size reads "CustomDefinedPaperSize<n>,<title>"; the
    // title may itself hold commas.
    const std::string saved = FeatureElements::SavedSetting(defaultDictionary, FeatureName::PAGEFITMEDIASIZE);
    // Splitting at the first comma keeps later ones in the title:
    // "CustomDefinedPaperSize3,Card,small" gives the head "CustomDefinedPaperSize3" and the
    // compared text "Card,small". Without a comma, substr with npos makes both equal to the whole
    // saved text.
    const std::size_t comma = saved.find(',');
    const std::string head = saved.substr(0, comma);
    const std::string compared = comma == std::string::npos ? saved : saved.substr(comma + 1);

    const auto& printerSizes = paperSizeList.GetPaperSizeItemList();
    bool savedPrinterSize = false;
    // A saved user-defined size is kept out of this search, since its free-form title could equal
    // the name of a printer size.
    if (!PaperSizeList::IsRegistedCustomPaperSize(head) && !saved.empty()) {
        savedPrinterSize = std::any_of(printerSizes.begin(), printerSizes.end(),
                                       [&](const auto& entry) { return entry.second.PdcName == compared; });
    }
    const auto& userSizes = paperSizeList.GetCustomDefinedUserSizeList();
    const bool withUserSizes = paperSizeList.IsCustomMediaSizeSupported() && userSizes.has_value();
    const bool userSelected =
        withUserSizes &&
        std::any_of(userSizes->begin(), userSizes->end(), [&](const auto& u) { return u.Title == compared; });

    const XmlNode feature = FeatureElements::AppendFeature(targetFeatureNode, MakerKeywordsNamespace(),
                                                           FeatureName::PAGEFITMEDIASIZE);
    for (const auto& [key, item] : printerSizes) {
        // A saved printer size replaces the printer's default. Otherwise that default stands
        // unless a user-defined size is selected: with a saved title that matches a user size, no
        // printer size is marked here and the mark is set in the last loop.
        const bool isDefault = savedPrinterSize ? item.PdcName == compared : item.IsDefault && !userSelected;
        AppendSize(feature,
                   {item.PdcName, item.IsVnd ? MakerKeywordsNamespace() : PrintSchemaKeywordsNamespace(),
                    isDefault, std::nullopt},
                   item.Width, item.Height);
    }
    if (!withUserSizes) {
        return;
    }
    if (HasCustomNamesAndRanges(paperSizeList)) {
        const auto& caps = paperSizeList.GetCustomPaperSizeCapsList();
        // Without a caps list the iterator is only a placeholder. The condition below tests
        // has_value() first, so the placeholder is never compared with end().
        const auto pdcItem = caps.has_value() ? std::find_if(caps->begin(), caps->end(),
                                                             [](const auto& c) { return c.IsPdcItem; })
                                              : std::vector<CustomPaperSizeCaps>::const_iterator();
        if (!caps.has_value() || pdcItem == caps->end()) {
            throw std::runtime_error("ScalingPrint: the printer names custom sizes but no custom range "
                                     "describes the PDC's custom size");
        }
        // The generic custom option shows the smallest width and height of the range and is never
        // the default. FitToPageSize does not read these numbers; it recognises the option by its
        // name.
        AppendSize(feature, {kCustomMediaSize, MakerKeywordsNamespace(), false, std::nullopt},
                   pdcItem->Size.WidthMin, pdcItem->Size.HeightMin);
    }
    // The namespace is passed to the option separately, so a name that starts with the prefix
    // loses it first; a name without the prefix is used as it is.
    for (const RegistedCustomDefinedPaperSize& size : *userSizes) {
        // PDCName carries its prefix.
        const std::string name = size.PDCName.rfind(SchemaPrefix::QVPSK, 0) == 0
                                     ? size.PDCName.substr(SchemaPrefix::QVPSK.size())
                                     : size.PDCName;
        // The user's sizes are kept in millimetres and are converted before they are written; each
        // conversion may yield no value.
        const auto width = Shared::UnitUtil::MmToMicrometres(size.WidthMm);
        const auto height = Shared::UnitUtil::MmToMicrometres(size.HeightMm);
        if (!width.has_value() || !height.has_value()) {
            continue; // the paper sizes leave such a size out as well
        }
        AppendSize(feature, {name, MakerKeywordsNamespace(), size.Title == compared, std::nullopt}, *width,
                   *height);
    }
}

void ScalingPrint::AddNotSupportedMarkerToPdc(Platform::Xml::XmlDocument& printDeviceCapabilities,
                                              const Platform::Ipp::IppAttributeMap& attributes) const
{
    // Acts only when the printer lacks the scaling attribute; otherwise the document stays as it
    // is.
    if (!IsPageScalingSupported(attributes)) {
        DevCapsUtil::AddNotSupportedFeatureOption(printDeviceCapabilities, FeatureName::PAGESCALING);
    }
}

Tembrel::ScalingOptionType ScalingPrint::GetScalingOptionType(Shared::IWorkflowPrintTicket& printTicket) const
{
    const auto feature = printTicket.GetFeature(FeatureName::PAGESCALING, PrintSchema::PRINT_TICKET_SCHEMA);
    // A missing feature, a feature without a selected option and an unknown option name all end as
    // None, so such a ticket prints without scaling instead of failing.
    const std::string name =
        feature == nullptr ? "" : FeatureTicket::SelectedOptionName(*feature).value_or("");
    if (name == "FitToPaper") {
        return Tembrel::ScalingOptionType::FitToPaper;
    }
    if (name == "CustomSquare") {
        return Tembrel::ScalingOptionType::CustomSquare;
    }
    return Tembrel::ScalingOptionType::None;
}

// Unlike the scaling type, a missing rate is an error and not replaced by a default. A rate that
// is present is forced into the published limits: 10 becomes 25, 500 becomes 400 and 100 stays
// 100.
std::int32_t ScalingPrint::GetScalingRate(Shared::IWorkflowPrintTicket& printTicket) const
{
    const auto initializer =
        printTicket.GetParameterInitializer(FeatureName::PAGESCALINGSCALE, PrintSchema::PRINT_TICKET_SCHEMA);
    // A missing initializer is folded into a null value, so the single test below covers both
    // cases.
    const auto value = initializer == nullptr ? nullptr : initializer->Value();
    if (value == nullptr) {
        throw std::runtime_error("ScalingPrint: the ticket has no psk:PageScalingScale value");
    }
    // A rate outside the PDC's range would shrink pages to nothing or blow
    // them up past any sheet.
    return std::clamp(value->GetValueAsInteger(), kScaleMin, kScaleMax);
}

// Width and height share one helper. Passing the same yamlContents to both calls lets them work
// from the same loaded user sizes.
std::int32_t ScalingPrint::GetFitToPageWidth(const Shared::IPrintTicketOption& pageFitMediaSizeOption,
                                             YamlContents& yamlContents, const std::string& printName) const
{
    return FitToPageSize(pageFitMediaSizeOption, yamlContents, printName, true);
}

std::int32_t ScalingPrint::GetFitToPageHeight(const Shared::IPrintTicketOption& pageFitMediaSizeOption,
                                              YamlContents& yamlContents, const std::string& printName) const
{
    return FitToPageSize(pageFitMediaSizeOption, yamlContents, printName, false);
}

// A printer that reports no default media is treated as using Letter. A reported media keyword
// that the table does not know gives no value instead of falling back to Letter, so callers must
// handle an empty result.
std::optional<std::string>
ScalingPrint::GetFitToPaperSizeDefaultOption(const Platform::Ipp::IppAttributeMap& attributes)
{
    const std::string media = DevCapsUtil::FirstOr(
        DevCapsUtil::GetAttributeValue<std::string>(attributes, IppAttributeName::MediaDefault),
        std::string("na_letter_8.5x11in"));
    const auto table = IppToPdcDictionary::PaperSizeDictionary();
    const PdcOption* option = table.Find(media);
    return option == nullptr ? std::nullopt : std::optional<std::string>(option->Name);
}

// Only the presence of the attribute counts; its keywords are not examined, so a printer that
// lists nothing but "none" also passes.
bool ScalingPrint::IsPageScalingSupported(const Platform::Ipp::IppAttributeMap& attributes)
{
    return DevCapsUtil::ContainsAttributes(attributes, IppAttributeName::PrintScalingSupported);
}

// Passes on the attribute that IsPageScalingSupported tests, so the two must name the same one.
std::vector<std::string>& ScalingPrint::GetUseIppAttributes(std::vector<std::string>& list)
{
    return AppendUseIppAttributes(list, {IppAttributeName::PrintScalingSupported});
}

} // namespace Tasks
