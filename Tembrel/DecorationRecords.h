#pragma once

// The engine's own form of the header/footer and watermark settings, as the
// edit-settings conversion fills them and the decorators read them. Text is
// UTF-16 (it is measured and mapped in UTF-16 units); family names and paths
// are UTF-8.

#include <cstdint>
#include <string>

namespace Tembrel {

struct HeaderFooterInfo
{
    bool enabled = false;
    std::uint8_t fontStyle = 0; // FontSytle value: bit 0 italic, bit 1 bold
    std::uint16_t fontSize = 0; // points
    std::u16string text;
    std::string fontFamily; // the family actually used
    std::uint32_t fontColor = 0;
    std::uint8_t position = 0; // HeaderFooterPosition value
    std::uint32_t backgroundColor = 0;
};

// A record whose isText and isNone are both false is a picture watermark.
struct WaterMarkInfo
{
    bool enabled = false;
    std::uint8_t fontStyle = 0;
    std::uint16_t fontSize = 0;
    std::u16string text;
    std::string fontFamily;
    std::uint32_t fontColor = 0;
    bool bringToFront = false;
    bool outlineText = false;
    std::int16_t angle = 0;
    std::uint8_t originX = 0;
    std::uint8_t originY = 0;
    bool isText = false;
    bool isNone = false;
    double dpiX = 0;
    double dpiY = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint16_t scalingRate = 0;
    std::uint8_t opacityPercent = 0;
    std::string imageFile;
};

} // namespace Tembrel
