/*
 * Opens an XPS or OpenXPS package for reading and makes the empty objects a caller builds a new
 * one from. The CreatePackageFrom calls all lead to a PackageContext, whose ReadStructure reads
 * content types, root relationships, document sequence and documents in that order, and stops at
 * page references. Page markup is parsed only when a reference calls LoadPage, with the same
 * context as the source of fonts, pictures, profiles and dictionaries. The references' loaders
 * share ownership of the context, which keeps archive, content types and caches alive. A recursive
 * mutex guards page and resource loading; ReadStructure runs without it, before the package is
 * handed out.
 */
#include "Platform/Xps/XpsFactory.h"

#include <algorithm>
#include <deque>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "Platform/Diagnostics/PlatformLog.h"
#include "Platform/Xps/MarkupReader.h"
#include "Platform/Xps/MarkupText.h"
#include "Platform/Xps/MarkupTree.h"
#include "Platform/Xps/XmlPart.h"
#include "Platform/Xps/XpsNames.h"
#include "Platform/Xps/ZipReader.h"

namespace Platform::Xps {

namespace {

// An entry for one exact part wins over the entry for its extension. With a default of image/png
// for "png" and an override of image/jpeg for /a/b.png, that part is image/jpeg and every other
// .png part is image/png.
struct ContentTypes
{
    // Keys pass through Lower when stored, while Of looks up part.Extension() as it comes, so a
    // match needs that to be lower case too.
    std::unordered_map<std::string, std::string> defaults;   // lower-case extension
    std::unordered_map<std::string, std::string> overrides;  // part-name key

    std::string Of(const PartUri& part) const
    {
        if (auto found = overrides.find(part.Key()); found != overrides.end()) {
            return found->second;
        }
        if (auto found = defaults.find(part.Extension()); found != defaults.end()) {
            return found->second;
        }
        // Empty means "no content type": CheckContentType refuses such a part, while Image goes on
        // to look at the first bytes.
        return {};
    }
};

// One relationship entry as plain text. The target stays unresolved because its base depends on
// the source: the package root for /_rels/.rels, the source part for the others.
struct Relationship
{
    std::string type;
    std::string target;
    // Set only by a TargetMode of exactly "External"; a missing or different value leaves the
    // target inside the package.
    bool external = false;
};

// Changes ASCII letters only and ignores the locale, so "PNG" becomes "png" and the bytes of a
// UTF-8 sequence pass through untouched.
std::string Lower(std::string text)
{
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return text;
}

// The picture formats a content type names.
std::optional<ImageType> ImageTypeOf(std::string_view contentType)
{
    // The comparison is exact, including case and parameters: "image/PNG" matches nothing here,
    // and Image then refuses the part.
    static constexpr std::pair<std::string_view, ImageType> kTypes[] = {
        {"image/png", ImageType::Png},
        {"image/jpeg", ImageType::Jpeg},
        {"image/tiff", ImageType::Tiff},
        {"image/vnd.ms-photo", ImageType::JpegXr},
    };
    for (const auto& [name, type] : kTypes) {
        if (name == contentType) {
            return type;
        }
    }
    return std::nullopt;
}

// Either namespace is accepted at each place that asks, whichever start-part relationship opened
// the package; the document type comes from that relationship alone.
bool IsXpsMarkup(std::string_view ns)
{
    return ns == Names::kXps.markup || ns == Names::kOpenXps.markup;
}

// Element children in order, as Detail::ForEachElement, each taken out of the
// tree and freed once `function` is done with it.
template <class Function>
void ForEachElementReleased(xmlNode* parent, Function&& function)
{
    for (xmlNode* child = parent->children; child != nullptr;) {
        // Taken before the call, because child is freed below and its next pointer goes with it.
        xmlNode* const next = child->next;
        // Text and comment nodes stay in the tree and go with the document.
        if (child->type == XML_ELEMENT_NODE) {
            // If this throws, the child is still linked, so it remains the document's to free.
            function(child);
            // xmlFreeNode does not detach a node from its parent; without the unlink the tree
            // would keep a pointer to freed memory and free it again with the document.
            xmlUnlinkNode(child);
            xmlFreeNode(child);
        }
        child = next;
    }
}

// What one read package shares between its pages: the archive, the content
// types and the resource parts already loaded.
class PackageContext : public Detail::ResourceSource,
                       public PageSource,
                       public std::enable_shared_from_this<PackageContext>
{
public:
    // The reader must not be null, as it is dereferenced here; CreatePackageFromReader checks that
    // first.
    PackageContext(std::shared_ptr<Detail::ZipReader> reader, const ReadLimits& limits)
        : m_reader(std::move(reader))
        , m_zip(*m_reader)
        , m_limits(limits)
    {
    }

    // The context must already be owned by a shared_ptr, since the page loader is made with
    // shared_from_this().
    std::shared_ptr<Package> ReadStructure();
    // Every page reference of the package loads its page by its part name.
    std::shared_ptr<Page> LoadPage(std::uint32_t index, const PartUri& part) override;

    std::shared_ptr<FontResource> Font(const PartUri& part) override;
    std::shared_ptr<ImageResource> Image(const PartUri& part) override;
    std::shared_ptr<ColorProfileResource> ColorProfile(const PartUri& part) override;
    std::shared_ptr<RemoteDictionaryResource> RemoteDictionary(const PartUri& part) override;

private:
    // Asking Has first gives a missing part its own status code and a message naming it; `what` is
    // the word that opens the message.
    Bytes ReadPart(const PartUri& part, const char* what)
    {
        if (!m_zip.Has(part)) {
            Fail(Codes::XPS_E_MISSING_PART_STREAM, std::string(what) + " " + part.Str() + ": not in the package");
        }
        return m_zip.Read(part);
    }
    // A font, picture or colour profile: its data, and the bytes the archive
    // holds when the part is kept whole in one item.
    std::pair<Bytes, std::shared_ptr<const PackedBytes>> ReadResourcePart(const PartUri& part, const char* what)
    {
        if (!m_zip.Has(part)) {
            Fail(Codes::XPS_E_MISSING_PART_STREAM, std::string(what) + " " + part.Str() + ": not in the package");
        }
        if (auto packed = m_zip.ReadPacked(part)) {
            // Unpacked before the next line moves the packed bytes away.
            Bytes data = m_zip.Unpack(part, *packed);
            return {std::move(data), std::make_shared<const PackedBytes>(std::move(*packed))};
        }
        return {m_zip.Read(part), nullptr};
    }
    // The bytes of a font, picture or colour profile as the archive holds them,
    // when the part is kept whole in one item (null otherwise).
    std::shared_ptr<const PackedBytes> ReadPackedPart(const PartUri& part, const char* what)
    {
        // A missing part throws, so a null result only means the part is not kept whole in one
        // item. Callers may therefore go on to m_zip.Read(part) without asking Has again.
        if (!m_zip.Has(part)) {
            Fail(Codes::XPS_E_MISSING_PART_STREAM, std::string(what) + " " + part.Str() + ": not in the package");
        }
        if (auto packed = m_zip.ReadPacked(part)) {
            return std::make_shared<const PackedBytes>(std::move(*packed));
        }
        return nullptr;
    }
    // For a resource that already has its data: the packed bytes are added beside it.
    // SetPackedContent is used instead where the data is to be made later.
    template <class T>
    static std::shared_ptr<T> WithPacked(std::shared_ptr<T> resource, std::shared_ptr<const PackedBytes> packed)
    {
        resource->SetPacked(std::move(packed));
        return resource;
    }
    Detail::XmlDocHandle ReadMarkup(const PartUri& part, const char* what)
    {
        return Detail::ParseXmlPart(ReadPart(part, what), part);
    }
    // Markup parts of the document structure must have a content type.
    void CheckContentType(const PartUri& part, const char* what)
    {
        // Only the absence of a type is refused; the type itself is not compared with an expected
        // one.
        if (m_types.Of(part).empty()) {
            Fail(Codes::XPS_E_INVALID_CONTENT_TYPE, std::string(what) + " " + part.Str() + ": no content type");
        }
    }
    void ReadContentTypes();
    std::vector<Relationship> ReadRelationships(const PartUri& source);
    std::shared_ptr<PrintTicketResource> PrintTicket(const PartUri& source);

    // A resource part is loaded once while any page holds it; the most recently
    // used ones (up to kRecentBytes and kRecentCount) are kept even when no page holds them, so
    // that reading page after page does not load a shared font again for each.
    template <class T, class Make>
    std::shared_ptr<T> Cached(std::unordered_map<std::string, std::weak_ptr<T>>& cache, const PartUri& part, Make&& make)
    {
        // Held across make() as well, so two threads that want the same part cannot both load it.
        std::lock_guard lock(m_mutex);
        std::shared_ptr<T> resource;
        if (auto found = cache.find(part.Key()); found != cache.end()) {
            // Null once the last holder has let go; the part is then loaded again and the expired
            // entry overwritten.
            resource = found->second.lock();
        }
        if (!resource) {
            // If this throws, nothing is stored and the next request tries again.
            resource = make();
            cache[part.Key()] = resource;
        }
        // Done on hits too, so the list is ordered by last use and not by first load.
        KeepRecent(resource);
        return resource;
    }
    // Moves a resource to the front of the recent list, then drops the oldest until both limits
    // hold. The caller must hold m_mutex.
    void KeepRecent(const std::shared_ptr<Resource>& resource)
    {
        // Shortcut for repeated requests for one resource, such as a font used by run after run.
        if (!m_recent.empty() && m_recent.front() == resource) {
            return;
        }
        // A linear search is enough, because the list never keeps more than kRecentCount entries
        // between calls.
        auto same = std::find(m_recent.begin(), m_recent.end(), resource);
        if (same != m_recent.end()) {
            m_recent.erase(same);
        } else {
            // Counted only on entry; a resource that merely moves to the front is already in the
            // total.
            m_recentBytes += resource->Size();
        }
        m_recent.push_front(resource);
        // The newest resource stays even when it alone is over the byte limit. With 10 MiB held
        // and a 40 MiB font added, the total of 50 MiB drops the older one; 40 MiB is still above
        // 32, but one entry is left and the loop stops.
        while ((m_recentBytes > kRecentBytes && m_recent.size() > 1) || m_recent.size() > kRecentCount) {
            m_recentBytes -= m_recent.back()->Size();
            m_recent.pop_back();
        }
    }
    // 32 << 20 is 33,554,432 bytes, or 32 MiB.
    static constexpr std::size_t kRecentBytes = 32u << 20;
    static constexpr std::size_t kRecentCount = 256;
    // Strong references, most recent first. Dropping one here frees the resource only if no page
    // or other holder still has it.
    std::deque<std::shared_ptr<Resource>> m_recent;
    std::size_t m_recentBytes = 0;

    // Recursive because LoadPage holds it while the markup reader, given *this, can come back
    // through Font, Image or RemoteDictionary, each of which locks again on the same thread.
    std::recursive_mutex m_mutex;
    // Must stay declared before m_zip: members are initialised in this order, and m_zip is bound
    // to *m_reader.
    std::shared_ptr<Detail::ZipReader> m_reader;
    Detail::ZipReader& m_zip;
    ReadLimits m_limits;
    // Filled by ReadContentTypes before anything asks for a type, and not changed afterwards.
    ContentTypes m_types;
    DocumentType m_documentType = DocumentType::Xps;
    // Weak, so the caches alone keep nothing alive; m_recent and the pages do that.
    std::unordered_map<std::string, std::weak_ptr<FontResource>> m_fonts;
    std::unordered_map<std::string, std::weak_ptr<ImageResource>> m_images;
    std::unordered_map<std::string, std::weak_ptr<ColorProfileResource>> m_profiles;
    // Strong, unlike the other caches: a dictionary once read stays as long as the context and
    // does not count towards the recent limits.
    std::unordered_map<std::string, std::shared_ptr<RemoteDictionaryResource>> m_dictionaries;
    // Keys of the dictionaries being read now, used to notice one that leads back to itself.
    std::unordered_set<std::string> m_dictionariesInProgress;
};

void PackageContext::ReadContentTypes()
{
    PartUri part = PartUri::Parse("/[Content_Types].xml");
    if (!m_zip.Has(part)) {
        Fail(Codes::XPS_E_MISSING_PART_STREAM, "part /[Content_Types].xml: not in the package");
    }
    auto doc = ReadMarkup(part, "part");
    xmlNode* root = xmlDocGetRootElement(doc.get());
    // The namespace is checked along with the name, so a Types element from some other vocabulary
    // is refused.
    if (Detail::NameOf(root) != "Types" || Detail::NamespaceOf(root) != Names::kContentTypesNamespace) {
        Fail(Codes::XPS_E_INVALID_MARKUP, "part /[Content_Types].xml: not a content-types part");
    }
    // An entry that lacks one of its attributes is skipped without an error, as is an element of
    // another name. If two entries have the same key, the later one replaces the earlier.
    Detail::ForEachElement(root, [&](xmlNode* entry) {
        auto type = Detail::PlainAttribute(entry, "ContentType");
        if (Detail::NameOf(entry) == "Default") {
            auto extension = Detail::PlainAttribute(entry, "Extension");
            if (extension && type) {
                m_types.defaults[Lower(*extension)] = *type;
            }
        } else if (Detail::NameOf(entry) == "Override") {
            auto name = Detail::PlainAttribute(entry, "PartName");
            if (name && type) {
                // Stored under Key(), the same form Of looks up, rather than under the text of the
                // attribute.
                m_types.overrides[PartUri::Parse(*name).Key()] = *type;
            }
        }
    });
}

// An empty source stands for the package itself. A source without a relationships part gives an
// empty list, not a failure, so callers decide whether a relationship is required.
std::vector<Relationship> PackageContext::ReadRelationships(const PartUri& source)
{
    std::vector<Relationship> out;
    PartUri relsPart = source.Empty() ? PartUri::Parse("/_rels/.rels") : source.RelationshipsPart();
    if (!m_zip.Has(relsPart)) {
        return out;
    }
    // Every page has a relationships part: it is read by the fast parser, which
    // accepts and refuses what the full one does.
    const auto tree = Detail::MarkupTree::Parse(ReadPart(relsPart, "part"), relsPart);
    const Detail::MarkupElement* root = tree->Root();
    if (root == nullptr || root->name != "Relationships" || root->ns != Names::kRelationshipsNamespace) {
        Fail(Codes::XPS_E_INVALID_MARKUP, "part " + relsPart.Str() + ": not a relationships part");
    }
    // Copies the value out, because the tree goes away when this method returns. A missing
    // attribute reads as empty text.
    auto text = [&](const Detail::MarkupElement& entry, std::string_view name) {
        const Detail::MarkupAttribute* attribute = tree->PlainAttribute(entry, name);
        return attribute ? std::string(attribute->value) : std::string();
    };
    for (const Detail::MarkupElement* entry = root->firstChild; entry != nullptr; entry = entry->next) {
        if (entry->name != "Relationship") {
            continue;
        }
        Relationship relationship;
        relationship.type = text(*entry, "Type");
        relationship.target = text(*entry, "Target");
        relationship.external = text(*entry, "TargetMode") == "External";
        out.push_back(std::move(relationship));
    }
    return out;
}

// Returns the first print ticket that can be read, or null. A ticket is optional, so one that is
// external or missing is logged and the search goes on, rather than failing the whole package.
std::shared_ptr<PrintTicketResource> PackageContext::PrintTicket(const PartUri& source)
{
    for (const auto& relationship : ReadRelationships(source)) {
        if (relationship.type != Names::kXps.printTicket && relationship.type != Names::kOpenXps.printTicket) {
            continue;
        }
        if (relationship.external) {
            Platform::PlatformLog("Xps::ReadPackage", "print ticket of " + source.Str() + " outside the package; ignored");
            continue;
        }
        PartUri target = source.Resolve(relationship.target);
        if (!m_zip.Has(target)) {
            Platform::PlatformLog("Xps::ReadPackage", "print ticket " + target.Str() + " missing; ignored");
            continue;
        }
        return std::make_shared<PrintTicketResource>(target, m_zip.Read(target));
    }
    return nullptr;
}

std::shared_ptr<Package> PackageContext::ReadStructure()
{
    // Must come first: CheckContentType below would otherwise find an empty table and refuse the
    // document sequence.
    ReadContentTypes();
    std::optional<PartUri> sequencePart;
    for (const auto& relationship : ReadRelationships(PartUri())) {
        bool xps = relationship.type == Names::kXps.startPart;
        bool openXps = relationship.type == Names::kOpenXps.startPart;
        if (!xps && !openXps) {
            continue;
        }
        // Fatal here, unlike for a print ticket, since without the start part there is nothing to
        // read.
        if (relationship.external) {
            Fail(Codes::XPS_E_RELATIONSHIP_EXTERNAL, "part /_rels/.rels: the start part lies outside the package");
        }
        // Root relationships are relative to the package root.
        try {
            // Resolve needs a part as its base, and /x stands for any part directly under the
            // root: "Docs/Seq.fdseq" becomes /Docs/Seq.fdseq.
            sequencePart = relationship.target.starts_with("/") ? PartUri::Parse(relationship.target)
                                                               : PartUri::Parse("/x").Resolve(relationship.target);
        } catch (const XpsError& error) {
            // Keeps the original status code but replaces the message with one that names the
            // start part.
            Fail(error.Code(), "part /_rels/.rels: start part \"" + relationship.target + "\" is not a part of the package");
        }
        m_documentType = openXps ? DocumentType::OpenXps : DocumentType::Xps;
        // The first start-part relationship decides both the sequence and the document type; later
        // ones are not looked at.
        break;
    }
    if (!sequencePart) {
        Fail(Codes::XPS_E_MISSING_DOCUMENTSEQUENCE_RELATIONSHIP, "part /_rels/.rels: no start-part relationship");
    }
    auto sequence = std::make_shared<DocumentSequence>(*sequencePart);
    CheckContentType(*sequencePart, "document sequence");
    auto sequenceDoc = ReadMarkup(*sequencePart, "document sequence");
    xmlNode* sequenceRoot = xmlDocGetRootElement(sequenceDoc.get());
    if (Detail::NameOf(sequenceRoot) != "FixedDocumentSequence" || !IsXpsMarkup(Detail::NamespaceOf(sequenceRoot))) {
        Fail(Codes::XPS_E_INVALID_MARKUP, "part " + sequencePart->Str() + ": not a FixedDocumentSequence");
    }
    sequence->SetPrintTicketResource(PrintTicket(*sequencePart));
    // Each page reference holds the package (its source) and its part name, nothing more.
    const PageReference::Loader loader{shared_from_this(), 0};
    // Counts across all documents, so maxPages limits the package as a whole and not each
    // document.
    std::uint64_t pageCount = 0;
    Detail::ForEachElement(sequenceRoot, [&](xmlNode* reference) {
        if (Detail::NameOf(reference) != "DocumentReference" || !IsXpsMarkup(Detail::NamespaceOf(reference))) {
            Fail(Codes::XPS_E_INVALID_MARKUP, "part " + sequencePart->Str() + ": unknown element " +
                                                  std::string(Detail::NameOf(reference)));
        }
        // Tested before the new document is added: with a limit of 2, the third reference finds
        // two documents and fails.
        if (sequence->GetDocuments().size() >= m_limits.maxDocuments) {
            Fail(Codes::OPC_E_ZIP_CORRUPTED_ARCHIVE, "part " + sequencePart->Str() + ": more documents than the limit");
        }
        auto source = Detail::PlainAttribute(reference, "Source");
        if (!source) {
            Fail(Codes::XPS_E_INVALID_MARKUP, "part " + sequencePart->Str() + ": DocumentReference without Source");
        }
        PartUri documentPart = sequencePart->Resolve(*source);
        auto document = std::make_shared<Document>(documentPart);
        CheckContentType(documentPart, "document");
        // Lives for one reference only, so the markup of one document is gone before the next is
        // parsed.
        auto documentDoc = ReadMarkup(documentPart, "document");
        xmlNode* documentRoot = xmlDocGetRootElement(documentDoc.get());
        if (Detail::NameOf(documentRoot) != "FixedDocument" || !IsXpsMarkup(Detail::NamespaceOf(documentRoot))) {
            Fail(Codes::XPS_E_INVALID_MARKUP, "part " + documentPart.Str() + ": not a FixedDocument");
        }
        document->SetPrintTicketResource(PrintTicket(documentPart));
        // Each PageContent goes from the parsed markup once its page reference
        // is made: a long job's references take the room its markup had,
        // rather than room beside it.
        ForEachElementReleased(documentRoot, [&](xmlNode* content) {
            if (Detail::NameOf(content) != "PageContent" || !IsXpsMarkup(Detail::NamespaceOf(content))) {
                Fail(Codes::XPS_E_INVALID_MARKUP, "part " + documentPart.Str() + ": unknown element " +
                                                      std::string(Detail::NameOf(content)));
            }
            // Incremented before the test: a limit of 100 lets the hundredth page through and
            // fails on the next.
            if (++pageCount > m_limits.maxPages) {
                Fail(Codes::OPC_E_ZIP_CORRUPTED_ARCHIVE, "part " + documentPart.Str() + ": more pages than the limit");
            }
            auto pageSource = Detail::PlainAttribute(content, "Source");
            if (!pageSource) {
                Fail(Codes::XPS_E_INVALID_MARKUP, "part " + documentPart.Str() + ": PageContent without Source");
            }
            PartUri pagePart = documentPart.Resolve(*pageSource);
            // Looks only for the part's presence, so a missing page fails when the package is
            // opened. Its content type and markup are checked in LoadPage.
            if (!m_zip.Has(pagePart)) {
                Fail(Codes::XPS_E_MISSING_PART_STREAM, "page " + pagePart.Str() + ": not in the package");
            }
            // -1 marks a dimension the markup does not give. A given one must be a number of at
            // least 1, so "0.5" fails.
            Size advisory{-1, -1};
            for (auto [name, slot] : {std::pair{"Width", &advisory.width}, std::pair{"Height", &advisory.height}}) {
                if (auto text = Detail::PlainAttribute(content, name)) {
                    auto value = Markup::ParseFloat(*text);
                    if (!value || *value < 1.0f) {
                        Fail(Codes::XPS_E_INVALID_FLOAT, "part " + documentPart.Str() + ": bad PageContent " + name);
                    }
                    *slot = *value;
                }
            }
            document->GetPageReferences().Append(std::make_shared<PageReference>(advisory, loader, std::move(pagePart)));
        });
        sequence->GetDocuments().Append(document);
    });
    return std::make_shared<Package>(sequence, m_documentType);
}

// The index is not used; the part name alone finds the page. The lock is held for the whole load,
// so one context loads one page at a time, and each call parses the page anew.
std::shared_ptr<Page> PackageContext::LoadPage(std::uint32_t, const PartUri& part)
{
    std::lock_guard lock(m_mutex);
    Bytes bytes = ReadPart(part, "page");
    CheckContentType(part, "page");
    auto page = Detail::ReadPageMarkup(bytes, part, *this, m_limits);
    page->SetPrintTicketResource(PrintTicket(part));
    return page;
}

std::shared_ptr<FontResource> PackageContext::Font(const PartUri& part)
{
    return Cached(m_fonts, part, [&] {
        const auto embedding =
            m_types.Of(part) == Names::kObfuscatedFontType ? FontEmbedding::Obfuscated : FontEmbedding::Normal;
        if (auto packed = ReadPackedPart(part, "font")) {
            auto font = std::make_shared<FontResource>(part, nullptr, embedding);
            // Captures copies, because the function can run after this method has returned. It
            // works from the packed bytes and needs neither the archive nor this context.
            font->SetPackedContent(std::move(packed), [part, embedding](const PackedBytes& bytes) {
                Bytes data = Detail::UnpackBytes(part, bytes);
                return embedding == FontEmbedding::Obfuscated ? XorFontHeader(data, part) : data;
            });
            return font;
        }
        Bytes bytes = m_zip.Read(part);
        return std::make_shared<FontResource>(
            part, embedding == FontEmbedding::Obfuscated ? XorFontHeader(bytes, part) : bytes, embedding);
    });
}

std::shared_ptr<ImageResource> PackageContext::Image(const PartUri& part)
{
    return Cached(m_images, part, [&] {
        const std::string type = m_types.Of(part);
        // Declared to return an ImageType so that it fits into the conditional expressions below,
        // but it always throws.
        auto unsupported = [&]() -> ImageType {
            Fail(Codes::XPS_E_INVALID_CONTENT_TYPE, "image " + part.Str() + ": unsupported content type \"" + type + "\"");
        };
        if (!type.empty()) {
            // The content type names the format: the data is inflated only when used.
            auto packed = ReadPackedPart(part, "image");
            // A type that is present but not in the table is refused outright; the first bytes are
            // not tried as a fallback.
            const auto known = ImageTypeOf(type);
            const ImageType imageType = known ? *known : unsupported();
            if (packed) {
                auto image = std::make_shared<ImageResource>(part, nullptr, imageType);
                image->SetPackedContent(std::move(packed),
                                        [part](const PackedBytes& bytes) { return Detail::UnpackBytes(part, bytes); });
                return image;
            }
            return std::make_shared<ImageResource>(part, m_zip.Read(part), imageType);
        }
        // Without a content type the format is told by the first bytes.
        auto [bytes, packed] = ReadResourcePart(part, "image");
        // An init-capture: clang before 16 refuses to capture a structured binding.
        auto starts = [&content = bytes](std::initializer_list<unsigned> magic) {
            // Content shorter than the pattern does not match.
            std::size_t i = 0;
            for (unsigned byte : magic) {
                if (i >= content->size() || std::to_integer<unsigned>((*content)[i]) != byte) {
                    return false;
                }
                ++i;
            }
            return true;
        };
        // TIFF has two forms because its byte order varies: 42 is stored as 42, 0 after "II" and
        // as 0, 42 after "MM". There is no test for JPEG XR, so such a picture is accepted only
        // with its content type.
        const ImageType imageType = starts({0x89, 'P', 'N', 'G'})                            ? ImageType::Png
                                    : starts({0xFF, 0xD8})                                   ? ImageType::Jpeg
                                    : starts({'I', 'I', 42, 0}) || starts({'M', 'M', 0, 42}) ? ImageType::Tiff
                                                                                             : unsupported();
        // This data is already unpacked, so the packed bytes are attached beside it; they are null
        // if the part was not whole in one item.
        return WithPacked(std::make_shared<ImageResource>(part, bytes, imageType), std::move(packed));
    });
}

std::shared_ptr<ColorProfileResource> PackageContext::ColorProfile(const PartUri& part)
{
    // No content type is consulted for a profile.
    return Cached(m_profiles, part, [&] {
        if (auto packed = ReadPackedPart(part, "colour profile")) {
            auto profile = std::make_shared<ColorProfileResource>(part, nullptr);
            profile->SetPackedContent(std::move(packed),
                                      [part](const PackedBytes& bytes) { return Detail::UnpackBytes(part, bytes); });
            return profile;
        }
        return std::make_shared<ColorProfileResource>(part, m_zip.Read(part));
    });
}

// Reads a dictionary once per context and returns the same resource from then on.
std::shared_ptr<RemoteDictionaryResource> PackageContext::RemoteDictionary(const PartUri& part)
{
    std::lock_guard lock(m_mutex);
    if (auto found = m_dictionaries.find(part.Key()); found != m_dictionaries.end()) {
        return found->second;
    }
    // insert reports false if the key is already there. If A refers to B and B to A, the second
    // request for A finds its key and fails here instead of recursing without end.
    if (!m_dictionariesInProgress.insert(part.Key()).second) {
        Fail(Codes::XPS_E_INVALID_MARKUP, "resource dictionary " + part.Str() + ": refers to itself");
    }
    try {
        Bytes bytes = ReadPart(part, "resource dictionary");
        CheckContentType(part, "resource dictionary");
        auto dictionary = Detail::ReadDictionaryMarkup(bytes, part, *this, m_limits);
        auto resource = std::make_shared<RemoteDictionaryResource>(part, dictionary);
        m_dictionaries[part.Key()] = resource;
        m_dictionariesInProgress.erase(part.Key());
        return resource;
    } catch (...) {
        // Without this, a later request for a dictionary that failed to load would be reported as
        // referring to itself.
        m_dictionariesInProgress.erase(part.Key());
        throw;
    }
}

}  // namespace

// The new package starts with one document without pages, and its type is always OpenXPS.
std::shared_ptr<Package> Factory::CreatePackage(const PartUri& sequence, const PartUri& firstDocument) const
{
    auto documents = std::make_shared<DocumentSequence>(sequence);
    documents->GetDocuments().Append(std::make_shared<Document>(firstDocument));
    return std::make_shared<Package>(documents, DocumentType::OpenXps);
}

std::shared_ptr<Package> Factory::CreatePackageFromFile(const std::filesystem::path& path, const ReadLimits& limits) const
{
    return CreatePackageFromSource(OpenFile(path), limits);
}

std::shared_ptr<Package> Factory::CreatePackageFromSource(std::shared_ptr<RandomAccessSource> source, const ReadLimits& limits) const
{
    if (!source) {
        Fail(Codes::E_POINTER_, "package without a source");
    }
    // The limits go to the reader here and again to the context, which applies its own document
    // and page limits.
    return CreatePackageFromReader(std::make_shared<Detail::ZipReader>(std::move(source), limits), limits);
}

std::shared_ptr<Package> Factory::CreatePackageFromReader(std::shared_ptr<Detail::ZipReader> reader,
                                                          const ReadLimits& limits) const
{
    if (!reader) {
        Fail(Codes::E_POINTER_, "package without a reader");
    }
    // A shared_ptr is required, as ReadStructure calls shared_from_this(). This one ends on
    // return; from then on the loaders in the page references keep the context.
    auto context = std::make_shared<PackageContext>(std::move(reader), limits);
    return context->ReadStructure();
}

std::shared_ptr<Package> Factory::CreatePackageFromStream(InputStream& stream, const ReadLimits& limits) const
{
    // Reading needs random access, so the stream is spooled into a source first, with
    // maxTotalBytes as the bound.
    return CreatePackageFromSource(SpoolStream(stream, limits.maxTotalBytes), limits);
}

std::shared_ptr<Page> Factory::CreatePage(Size size, std::string_view language, const PartUri& partName) const
{
    return std::make_shared<Page>(size, language, partName);
}

std::shared_ptr<PageReference> Factory::CreatePageReference(Size advisory) const
{
    // Made without a loader or a part name, unlike the references ReadStructure creates.
    return std::make_shared<PageReference>(advisory);
}

std::shared_ptr<Canvas> Factory::CreateCanvas() const
{
    return std::make_shared<Canvas>();
}

std::shared_ptr<Path> Factory::CreatePath() const
{
    return std::make_shared<Path>();
}

std::shared_ptr<Glyphs> Factory::CreateGlyphs(std::shared_ptr<FontResource> font) const
{
    if (!font) {
        Fail(Codes::E_POINTER_, "glyph run without a font");
    }
    return std::make_shared<Glyphs>(std::move(font));
}

std::shared_ptr<Geometry> Factory::CreateGeometry() const
{
    return std::make_shared<Geometry>();
}

std::shared_ptr<GeometryFigure> Factory::CreateGeometryFigure(Point start) const
{
    return std::make_shared<GeometryFigure>(start);
}

std::shared_ptr<MatrixTransform> Factory::CreateMatrixTransform(const Matrix& matrix) const
{
    return std::make_shared<MatrixTransform>(matrix);
}

std::shared_ptr<SolidColorBrush> Factory::CreateSolidColorBrush(Color color) const
{
    return std::make_shared<SolidColorBrush>(std::move(color));
}

std::shared_ptr<ImageBrush> Factory::CreateImageBrush(std::shared_ptr<ImageResource> image, Rect viewbox, Rect viewport) const
{
    return std::make_shared<ImageBrush>(std::move(image), viewbox, viewport);
}

std::shared_ptr<Dictionary> Factory::CreateDictionary() const
{
    return std::make_shared<Dictionary>();
}

std::shared_ptr<ImageResource> Factory::CreateImageResource(Bytes content, ImageType type, const PartUri& partName) const
{
    return std::make_shared<ImageResource>(partName, std::move(content), type);
}

// The content is passed on as given. Unlike PackageContext::Font, this does not apply
// XorFontHeader, whatever the embedding.
std::shared_ptr<FontResource> Factory::CreateFontResource(Bytes content, FontEmbedding embedding, const PartUri& partName) const
{
    return std::make_shared<FontResource>(partName, std::move(content), embedding);
}

// The size is compared before anything is allocated; a file of exactly maxBytes is accepted.
Bytes Factory::ReadFile(const std::filesystem::path& path, std::size_t maxBytes) const
{
    auto source = OpenFile(path);
    if (source->Size() > maxBytes) {
        Fail(Codes::E_INVALIDARG_, path.string() + ": larger than " + std::to_string(maxBytes) + " bytes");
    }
    // The cast loses nothing, because the size has just been found to be no larger than a size_t.
    std::vector<std::byte> bytes(static_cast<std::size_t>(source->Size()));
    source->ReadAt(0, bytes);
    return MakeBytes(std::move(bytes));
}

std::unique_ptr<PackageWriter> Factory::CreatePackageWriter(std::shared_ptr<SequentialSink> sink, const WriterOptions& options) const
{
    // The sink is handed over to the writer.
    return std::make_unique<PackageWriter>(std::move(sink), options);
}

}  // namespace Platform::Xps
