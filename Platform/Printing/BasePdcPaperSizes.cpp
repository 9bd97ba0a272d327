/*
 * Works out a printer's paper sizes and writes the items that rest on them: the paper size
 * feature, the custom size range and the borderless feature. ReadMediaDatabase fills m_database,
 * from which dimensions, margins and feed direction are taken, so it has to run before a size is
 * made; PaperSizes calls it, AddMediaSize does not. AddMediaSize records the offered sizes in
 * m_paperSizes, which AddBorderless reads, so it must come first of the two. IPP lengths are
 * hundredths of a millimetre and PaperSize holds micrometres, hence the factors of 10.
 */
#include "Platform/Printing/BasePdcBuilder.h"

#include <cups/cups.h>

#include <algorithm>
#include <iterator>
#include <set>

namespace Platform::Printing::BasePdcDetail {

// Appends to m_database without clearing it, so a second call on the same generator would store
// the entries twice. An entry with missing members is stored as well; the look-ups later pass over
// what they cannot use.
void Generator::ReadMediaDatabase()
{
    for (const auto& entry : m_read.Collections(m_attributes, "media-col-database")) {
        MediaDatabaseEntry parsed;
        if (auto size = First(m_read.Collections(entry, "media-size", "media-col-database"))) {
            auto x = AttributeReader::SingleInteger(*size, "x-dimension");
            auto y = AttributeReader::SingleInteger(*size, "y-dimension");
            // An entry is marked Fixed when it gives both dimensions. Dimensions and MakePaperSize
            // look at Fixed entries alone, so X and Y are not used without it.
            if (x && y) {
                parsed.Fixed = true;
                parsed.X = *x;
                parsed.Y = *y;
            }
        }
        parsed.SizeName = First(m_read.Strings(entry, "media-size-name", "media-col-database"));
        for (int side = 0; side < 4; ++side) {
            // The order of kSides must agree with the indices Top, Bottom, Left and Right, because
            // Margins is filled by position here and read by those names in PaperSizeProperties.
            const std::string member = "media-" + std::string(kSides[side]) + "-margin";
            // A side without a value stays empty, which is not the same as 0: borderless printing
            // needs an explicit 0, while the widest margin counts an empty side as 0.
            parsed.Margins[side] = First(m_read.Integers(entry, member, "media-col-database"));
        }
        if (auto properties =
                First(m_read.Collections(entry, "media-source-properties", "media-col-database"))) {
            // Set even when the collection has no feed direction. Such an entry still settles the
            // direction in MakePaperSize, as not long edge first.
            parsed.HasSourceProperties = true;
            auto direction = First(m_read.Strings(*properties, "media-source-feed-direction",
                                                  "media-col-database/media-source-properties"));
            parsed.LongEdgeFirst = direction == "long-edge-first";
        }
        m_database.push_back(std::move(parsed));
    }
}

// The printer's own database comes before the CUPS look-up, so its dimensions win for a keyword
// known to both. The result is in hundredths of a millimetre: "iso_a4_210x297mm" gives 21000 and
// 29700 from CUPS.
std::optional<std::pair<std::int32_t, std::int32_t>> Generator::Dimensions(const std::string& keyword) const
{
    for (const auto& entry : m_database) {
        if (entry.Fixed && entry.SizeName == keyword) {
            return std::make_pair(entry.X, entry.Y);
        }
    }
    // CUPS also parses self-describing names that are not in its list. It may reuse the returned
    // structure on a later call, so the numbers are copied out at once.
    if (const pwg_media_t* media = pwgMediaForPWG(keyword.c_str())) {
        if (media->width > 0 && media->length > 0) {
            return std::make_pair(media->width, media->length);
        }
    }
    return std::nullopt;
}

// Does not check that the size is known, so it can name a default before a PaperSize exists. An
// unlisted keyword keeps its separators, and "8.5x14" does not turn into "85x14" as it would
// through PascalName.
QName Generator::PaperSizeName(const std::string& keyword)
{
    for (const auto& entry : Tables::PaperSizes()) {
        if (entry.PwgKeyword == keyword) {
            return QName{"psk", std::string(entry.Option)};
        }
    }
    return QName{"ns0000", ToNcName(keyword)};
}

// The dimensions matter for keywords outside the table, where SizeText checks the name's numbers
// against them. They are in hundredths of a millimetre.
std::string Generator::PaperSizeText(const std::string& keyword, std::int32_t width, std::int32_t height)
{
    for (const auto& entry : Tables::PaperSizes()) {
        if (entry.PwgKeyword == keyword) {
            return std::string(entry.Text);
        }
    }
    return SizeText(keyword, width, height);
}

// The attribute name is used for the note alone. Margins and feed direction come from the database
// entries with the same dimensions, or from the printer-wide margin lists when there are none.
std::optional<PaperSize> Generator::MakePaperSize(const std::string& keyword, std::string_view attribute)
{
    auto dimensions = Dimensions(keyword);
    if (!dimensions) {
        m_read.Note("\"" + std::string(attribute) + "\" value \"" + keyword +
                    "\" has no known dimensions; skipped");
        return std::nullopt;
    }
    PaperSize size;
    size.Name = PaperSizeName(keyword);
    // ToNcName gives an empty name just for an empty keyword, and an option cannot go without a
    // name.
    if (size.Name.Local.empty()) {
        return std::nullopt;
    }
    size.Display = PaperSizeText(keyword, dimensions->first, dimensions->second);
    // 21000 hundredths of a millimetre become 210000 micrometres. The long long factor keeps a
    // large 32-bit dimension from overflowing.
    size.Width = 10LL * dimensions->first;
    size.Height = 10LL * dimensions->second;

    std::vector<const MediaDatabaseEntry*> matches;
    for (const auto& entry : m_database) {
        // Matched by dimensions, not by name, so entries without a "media-size-name" count too.
        // Width and height must agree in this order; a rotated entry is a different size.
        if (entry.Fixed && entry.X == dimensions->first && entry.Y == dimensions->second) {
            matches.push_back(&entry);
        }
    }
    if (!matches.empty()) {
        // The widest margin any entry of this size asks for, so that every
        // source and type of the size prints inside the area.
        for (int side = 0; side < 4; ++side) {
            std::int32_t widest = 0;
            for (const auto* match : matches) {
                // Top margins of 0 and 423 give 423, stored as 4230 micrometres. Missing values
                // count as 0.
                widest = std::max(widest, match->Margins[side].value_or(0));
            }
            size.Margins[side] = 10LL * widest;
        }
        // One single entry must have 0 on all four sides; zeros spread over several entries do not
        // add up to borderless. The size can therefore be borderless and still have wider normal
        // margins from another entry.
        size.Borderless = std::any_of(matches.begin(), matches.end(), [](const MediaDatabaseEntry* match) {
            return std::all_of(std::begin(match->Margins), std::end(match->Margins),
                               [](const auto& margin) { return margin.has_value() && *margin == 0; });
        });
        // The first entry with source properties decides the feed direction, even if a later one
        // differs.
        for (const auto* match : matches) {
            if (match->HasSourceProperties) {
                size.LongEdgeFirst = match->LongEdgeFirst;
                break;
            }
        }
    } else {
        const auto& supported = SupportedMargins();
        for (int side = 0; side < 4; ++side) {
            size.Margins[side] = 10LL * supported.Normal[side];
        }
        size.Borderless = supported.Borderless;
    }
    return size;
}

// Read once and kept, since the lists belong to the printer and not to a size. The returned
// reference points into the generator.
const Generator::MarginLists& Generator::SupportedMargins()
{
    if (!m_supportedMargins) {
        // A 0 in a side's list offers borderless printing on that side; the
        // normal margin is the smallest other value.
        MarginLists lists;
        // Starts true and falls to false at the first side whose list lacks a 0. A missing or
        // empty list therefore rules out borderless printing.
        lists.Borderless = true;
        for (int side = 0; side < 4; ++side) {
            const auto values = Integers("media-" + std::string(kSides[side]) + "-margin-supported");
            std::optional<std::int32_t> smallest;
            for (auto value : values) {
                if (value > 0 && (!smallest || value < *smallest)) {
                    smallest = value;
                }
            }
            // A list of 0, 296 and 423 gives a normal margin of 296. A list without a positive
            // value gives 0.
            lists.Normal[side] = smallest.value_or(0);
            lists.Borderless = lists.Borderless && std::find(values.begin(), values.end(), 0) != values.end();
        }
        m_supportedMargins = lists;
    }
    return *m_supportedMargins;
}

// For A4 with margins of 4230 micrometres on each side the imageable area is
// "4230,4230,201540,288540": left and top origin, then width and height less both margins.
std::vector<Element> Generator::PaperSizeProperties(const PaperSize& size)
{
    std::vector<Element> children;
    children.push_back(ScoredInteger(QName{"psk", "MediaSizeWidth"}, size.Width));
    children.push_back(ScoredInteger(QName{"psk", "MediaSizeHeight"}, size.Height));
    const long long extentWidth = size.Width - size.Margins[Right] - size.Margins[Left];
    const long long extentHeight = size.Height - size.Margins[Bottom] - size.Margins[Top];
    children.push_back(Property("psk12", "PortraitImageableSize", "psf2:ImageableAreaType",
                                std::to_string(size.Margins[Left]) + "," + std::to_string(size.Margins[Top]) +
                                    "," + std::to_string(extentWidth) + "," + std::to_string(extentHeight)));
    // The borderless area starts at 0,0 and covers the whole sheet. It is added beside the normal
    // area and does not replace it.
    if (size.Borderless) {
        children.push_back(Property("psk12", "BorderlessImageableSize", "psf2:ImageableAreaType",
                                    "0,0," + std::to_string(size.Width) + "," + std::to_string(size.Height)));
    }
    if (size.LongEdgeFirst) {
        children.push_back(Property("psf2", "feedDirectionOverride", "xsd:QName", "psk:LongEdgeFirst"));
    }
    return children;
}

void Generator::AddPaperSize(FeatureDraft& draft, const PaperSize& size)
{
    OptionDraft option;
    option.Name = size.Name;
    option.Key = size.Name.Text();
    option.Display = size.Display;
    option.Children = PaperSizeProperties(size);
    // A size the draft does not accept stays out of m_paperSizes, so that list matches the options
    // actually offered.
    if (draft.Add(std::move(option))) {
        m_paperSizes.push_back(size);
    }
}

// Needs a filled m_database. Each size is paired with its keyword, since the option name alone
// does not give the keyword back.
std::vector<std::pair<std::string, PaperSize>> Generator::MediaSupportedSizes()
{
    std::vector<std::pair<std::string, PaperSize>> sizes;
    std::set<std::string> names;
    for (const auto& keyword : Strings("media-supported")) {
        // The bounds of custom sizes and of rolls ("roll_max_62x1000mm") are
        // no paper of their own.
        if (keyword.rfind("custom_", 0) == 0 || keyword.rfind("roll_", 0) == 0) {
            continue;
        }
        // The first keyword of an option name wins.
        if (names.contains(PaperSizeName(keyword).Text())) {
            continue;
        }
        if (auto size = MakePaperSize(keyword, "media-supported")) {
            // Names are recorded after a size was made. A keyword without known dimensions thus
            // does not block a later one with the same option name.
            names.insert(size->Name.Text());
            sizes.emplace_back(keyword, std::move(*size));
        }
    }
    return sizes;
}

std::vector<std::pair<std::string, PaperSize>> Generator::PaperSizes()
{
    ReadMediaDatabase();
    return MediaSupportedSizes();
}

void Generator::AddMediaSize(std::vector<RootItem>& items)
{
    FeatureDraft draft;
    for (const auto& [keyword, size] : MediaSupportedSizes()) {
        AddPaperSize(draft, size);
    }

    const auto mediaDefault = FirstString("media-default");
    // The feature must offer at least one option, so the printer's default paper is tried first
    // and A4 stands in when that has no usable dimensions.
    if (draft.Empty()) {
        std::optional<PaperSize> fallback;
        if (mediaDefault && mediaDefault->rfind("custom_", 0) != 0) {
            fallback = MakePaperSize(*mediaDefault, "media-default");
        }
        if (!fallback) {
            fallback = PaperSize{};
            fallback->Name = QName{"psk", "ISOA4"};
            fallback->Display = "A4";
            // Already micrometres: 210 x 297 mm. The printer's margins are not applied to this
            // size.
            fallback->Width = 210000;
            fallback->Height = 297000;
        }
        m_read.Note("no usable paper size; the feature offers " + fallback->Name.Text() + " only");
        AddPaperSize(draft, *fallback);
    }

    // Candidates for the default, with "media-default" ahead of the size in "media-col-default".
    // The first is added without checking that its option is offered.
    std::vector<std::string> defaultKeys;
    if (mediaDefault) {
        defaultKeys.push_back(PaperSizeName(*mediaDefault).Text());
    }
    if (auto colDefault = FirstCollection("media-col-default")) {
        if (auto size = First(m_read.Collections(*colDefault, "media-size", "media-col-default"))) {
            auto x = AttributeReader::SingleInteger(*size, "x-dimension");
            auto y = AttributeReader::SingleInteger(*size, "y-dimension");
            if (x && y) {
                for (const auto& paper : m_paperSizes) {
                    // Found by dimensions, since this collection is read for its size and not for
                    // a name. Among offered sizes of equal dimensions the first is taken.
                    if (paper.Width == 10LL * *x && paper.Height == 10LL * *y) {
                        defaultKeys.push_back(paper.Name.Text());
                        break;
                    }
                }
            }
        }
    }
    items.push_back({"media-supported, media-size-supported, media-col-database, media-default",
                     Feature(draft, "psk", "PageMediaSize", defaultKeys)});
}

// The property is written in every case; "0x0-0x0" states that there is no range.
void Generator::AddMediaSizeRange(std::vector<RootItem>& items)
{
    std::optional<IppIntegerRange> widths;
    std::optional<IppIntegerRange> heights;
    // Grows one range over several entries: 7620 to 21590 and 10000 to 30000 give 7620 to 30000.
    // Widths and heights grow separately, so a pair inside the result need not lie inside a single
    // entry.
    auto widen = [](std::optional<IppIntegerRange>& range, std::int32_t start, std::int32_t end) {
        range = range ? IppIntegerRange{std::min(range->Start, start), std::max(range->End, end)}
                      : IppIntegerRange{start, end};
    };
    for (const auto& size : m_read.Collections(m_attributes, "media-size-supported")) {
        const auto* x = AttributeReader::Present(size, "x-dimension");
        const auto* y = AttributeReader::Present(size, "y-dimension");
        // Entries with a plain integer on either side are fixed sizes and say nothing about custom
        // ones. The count is tested before front() is called on the arrays.
        if (x == nullptr || y == nullptr || x->Kind() != IppAttributeValueKind::RangeOfInteger ||
            y->Kind() != IppAttributeValueKind::RangeOfInteger || x->Count() == 0 || y->Count() == 0) {
            continue;
        }
        const auto& xr = x->GetRangeOfIntegerArray().front();
        const auto& yr = y->GetRangeOfIntegerArray().front();
        widen(widths, xr.Start, xr.End);
        widen(heights, yr.Start, yr.End);
    }
    std::string comment = "media-size-supported";
    if (!widths) {
        // Without a range entry the printer may still name its smallest and
        // largest custom size ("custom_min_76.2x127mm", "custom_max_8.5x14in").
        std::optional<IppIntegerRange> namedWidths;
        std::optional<IppIntegerRange> namedHeights;
        bool smallest = false;
        bool largest = false;
        for (const auto& keyword : Strings("media-supported")) {
            const bool isMinimum = keyword.rfind("custom_min_", 0) == 0;
            if (!isMinimum && keyword.rfind("custom_max_", 0) != 0) {
                continue;
            }
            const pwg_media_t* media = pwgMediaForPWG(keyword.c_str());
            if (media == nullptr || media->width <= 0 || media->length <= 0) {
                m_read.Note("\"media-supported\" value \"" + keyword + "\" has no readable size; skipped");
                continue;
            }
            (isMinimum ? smallest : largest) = true;
            // A named size is one point, so start and end are the same. The two names above give
            // widths of 7620 to 21590 and heights of 12700 to 35560, written as
            // "76200x127000-215900x355600".
            widen(namedWidths, media->width, media->width);
            widen(namedHeights, media->length, media->length);
        }
        // Both ends are needed; one named size alone would pass off a single point as a range.
        if (smallest && largest) {
            widths = namedWidths;
            heights = namedHeights;
            comment = "media-size-supported, media-supported";
        } else if (smallest || largest) {
            m_read.Note(std::string("\"media-supported\" names only the ") +
                        (smallest ? "smallest" : "largest") +
                        " custom size; no custom size range is offered");
        }
    }
    std::string text = "0x0-0x0";
    if (widths && heights) {
        text = std::to_string(10LL * widths->Start) + "x" + std::to_string(10LL * heights->Start) + "-" +
               std::to_string(10LL * widths->End) + "x" + std::to_string(10LL * heights->End);
    }
    items.push_back({comment, Property("ns0000", "MediaSizeRangeSupported", "xsd:string", text)});
}

// Run after AddMediaSize, which fills m_paperSizes. The feature is left out when no offered size
// is borderless; otherwise "psk:None" is the default, whatever the printer's own defaults say.
void Generator::AddBorderless(std::vector<RootItem>& items)
{
    if (std::none_of(m_paperSizes.begin(), m_paperSizes.end(),
                     [](const PaperSize& size) { return size.Borderless; })) {
        return;
    }
    FeatureDraft draft = FixedOptions({"None", "Borderless"});
    items.push_back({"media-col-database, media-*-margin-supported",
                     Feature(draft, "psk", "PageBorderless", {"psk:None"})});
}

} // namespace Platform::Printing::BasePdcDetail
