#pragma once

// Where the custom functions take the user's home geographic region and the
// system font names from. Each is one small function, so that the app's one
// source of these answers can stand behind it.

#include <string>

namespace Tasks::CustomFunctions {

// The user's home geographic region as an upper-case two-letter code ("JP"),
// read at each call: the resource context's "homeregion" ($LUMETRA_HOME_REGION,
// else the territory of the locale), "US" when it names none.
std::string HomeRegion();

// The language of texts and font names for a home region ("JP" gives
// "ja-JP"); "en-US" for a region the table does not hold.
std::string RegionLanguage(const std::string& region);

// The English family name of a font family as the settings window shows it
// (in the language of the home region); the name itself when no installed
// family carries it.
std::string EnglishFontFamilyName(const std::string& shownName);

// The English family name of the home region's default font; "Arial" when
// that font is not installed.
std::string RegionDefaultFontFamilyName();

} // namespace Tasks::CustomFunctions
