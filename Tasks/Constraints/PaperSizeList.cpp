/*
 * Builds the fixed paper sizes a printer offers and the ranges of its custom sizes from its IPP
 * attributes. The constructor works in a set order: it reads the size names and dimensions, fills
 * the fixed sizes from the media database or, on a printer without one, from the base
 * capabilities, and then uses that finished list to decide whether custom ranges are read and how
 * small they may be. Accepted sizes and ranges also widen one overall range. The queries search
 * the finished list, while the static helpers work without one.
 */
#include "Tasks/Constraints/PaperSizeList.h"

#include <algorithm>
#include <array>
#include <exception>
#include <limits>
#include <regex>
#include <string_view>

#include "Platform/Printing/BasePdcGenerator.h"
#include "Tasks/Constraints/MediaAttributeReader.h"
#include "Tasks/Constraints/MediaCollaboration.h"
#include "Tasks/Ipp/CachedAttributes.h"
#include "Tasks/Ipp/IppAttributeName.h"
#include "Tasks/Ipp/IppToPdcDictionary.h"
#include "Tasks/Ipp/IppToPdcDictionaryExtension.h"
#include "Tasks/Ipp/UseIppAttributes.h"
#include "Tasks/Shared/DebugUtil.h"

namespace Tasks {

namespace {

using namespace MediaAttributeReader;
using Platform::Ipp::IppAttributeMap;
using K = Platform::Ipp::IppAttributeValueKind;
using Shared::LogName;

constexpr std::string_view kFunction = "PaperSizeList.Instance";
const std::string kLetter = "na_letter_8.5x11in";
// 148 mm: the smallest custom width and height of a printer that takes
// neither A6 nor borderless sizes.
constexpr std::int32_t kMinimumCustomSize = 148000;
// 3 mm: the custom-size margin when the printer gives none.
constexpr std::int32_t kDefaultCustomMargin = 3000;
// 3 mm in hundredths of a millimetre, for a margin attribute without values.
constexpr std::int32_t kDefaultMarginSupported = 300;

// Names without a prefix, because they are compared with PdcName.
constexpr std::array<std::string_view, 3> kA3SizeNames = {"ISOA3", "NorthAmericaTabloid", "JISB4"};

bool Contains(std::string_view text, std::string_view part)
{
    return text.find(part) != std::string_view::npos;
}

// Takes the first media-default value, or Letter when the printer gives none, so callers always
// have a keyword to look up.
std::string FirstMediaDefault(const IppAttributeMap* attributes, LogName logName)
{
    return DevCapsUtil::FirstOr(
        ReadValues<std::string>(attributes, IppAttributeName::MediaDefault, logName, kFunction), kLetter);
}

void Widen(CustomSizeRange& range, const CustomSizeRange& size)
{
    // Each bound is widened on its own, so the result can include sizes that neither range had.
    // 210000 x 297000 and 297000 x 210000 together give 210000 to 297000 in both directions.
    range.WidthMin = std::min(range.WidthMin, size.WidthMin);
    range.WidthMax = std::max(range.WidthMax, size.WidthMax);
    range.HeightMin = std::min(range.HeightMin, size.HeightMin);
    range.HeightMax = std::max(range.HeightMax, size.HeightMax);
}

// The range of a media-size-supported collection of two ranges, in micrometres.
CustomSizeRange GetCustomSizeRange(const IppAttributeMap& collection)
{
    // Both callers' collections have ranges for the two dimensions, either checked by HasKind or
    // built by RangesSpan, so the default range is only a fallback.
    const auto x = FirstRange(collection, kXDimension).value_or(Platform::Ipp::IppIntegerRange{});
    const auto y = FirstRange(collection, kYDimension).value_or(Platform::Ipp::IppIntegerRange{});
    return CustomSizeRange{ToMicrometres(x.Start, kXDimension), ToMicrometres(x.End, kXDimension),
                           ToMicrometres(y.Start, kYDimension), ToMicrometres(y.End, kYDimension)};
}

// One side's margin from the printer's "media-*-margin-supported": its first
// value in micrometres; 3 mm when it has none or a negative one (logged).
std::int32_t MarginSupported(const IppAttributeMap* attributes, const std::string& name, LogName logName)
{
    const std::int32_t margin = DevCapsUtil::FirstOr(
        ReadValues<std::int32_t>(attributes, name, logName, kFunction), kDefaultMarginSupported);
    // A value of 0 is kept as a true zero margin, unlike in GetCustomMargin, where a database
    // margin below 1 is replaced. For example 300 gives 3000 micrometres, and -1 is logged and
    // also gives 3000.
    if (margin < 0) {
        Shared::DebugUtil::GetInstance().WriteTextLogs(
            logName, kFunction, name + ": negative margin " + std::to_string(margin) + " read as 300");
        return ToMicrometres(kDefaultMarginSupported, name);
    }
    return ToMicrometres(margin, name);
}

// The margins of custom sizes in the range.
Margin GetCustomMargin(const CustomSizeRange& size,
                       const std::vector<MediaCollaborationCustomItem>& customEntries,
                       const IppAttributeMap* attributes, LogName logName)
{
    // Three sources are tried in turn: database entries whose range equals this one in all four
    // bounds, then the printer's four margin attributes, and last 3 mm on every side. Sources are
    // not mixed between sides.
    std::vector<const MediaCollaborationCustomItem*> matches;
    for (const auto& entry : customEntries) {
        if (entry.WidthMin == size.WidthMin && entry.WidthMax == size.WidthMax &&
            entry.HeightMin == size.HeightMin && entry.HeightMax == size.HeightMax) {
            matches.push_back(&entry);
        }
    }
    if (!matches.empty()) {
        // Takes the largest margin of one side over all matching entries, so that the result suits
        // each of them. Margins of 2000 and 4500 give 4500. If the largest is 0 or the -10 that
        // marks a missing margin, the side gets 3000.
        auto largest = [&](std::int32_t MediaCollaborationCustomItem::*side) {
            std::int32_t value = matches.front()->*side;
            for (const auto* match : matches) {
                value = std::max(value, match->*side);
            }
            return value < 1 ? kDefaultCustomMargin : value;
        };
        // Margin is filled by position as top, bottom, left, right; the attribute list below keeps
        // the same order.
        return Margin{largest(&MediaCollaborationCustomItem::MediaTopMargin),
                      largest(&MediaCollaborationCustomItem::MediaBottomMargin),
                      largest(&MediaCollaborationCustomItem::MediaLeftMargin),
                      largest(&MediaCollaborationCustomItem::MediaRightMargin)};
    }
    const std::array<const std::string*, 4> sides = {
        &IppAttributeName::MediaTopMarginSupported, &IppAttributeName::MediaBottomMarginSupported,
        &IppAttributeName::MediaLeftMarginSupported, &IppAttributeName::MediaRightMarginSupported};
    // All four attributes must be there. If even one is missing, the others are ignored and every
    // side gets 3 mm.
    if (std::all_of(sides.begin(), sides.end(), [&](const std::string* name) {
            return DevCapsUtil::ContainsAttributes(attributes, *name);
        })) {
        return Margin{
            MarginSupported(attributes, *sides[0], logName), MarginSupported(attributes, *sides[1], logName),
            MarginSupported(attributes, *sides[2], logName), MarginSupported(attributes, *sides[3], logName)};
    }
    return Margin{kDefaultCustomMargin, kDefaultCustomMargin, kDefaultCustomMargin, kDefaultCustomMargin};
}

// The custom caps of one range collection; none when the attributes are
// missing or the range is empty (a minimum above its maximum, logged).
std::optional<CustomPaperSizeCaps>
GetCustomPaperSizeCaps(const std::string& trayName, bool isPdcItem, const IppAttributeMap& collection,
                       const std::vector<MediaCollaborationCustomItem>& customEntries,
                       const IppAttributeMap* attributes, bool isA6, bool anyBorderless, LogName logName)
{
    if (attributes == nullptr) {
        return std::nullopt;
    }
    CustomSizeRange size = GetCustomSizeRange(collection);
    // Only the minimum is raised, never the maximum. A width of 100000 to 216000 becomes 148000 to
    // 216000, whereas 76000 to 120000 ends with its minimum above its maximum and is left out by
    // the next check.
    if (!isA6 && !anyBorderless) {
        size.WidthMin = std::max(size.WidthMin, kMinimumCustomSize);
        size.HeightMin = std::max(size.HeightMin, kMinimumCustomSize);
    }
    if (size.WidthMin > size.WidthMax || size.HeightMin > size.HeightMax) {
        Shared::DebugUtil::GetInstance().WriteTextLogs(
            logName, kFunction,
            "custom size range of tray '" + trayName + "' left out: minimum above maximum (" +
                std::to_string(size.WidthMin) + "x" + std::to_string(size.HeightMin) + "-" +
                std::to_string(size.WidthMax) + "x" + std::to_string(size.HeightMax) + ")");
        return std::nullopt;
    }
    return CustomPaperSizeCaps(trayName, size, GetCustomMargin(size, customEntries, attributes, logName),
                               isPdcItem);
}

// One range collection that spans every given range collection.
IppAttributeMap RangesSpan(const std::vector<const IppAttributeMap*>& ranges)
{
    using Range = Platform::Ipp::IppIntegerRange;
    // The list must not be empty. ReadCustomSizeCaps returns before this call when there are no
    // ranges.
    Range x = FirstRange(*ranges.front(), kXDimension).value_or(Range{});
    Range y = FirstRange(*ranges.front(), kYDimension).value_or(Range{});
    for (const IppAttributeMap* range : ranges) {
        // A collection without this dimension falls back to the span so far and so leaves it
        // unchanged.
        const auto rx = FirstRange(*range, kXDimension).value_or(x);
        const auto ry = FirstRange(*range, kYDimension).value_or(y);
        // Widths of 1200 to 6200 and 2900 to 10200 give 1200 to 10200.
        x = {std::min(x.Start, rx.Start), std::max(x.End, rx.End)};
        y = {std::min(y.Start, ry.Start), std::max(y.End, ry.End)};
    }
    IppAttributeMap span;
    using Value = Platform::Ipp::IppAttributeValue;
    // The values stay in the printer's own unit, since GetCustomSizeRange converts them to
    // micrometres later. Converting here as well would make them ten times too large.
    span.insert_or_assign(std::string(kXDimension), Value::CreateRangeOfInteger(x));
    span.insert_or_assign(std::string(kYDimension), Value::CreateRangeOfInteger(y));
    return span;
}

// The custom-size key of a general custom name: the name without its
// "custom_min_" or "custom_max_"; none for a name with neither "min" nor "max".
std::optional<std::string> GeneralCustomKey(std::string name)
{
    // "min" is looked for first, so a name with both words is treated as a minimum.
    // "custom_min_3x5in" gives the key "3x5in". A name that has "min" but not the whole marker
    // comes back unchanged.
    const std::string marker = Contains(name, "min")   ? "custom_min_"
                               : Contains(name, "max") ? "custom_max_"
                                                       : "";
    if (marker.empty()) {
        return std::nullopt;
    }
    // The search goes on from the place of the erased text, so repeated markers are removed too,
    // and it ends once none is left.
    for (std::size_t at = name.find(marker); at != std::string::npos; at = name.find(marker, at)) {
        name.erase(at, marker.size());
    }
    return name;
}

} // namespace

// GetBorderlessDefaultOption picks from this list by index, so the order is part of its meaning.
const std::vector<std::string> PaperSizeList::s_borderlessOptionNames = {"None", "Borderless"};

PaperSizeList::PaperSizeList(const std::shared_ptr<const Platform::Ipp::IppAttributeMap>& attributes,
                             const MediaCollaboration& mediaCollaboration, Shared::LogName logName)
{
    const IppAttributeMap* map = attributes.get();
    _paperSizeNameList = ReadValues<std::string>(map, IppAttributeName::MediaSupported, logName, kFunction);
    _paperSizeSizeList =
        ReadValues<IppAttributeMap>(map, IppAttributeName::MediaSizeSupported, logName, kFunction);
    bool isA6 = false;
    // Without any attributes the database path is taken, because AddBaseSizes needs a map to read.
    // Both paths set isA6, which later decides on the smallest custom size.
    if (map != nullptr && !DevCapsUtil::ContainsAttributes(map, IppAttributeName::MediaColDatabase)) {
        AddBaseSizes(*map, FirstMediaDefault(map, logName), isA6, logName);
    } else {
        AddStandardSizes(mediaCollaboration, FirstMediaDefault(map, logName), isA6);
    }

    // Has to follow the filling of the list: IsSupportBorderless looks at the items and would give
    // false on an empty list.
    const bool anyBorderless = IsSupportBorderless();
    const auto formats =
        ReadValues<std::string>(map, IppAttributeName::DocumentFormatSupported, logName, kFunction);
    const bool hasPdf = std::find(formats.begin(), formats.end(), "application/pdf") != formats.end();
    // Borderless printing or PDF input is enough to allow custom sizes. Only when both are missing
    // are the attribute names searched below.
    _isCustomMediaSizeSupported = anyBorderless || hasPdf;
    if (!_isCustomMediaSizeSupported) {
        for (const std::string& name : CachedAttributes::GetRequestedIppAttributes()) {
            // The names come from the list of requested attributes, which says nothing about what
            // this printer answered, so each match is also looked up in its attributes.
            if (Contains(name, "smi7316") && Contains(name, "supported") &&
                DevCapsUtil::ContainsAttributes(map, name)) {
                _isCustomMediaSizeSupported = true;
                break;
            }
        }
    }
    if (_isCustomMediaSizeSupported) {
        ReadCustomSizeCaps(map, mediaCollaboration, isA6, anyBorderless, logName);
    }
    Shared::DebugUtil::GetInstance().WriteTextLogs(
        logName, kFunction, "PaperSizeList:" + std::to_string(_paperSizeItemList.size()));
}

void PaperSizeList::AddStandardSizes(const MediaCollaboration& mediaCollaboration,
                                     const std::string& mediaDefault, bool& isA6)
{
    const auto table = IppToPdcDictionary::PaperSizeDictionary();
    const auto& database = mediaCollaboration.GetMediaCollaboration();
    for (std::size_t i = 0; i < _paperSizeNameList.size(); ++i) {
        const std::string& name = _paperSizeNameList[i];
        // Custom bounds are left to ReadCustomSizeCaps. Names and media-size-supported entries are
        // counted side by side, and a name beyond the last size entry is skipped.
        if (Contains(name, "custom_") || !table.ContainsKey(name) || i >= _paperSizeSizeList.size()) {
            continue;
        }
        const std::string pdcName = IppToPdcDictionaryExtension::ToPdcName(table, name).value_or("");
        // Set before the database is searched, so A6 counts even when no entry is found for it and
        // it is not offered.
        isA6 = isA6 || pdcName == "ISOA6";
        const std::optional<std::string> prefixed =
            IppToPdcDictionaryExtension::ToPdcNameWithPrefix(table, name);

        // One paper size can have many entries, such as one for each tray and media type. All of
        // them are gathered so that the item can sum them up.
        std::vector<const MediaCollaborationItem*> matches;
        for (const auto& entry : database) {
            if (entry.PaperSize == prefixed) {
                matches.push_back(&entry);
            }
        }
        // A size the printer lists but its database does not hold is not offered.
        if (matches.empty()) {
            continue;
        }
        Tasks::Margin margin;
        bool borderless = false;
        // Margins are the largest of all entries, while one entry with four zero margins is enough
        // for borderless. An entry with zeros and one with 4230 on each side give margins of 4230
        // and borderless support.
        for (const auto* match : matches) {
            margin.Top = std::max(margin.Top, match->MediaTopMargin);
            margin.Bottom = std::max(margin.Bottom, match->MediaBottomMargin);
            margin.Left = std::max(margin.Left, match->MediaLeftMargin);
            margin.Right = std::max(margin.Right, match->MediaRightMargin);
            borderless = borderless || (match->MediaTopMargin == 0 && match->MediaBottomMargin == 0 &&
                                        match->MediaLeftMargin == 0 && match->MediaRightMargin == 0);
        }
        // Dimensions and feed direction come from the first entry alone; only margins and
        // borderless are combined.
        const MediaCollaborationItem& first = *matches.front();
        UpdatePaperSizeItemSupportRange(
            CustomSizeRange{first.Width, first.Width, first.Height, first.Height});
        // A missing feed direction is not equal to the keyword and so counts as long edge first.
        const FEEDDIRECTION feed = first.FeedDirection == "short-edge-first" ? FEEDDIRECTION::ShortEdgeFirst
                                                                             : FEEDDIRECTION::LongEdgeFirst;
        _paperSizeItemList.emplace_back(name,
                                        PaperSizeItem(pdcName, first.Width, first.Height, feed, margin,
                                                      IppToPdcDictionaryExtension::IsVendor(table, name),
                                                      name == mediaDefault, borderless));
    }
}

void PaperSizeList::AddBaseSizes(const IppAttributeMap& attributes, const std::string& mediaDefault,
                                 bool& isA6, Shared::LogName logName)
{
    const auto table = IppToPdcDictionary::PaperSizeDictionary();
    std::vector<std::string> notes;
    // The notes are logged here, with the keyword-independent context of this list, before the
    // sizes are filtered.
    const auto sizes = Platform::Printing::BasePdcGenerator::PaperSizes(attributes, notes);
    for (const std::string& note : notes) {
        Shared::DebugUtil::GetInstance().WriteTextLogs(logName, kFunction, note);
    }
    constexpr long long kLargest = std::numeric_limits<std::int32_t>::max();
    // Label and roll printers name every size by their own names, which the
    // table does not hold: such a printer is offered its sizes by those
    // names rather than none at all.
    _isOwnNamedSizes =
        std::none_of(sizes.begin(), sizes.end(), [&](const Platform::Printing::BasePaperSize& size) {
            // One standard keyword from the table is enough to make this false, and custom bounds
            // do not count as one. For an empty size list it is true, and ReadCustomSizeCaps may
            // then join ranges that name no tray.
            return table.ContainsKey(size.keyword) && !Contains(size.keyword, "custom_");
        });
    for (const Platform::Printing::BasePaperSize& size : sizes) {
        // A roll's or a custom size's bounds are no paper of their own.
        if (Contains(size.keyword, "custom_") || size.keyword.starts_with("roll_")) {
            continue;
        }
        // On such a printer a size is offered by its own name, with the
        // dimensions the base capabilities read from that name.
        const bool ownName = !table.ContainsKey(size.keyword);
        // On a printer that has at least one standard size, keywords outside the table are
        // skipped. On one that has none they are kept, as long as the base capabilities give an
        // option name.
        if (ownName && (!_isOwnNamedSizes || size.optionName.empty())) {
            continue;
        }
        const std::string pdcName =
            ownName ? size.optionName
                    : IppToPdcDictionaryExtension::ToPdcName(table, size.keyword).value_or("");
        isA6 = isA6 || pdcName == "ISOA6";
        const std::array<long long, 6> lengths = {size.width,        size.height,     size.topMargin,
                                                  size.bottomMargin, size.leftMargin, size.rightMargin};
        // The lengths are wider integers than the item holds, so they are checked before the casts
        // below. One bad value drops the whole size, since a wrapped length would describe another
        // paper.
        if (std::any_of(lengths.begin(), lengths.end(),
                        [&](long long length) { return length < 0 || length > kLargest; })) {
            Shared::DebugUtil::GetInstance().WriteTextLogs(logName, kFunction,
                                                           size.keyword + ": size or margin out of range");
            continue;
        }
        const auto width = static_cast<std::int32_t>(size.width);
        const auto height = static_cast<std::int32_t>(size.height);
        const Tasks::Margin margin{
            static_cast<std::int32_t>(size.topMargin), static_cast<std::int32_t>(size.bottomMargin),
            static_cast<std::int32_t>(size.leftMargin), static_cast<std::int32_t>(size.rightMargin)};
        UpdatePaperSizeItemSupportRange(CustomSizeRange{width, width, height, height});
        // For an own name the table is not asked about the vendor, as it does not hold the
        // keyword; such an item is marked by IsOwnName instead.
        PaperSizeItem item(pdcName, width, height,
                           size.longEdgeFirst ? FEEDDIRECTION::LongEdgeFirst : FEEDDIRECTION::ShortEdgeFirst,
                           margin, !ownName && IppToPdcDictionaryExtension::IsVendor(table, size.keyword),
                           size.keyword == mediaDefault, size.borderless);
        item.IsOwnName = ownName;
        _paperSizeItemList.emplace_back(size.keyword, std::move(item));
    }
}

void PaperSizeList::ReadCustomSizeCaps(const IppAttributeMap* attributes,
                                       const MediaCollaboration& mediaCollaboration, bool isA6,
                                       bool anyBorderless, Shared::LogName logName)
{
    // Names with a dot after "min" or "max" carry a tray, and those with an underscore do not.
    // Both lists keep the printer's order, on which the pairing below depends.
    std::vector<std::string> trayNames;
    std::vector<std::string> generalNames;
    for (const std::string& name : _paperSizeNameList) {
        if (Contains(name, "custom_min.") || Contains(name, "custom_max.")) {
            trayNames.push_back(name);
        }
        if (Contains(name, "custom_min_") || Contains(name, "custom_max_")) {
            generalNames.push_back(name);
        }
    }
    // Only collections with a range in both dimensions count. The pointers refer to
    // _paperSizeSizeList, which must not change while they are in use.
    std::vector<const IppAttributeMap*> ranges;
    for (const IppAttributeMap& size : _paperSizeSizeList) {
        if (HasKind(size, kXDimension, K::RangeOfInteger) && HasKind(size, kYDimension, K::RangeOfInteger)) {
            ranges.push_back(&size);
        }
    }
    // Without a general custom name nothing is read, even if there are tray names and ranges.
    if (generalNames.empty() || ranges.empty()) {
        return;
    }

    const auto& customEntries = mediaCollaboration.GetMediaCollaborationCustomSize();
    std::vector<CustomPaperSizeCaps> caps;
    // Turns one range into caps and keeps failures local: an exception is logged and costs only
    // that tray's range. The overall range grows only after the caps were accepted, so a rejected
    // range has no effect on it.
    auto add = [&](const std::string& trayName, bool isPdcItem, const IppAttributeMap& range) {
        try {
            std::optional<CustomPaperSizeCaps> c = GetCustomPaperSizeCaps(
                trayName, isPdcItem, range, customEntries, attributes, isA6, anyBorderless, logName);
            if (c.has_value()) {
                UpdatePaperSizeItemSupportRange(c->Size);
                caps.push_back(std::move(*c));
            }
        } catch (const std::exception& e) {
            Shared::DebugUtil::GetInstance().WriteTextLogs(
                logName, kFunction, "custom size range of tray '" + trayName + "' left out: " + e.what());
        }
    };
    // A single range without tray names applies to the printer as a whole, so its tray name is
    // empty and it is marked as a PDC item.
    if (trayNames.empty() && ranges.size() == 1) {
        add("", true, *ranges.front());
    } else if (trayNames.empty() && _isOwnNamedSizes) {
        // Ranges that name no tray on a printer of its own names (a label
        // printer's rolls of several widths): one custom size over them all.
        add("", true, RangesSpan(ranges));
    } else {
        // Tray names are taken in pairs of minimum and maximum, and each pair belongs to the next
        // range: names 0 and 1 go with range 0, names 2 and 3 with range 1. A last name without a
        // partner and pairs beyond the last range are skipped. With no tray names at all the loop
        // does nothing, so several ranges on a printer of standard sizes give no caps.
        for (std::size_t k = 0; k < trayNames.size(); k += 2) {
            if (k / 2 >= ranges.size() || k + 1 >= trayNames.size()) {
                continue;
            }
            const std::string& minName = trayNames[k];
            const std::string& maxName = trayNames[k + 1];
            // The tray's range is a PDC item when its minimum or maximum name contains the
            // dimensions of a general name. The general "custom_min_3x5in" has the key "3x5in",
            // which is found in "custom_min.tray-1_3x5in".
            const bool isPdcItem =
                std::any_of(generalNames.begin(), generalNames.end(), [&](const std::string& g) {
                    const std::optional<std::string> key = GeneralCustomKey(g);
                    return key.has_value() && (Contains(minName, *key) || Contains(maxName, *key));
                });
            add(ExtractTrayName(minName), isPdcItem, *ranges[k / 2]);
        }
    }
    CustomPaperSizeCapsList = std::move(caps);
}

void PaperSizeList::UpdatePaperSizeItemSupportRange(const CustomSizeRange& size)
{
    // The first size becomes the range as it is. Widening from a zero range instead would hold the
    // minimum at 0.
    if (!_paperSizeItemSupportRange.has_value()) {
        _paperSizeItemSupportRange = size;
    } else {
        Widen(*_paperSizeItemSupportRange, size);
    }
}

bool PaperSizeList::IsSupportBorderless() const
{
    return std::any_of(_paperSizeItemList.begin(), _paperSizeItemList.end(),
                       [](const PaperSizeItemPair& pair) { return pair.second.SupportBorderless; });
}

bool PaperSizeList::IsMmModel() const
{
    // Needs A4 in the list and marked as the default; being offered is not enough.
    // IsMmModelFromAttribute answers from media-default alone and does not need A4 to be offered.
    const auto a4 =
        std::find_if(_paperSizeItemList.begin(), _paperSizeItemList.end(),
                     [](const PaperSizeItemPair& pair) { return pair.second.PdcName == "ISOA4"; });
    return a4 != _paperSizeItemList.end() && a4->second.IsDefault;
}

bool PaperSizeList::IsA3Model() const
{
    return std::any_of(_paperSizeItemList.begin(), _paperSizeItemList.end(),
                       [](const PaperSizeItemPair& pair) {
                           return std::find(kA3SizeNames.begin(), kA3SizeNames.end(), pair.second.PdcName) !=
                                  kA3SizeNames.end();
                       });
}

std::pair<std::optional<std::string>, std::optional<PaperSizeItem>>
PaperSizeList::GetPaperSizeItemFromSize(std::optional<std::int32_t> width,
                                        std::optional<std::int32_t> height) const
{
    // Both lengths are needed and must match to the micrometre, with no tolerance and no turning:
    // 297000 x 210000 does not find an item of 210000 x 297000. If several items match, the first
    // in the list is returned.
    if (width.has_value() && height.has_value()) {
        for (const auto& [name, item] : _paperSizeItemList) {
            if (item.Width == *width && item.Height == *height) {
                return {name, item};
            }
        }
    }
    return {std::nullopt, std::nullopt};
}

std::string PaperSizeList::ExtractTrayName(const std::string& name)
{
    // The shortest text up to the next underscore is the tray, so "custom_min.tray-1_3x5in" gives
    // "tray-1". Names of a maximum do not match and give an empty name. The pattern is static so
    // that it is compiled only once.
    static const std::regex trayPattern(R"(custom_min\.(.+?)_)");
    std::smatch match;
    if (name.empty() || !std::regex_search(name, match, trayPattern)) {
        return "";
    }
    return match[1].str();
}

std::string PaperSizeList::GetMediaSizeDefaultOption(
    const std::shared_ptr<const Platform::Ipp::IppAttributeMap>& attributes)
{
    const auto table = IppToPdcDictionary::PaperSizeDictionary();
    std::string mediaDefault = FirstMediaDefault(attributes.get(), LogName::NOTOUTPUT);
    // A default that the table does not hold, such as a label printer's own name, is replaced by
    // Letter, so that a standard option can be looked up.
    if (!table.ContainsKey(mediaDefault)) {
        mediaDefault = kLetter;
    }
    return IppToPdcDictionaryExtension::ToPdcName(table, mediaDefault).value_or("");
}

std::string PaperSizeList::GetBorderlessDefaultOption()
{
    // s_borderlessValue must be a valid index of the name list, 0 for "None" or 1 for
    // "Borderless".
    return s_borderlessOptionNames[s_borderlessValue];
}

std::string PaperSizeList::GetCustomUnitDefaultOption()
{
    return "UnitMm";
}

bool PaperSizeList::IsMmModelFromAttribute(
    const std::shared_ptr<const Platform::Ipp::IppAttributeMap>& attributes)
{
    // A default without an option in the table has no name to compare and gives false.
    return IppToPdcDictionaryExtension::ToPdcName(IppToPdcDictionary::PaperSizeDictionary(),
                                                  FirstMediaDefault(attributes.get(), LogName::NOTOUTPUT)) ==
           "ISOA4";
}

std::vector<std::string>& PaperSizeList::GetUseIppAttributes(std::vector<std::string>& list)
{
    // The four margin attributes are included because GetCustomMargin uses them only when all four
    // are present.
    return AppendUseIppAttributes(
        list, {IppAttributeName::MediaSupported, IppAttributeName::MediaSizeSupported,
               IppAttributeName::MediaColDatabase, IppAttributeName::MediaDefault,
               IppAttributeName::MediaTopMarginSupported, IppAttributeName::MediaBottomMarginSupported,
               IppAttributeName::MediaLeftMarginSupported, IppAttributeName::MediaRightMarginSupported});
}

std::vector<std::string> PaperSizeList::EnvelopeMediaSizeList()
{
    // Names without a prefix, in the form PdcName has.
    return {"ISOC5Envelope",
            "ISODLEnvelope",
            "NorthAmericaNumber10Envelope",
            "NorthAmericaMonarchEnvelope",
            "JapanChou3Envelope",
            "JapanChou4Envelope",
            "JapanYou2Envelope",
            "JapanYou4Envelope",
            "JapanKaku2Envelope"};
}

LoadedPaper::LoadedPaper(std::int32_t width, std::int32_t height, const PaperSizeList& paperSizeList)
{
    // Looks for an exact match in micrometres. When there is none, the members keep their initial
    // values, so a size that is not in the list is no error.
    const auto found = paperSizeList.GetPaperSizeItemFromSize(width, height);
    if (found.second.has_value()) {
        PdcName = found.second->PdcName;
        FeedDirection = found.second->FeedDirection;
        IsVnd = found.second->IsVnd;
    }
}

} // namespace Tasks
