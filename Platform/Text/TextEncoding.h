#pragma once

#include <array>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace Platform::Text {

// The UTF-8 byte-order mark (EF BB BF) that the app's text logs start with.
inline constexpr std::string_view Utf8ByteOrderMark = "\xEF\xBB\xBF";

// UTF-8 <-> UTF-16 in the app's terms (text is UTF-8 std::string everywhere;
// UTF-16 is only what some file formats and length rules count in).
// Ill-formed input becomes U+FFFD, never an error.
std::u16string Utf8ToUtf16(std::string_view text);
std::string Utf16ToUtf8(std::u16string_view text);

// True when the text is well-formed UTF-8 (no stray or truncated sequence,
// overlong form, encoded surrogate or code point beyond U+10FFFF).
bool IsWellFormedUtf8(std::string_view text);

// Turns the bytes of a text file into UTF-8 text the way .NET's text readers
// do: a UTF-8 byte-order mark is dropped, a UTF-16 or UTF-32 (little- or
// big-endian) one selects that encoding, and text without a mark is taken as
// UTF-8. Whatever the encoding, an ill-formed sequence becomes U+FFFD, so the
// result is always well-formed UTF-8.
std::string DecodeTextFile(std::string_view bytes);

// User text in a print ticket travels as Base64 of its UTF-16LE bytes.
// Encodes UTF-8 text that way (standard alphabet, padded, no line breaks).
std::string EncodeUtf16LeBase64(std::string_view utf8);
// The UTF-8 text whose UTF-16LE bytes the Base64 text holds; none when it is
// not padded standard Base64 without white space, or its bytes are no whole
// UTF-16 units. The empty text gives the empty text.
std::optional<std::string> DecodeUtf16LeBase64(std::string_view base64);

// The SHA-256 digest of the parts, one after the other; as 64 lower-case
// hexadecimal digits.
std::array<unsigned char, 32> Sha256(std::span<const std::string_view> parts);
std::array<unsigned char, 32> Sha256(std::initializer_list<std::string_view> parts);
std::string Sha256Hex(std::initializer_list<std::string_view> parts);

} // namespace Platform::Text
