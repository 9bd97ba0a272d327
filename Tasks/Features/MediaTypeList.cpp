/*
 * Maps media types between the printer's IPP keywords, the options of psk:PageMediaType and the
 * "media-type" attribute of a job, with IppToPdcDictionary::MediaTypeDictionary as the common
 * table. The constructor keeps the supported keywords that the table knows; Update drafts options
 * from them and refills the feature in the device capabilities. The static methods work without an
 * instance: one names the printer's default option, another turns a ticket's selection back into a
 * keyword. Where no media type can be determined, "stationery" stands in.
 */
#include "Tasks/Features/MediaTypeList.h"

#include "Tasks/Features/FeatureTicket.h"
#include "Tasks/Ipp/DevCapsUtil.h"
#include "Tasks/Ipp/FeatureName.h"
#include "Tasks/Ipp/IppAttributeName.h"
#include "Tasks/Ipp/IppToPdcDictionary.h"
#include "Tasks/Ipp/IppToPdcDictionaryExtension.h"
#include "Tasks/Ipp/PrintSchema.h"
#include "Tasks/Ipp/UseIppAttributes.h"
#include "Tasks/Shared/DebugUtil.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string_view>

namespace Tasks {

namespace {

constexpr std::string_view kClassName = "MediaTypeList";

// GetMediaTypeNamespace tests these before it asks the table, so they get the IPP keywords
// namespace whatever the table says about them.
constexpr std::array<std::string_view, 4> kIppKeywordsMediaTypes = {
    "stationery-lightweight",
    "stationery-heavyweight",
    "stationery-colored",
    "stationery-letterhead",
};

// The "media-type" of the printer's first "media-col-default"; "stationery"
// when there is none.
std::string PrinterDefaultMediaType(const Platform::Ipp::IppAttributeMap& attributes)
{
    const auto collections = DevCapsUtil::GetAttributeValue<Platform::Ipp::IppAttributeMap>(
        attributes, IppAttributeName::MediaColDefault);
    // Must come before front(), which is undefined on an empty vector. A collection that lacks
    // "media-type" is handled separately below, with the same result.
    if (collections.empty()) {
        return MediaTypeList::s_stationery;
    }
    return DevCapsUtil::FirstOr(
        DevCapsUtil::GetAttributeValue<std::string>(collections.front(), IppAttributeName::MediaType),
        MediaTypeList::s_stationery);
}

} // namespace

const std::vector<std::string>& MediaTypeList::HagakiMediaTypePdcNameList()
{
    // Built on the first call and shared by later ones, so the returned reference stays valid
    // until the program ends.
    static const std::vector<std::string> names = {
        "QvPlainHagakiAddress",
        "QvPlainHagakiMessage",
        "QvPhotographicMatteCardStockAddress",
        "QvPhotographicMatteCardStockMessage",
        "QvPhotographicGlossyCardStockAddress",
        "QvPhotographicGlossyCardStockMessage",
    };
    return names;
}

// Items keep the order in which the printer reports its keywords. The default is marked by
// comparing keywords, not option names, because several keywords can share one name and just the
// reported one should be marked.
MediaTypeList::MediaTypeList(const Platform::Ipp::IppAttributeMap& attributes, Shared::LogName logType)
    : _logType(logType)
{
    const auto supported =
        DevCapsUtil::GetAttributeValue<std::string>(attributes, IppAttributeName::MediaTypeSupported);
    const std::string printerDefault = PrinterDefaultMediaType(attributes);
    const auto table = IppToPdcDictionary::MediaTypeDictionary();
    _mediaTypeItemList.reserve(supported.size());
    for (const std::string& keyword : supported) {
        // Keywords without a table row are dropped. If the printer's default is one of them, no
        // item is marked as default: with "stationery" and an unknown keyword supported and the
        // unknown one as default, the list holds "stationery" alone, unmarked.
        if (const PdcOption* option = table.Find(keyword)) {
            _mediaTypeItemList.emplace_back(keyword,
                                            OptionStandardItem(option->Name, option->IsVendor,
                                                               keyword == printerDefault, option->Version));
        }
    }
    Shared::DebugUtil::GetInstance().WriteTextLogs(logType, std::string(kClassName) + ".Instance",
                                                   std::string(kClassName) + ":" +
                                                       std::to_string(_mediaTypeItemList.size()));
}

std::vector<FeatureElements::OptionDraft>
MediaTypeList::DraftOptions(const SavedSettings* defaultDictionary) const
{
    // The saved media type is passed along with the printer's items, and GetMediaTypeNamespace
    // supplies the namespace for a keyword.
    auto drafts = FeatureElements::DraftOptions<std::string>(
        _mediaTypeItemList, FeatureElements::SavedSetting(defaultDictionary, FeatureName::PAGEMEDIATYPE),
        &MediaTypeList::GetMediaTypeNamespace);
    // The first keyword of a name (version 0) needs no version property.
    for (auto& draft : drafts) {
        // An empty Version does not compare equal to 0, so drafts without a version stay as they
        // are, and versions such as 1 or 2 keep their number to tell keywords of the same name
        // apart.
        if (draft.Version == 0) {
            draft.Version.reset();
        }
    }
    return drafts;
}

void MediaTypeList::Update(Platform::Xml::XmlDocument& printDeviceCapabilities,
                           const SavedSettings* defaultDictionary)
{
    // Drafted before the feature is looked up, so a printer without known media types returns
    // quietly even if the document has no psk:PageMediaType.
    const auto options = DraftOptions(defaultDictionary);
    if (options.empty()) {
        // Emptying the feature would leave a feature without options.
        Shared::DebugUtil::GetInstance().WriteTextLogs(_logType, std::string(kClassName) + ".Update",
                                                       "NoKnownMediaType");
        return;
    }
    // The XPath query below uses the psk prefix, and these declarations bind it to the print
    // ticket schema's namespace.
    const std::string declarations = "xmlns:psk='" + PrintSchema::PRINT_TICKET_SCHEMA + "' xmlns:psf2='" +
                                     PrintSchema::PRINT_SCHEMA_FLAMEWORK_V2 + "'";
    const Platform::Xml::XmlNode feature =
        DevCapsUtil::GetFeatureBaseNode(printDeviceCapabilities, "//psk:PageMediaType//*", declarations);
    // Without this node there is nowhere to put the options, so the caller gets an exception
    // instead of capabilities that silently lack the printer's media types.
    if (!feature) {
        throw std::runtime_error(
            "MediaTypeList.Update: the device capabilities have no psk:PageMediaType feature "
            "with options to refill");
    }
    SetOptionElements(feature, options);
}

void MediaTypeList::SetOptionElements(Platform::Xml::XmlNode defaultFeatureNode,
                                      const std::vector<FeatureElements::OptionDraft>& options) const
{
    FeatureElements::AppendOptions(defaultFeatureNode, options);
}

std::string MediaTypeList::GetDefaultOption(const Platform::Ipp::IppAttributeMap& attributes)
{
    const auto table = IppToPdcDictionary::MediaTypeDictionary();
    const PdcOption* option = table.Find(PrinterDefaultMediaType(attributes));
    // The second lookup is dereferenced without a test, so the table has to keep its row for
    // "stationery".
    return option != nullptr ? option->Name : table.Find(s_stationery)->Name;
}

JobAttribute MediaTypeList::GetCustomJobAttribute(Shared::IWorkflowPrintTicket& printTicket,
                                                  std::int32_t version)
{
    // Stays in force when the feature is missing, selects nothing or selects an unknown option, so
    // a job gets a "media-type" in those cases too.
    std::string keyword = s_stationery;
    const auto feature = printTicket.GetFeature(FeatureName::PAGEMEDIATYPE, PrintSchema::PRINT_TICKET_SCHEMA);
    if (feature != nullptr) {
        if (const auto name = FeatureTicket::SelectedOptionName(*feature)) {
            // The name alone is ambiguous, so the version takes part in the search. It comes from
            // the caller and is not read from the ticket here.
            const auto found =
                FeatureTicket::FindIppValue(IppToPdcDictionary::MediaTypeDictionary(), *name, version);
            if (found.has_value()) {
                keyword = *found;
            } else {
                // Name and version are both logged, for example "UnknownOption:SomeName@2", since
                // a known name with an unknown version also ends here.
                FeatureTicket::LogJobAttribute(kClassName,
                                               "UnknownOption:" + *name + "@" + std::to_string(version));
            }
        }
    }
    return {IppAttributeName::MediaType, Platform::Ipp::IppAttributeValue::CreateKeyword(keyword)};
}

OptionNamespace MediaTypeList::GetMediaTypeNamespace(const std::string& keyword)
{
    if (std::find(kIppKeywordsMediaTypes.begin(), kIppKeywordsMediaTypes.end(), keyword) !=
        kIppKeywordsMediaTypes.end()) {
        return IppKeywordsNamespace();
    }
    // Asked once per option of the printer: the table is built once.
    static const auto table = IppToPdcDictionary::MediaTypeDictionary();
    if (IppToPdcDictionaryExtension::IsVendor(table, keyword)) {
        return MakerKeywordsNamespace();
    }
    return PrintSchemaKeywordsNamespace();
}

std::vector<std::string>& MediaTypeList::GetUseIppAttributes(std::vector<std::string>& list)
{
    // These are the two attributes the constructor reads: the supported keywords and the
    // collection that holds the default.
    return AppendUseIppAttributes(list,
                                  {IppAttributeName::MediaTypeSupported, IppAttributeName::MediaColDefault});
}

} // namespace Tasks
