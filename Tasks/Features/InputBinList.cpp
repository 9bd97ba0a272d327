/*
 * Translates between the printer's "media-source" keywords and the input-bin options of the print
 * capabilities, in both directions. The constructor joins the supported sources with the default
 * source and the loaded papers into a list, which Update writes out as options. The static methods
 * work without that list: they read the attributes passed to them and turn a ticket's selection
 * back into a keyword, or compare the trays with cached capabilities. Both directions rest on the
 * same input-bin table, where keywords may share an option name and are then told apart by
 * version.
 */
#include "Tasks/Features/InputBinList.h"

#include "Platform/Printing/BasePdcGenerator.h"
#include "Tasks/Capabilities/DeviceCapabilities.h"
#include "Tasks/Constraints/MediaAttributeReader.h"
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

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string_view>

namespace Tasks {

namespace {

using Platform::Ipp::IppAttributeMap;

constexpr std::string_view kClassName = "InputBinList";
const std::string kTray1 = "tray-1";
const std::string kAuto = "auto";
// The largest size that still fits the 32-bit arguments of LoadedPaper. In hundredths of a
// millimetre, 214748364 gives 2147483640 and passes, while 214748365 gives 2147483650 and is
// rejected.
constexpr std::int64_t kMaxMicrometres = std::numeric_limits<std::int32_t>::max();

// The "media-source" of the printer's first "media-col-default". Without one,
// "tray-1"; a printer that does not list "tray-1" but lists "auto" takes its
// paper from its automatic source (else no source would be the default, and
// no ticket could be repaired to it).
std::string PrinterDefaultSource(const IppAttributeMap& attributes)
{
    const auto collections =
        DevCapsUtil::GetAttributeValue<IppAttributeMap>(attributes, IppAttributeName::MediaColDefault);
    // Only the first collection is consulted. A source named there is returned as it stands,
    // without being looked up among the supported sources.
    if (!collections.empty()) {
        const auto source =
            DevCapsUtil::GetAttributeValue<std::string>(collections.front(), IppAttributeName::MediaSource);
        if (!source.empty()) {
            return source.front();
        }
    }
    const auto supported =
        DevCapsUtil::GetAttributeValue<std::string>(attributes, IppAttributeName::MediaSourceSupported);
    const auto lists = [&](const std::string& keyword) {
        return std::find(supported.begin(), supported.end(), keyword) != supported.end();
    };
    // The condition is the whole conjunction. A list of "auto" and "main" gives "auto", a list of
    // "auto" and "tray-1" gives "tray-1", and an empty list also gives "tray-1".
    return !lists(kTray1) && lists(kAuto) ? kAuto : kTray1;
}

// The first "media-col-ready" collection whose "media-source" is the keyword.
const IppAttributeMap* ReadyCollection(const std::vector<IppAttributeMap>& ready, const std::string& keyword)
{
    // The result points into the caller's vector, so it is valid only while that vector lives
    // unchanged. Null means that no ready collection names this source.
    for (const IppAttributeMap& collection : ready) {
        // The substitute text gives a collection without "media-source" a value that is not meant
        // to equal a tray keyword, so its paper is not credited to a tray.
        const std::string source = DevCapsUtil::FirstOr(
            DevCapsUtil::GetAttributeValue<std::string>(collection, IppAttributeName::MediaSource),
            std::string("nottray"));
        if (source == keyword) {
            return &collection;
        }
    }
    return nullptr;
}

// The paper of a ready collection ("media-size" in hundredths of a millimetre);
// none when it reports no fixed size. A roll reports its width and length as
// ranges: that is read as no paper of the list (logged), never as a failure.
std::optional<LoadedPaper> ReadyPaper(const IppAttributeMap& collection, const PaperSizeList& paperSizeList,
                                      const std::string& keyword, Shared::LogName logType)
{
    using K = Platform::Ipp::IppAttributeValueKind;
    // The kind is tested before the value is read as a collection, so a "media-size" of another
    // kind simply means that no paper is known.
    if (!MediaAttributeReader::HasKind(collection, IppAttributeName::MediaSize, K::Collection)) {
        return std::nullopt;
    }
    const auto sizes =
        DevCapsUtil::GetAttributeValue<IppAttributeMap>(collection, IppAttributeName::MediaSize);
    if (sizes.empty() || sizes.front().empty()) {
        return std::nullopt;
    }
    const IppAttributeMap& size = sizes.front();
    for (const char* dimension : {"x-dimension", "y-dimension"}) {
        const Platform::Ipp::IppAttributeValue* value = size.find(dimension);
        // The kind has to be settled before FirstInteger is called below. A dimension that is
        // missing altogether passes this test and counts as 0 later.
        if (value != nullptr && value->Kind() != K::Integer) {
            Shared::DebugUtil::GetInstance().WriteTextLogs(
                logType, std::string(kClassName) + ".Instance",
                "media-col-ready of " + keyword + ": " + dimension + " is no fixed size, no loaded paper");
            return std::nullopt;
        }
    }
    // Hundredths of a millimetre become micrometres, so 21000 (210 mm) turns into 210000. The
    // widening to 64 bits comes before the multiplication, so a large reported value cannot
    // overflow before the range test sees it.
    const std::int64_t width =
        std::int64_t{MediaAttributeReader::FirstInteger(size, "x-dimension").value_or(0)} * 10;
    const std::int64_t height =
        std::int64_t{MediaAttributeReader::FirstInteger(size, "y-dimension").value_or(0)} * 10;
    // A size beyond 32 bits in micrometres is no paper of the list.
    if ((width == 0 && height == 0) || width > kMaxMicrometres || height > kMaxMicrometres || width < 0 ||
        height < 0) {
        // Both dimensions must be 0 to be rejected as missing. A single 0 goes on to the paper
        // lookup, whereas one negative or oversized dimension is enough to reject the size.
        return std::nullopt;
    }
    // The range test above makes both casts lossless. The result may still carry no option name,
    // in which case InputBinItem drops it.
    return LoadedPaper(static_cast<std::int32_t>(width), static_cast<std::int32_t>(height), paperSizeList);
}

std::string FeedDirectionName(FEEDDIRECTION direction)
{
    // Every direction other than LongEdgeFirst is written as ShortEdgeFirst, so a new enumerator
    // would need its own case here.
    return direction == FEEDDIRECTION::LongEdgeFirst ? "LongEdgeFirst" : "ShortEdgeFirst";
}

} // namespace

// Takes a snapshot of the trays in the printer's order. Later changes to the attributes are not
// seen, so a new object is needed to reflect them.
InputBinList::InputBinList(const PaperSizeList& paperSizeList, const IppAttributeMap& attributes,
                           Shared::LogName logType)
{
    const auto supported =
        DevCapsUtil::GetAttributeValue<std::string>(attributes, IppAttributeName::MediaSourceSupported);
    const std::string printerDefault = PrinterDefaultSource(attributes);
    const auto ready =
        DevCapsUtil::GetAttributeValue<IppAttributeMap>(attributes, IppAttributeName::MediaColReady);
    const auto table = IppToPdcDictionary::InputBinDictionary();
    for (const std::string& keyword : supported) {
        const PdcOption* option = table.Find(keyword);
        // A source without a table row has no option name to write and is left out, so the list
        // can be shorter than the printer's own.
        if (option == nullptr) {
            continue;
        }
        std::optional<LoadedPaper> loaded;
        // A tray without a ready collection, or whose collection gives no usable size, is still
        // listed, just without a loaded paper.
        if (const IppAttributeMap* collection = ReadyCollection(ready, keyword)) {
            loaded = ReadyPaper(*collection, paperSizeList, keyword, logType);
        }
        _inputBinItemList.emplace_back(
            keyword,
            InputBinItem(option->Name, option->IsVendor, keyword == printerDefault, option->Version, loaded));
    }
    Shared::DebugUtil::GetInstance().WriteTextLogs(logType, std::string(kClassName) + ".Instance",
                                                   std::string(kClassName) + ":" +
                                                       std::to_string(_inputBinItemList.size()));
}

// The feature is written whatever the number of trays, even for one or none. There is no minimum
// count as there is for the finishings.
void InputBinList::Update(Platform::Xml::XmlDocument& printDeviceCapabilities,
                          const SavedSettings* defaultDictionary)
{
    SetOptionElements(
        FeatureElements::ReplaceStandardFeature(printDeviceCapabilities, FeatureName::JOBINPUTBIN),
        defaultDictionary);
}

void InputBinList::SetOptionElements(Platform::Xml::XmlNode feature,
                                     const SavedSettings* defaultDictionary) const
{
    // The drafts are made from plain option items, which have no place for the loaded paper. That
    // is why the paper is added to the finished drafts by name further down.
    OptionItemList<std::string> items;
    for (const auto& [keyword, item] : _inputBinItemList) {
        items.emplace_back(keyword,
                           OptionStandardItem(item.PdcName, item.IsVnd, item.IsDefault, item.PdcNameVersion));
    }
    auto drafts = FeatureElements::DraftOptions<std::string>(
        items, FeatureElements::SavedSetting(defaultDictionary, FeatureName::JOBINPUTBIN),
        &InputBinList::GetInputBinNamespace);
    for (auto& draft : drafts) {
        // Version 0 counts as no version, so it is cleared before the options are written.
        // GetPdcNameVersion likewise returns 0 when it finds no match.
        if (draft.Version == 0) {
            draft.Version.reset();
        }
        // The loaded paper of the first tray of that option name.
        for (const auto& [keyword, item] : _inputBinItemList) {
            // The search ends at the first tray with the draft's name, even when that tray has no
            // paper. If two trays share a name and only the second is loaded, the option therefore
            // gets no paper entries.
            if (item.PdcName != draft.Name) {
                continue;
            }
            if (item.LoadedMediaSize.has_value()) {
                const LoadedPaper& paper = *item.LoadedMediaSize;
                const std::string qname = SchemaPrefix::XSD + "QName";
                // The paper name can be dereferenced because InputBinItem keeps only papers that
                // have one. Its prefix follows the paper's vendor flag, not that of the tray.
                draft.Children.push_back(
                    {PrintSchema::PRINT_TICKET_SCHEMA_V2, SchemaPrefix::PSK_V2 + "MediaSizeLoaded",
                     "ScoredProperty", qname,
                     (paper.IsVnd ? SchemaPrefix::QVPSK : SchemaPrefix::PSK) + *paper.PdcName});
                draft.Children.push_back({PrintSchema::PRINT_TICKET_SCHEMA,
                                          SchemaPrefix::PSK + "FeedDirection", "ScoredProperty", qname,
                                          SchemaPrefix::PSK + FeedDirectionName(paper.FeedDirection)});
            }
            break;
        }
    }
    FeatureElements::AppendOptions(feature, drafts);
}

// Has the signature that DraftOptions expects of its namespace callback, so it decides from the
// keyword alone and uses no object state.
OptionNamespace InputBinList::GetInputBinNamespace(const std::string& keyword)
{
    // Tested before the table, so "auto" stays in the standard namespace whatever its row says.
    if (keyword == "auto") {
        return PrintSchemaKeywordsNamespace();
    }
    // Asked once per option of the printer: the table is built once.
    static const auto table = IppToPdcDictionary::InputBinDictionary();
    if (IppToPdcDictionaryExtension::IsVendor(table, keyword)) {
        return MakerKeywordsNamespace();
    }
    return IppKeywordsNamespace();
}

std::string InputBinList::GetDefaultOption(const IppAttributeMap& attributes)
{
    const auto table = IppToPdcDictionary::InputBinDictionary();
    const PdcOption* option = table.Find(PrinterDefaultSource(attributes));
    // The last resort rests on the table having a row for "tray-1", so that row must be kept.
    return option != nullptr ? option->Name : table.Find(kTray1)->Name;
}

JobAttribute InputBinList::GetCustomJobAttribute(Shared::IWorkflowPrintTicket& printTicket,
                                                 std::int32_t version)
{
    // Stays in force on each path that finds no keyword. Those paths differ only in the reason
    // they log, so the caller always receives a keyword.
    std::string keyword = kTray1;
    const auto feature = printTicket.GetFeature(FeatureName::JOBINPUTBIN, PrintSchema::PRINT_TICKET_SCHEMA);
    if (feature == nullptr) {
        FeatureTicket::LogJobAttribute(kClassName, "NoFeature:" + FeatureName::JOBINPUTBIN);
    } else if (const auto name =
                   DeviceCapabilities::GetPdcOptionName(FeatureTicket::SelectedOptionName(*feature))) {
        // The name alone may fit several keywords, so the version decides which of them is meant.
        const auto found =
            FeatureTicket::FindIppValue(IppToPdcDictionary::InputBinDictionary(), *name, version);
        if (found.has_value()) {
            keyword = *found;
        } else {
            FeatureTicket::LogJobAttribute(kClassName,
                                           "UnknownOption:" + *name + "@" + std::to_string(version));
        }
    } else {
        FeatureTicket::LogJobAttribute(kClassName, "NoSelectedOption:" + FeatureName::JOBINPUTBIN);
    }
    return {IppAttributeName::MediaSource, Platform::Ipp::IppAttributeValue::CreateKeyword(keyword)};
}

std::optional<JobAttribute> InputBinList::GetSupportedJobAttribute(Shared::IWorkflowPrintTicket& printTicket,
                                                                   std::int32_t version,
                                                                   const IppAttributeMap& attributes)
{
    const auto supported =
        DevCapsUtil::GetAttributeValue<std::string>(attributes, IppAttributeName::MediaSourceSupported);
    // The exact keyword is tried first, and the looser match by name follows only when the printer
    // does not list it. A fallback to "tray-1" counts as exact too: a ticket without a selection
    // yields "tray-1" on a printer that lists it.
    JobAttribute attribute = GetCustomJobAttribute(printTicket, version);
    // Taking the first string relies on GetCustomJobAttribute building its value from exactly one
    // keyword.
    const std::string keyword = attribute.second.GetStringArray().front();
    if (std::find(supported.begin(), supported.end(), keyword) != supported.end()) {
        return attribute;
    }
    // The selected name is read again because the attribute above holds only a keyword, which may
    // be the fallback rather than the user's choice. Without a selected name there is nothing to
    // match, and the result is none.
    std::optional<std::string> name;
    if (const auto feature =
            printTicket.GetFeature(FeatureName::JOBINPUTBIN, PrintSchema::PRINT_TICKET_SCHEMA)) {
        name = DeviceCapabilities::GetPdcOptionName(FeatureTicket::SelectedOptionName(*feature));
    }
    if (name.has_value()) {
        const auto table = IppToPdcDictionary::InputBinDictionary();
        // The first fitting source in the printer's order wins. If the ticket selects "Main" and
        // "tray-1" is not listed, a listed "main" is still found through its generic name, even
        // when the table has no row for it.
        for (const std::string& listed : supported) {
            const PdcOption* option = table.Find(listed);
            const std::string generic = DeviceCapabilities::GetCanonicalName(
                Platform::Printing::BasePdcGenerator::InputBinOptionName(listed));
            if ((option != nullptr && option->Name == *name) || generic == *name) {
                return JobAttribute{IppAttributeName::MediaSource,
                                    Platform::Ipp::IppAttributeValue::CreateKeyword(listed)};
            }
        }
    }
    FeatureTicket::LogJobAttribute(kClassName, "NotSupported:" + keyword + " (" + name.value_or("") +
                                                   "), media-source left out");
    return std::nullopt;
}

// Names the top-level attributes that the constructor and the static methods depend on. If one of
// them starts to read another attribute, its name belongs here as well.
std::vector<std::string>& InputBinList::GetUseIppAttributes(std::vector<std::string>& list)
{
    return AppendUseIppAttributes(list,
                                  {IppAttributeName::MediaSourceSupported, IppAttributeName::MediaColDefault,
                                   IppAttributeName::MediaSource, IppAttributeName::MediaColReady});
}

// When several supported keywords share the name, the printer's order decides whose version is
// returned. A result of 0 can also be the version of a matching row, so it does not prove that the
// name is absent.
std::int32_t InputBinList::GetPdcNameVersion(const IppAttributeMap& attributes, const std::string& pdcName)
{
    const auto table = IppToPdcDictionary::InputBinDictionary();
    for (const std::string& keyword :
         DevCapsUtil::GetAttributeValue<std::string>(attributes, IppAttributeName::MediaSourceSupported)) {
        const PdcOption* option = table.Find(keyword);
        if (option != nullptr && option->Name == pdcName) {
            return option->Version;
        }
    }
    return 0;
}

bool InputBinList::IsUpdateCapabilities(const IppAttributeMap& attributes,
                                        const Platform::Xml::XmlDocument& printDeviceCapabilities)
{
    // Without this exit the expected list would be empty, and cached trays could then look like a
    // change although the printer merely did not report its sources.
    if (!DevCapsUtil::ContainsAttributes(attributes, IppAttributeName::MediaSourceSupported)) {
        return false;
    }
    const auto table = IppToPdcDictionary::InputBinDictionary();
    std::vector<std::string> expected;
    for (const std::string& keyword :
         DevCapsUtil::GetAttributeValue<std::string>(attributes, IppAttributeName::MediaSourceSupported)) {
        if (const PdcOption* option = table.Find(keyword)) {
            // Uses the same table filter as the constructor. A source that would never be written
            // as an option thus cannot make the cached capabilities look outdated.
            expected.push_back(option->Name);
        }
    }
    return FeatureElements::OptionNamesDiffer(printDeviceCapabilities, FeatureName::JOBINPUTBIN, expected);
}

} // namespace Tasks
