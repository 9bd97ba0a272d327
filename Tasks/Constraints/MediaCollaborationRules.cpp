// The media rules: which combinations of paper size, media type, input bin and
// borderless printing the printer's media-col-database rules out, and their
// psf2:InvalidCombination elements in the PDC.

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "Platform/Printing/BasePdcGenerator.h"
#include "Tasks/Capabilities/DeviceCapabilities.h"
#include "Tasks/Constraints/MediaAttributeReader.h"
#include "Tasks/Constraints/MediaCollaboration.h"
#include "Tasks/Constraints/MediaCollaborationDetail.h"
#include "Tasks/Ipp/DevCapsUtil.h"
#include "Tasks/Ipp/IppAttributeName.h"
#include "Tasks/Ipp/IppToPdcDictionary.h"
#include "Tasks/Ipp/IppToPdcDictionaryExtension.h"
#include "Tasks/Ipp/PrintSchema.h"

namespace Tasks {

namespace {

using Platform::Ipp::IppAttributeMap;

// Prefixes the log context of the attribute reads made for the rules.
constexpr std::string_view kFunction = "MediaCollaboration.GetInvalidCollaborationList";
const std::string kPageMediaSize = "psk:PageMediaSize";
const std::string kPageMediaType = "psk:PageMediaType";
const std::string kJobInputBin = "psk:JobInputBin";
const std::string kPageBorderless = "psk:PageBorderless";
const std::string kBorderless = "psk:Borderless";
const std::string kAutoSelect = "psk:AutoSelect";

// Media types that a laser printer takes from every tray, whatever its
// database says.
constexpr std::array<std::string_view, 4> kAlwaysValidLaserMediaTypes = {
    "ns0000:Thin", "ns0000:Colored", "ns0000:Letterhead", "qvpsk:QvRecycled"};

// The attribute's keywords as PDC names with prefix; keywords without an
// option are dropped.
template <typename Table>
std::vector<std::string> ConvertedNames(const IppAttributeMap* attributes, const std::string& attribute,
                                        const Table& table, const std::optional<std::string>& tableName,
                                        Shared::LogName logName)
{
    // Names keep the order of the printer's keywords, and nothing is merged here: two keywords
    // that map to one option put that name in the list twice.
    std::vector<std::string> names;
    for (const std::string& keyword :
         MediaAttributeReader::ReadValues<std::string>(attributes, attribute, logName, kFunction)) {
        std::optional<std::string> name =
            IppToPdcDictionaryExtension::ToPdcNameWithPrefix(table, keyword, tableName);
        if (name.has_value()) {
            names.push_back(std::move(*name));
        }
    }
    return names;
}

template <typename T> bool Contains(const std::vector<T>& list, const T& value)
{
    return std::find(list.begin(), list.end(), value) != list.end();
}

// The hagaki check wants a name without its prefix, while the lists here hold prefixed names, so
// the name goes through GetCanonicalName first.
bool IsHagaki(const std::optional<std::string>& mediaType)
{
    return MediaCollaborationDetail::IsHagakiMediaType(DeviceCapabilities::GetCanonicalName(mediaType));
}

// The flags that decide which media types are exempt from the rules.
struct RuleFlags
{
    // Not read from the printer: GetInvalidCollaborationList sets it to the opposite of
    // IsSupportBorderless(), so a printer without borderless printing counts as a laser printer.
    bool isLaser;
    bool isConstraintsAttribtueExist;
    // True when at least one type of the converted media-type-supported list is a hagaki type. It
    // is about what the printer lists, whereas the next flag is about what its database holds.
    bool isMediaTypeSupportedHagaki;
    bool isMediaColHagakiMediaTypeExist;

    // A laser printer takes these types from any tray.
    bool isAlwaysValidPaperType(const std::string& mediaType) const
    {
        // Compares whole names, prefix included, so the argument must be a name as ConvertedNames
        // returns it.
        return isLaser && std::find(kAlwaysValidLaserMediaTypes.begin(), kAlwaysValidLaserMediaTypes.end(),
                                    mediaType) != kAlwaysValidLaserMediaTypes.end();
    }

    // An inkjet printer that lists hagaki types but neither has them in its
    // database nor sends constraints takes hagaki from the first tray.
    bool isNotInvalidHagakiTray1(const std::string& mediaType, const std::string& inputBin) const
    {
        // Every condition has to hold. A hagaki type in Tray1 of an inkjet printer stops being
        // exempt as soon as the database has a hagaki type or constraints were sent, because those
        // then decide.
        return !isLaser && IsHagaki(mediaType) && DeviceCapabilities::GetCanonicalName(inputBin) == "Tray1" &&
               isMediaTypeSupportedHagaki && !isConstraintsAttribtueExist && !isMediaColHagakiMediaTypeExist;
    }

    // Asked twice for each tray: once before a type is ruled out for the whole tray, and again
    // before it is ruled out together with one size. Both places need it, or an exempt type would
    // still be blocked size by size.
    bool IsExempt(const std::string& mediaType, const std::string& inputBin) const
    {
        return isAlwaysValidPaperType(mediaType) || isNotInvalidHagakiTray1(mediaType, inputBin);
    }
};

// Entries without a media type are dropped. If a tray has only such entries the result is empty,
// which the caller takes as no statement about types rather than as all types being invalid.
std::vector<std::string> WithoutNone(const std::vector<std::optional<std::string>>& values)
{
    std::vector<std::string> present;
    for (const auto& value : values) {
        if (value.has_value()) {
            present.push_back(*value);
        }
    }
    return present;
}

// The sizes the paper-size list offers on a printer without a media database:
// those of the base capabilities, whose tray the printer does not tell. Every
// named tray takes them; without this, no size would lie in any named tray.
std::vector<std::string> SizesOfEveryTray(const IppAttributeMap& attributes)
{
    const auto table = IppToPdcDictionary::PaperSizeDictionary();
    // The notes are required by the call but not used here.
    std::vector<std::string> notes;
    std::vector<std::string> sizes;
    for (const Platform::Printing::BasePaperSize& size :
         Platform::Printing::BasePdcGenerator::PaperSizes(attributes, notes)) {
        // The names must carry the prefix, because they are compared with the prefixed names that
        // ConvertedNames gives for media-supported.
        if (std::optional<std::string> name = IppToPdcDictionaryExtension::ToPdcNameWithPrefix(table, size.keyword)) {
            sizes.push_back(std::move(*name));
        }
    }
    return sizes;
}

} // namespace

// Adds rules from the general to the specific: size with borderless, then for each tray size with
// tray, type with tray, and finally size with type and tray. A three-part rule is made only for a
// size and a type that the tray's two-part rules have not already excluded, so no combination is
// blocked twice by the same tray.
std::vector<MediaCollaboration::Combination>
MediaCollaboration::GetInvalidCollaborationList(bool isConstraintsBorderless,
                                                bool isConstraintsAttributeExist) const
{
    const IppAttributeMap* attributes = _attributes.get();
    const std::vector<std::string> paperSizes =
        ConvertedNames(attributes, IppAttributeName::MediaSupported,
                       IppToPdcDictionary::PaperSizeDictionary(), std::nullopt, _logName);
    const std::vector<std::string> mediaTypes = ConvertedNames(
        attributes, IppAttributeName::MediaTypeSupported, IppToPdcDictionary::MediaTypeDictionary(),
        std::string("MediaTypeDictionary"), _logName);
    std::vector<std::string> inputBins =
        ConvertedNames(attributes, IppAttributeName::MediaSourceSupported,
                       IppToPdcDictionary::InputBinDictionary(), std::string("InputBinDictionary"), _logName);
    // Automatic selection stands for no particular tray, so it gets no tray rules. It has to go
    // before the loop below, which would otherwise look up valid sizes for it.
    std::erase(inputBins, kAutoSelect);

    std::vector<Combination> rules;
    const bool supportBorderless = IsSupportBorderless();
    if (!isConstraintsBorderless && supportBorderless) {
        for (const std::string& size : GetInValidPaperSizeListWithBorderless()) {
            rules.push_back({{kPageMediaSize, size}, {kPageBorderless, kBorderless}});
        }
    }

    // The four flags are set by position and are all bool, so a changed order would still compile
    // and quietly exempt the wrong types.
    const RuleFlags flags{!supportBorderless, isConstraintsAttributeExist,
                          std::any_of(mediaTypes.begin(), mediaTypes.end(),
                                      [](const std::string& type) { return IsHagaki(type); }),
                          _isMediaColHagakiMediaTypeExist};

    const bool hasDatabase =
        attributes != nullptr && DevCapsUtil::ContainsAttributes(attributes, IppAttributeName::MediaColDatabase);
    // Worked out once, since the list is the same for every tray. It stays empty when there is a
    // database or when there are no attributes at all; the loop then asks
    // GetValidPaperSizeListWithInputBin for each tray instead.
    const std::vector<std::string> everyTray =
        hasDatabase || attributes == nullptr ? std::vector<std::string>() : SizesOfEveryTray(*attributes);
    for (const std::string& bin : inputBins) {
        const std::vector<std::string> validPaperSize =
            hasDatabase || attributes == nullptr ? GetValidPaperSizeListWithInputBin(bin) : everyTray;
        std::vector<std::string> invalidPaperSize;
        for (const std::string& size : paperSizes) {
            // If the printer lists A4 and A3 and this tray takes only A4, the result is one rule
            // of A3 with this tray. An empty name is no option and gets no rule.
            if (!size.empty() && !Contains(validPaperSize, size)) {
                invalidPaperSize.push_back(size);
                rules.push_back({{kPageMediaSize, size}, {kJobInputBin, bin}});
            }
        }

        const std::vector<std::string> validMediaType = WithoutNone(GetValidMediaTypeListWithInputBin(bin));
        // Without a named type for this tray there is nothing to judge types by, so both the type
        // rules and the three-part rules are skipped. The size rules added above stay.
        if (validMediaType.empty()) {
            continue;
        }
        std::vector<std::string> invalidMediaType;
        for (const std::string& type : mediaTypes) {
            if (!flags.IsExempt(type, bin) && !Contains(validMediaType, type)) {
                invalidMediaType.push_back(type);
                rules.push_back({{kPageMediaType, type}, {kJobInputBin, bin}});
            }
        }

        // The distinct size and type pairs the database has for this tray. A pair without a type
        // stands for any type with that size.
        std::vector<std::pair<std::string, std::optional<std::string>>> validMediaCollaboration;
        for (const MediaCollaborationItem& item : _mediaColDatabase) {
            std::pair<std::string, std::optional<std::string>> pair{item.PaperSize, item.MediaType};
            // An entry without an input bin never equals a named tray and so counts for none. The
            // lookup comes before the move, while the pair still has its strings.
            if (item.InputBin == bin && !Contains(validMediaCollaboration, pair)) {
                validMediaCollaboration.push_back(std::move(pair));
            }
        }
        // Size and type may each be fine in the tray but not together. With the entries A4 with
        // Plain and A5 with Thick, both sizes and both types pass the checks above, and this loop
        // then rules out A4 with Thick and A5 with Plain.
        for (const std::string& size : paperSizes) {
            if (Contains(invalidPaperSize, size)) {
                continue;
            }
            for (const std::string& type : mediaTypes) {
                if (Contains(invalidMediaType, type) || flags.IsExempt(type, bin)) {
                    continue;
                }
                const bool valid = std::any_of(
                    validMediaCollaboration.begin(), validMediaCollaboration.end(), [&](const auto& pair) {
                        return pair.first == size && (!pair.second.has_value() || *pair.second == type);
                    });
                if (!valid) {
                    rules.push_back({{kPageMediaSize, size}, {kPageMediaType, type}, {kJobInputBin, bin}});
                }
            }
        }
    }
    return rules;
}

std::vector<MediaCollaboration::Combination>
MediaCollaboration::GetInvalidCollaborationExceptConstraint(const std::vector<Combination>& constraints,
                                                            bool isConstraintsBorderless,
                                                            bool isConstraintsAttributeExist) const
{
    std::vector<Combination> rules =
        GetInvalidCollaborationList(isConstraintsBorderless, isConstraintsAttributeExist);
    // Only two-part rules can be dropped, and only when a single constraint holds both parts, in
    // either order. Two constraints that hold one part each do not count. Three-part rules are
    // kept whatever the constraints say.
    std::erase_if(rules, [&](const Combination& rule) {
        return rule.size() == 2 &&
               std::any_of(constraints.begin(), constraints.end(), [&](const Combination& constraint) {
                   return Contains(constraint, rule.front()) && Contains(constraint, rule.back());
               });
    });
    return rules;
}

void MediaCollaboration::Update(Platform::Xml::XmlDocument& pdc, const std::vector<Combination>& constraints,
                                bool isConstraintsBorderless, bool isConstraintsAttributeExist) const
{
    const std::string namespaces = "xmlns:psf2='" + PrintSchema::PRINT_SCHEMA_FLAMEWORK_V2 + "' xmlns:xsi='" +
                                   PrintSchema::XMLSCHEMA_INSTANCE + "'";
    // Looked up before any rule is worked out, so when the element is missing the exception leaves
    // the PDC unchanged.
    const Platform::Xml::XmlNode node = pdc.SelectSingleNodeNS("//psf2:InvalidCombinations", namespaces);
    if (!node) {
        throw std::runtime_error("MediaCollaboration.Update: the PDC has no psf2:InvalidCombinations element "
                                 "to hold the media rules");
    }
    for (const Combination& rule : GetInvalidCollaborationExceptConstraint(
             constraints, isConstraintsBorderless, isConstraintsAttributeExist)) {
        CreateInvalidCombinationEntry(node, rule);
    }
}

void MediaCollaboration::CreateInvalidCombinationEntry(Platform::Xml::XmlNode node,
                                                       const Combination& combination)
{
    // The new elements are created by the document that owns the target node, as XML DOM nodes
    // belong to the document that made them.
    Platform::Xml::XmlDocument document = node.OwnerDocument();
    const std::string& psf2 = PrintSchema::PRINT_SCHEMA_FLAMEWORK_V2;
    Platform::Xml::XmlNode element = document.CreateElementNS(psf2, "psf2:InvalidCombination");
    for (const CombinationEntry& entry : combination) {
        Platform::Xml::XmlNode child = document.CreateElementNS(psf2, "psf2:InvalidCombinationEntry");
        child.SetAttributeNS(psf2, "psf2:feature", entry.Feature);
        child.SetAttributeNS(psf2, "psf2:option", entry.Option);
        element.AppendChild(child);
    }
    // Attached last, once all entries are inside, so a failure while building leaves no
    // half-filled combination in the PDC.
    node.AppendChild(element);
}

} // namespace Tasks
