#pragma once

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

#include "Platform/Xps/PartUri.h"
#include "Platform/Xps/XpsIo.h"
#include "Platform/Xps/XpsTypes.h"

namespace Platform::Xps {

class Dictionary;

// A resource part (font, picture, colour profile, remote dictionary, print
// ticket): shared by any number of pages and packages, never owned by a page.
class Resource
{
public:
    virtual ~Resource() = default;
    const PartUri& PartName() const { return m_partName; }
    // The part's bytes; a font's bytes are never obfuscated here. A resource
    // read with its packed bytes only (SetPackedContent) makes them on the
    // first call, which throws XpsError when the part's data is damaged.
    const Bytes& Content() const;
    // The size of Content, known without making it.
    std::uint64_t Size() const;
    // The part as the package it was read from held it (a font obfuscated when
    // its embedding is Obfuscated), so that a writer can copy it into another
    // package without inflating and deflating it; null for a resource made
    // otherwise. Set by the package reader before the resource is shared.
    const std::shared_ptr<const PackedBytes>& Packed() const { return m_packed; }
    void SetPacked(std::shared_ptr<const PackedBytes> packed) { m_packed = std::move(packed); }
    // The packed bytes, and how Content is made from them when first asked
    // for: a writer that copies the packed bytes never needs the content.
    void SetPackedContent(std::shared_ptr<const PackedBytes> packed, std::function<Bytes(const PackedBytes&)> unpack);

protected:
    Resource(PartUri partName, Bytes content);

private:
    PartUri m_partName;
    mutable Bytes m_content;
    std::shared_ptr<const PackedBytes> m_packed;
    std::function<Bytes(const PackedBytes&)> m_unpack;
    // Content is made once, under the lock; a failed try leaves it to be
    // tried again (std::call_once would carry the exception through
    // pthread_once, which not every platform's libstdc++ unwinds cleanly).
    mutable std::mutex m_unpackLock;
    mutable std::atomic<bool> m_unpacked{false};
};

class FontResource : public Resource
{
public:
    // An obfuscated or restricted font needs a GUID part name
    // (XPS_E_INVALID_OBFUSCATED_FONT_URI otherwise).
    FontResource(PartUri partName, Bytes content, FontEmbedding embedding);
    FontEmbedding Embedding() const { return m_embedding; }

private:
    FontEmbedding m_embedding;
};

class ImageResource : public Resource
{
public:
    ImageResource(PartUri partName, Bytes content, ImageType type);
    ImageType Type() const { return m_type; }

private:
    ImageType m_type;
};

class ColorProfileResource : public Resource
{
public:
    ColorProfileResource(PartUri partName, Bytes content);
};

class PrintTicketResource : public Resource
{
public:
    PrintTicketResource(PartUri partName, Bytes content);
};

// A resource dictionary kept in a part of its own and named by pages and
// canvases through "Source"; its entries resolve only among themselves.
class RemoteDictionaryResource : public Resource
{
public:
    RemoteDictionaryResource(PartUri partName, std::shared_ptr<Dictionary> dictionary);
    std::shared_ptr<Dictionary> GetDictionary() const { return m_dictionary; }

private:
    std::shared_ptr<Dictionary> m_dictionary;
};

// The 16-byte key of an obfuscated font, from the GUID that names its part
// ("…/61790736-0001-….odttf"). XPS_E_INVALID_OBFUSCATED_FONT_URI without one.
std::array<unsigned char, 16> FontObfuscationKey(const PartUri& partName);
// XORs the first 32 bytes with the key: obfuscates and de-obfuscates alike.
Bytes XorFontHeader(const Bytes& content, const PartUri& partName);

const char* ImageContentType(ImageType type);

}  // namespace Platform::Xps
