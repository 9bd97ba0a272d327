#pragma once

// Internal to the base PDC generator: option names and display texts made from
// IPP keywords and the tables, and the PDR key of a name.

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "Platform/Printing/BasePdcElements.h"
#include "Platform/Printing/BasePdcTables.h"

namespace Platform::Printing::BasePdcDetail {

namespace Tables = BasePdcTables;

bool IsAsciiLetter(char c);
bool IsAsciiDigit(char c);
char AsciiUpper(char c);

// The text as an XML NCName: every character outside letters, digits, ".", "-"
// and "_" becomes "_", and "_" leads when the text does not start with a letter
// or "_". Empty stays empty.
std::string ToNcName(std::string_view text);

// Generic option name of an IPP keyword: the pieces between "-", "_" and "."
// each with an upper-case first character ("by-pass-tray" -> "ByPassTray").
std::string PascalName(std::string_view keyword);

// Generic display text of an IPP keyword: words between "-" and "_", each with
// an upper-case first letter, joined by blanks ("face-down" -> "Face Down").
std::string WordsText(std::string_view keyword);

// The text of a paper size of width x height (hundredths of a millimetre) with
// a PWG keyword: the size part of a self-describing keyword with its unit
// ("100 x 150 mm" for "om_small-photo_100x150mm"). When that part does not give
// the size (a disc's keyword gives its hole and outer diameter), the size in
// millimetres ("120 x 120 mm" for "disc_12cm_18x120mm"); the generic text when
// the keyword does not end in a size.
std::string SizeText(std::string_view keyword, std::int32_t width, std::int32_t height);

std::optional<std::string> TableText(const QName& name);
QName ToQName(const Tables::QualifiedName& name);
std::string FixedText(std::string_view prefix, std::string_view local);

// A feature of fixed "psk" options with their table texts, in this order.
FeatureDraft FixedOptions(std::initializer_list<std::string_view> locals);

// A named option for an IPP keyword: the table's name when the keyword is in
// it, else (when generic is true) the generic name in the IPP namespace. The
// text is the table text of the name, else the keyword's words.
std::optional<OptionDraft> KeywordOption(std::string_view keyword,
                                         std::span<const Tables::KeywordEntry> table, bool generic);
std::optional<OptionDraft> EnumOption(std::int32_t value, std::span<const Tables::EnumEntry> table);

// Key of the option a keyword maps to (for default marking); empty when none.
std::string KeywordKey(std::string_view keyword, std::span<const Tables::KeywordEntry> table, bool generic);
std::string EnumKey(std::int32_t value, std::span<const Tables::EnumEntry> table);

// PDR key of a QName: the namespace URI without its scheme, "/", the local name.
std::string ResourceKey(const QName& name);

} // namespace Platform::Printing::BasePdcDetail
