#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace Tasks {

// One media-col-database entry of a fixed size. Lengths in micrometres (the
// printer's hundredths of a millimetre times 10); a margin the entry does not
// give is -10.
struct MediaCollaborationItem
{
    // PDC option name with its prefix ("psk:ISOA4", "qvpsk:...").
    std::string PaperSize;
    // PDC option names with prefix; none when the entry has none or the
    // keyword has no option.
    std::optional<std::string> MediaType;
    std::optional<std::string> InputBin;
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    std::int32_t MediaBottomMargin = 0;
    std::int32_t MediaLeftMargin = 0;
    std::int32_t MediaRightMargin = 0;
    std::int32_t MediaTopMargin = 0;
    // The bin's "media-source-feed-direction" keyword ("short-edge-first").
    std::optional<std::string> FeedDirection;
    // The bin's "media-source-feed-orientation": 3 portrait or 4 landscape.
    std::int32_t FeedOrientation = 3;

    friend bool operator==(const MediaCollaborationItem&, const MediaCollaborationItem&) = default;
};

// One media-col-database entry whose size is a range (a custom size).
struct MediaCollaborationCustomItem
{
    std::optional<std::string> MediaType;
    std::optional<std::string> InputBin;
    std::int32_t WidthMin = 0;
    std::int32_t WidthMax = 0;
    std::int32_t HeightMin = 0;
    std::int32_t HeightMax = 0;
    std::int32_t MediaBottomMargin = 0;
    std::int32_t MediaLeftMargin = 0;
    std::int32_t MediaRightMargin = 0;
    std::int32_t MediaTopMargin = 0;
    std::optional<std::string> FeedDirection;
    std::int32_t FeedOrientation = 3;

    friend bool operator==(const MediaCollaborationCustomItem&,
                           const MediaCollaborationCustomItem&) = default;
};

} // namespace Tasks
