/*
 * Resources hold their bytes either from construction or as packed bytes plus a function that
 * Content runs on its first call. The packed state has to be set before threads share the
 * resource, because SetPackedContent takes no lock while Content may run on several threads. The
 * free functions derive a font's key from its part name, apply it to the font's first bytes and
 * name an image's content type.
 */
#include "Platform/Xps/XpsResources.h"

#include "Platform/Xps/XpsError.h"
#include "Platform/Xps/XpsObject.h"

namespace Platform::Xps {

// Null content becomes an empty byte block, so Content never hands out a null handle for it and
// Size can dereference m_content without a check.
Resource::Resource(PartUri partName, Bytes content)
    : m_partName(std::move(partName))
    , m_content(content ? std::move(content) : MakeBytes(nullptr, 0))
{
    if (m_partName.Empty()) {
        Fail(Codes::E_INVALIDARG_, "resource without a part name");
    }
}

const Bytes& Resource::Content() const
{
    // Double-checked locking: the acquire load pairs with the release store below, so a thread
    // that sees true also sees the finished m_content without locking.
    if (m_unpack && !m_unpacked.load(std::memory_order_acquire)) {
        std::lock_guard lock(m_unpackLock);
        // Another thread may have filled m_content while this one waited for the lock. The relaxed
        // load is enough here because the mutex already orders the two threads.
        if (!m_unpacked.load(std::memory_order_relaxed)) {
            // If m_unpack throws, the flag stays false and the lock is released, so the next call
            // tries again.
            m_content = m_unpack(*m_packed);
            m_unpacked.store(true, std::memory_order_release);
        }
    }
    return m_content;
}

std::uint64_t Resource::Size() const
{
    // With an unpack function the size comes from the packed record, so asking for it neither
    // inflates the data nor takes the lock.
    return m_unpack ? m_packed->size : m_content->size();
}

void Resource::SetPackedContent(std::shared_ptr<const PackedBytes> packed, std::function<Bytes(const PackedBytes&)> unpack)
{
    // Both are required together: Content and Size test only m_unpack and then dereference
    // m_packed.
    if (!packed || !unpack) {
        Fail(Codes::E_INVALIDARG_, "resource " + m_partName.Str() + ": packed content without its bytes or their reader");
    }
    m_packed = std::move(packed);
    m_unpack = std::move(unpack);
}

FontResource::FontResource(PartUri partName, Bytes content, FontEmbedding embedding)
    : Resource(std::move(partName), std::move(content))
    , m_embedding(embedding)
{
    if (embedding == FontEmbedding::Obfuscated || embedding == FontEmbedding::Restricted) {
        // Called only for its exception; the key is discarded. PartName() is used because the
        // partName parameter has already been moved from.
        FontObfuscationKey(PartName());
    }
}

ImageResource::ImageResource(PartUri partName, Bytes content, ImageType type)
    : Resource(std::move(partName), std::move(content))
    , m_type(type)
{
}

ColorProfileResource::ColorProfileResource(PartUri partName, Bytes content)
    : Resource(std::move(partName), std::move(content))
{
}

PrintTicketResource::PrintTicketResource(PartUri partName, Bytes content)
    : Resource(std::move(partName), std::move(content))
{
}

// The base gets null content, which it turns into empty bytes; a null dictionary becomes an empty
// one, so GetDictionary never returns null.
RemoteDictionaryResource::RemoteDictionaryResource(PartUri partName, std::shared_ptr<Dictionary> dictionary)
    : Resource(std::move(partName), nullptr)
    , m_dictionary(dictionary ? std::move(dictionary) : std::make_shared<Dictionary>())
{
}

std::array<unsigned char, 16> FontObfuscationKey(const PartUri& partName)
{
    const std::string& name = partName.Str();
    std::size_t slash = name.find_last_of('/');
    // Without a slash, npos + 1 wraps to 0 and the whole name is taken.
    std::string stem = name.substr(slash + 1);
    std::size_t dot = stem.find('.');
    if (dot != std::string::npos) {
        stem.resize(dot);
    }
    static const int groups[] = {8, 4, 4, 4, 12};
    std::string hex;
    std::size_t position = 0;
    // 32 hex digits and 4 hyphens make 36 characters; checking this first keeps every
    // stem[position] below in range.
    bool valid = stem.size() == 36;
    for (int g = 0; valid && g < 5; ++g) {
        for (int i = 0; i < groups[g]; ++i, ++position) {
            char c = stem[position];
            bool isHex = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
            if (!isHex) {
                valid = false;
                break;
            }
            hex += c;
        }
        if (valid && g < 4) {
            // Steps over the hyphen that must follow each of the first four groups, so hex
            // collects digits only.
            valid = stem[position++] == '-';
        }
    }
    if (!valid) {
        Fail(Codes::XPS_E_INVALID_OBFUSCATED_FONT_URI, "font part " + name + ": obfuscated font without a GUID name");
    }
    auto nibble = [](char c) {
        // Setting bit 0x20 folds upper case to lower, so 'A' and 'a' both give 10.
        return static_cast<unsigned char>(c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10);
    };
    std::array<unsigned char, 16> bytes{};
    for (int i = 0; i < 16; ++i) {
        bytes[i] = static_cast<unsigned char>(nibble(hex[2 * i]) << 4 | nibble(hex[2 * i + 1]));
    }
    std::array<unsigned char, 16> key{};
    for (int i = 0; i < 16; ++i) {
        // The key is the GUID's bytes in reverse order of their text: a name starting "6179" gives
        // key[15] = 0x61 and key[14] = 0x79.
        key[i] = bytes[15 - i];
    }
    return key;
}

Bytes XorFontHeader(const Bytes& content, const PartUri& partName)
{
    auto key = FontObfuscationKey(partName);
    std::vector<std::byte> out(*content);
    // The 16-byte key is used twice over 32 bytes; shorter content is changed only as far as it
    // goes. The work is done on a copy, so the caller's bytes stay as they were.
    for (std::size_t i = 0; i < 32 && i < out.size(); ++i) {
        out[i] ^= static_cast<std::byte>(key[i % 16]);
    }
    return MakeBytes(std::move(out));
}

const char* ImageContentType(ImageType type)
{
    switch (type) {
    case ImageType::Jpeg: return "image/jpeg";
    case ImageType::Png: return "image/png";
    case ImageType::Tiff: return "image/tiff";
    case ImageType::JpegXr: return "image/vnd.ms-photo";
    }
    // Reached only by a value outside the enumerators.
    return "application/octet-stream";
}

}  // namespace Platform::Xps
