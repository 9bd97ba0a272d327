#pragma once

#include <memory>

#include "Platform/Xps/PartUri.h"
#include "Platform/Xps/XpsLimits.h"
#include "Platform/Xps/XpsPage.h"

namespace Platform::Xps::Detail {

// Gives the markup reader the resource parts its markup names, each loaded
// once per package.
struct ResourceSource
{
    virtual std::shared_ptr<FontResource> Font(const PartUri& part) = 0;
    virtual std::shared_ptr<ImageResource> Image(const PartUri& part) = 0;
    virtual std::shared_ptr<ColorProfileResource> ColorProfile(const PartUri& part) = 0;
    virtual std::shared_ptr<RemoteDictionaryResource> RemoteDictionary(const PartUri& part) = 0;
    virtual ~ResourceSource() = default;
};

// Reads FixedPage and ResourceDictionary parts into the object model. Markup
// compatibility is applied (AlternateContent, Ignorable); any other element or
// attribute outside the XPS vocabulary is XPS_E_INVALID_MARKUP naming the part.
std::shared_ptr<Page> ReadPageMarkup(const Bytes& bytes, const PartUri& part, ResourceSource& resources,
                                     const ReadLimits& limits);
std::shared_ptr<Dictionary> ReadDictionaryMarkup(const Bytes& bytes, const PartUri& part, ResourceSource& resources,
                                                 const ReadLimits& limits);

}  // namespace Platform::Xps::Detail
