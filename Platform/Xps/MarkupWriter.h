#pragma once

#include <memory>
#include <string>

#include "Platform/Xps/PartUri.h"
#include "Platform/Xps/XpsPage.h"

namespace Platform::Xps::Detail {

// Gives the markup writer the reference to write for a resource part, relative
// to the part being written; the package writer learns from it which resources
// the part needs.
struct ResourceNamer
{
    virtual std::string Reference(const std::shared_ptr<const Resource>& resource, const PartUri& from) = 0;
    virtual ~ResourceNamer() = default;
};

// Compact FixedPage markup of a page in the namespaces of the document type.
// A lookup is written as its key when the key names the same object where it is
// written, else the object it stands for is written in its place.
std::string WritePageMarkup(const Page& page, DocumentType type, ResourceNamer& namer);
// The same markup appended to `out` (an XML declaration, say, in storage the
// caller reserved), so that a large page is not copied to be joined to it.
std::string WritePageMarkup(const Page& page, DocumentType type, ResourceNamer& namer, std::string out);
// A remote ResourceDictionary part.
std::string WriteDictionaryMarkup(const Dictionary& dictionary, const PartUri& part, DocumentType type,
                                  ResourceNamer& namer);

}  // namespace Platform::Xps::Detail
