// The printer's rules and option versions read back from the PDC text that the
// extension task cached: the invalid combinations with the maker's resolvers,
// the custom size ranges per size group, and the version of an option whose
// name several IPP keywords share.

#include <algorithm>
#include <stdexcept>

#include "Platform/Text/NumberFormat.h"
#include "Tasks/Capabilities/DeviceCapabilities.h"
#include "Tasks/Features/InputBinList.h"
#include "Tasks/Features/MediaTypeList.h"
#include "Tasks/Ipp/IppToPdcDictionary.h"
#include "Tasks/Ipp/IppToPdcDictionaryExtension.h"
#include "Tasks/Ipp/PrintSchema.h"
#include "Tasks/Shared/DebugUtil.h"

namespace Tasks {

namespace {

using Platform::Xml::XmlDocument;
using Platform::Xml::XmlNode;
using Platform::Xml::XmlNodeType;
using Shared::DebugUtil;
using Shared::LogName;

std::string Declaration(const std::string& prefix, const std::string& uri)
{
    // The trailing space lets declarations be joined end to end: prefix a with uri u gives
    // xmlns:a='u' plus a blank, ready for the next one.
    return "xmlns:" + prefix + "='" + uri + "' ";
}

// The namespace bindings shared by the queries for rules and size ranges. The string is built on
// the first call and handed out by reference afterwards.
const std::string& RuleNamespaces()
{
    static const std::string namespaces = Declaration("psf2", PrintSchema::PRINT_SCHEMA_FLAMEWORK_V2) +
                                          Declaration("qvpsk", PrintSchema::QVPRINT_TICKET_SCHEMA);
    return namespaces;
}

// Keeps document order and drops text, comments and other non-element nodes, so the whitespace of
// an indented PDC never reaches ReadEntry, which would throw on a node without the attributes.
std::vector<XmlNode> ChildElements(const XmlNode& node)
{
    std::vector<XmlNode> elements;
    for (const XmlNode& child : node.ChildNodes()) {
        if (child.NodeType() == XmlNodeType::Element) {
            elements.push_back(child);
        }
    }
    return elements;
}

// The (psf2:feature, psf2:option) of a combination member or resolver.
CombinationEntry ReadEntry(const XmlNode& element, const char* function)
{
    // Both names are checked before a pair is returned, so a half-written element raises an error
    // naming the caller, the element and the attribute instead of giving a pair with a blank half.
    for (const char* attribute : {"psf2:feature", "psf2:option"}) {
        if (!element.HasAttribute(attribute)) {
            throw std::runtime_error(std::string(function) + ": the element " + element.NodeName() +
                                     " has no " + attribute + " attribute");
        }
    }
    return {element.GetAttribute("psf2:feature"), element.GetAttribute("psf2:option")};
}

// Turns the empty result of ParseInt32 into an exception, so a limit or version that is not a
// number stops the read instead of passing as 0, which the queries below use for a value that is
// not stated.
std::int32_t ParseDecimal(const std::string& text, const std::string& what, const char* function)
{
    const auto value = Platform::Text::ParseInt32(text);
    if (!value.has_value()) {
        throw std::runtime_error(std::string(function) + ": " + what + " \"" + text +
                                 "\" is not a decimal 32-bit integer");
    }
    return *value;
}

// One qvpsk:ResolverCombination: its members and the resolution its last
// qvpsk:Resolver child names.
struct ResolverCombination
{
    std::vector<CombinationEntry> Members;
    // Stays empty when the construct has no qvpsk:Resolver child; such a construct is passed over
    // in matching and never yields a rule.
    std::optional<CombinationEntry> Resolver;
};

constexpr const char* kInvalidCombinations = "DeviceCapabilities.GetInvalidCombinationsFromPdc";
constexpr const char* kCustomSizes = "DeviceCapabilities.GetValidCustomMediaSizeDataFromPdc";
constexpr const char* kOptionVersion = "DeviceCapabilities.GetPdcOptionVersionFromPdcString";

// The version of an option of a Print Schema keywords feature in the PDC.
std::int32_t PrintSchemaOptionVersion(const XmlDocument& pdc, const std::string& feature,
                                      const std::string& option)
{
    return DeviceCapabilities::GetPdcOptionVersion(pdc, feature, "psk", PrintSchema::PRINT_TICKET_SCHEMA,
                                                   option);
}

} // namespace

std::vector<DeviceCapabilities::RulePair>
DeviceCapabilities::GetInvalidCombinationsFromPdc(const std::string& pdcString, LogName logType)
{
    return GetInvalidCombinationsFromPdc(XmlDocument::Parse(pdcString), logType);
}

// Both lists are read in full first. The invalid combinations are then walked in document order,
// each paired with the resolver of its matching construct, while unnamed constructs are slipped in
// between. A member or resolver without its attributes throws, so no partial rule list is
// returned.
std::vector<DeviceCapabilities::RulePair>
DeviceCapabilities::GetInvalidCombinationsFromPdc(const XmlDocument& pdc, LogName logType)
{
    DebugUtil::GetInstance().WriteTextLogs(logType, kInvalidCombinations, "start");
    // The resolver constructs are read once; each combination takes the first
    // one that holds exactly its pairs.
    std::vector<ResolverCombination> resolvers;
    for (const XmlNode& element : pdc.SelectNodesNS("//qvpsk:ResolverCombination", RuleNamespaces())) {
        ResolverCombination resolver;
        for (const XmlNode& child : ChildElements(element)) {
            // The resolver is told from the members by its full name, prefix included. A later
            // qvpsk:Resolver replaces an earlier one, and any other child element counts as a
            // member.
            if (child.NodeName() == "qvpsk:Resolver") {
                resolver.Resolver = ReadEntry(child, kInvalidCombinations);
            } else {
                resolver.Members.push_back(ReadEntry(child, kInvalidCombinations));
            }
        }
        resolvers.push_back(std::move(resolver));
    }

    // Order does not matter: members A/1, B/2 match a combination B/2, A/1. The size test rules
    // out a construct that holds those two pairs plus a third.
    const auto holdsExactly = [](const ResolverCombination& r, const ConstraintResolvers::Combination& c) {
        return r.Members.size() == c.size() &&
               std::all_of(c.begin(), c.end(), [&](const CombinationEntry& e) {
                   return std::find(r.Members.begin(), r.Members.end(), e) != r.Members.end();
               });
    };
    // Dereferences r.Resolver without a test, so callers must have checked has_value first, as
    // both uses below do.
    const auto resolverOf = [](const ResolverCombination& r) {
        return ResolverItem{std::string(), r.Resolver->Feature, r.Resolver->Option};
    };

    std::vector<ConstraintResolvers::Combination> invalid;
    for (const XmlNode& element : pdc.SelectNodesNS("//psf2:InvalidCombination", RuleNamespaces())) {
        ConstraintResolvers::Combination combination;
        for (const XmlNode& member : ChildElements(element)) {
            combination.push_back(ReadEntry(member, kInvalidCombinations));
        }
        invalid.push_back(std::move(combination));
    }

    // A combination the PDC cannot name (on an N-up choice) stands only in the
    // resolver construct; it takes its place before the next combination that
    // follows it there, so the rules keep the model's order.
    std::vector<RulePair> rules;
    // Index of the first construct not yet passed. It only grows, which keeps an unnamed construct
    // from being added twice.
    std::size_t next = 0;
    const auto addUnnamedBefore = [&](std::size_t end) {
        for (; next < end; ++next) {
            const ResolverCombination& r = resolvers[next];
            // A construct becomes a rule of its own only if it has a resolution, its members
            // cannot be named in the PDC, and no psf2:InvalidCombination holds the same pairs;
            // that combination gets its rule in the loop below.
            if (r.Resolver.has_value() && !ConstraintResolvers::IsNamedInPdc(r.Members) &&
                std::none_of(invalid.begin(), invalid.end(),
                             [&](const ConstraintResolvers::Combination& c) { return holdsExactly(r, c); })) {
                rules.emplace_back(r.Members, resolverOf(r));
            }
        }
    };
    for (const ConstraintResolvers::Combination& combination : invalid) {
        const auto match =
            std::find_if(resolvers.begin(), resolvers.end(), [&](const ResolverCombination& r) {
                return r.Resolver.has_value() && holdsExactly(r, combination);
            });
        ResolverItem resolver;
        if (match != resolvers.end()) {
            const auto position = static_cast<std::size_t>(match - resolvers.begin());
            // With constructs R0 (unnamed), R1 and R2, a first combination that matches R1 has
            // position 1: R0 is added, then the combination, and next becomes 2. A combination
            // whose construct lies before next still gets its resolver, but the index does not
            // move back.
            if (position >= next) {
                addUnnamedBefore(position);
                next = position + 1;
            }
            resolver = resolverOf(*match);
        }
        // A combination without a matching construct is kept with a default ResolverItem, so the
        // rule stands although it names no resolution.
        rules.emplace_back(combination, std::move(resolver));
    }
    // Picks up the unnamed constructs after the last match, or from the start of the list when no
    // combination matched.
    addUnnamedBefore(resolvers.size());
    DebugUtil::GetInstance().WriteTextLogs(logType, kInvalidCombinations, "end");
    return rules;
}

std::optional<DeviceCapabilities::CustomSizeRangeMap>
DeviceCapabilities::GetValidCustomMediaSizeDataFromPdc(const std::string& pdcString, LogName logType)
{
    return GetValidCustomMediaSizeDataFromPdc(XmlDocument::Parse(pdcString), logType);
}

// Absent and empty differ: a PDC without the data element gives nullopt, one whose element has no
// groups gives an empty map. A malformed limit or a repeated group throws instead of returning a
// partly filled map.
std::optional<DeviceCapabilities::CustomSizeRangeMap>
DeviceCapabilities::GetValidCustomMediaSizeDataFromPdc(const XmlDocument& pdc, LogName logType)
{
    DebugUtil& log = DebugUtil::GetInstance();
    log.WriteTextLogs(logType, kCustomSizes, "start");
    const XmlNode data = pdc.SelectSingleNodeNS("//qvpsk:PageValidCustomMediaSizeData", RuleNamespaces());
    if (!data) {
        log.WriteTextLogs(logType, kCustomSizes, "null");
        return std::nullopt;
    }
    CustomSizeRangeMap ranges;
    for (const XmlNode& group : ChildElements(data)) {
        std::string key = group.LocalName();
        // The marker is cut out wherever it stands in the group's name, so a group called
        // FooValidValue would get the key Foo. The search resumes at the cut, where the rest of
        // the name has moved up.
        for (std::size_t at = key.find("ValidValue"); at != std::string::npos;
             at = key.find("ValidValue", at)) {
            key.erase(at, std::string("ValidValue").size());
        }
        // A limit the group does not state stays 0.
        CustomSizeRange range{0, 0, 0, 0};
        for (const XmlNode& limit : ChildElements(group)) {
            const std::string name = limit.LocalName();
            // Picks the field by the element's local name; other children give nullptr and are
            // ignored. If a limit is repeated, the last one wins.
            std::int32_t* target = name == "MinWidth"    ? &range.WidthMin
                                   : name == "MaxWidth"  ? &range.WidthMax
                                   : name == "MinHeight" ? &range.HeightMin
                                   : name == "MaxHeight" ? &range.HeightMax
                                                         : nullptr;
            if (target != nullptr) {
                *target =
                    ParseDecimal(limit.InnerText(), "the " + name + " of " + group.LocalName(), kCustomSizes);
            }
        }
        // Tested after the marker is removed, so FooValidValue and Foo would collide here too.
        // Throwing keeps the second group from silently replacing the first.
        if (ranges.contains(key)) {
            throw std::runtime_error(std::string(kCustomSizes) + ": the size group " + key +
                                     " is given twice");
        }
        ranges[key] = range;
    }
    log.WriteTextLogs(logType, kCustomSizes, "end");
    return ranges;
}

// Parses the text on each call; a caller with several options to look up can parse once and use
// the document overload.
std::int32_t DeviceCapabilities::GetPdcOptionVersionFromPdcString(const std::string& pdcString,
                                                                  const std::string& feature,
                                                                  const std::string& prefix,
                                                                  const std::string& xmlNamespace,
                                                                  const std::string& option)
{
    return GetPdcOptionVersion(XmlDocument::Parse(pdcString), feature, prefix, xmlNamespace, option);
}

// Takes the first matching feature element anywhere in the document and looks at its direct child
// elements only. A missing feature throws, whereas a missing option or version gives 0.
std::int32_t DeviceCapabilities::GetPdcOptionVersion(const XmlDocument& pdc, const std::string& feature,
                                                     const std::string& prefix,
                                                     const std::string& xmlNamespace,
                                                     const std::string& option)
{
    // The prefix is bound to xmlNamespace for this query, so the caller must pass the two as a
    // pair.
    const XmlNode node =
        pdc.SelectSingleNodeNS("//" + prefix + ":" + feature, Declaration(prefix, xmlNamespace));
    if (!node) {
        throw std::runtime_error(std::string(kOptionVersion) + ": the PDC has no " + prefix + ":" + feature +
                                 " element");
    }
    for (const XmlNode& candidate : ChildElements(node)) {
        // Compared without a prefix, so an option matches whichever namespace it belongs to. A
        // match without a Version child does not end the search; a later child of the same name
        // may still supply one.
        if (candidate.LocalName() != option) {
            continue;
        }
        for (const XmlNode& property : ChildElements(candidate)) {
            if (property.LocalName() == "Version") {
                return ParseDecimal(property.InnerText(), "the version of " + option, kOptionVersion);
            }
        }
    }
    // The result does not tell a missing version from a stated version of 0.
    return 0;
}

// The PDC text takes precedence when given; the printer's attributes are consulted only without
// it. In that case the keywords are walked in list order and the first one whose PDC name equals
// the option decides.
std::int32_t DeviceCapabilities::GetMediaTypeOptionVersion(const Platform::Ipp::IppAttributeMap& attributes,
                                                           const std::optional<std::string>& pdcString,
                                                           const std::optional<std::string>& option)
{
    if (!option.has_value()) {
        return 0;
    }
    if (pdcString.has_value()) {
        return GetMediaTypeOptionVersion(XmlDocument::Parse(*pdcString), option);
    }
    const LogName log = DebugUtil::GetInstance().IsOutputLogFile(LogName::CHANGEPRINTERQUEUE)
                            ? LogName::CHANGEPRINTERQUEUE
                            : LogName::NOTOUTPUT;
    const auto table = IppToPdcDictionary::MediaTypeDictionary();
    const MediaTypeList mediaTypes(attributes, log);
    for (const auto& [keyword, item] : mediaTypes.GetMediaTypeItemList()) {
        if (IppToPdcDictionaryExtension::ToPdcName(table, keyword) == *option) {
            // Returns at the first match even if that item has no version, so a later keyword with
            // the same PDC name is not looked at.
            return item.PdcNameVersion.value_or(0);
        }
    }
    return 0;
}

// Same choice of source as for the media type: the PDC text if there is one, otherwise the bin
// list made from the attributes.
std::int32_t DeviceCapabilities::GetInputBinOptionVersion(const Platform::Ipp::IppAttributeMap& attributes,
                                                          const std::optional<std::string>& pdcString,
                                                          const std::optional<std::string>& option)
{
    if (!option.has_value()) {
        return 0;
    }
    if (pdcString.has_value()) {
        return GetInputBinOptionVersion(XmlDocument::Parse(*pdcString), option);
    }
    return InputBinList::GetPdcNameVersion(attributes, *option);
}

// An absent option gives 0 before the PDC is queried, so the exception for a missing PageMediaType
// element can arise only when an option is named.
std::int32_t DeviceCapabilities::GetMediaTypeOptionVersion(const XmlDocument& pdc,
                                                           const std::optional<std::string>& option)
{
    return option.has_value() ? PrintSchemaOptionVersion(pdc, "PageMediaType", *option) : 0;
}

// As for the media type, but against the JobInputBin feature: no option gives 0, and a named
// option needs that element in the PDC.
std::int32_t DeviceCapabilities::GetInputBinOptionVersion(const XmlDocument& pdc,
                                                          const std::optional<std::string>& option)
{
    return option.has_value() ? PrintSchemaOptionVersion(pdc, "JobInputBin", *option) : 0;
}

} // namespace Tasks
