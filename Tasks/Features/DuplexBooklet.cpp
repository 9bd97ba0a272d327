/*
 * Describes two-sided and booklet printing in the printer's capabilities and reads the user's
 * choices back from a print ticket. The constructor turns the printer's sides keywords into an
 * item list, and Update writes that list as the duplex feature. When duplex is supported, the
 * booklet features and parameters follow, with saved settings taking precedence over the built-in
 * defaults. The ticket methods are static: a missing duplex feature gives a neutral answer, while
 * a missing booklet detail throws std::runtime_error in the methods that depend on it.
 */
#include "Tasks/Features/DuplexBooklet.h"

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
#include "Tasks/Shared/DebugUtil.h"

#include <memory>
#include <stdexcept>

namespace Tasks {

using FeatureElements::PropertyRow;
using Platform::Xml::XmlNode;

namespace {

constexpr std::string_view kClassName = "DuplexBooklet";
// The same keyword serves as parameter name, saved-settings key and ticket lookup, so one constant
// keeps the three equal.
const std::string kBookletDivideSheets = "JobBindBookletDivideSheets";

// The range and texts of the two maker parameters.
struct ParameterRow
{
    // The row holds a reference and not a copy, so the string must live as long as the row; a
    // temporary would not do here.
    const std::string& Keyword;
    std::int32_t MaxValue;
    std::int32_t MinValue;
    const char* UnitType;
};

// The maximum stands before the minimum, as in the struct. Swapping the two would still compile
// and would turn the range of 1 to 15 around.
const ParameterRow kDivideSheetsRow{kBookletDivideSheets, 15, 1, "copies"};
// The upper limit of 203200 microns is 203.2 mm, which is exactly 8 inches at 25400 microns each.
const ParameterRow kOffsetRow{FeatureName::JOBDUPLEXBOOKLETOFFSET, 203200, 0, "microns"};

// Writes one integer parameter from a row. Each entry holds a property's name, the type of its
// value and the value as text. DataType is itself a qualified name, which is why its value carries
// the schema prefix too. The default is written as given, so the callers have to bring it into
// range first.
void AppendParameter(XmlNode parent, const ParameterRow& row, const std::string& defaultValue)
{
    const std::string xsd = SchemaPrefix::XSD;
    FeatureElements::AppendParameterDefinition(
        parent, MakerKeywordsNamespace(), row.Keyword,
        {{"MaxValue", xsd + "integer", std::to_string(row.MaxValue)},
         {"MinValue", xsd + "integer", std::to_string(row.MinValue)},
         {"DataType", xsd + "QName", xsd + "integer"},
         {"UnitType", xsd + "string", row.UnitType},
         {"Multiple", xsd + "integer", "1"},
         {"DefaultValue", xsd + "integer", defaultValue},
         {"Mandatory", xsd + "QName", SchemaPrefix::PSK + "Unconditional"}});
}

// Appends a maker feature whose options do not depend on the printer. The chosen name should be
// one of the names, and neverDefault lists options that are offered without being a candidate for
// the default.
void AppendFixedFeature(XmlNode parent, const std::string& keyword, const std::vector<std::string>& names,
                        const std::string& chosen, const std::vector<std::string>& neverDefault = {})
{
    const XmlNode feature = FeatureElements::AppendMakerFeature(parent, keyword);
    FeatureElements::AppendOptions(
        feature, FeatureElements::FixedOptions(names, MakerKeywordsNamespace(), chosen, neverDefault));
}

std::shared_ptr<Shared::IPrintTicketFeature> DuplexFeature(Shared::IWorkflowPrintTicket& printTicket)
{
    return printTicket.GetFeature(FeatureName::JOBDUPLEXALLDOCUMENT, PrintSchema::PRINT_TICKET_SCHEMA);
}

// The selected option's name of a maker feature the ticket must have.
std::string RequiredSelection(Shared::IWorkflowPrintTicket& printTicket, const std::string& keyword)
{
    // Only the missing feature is an error. A feature without a selected option gives an empty
    // string, which then fails the callers' comparisons and takes their last branch.
    const auto feature = FeatureTicket::MakerFeature(printTicket, keyword);
    if (feature == nullptr) {
        throw std::runtime_error("DuplexBooklet: the ticket has no qvpsk:" + keyword);
    }
    return FeatureTicket::SelectedOptionName(*feature).value_or("");
}

// Throws where RequiredSelection would return an empty string, because no number could stand for a
// missing one without being mistaken for a real setting.
std::int32_t RequiredParameter(Shared::IWorkflowPrintTicket& printTicket, const std::string& keyword)
{
    const std::optional<std::int32_t> value =
        FeatureTicket::MakerParameterValue(printTicket, keyword, kClassName);
    if (!value.has_value()) {
        throw std::runtime_error("DuplexBooklet: the ticket has no integer qvpsk:" + keyword);
    }
    return *value;
}

} // namespace

DuplexBooklet::DuplexBooklet(const Platform::Ipp::IppAttributeMap& attributes, Shared::LogName logType)
    : _isSidesAttributeSupported(IsSidesAttributeSupported(attributes))
{
    const auto table = IppToPdcDictionary::DuplexDictionary();
    // Without a list of supported sides the printer is taken as one-sided, and that single item is
    // the default. The table must have a row for IppDuplexOneSided, since its result is used
    // directly. This path returns before the log entry.
    if (!_isSidesAttributeSupported) {
        const PdcOption* oneSided = table.Find(IppDuplexOneSided);
        _duplexItemList.emplace_back(
            IppDuplexOneSided, OptionStandardItem(oneSided->Name, oneSided->IsVendor, true, std::nullopt));
        return;
    }
    const auto defaults =
        DevCapsUtil::GetAttributeValue<std::string>(attributes, IppAttributeName::SidesDefault);
    // An absent default stays empty instead of becoming an empty text. It then equals none of the
    // keywords below, and no item is marked as default.
    const std::optional<std::string> sidesDefault =
        defaults.empty() ? std::nullopt : std::optional<std::string>(defaults.front());
    for (const std::string& sides :
         DevCapsUtil::GetAttributeValue<std::string>(attributes, IppAttributeName::SidesSupported)) {
        // A keyword without a row in the table is left out, and the others keep the printer's
        // order. If the printer's default is such a keyword, the list ends up without a default.
        if (const PdcOption* option = table.Find(sides)) {
            _duplexItemList.emplace_back(sides, OptionStandardItem(option->Name, option->IsVendor,
                                                                   sides == sidesDefault, std::nullopt));
        }
    }
    Shared::DebugUtil::GetInstance().WriteTextLogs(logType, "DuplexBooklet.Instance",
                                                   "DuplexList:" + std::to_string(_duplexItemList.size()));
}

void DuplexBooklet::Update(Platform::Xml::XmlDocument& printDeviceCapabilities, bool isMmModel,
                           const SavedSettings* defaultDictionary)
{
    // An element already in the document is emptied and used again, so its old options do not stay
    // beside the new ones and the feature does not appear twice.
    const XmlNode existing = FeatureElements::EmptiedElement(
        printDeviceCapabilities, PrintSchemaKeywordsNamespace(), FeatureName::JOBDUPLEXALLDOCUMENT);
    // The node has two meanings, told apart by the flag: the duplex feature itself when it was
    // found, otherwise the parent to which it will be appended.
    SetOptionElements(existing ? existing : DevCapsUtil::GetFeatureParentNode(printDeviceCapabilities),
                      static_cast<bool>(existing), isMmModel, defaultDictionary);
    // The marker comes after the options, once the duplex feature has been written.
    if (!_isSidesAttributeSupported) {
        AddNotSupportedMarkerToPdc(printDeviceCapabilities);
    }
}

void DuplexBooklet::AddNotSupportedMarkerToPdc(Platform::Xml::XmlDocument& printDeviceCapabilities)
{
    DevCapsUtil::AddNotSupportedFeatureOption(printDeviceCapabilities, FeatureName::JOBDUPLEXALLDOCUMENT);
}

void DuplexBooklet::SetOptionElements(XmlNode defaultFeatureNode, bool isDefaultNodeExist, bool isMmModel,
                                      const SavedSettings* defaultDictionary) const
{
    const XmlNode feature =
        isDefaultNodeExist
            ? defaultFeatureNode
            : FeatureElements::AppendFeature(defaultFeatureNode, PrintSchemaKeywordsNamespace(),
                                             FeatureName::JOBDUPLEXALLDOCUMENT);
    FeatureElements::AppendOptions(
        feature, FeatureElements::DraftOptions<std::string>(
                     _duplexItemList, "", [](const std::string&) { return PrintSchemaKeywordsNamespace(); }));
    // A printer without duplex gets only the sides options; none of the booklet features below are
    // written.
    if (!IsSupportDuplex()) {
        return;
    }
    // The parent is looked up again from the document, because defaultFeatureNode may be the
    // duplex feature itself, and the booklet features would then be nested inside it.
    Platform::Xml::XmlDocument document = feature.OwnerDocument();
    const XmlNode root = DevCapsUtil::GetFeatureParentNode(document);
    SetDuplexBooklet(root, defaultDictionary);
    SetDuplexBookletBindType(root, defaultDictionary);
    SetBookletPrintingMethod(root, defaultDictionary);
    SetDivideIntoSetsNumber(root, defaultDictionary);
    SetDuplexBookletOffset(root, defaultDictionary);
    SetDuplexBookletOffsetUnit(root, defaultDictionary, isMmModel);
    SetDuplexBookletOffsetNumber(root, defaultDictionary);
}

// The built-in choice follows the printer's sides default: "None" if that is one-sided, otherwise
// "Duplex". A list without a default therefore gives "Duplex" as well. A saved setting goes first
// in either case.
void DuplexBooklet::SetDuplexBooklet(XmlNode targetFeatureNode, const SavedSettings* defaultDictionary) const
{
    bool oneSidedDefault = false;
    for (const auto& [sides, item] : _duplexItemList) {
        oneSidedDefault = oneSidedDefault || (item.PdcName == "OneSided" && item.IsDefault);
    }
    AppendFixedFeature(targetFeatureNode, FeatureName::JOBDUPLEXBOOKLET, {"None", "Duplex", "Booklet"},
                       FeatureElements::SavedOr(defaultDictionary, FeatureName::JOBDUPLEXBOOKLET,
                                                oneSidedDefault ? "None" : "Duplex"));
}

// The two booklet names are passed a second time as neverDefault, so they stay selectable while
// the default is meant to be one of the four edges. GetTwoSidedType later searches these names for
// the edge words, so renaming one changes the binding it derives.
void DuplexBooklet::SetDuplexBookletBindType(XmlNode targetFeatureNode,
                                             const SavedSettings* defaultDictionary)
{
    AppendFixedFeature(targetFeatureNode, FeatureName::JOBDUPLEXBOOKLETBINDTYPE,
                       {"BindLeft", "BindRight", "BindTop", "BindBottom", "Booklet", "BookletReverseFlip"},
                       FeatureElements::SavedOr(defaultDictionary, FeatureName::JOBDUPLEXBOOKLETBINDTYPE,
                                                GetDuplexBookletBindTypeDefaultOption()),
                       {"Booklet", "BookletReverseFlip"});
}

void DuplexBooklet::SetBookletPrintingMethod(XmlNode targetFeatureNode,
                                             const SavedSettings* defaultDictionary)
{
    AppendFixedFeature(targetFeatureNode, FeatureName::JOBBOOKLETPRINTINGMETHOD,
                       {"AllPagesAtOnce", "DivideIntoSets"},
                       FeatureElements::SavedOr(defaultDictionary, FeatureName::JOBBOOKLETPRINTINGMETHOD,
                                                GetBookletPrintingMethodDefaultOption()));
}

// The limits given to the check are those of the written row, so the default cannot be tested
// against another range than the one the parameter announces. The maximum is passed before the
// minimum.
void DuplexBooklet::SetDivideIntoSetsNumber(XmlNode targetFeatureNode, const SavedSettings* defaultDictionary)
{
    AppendParameter(targetFeatureNode, kDivideSheetsRow,
                    Shared::CheckConfig::GetValidDictValue(
                        defaultDictionary, kBookletDivideSheets, kDivideSheetsRow.MaxValue,
                        kDivideSheetsRow.MinValue, std::to_string(GetDivideIntoSetsNumberOption())));
}

void DuplexBooklet::SetDuplexBookletOffset(XmlNode targetFeatureNode, const SavedSettings* defaultDictionary)
{
    AppendFixedFeature(targetFeatureNode, FeatureName::JOBDUPLEXBOOKLETOFFSETCONTROL, {"Off", "On"},
                       FeatureElements::SavedOr(defaultDictionary, FeatureName::JOBDUPLEXBOOKLETOFFSETCONTROL,
                                                GetDuplexBookletOffsetDefaultOption()));
}

void DuplexBooklet::SetDuplexBookletOffsetUnit(XmlNode targetFeatureNode,
                                               const SavedSettings* defaultDictionary, bool isMmModel)
{
    const std::string saved =
        FeatureElements::SavedSetting(defaultDictionary, FeatureName::JOBDUPLEXBOOKLETOFFSETUNIT);
    // The saved unit decides if there is one, and any saved text other than "UnitMm" then means
    // inches. The model's unit counts only when nothing is saved.
    const bool millimetres = saved.empty() ? isMmModel : saved == "UnitMm";
    AppendFixedFeature(targetFeatureNode, FeatureName::JOBDUPLEXBOOKLETOFFSETUNIT, {"UnitMm", "UnitInch"},
                       millimetres ? "UnitMm" : "UnitInch");
}

// The unit's key goes along with the offset's key because a saved number means little without its
// unit, while the limits of the row are in microns.
void DuplexBooklet::SetDuplexBookletOffsetNumber(XmlNode targetFeatureNode,
                                                 const SavedSettings* defaultDictionary)
{
    AppendParameter(targetFeatureNode, kOffsetRow,
                    Shared::CheckConfig::GetValidDictUnitValue(
                        defaultDictionary, FeatureName::JOBDUPLEXBOOKLETOFFSET,
                        FeatureName::JOBDUPLEXBOOKLETOFFSETUNIT, kOffsetRow.MaxValue, kOffsetRow.MinValue,
                        GetDuplexBookletOffsetNumberDefaultOption()));
}

// Gives no name both when the printer reports no default and when the table has no row for it, so
// callers cannot tell the two cases apart.
std::optional<std::string> DuplexBooklet::GetDefaultOption(const Platform::Ipp::IppAttributeMap& attributes)
{
    const auto defaults =
        DevCapsUtil::GetAttributeValue<std::string>(attributes, IppAttributeName::SidesDefault);
    if (defaults.empty()) {
        return std::nullopt;
    }
    const auto table = IppToPdcDictionary::DuplexDictionary();
    const PdcOption* option = table.Find(defaults.front());
    return option == nullptr ? std::nullopt : std::optional<std::string>(option->Name);
}

// An empty result is unequal to "OneSided", so a printer without a usable sides default gets
// "Duplex", the same outcome as in SetDuplexBooklet.
std::string DuplexBooklet::GetDuplexBookletDefaultOption(const Platform::Ipp::IppAttributeMap& attributes)
{
    return GetDefaultOption(attributes) == "OneSided" ? "None" : "Duplex";
}

// The attributes are copied into a shared pointer of their own, so the callee does not depend on
// the lifetime of the caller's map.
std::string
DuplexBooklet::GetDuplexBookletOffsetUnitDefaultOption(const Platform::Ipp::IppAttributeMap& attributes)
{
    return PaperSizeList::IsMmModelFromAttribute(
               std::make_shared<const Platform::Ipp::IppAttributeMap>(attributes))
               ? "UnitMm"
               : "UnitInch";
}

// Only the presence of the attribute counts here, not its content: a printer that lists nothing
// but one-sided still passes, and its options then come from the list.
bool DuplexBooklet::IsSidesAttributeSupported(const Platform::Ipp::IppAttributeMap& attributes)
{
    return DevCapsUtil::ContainsAttributes(attributes, IppAttributeName::SidesSupported);
}

// The names go into the caller's own list. The constructor reads the two sides attributes, so they
// have to stay among the names given here.
std::vector<std::string>& DuplexBooklet::GetUseIppAttributes(std::vector<std::string>& list)
{
    return AppendUseIppAttributes(list, {IppAttributeName::SidesSupported, IppAttributeName::SidesDefault,
                                         IppAttributeName::PwgRasterDocumentSheetBack,
                                         IppAttributeName::JobPagesPerSetSupported});
}

std::optional<JobAttribute> DuplexBooklet::GetCustomJobAttribute(Shared::IWorkflowPrintTicket& printTicket)
{
    const auto feature = DuplexFeature(printTicket);
    if (feature == nullptr) {
        return std::nullopt;
    }
    // An option that no row names sends nothing rather than an empty keyword.
    const std::optional<std::string> sides =
        FeatureTicket::SelectedIppValue(*feature, IppToPdcDictionary::DuplexDictionary(), kClassName);
    if (!sides.has_value()) {
        return std::nullopt;
    }
    return JobAttribute{IppAttributeName::Sides, Platform::Ipp::IppAttributeValue::CreateKeyword(*sides)};
}

// Tells whether a page must be added to fill the back of the last sheet. This needs PWG raster, an
// odd page count and two-sided output: 5 pages on two sides give true, while 4 pages, or 5 pages
// on one side, give false.
bool DuplexBooklet::IsInsertBlankPage(Shared::IWorkflowPrintTicket& printTicket,
                                      const std::string& documentFormat, std::int32_t spooledPageCount)
{
    const auto feature = DuplexFeature(printTicket);
    if (feature == nullptr) {
        return false;
    }
    const std::string name = FeatureTicket::SelectedOptionName(*feature).value_or("");
    // A name without a row becomes an empty string. That differs from the one-sided keyword, so
    // such an option is treated like two-sided output.
    const std::string sides =
        FeatureTicket::FindIppValue(IppToPdcDictionary::DuplexDictionary(), name, 0).value_or("");
    return documentFormat == "image/pwg-raster" && spooledPageCount % 2 == 1 && sides != IppDuplexOneSided;
}

// A missing feature, a missing selection and an unknown name all end as None, so this method does
// not throw for an incomplete ticket by itself.
Tembrel::TwoSidedBookletOption
DuplexBooklet::GetDuplexBookletOptionType(Shared::IWorkflowPrintTicket& printTicket)
{
    const auto feature = FeatureTicket::MakerFeature(printTicket, FeatureName::JOBDUPLEXBOOKLET);
    const std::string name =
        feature == nullptr ? "" : FeatureTicket::SelectedOptionName(*feature).value_or("");
    if (name == "Duplex") {
        return Tembrel::TwoSidedBookletOption::TwoSided;
    }
    if (name == "Booklet") {
        return Tembrel::TwoSidedBookletOption::Booklet;
    }
    return Tembrel::TwoSidedBookletOption::None;
}

Tembrel::TwoSidedType DuplexBooklet::GetTwoSidedType(Shared::IWorkflowPrintTicket& printTicket,
                                                     Tembrel::TwoSidedBookletOption twoSidedBookletOption,
                                                     const std::string& orientationOption,
                                                     std::int32_t nUpNum)
{
    using Tembrel::TwoSidedType;
    // The bind type is read before the booklet option is looked at, so the ticket must contain
    // this feature even when the option is None.
    const std::string bind = RequiredSelection(printTicket, FeatureName::JOBDUPLEXBOOKLETBINDTYPE);
    // Booklet and None both take this branch. The sheet turns on its short edge, and only the
    // exact name "Booklet" selects left or top; any other name gives right or bottom.
    if (twoSidedBookletOption != Tembrel::TwoSidedBookletOption::TwoSided) {
        return bind == "Booklet" ? TwoSidedType::ShortEdge_LeftOrTop : TwoSidedType::ShortEdge_RightOrBottom;
    }
    // The edge is found as a part of the name, so "BindLeft" matches "Left". "BindBottom" matches
    // none of the three words tested and reaches the last branch, as does any name without an
    // edge.
    const auto has = [&bind](const char* edge) { return bind.find(edge) != std::string::npos; };
    // The binding edge lies on the long side when the sheet and the pages on it
    // stand the same way.
    const bool longEdgeSide =
        (orientationOption == "Portrait" && nUpNum != 2) || (orientationOption == "Landscape" && nUpNum == 2);
    // Portrait with one page per sheet and "BindLeft" gives LongEdge_LeftOrTop. With two pages per
    // sheet the pages lie across the sheet, so the same choice gives ShortEdge_LeftOrTop from the
    // second table.
    if (longEdgeSide) {
        return has("Left")    ? TwoSidedType::LongEdge_LeftOrTop
               : has("Right") ? TwoSidedType::LongEdge_RightOrBottom
               : has("Top")   ? TwoSidedType::ShortEdge_LeftOrTop
                              : TwoSidedType::ShortEdge_RightOrBottom;
    }
    // Here left and right lie on the short edge, and top and bottom on the long one: landscape
    // with one page per sheet and "BindTop" gives LongEdge_LeftOrTop. An orientation other than
    // the two names also ends here.
    return has("Left")    ? TwoSidedType::ShortEdge_LeftOrTop
           : has("Right") ? TwoSidedType::ShortEdge_RightOrBottom
           : has("Top")   ? TwoSidedType::LongEdge_LeftOrTop
                          : TwoSidedType::LongEdge_RightOrBottom;
}

// When the control is "Off" the parameter is not read, so a ticket may leave it out. With any
// other selection it is required, and its number is in microns, the unit that kOffsetRow
// announces.
std::int32_t DuplexBooklet::GetOffset(Shared::IWorkflowPrintTicket& printTicket)
{
    if (RequiredSelection(printTicket, FeatureName::JOBDUPLEXBOOKLETOFFSETCONTROL) == "Off") {
        return 0;
    }
    return RequiredParameter(printTicket, FeatureName::JOBDUPLEXBOOKLETOFFSET);
}

// The value 0 means that the booklet is not divided. It cannot be confused with a number of sheets
// from the announced range, because that begins at 1.
std::int32_t DuplexBooklet::GetDvideCount(Shared::IWorkflowPrintTicket& printTicket)
{
    if (RequiredSelection(printTicket, FeatureName::JOBBOOKLETPRINTINGMETHOD) == "AllPagesAtOnce") {
        return 0;
    }
    return RequiredParameter(printTicket, kBookletDivideSheets);
}

} // namespace Tasks
