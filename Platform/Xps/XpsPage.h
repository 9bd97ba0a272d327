#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "Platform/Xps/PartUri.h"
#include "Platform/Xps/XpsVisuals.h"

namespace Platform::Xps {

class Page : public Object
{
public:
    struct EmptyTag {};
    explicit Page(EmptyTag);  // a 1 x 1 page without part name, for copies and the reader
    // XPS_E_INVALID_PAGE_SIZE for a size below 1, XPS_E_INVALID_LANGUAGE for a
    // language that is not an RFC 3066 tag, E_INVALIDARG for an empty part name.
    Page(Size size, std::string_view language, PartUri partName);
    ObjectType Type() const override { return ObjectType::Page; }

    Size GetPageDimensions() const { return m_size; }
    // Width and height at least 1; a content box or bleed box that no longer
    // fits the new size is dropped.
    void SetPageDimensions(Size size);
    std::optional<std::string> GetLanguage() const { return GetAttribute("xml:lang"); }
    void SetLanguage(std::string_view language);

    Collection<Visual>& GetVisuals() { return m_visuals; }
    const Collection<Visual>& GetVisuals() const { return m_visuals; }

    std::shared_ptr<Dictionary> GetDictionary() const { return m_dictionary.InForce(); }
    std::shared_ptr<Dictionary> GetDictionaryLocal() const { return m_dictionary.Local(); }
    void SetDictionaryLocal(std::shared_ptr<Dictionary> dictionary) { m_dictionary.SetLocal(std::move(dictionary)); }
    std::shared_ptr<RemoteDictionaryResource> GetDictionaryResource() const { return m_dictionary.Resource(); }
    void SetDictionaryResource(std::shared_ptr<RemoteDictionaryResource> resource) { m_dictionary.SetResource(std::move(resource)); }
    std::shared_ptr<Dictionary> ScopeDictionary() const override { return m_dictionary.InForce(); }

    const PartUri& GetPartName() const { return m_partName; }
    void SetPartName(PartUri partName);
    // The page's print ticket part, when the package has one (never written).
    std::shared_ptr<PrintTicketResource> GetPrintTicketResource() const { return m_ticket; }
    void SetPrintTicketResource(std::shared_ptr<PrintTicketResource> ticket) { m_ticket = std::move(ticket); }

    std::shared_ptr<Page> Clone() const { return std::static_pointer_cast<Page>(CloneObject()); }

protected:
    std::shared_ptr<Object> MakeEmpty() const override;
    void CopyContent(Object& target, CloneMap& map) const override;

private:

    Size m_size;
    PartUri m_partName;
    std::shared_ptr<PrintTicketResource> m_ticket;
    DictionaryHolder m_dictionary;
    Collection<Visual> m_visuals;
};

bool IsLanguageTag(std::string_view language);

// Where the pages of references not parsed yet come from: a read package, or
// a store of pages kept in another form than the one they were read from.
// Each of its pages has a number; one source serves many references.
class PageSource
{
public:
    virtual ~PageSource() = default;
    // A new, independent page object on each call: page `index` of the
    // source, whose part name is `part`.
    virtual std::shared_ptr<Page> LoadPage(std::uint32_t index, const PartUri& part) = 0;
};

// A page of a source; without a source, none.
struct PageLoader
{
    std::shared_ptr<PageSource> source;
    std::uint32_t index = 0;
    explicit operator bool() const { return source != nullptr; }
};

class PageReference : public Object
{
public:
    using Loader = PageLoader;
    // Advisory dimensions: each -1 (none) or at least 1.
    explicit PageReference(Size advisory = {-1, -1}, Loader loader = {}, PartUri partName = {});
    ~PageReference() override;
    ObjectType Type() const override { return ObjectType::PageReference; }

    // The page; a page of a read package is parsed on the first call.
    std::shared_ptr<Page> GetPage();
    void SetPage(std::shared_ptr<Page> page);
    bool HasPageLoaded() const { return m_page != nullptr; }
    // Drops the parsed page of a read package so that its memory goes; the
    // next GetPage parses it again. A page that cannot be parsed again stays.
    void DiscardPage();
    // Drops the parsed page, whether read or set, and has the next GetPage
    // load it with `loader`, which gives the page as it is now (a page kept
    // in another form than the one it was read from).
    void DiscardPage(Loader loader);
    // The part name of the page, known before the page is parsed.
    PartUri GetPagePartName() const;

    Size GetAdvisoryPageDimensions() const { return m_advisory; }
    void SetAdvisoryPageDimensions(Size size);

    // A reference to an independent copy of the page: a page already parsed is
    // copied now, a page not parsed yet is parsed for the copy on its first GetPage.
    std::shared_ptr<PageReference> Clone() const;

protected:
    std::shared_ptr<Object> MakeEmpty() const override { return std::make_shared<PageReference>(); }

private:
    Size m_advisory;
    Loader m_loader;
    // The part name as text, for the page when it is not parsed: a long job
    // holds one reference for each page.
    std::string m_partName;
    std::shared_ptr<Page> m_page;
};

class Document : public Object
{
public:
    explicit Document(PartUri partName = {});
    ObjectType Type() const override { return ObjectType::Document; }
    Collection<PageReference>& GetPageReferences() { return m_pages; }
    const Collection<PageReference>& GetPageReferences() const { return m_pages; }
    const PartUri& GetPartName() const { return m_partName; }
    void SetPartName(PartUri partName) { m_partName = std::move(partName); }
    // The document's print ticket part, when the package has one.
    std::shared_ptr<PrintTicketResource> GetPrintTicketResource() const { return m_ticket; }
    void SetPrintTicketResource(std::shared_ptr<PrintTicketResource> ticket) { m_ticket = std::move(ticket); }

protected:
    std::shared_ptr<Object> MakeEmpty() const override { return std::make_shared<Document>(); }

private:
    PartUri m_partName;
    std::shared_ptr<PrintTicketResource> m_ticket;
    Collection<PageReference> m_pages;
};

class DocumentSequence : public Object
{
public:
    explicit DocumentSequence(PartUri partName = {});
    ObjectType Type() const override { return ObjectType::DocumentSequence; }
    Collection<Document>& GetDocuments() { return m_documents; }
    const Collection<Document>& GetDocuments() const { return m_documents; }
    const PartUri& GetPartName() const { return m_partName; }
    std::shared_ptr<PrintTicketResource> GetPrintTicketResource() const { return m_ticket; }
    void SetPrintTicketResource(std::shared_ptr<PrintTicketResource> ticket) { m_ticket = std::move(ticket); }

protected:
    std::shared_ptr<Object> MakeEmpty() const override { return std::make_shared<DocumentSequence>(); }

private:
    PartUri m_partName;
    std::shared_ptr<PrintTicketResource> m_ticket;
    Collection<Document> m_documents;
};

class Package
{
public:
    Package(std::shared_ptr<DocumentSequence> sequence, DocumentType type);
    std::shared_ptr<DocumentSequence> GetDocumentSequence() const { return m_sequence; }
    DocumentType GetDocumentType() const { return m_type; }

private:
    std::shared_ptr<DocumentSequence> m_sequence;
    DocumentType m_type;
};

}  // namespace Platform::Xps
