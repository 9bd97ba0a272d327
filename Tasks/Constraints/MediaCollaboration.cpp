/*
 * Turns the printer's media-col-database into two tables, one of fixed sizes and one of
 * custom-size ranges, and answers queries on the fixed one. The constructor fills both through
 * ReadDatabase, which handles one entry at a time, so that a bad entry costs only itself. Fixed
 * entries get their paper name by matching dimensions against the media-supported keywords, while
 * entries with a range keep minimum and maximum instead. The list queries share DistinctWhere, and
 * the borderless queries rest on the four margins being exactly 0, which is why an unknown margin
 * is stored as a negative number.
 */
#include "Tasks/Constraints/MediaCollaboration.h"

#include <algorithm>
#include <exception>
#include <string_view>
#include <utility>

#include "Tasks/Constraints/MediaAttributeReader.h"
#include "Tasks/Constraints/MediaCollaborationDetail.h"
#include "Tasks/Features/MediaTypeList.h"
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

constexpr std::string_view kFunction = "MediaCollaboration.Instance";

// Only the first value counts when the attribute has several. An attribute of the wrong kind has
// already been logged and emptied by ReadValues, so it ends up as none too.
std::optional<std::string> FirstKeyword(const IppAttributeMap& map, std::string_view name, LogName logName)
{
    const auto values = ReadValues<std::string>(&map, name, logName, kFunction);
    return values.empty() ? std::nullopt : std::optional<std::string>(values.front());
}

// A margin in micrometres; a missing one, and a negative one (logged), is the
// stand-in -1 times 10.
std::int32_t ReadMargin(const IppAttributeMap& entry, std::string_view name, std::int32_t missing,
                        const std::string& where, LogName logName)
{
    const std::optional<std::int32_t> margin = FirstInteger(entry, name);
    if (!margin.has_value()) {
        return ToMicrometres(missing, name);
    }
    if (*margin < 0) {
        Shared::DebugUtil::GetInstance().WriteTextLogs(logName, kFunction,
                                                       where + ": negative " + std::string(name) + " " +
                                                           std::to_string(*margin) + " read as missing");
        return ToMicrometres(missing, name);
    }
    return ToMicrometres(*margin, name);
}

// Fills the feed direction and orientation from the first media-source-properties collection of
// the entry. Without such a collection, or with an empty one, both get defaults: short edge first
// and portrait.
void ReadFeed(const IppAttributeMap& entry, MediaCollaborationCustomItem& fields, LogName logName)
{
    const auto properties =
        ReadCollections(&entry, IppAttributeName::MediaSourceProperties, logName, kFunction);
    if (properties.empty() || properties.front().empty()) {
        fields.FeedDirection = "short-edge-first";
        fields.FeedOrientation = static_cast<std::int32_t>(ORIENTATION::PORTRAIT);
        return;
    }
    const IppAttributeMap& bin = properties.front();
    // Once the collection has members, an absent direction stays none and does not get the
    // short-edge default, unlike the orientation below, which falls back to portrait.
    fields.FeedDirection = FirstKeyword(bin, IppAttributeName::MediaSourceFeedDirection, logName);
    std::int32_t orientation = static_cast<std::int32_t>(ORIENTATION::PORTRAIT);
    const auto orientations =
        ReadValues<std::int32_t>(&bin, IppAttributeName::MediaSourceFeedOrientation, logName, kFunction);
    if (!orientations.empty()) {
        orientation = orientations.front();
    }
    // Only portrait and landscape are kept. Another value the printer sends is stored as portrait,
    // so users of the tables have just two cases to handle.
    if (orientation != static_cast<std::int32_t>(ORIENTATION::PORTRAIT) &&
        orientation != static_cast<std::int32_t>(ORIENTATION::LANDSCAPE)) {
        orientation = static_cast<std::int32_t>(ORIENTATION::PORTRAIT);
    }
    fields.FeedOrientation = orientation;
}

// Compares each value with those already kept, so T needs only equality and the order of first
// appearance survives: A4, A5, A4 gives A4, A5. The search is quadratic, which suits short lists.
// Values are moved out of the parameter, which is the function's own copy.
template <typename T> std::vector<T> Distinct(std::vector<T> values)
{
    std::vector<T> result;
    for (auto& value : values) {
        if (std::find(result.begin(), result.end(), value) == result.end()) {
            result.push_back(std::move(value));
        }
    }
    return result;
}

// The distinct values of one field of the entries whose key field equals the
// key (a none equals a none), in first-occurrence order.
template <typename Key, typename Value>
std::vector<Value> DistinctWhere(const std::vector<MediaCollaborationItem>& entries,
                                 Key MediaCollaborationItem::*keyField, const std::optional<std::string>& key,
                                 Value MediaCollaborationItem::*valueField)
{
    std::vector<Value> values;
    for (const auto& item : entries) {
        // The key is optional while the field may be a plain string, as PaperSize is. A none key
        // then equals no entry and the result is empty; against an optional field it selects the
        // entries without a value.
        if (key == item.*keyField) {
            values.push_back(item.*valueField);
        }
    }
    return Distinct(std::move(values));
}

} // namespace

// Expects the name without its namespace prefix, as the list holds bare names and the comparison
// is exact.
bool MediaCollaborationDetail::IsHagakiMediaType(std::string_view bareName)
{
    const std::vector<std::string>& hagaki = MediaTypeList::HagakiMediaTypePdcNameList();
    return std::find(hagaki.begin(), hagaki.end(), bareName) != hagaki.end();
}

// The attributes are stored before the body runs, because ReadDatabase works on the member. The
// number logged counts the fixed-size table only, so a printer that offers just custom ranges logs
// 0.
MediaCollaboration::MediaCollaboration(std::shared_ptr<const Platform::Ipp::IppAttributeMap> attributes,
                                       Shared::LogName logName)
    : _attributes(std::move(attributes)), _logName(logName)
{
    ReadDatabase(logName);
    Shared::DebugUtil::GetInstance().WriteTextLogs(
        logName, kFunction, "MediaCollaboration:" + std::to_string(_mediaColDatabase.size()));
}

// Fills both tables in database order. The size index and the dictionaries are fetched once before
// the loop, as they are the same for each entry. The spans taken here point into the stored
// attribute map, which the class keeps alive through its shared pointer.
void MediaCollaboration::ReadDatabase(Shared::LogName logName)
{
    const IppAttributeMap* attributes = _attributes.get();
    const std::vector<SizeIndexEntry> sizeIndex = BuildSizeIndex(attributes, logName, kFunction);
    const auto paperSizes = IppToPdcDictionary::PaperSizeDictionary();
    const auto mediaTypes = IppToPdcDictionary::MediaTypeDictionary();
    const auto inputBins = IppToPdcDictionary::InputBinDictionary();
    const auto database = ReadCollections(attributes, IppAttributeName::MediaColDatabase, logName, kFunction);

    for (std::size_t i = 0; i < database.size(); ++i) {
        const IppAttributeMap& entry = database[i];
        const std::string where = "media-col-database entry " + std::to_string(i);
        // The try block stands inside the loop so that an exception, such as a length too large
        // for micrometres, drops this entry and the loop goes on with the next. An entry is added
        // to a table only as its last step, so none is left there half read.
        try {
            // An empty map for the reference below to bind to when the entry has no media-size. It
            // is static so that it is built once and outlives the reference.
            static const IppAttributeMap kNoMediaSize;
            const auto mediaSizes = ReadCollections(&entry, IppAttributeName::MediaSize, logName, kFunction);
            const IppAttributeMap& mediaSize = mediaSizes.empty() ? kNoMediaSize : mediaSizes.front();

            // This checks only that both dimensions are present. Their kind is examined further
            // down, where it decides which table the entry belongs to.
            if (mediaSize.empty() || !DevCapsUtil::ContainsAttributes(mediaSize, kXDimension) ||
                !DevCapsUtil::ContainsAttributes(mediaSize, kYDimension)) {
                Shared::DebugUtil::GetInstance().WriteTextLogs(
                    logName, kFunction, where + " skipped: no media-size with x-dimension and y-dimension");
                continue;
            }

            // Counted also for an entry whose size matches no media-supported name.
            // What both tables hold; the range bounds are filled for a custom entry.
            MediaCollaborationCustomItem fields;
            const std::optional<std::string> mediaTypeKeyword =
                FirstKeyword(entry, IppAttributeName::MediaType, logName);
            // Once the flag is true it stays true and the lookup is skipped. It is set before the
            // size is matched, so an entry that reaches neither table can still set it.
            if (!_isMediaColHagakiMediaTypeExist && mediaTypeKeyword.has_value()) {
                // Looked up without the prefix, since IsHagakiMediaType compares bare names; the
                // name stored in the tables is looked up again below with its prefix.
                const auto bare = IppToPdcDictionaryExtension::ToPdcName(mediaTypes, mediaTypeKeyword);
                _isMediaColHagakiMediaTypeExist =
                    bare.has_value() && MediaCollaborationDetail::IsHagakiMediaType(*bare);
            }

            fields.MediaType = IppToPdcDictionaryExtension::ToPdcNameWithPrefix(
                mediaTypes, mediaTypeKeyword, std::string("MediaTypeDictionary"));
            fields.InputBin = IppToPdcDictionaryExtension::ToPdcNameWithPrefix(
                inputBins, FirstKeyword(entry, IppAttributeName::MediaSource, logName),
                std::string("InputBinDictionary"));
            // Binds what the four margin reads have in common. ReadMargin may throw for a margin
            // too large to convert, and the entry is then skipped.
            auto margin = [&](const std::string& name) {
                return ReadMargin(entry, name, _notBorderlessValue, where, logName);
            };
            fields.MediaBottomMargin = margin(IppAttributeName::MediaBottomMargin);
            fields.MediaLeftMargin = margin(IppAttributeName::MediaLeftMargin);
            fields.MediaRightMargin = margin(IppAttributeName::MediaRightMargin);
            fields.MediaTopMargin = margin(IppAttributeName::MediaTopMargin);
            ReadFeed(entry, fields, logName);

            // Both dimensions must be integers for the entry to count as a fixed size. If just one
            // is, the entry goes on to the range branch below.
            if (HasKind(mediaSize, kXDimension, K::Integer) && HasKind(mediaSize, kYDimension, K::Integer)) {
                const std::int32_t width = FirstInteger(mediaSize, kXDimension).value_or(0);
                const std::int32_t height = FirstInteger(mediaSize, kYDimension).value_or(0);
                // Compared in hundredths of a millimetre, as the printer sent them, with no
                // tolerance and no rotation: 21000 x 29700 does not match 29700 x 21000. When two
                // keywords share the same dimensions, the one earlier in media-supported gives the
                // name.
                const auto found =
                    std::find_if(sizeIndex.begin(), sizeIndex.end(), [&](const SizeIndexEntry& size) {
                        return size.X == width && size.Y == height;
                    });
                // A fixed size that no keyword has cannot be named, so the entry is dropped here
                // without a log record. The same happens below when the keyword has no name in the
                // paper-size dictionary.
                if (found == sizeIndex.end()) {
                    continue;
                }
                std::optional<std::string> paperSize =
                    IppToPdcDictionaryExtension::ToPdcNameWithPrefix(paperSizes, found->Keyword);
                if (!paperSize.has_value()) {
                    continue;
                }
                // The values are given by position, so their order has to follow the fields of
                // MediaCollaborationItem; swapping two margins would still compile. The dimensions
                // are converted only here, after matching: 21000 x 29700 is stored as 210000 x
                // 297000.
                _mediaColDatabase.push_back(MediaCollaborationItem{
                    std::move(*paperSize), fields.MediaType, fields.InputBin,
                    ToMicrometres(width, kXDimension), ToMicrometres(height, kYDimension),
                    fields.MediaBottomMargin, fields.MediaLeftMargin, fields.MediaRightMargin,
                    fields.MediaTopMargin, fields.FeedDirection, fields.FeedOrientation});
                continue;
            }

            // Reached when at least one dimension is not an integer. FirstRange also accepts an
            // integer, so a roll with width 21000 and height 14800..35560 is stored as width
            // 210000..210000 and height 148000..355600.
            const auto x = FirstRange(mediaSize, kXDimension);
            const auto y = FirstRange(mediaSize, kYDimension);
            if (!x.has_value() || !y.has_value()) {
                Shared::DebugUtil::GetInstance().WriteTextLogs(
                    logName, kFunction,
                    where + " skipped: media-size dimensions are neither integers nor ranges");
                continue;
            }
            // Equal bounds pass, as they stand for a fixed length. With reversed bounds no size
            // could lie in the range, so the entry is left out.
            if (x->Start > x->End || y->Start > y->End) {
                Shared::DebugUtil::GetInstance().WriteTextLogs(
                    logName, kFunction,
                    where + " skipped: a media-size range whose minimum exceeds its maximum");
                continue;
            }
            fields.WidthMin = ToMicrometres(x->Start, kXDimension);
            fields.WidthMax = ToMicrometres(x->End, kXDimension);
            fields.HeightMin = ToMicrometres(y->Start, kYDimension);
            fields.HeightMax = ToMicrometres(y->End, kYDimension);
            // The type, bin, margins and feed read above go along with the bounds. This is the
            // last use of fields, so it can be moved.
            _mediaColCustomDatabase.push_back(std::move(fields));
        } catch (const std::exception& e) {
            Shared::DebugUtil::GetInstance().WriteTextLogs(logName, kFunction,
                                                           where + " skipped: " + e.what());
        }
    }
}

// Filters the fixed table by tray and collects the paper sizes. The tray must be written as the
// table stores it, since DistinctWhere compares whole names. With entries (Tray1, A4, Plain),
// (Tray1, A4, Glossy) and (Tray2, A5, Plain), asking for Tray1 gives A4 once.
std::vector<std::string>
MediaCollaboration::GetValidPaperSizeListWithInputBin(const std::optional<std::string>& inputBin) const
{
    return DistinctWhere(_mediaColDatabase, &MediaCollaborationItem::InputBin, inputBin,
                         &MediaCollaborationItem::PaperSize);
}

std::vector<std::optional<std::string>>
MediaCollaboration::GetValidMediaTypeListWithInputBin(const std::optional<std::string>& inputBin) const
{
    return DistinctWhere(_mediaColDatabase, &MediaCollaborationItem::InputBin, inputBin,
                         &MediaCollaborationItem::MediaType);
}

// Each stored size is a plain string, so a none paper size matches nothing and gives an empty
// list. The same holds for the tray query by paper size.
std::vector<std::optional<std::string>>
MediaCollaboration::GetValidMediaTypeListWithPaperSize(const std::optional<std::string>& paperSize) const
{
    return DistinctWhere(_mediaColDatabase, &MediaCollaborationItem::PaperSize, paperSize,
                         &MediaCollaborationItem::MediaType);
}

std::vector<std::optional<std::string>>
MediaCollaboration::GetValidInputBinListWithPaperSize(const std::optional<std::string>& paperSize) const
{
    return DistinctWhere(_mediaColDatabase, &MediaCollaborationItem::PaperSize, paperSize,
                         &MediaCollaborationItem::InputBin);
}

// A none media type is a real key here: it selects the entries whose type could not be read or
// named, not the whole table.
std::vector<std::string>
MediaCollaboration::GetValidPaperSizeListWithMediaType(const std::optional<std::string>& mediaType) const
{
    return DistinctWhere(_mediaColDatabase, &MediaCollaborationItem::MediaType, mediaType,
                         &MediaCollaborationItem::PaperSize);
}

std::vector<std::optional<std::string>>
MediaCollaboration::GetValidInputBinListWithMediaType(const std::optional<std::string>& mediaType) const
{
    return DistinctWhere(_mediaColDatabase, &MediaCollaborationItem::MediaType, mediaType,
                         &MediaCollaborationItem::InputBin);
}

namespace {

bool HasNoMargins(const MediaCollaborationItem& item)
{
    return item.MediaBottomMargin == 0 && item.MediaLeftMargin == 0 && item.MediaRightMargin == 0 &&
           item.MediaTopMargin == 0;
}

// Removes only a leading "psk:", so "psk:ISOA4" becomes "ISOA4" and names with another prefix stay
// whole. The result is a view into the argument, which must outlive it.
std::string_view WithoutPsk(std::string_view name)
{
    constexpr std::string_view psk = "psk:";
    return name.starts_with(psk) ? name.substr(psk.size()) : name;
}

} // namespace

// Looks at the fixed table only; custom-size entries do not count, and an empty table gives false.
bool MediaCollaboration::IsSupportBorderless() const
{
    return std::any_of(_mediaColDatabase.begin(), _mediaColDatabase.end(), HasNoMargins);
}

bool MediaCollaboration::IsSupportBorderlessPaperSize(const std::optional<std::string>& paperSize) const
{
    if (!paperSize.has_value()) {
        return false;
    }
    const std::string_view wanted = WithoutPsk(*paperSize);
    // One entry with zero margins is enough, whatever its tray or media type, so true does not
    // mean that each tray can print this size borderless.
    return std::any_of(_mediaColDatabase.begin(), _mediaColDatabase.end(),
                       [&](const MediaCollaborationItem& item) {
                           return WithoutPsk(item.PaperSize) == wanted && HasNoMargins(item);
                       });
}

// Judges a size by all its entries, not one by one: a size with one entry of margins 0 and another
// of margins 3000 is not listed. Each entry scans the table again, which makes the work quadratic
// in its length.
std::vector<std::string> MediaCollaboration::GetInValidPaperSizeListWithBorderless() const
{
    std::vector<std::string> sizes;
    for (const auto& item : _mediaColDatabase) {
        if (!IsSupportBorderlessPaperSize(item.PaperSize)) {
            sizes.push_back(item.PaperSize);
        }
    }
    return Distinct(std::move(sizes));
}

// Changes the caller's list in place and returns the same one. Media type, source and margins of
// an entry come inside media-col-database and need no name of their own. A further top-level
// attribute read by ReadDatabase has to be named here too, or a query limited to this list would
// leave it absent.
std::vector<std::string>& MediaCollaboration::GetUseIppAttributes(std::vector<std::string>& list)
{
    return AppendUseIppAttributes(list,
                                  {IppAttributeName::MediaSupported, IppAttributeName::MediaSizeSupported,
                                   IppAttributeName::MediaColDatabase, IppAttributeName::MediaTypeSupported,
                                   IppAttributeName::MediaSourceSupported});
}

} // namespace Tasks
