/*
 * Builds and answers questions about a printer's invalid option combinations, the resolver for
 * each rule and the custom size limits per tray. Construction runs InitClass, which generates the
 * fixed rules and, when the printer sends both constraints and resolvers, merges those in and
 * completes the size limits. Rules and resolvers are kept in separate containers joined only by
 * the resolver name, so a change to one has to keep the names in step with the other. The query
 * methods read these members and leave them unchanged.
 */
#include "Tasks/Constraints/ConstraintResolvers.h"

#include <algorithm>
#include <string_view>

#include "Tasks/Capabilities/DeviceCapabilities.h"
#include "Tasks/Constraints/MediaAttributeReader.h"
#include "Tasks/Constraints/PaperSizeList.h"
#include "Tasks/Ipp/IppAttributeName.h"
#include "Tasks/Ipp/IppToPdcDictionary.h"
#include "Tasks/Ipp/IppToPdcDictionaryExtension.h"
#include "Tasks/Ipp/UseIppAttributes.h"
#include "Tasks/Shared/DebugUtil.h"

namespace Tasks {

namespace {

using Platform::Ipp::IppAttributeMap;
using Shared::DebugUtil;
using Combination = ConstraintResolvers::Combination;

constexpr std::string_view kInitFunction = "ConstraitResolvers.Instance";
constexpr const char* kNUpFeature = "psk:JobNUpAllDocumentsContiguously";
constexpr const char* kPosterFeature = "psk:PagePoster";
// Tied to the order of MultiPageOptions: indexes 0 to 3 go under psk:PagePoster, and index 4,
// "qvpsk:2in1", is the first under the N-up feature. A new poster option must go before index 4,
// and this count must grow with it.
constexpr std::size_t kPosterOptionCount = 4;

void Log(Shared::LogName category, std::string_view function, const std::string& reason)
{
    DebugUtil::GetInstance().WriteTextLogs(category, function, reason);
}

// Every entry of the first list (outer loop) with every entry of the second.
std::vector<Combination> CreateInvalidList(const std::vector<CombinationEntry>& list1,
                                           const std::vector<CombinationEntry>& list2)
{
    // The result has size1 times size2 combinations of two entries each: nine multiple-page
    // entries with two scaling entries give 18. If either list is empty the result is empty too.
    std::vector<Combination> combinations;
    for (const CombinationEntry& a : list1) {
        for (const CombinationEntry& b : list2) {
            combinations.push_back({a, b});
        }
    }
    return combinations;
}

std::vector<CombinationEntry> Entries(const std::string& feature, const std::vector<std::string>& options)
{
    std::vector<CombinationEntry> entries;
    for (const std::string& option : options) {
        entries.push_back({feature, option});
    }
    return entries;
}

// The finishings values of finishings-supported that the app knows.
void ReadFinishings(const IppAttributeMap& attributes, bool& staple, bool& jogOffset, Shared::LogName logType)
{
    // Cleared first, so that the early return below reports both as unsupported whatever the
    // caller passed in.
    staple = false;
    jogOffset = false;
    // Finishings count only when the printer also reports its output bins; with either attribute
    // absent, no staple or jog rule is generated.
    if (!DevCapsUtil::ContainsAttributes(attributes, IppAttributeName::OutputBinSupported) ||
        !DevCapsUtil::ContainsAttributes(attributes, IppAttributeName::FinishingsSupported)) {
        return;
    }
    for (const std::int32_t value : MediaAttributeReader::ReadValues<std::int32_t>(
             &attributes, IppAttributeName::FinishingsSupported, logType, kInitFunction)) {
        // The "or" with the old value keeps a hit from being overwritten by later values in the
        // list.
        staple = staple || value == static_cast<std::int32_t>(FINISHINGS::STAPLE);
        jogOffset = jogOffset || value == static_cast<std::int32_t>(FINISHINGS::JOGOFFSET);
    }
}

} // namespace

ConstraintResolvers::ConstraintResolvers(std::shared_ptr<const IppAttributeMap> attributes,
                                         const PaperSizeList& paperSizeList, bool isSupportDuplex,
                                         Shared::LogName logType)
    : _isSupportDuplex(isSupportDuplex), _logType(logType)
{
    Log(logType, "ConstraintResolvers.Instance", "start");
    InitClass(attributes, paperSizeList, isSupportDuplex, logType);
    Log(logType, "ConstraintResolvers.Instance", "end");
}

void ConstraintResolvers::InitClass(const std::shared_ptr<const IppAttributeMap>& attributes,
                                    const PaperSizeList& paperSizeList, bool isSupportDuplex,
                                    Shared::LogName logType)
{
    // Set before anything else, because GenerateConstraintsResolverPair reads these two members
    // and does not receive them as arguments.
    _logType = logType;
    _isSupportDuplex = isSupportDuplex;
    // Static, so that the reference below stays valid when attributes is null. A null pointer then
    // acts like a printer that reports nothing, and the rules that need no support, such as
    // "multipage-scaling", still come out.
    static const IppAttributeMap kNoAttributes;
    const IppAttributeMap& map = attributes ? *attributes : kNoAttributes;

    RuleList rules;
    std::vector<ResolverItem> resolverList;
    GenerateConstraintsResolverPair(map, paperSizeList, rules, resolverList);
    CombinationDictionary dictionary;
    for (auto& [name, combinations] : rules) {
        // Assignment by name: a second rule of the same name would replace the combinations of the
        // first, so the fixed rule names have to be unique.
        dictionary[name] = std::move(combinations);
    }

    // One attribute without the other is handled like neither, and only the fixed rules are kept.
    // They need no filtering by resolver here, since each was added together with its own. This
    // path does not set the custom size list, so a newly built object answers
    // GetValidCutomMediaSizeData with none.
    if (!DevCapsUtil::ContainsAttributes(map, IppAttributeName::JobConstraintsSupported) ||
        !DevCapsUtil::ContainsAttributes(map, IppAttributeName::JobResolversSupported)) {
        _constraintsCombinationDictionary = std::move(dictionary);
        _resolverItemList = std::move(resolverList);
        _isExistConstraintsAttribute = false;
        Log(logType, kInitFunction, "NotContainsAttributes");
        return;
    }

    // Entries that are in this list before the trays are added take precedence, because
    // GetValidCutomMediaSizeData keeps the first range of a key.
    std::vector<CustomPaperSizeCaps> caps;
    AddPrinterConstraints(map, dictionary, caps);
    Log(logType, kInitFunction, "ConstraintsCombinationDictionary:" + std::to_string(dictionary.size()));

    AddTrayCustomSizeCaps(paperSizeList, caps);
    // The local list is moved from here on, so the log line below takes the size from the member.
    _customPaperSizeCapsList = std::move(caps);
    Log(logType, kInitFunction,
        "CustomPaperSizeCapsList:" + std::to_string(_customPaperSizeCapsList->size()));

    // Has to come before the filter below, which would otherwise see only the resolvers of the
    // fixed rules and drop printer constraints for lack of one.
    AddPrinterResolvers(map, dictionary, resolverList);
    // A printer constraint whose resolver the printer does not send cannot be
    // repaired; it is left out rather than stopping every use of the model.
    CombinationDictionary kept;
    for (auto& [name, combinations] : dictionary) {
        // The binding goes into the lambda by an init-capture: clang before 16
        // captures no structured binding.
        const bool hasResolver =
            std::any_of(resolverList.begin(), resolverList.end(),
                        [&name = name](const ResolverItem& item) { return item.ResolverName == name; });
        if (hasResolver) {
            kept[name] = std::move(combinations);
        } else {
            Log(logType, kInitFunction,
                "constraint " + name +
                    " skipped: job-resolvers-supported gives no usable resolver of that name");
        }
    }
    // Only the filtered dictionary is stored. Resolvers are not filtered the other way round, so
    // the list can hold an item without combinations; GetResolversDic passes over such items.
    _constraintsCombinationDictionary = std::move(kept);
    _resolverItemList = std::move(resolverList);
    Log(logType, kInitFunction, "ResolverItemList:" + std::to_string(_resolverItemList.size()));
}

// Works out what the printer supports, builds the entry lists, then writes all sixteen rules into
// a table with a flag each and copies out the flagged ones. The combinations are built for
// unflagged rules as well, so every list used in the table must be valid even when its feature is
// unsupported.
void ConstraintResolvers::GenerateConstraintsResolverPair(const IppAttributeMap& attributes,
                                                          const PaperSizeList& paperSizeList, RuleList& rules,
                                                          std::vector<ResolverItem>& resolverList) const
{
    using Ext = IppToPdcDictionaryExtension;
    const bool borderless = paperSizeList.IsSupportBorderless();
    const auto password = MediaAttributeReader::ReadValues<std::int32_t>(
        &attributes, IppAttributeName::JobPasswordSupported, _logType, kInitFunction);
    // Only the first value counts. An absent attribute or a first value of 0 means no password
    // support, and "password-collate" is left out.
    const bool isPassword = !password.empty() && password.front() > 0;
    const auto outputBins = MediaAttributeReader::ReadValues<std::string>(
        &attributes, IppAttributeName::OutputBinSupported, _logType, kInitFunction);
    const bool outputTop = std::find(outputBins.begin(), outputBins.end(), "top") != outputBins.end();
    bool staple = false;
    bool jogOffset = false;
    ReadFinishings(attributes, staple, jogOffset, _logType);
    const bool customSupported = paperSizeList.IsCustomMediaSizeSupported();

    const auto finishings = IppToPdcDictionary::FinishingsDictionary();
    const std::string stapleOption =
        Ext::ToPdcNameWithPrefix(finishings, FINISHINGS::STAPLE, std::string("StapleDictionary"))
            .value_or("");
    const std::string jogOption =
        Ext::ToPdcNameWithPrefix(finishings, FINISHINGS::JOGOFFSET, std::string("StapleDictionary"))
            .value_or("");
    const std::string topBin =
        Ext::ToPdcNameWithPrefix(IppToPdcDictionary::OutputBinDictionary(), std::string("top"),
                                 std::string("OutputBinDictionary"))
            .value_or("");

    // The first four choices are the poster options, which the PDC holds under
    // psk:PagePoster; the others stand for the N-up options by their pages per sheet.
    std::vector<CombinationEntry> nup9;
    for (std::size_t i = 0; i < MultiPageOptions.size(); ++i) {
        nup9.push_back({i < kPosterOptionCount ? kPosterFeature : kNUpFeature, MultiPageOptions[i]});
    }
    // Poster options only. The header/footer and duplex rules use this list, so they do not forbid
    // "qvpsk:2in1" together with "qvpsk:Duplex", while the rules built on nup9 cover the N-up
    // choices too.
    const auto nup4 = std::vector<CombinationEntry>(nup9.begin(), nup9.begin() + kPosterOptionCount);
    const auto scaling = Entries("psk:PageScaling", ScalingOptions);
    const auto duplexBoth = Entries("qvpsk:JobDuplexBooklet", DuplexBookletOptions);
    const CombinationEntry booklet{"qvpsk:JobDuplexBooklet", "qvpsk:Booklet"};
    const CombinationEntry borderlessOn{"psk:PageBorderless", PSKBorderlessOption};
    const CombinationEntry headerFooterOn{"qvpsk:PageHeaderFooter", PSKOnOption};
    const CombinationEntry stapleEntry{"psk:JobStapleAllDocuments", stapleOption};
    const CombinationEntry jogEntry{"psk:JobBindAllDocuments", jogOption};
    const CombinationEntry uncollated{"psk:DocumentCollate", "psk:Uncollated"};

    std::vector<std::string> sizeOptions;
    // Sizes are collected only if at least one of the three "papersize" rules can use them.
    // Otherwise the list stays empty, which is what those rules test in their flags.
    if (customSupported && (jogOffset || staple || outputTop)) {
        sizeOptions.push_back("psk:CustomMediaSize");
        if (const auto& userSizes = paperSizeList.GetCustomPaperSizeList()) {
            for (const std::string& size : *userSizes) {
                // The user's sizes are listed without a prefix, while combinations are compared by
                // their full names, so the prefix is added here.
                sizeOptions.push_back("qvpsk:" + size);
            }
        }
    }
    const auto sizes = Entries("psk:PageMediaSize", sizeOptions);

    const auto& capsList = paperSizeList.GetCustomPaperSizeCapsList();
    // Also guards the next statement: capsList is dereferenced there only after hasCaps has shown
    // that it holds a value.
    const bool hasCaps = customSupported && capsList.has_value();
    // A single entry whose margins rule out borderless printing is enough. The rule made from it
    // then forbids borderless for the custom size as a whole, not per tray.
    const bool capsWithMargin =
        hasCaps && std::any_of(capsList->begin(), capsList->end(), [](const CustomPaperSizeCaps& caps) {
            return !caps.Margin.SupportBorderless();
        });

    // With the two entries of duplexBoth these five give ten combinations in "duplex-mediatype".
    // The resolver there changes the duplex feature, so the chosen media type is kept.
    const std::vector<CombinationEntry> mediaTypes{{"psk:PageMediaType", "psk:EnvelopePlain"},
                                                   {"psk:PageMediaType", "qvpsk:QvEnvelopeThick"},
                                                   {"psk:PageMediaType", "qvpsk:QvEnvelopeThin"},
                                                   {"psk:PageMediaType", "psk:Label"},
                                                   {"psk:PageMediaType", "qvpsk:QvCardStock"}};

    // The sixteen fixed rules, in order: (added, name, combinations, resolver feature, option).
    struct Rule
    {
        // Holds when the printer supports what the rule is about; the two rules marked true apply
        // to every printer.
        bool added;
        // Serves as dictionary key and as resolver name, and is the only link between the two.
        const char* name;
        std::vector<Combination> combinations;
        // The feature that gives way when the combination occurs, and below it the option it is
        // set to.
        const char* feature;
        std::string option;
    };
    // The table order becomes the order of the dictionary and so of the query results. As an
    // example, with two user sizes "papersize-staple" gets three combinations: psk:CustomMediaSize
    // and each user size, all paired with the staple entry. Its resolver sets stapling to psk:None
    // and leaves the paper size alone.
    const Rule table[] = {
        {true, "multipage-scaling", CreateInvalidList(nup9, scaling), "psk:PageScaling", PSKNoneOption},
        {borderless, "multipage-borderless", CreateInvalidList(nup9, {borderlessOn}), kNUpFeature,
         QVPSKNormalOption},
        {true, "multipage-headerfooter", CreateInvalidList(nup4, {headerFooterOn}), "qvpsk:PageHeaderFooter",
         PSKOffOption},
        {_isSupportDuplex, "multipage-duplex",
         CreateInvalidList(nup4, {{"qvpsk:JobDuplexBooklet", "qvpsk:Duplex"}}), kNUpFeature,
         QVPSKNormalOption},
        {_isSupportDuplex, "booklet-scaling", CreateInvalidList({booklet}, scaling), "psk:PageScaling",
         PSKNoneOption},
        {_isSupportDuplex && staple, "booklet-staple", CreateInvalidList({booklet}, {stapleEntry}),
         "psk:JobStapleAllDocuments", PSKNoneOption},
        {_isSupportDuplex && jogOffset, "booklet-jogoffset", CreateInvalidList({booklet}, {jogEntry}),
         "psk:JobBindAllDocuments", PSKNoneOption},
        {borderless, "borderless-headerfooter", CreateInvalidList({borderlessOn}, {headerFooterOn}),
         "qvpsk:PageHeaderFooter", PSKOffOption},
        {isPassword, "password-collate", CreateInvalidList({{"psk:JobPasscode", PSKOnOption}}, {uncollated}),
         "psk:DocumentCollate", "psk:Collated"},
        {staple, "staple-collate", CreateInvalidList({stapleEntry}, {uncollated}), "psk:DocumentCollate",
         "psk:Collated"},
        {!sizes.empty() && outputTop, "papersize-outputbin",
         CreateInvalidList(sizes, {{"psk:JobOutputBin", topBin}}), "psk:JobOutputBin", PSKAutoOption},
        {!sizes.empty() && staple, "papersize-staple", CreateInvalidList(sizes, {stapleEntry}),
         "psk:JobStapleAllDocuments", PSKNoneOption},
        {!sizes.empty() && jogOffset, "papersize-jogoffset", CreateInvalidList(sizes, {jogEntry}),
         "psk:JobBindAllDocuments", PSKNoneOption},
        {!borderless && _isSupportDuplex, "duplex-mediatype", CreateInvalidList(duplexBoth, mediaTypes),
         "qvpsk:JobDuplexBooklet", QVPSKNoneOption},
        {hasCaps && borderless && capsWithMargin, "borderless-customsizes",
         CreateInvalidList({borderlessOn}, {{"psk:PageMediaSize", "psk:CustomMediaSize"}}),
         "psk:PageBorderless", PSKNoneOption},
        {hasCaps && _isSupportDuplex && !borderless, "duplex-customsizes",
         CreateInvalidList(duplexBoth, {{"psk:PageMediaSize", "psk:CustomMediaSize"}}),
         "qvpsk:JobDuplexBooklet", QVPSKNoneOption},
    };
    // Rule and resolver are added in the same step, so neither list can hold a fixed rule that the
    // other lacks.
    for (const Rule& rule : table) {
        if (rule.added) {
            rules.emplace_back(rule.name, rule.combinations);
            resolverList.push_back(ResolverItem{rule.name, rule.feature, rule.option});
        }
    }
}

// Works in two passes: it appends the trays from the paper-size list, then fills in missing limits
// for everything in caps, including entries that were there before the call.
void ConstraintResolvers::AddTrayCustomSizeCaps(const PaperSizeList& paperSizeList,
                                                std::vector<CustomPaperSizeCaps>& caps) const
{
    const auto& listCaps = paperSizeList.GetCustomPaperSizeCapsList();
    if (listCaps.has_value() && paperSizeList.IsCustomMediaSizeSupported()) {
        const auto inputBins = IppToPdcDictionary::InputBinDictionary();
        for (const CustomPaperSizeCaps& tray : *listCaps) {
            // The general range marked IsPdcItem belongs to no tray and serves only as the source
            // for completion below. Trays the input bin dictionary does not know are left out as
            // well.
            if (!tray.IsPdcItem && inputBins.ContainsKey(tray.SupportTrayIppName)) {
                caps.push_back(tray);
            }
        }
    }

    // Points into the paper-size list's own data, which this method does not change. It stays null
    // when there is no general range.
    const CustomPaperSizeCaps* pdcCaps = nullptr;
    if (listCaps.has_value()) {
        const auto found = std::find_if(listCaps->begin(), listCaps->end(),
                                        [](const CustomPaperSizeCaps& c) { return c.IsPdcItem; });
        pdcCaps = found == listCaps->end() ? nullptr : &*found;
    }
    for (CustomPaperSizeCaps& capability : caps) {
        CustomSizeRange& size = capability.Size;
        // A 0 stands for a limit that was not given; an entry with all four limits is left as it
        // is.
        if (size.WidthMin != 0 && size.WidthMax != 0 && size.HeightMin != 0 && size.HeightMax != 0) {
            continue;
        }
        if (pdcCaps == nullptr) {
            // Nothing to complete from: the limits stay as the printer gave them.
            Log(_logType, kInitFunction,
                "custom size limits of " + capability.SupportTrayIppName +
                    " keep a 0: the paper-size list has no general custom size range");
            continue;
        }
        const CustomSizeRange& general = pdcCaps->Size;
        // Each limit is completed on its own. Widths 0 to 300 and heights 100 to 0, with a general
        // range of 90 to 320 and 140 to 450, become widths 90 to 300 and heights 100 to 450.
        size = CustomSizeRange{size.WidthMin != 0 ? size.WidthMin : general.WidthMin,
                               size.WidthMax != 0 ? size.WidthMax : general.WidthMax,
                               size.HeightMin != 0 ? size.HeightMin : general.HeightMin,
                               size.HeightMax != 0 ? size.HeightMax : general.HeightMax};
    }
}

// Flattens the dictionary and drops the rule names. Use GetInvalidCombinationsList where the
// resolver is needed too.
std::vector<Combination> ConstraintResolvers::GetInvalidCombinations() const
{
    std::vector<Combination> result;
    for (const auto& [name, combinations] : _constraintsCombinationDictionary) {
        result.insert(result.end(), combinations.begin(), combinations.end());
    }
    return result;
}

// Looks up the resolver once per rule name and copies it to each combination of that rule. On a
// duplex printer "booklet-scaling" gives two pairs, one per scaling option, both with the resolver
// that sets psk:PageScaling to psk:None.
std::vector<ConstraintResolvers::RulePair>
ConstraintResolvers::GetInvalidCombinationsList(const std::vector<Combination>& extra) const
{
    std::vector<RulePair> result;
    for (const auto& [name, combinations] : _constraintsCombinationDictionary) {
        const auto resolver =
            std::find_if(_resolverItemList.begin(), _resolverItemList.end(),
                         [&name = name](const ResolverItem& item) { return item.ResolverName == name; });
        if (resolver == _resolverItemList.end()) {
            // Only a dictionary set from outside can get here; InitClass keeps
            // no constraint without its resolver.
            Log(_logType, "ConstraintResolvers.GetInvalidCombinationsList",
                "constraint " + name + " skipped: no resolver item of that name");
            continue;
        }
        for (const Combination& combination : combinations) {
            result.emplace_back(combination, *resolver);
        }
    }
    // The extras come last and have an empty resolver item, so a caller can tell that no repair is
    // prescribed for them.
    for (const Combination& combination : extra) {
        result.emplace_back(combination, ResolverItem{});
    }
    return result;
}

// None of the fixed rules can make this true: the only one that joins paper size and borderless
// names psk:CustomMediaSize. A hit therefore comes from the printer's constraints or from a
// dictionary set through the setter.
bool ConstraintResolvers::SupportConstraintsBorderlessWithPaperSize() const
{
    for (const auto& [name, combinations] : _constraintsCombinationDictionary) {
        for (const Combination& combination : combinations) {
            const bool sizeAndBorderlessOnly =
                std::all_of(combination.begin(), combination.end(), [](const CombinationEntry& entry) {
                    return entry.Feature == "psk:PageMediaSize" || entry.Feature == "psk:PageBorderless";
                });
            const bool custom =
                std::any_of(combination.begin(), combination.end(), [](const CombinationEntry& e) {
                    return e.Feature == "psk:PageMediaSize" && e.Option == "psk:CustomMediaSize";
                });
            if (sizeAndBorderlessOnly && !custom) {
                return true;
            }
        }
    }
    return false;
}

std::optional<ConstraintResolvers::CustomSizeRangeMap> ConstraintResolvers::GetValidCutomMediaSizeData() const
{
    // A list that was never set and an empty list give the same answer, none. If there are entries
    // but none of them leads to a key, the result is an empty map instead.
    if (!_customPaperSizeCapsList.has_value() || _customPaperSizeCapsList->empty()) {
        return std::nullopt;
    }
    const auto inputBins = IppToPdcDictionary::InputBinDictionary();
    CustomSizeRangeMap ranges;
    const auto add = [&](const std::string& key, const CustomSizeRange& size) {
        if (ranges.contains(key)) {
            Log(_logType, "ConstraintResolvers.GetValidCutomMediaSizeData",
                "a second custom size range of " + key + " ignored");
            return;
        }
        ranges[key] = size;
    };
    for (const CustomPaperSizeCaps& caps : *_customPaperSizeCapsList) {
        // Tested before the dictionary lookup and matched anywhere in the name. One duplex unit
        // fills two keys with the same range, since duplex and booklet printing both go through
        // it.
        if (caps.SupportTrayIppName.find("duplex") != std::string::npos) {
            add("Duplex", caps.Size);
            add("Booklet", caps.Size);
        } else if (const auto name =
                       IppToPdcDictionaryExtension::ToPdcName(inputBins, caps.SupportTrayIppName)) {
            // Keyed by the bare option name, without prefix. An entry whose name has no
            // translation is passed over without a log record.
            add(*name, caps.Size);
        }
    }
    return ranges;
}

Platform::Text::OrderedMap<ResolverItem, std::vector<Combination>>
ConstraintResolvers::GetResolversDic() const
{
    Platform::Text::OrderedMap<ResolverItem, std::vector<Combination>> result;
    for (const ResolverItem& item : _resolverItemList) {
        // The option is converted before the key is compared, so two items that differ only in a
        // form the conversion evens out count as the same item, and the first one wins.
        const ResolverItem key{item.ResolverName, item.FeatureName,
                               DeviceCapabilities::GetPrintTicketOptionName(item.Option)};
        const auto combinations = _constraintsCombinationDictionary.find(item.ResolverName.value_or(""));
        // Leaves out a resolver that no kept constraint refers to, as well as a repeated key.
        if (combinations == _constraintsCombinationDictionary.end() || result.contains(key)) {
            continue;
        }
        result[key] = combinations->second;
    }
    return result;
}

// A single N-up entry is enough to make the answer false. Of the 18 combinations of
// "multipage-scaling", the 8 with a poster option can be named and the 10 with an N-up option
// cannot.
bool ConstraintResolvers::IsNamedInPdc(const Combination& combination)
{
    return std::none_of(combination.begin(), combination.end(),
                        [](const CombinationEntry& entry) { return entry.Feature == kNUpFeature; });
}

std::vector<std::string>& ConstraintResolvers::GetUseIppAttributes(std::vector<std::string>& list)
{
    // These are the two attributes InitClass tests for. If either is missing from the printer's
    // answer, the model holds the fixed rules only.
    return AppendUseIppAttributes(
        list, {IppAttributeName::JobConstraintsSupported, IppAttributeName::JobResolversSupported});
}

} // namespace Tasks
