/*
 * Offers copies and collation in the print device capabilities, and works out the copies and
 * collation keywords that a job sends. The constructor condenses the printer's attributes into a
 * copies pair, a collation list and two flags, and Update writes them into the document. The job
 * functions are static and read the ticket, format and attributes directly, so they do not depend
 * on an instance. Both sides translate between IPP keywords and option names through the same
 * collation dictionary, with uncollated as the common fallback.
 */
#include "Tasks/Features/CopyCollateList.h"

#include "Tasks/Features/FeatureTicket.h"
#include "Tasks/Features/StapleList.h"
#include "Tasks/Ipp/DevCapsUtil.h"
#include "Tasks/Ipp/FeatureName.h"
#include "Tasks/Ipp/IppAttributeName.h"
#include "Tasks/Ipp/IppToPdcDictionary.h"
#include "Tasks/Ipp/IppToPdcDictionaryExtension.h"
#include "Tasks/Ipp/PrintSchema.h"
#include "Tasks/Ipp/SchemaPrefix.h"
#include "Tasks/Ipp/UseIppAttributes.h"
#include "Tasks/Shared/CheckConfig.h"
#include "Tasks/Shared/DebugUtil.h"

#include <stdexcept>
#include <string_view>

namespace Tasks {

namespace {

using Platform::Ipp::IppAttributeMap;
using Platform::Ipp::IppAttributeValue;

constexpr std::string_view kClassName = "CopyCollateList";
// Used as the maximum when the printer reports no copies range, and also when its range is 1..1.
constexpr std::int32_t kUnlimitedCopies = 999;
const std::string kPwgRaster = "image/pwg-raster";
// Serves both to find the old element and to name the new one, so that a rebuild can replace what
// an earlier one wrote.
const std::string kBlankPageRequired = "DocumentInsertBlankPageRequired";

// The lookup result is dereferenced without a test, so the keyword must be in the dictionary.
// Callers pass s_ippCollate, s_ippUnCollate or a keyword they have already found in the table.
std::string CollateName(const std::string& keyword)
{
    return *IppToPdcDictionaryExtension::ToPdcName(IppToPdcDictionary::CollateDictionary(), keyword);
}

// Gives no value both when the ticket lacks the parameter and when the parameter holds none. The
// callers differ in what they make of that: GetCopiesValue throws, ShouldSendJobPagesPerSet counts
// one copy.
std::optional<std::int32_t> TicketCopies(Shared::IWorkflowPrintTicket& printTicket)
{
    const auto initializer = printTicket.GetParameterInitializer(FeatureName::JOBCOPIESALLDOCUMENTS,
                                                                 PrintSchema::PRINT_TICKET_SCHEMA);
    if (initializer == nullptr) {
        return std::nullopt;
    }
    const auto value = initializer->Value();
    if (value == nullptr) {
        return std::nullopt;
    }
    return value->GetValueAsInteger();
}

bool SupportsJobPagesPerSet(const IppAttributeMap& attributes)
{
    return DevCapsUtil::FirstOr(
        DevCapsUtil::GetAttributeValue<bool>(attributes, IppAttributeName::JobPagesPerSetSupported), false);
}

} // namespace

CopyCollateList::CopyCollateList(const IppAttributeMap& attributes, bool isLaserModel,
                                 Shared::LogName logType)
    : CopiesValue(kUnlimitedCopies, 1), _supportJobPagesPerSet(SupportsJobPagesPerSet(attributes)),
      _isMultipleDocumentHandlingAttributeSupported(IsDocumentCollateSupported(attributes))
{
    // Without "copies-supported" the pair keeps its initial (999, 1), and the printer's default
    // copies are not read.
    if (DevCapsUtil::ContainsAttributes(attributes, IppAttributeName::CopiesSupported)) {
        // A printer reporting 1..99 with a default of 2 gives (99, 2). If the attribute is there
        // but yields no range, the fallback 1..1 is turned into a maximum of 999 by the next step.
        const auto range =
            DevCapsUtil::FirstOr(DevCapsUtil::GetAttributeValue<Platform::Ipp::IppIntegerRange>(
                                     attributes, IppAttributeName::CopiesSupported),
                                 Platform::Ipp::IppIntegerRange{1, 1});
        // A printer reporting 1..1 takes copies from the document: no limit of its own.
        const std::int32_t maximum = range.Start == 1 && range.End == 1 ? kUnlimitedCopies : range.End;
        CopiesValue = {maximum, GetCopiesDefaultOption(attributes)};
    }
    const auto table = IppToPdcDictionary::CollateDictionary();
    if (_isMultipleDocumentHandlingAttributeSupported) {
        const std::string printerDefault =
            DevCapsUtil::FirstOr(DevCapsUtil::GetAttributeValue<std::string>(
                                     attributes, IppAttributeName::MultipleDocumentHandlingDefault),
                                 s_ippUnCollate);
        for (const std::string& keyword : DevCapsUtil::GetAttributeValue<std::string>(
                 attributes, IppAttributeName::MultipleDocumentHandlingSupported)) {
            // Keywords that the dictionary lacks are left out of the list. The printer's default
            // is marked when it is among the supported keywords that remain; if it is not, no item
            // is marked here.
            if (const PdcOption* option = table.Find(keyword)) {
                _collateItemList.emplace_back(keyword,
                                              OptionStandardItem(option->Name, option->IsVendor,
                                                                 keyword == printerDefault, std::nullopt));
            }
        }
    } else {
        // A printer that does not report the attribute still gets both options, with exactly one
        // marked: collated for a laser model, uncollated otherwise. Both keywords must be in the
        // dictionary, since the result of Find is used without a test.
        for (const auto& [keyword, isDefault] :
             {std::pair{s_ippCollate, isLaserModel}, {s_ippUnCollate, !isLaserModel}}) {
            const PdcOption* option = table.Find(keyword);
            _collateItemList.emplace_back(
                keyword, OptionStandardItem(option->Name, option->IsVendor, isDefault, std::nullopt));
        }
    }
    Shared::DebugUtil::GetInstance().WriteTextLogs(logType, std::string(kClassName) + ".Instance",
                                                   "CopyCollateList:" +
                                                       std::to_string(_collateItemList.size()));
}

void CopyCollateList::Update(Platform::Xml::XmlDocument& printDeviceCapabilities,
                             const SavedSettings* defaultDictionary)
{
    // This step stays first because it throws when the system's copies parameter is missing; the
    // collation and blank-page parts have not been touched by then.
    const Platform::Xml::XmlNode copies = FeatureElements::RefillSystemFeature(
        printDeviceCapabilities, FeatureName::JOBCOPIESALLDOCUMENTS, std::string(kClassName) + ".Update");
    SetCopiesOptionElements(copies, defaultDictionary);
    SetCollateOptionElements(
        FeatureElements::ReplaceStandardFeature(printDeviceCapabilities, FeatureName::DOCUMENTCOLLATE),
        defaultDictionary);
    SetInsertBlankPageRequiredNode(printDeviceCapabilities.DocumentElement());
    // The two fallback options have already been written at this point; the marker is added
    // afterwards under the same feature name.
    if (!_isMultipleDocumentHandlingAttributeSupported) {
        AddNotSupportedMarkerToPdc(printDeviceCapabilities);
    }
}

void CopyCollateList::SetCopiesOptionElements(Platform::Xml::XmlNode node,
                                              const SavedSettings* defaultDictionary) const
{
    // CopiesValue is a public member read at this moment, so a change made after construction
    // shows up in the written default and maximum.
    const auto [maximum, defaultCopies] = CopiesValue;
    // The limits passed here, the maximum and 1, are the ones written below as MaxValue and
    // MinValue. They must change together, or a saved number could be accepted that the
    // parameter's own range excludes.
    const std::string defaultText = Shared::CheckConfig::GetValidDictValue(
        defaultDictionary, FeatureName::JOBCOPIESALLDOCUMENTS, maximum, 1, std::to_string(defaultCopies));
    const std::string& psf = PrintSchema::PRINT_TICKET_FLAMEWORK;
    const std::string qname = SchemaPrefix::XSD + "QName";
    const std::string integer = SchemaPrefix::XSD + "integer";
    // The rows are appended in this order. For a pair of (99, 2) without a saved setting,
    // DefaultValue is "2", MinValue "1" and MaxValue "99".
    const FeatureElements::TypedChild properties[] = {
        {psf, SchemaPrefix::PSF + "DataType", "Property", qname, integer},
        {psf, SchemaPrefix::PSF + "DefaultValue", "Property", integer, defaultText},
        {psf, SchemaPrefix::PSF + "Mandatory", "Property", qname, SchemaPrefix::PSK + "Unconditional"},
        {psf, SchemaPrefix::PSF + "MinValue", "Property", integer, "1"},
        {psf, SchemaPrefix::PSF + "MaxValue", "Property", integer, std::to_string(maximum)},
        {psf, SchemaPrefix::PSF + "Multiple", "Property", integer, "1"},
        {psf, SchemaPrefix::PSF + "UnitType", "Property", SchemaPrefix::XSD + "string", "copies"},
    };
    for (const auto& property : properties) {
        FeatureElements::AppendTypedChild(node, property);
    }
}

void CopyCollateList::SetCollateOptionElements(Platform::Xml::XmlNode feature,
                                               const SavedSettings* defaultDictionary) const
{
    FeatureElements::AppendOptions(
        feature,
        FeatureElements::DraftOptions<std::string>(
            _collateItemList, FeatureElements::SavedSetting(defaultDictionary, FeatureName::DOCUMENTCOLLATE),
            [](const std::string& keyword) {
                // The namespace is chosen for each keyword: vendor options go under the maker's
                // keywords, standard ones under the Print Schema's.
                return IppToPdcDictionaryExtension::IsVendor(IppToPdcDictionary::CollateDictionary(), keyword)
                           ? MakerKeywordsNamespace()
                           : PrintSchemaKeywordsNamespace();
            }));
}

void CopyCollateList::SetInsertBlankPageRequiredNode(Platform::Xml::XmlNode node) const
{
    // Written once however often the capabilities are rebuilt.
    for (const Platform::Xml::XmlNode& child : node.ChildNodes()) {
        // The match uses the local name and namespace, not the prefix, so a child of the same name
        // from another namespace is left alone.
        if (child.NodeType() == Platform::Xml::XmlNodeType::Element &&
            child.LocalName() == kBlankPageRequired &&
            child.NamespaceUri() == PrintSchema::QVPRINT_TICKET_SCHEMA) {
            node.RemoveChild(child);
        }
    }
    // The value is the inverse of the flag: a printer that takes "job-pages-per-set" gets "false",
    // one that does not gets "true".
    FeatureElements::AppendTypedChild(
        node, {PrintSchema::QVPRINT_TICKET_SCHEMA, SchemaPrefix::QVPSK + kBlankPageRequired, "Property",
               SchemaPrefix::XSD + "string", _supportJobPagesPerSet ? "false" : "true"});
}

void CopyCollateList::AddNotSupportedMarkerToPdc(Platform::Xml::XmlDocument& printDeviceCapabilities)
{
    DevCapsUtil::AddNotSupportedFeatureOption(printDeviceCapabilities, FeatureName::DOCUMENTCOLLATE);
}

std::int32_t CopyCollateList::GetCopiesValue(Shared::IWorkflowPrintTicket& printTicket)
{
    const auto copies = TicketCopies(printTicket);
    if (!copies.has_value()) {
        throw std::runtime_error(
            "CopyCollateList.GetCopiesValue: the print ticket has no JobCopiesAllDocuments value");
    }
    return *copies;
}

std::int32_t CopyCollateList::GetCopiesDefaultOption(const IppAttributeMap& attributes)
{
    return DevCapsUtil::FirstOr(
        DevCapsUtil::GetAttributeValue<std::int32_t>(attributes, IppAttributeName::CopiesDefault), 1);
}

std::string CopyCollateList::GetDefaultOption(const IppAttributeMap& attributes)
{
    const std::string keyword =
        DevCapsUtil::FirstOr(DevCapsUtil::GetAttributeValue<std::string>(
                                 attributes, IppAttributeName::MultipleDocumentHandlingDefault),
                             s_ippUnCollate);
    const auto table = IppToPdcDictionary::CollateDictionary();
    // The keyword is checked against the table first because CollateName needs one that is listed;
    // an unlisted printer default becomes the uncollated option.
    return CollateName(table.Find(keyword) != nullptr ? keyword : s_ippUnCollate);
}

std::vector<std::string>& CopyCollateList::GetUseIppAttributes(std::vector<std::string>& list)
{
    return AppendUseIppAttributes(list, {IppAttributeName::JobPagesPerSetSupported,
                                         IppAttributeName::CopiesSupported,
                                         IppAttributeName::MultipleDocumentHandlingSupported});
}

bool CopyCollateList::IsDocumentCollateSupported(const IppAttributeMap& attributes)
{
    return DevCapsUtil::ContainsAttributes(attributes, IppAttributeName::MultipleDocumentHandlingSupported);
}

std::vector<JobAttribute> CopyCollateList::GetCustomJobAttribute(Shared::IWorkflowPrintTicket& printTicket,
                                                                 const std::string& documentFormat,
                                                                 bool isSecurePrint)
{
    // For PWG raster the ticket is not asked for its copies, so a ticket without a copies value
    // does not throw here. The 1 also steers the choice below: the secure-print branch is skipped,
    // and an unstapled job ends up uncollated.
    const std::int32_t copies = documentFormat == kPwgRaster ? 1 : GetCopiesValue(printTicket);
    std::string name;
    const auto feature =
        printTicket.GetFeature(FeatureName::DOCUMENTCOLLATE, PrintSchema::PRINT_TICKET_SCHEMA);
    // The order of these tests sets the priority. Three copies in secure print are uncollated even
    // when stapled; three stapled copies without secure print are collated. A single stapled copy
    // is collated too, because stapling is tested before the copy count. Three unstapled copies
    // outside secure print follow the ticket if it has the collation feature.
    if (isSecurePrint && copies > 1) {
        name = CollateName(s_ippUnCollate);
    } else if (StapleList::IsStaple(printTicket)) {
        name = CollateName(s_ippCollate);
    } else if (feature == nullptr || copies == 1) {
        name = CollateName(s_ippUnCollate);
    } else {
        name = FeatureTicket::SelectedOptionName(*feature).value_or("");
    }
    // Each branch yields an option name, not a keyword, so this one lookup and its fallback serve
    // them all.
    auto keyword = IppToPdcDictionaryExtension::ToIppValue(IppToPdcDictionary::CollateDictionary(), name, 0);
    if (!keyword.has_value()) {
        // Nothing usable selected: copies are sent one document after another.
        FeatureTicket::LogJobAttribute(kClassName,
                                       "UnknownOption:" + FeatureName::DOCUMENTCOLLATE + "=" + name);
        keyword = s_ippUnCollate;
    }
    // Both attributes are returned even for a single copy.
    return {{IppAttributeName::Copies, IppAttributeValue::CreateInteger(copies)},
            {IppAttributeName::MultipleDocumentHandling, IppAttributeValue::CreateKeyword(*keyword)}};
}

bool CopyCollateList::ShouldSendJobPagesPerSet(const IppAttributeMap& attributes,
                                               Shared::IWorkflowPrintTicket& printTicket,
                                               const std::string& documentFormat)
{
    // A ticket without a copies value counts as one copy, so the answer is false and nothing is
    // thrown.
    const std::int32_t copies = TicketCopies(printTicket).value_or(1);
    const auto feature =
        printTicket.GetFeature(FeatureName::DOCUMENTCOLLATE, PrintSchema::PRINT_TICKET_SCHEMA);
    // An absent selection compares unequal to the collated name, so a feature without a selected
    // option counts as not collated.
    const bool collated =
        feature != nullptr && FeatureTicket::SelectedOptionName(*feature) == CollateName(s_ippCollate);
    // The count comes from the ticket, not from the 1 that GetCustomJobAttribute sends for PWG
    // raster. With three collated copies in that format and a printer that takes the attribute,
    // this returns true while "copies" is sent as 1.
    return collated && copies > 1 && documentFormat == kPwgRaster && SupportsJobPagesPerSet(attributes);
}

} // namespace Tasks
