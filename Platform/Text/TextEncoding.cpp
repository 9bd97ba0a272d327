/*
 * Converts text between UTF-8 and UTF-16, turns the raw bytes of a text file into UTF-8, and
 * computes Base64 and SHA-256 forms. NextUtf8 reads one code point and replaces bad input,
 * AppendUtf8 writes one, and the UTF converters are loops around them. DecodeTextFile picks a
 * decoder from the leading bytes. The Base64 pair goes through the same UTF-16 conversions, so
 * ill-formed text turns into U+FFFD there too. The functions share no mutable state and can be
 * called in any order.
 */
#include "Platform/Text/TextEncoding.h"

#include <array>
#include <cstdint>
#include <memory>
#include <new>
#include <vector>

#include <nettle/sha2.h>

namespace Platform::Text {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Does no checking: a surrogate or a value above 0x10FFFF would come out as ill-formed bytes, so
// callers substitute kReplacement first. As an example, 0x20AC takes the three-byte branch and
// gives E2 82 AC.
void AppendUtf8(std::string& out, char32_t code)
{
    if (code < 0x80) {
        out.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (code >> 6)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (code >> 12)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (code >> 18)));
        out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
}

// Decodes one code point at pos and advances pos; U+FFFD for an ill-formed sequence.
char32_t NextUtf8(std::string_view text, size_t& pos)
{
    // pos must be below text.size() on entry. The lead byte is consumed whatever follows, so each
    // call advances and the callers' loops end.
    const auto lead = static_cast<unsigned char>(text[pos++]);
    if (lead < 0x80) {
        return lead;
    }
    int length = 0;
    char32_t code = 0;
    // The smallest code point that needs this many bytes; a smaller result is an overlong form. C0
    // 80 decodes to 0, which is below 0x80, and is rejected.
    char32_t minimum = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 1;
        code = lead & 0x1F;
        minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 2;
        code = lead & 0x0F;
        minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 3;
        code = lead & 0x07;
        minimum = 0x10000;
    } else {
        return kReplacement;
    }
    for (int i = 0; i < length; ++i) {
        // The byte that breaks the sequence is not consumed, so the next call reads it as a lead:
        // E2 82 41 gives one U+FFFD and then "A".
        if (pos >= text.size() || (static_cast<unsigned char>(text[pos]) & 0xC0) != 0x80) {
            return kReplacement;
        }
        code = (code << 6) | (static_cast<unsigned char>(text[pos++]) & 0x3F);
    }
    // The whole sequence is consumed by now, so an encoded surrogate such as ED A0 80 (0xD800)
    // yields one U+FFFD, not three.
    if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        return kReplacement;
    }
    return code;
}

std::string DecodeUtf16Bytes(std::string_view bytes, bool bigEndian)
{
    std::u16string units;
    units.reserve(bytes.size() / 2);
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const auto a = static_cast<unsigned char>(bytes[i]);
        const auto b = static_cast<unsigned char>(bytes[i + 1]);
        units.push_back(static_cast<char16_t>(bigEndian ? (a << 8) | b : (b << 8) | a));
    }
    std::string text = Utf16ToUtf8(units);
    // The loop stops before an odd last byte; half a unit shows as one U+FFFD instead of
    // vanishing.
    if (bytes.size() % 2 != 0) {
        AppendUtf8(text, kReplacement);
    }
    return text;
}

std::string DecodeUtf32Bytes(std::string_view bytes, bool bigEndian)
{
    std::string text;
    text.reserve(bytes.size() / 4);
    size_t i = 0;
    for (; i + 3 < bytes.size(); i += 4) {
        char32_t code = 0;
        for (int k = 0; k < 4; ++k) {
            // Takes the most significant byte first in either order: for little-endian, k = 0
            // reads offset 3.
            const auto byte = static_cast<unsigned char>(bytes[i + (bigEndian ? k : 3 - k)]);
            code = (code << 8) | byte;
        }
        // UTF-32 holds code points directly, so a surrogate is an error here even when two would
        // form a pair.
        AppendUtf8(text, code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF) ? kReplacement : code);
    }
    if (i < bytes.size()) {
        AppendUtf8(text, kReplacement);
    }
    return text;
}

std::string DecodeUtf8Bytes(std::string_view bytes)
{
    // Well-formed input is copied unchanged. Otherwise the round trip does the repair, because
    // Utf8ToUtf16 puts U+FFFD in place of each bad sequence.
    if (IsWellFormedUtf8(bytes)) {
        return std::string(bytes);
    }
    return Utf16ToUtf8(Utf8ToUtf16(bytes));
}

} // namespace

std::u16string Utf8ToUtf16(std::string_view text)
{
    std::u16string out;
    // Enough without regrowth: no sequence yields more units than it has bytes.
    out.reserve(text.size());
    size_t pos = 0;
    while (pos < text.size()) {
        const char32_t code = NextUtf8(text, pos);
        // Beyond 16 bits a surrogate pair is needed. For 0x1F600, v is 0xF600: its upper bits 0x3D
        // give D83D and its lower ten bits 0x200 give DE00.
        if (code >= 0x10000) {
            const char32_t v = code - 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (v >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (v & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(code));
        }
    }
    return out;
}

std::string Utf16ToUtf8(std::u16string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            // A high surrogate counts only with a low one right behind it. Otherwise it alone is
            // replaced, and the next unit is judged on its own turn.
            if (i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
                AppendUtf8(out,
                           0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (text[i + 1] - 0xDC00));
                // The low half is used up; without this step it would be replaced as a stray.
                ++i;
            } else {
                AppendUtf8(out, kReplacement);
            }
        } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
            AppendUtf8(out, kReplacement);
        } else {
            AppendUtf8(out, unit);
        }
    }
    return out;
}

bool IsWellFormedUtf8(std::string_view text)
{
    size_t pos = 0;
    while (pos < text.size()) {
        const size_t start = pos;
        // U+FFFD may really be in the text, so the return value alone proves no error. Only if the
        // consumed bytes are not its own encoding, EF BF BD, was something replaced.
        if (NextUtf8(text, pos) == kReplacement && text.substr(start, pos - start) != "\xEF\xBF\xBD") {
            return false;
        }
    }
    return true;
}

std::string DecodeTextFile(std::string_view bytes)
{
    if (bytes.substr(0, Utf8ByteOrderMark.size()) == Utf8ByteOrderMark) {
        bytes.remove_prefix(Utf8ByteOrderMark.size());
        return DecodeUtf8Bytes(bytes);
    }
    // The UTF-32 marks first: the little-endian one begins like the UTF-16 one.
    if (bytes.substr(0, 4) == std::string_view("\xFF\xFE\0\0", 4)) {
        return DecodeUtf32Bytes(bytes.substr(4), false);
    }
    // The explicit length is needed because the mark contains zero bytes, at which a view built
    // from the bare literal would end.
    if (bytes.substr(0, 4) == std::string_view("\0\0\xFE\xFF", 4)) {
        return DecodeUtf32Bytes(bytes.substr(4), true);
    }
    if (bytes.size() >= 2) {
        const auto a = static_cast<unsigned char>(bytes[0]);
        const auto b = static_cast<unsigned char>(bytes[1]);
        if (a == 0xFF && b == 0xFE) {
            return DecodeUtf16Bytes(bytes.substr(2), false);
        }
        if (a == 0xFE && b == 0xFF) {
            return DecodeUtf16Bytes(bytes.substr(2), true);
        }
    }
    return DecodeUtf8Bytes(bytes);
}

namespace {

constexpr char kBase64Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The value of a character of the standard alphabet; -1 for any other.
int Base64Value(char c)
{
    if (c >= 'A' && c <= 'Z') {
        return c - 'A';
    }
    if (c >= 'a' && c <= 'z') {
        return c - 'a' + 26;
    }
    if (c >= '0' && c <= '9') {
        return c - '0' + 52;
    }
    return c == '+' ? 62 : c == '/' ? 63 : -1;
}

} // namespace

std::string EncodeUtf16LeBase64(std::string_view utf8)
{
    const std::u16string wide = Utf8ToUtf16(utf8);
    std::string bytes;
    bytes.reserve(wide.size() * 2);
    for (const char16_t unit : wide) {
        // Low byte first by arithmetic, so the result does not depend on the machine's byte order.
        bytes.push_back(static_cast<char>(unit & 0xFF));
        bytes.push_back(static_cast<char>(unit >> 8));
    }
    std::string encoded;
    encoded.reserve(4 * ((bytes.size() + 2) / 3));
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t left = bytes.size() - i;
        // Bytes past the end read as zero, so the last group still fills 24 bits.
        const auto byte = [&](std::size_t k) {
            return k < left ? static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i + k])) : 0u;
        };
        const std::uint32_t group = byte(0) << 16 | byte(1) << 8 | byte(2);
        encoded.push_back(kBase64Alphabet[group >> 18 & 0x3F]);
        encoded.push_back(kBase64Alphabet[group >> 12 & 0x3F]);
        // One byte left gives two "=", two bytes give one. The text "A" is 41 00 and becomes
        // "QQA=".
        encoded.push_back(left > 1 ? kBase64Alphabet[group >> 6 & 0x3F] : '=');
        encoded.push_back(left > 2 ? kBase64Alphabet[group & 0x3F] : '=');
    }
    return encoded;
}

std::optional<std::string> DecodeUtf16LeBase64(std::string_view base64)
{
    // Whole groups of four characters of the standard alphabet, as a ticket
    // writer makes them; one or two "=" may pad the last group.
    if (base64.size() % 4 != 0) {
        return std::nullopt;
    }
    std::size_t padding = 0;
    // Counts two at most, so a third "=" reaches Base64Value, gives -1 and makes the text invalid.
    while (padding < 2 && padding < base64.size() && base64[base64.size() - 1 - padding] == '=') {
        ++padding;
    }
    std::vector<unsigned char> bytes;
    bytes.reserve(base64.size() / 4 * 3);
    std::uint32_t group = 0;
    for (std::size_t i = 0; i < base64.size(); ++i) {
        const bool padded = i >= base64.size() - padding;
        // Padding supplies zero bits to complete the group; the surplus bytes are cut off after
        // the loop.
        const int value = padded ? 0 : Base64Value(base64[i]);
        if (value < 0) {
            return std::nullopt;
        }
        group = group << 6 | static_cast<std::uint32_t>(value);
        if (i % 4 == 3) {
            bytes.push_back(static_cast<unsigned char>(group >> 16));
            bytes.push_back(static_cast<unsigned char>(group >> 8));
            bytes.push_back(static_cast<unsigned char>(group));
            group = 0;
        }
    }
    // Each "=" stands for one absent byte: "QQA=" decodes to 41 00 00 and shrinks to 41 00. This
    // cannot underflow, since padding implies at least one whole group and so three bytes.
    bytes.resize(bytes.size() - padding);
    const std::size_t size = bytes.size();
    if (size % 2 != 0) {
        return std::nullopt;
    }
    std::u16string units;
    units.reserve(size / 2);
    for (std::size_t i = 0; i < size; i += 2) {
        units.push_back(static_cast<char16_t>(bytes[i] | bytes[i + 1] << 8));
    }
    // An unpaired surrogate does not fail the decoding; it becomes U+FFFD.
    return Utf16ToUtf8(units);
}

// SHA-256 through nettle, which the process has loaded already: libcups
// speaks TLS through GnuTLS, whose hashes nettle computes.
std::array<unsigned char, 32> Sha256(std::span<const std::string_view> parts)
{
    static_assert(SHA256_DIGEST_SIZE == 32);
    sha256_ctx context;
    sha256_init(&context);
    // The parts feed one running hash without separators, so "ab", "c" and "a", "bc" give the same
    // digest.
    for (const std::string_view part : parts) {
        sha256_update(&context, part.size(), reinterpret_cast<const std::uint8_t*>(part.data()));
    }
    std::array<unsigned char, 32> digest{};
    sha256_digest(&context, digest.size(), digest.data());
    return digest;
}

std::array<unsigned char, 32> Sha256(std::initializer_list<std::string_view> parts)
{
    // The span points at the list's own array, which outlives this call.
    return Sha256(std::span<const std::string_view>(parts.begin(), parts.size()));
}

std::string Sha256Hex(std::initializer_list<std::string_view> parts)
{
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(64);
    for (const unsigned char byte : Sha256(parts)) {
        // High half first, so 0x3A becomes "3a".
        hex.push_back(kHex[byte >> 4]);
        hex.push_back(kHex[byte & 0x0F]);
    }
    return hex;
}

} // namespace Platform::Text
