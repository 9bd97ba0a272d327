#pragma once

// Language tags and POSIX locale names, as the string resources use them: a
// tag names the string table of its language ("ja-JP" reads Strings/ja-JP.yml),
// so only well-formed tags are ever turned into file names.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Platform::Resources {

// The tag in its usual letter case ("ja-jp" and "ja_JP" give "ja-JP",
// "zh-hans-cn" gives "zh-Hans-CN"): subtags of 1 to 8 ASCII letters or digits
// joined by "-" (or "_"), a first subtag of 2 to 8 letters, at most 35
// characters in all. Nothing for any other text, which then names no table.
std::optional<std::string> CanonicalLanguageTag(std::string_view text);

// The primary subtag: the part before the first "-" ("en" of "en-US").
std::string PrimaryLanguageSubtag(std::string_view tag);

// The language of a POSIX locale name ("ja_JP.UTF-8" and "ja_JP@euro" give
// "ja-JP"); nothing for "C", "POSIX" and names that hold no well-formed tag.
std::optional<std::string> LocaleLanguageTag(std::string_view locale);

// The territory of a POSIX locale name in upper case ("ja_JP.UTF-8" gives
// "JP"); nothing when the name has none, or none of 2 letters or 3 digits.
std::optional<std::string> LocaleTerritory(std::string_view locale);

// A home region as the resource context gives it: 2 letters in upper case, or
// 3 digits; nothing for any other text.
std::optional<std::string> CanonicalRegion(std::string_view text);

// The items of a language value: one tag, or tags separated by ";".
std::vector<std::string_view> SplitLanguageList(std::string_view language);

// The tables a lookup tries, in order, for a language value (one tag or a list
// separated by ";"): each well-formed tag, then its primary subtag, and last
// "en-US"; each table once.
std::vector<std::string> LanguageFallbackChain(std::string_view language);

inline constexpr std::string_view DefaultLanguageTag = "en-US";

} // namespace Platform::Resources
