#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "Platform/Xps/PartUri.h"
#include "Platform/Xps/XpsIo.h"
#include "Platform/Xps/XpsPage.h"

namespace Platform::Xps {

namespace Detail {
class ZipStreamWriter;
}

struct WriterOptions
{
    bool optimizeMarkupSize = true;  // markup is always written compactly
    bool interleaving = true;
    DocumentType documentType = DocumentType::OpenXps;
    PartUri documentSequencePartName = PartUri::Parse("/FixedDocumentSequence.fdseq");
    std::optional<PartUri> discardControlPartName;
};

// Writes a package to a sequential sink page by page: nothing of a page is
// kept after AddPage returns, and each font, picture, colour profile and remote
// dictionary is written once, before the first page that uses it. With
// interleaving, the content types, the sequence and the open document are
// written in pieces, so a reader that streams finds everything a page needs
// before the page. Print tickets, thumbnails, core properties, structure,
// signatures and link targets are not written.
//
// After any failure the writer is unusable: every later call fails with the
// same code; what was written before stays in the sink.
class PackageWriter
{
public:
    PackageWriter(std::shared_ptr<SequentialSink> sink, const WriterOptions& options);
    ~PackageWriter();
    PackageWriter(const PackageWriter&) = delete;
    PackageWriter& operator=(const PackageWriter&) = delete;

    void StartNewDocument(const PartUri& documentPartName);
    // XPS_E_MISSING_DOCUMENT before StartNewDocument; OPC_E_DUPLICATE_PART when
    // the page's part name, or a different resource with the same part name,
    // was written already.
    void AddPage(const Page& page, Size advisoryDimensions = {-1, -1});
    void Close();
    bool IsClosed() const { return m_closed; }

private:
    struct WrittenResource
    {
        std::weak_ptr<const Resource> object;
        std::uint32_t crc = 0;
        std::uint64_t size = 0;
        PartUri name;
    };
    class Namer;
    friend class Namer;
    class NameSet;

    template <class Action>
    void Guard(Action&& action);
    void CheckUsable() const;
    void WritePart(const PartUri& name, std::string_view text);
    void WritePart(const PartUri& name, std::span<const std::byte> bytes);
    void WritePiece(const PartUri& part, std::uint32_t& counter, std::string_view text, bool last);
    void ClaimName(const PartUri& name);
    void NoteContentType(const PartUri& name, std::string_view contentType);
    std::string ContentTypesStart() const;
    std::string RelationshipsText(const std::vector<std::pair<std::string, std::string>>& relationships) const;
    void FlushOverrides(bool last);
    void CloseDocument();

    std::shared_ptr<SequentialSink> m_sink;
    WriterOptions m_options;
    std::unique_ptr<Detail::ZipStreamWriter> m_zip;
    std::optional<HResult> m_failure;
    bool m_closed = false;

    std::unique_ptr<NameSet> m_partNames;                     // keys of every part written
    std::map<std::string, WrittenResource> m_resources;       // by part-name key
    std::map<const Resource*, PartUri> m_renamed;             // pictures written under another name
    std::vector<std::pair<std::string, std::string>> m_pendingOverrides;  // part name, content type
    std::uint32_t m_contentTypesPieces = 0;
    std::uint32_t m_sequencePieces = 0;
    std::uint32_t m_documentPieces = 0;
    std::optional<PartUri> m_document;
    std::vector<PartUri> m_restrictedFonts;  // restricted fonts the open document wrote first
    // Without interleaving: the markup of the structure parts, written at Close.
    std::string m_sequenceText;
    std::string m_documentText;
    std::vector<std::pair<PartUri, std::string>> m_closedDocuments;
    std::string m_overridesText;
    std::size_t m_lastPageBytes = 0;  // the markup of the page written last
};

}  // namespace Platform::Xps
