#pragma once

#include <cstdint>
#include <string>
#include <utility>

namespace Tasks {

// The edge of the sheet that enters the printer first.
enum class FEEDDIRECTION : std::int32_t
{
    ShortEdgeFirst = 0,
    LongEdgeFirst = 1,
};

// Margins of the printable area. Micrometres inside the paper-size list;
// hundredths of a millimetre where a job reads them (GetMarginValues).
struct Margin
{
    std::int32_t Top = 0;
    std::int32_t Bottom = 0;
    std::int32_t Left = 0;
    std::int32_t Right = 0;

    // All four margins are 0: the page can be printed to the edge.
    bool SupportBorderless() const { return Top == 0 && Bottom == 0 && Left == 0 && Right == 0; }

    friend bool operator==(const Margin&, const Margin&) = default;
};

// Smallest and largest width and height, in micrometres.
struct CustomSizeRange
{
    std::int32_t WidthMin = 0;
    std::int32_t WidthMax = 0;
    std::int32_t HeightMin = 0;
    std::int32_t HeightMax = 0;

    // All four bounds equal those of the other range.
    bool IsSizeAllSame(const CustomSizeRange& other) const { return *this == other; }

    friend bool operator==(const CustomSizeRange&, const CustomSizeRange&) = default;
};

// One standard paper size of the printer.
class PaperSizeItem
{
  public:
    PaperSizeItem(std::string pdcName, std::int32_t width, std::int32_t height, FEEDDIRECTION feedDirection,
                  Tasks::Margin margin, bool isVnd, bool isDefault, bool supportBorderless)
        : PdcName(std::move(pdcName)), Width(width), Height(height), FeedDirection(feedDirection),
          IsVnd(isVnd), IsDefault(isDefault), Margin(margin), SupportBorderless(supportBorderless)
    {}

    // The PDC option name without prefix ("ISOA4").
    std::string PdcName;
    // Portrait width and height, micrometres.
    std::int32_t Width;
    std::int32_t Height;
    FEEDDIRECTION FeedDirection;
    // The option is the maker's (qvpsk), not a Print Schema keyword (psk).
    bool IsVnd;
    // The printer's media-default is this size.
    bool IsDefault;
    // Printable-area margins, micrometres.
    Tasks::Margin Margin;
    // The size can also be printed without margins.
    bool SupportBorderless;
    // The option is the printer's own name of a size the table does not hold
    // (a label's "om_small-label_29x90mm"), in the IPP-derived namespace.
    bool IsOwnName = false;

    friend bool operator==(const PaperSizeItem&, const PaperSizeItem&) = default;
};

// One custom size range of the printer: the general one (empty tray name) or
// that of one tray.
class CustomPaperSizeCaps
{
  public:
    CustomPaperSizeCaps(std::string supportTrayIppName, CustomSizeRange size, Tasks::Margin margin,
                        bool isPdcItem)
        : SupportTrayIppName(std::move(supportTrayIppName)), Size(size), Margin(margin), IsPdcItem(isPdcItem)
    {}

    // The tray as named inside the per-tray custom media names; empty for the
    // general range.
    std::string SupportTrayIppName;
    // Micrometres.
    CustomSizeRange Size;
    // Margins of custom sizes in this range, micrometres.
    Tasks::Margin Margin;
    // This is the range that the PDC's custom media size describes.
    bool IsPdcItem;

    friend bool operator==(const CustomPaperSizeCaps&, const CustomPaperSizeCaps&) = default;
};

} // namespace Tasks
