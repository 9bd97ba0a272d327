#pragma once

// The data behind the base device capabilities (PDC) and resources (PDR): which
// IPP value becomes which Print Schema option, the English display texts, and the
// attributes the generator reads. BasePdcGenerator holds the rules; this file
// only holds the tables.

#include <cstdint>
#include <span>
#include <string_view>

namespace Platform::Printing::BasePdcTables {

// A qualified name written with one of the canonical prefixes of
// PrintSchemaNamespaces ("psk", "ns0000", ...).
struct QualifiedName
{
    std::string_view Prefix;
    std::string_view Local;
};

// A PWG media size keyword with its Print Schema option (always in "psk") and text.
struct PaperSizeEntry
{
    std::string_view PwgKeyword;
    std::string_view Option;
    std::string_view Text;
};

// An IPP keyword value with its option and text.
struct KeywordEntry
{
    std::string_view Keyword;
    QualifiedName Option;
};

// An IPP enum or integer value with its option; Keyword is the IPP keyword of the
// value where a display text is made from it.
struct EnumEntry
{
    std::int32_t Value;
    QualifiedName Option;
    std::string_view Keyword;
};

// The English text of a feature, parameter or fixed option.
struct TextEntry
{
    QualifiedName Name;
    std::string_view Text;
};

std::span<const PaperSizeEntry> PaperSizes();
// Media types; their texts are in MediaTypeTexts().
std::span<const KeywordEntry> MediaTypes();
std::span<const TextEntry> MediaTypeTexts();
std::span<const TextEntry> FixedTexts();

std::span<const KeywordEntry> ColorModes();          // others: generic name
std::span<const KeywordEntry> InputBins();           // others: generic name
std::span<const KeywordEntry> ScalingModes();        // others: generic name
std::span<const KeywordEntry> Sides();               // others skipped
std::span<const KeywordEntry> DocumentHandlings();   // others skipped
std::span<const KeywordEntry> PresentationDirections();  // others skipped
std::span<const EnumEntry> Qualities();              // others skipped
std::span<const EnumEntry> Orientations();           // others skipped
std::span<const EnumEntry> Staples();                // other finishings skipped

// Bits per pixel of a colour mode: device and driver.
struct BitsPerPixel
{
    std::int32_t Device;
    std::int32_t Driver;
};
BitsPerPixel BitsPerPixelOfColorMode(std::string_view colorMode);

// Pages per sheet offered when the printer gives a range for "number-up-supported".
std::span<const std::int32_t> NumberUpChoices();

// Every printer attribute the generator reads, for one Get-Printer-Attributes
// request. "media-col-database" is named because printers leave it out of "all".
std::span<const std::string_view> RequestedAttributes();

}  // namespace Platform::Printing::BasePdcTables
