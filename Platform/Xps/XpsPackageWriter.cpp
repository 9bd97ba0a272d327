/*
 * Streams a paged document package to a sequential sink as a ZIP. The constructor writes the root
 * relationships; after it come StartNewDocument, AddPage for that document's pages, and at last
 * Close. Each of these runs inside Guard, which remembers a failure and refuses further use. For
 * each page a Namer names the resources while the markup is made and queues the new ones, so that
 * they are written ahead of the page. With interleaving, the content types, the sequence and the
 * documents go out as numbered pieces along the way; without it their text is gathered in memory
 * and written by Close.
 */
#include "Platform/Xps/XpsPackageWriter.h"

#include <libdeflate.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string_view>
#include <utility>

#include "Platform/Xps/MarkupText.h"
#include "Platform/Xps/MarkupWriter.h"
#include "Platform/Xps/XpsNames.h"
#include "Platform/Xps/ZipStreamWriter.h"

namespace Platform::Xps {

namespace {

constexpr std::string_view kXmlDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
constexpr std::string_view kContentTypesItem = "[Content_Types].xml";

// A part name starts with a slash, a ZIP item name does not: "/Documents/1/a.fpage" becomes
// "Documents/1/a.fpage". The name must not be empty, as substr(1) throws on an empty string.
std::string ItemName(const PartUri& part)
{
    return part.Str().substr(1);
}

// The result includes both quotation marks, so callers put it straight after the equals sign of an
// attribute.
std::string Quoted(std::string_view text)
{
    std::string out = "\"";
    Markup::AppendEscaped(out, text);
    out += '"';
    return out;
}

// Empty when the extension has no default. NoteContentType then sees a difference and records an
// override for the part.
std::string_view DefaultContentTypeOf(const std::string& extension)
{
    for (const auto& entry : Names::kDefaultContentTypes) {
        if (entry.extension == extension) {
            return entry.contentType;
        }
    }
    return {};
}

// The CRC-32 of a resource's bytes as a package holds them under its own
// name: a font obfuscated when its embedding asks for it. Two resources of one
// name and size hold the same content exactly when these agree (obfuscation
// under one name is the same XOR for both). A part read from a package has it
// in its packed bytes, so its content need not be inflated for it.
std::uint32_t StoredCrc(const Resource& resource)
{
    if (resource.Packed()) {
        return resource.Packed()->crc;
    }
    const Bytes& content = resource.Content();
    const auto* font = dynamic_cast<const FontResource*>(&resource);
    if (font != nullptr &&
        (font->Embedding() == FontEmbedding::Obfuscated || font->Embedding() == FontEmbedding::Restricted)) {
        const std::size_t head = std::min<std::size_t>(32, content->size());
        const Bytes obfuscated = XorFontHeader(MakeBytes(content->data(), head), resource.PartName());
        const auto crc = libdeflate_crc32(0, obfuscated->data(), head);
        return static_cast<std::uint32_t>(libdeflate_crc32(crc, content->data() + head, content->size() - head));
    }
    return static_cast<std::uint32_t>(libdeflate_crc32(0, content->data(), content->size()));
}

// The Compression field of a TIFF's first image is other than 1 (none).
// Unreadable, BigTIFF or without the field: taken as uncompressed.
bool TiffIsCompressed(std::span<const std::byte> bytes)
{
    if (bytes.size() < 8) {
        return false;
    }
    // A first byte other than "I" is read as big-endian; the test for 42 below then decides
    // whether the bytes count as a TIFF.
    const bool little = bytes[0] == std::byte{'I'};
    // Neither reader checks bounds: the callers below make sure that the bytes are there.
    auto u16 = [&](std::size_t at) -> std::uint32_t {
        auto a = std::to_integer<std::uint32_t>(bytes[at]), b = std::to_integer<std::uint32_t>(bytes[at + 1]);
        return little ? a | b << 8 : a << 8 | b;
    };
    auto u32 = [&](std::size_t at) { return little ? u16(at) | u16(at + 2) << 16 : u16(at) << 16 | u16(at + 2); };
    if (u16(2) != 42) {
        return false;
    }
    // The offset comes from the file and can be anything. The size is at least 8 here, so the
    // subtraction cannot wrap, and the test leaves room for the two bytes of the entry count.
    const std::size_t directory = u32(4);
    if (directory > bytes.size() - 2) {
        return false;
    }
    const std::size_t entries = u16(directory);
    constexpr std::uint32_t kCompressionTag = 259;
    constexpr std::uint32_t kShortType = 3;
    // Entries are 12 bytes each after the 2-byte count. With the directory at 8, entry 0 takes
    // bytes 10 to 21 and is read only when the file has at least 22 bytes; a directory cut short
    // ends the search at its last whole entry.
    for (std::size_t i = 0; i < entries && directory + 2 + 12 * (i + 1) <= bytes.size(); ++i) {
        const std::size_t entry = directory + 2 + 12 * i;
        if (u16(entry) == kCompressionTag) {
            // The type is at offset 2 of the entry and the value at offset 8. A 16-bit value sits
            // in the first two bytes of its field in either byte order. A value of 5 gives true, 1
            // gives false, and a field of another type counts as uncompressed.
            return u16(entry + 2) == kShortType && u16(entry + 8) != 1;
        }
    }
    return false;
}

// Pictures whose data is compressed already are stored: deflate would spend
// time on them for nothing.
bool IsCompressedPicture(const ImageResource& image)
{
    // A type not listed leaves the switch and is reported as not compressed, so AddPage has it
    // deflated.
    switch (image.Type()) {
    case ImageType::Jpeg:
    case ImageType::Png:
    case ImageType::JpegXr:
        return true;
    case ImageType::Tiff:
        return TiffIsCompressed(*image.Content());
    }
    return false;
}

}  // namespace

// The keys of the part names written, for refusing a second part of a name: a
// 64-bit hash of each in an open table, and the keys themselves (deflated in
// blocks, a few bytes each) read only when a key's hash is there already.
class PackageWriter::NameSet
{
public:
    explicit NameSet(libdeflate_compressor* compressor)
        : m_keys(compressor)
    {
    }

    // False when the key is there already.
    bool Insert(const std::string& key)
    {
        const std::uint64_t hash = Hash(key);
        std::size_t slot = Slot(hash);
        // The hash alone does not prove a duplicate, so the stored keys decide. A different key
        // with the same hash takes no new slot and is not counted; only its text is added below,
        // for later comparisons to find.
        if (m_slots[slot] == hash) {
            if (HoldsExactly(key)) {
                return false;
            }
        } else {
            m_slots[slot] = hash;
            ++m_count;
            // The table doubles once it is more than three quarters full: with 64 slots the 49th
            // hash does it (196 > 192). The free slots that remain are what ends the probing in
            // Slot.
            if (m_count * 4 > m_slots.size() * 3) {
                Grow();
            }
        }
        std::string line = key;
        line += '\n';  // a part name has no control characters
        m_keys.Append(std::as_bytes(std::span<const char>(line.data(), line.size())));
        return true;
    }

    // False only when the key is not there; true for every key there and, very
    // rarely, for another of the same hash.
    bool MayHold(const std::string& key) const { return m_slots[Slot(Hash(key))] != 0; }

private:
    static std::uint64_t Hash(const std::string& key)
    {
        const std::uint64_t hash = std::hash<std::string_view>()(key);
        return hash == 0 ? 1 : hash;  // 0 marks a free slot
    }
    // The slot of the hash, or the free slot where it would go.
    std::size_t Slot(std::uint64_t hash) const
    {
        // The mask works only for a size that is a power of two: the table starts at 64 and Grow
        // doubles it.
        const std::size_t mask = m_slots.size() - 1;
        std::size_t slot = static_cast<std::size_t>(hash) & mask;
        while (m_slots[slot] != 0 && m_slots[slot] != hash) {
            slot = (slot + 1) & mask;
        }
        return slot;
    }
    // After the swap the member is the empty table of twice the size and the local one holds the
    // old hashes. Each is placed again because its slot depends on the size. The count stays as it
    // was.
    void Grow()
    {
        std::vector<std::uint64_t> old(m_slots.size() * 2, 0);
        old.swap(m_slots);
        for (std::uint64_t hash : old) {
            if (hash != 0) {
                m_slots[Slot(hash)] = hash;
            }
        }
    }
    // Reads through all keys written so far, so its cost grows with the package; Insert calls it
    // only when the hash is present. The partial name lives outside the callback so that a key
    // split between two spans is joined, and the newline after each key completes the last one
    // too.
    bool HoldsExactly(const std::string& key) const
    {
        bool found = false;
        std::string name;
        m_keys.Read([&](std::span<const std::byte> bytes) {
            for (std::byte byte : bytes) {
                const char c = static_cast<char>(byte);
                if (c != '\n') {
                    name += c;
                    continue;
                }
                found = found || name == key;
                name.clear();
            }
        });
        return found;
    }

    std::vector<std::uint64_t> m_slots = std::vector<std::uint64_t>(64, 0);
    std::size_t m_count = 0;
    Detail::DeflatedLog m_keys;
};

// Names the resources of one page (or of a remote dictionary it uses) and
// collects what must be written before the page.
class PackageWriter::Namer : public Detail::ResourceNamer
{
public:
    // One Namer serves one page: its lists of used and pending parts start empty, while names and
    // written resources are shared through the writer.
    explicit Namer(PackageWriter& writer)
        : m_writer(writer)
    {
    }

    // The answer depends on the referring part as well as on the resource, since the reference is
    // relative to that part. The same font used from a page and from a remote dictionary therefore
    // has two entries but one part name.
    std::string Reference(const std::shared_ptr<const Resource>& resource, const PartUri& from) override
    {
        // A page names the same font for each of its glyph runs, mostly many
        // runs in a row: the answers are kept, the last one at hand.
        if (m_last != nullptr && m_last->first.first == resource.get() && m_last->first.second == from.Key()) {
            return m_last->second.reference;
        }
        auto key = std::make_pair(resource.get(), from.Key());
        if (auto known = m_references.find(key); known != m_references.end()) {
            m_last = &*known;
            return known->second.reference;
        }
        PartUri name = NameOf(resource);
        // Gathers each part once, in order of first use, whether or not an earlier page wrote it;
        // AddPage makes the page's relationships from this list.
        if (m_usedKeys.insert(name.Key()).second) {
            m_used.push_back(name);
        }
        // The entry is made only after NameOf, which for a remote dictionary can come back into
        // Reference and change both the map and the last answer.
        auto& entry = *m_references.try_emplace(std::move(key)).first;
        entry.second.resource = resource;  // keeps the address from being reused while the page is written
        entry.second.reference = name.RelativeFrom(from);
        m_last = &entry;
        return entry.second.reference;
    }

    // A new resource waiting for AddPage to write it. The markup is without the XML declaration,
    // which AddPage puts in front, and stays empty for anything but a remote dictionary.
    struct Pending
    {
        std::shared_ptr<const Resource> resource;
        PartUri name;
        std::string markup;  // remote dictionaries
    };
    std::vector<Pending> pending;
    const std::vector<PartUri>& Used() const { return m_used; }

private:
    // Tries in turn a new name given to this picture earlier, a part already written under the
    // resource's own name, and a new part. The renamed ones come first because their own name
    // belongs to another picture.
    PartUri NameOf(const std::shared_ptr<const Resource>& resource)
    {
        auto renamed = m_writer.m_renamed.find(resource.get());
        if (renamed != m_writer.m_renamed.end()) {
            return renamed->second;
        }
        const PartUri& name = resource->PartName();
        auto written = m_writer.m_resources.find(name.Key());
        if (written != m_writer.m_resources.end()) {
            // The record does not keep the resource alive. Once the object is gone this is null,
            // and size and CRC alone tell whether the content is the same.
            auto known = written->second.object.lock();
            // Cheapest test first: the CRC is worked out only when the sizes agree. A remote
            // dictionary is matched by its name alone, as Add records no CRC or size for it.
            bool sameContent = known.get() == resource.get() ||
                               dynamic_cast<const RemoteDictionaryResource*>(resource.get()) != nullptr ||
                               (resource->Size() == written->second.size && StoredCrc(*resource) == written->second.crc);
            if (sameContent) {
                // Copied out of the record first, because naming the dictionary's resources can
                // add further records.
                PartUri writtenName = written->second.name;
                NameDictionaryResources(resource, writtenName);
                return writtenName;
            }
            // Only pictures are given another name; for a font, a colour profile or any other
            // resource a clash ends the writing.
            if (dynamic_cast<const ImageResource*>(resource.get()) == nullptr) {
                Fail(Codes::OPC_E_DUPLICATE_PART, "part " + name.Str() + ": two different resources with this name");
            }
            // Two pictures with the same file name: the later one gets "-2", "-3" …
            std::string text = name.Str();
            std::size_t dot = text.find_last_of('.');
            std::size_t slash = text.find_last_of('/');
            // A dot counts as the start of an extension only after the last slash.
            // "/Resources/pic.png" splits into "/Resources/pic" and ".png" and gives
            // "/Resources/pic-2.png", while "/a.b/pic" has no extension and gives "/a.b/pic-2".
            std::string stem = dot != std::string::npos && dot > slash ? text.substr(0, dot) : text;
            std::string extension = dot != std::string::npos && dot > slash ? text.substr(dot) : "";
            for (int n = 2;; ++n) {
                PartUri candidate = PartUri::Parse(stem + "-" + std::to_string(n) + extension);
                // A name that may be there is passed over; the one taken is checked whole.
                if (!m_writer.m_partNames->MayHold(candidate.Key())) {
                    // Remembered for the whole package, so that later pages using this picture get
                    // the same name without a new search.
                    m_writer.m_renamed[resource.get()] = candidate;
                    Add(resource, candidate);
                    return candidate;
                }
            }
        }
        Add(resource, name);
        return name;
    }

    void Add(const std::shared_ptr<const Resource>& resource, const PartUri& name)
    {
        // Claiming comes first, so a duplicate name throws before anything is recorded or queued.
        m_writer.ClaimName(name);
        // The record is made before a dictionary's markup is, so a reference to the same name from
        // inside that markup finds it as written and does not claim it again.
        PackageWriter::WrittenResource& record = m_writer.m_resources[name.Key()];
        record.object = resource;
        record.name = name;
        std::string markup;
        if (auto dictionary = std::dynamic_pointer_cast<const RemoteDictionaryResource>(resource)) {
            // Its own resources are named (and queued) first, so they are written before it.
            m_walkedDictionaries.insert(name.Key());
            markup = Detail::WriteDictionaryMarkup(*dictionary->GetDictionary(), name, m_writer.m_options.documentType, *this);
        } else {
            record.crc = StoredCrc(*resource);
            record.size = resource->Size();
        }
        // Queued after the markup call above, which queues what the dictionary uses: for a
        // dictionary with one new font the order is font, then dictionary.
        pending.push_back(Pending{resource, name, std::move(markup)});
    }

    // A remote dictionary written for an earlier page: this page still needs a
    // relationship to every part the dictionary's entries use, so they are named
    // again (the markup made for that is not needed).
    void NameDictionaryResources(const std::shared_ptr<const Resource>& resource, const PartUri& name)
    {
        auto dictionary = std::dynamic_pointer_cast<const RemoteDictionaryResource>(resource);
        // The name is marked last, only for a dictionary that has content. The mark also stops a
        // second walk when the page, or a nested reference, comes to the same dictionary again.
        if (!dictionary || !dictionary->GetDictionary() || !m_walkedDictionaries.insert(name.Key()).second) {
            return;
        }
        Detail::WriteDictionaryMarkup(*dictionary->GetDictionary(), name, m_writer.m_options.documentType, *this);
    }

    struct KnownReference
    {
        std::shared_ptr<const Resource> resource;
        std::string reference;
    };

    PackageWriter& m_writer;
    using References = std::map<std::pair<const Resource*, std::string>, KnownReference>;
    References m_references;  // (resource, referring part key)
    // Points into the map; entries of a std::map do not move when others are added, so it stays
    // valid as the page goes on.
    References::value_type* m_last = nullptr;
    std::vector<PartUri> m_used;
    std::set<std::string> m_usedKeys;
    std::set<std::string> m_walkedDictionaries;  // remote dictionaries whose resources this page has named
};

PackageWriter::PackageWriter(std::shared_ptr<SequentialSink> sink, const WriterOptions& options)
    : m_sink(std::move(sink))
    , m_options(options)
{
    // Checked before the ZIP writer is made, which is given the sink by reference.
    if (!m_sink) {
        Fail(Codes::E_POINTER_, "package writer without a sink");
    }
    m_zip = std::make_unique<Detail::ZipStreamWriter>(*m_sink);
    // The name set borrows the ZIP writer's compressor, so the ZIP writer has to exist first.
    m_partNames = std::make_unique<NameSet>(m_zip->Compressor());
    Guard([&] {
        // Claimed now although the sequence is written later, so that no document, page or
        // resource can take the name in the meantime.
        ClaimName(m_options.documentSequencePartName);
        NoteContentType(m_options.documentSequencePartName, Names::kSequenceType);
        const auto& names = Names::For(m_options.documentType);
        std::vector<std::pair<std::string, std::string>> relationships = {
            {std::string(names.startPart), m_options.documentSequencePartName.Str().substr(1)}};
        if (m_options.discardControlPartName) {
            ClaimName(*m_options.discardControlPartName);
            NoteContentType(*m_options.discardControlPartName, Names::kDiscardControlType);
            relationships.emplace_back(std::string(names.discardControl), m_options.discardControlPartName->Str().substr(1));
        }
        // Puts out the opening piece of the content types, with the overrides noted so far, ahead
        // of the first part.
        if (m_options.interleaving) {
            FlushOverrides(false);
        }
        WritePart(PartUri::Parse("/_rels/.rels"), RelationshipsText(relationships));
        if (m_options.discardControlPartName) {
            WritePart(*m_options.discardControlPartName,
                      std::string(kXmlDeclaration) + "<DiscardControl xmlns=\"" + std::string(names.discardControl) + "\"/>");
        }
    });
}

// Defined here because destroying the name set needs its full type, which only this file has. It
// does not call Close, so a writer dropped early leaves out the closing parts.
PackageWriter::~PackageWriter() = default;

// Output already sent cannot be taken back, so any failure inside the action, even a wrong
// argument, puts the writer out of use and its code is reported by later calls. CheckUsable stands
// outside the try block so that a refusal is not itself recorded as a failure. Other standard
// exceptions, such as a failed allocation, reach the caller as an XpsError with E_FAIL.
template <class Action>
void PackageWriter::Guard(Action&& action)
{
    CheckUsable();
    try {
        action();
    } catch (const XpsError& error) {
        m_failure = error.Code();
        throw;
    } catch (const std::exception& error) {
        m_failure = Codes::E_FAIL_;
        throw XpsError(Codes::E_FAIL_, std::string("package writer: ") + error.what());
    }
}

void PackageWriter::CheckUsable() const
{
    if (m_failure) {
        throw XpsError(*m_failure, "the package writer failed before and cannot be used");
    }
    if (m_closed) {
        throw XpsError(Codes::E_UNEXPECTED_, "the package writer is closed");
    }
}

void PackageWriter::ClaimName(const PartUri& name)
{
    if (!m_partNames->Insert(name.Key())) {
        Fail(Codes::OPC_E_DUPLICATE_PART, "part " + name.Str() + ": written twice");
    }
}

// A part whose extension already implies the type needs no entry. An override waits for the next
// FlushOverrides, so with interleaving this must be called before the flush that precedes the
// part.
void PackageWriter::NoteContentType(const PartUri& name, std::string_view contentType)
{
    if (DefaultContentTypeOf(name.Extension()) != contentType) {
        m_pendingOverrides.emplace_back(name.Str(), std::string(contentType));
    }
}

// Leaves the Types element open; FlushOverrides closes it when called for the last time.
std::string PackageWriter::ContentTypesStart() const
{
    std::string text(kXmlDeclaration);
    text += "<Types xmlns=\"";
    text += Names::kContentTypesNamespace;
    text += "\">";
    for (const auto& entry : Names::kDefaultContentTypes) {
        text += "<Default Extension=" + Quoted(entry.extension) + " ContentType=" + Quoted(entry.contentType) + "/>";
    }
    return text;
}

// Targets are written as given, so callers pass them already relative to the source part. The ids
// R0, R1 and so on are unique within one relationships part only.
std::string PackageWriter::RelationshipsText(const std::vector<std::pair<std::string, std::string>>& relationships) const
{
    std::string text(kXmlDeclaration);
    text += "<Relationships xmlns=\"";
    text += Names::kRelationshipsNamespace;
    text += "\">";
    int id = 0;
    for (const auto& [type, target] : relationships) {
        text += "<Relationship Type=" + Quoted(type) + " Target=" + Quoted(target) + " Id=\"R" + std::to_string(id++) + "\"/>";
    }
    text += "</Relationships>";
    return text;
}

void PackageWriter::WritePart(const PartUri& name, std::string_view text)
{
    WritePart(name, std::as_bytes(std::span<const char>(text.data(), text.size())));
}

// Neither overload claims the name or notes a content type; that is left to the callers.
void PackageWriter::WritePart(const PartUri& name, std::span<const std::byte> bytes)
{
    m_zip->WriteItem(ItemName(name), bytes);
}

// An empty part stands for the content types item. The caller's counter moves on with each piece:
// "a.fdoc/[0].piece", "a.fdoc/[1].piece", then "a.fdoc/[2].last.piece". Each part needs its own
// counter, starting at 0.
void PackageWriter::WritePiece(const PartUri& part, std::uint32_t& counter, std::string_view text, bool last)
{
    std::string name = (part.Empty() ? std::string(kContentTypesItem) : ItemName(part)) + "/[" + std::to_string(counter++) +
                       (last ? "].last.piece" : "].piece");
    m_zip->WriteItem(name, text);
}

void PackageWriter::FlushOverrides(bool last)
{
    // A count of zero means that the opening has not been produced yet, so it goes in front of the
    // first overrides.
    std::string text = m_contentTypesPieces == 0 ? ContentTypesStart() : std::string();
    for (const auto& [part, type] : m_pendingOverrides) {
        text += "<Override PartName=" + Quoted(part) + " ContentType=" + Quoted(type) + "/>";
    }
    m_pendingOverrides.clear();
    if (!m_options.interleaving) {
        m_overridesText += text;
        if (last) {
            m_zip->WriteItem(std::string(kContentTypesItem), m_overridesText + "</Types>");
        }
        m_contentTypesPieces = 1;
        return;
    }
    // The last piece is written even with no new overrides, because it carries the closing tag.
    // Before that, a flush with nothing to say makes no piece and uses up no number.
    if (last) {
        text += "</Types>";
    } else if (text.empty()) {
        return;
    }
    WritePiece(PartUri(), m_contentTypesPieces, text, last);
}

void PackageWriter::CloseDocument()
{
    // No document is open at the first StartNewDocument, nor in Close for a package without
    // documents.
    if (!m_document) {
        return;
    }
    if (!m_restrictedFonts.empty()) {
        // The document that first used a restricted font says so in its relationships.
        const auto& names = Names::For(m_options.documentType);
        std::vector<std::pair<std::string, std::string>> relationships;
        for (const auto& font : m_restrictedFonts) {
            relationships.emplace_back(std::string(names.restrictedFont), font.RelativeFrom(*m_document));
        }
        // Emptied so that the next document lists only the restricted fonts written during its own
        // pages.
        m_restrictedFonts.clear();
        PartUri rels = m_document->RelationshipsPart();
        ClaimName(rels);
        WritePart(rels, RelationshipsText(relationships));
    }
    if (m_options.interleaving) {
        WritePiece(*m_document, m_documentPieces, "</FixedDocument>", true);
    } else {
        m_documentText += "</FixedDocument>";
        // Kept until Close, since pages of later documents are still to come and the text is
        // written as one whole part.
        m_closedDocuments.emplace_back(*m_document, std::move(m_documentText));
        m_documentText.clear();
    }
    m_document.reset();
}

void PackageWriter::StartNewDocument(const PartUri& documentPartName)
{
    Guard([&] {
        if (documentPartName.Empty()) {
            Fail(Codes::E_INVALIDARG_, "document without a part name");
        }
        ClaimName(documentPartName);
        // Has to run while the old document's name, piece counter and text are still in place;
        // they are replaced below.
        CloseDocument();
        const auto& names = Names::For(m_options.documentType);
        std::string reference = "<DocumentReference Source=" +
                                Quoted(documentPartName.RelativeFrom(m_options.documentSequencePartName)) + "/>";
        std::string opening = std::string(kXmlDeclaration) + "<FixedDocument xmlns=\"" + std::string(names.markup) + "\">";
        NoteContentType(documentPartName, Names::kDocumentType);
        // Only one of the two is in use, depending on interleaving; both are still empty only
        // before the first document, whose reference also carries the sequence's opening tag.
        bool firstReference = m_sequencePieces == 0 && m_sequenceText.empty();
        std::string sequenceText = firstReference ? std::string(kXmlDeclaration) + "<FixedDocumentSequence xmlns=\"" +
                                                        std::string(names.markup) + "\">" + reference
                                                  : reference;
        m_document = documentPartName;
        m_documentPieces = 0;
        if (m_options.interleaving) {
            // The document's content type goes out first, then the reference to it in the
            // sequence, then its own opening piece.
            FlushOverrides(false);
            WritePiece(m_options.documentSequencePartName, m_sequencePieces, sequenceText, false);
            WritePiece(documentPartName, m_documentPieces, opening, false);
        } else {
            m_sequenceText += sequenceText;
            m_documentText = opening;
        }
    });
}

void PackageWriter::AddPage(const Page& page, Size advisory)
{
    Guard([&] {
        if (!m_document) {
            Fail(Codes::XPS_E_MISSING_DOCUMENT, "a page added before StartNewDocument");
        }
        const PartUri& pageName = page.GetPartName();
        if (pageName.Empty()) {
            Fail(Codes::E_INVALIDARG_, "page without a part name");
        }
        ClaimName(pageName);
        Namer namer(*this);
        // The pages of a job are much alike in size: room for as much markup
        // as the last page had spares growing the text step by step.
        std::string start(kXmlDeclaration);
        start.reserve(m_lastPageBytes);
        // The markup has to be complete before anything is written, since making it is what finds
        // the page's resources: each reference goes through the namer, which fills its pending and
        // used lists.
        std::string markup = Detail::WritePageMarkup(page, m_options.documentType, namer, std::move(start));
        m_lastPageBytes = markup.size();
        const auto& names = Names::For(m_options.documentType);
        for (const auto& pending : namer.pending) {
            if (auto dictionary = std::dynamic_pointer_cast<const RemoteDictionaryResource>(pending.resource)) {
                NoteContentType(pending.name, Names::kDictionaryType);
                WritePart(pending.name, std::string(kXmlDeclaration) + pending.markup);
            } else if (auto font = std::dynamic_pointer_cast<const FontResource>(pending.resource)) {
                bool obfuscate = font->Embedding() == FontEmbedding::Obfuscated || font->Embedding() == FontEmbedding::Restricted;
                NoteContentType(pending.name, obfuscate ? Names::kObfuscatedFontType : Names::kFontType);
                // The part as read is copied when it holds the same bytes: plain, or
                // obfuscated under the same name (whose GUID is the key).
                bool samePacked = font->Embedding() == FontEmbedding::Normal ||
                                  (font->Embedding() == FontEmbedding::Obfuscated && pending.name == font->PartName());
                if (font->Packed() && samePacked) {
                    m_zip->WritePackedItem(ItemName(pending.name), *font->Packed());
                } else {
                    WritePart(pending.name, obfuscate ? *XorFontHeader(font->Content(), pending.name) : *font->Content());
                }
                if (font->Embedding() == FontEmbedding::Restricted ||
                    font->Embedding() == FontEmbedding::RestrictedUnobfuscated) {
                    // CloseDocument turns these into relationships of the current document. Only
                    // newly written fonts are in the pending list, so a font is noted once for the
                    // package.
                    m_restrictedFonts.push_back(pending.name);
                }
            } else if (auto image = std::dynamic_pointer_cast<const ImageResource>(pending.resource)) {
                NoteContentType(pending.name, ImageContentType(image->Type()));
                if (image->Packed()) {
                    m_zip->WritePackedItem(ItemName(pending.name), *image->Packed());
                } else if (IsCompressedPicture(*image)) {
                    m_zip->WriteStoredItem(ItemName(pending.name), *image->Content());
                } else {
                    WritePart(pending.name, *image->Content());
                }
            } else {
                // What is not a dictionary, a font or a picture is written as a colour profile.
                NoteContentType(pending.name, Names::kColorProfileType);
                if (pending.resource->Packed()) {
                    m_zip->WritePackedItem(ItemName(pending.name), *pending.resource->Packed());
                } else {
                    WritePart(pending.name, *pending.resource->Content());
                }
            }
        }
        NoteContentType(pageName, Names::kPageType);
        // This piece carries the types of the page and of the new resources just written, and goes
        // out before the page itself.
        if (m_options.interleaving) {
            FlushOverrides(false);
        }
        WritePart(pageName, markup);
        markup.clear();
        markup.shrink_to_fit();
        std::vector<std::pair<std::string, std::string>> relationships;
        // Covers all parts the page uses, directly or through a remote dictionary, including those
        // written for earlier pages; the pending list holds only the new ones.
        for (const auto& used : namer.Used()) {
            relationships.emplace_back(std::string(names.requiredResource), used.RelativeFrom(pageName));
        }
        if (!relationships.empty()) {
            WritePart(pageName.RelationshipsPart(), RelationshipsText(relationships));
        }
        std::string content = "<PageContent Source=" + Quoted(pageName.RelativeFrom(*m_document));
        // The size is only a hint and is left out below 1: a width of 0.5 is dropped, 1 is
        // written. Width and height are judged separately.
        if (advisory.width >= 1.0f) {
            content += " Width=\"" + Markup::FormatFloat(advisory.width) + "\"";
        }
        if (advisory.height >= 1.0f) {
            content += " Height=\"" + Markup::FormatFloat(advisory.height) + "\"";
        }
        content += "/>";
        if (m_options.interleaving) {
            WritePiece(*m_document, m_documentPieces, content, false);
        } else {
            m_documentText += content;
        }
    });
}

void PackageWriter::Close()
{
    Guard([&] {
        const auto& names = Names::For(m_options.documentType);
        // Comes before the rest because it finishes the last document and, without interleaving,
        // adds it to the list written below.
        CloseDocument();
        std::string sequenceOpen = std::string(kXmlDeclaration) + "<FixedDocumentSequence xmlns=\"" + std::string(names.markup) + "\">";
        if (m_options.interleaving) {
            // With no documents the sequence has no piece yet, so this one piece both opens and
            // closes it, as "[0].last.piece".
            WritePiece(m_options.documentSequencePartName, m_sequencePieces,
                       m_sequencePieces == 0 ? sequenceOpen + "</FixedDocumentSequence>" : "</FixedDocumentSequence>", true);
        } else {
            for (const auto& [name, text] : m_closedDocuments) {
                WritePart(name, text);
            }
            WritePart(m_options.documentSequencePartName,
                      (m_sequenceText.empty() ? sequenceOpen : m_sequenceText) + "</FixedDocumentSequence>");
        }
        // The content types come last, when no further part can add an override. The writer counts
        // as closed only after the ZIP is finished; an error before that is recorded as a failure
        // instead.
        FlushOverrides(true);
        m_zip->Finish();
        m_closed = true;
    });
}

}  // namespace Platform::Xps
