// The printer's own constraints and resolvers ("job-constraints-supported",
// "job-resolvers-supported") turned into invalid combinations, resolver items
// and custom size limits per tray.

#include "Tasks/Constraints/ConstraintResolvers.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <span>
#include <string_view>

#include "Platform/Printing/PwgMediaSize.h"
#include "Tasks/Constraints/MediaAttributeReader.h"
#include "Tasks/Ipp/IppAttributeName.h"
#include "Tasks/Ipp/IppToPdcDictionary.h"
#include "Tasks/Ipp/IppToPdcDictionaryExtension.h"
#include "Tasks/Shared/DebugUtil.h"

namespace Tasks {

namespace {

using Platform::Ipp::IppAttributeMap;
using Platform::Ipp::IppAttributeValue;
using K = Platform::Ipp::IppAttributeValueKind;
using Ext = IppToPdcDictionaryExtension;
using Combination = ConstraintResolvers::Combination;

// Goes with the attribute reads and the log calls below as the place they are made from.
constexpr std::string_view kFunction = "ConstraitResolvers.Instance";
constexpr std::string_view kResolverName = "resolver-name";
constexpr std::string_view kMediaCol = "media-col";

// One member of a constraint or resolver: the feature it concerns and the
// options it names, with their prefixes.
struct ParsedMember
{
    // Empty when the member maps to no PDC feature. Callers test for this before they build a
    // combination.
    std::string Feature;
    // May be empty although the feature is set, when none of the printer's values has a PDC name.
    // A combination list built from such a member is empty too.
    std::vector<std::string> Options;
};

// Values that the table does not hold are dropped without a log line, so the result can be shorter
// than the input and positions in the two lists do not correspond.
template <class T>
std::vector<std::string> Convert(const IppToPdcDictionaryAlias<T>& table,
                                 const std::vector<std::string>& values,
                                 const std::optional<std::string>& dictionaryName)
{
    std::vector<std::string> options;
    for (const std::string& value : values) {
        if (auto name = Ext::ToPdcNameWithPrefix(table, std::optional<std::string>(value), dictionaryName)) {
            options.push_back(std::move(*name));
        }
    }
    return options;
}

// Maps an IPP member name, or one of the internal names "custom", "margin" and "margin_resolver",
// to a PDC feature and its options. An unknown name gives an empty feature, which the constraint
// code treats as a member it cannot use.
ParsedMember GetPdcFeatureOptionNameList(const std::string& name, const std::vector<std::string>& values)
{
    if (name == "media") {
        return {"psk:PageMediaSize",
                Convert(IppToPdcDictionary::PaperSizeDictionary(), values, std::nullopt)};
    }
    if (name == "sides") {
        const auto duplex = IppToPdcDictionary::DuplexDictionary();
        // Counts the listed values that the duplex table holds. Exactly two select duplex and
        // booklet together; any other count, zero included, gives the single option qvpsk:None.
        const auto known = std::count_if(values.begin(), values.end(),
                                         [&](const std::string& value) { return duplex.ContainsKey(value); });
        if (known == 2) {
            return {"qvpsk:JobDuplexBooklet", {"qvpsk:Duplex", "qvpsk:Booklet"}};
        }
        return {"qvpsk:JobDuplexBooklet", {"qvpsk:None"}};
    }
    if (name == "media-type") {
        return {"psk:PageMediaType", Convert(IppToPdcDictionary::MediaTypeDictionary(), values,
                                             std::string("MediaTypeDictionary"))};
    }
    if (name == "output-bin") {
        return {"psk:JobOutputBin", Convert(IppToPdcDictionary::OutputBinDictionary(), values,
                                            std::string("OutputBinDictionary"))};
    }
    if (name == "media-source") {
        return {"psk:JobInputBin",
                Convert(IppToPdcDictionary::InputBinDictionary(), values, std::string("InputBinDictionary"))};
    }
    // The values are taken as options unchanged, so the constraint code converts them with
    // GetFinishingsKeywordList before it calls this.
    if (name == "finishing-template") {
        return {"psk:JobBindAllDocuments", values};
    }
    if (name == "custom") {
        return {"psk:PageMediaSize", {"psk:CustomMediaSize"}};
    }
    // The margin values are ignored. A constraint reaches this name only after its margins have
    // been found to be zero, which is what borderless means here.
    if (name == "margin") {
        return {"psk:PageBorderless", {"psk:Borderless"}};
    }
    // The counterpart of "margin": a constraint forbids borderless, and its resolver answers by
    // switching borderless off.
    if (name == "margin_resolver") {
        return {"psk:PageBorderless", {"psk:None"}};
    }
    return {"", {}};
}

// Tells a missing attribute from a present one by nullopt, and ignores values after the first.
std::optional<std::string> FirstString(const IppAttributeMap& collection, std::string_view name,
                                       Shared::LogName logType)
{
    const auto values = MediaAttributeReader::ReadValues<std::string>(&collection, name, logType, kFunction);
    return values.empty() ? std::nullopt : std::optional<std::string>(values.front());
}

std::vector<std::string> IntegerTexts(const IppAttributeValue& value)
{
    std::vector<std::string> texts;
    for (const std::int32_t n : value.GetIntegerArray()) {
        texts.push_back(std::to_string(n));
    }
    return texts;
}

// The staple-rule PDC names of the constraint's "finishings" values; a value
// that the table does not hold cannot stand in a combination and is left out.
std::vector<std::string> GetFinishingsKeywordList(const IppAttributeMap& collection, Shared::LogName logType)
{
    std::vector<std::string> names;
    for (const auto& [key, value] : collection) {
        if (key != "finishings") {
            continue;
        }
        if (value.Kind() != K::Enum) {
            break;
        }
        const auto table = IppToPdcDictionary::FinishingsDictionary();
        for (const std::int32_t finishing : value.GetEnumArray()) {
            if (auto name = Ext::ToPdcNameWithPrefix(table, static_cast<FINISHINGS>(finishing),
                                                     std::string("StapleDictionary"))) {
                names.push_back(std::move(*name));
            } else {
                Shared::DebugUtil::GetInstance().WriteTextLogs(
                    logType, kFunction,
                    "finishings value " + std::to_string(finishing) + " has no PDC option");
            }
        }
        // The key occurs once in the map, so nothing further can match.
        break;
    }
    return names;
}

// The members of a "media-col" value as parsed members: its sizes (named by the
// printer's media keyword of those dimensions, or the standard PWG keyword),
// media types and sources.
std::vector<ParsedMember> ParseMediaCol(const IppAttributeValue& value, const IppAttributeMap& attributes,
                                        Shared::LogName logType)
{
    std::vector<ParsedMember> members;
    // This test guards the front() call below, and lets callers pass a value of another kind and
    // get an empty list back.
    if (value.Kind() != K::Collection || value.GetCollectionArray().empty()) {
        return members;
    }
    // Only the first collection of the value is read.
    const IppAttributeMap& mediaCol = value.GetCollectionArray().front();
    for (const auto& [key, member] : mediaCol) {
        if (key == "media-size" && member.Kind() == K::Collection) {
            const auto index = MediaAttributeReader::BuildSizeIndex(&attributes, logType, kFunction);
            std::vector<std::string> keywords;
            for (const IppAttributeMap& size : member.GetCollectionArray()) {
                const auto x = MediaAttributeReader::FirstInteger(size, MediaAttributeReader::kXDimension);
                const auto y = MediaAttributeReader::FirstInteger(size, MediaAttributeReader::kYDimension);
                // A size needs both dimensions as integers to be looked up; one without them is
                // skipped and the other sizes still count.
                if (!x || !y) {
                    continue;
                }
                // Both dimensions must match exactly and in the same orientation. The printer's
                // own keyword takes precedence, and the standard keyword is tried only if the
                // index has no such size. A size with neither is dropped.
                const auto found = std::find_if(index.begin(), index.end(), [&](const auto& entry) {
                    return entry.X == *x && entry.Y == *y;
                });
                if (found != index.end()) {
                    keywords.push_back(found->Keyword);
                } else if (auto keyword = Platform::Printing::PwgMediaKeywordForSize(*x, *y)) {
                    keywords.push_back(std::move(*keyword));
                }
            }
            // All the sizes become options of one paper size member, so they are alternatives and
            // not separate members of the rule. The member is added even if no keyword was found.
            members.push_back(GetPdcFeatureOptionNameList("media", keywords));
        } else if (key == "media-type" || key == "media-source") {
            members.push_back(GetPdcFeatureOptionNameList(
                key, MediaAttributeReader::ReadValues<std::string>(&mediaCol, key, logType, kFunction)));
        }
    }
    return members;
}

// "_x_min", "_x_max", "_y_min" or "_y_max" (the first that the name ends with)
// removed wherever it stands.
std::string RemoveCustomSizeSuffixes(const std::string& name)
{
    // The end of the name decides which suffix is removed, and a name ending in none of them comes
    // back unchanged: "tray-1_x_min" gives "tray-1".
    for (const std::string suffix : {"_x_min", "_x_max", "_y_min", "_y_max"}) {
        if (name.size() >= suffix.size() &&
            name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0) {
            std::string result = name;
            // The search resumes where the text was erased, so the position stays valid in the
            // shortened string.
            for (auto at = result.find(suffix); at != std::string::npos; at = result.find(suffix, at)) {
                result.erase(at, suffix.size());
            }
            return result;
        }
    }
    return name;
}

std::string RemoveAll(std::string text, const std::string& part)
{
    // An empty part is found at every position and erases nothing, so without this return the loop
    // would never end.
    if (part.empty()) {
        return text;
    }
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at)) {
        text.erase(at, part.size());
    }
    return text;
}

// IPP hundredths of a millimetre in micrometres: (v + 1) x 10 for a minimum,
// v x 10 - 10 for a maximum; none when that does not fit in 32 bits.
std::optional<std::int32_t> Limit(std::int64_t value, bool minimum)
{
    const std::int64_t micrometres = minimum ? (value + 1) * 10 : value * 10 - 10;
    if (micrometres > std::numeric_limits<std::int32_t>::max() ||
        micrometres < std::numeric_limits<std::int32_t>::min()) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(micrometres);
}

// The custom size limits of one tray, from a constraint named B + "_x_min" and
// its siblings B + "_x_max", "_y_min", "_y_max".
void AddCustomSizeLimit(const std::string& name, const IppAttributeValue& member,
                        std::span<const IppAttributeMap> constraints,
                        std::vector<CustomPaperSizeCaps>& caps, Shared::LogName logType)
{
    const std::int32_t v = member.GetIntegerArray().empty() ? 0 : member.GetIntegerArray().front();
    const std::string base = RemoveCustomSizeSuffixes(name);
    std::vector<std::pair<std::string, std::int32_t>> siblings;
    // The list includes the "_x_min" constraint itself. Its entry does no harm, because the
    // lookups below ask only for the other three suffixes.
    for (const IppAttributeMap& other : constraints) {
        const auto otherName = FirstString(other, kResolverName, logType);
        if (!otherName || otherName->find(base) == std::string::npos) {
            continue;
        }
        // The x dimension is read if the constraint has one, otherwise the y dimension. A
        // dimension that cannot be read as an integer counts as 0.
        const bool hasX = other.contains(MediaAttributeReader::kXDimension);
        const auto dimension = MediaAttributeReader::FirstInteger(
            other, hasX ? MediaAttributeReader::kXDimension : MediaAttributeReader::kYDimension);
        // Removing the base leaves the suffix to search for: "tray-1_y_max" with base "tray-1" is
        // stored as "_y_max".
        siblings.emplace_back(RemoveAll(*otherName, base), dimension.value_or(0));
    }
    const auto sibling = [&](std::string_view part, bool minimum) -> std::optional<std::int32_t> {
        for (const auto& [rest, value] : siblings) {
            if (rest.find(part) != std::string::npos) {
                return Limit(value, minimum);
            }
        }
        // A sibling that does not exist gives 0, not nullopt, so a missing limit does not discard
        // the tray. Only a value out of range does.
        return 0;
    };
    // A minimum width of 0 stays 0 instead of becoming 10 through Limit.
    const std::optional<std::int32_t> widthMin = v == 0 ? std::optional<std::int32_t>(0) : Limit(v, true);
    const auto widthMax = sibling("_x_max", false);
    const auto heightMin = sibling("_y_min", true);
    const auto heightMax = sibling("_y_max", false);
    // One limit that does not fit drops the tray's entry as a whole, so no range with only some of
    // its limits is stored.
    if (!widthMin || !widthMax || !heightMin || !heightMax) {
        Shared::DebugUtil::GetInstance().WriteTextLogs(
            logType, kFunction, "custom size limits of " + base + " skipped: a value is too large");
        return;
    }
    // With x from 10000 to 21600 and y from 14800 to 35560, "tray-1" gets widths 100010 to 215990
    // and heights 148010 to 355590.
    caps.emplace_back(base, CustomSizeRange{*widthMin, *widthMax, *heightMin, *heightMax}, Margin{}, false);
}

// The three-member rule of a constraint on paper size, margins and sides:
// sizes x borderless x (sides without booklet), after (booklet, borderless).
// False when two members share a feature.
// A constraint of three members: every combination holds all three, and is
// broken only when all three are selected. Paper size, margins and sides
// (the borderless booklet rule) take the sides other than the booklet as
// their third member, and the booklet with borderless is a combination of its
// own. `features` are the features of the three option lists.
bool UpdateBookletBorderlessEntry(const std::vector<ParsedMember>& entries, std::vector<std::string>& opts1,
                                  std::vector<std::string>& opts2, std::vector<std::string>& third,
                                  std::vector<Combination>& combinations, std::vector<std::string>& features)
{
    Platform::Text::OrderedMap<std::string, std::vector<std::string>> byFeature;
    for (const ParsedMember& entry : entries) {
        // Two members with one feature would ask for two options of it at once in the same
        // combination, so the rule is refused.
        if (byFeature.contains(entry.Feature)) {
            return false;
        }
        byFeature[entry.Feature] = entry.Options;
    }
    if (!byFeature.contains("psk:PageBorderless") || !byFeature.contains("qvpsk:JobDuplexBooklet") ||
        !byFeature.contains("psk:PageMediaSize")) {
        // A third member that names no feature cannot be selected or left
        // out: the rule stays one of the first two.
        if (!entries[2].Feature.empty()) {
            // Replaces the caller's single empty string. If the member names no feature that
            // string stays, and the combinations keep two entries.
            third = entries[2].Options;
        }
        return true;
    }
    // The features are set in this fixed order together with the option lists, because the printer
    // may list the members in another order and the caller pairs features and lists by position.
    features = {"psk:PageMediaSize", "psk:PageBorderless", "qvpsk:JobDuplexBooklet"};
    opts1 = byFeature.at("psk:PageMediaSize");
    opts2 = byFeature.at("psk:PageBorderless");
    const auto& sides = byFeature.at("qvpsk:JobDuplexBooklet");
    // The caller's placeholder has to go here. If the booklet is the only side, the list stays
    // empty, the caller's product is empty, and the pair added below is the whole rule.
    third.clear();
    std::copy_if(sides.begin(), sides.end(), std::back_inserter(third),
                 [](const std::string& option) { return option != "qvpsk:Booklet"; });
    // Two sizes, borderless, and the sides duplex and booklet give three combinations: this pair,
    // which holds for any paper size, and one of size, borderless and duplex for each size.
    if (std::find(sides.begin(), sides.end(), "qvpsk:Booklet") != sides.end()) {
        combinations.push_back(
            {{"qvpsk:JobDuplexBooklet", "qvpsk:Booklet"}, {"psk:PageBorderless", "psk:Borderless"}});
    }
    return true;
}

} // namespace

// Each constraint leads to size limits in caps, to a named list of combinations in the dictionary,
// or to a log line and nothing else. AddPrinterResolvers looks names up in such a dictionary, so
// it has to be filled first.
void ConstraintResolvers::AddPrinterConstraints(const IppAttributeMap& attributes,
                                                CombinationDictionary& dictionary,
                                                std::vector<CustomPaperSizeCaps>& caps) const
{
    Shared::DebugUtil& log = Shared::DebugUtil::GetInstance();
    const auto constraints = MediaAttributeReader::ReadCollections(
        &attributes, IppAttributeName::JobConstraintsSupported, _logType, kFunction);
    const std::string stapleName =
        IppToPdcDictionaryExtension::ToPdcNameWithPrefix(IppToPdcDictionary::FinishingsDictionary(),
                                                         FINISHINGS::STAPLE, std::string("StapleDictionary"))
            .value_or("");

    for (const IppAttributeMap& constraint : constraints) {
        const auto name = FirstString(constraint, kResolverName, _logType);
        if (!name) {
            log.WriteTextLogs(_logType, kFunction, "a constraint without resolver-name skipped");
            continue;
        }
        // Members whose key lacks "-margin" pass, so that all_of below judges the margins alone. A
        // margin that is empty or not an integer fails.
        const auto isZeroMargin = [&](const auto& member) {
            if (member.first.find("-margin") == std::string::npos) {
                return true;
            }
            return member.second.Kind() == K::Integer && !member.second.GetIntegerArray().empty() &&
                   member.second.GetIntegerArray().front() == 0;
        };
        // All four margins must be present and zero. A constraint with three of them, or with one
        // at 300, is not treated as borderless.
        const bool marginRule =
            constraint.contains("media-bottom-margin") && constraint.contains("media-left-margin") &&
            constraint.contains("media-right-margin") && constraint.contains("media-top-margin") &&
            std::all_of(constraint.begin(), constraint.end(), isZeroMargin);
        const bool hasDimension = constraint.contains(MediaAttributeReader::kXDimension) ||
                                  constraint.contains(MediaAttributeReader::kYDimension);

        std::vector<ParsedMember> entries;
        for (const auto& [key, value] : constraint) {
            if (key == kResolverName) {
                continue;
            }
            switch (value.Kind()) {
            case K::Integer:
                if (marginRule) {
                    // The four margins together mean one thing, borderless, so only the top one
                    // adds a member. Adding all four would repeat the feature and get the rule
                    // refused.
                    if (key == "media-top-margin") {
                        entries.push_back(GetPdcFeatureOptionNameList("margin", IntegerTexts(value)));
                    }
                } else if (hasDimension && name->find("_x_min") != std::string::npos) {
                    // The limits go straight to caps and no member is added, so such a constraint
                    // can still be logged as skipped further down although its limits were stored.
                    AddCustomSizeLimit(*name, value, constraints, caps, _logType);
                } else if (hasDimension) {
                    // A nameless member stands in for the dimension. Among the first two members
                    // it makes the check below skip the constraint; the siblings of an "_x_min"
                    // constraint are read by AddCustomSizeLimit instead.
                    entries.push_back({"", {}});
                } else {
                    entries.push_back(GetPdcFeatureOptionNameList(key, IntegerTexts(value)));
                }
                break;
            case K::Keyword: {
                const std::vector<std::string> values = key == "finishing-template"
                                                            ? GetFinishingsKeywordList(constraint, _logType)
                                                            : value.GetStringArray();
                entries.push_back(GetPdcFeatureOptionNameList(key, values));
                break;
            }
            case K::Collection:
                if (key == kMediaCol) {
                    for (ParsedMember& member : ParseMediaCol(value, attributes, _logType)) {
                        entries.push_back(std::move(member));
                    }
                }
                break;
            default:
                break;
            }
        }

        // The size test comes first because the two indexed reads depend on it. Only the first two
        // members must name a feature; a nameless third is dealt with in
        // UpdateBookletBorderlessEntry.
        if (entries.size() < 2 || entries[0].Feature.empty() || entries[1].Feature.empty()) {
            log.WriteTextLogs(_logType, kFunction,
                              "constraint " + *name + " skipped: fewer than two members name a feature");
            continue;
        }
        std::vector<std::string> opts1 = entries[0].Options;
        std::vector<std::string> opts2 = entries[1].Options;
        // One empty string, not an empty list: the innermost loop must run once for a two-member
        // rule, and the empty text tells it to add no third entry.
        std::vector<std::string> third{""};
        std::vector<Combination> combinations;
        std::vector<std::string> features{entries[0].Feature, entries[1].Feature,
                                          entries.size() > 2 ? entries[2].Feature : std::string()};
        if (entries.size() > 2 &&
            !UpdateBookletBorderlessEntry(entries, opts1, opts2, third, combinations, features)) {
            log.WriteTextLogs(_logType, kFunction,
                              "constraint " + *name + " skipped: two members name one feature");
            continue;
        }
        // Every option of one member is paired with every option of the others, so 2 sizes and 3
        // media types give 6 combinations. If one list is empty there are none, yet the name is
        // still entered below with the list as it is.
        for (const std::string& a : opts1) {
            for (const std::string& b : opts2) {
                for (const std::string& c : third) {
                    // Stapling is a PDC feature of its own, so the staple option is moved from the
                    // feature of its member to psk:JobStapleAllDocuments.
                    Combination combination{
                        {a == stapleName ? "psk:JobStapleAllDocuments" : features[0], a},
                        {b == stapleName ? "psk:JobStapleAllDocuments" : features[1], b}};
                    if (!c.empty()) {
                        combination.push_back({features[2], c});
                    }
                    combinations.push_back(std::move(combination));
                }
            }
        }
        // The first rule of a name wins, whether it was in the dictionary at the call or came from
        // an earlier constraint in this loop.
        if (dictionary.contains(*name)) {
            log.WriteTextLogs(_logType, kFunction,
                              "constraint " + *name + " skipped: a rule of that name is already there");
            continue;
        }
        dictionary[*name] = std::move(combinations);
    }
}

// Appends one item for each usable member of a resolver, so a name can occur several times in the
// list. Items are added after whatever the list already holds.
void ConstraintResolvers::AddPrinterResolvers(const IppAttributeMap& attributes,
                                              const CombinationDictionary& dictionary,
                                              std::vector<ResolverItem>& resolverList) const
{
    Shared::DebugUtil& log = Shared::DebugUtil::GetInstance();
    const auto resolvers = MediaAttributeReader::ReadCollections(
        &attributes, IppAttributeName::JobResolversSupported, _logType, kFunction);
    // A resolver sets one value, so only the first option is kept. With no options the item is
    // still added, without an option, and CreateResolversFeature writes nothing for a rule whose
    // first item is like that.
    const auto addItem = [&](const std::string& name, const ParsedMember& member) {
        resolverList.push_back(ResolverItem{
            name, member.Feature,
            member.Options.empty() ? std::nullopt : std::optional<std::string>(member.Options.front())});
    };
    for (const IppAttributeMap& resolver : resolvers) {
        const auto name = FirstString(resolver, kResolverName, _logType);
        // A resolver is of use only to a rule of the same name, so those whose constraint was
        // skipped or never given are passed over.
        if (!name || !dictionary.contains(*name)) {
            continue;
        }
        for (const auto& [key, value] : resolver) {
            if (key == kResolverName || !DevCapsUtil::ContainsAttributes(resolver, key)) {
                continue;
            }
            if (key.find("-margin") != std::string::npos) {
                // As with the constraints, the top margin speaks for all four, so a resolver gets
                // one borderless item. The margin values are not looked at.
                if (key == "media-top-margin") {
                    addItem(*name, GetPdcFeatureOptionNameList("margin_resolver", {}));
                }
                continue;
            }
            if (key == kMediaCol) {
                for (const ParsedMember& member : ParseMediaCol(value, attributes, _logType)) {
                    addItem(*name, member);
                }
                continue;
            }
            // The catch sits inside the member loop so that a value of an unexpected type costs
            // only that member; the resolver's other members and the resolvers after it are still
            // read.
            try {
                addItem(*name, GetPdcFeatureOptionNameList(
                                   key, DevCapsUtil::GetAttributeValue<std::string>(resolver, key)));
            } catch (const AttributeCastError& e) {
                log.WriteTextLogs(_logType, kFunction,
                                  "resolver " + *name + ": member " + key + " skipped: " + e.what());
            }
        }
    }
}

} // namespace Tasks
