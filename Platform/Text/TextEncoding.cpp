#include "Platform/Text/TextEncoding.h"

#include <cstdint>
#include <memory>
#include <new>
#include <vector>

#include <openssl/evp.h>
#include <openssl/sha.h>

namespace Platform::Text {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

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
    const auto lead = static_cast<unsigned char>(text[pos++]);
    if (lead < 0x80) {
        return lead;
    }
    int length = 0;
    char32_t code = 0;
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
        if (pos >= text.size() || (static_cast<unsigned char>(text[pos]) & 0xC0) != 0x80) {
            return kReplacement;
        }
        code = (code << 6) | (static_cast<unsigned char>(text[pos++]) & 0x3F);
    }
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
            const auto byte = static_cast<unsigned char>(bytes[i + (bigEndian ? k : 3 - k)]);
            code = (code << 8) | byte;
        }
        AppendUtf8(text, code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF) ? kReplacement : code);
    }
    if (i < bytes.size()) {
        AppendUtf8(text, kReplacement);
    }
    return text;
}

std::string DecodeUtf8Bytes(std::string_view bytes)
{
    if (IsWellFormedUtf8(bytes)) {
        return std::string(bytes);
    }
    return Utf16ToUtf8(Utf8ToUtf16(bytes));
}

} // namespace

std::u16string Utf8ToUtf16(std::string_view text)
{
    std::u16string out;
    out.reserve(text.size());
    size_t pos = 0;
    while (pos < text.size()) {
        const char32_t code = NextUtf8(text, pos);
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
            if (i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
                AppendUtf8(out,
                           0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (text[i + 1] - 0xDC00));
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

std::string EncodeUtf16LeBase64(std::string_view utf8)
{
    const std::u16string wide = Utf8ToUtf16(utf8);
    std::string bytes;
    bytes.reserve(wide.size() * 2);
    for (const char16_t unit : wide) {
        bytes.push_back(static_cast<char>(unit & 0xFF));
        bytes.push_back(static_cast<char>(unit >> 8));
    }
    std::string encoded(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int length =
        EVP_EncodeBlock(reinterpret_cast<unsigned char*>(encoded.data()),
                        reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    encoded.resize(static_cast<std::size_t>(length));
    return encoded;
}

std::optional<std::string> DecodeUtf16LeBase64(std::string_view base64)
{
    // Whole groups of four characters, as a ticket writer makes them.
    if (base64.size() % 4 != 0 || base64.find_first_of(" \t\r\n") != std::string_view::npos) {
        return std::nullopt;
    }
    const std::unique_ptr<EVP_ENCODE_CTX, decltype(&EVP_ENCODE_CTX_free)> context(EVP_ENCODE_CTX_new(),
                                                                                  &EVP_ENCODE_CTX_free);
    if (context == nullptr) {
        throw std::bad_alloc();
    }
    EVP_DecodeInit(context.get());
    std::vector<unsigned char> bytes(base64.size() / 4 * 3 + 3);
    int written = 0;
    if (EVP_DecodeUpdate(context.get(), bytes.data(), &written,
                         reinterpret_cast<const unsigned char*>(base64.data()),
                         static_cast<int>(base64.size())) < 0) {
        return std::nullopt;
    }
    int last = 0;
    if (EVP_DecodeFinal(context.get(), bytes.data() + written, &last) < 0) {
        return std::nullopt;
    }
    const std::size_t size = static_cast<std::size_t>(written + last);
    if (size % 2 != 0) {
        return std::nullopt;
    }
    std::u16string units;
    units.reserve(size / 2);
    for (std::size_t i = 0; i < size; i += 2) {
        units.push_back(static_cast<char16_t>(bytes[i] | bytes[i + 1] << 8));
    }
    return Utf16ToUtf8(units);
}

// SHA-256 through its own functions, which OpenSSL 3 marks as deprecated: the
// EVP interface fetches the algorithm from a provider on first use, which
// costs a process that hashes once more than the hashing.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
std::string Sha256Hex(std::initializer_list<std::string_view> parts)
{
    SHA256_CTX context;
    SHA256_Init(&context);
    for (const std::string_view part : parts) {
        SHA256_Update(&context, part.data(), part.size());
    }
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256_Final(digest, &context);
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(2 * SHA256_DIGEST_LENGTH);
    for (const unsigned char byte : digest) {
        hex.push_back(kHex[byte >> 4]);
        hex.push_back(kHex[byte & 0x0F]);
    }
    return hex;
}
#pragma GCC diagnostic pop

} // namespace Platform::Text
