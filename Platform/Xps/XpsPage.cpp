/*
 * Holds pages and the references that load, swap, drop and copy them. A reference holds a parsed
 * page, a loader that can produce one, or both. GetPage turns the loader into a page on demand,
 * SetPage replaces both, and the DiscardPage overloads go back to the loader. While no page is
 * held, its part name survives as text in the reference. Sizes and languages are checked before
 * they are stored, and a page is adopted when a reference takes it and released when it lets go.
 */
#include "Platform/Xps/XpsPage.h"

#include <cctype>
#include <cmath>

#include "Platform/Xps/MarkupText.h"

namespace Platform::Xps {

namespace {

void CheckPageSize(Size size)
{
    // The negated test also rejects NaN, since each comparison with NaN is false. Infinity passes
    // the comparison and needs isfinite.
    if (!(size.width >= 1.0f && size.height >= 1.0f) || !std::isfinite(size.width) || !std::isfinite(size.height)) {
        Fail(Codes::XPS_E_INVALID_PAGE_SIZE, "page size below 1 x 1");
    }
}

void CheckAdvisory(Size size)
{
    // Width and height are judged separately, so -1 x 500 is accepted while 0 x 500 is not.
    auto valid = [](float v) { return v == -1.0f || (v >= 1.0f && std::isfinite(v)); };
    if (!valid(size.width) || !valid(size.height)) {
        Fail(Codes::XPS_E_INVALID_PAGE_SIZE, "advisory page size must be -1 or at least 1");
    }
}

std::optional<Rect> BoxAttribute(const Object& object, std::string_view name)
{
    auto text = object.GetAttribute(name);
    if (!text) {
        return std::nullopt;
    }
    auto values = Markup::ParseFloatList(*text);
    // Text that does not parse to exactly four numbers counts as no box, so SetPageDimensions
    // leaves such an attribute in place.
    if (!values || values->size() != 4) {
        return std::nullopt;
    }
    return Rect{(*values)[0], (*values)[1], (*values)[2], (*values)[3]};
}

// The part name a reference holds as text.
PartUri PartNameOf(const std::string& text)
{
    return text.empty() ? PartUri() : PartUri::Parse(text);
}

}  // namespace

bool IsLanguageTag(std::string_view language)
{
    if (language.empty()) {
        return false;
    }
    std::size_t start = 0;
    bool first = true;
    // With <=, a trailing dash gets one more round: for "en-" start becomes 3, the size, and the
    // empty part is rejected. "en-US" passes as "en" and "US".
    while (start <= language.size()) {
        std::size_t dash = language.find('-', start);
        std::string_view part = language.substr(start, dash == std::string_view::npos ? std::string_view::npos : dash - start);
        if (part.empty() || part.size() > 8) {
            return false;
        }
        for (char c : part) {
            // Digits are allowed after the first dash but not before it.
            bool ok = first ? std::isalpha(static_cast<unsigned char>(c)) != 0 : std::isalnum(static_cast<unsigned char>(c)) != 0;
            if (!ok) {
                return false;
            }
        }
        first = false;
        if (dash == std::string_view::npos) {
            break;
        }
        start = dash + 1;
    }
    return true;
}

Page::Page(EmptyTag)
    : m_size{1, 1}
    , m_dictionary(*this)
    , m_visuals(*this)
{
}

Page::Page(Size size, std::string_view language, PartUri partName)
    : Page(EmptyTag{})
{
    CheckPageSize(size);
    if (partName.Empty()) {
        Fail(Codes::E_INVALIDARG_, "page without a part name");
    }
    m_size = size;
    m_partName = std::move(partName);
    if (!language.empty()) {
        SetLanguage(language);
    }
}

void Page::SetLanguage(std::string_view language)
{
    if (!IsLanguageTag(language)) {
        Fail(Codes::XPS_E_INVALID_LANGUAGE, "language \"" + std::string(language) + "\" is not a language tag");
    }
    SetAttribute("xml:lang", std::string(language));
}

void Page::SetPageDimensions(Size size)
{
    CheckPageSize(size);
    m_size = size;
    auto content = BoxAttribute(*this, "ContentBox");
    // A content box must lie inside the page: x 10 with width 800 ends at 810, so it goes when the
    // page becomes 800 wide.
    if (content && (content->x < 0 || content->y < 0 || content->x + content->width > size.width ||
                    content->y + content->height > size.height)) {
        RemoveAttribute("ContentBox");
        content.reset();
    }
    auto bleed = BoxAttribute(*this, "BleedBox");
    // A bleed box must cover the page instead: x -10 with width 836 reaches 826, enough for a
    // width of 816 but not for 830.
    if (bleed && (bleed->x > 0 || bleed->y > 0 || bleed->x + bleed->width < size.width ||
                  bleed->y + bleed->height < size.height)) {
        RemoveAttribute("BleedBox");
    }
}

void Page::SetPartName(PartUri partName)
{
    if (partName.Empty()) {
        Fail(Codes::E_INVALIDARG_, "page without a part name");
    }
    m_partName = std::move(partName);
}

std::shared_ptr<Object> Page::MakeEmpty() const
{
    return std::make_shared<Page>(EmptyTag{});
}

void Page::CopyContent(Object& target, CloneMap& map) const
{
    Object::CopyContent(target, map);
    // The cast relies on the target coming from MakeEmpty.
    auto& copy = static_cast<Page&>(target);
    copy.m_size = m_size;
    copy.m_partName = m_partName;
    copy.m_ticket = m_ticket;
    m_dictionary.CopyTo(copy.m_dictionary, map);
    for (const auto& visual : m_visuals) {
        copy.m_visuals.Append(std::static_pointer_cast<Visual>(CloneChild(visual, map)));
    }
}

PageReference::PageReference(Size advisory, Loader loader, PartUri partName)
    : m_loader(std::move(loader))
    , m_partName(partName.Str())
{
    SetAdvisoryPageDimensions(advisory);
}

PageReference::~PageReference()
{
    // Callers may still share the page after the reference is gone, so it must not stay owned.
    if (m_page) {
        detail::Ownership::Release(*m_page);
    }
}

std::shared_ptr<Page> PageReference::GetPage()
{
    if (!m_page && m_loader) {
        auto page = m_loader.source->LoadPage(m_loader.index, PartNameOf(m_partName));
        detail::Ownership::Adopt(*this, *page);
        m_page = std::move(page);
    }
    return m_page;
}

void PageReference::SetPage(std::shared_ptr<Page> page)
{
    // Setting the held page again must stop here, or it would be released below while still held.
    if (page == m_page) {
        return;
    }
    if (page) {
        detail::Ownership::Adopt(*this, *page);
    }
    if (m_page) {
        detail::Ownership::Release(*m_page);
    }
    m_page = std::move(page);
    // Without a loader, a page that was set cannot be dropped by the DiscardPage without
    // arguments, which could not get it back.
    m_loader = {};
    if (m_page) {
        m_partName = m_page->GetPartName().Str();
    }
}

void PageReference::DiscardPage()
{
    // Changes made to the page since loading are lost unless the source has them.
    if (m_page && m_loader) {
        detail::Ownership::Release(*m_page);
        m_page.reset();
    }
}

void PageReference::DiscardPage(Loader loader)
{
    if (!loader) {
        return;
    }
    if (m_page) {
        // Saved before the page goes, because the page may have been renamed and the next GetPage
        // passes this name to the source.
        m_partName = m_page->GetPartName().Str();
        detail::Ownership::Release(*m_page);
        m_page.reset();
    }
    m_loader = std::move(loader);
}

PartUri PageReference::GetPagePartName() const
{
    return m_page ? m_page->GetPartName() : PartNameOf(m_partName);
}

void PageReference::SetAdvisoryPageDimensions(Size size)
{
    CheckAdvisory(size);
    m_advisory = size;
}

std::shared_ptr<PageReference> PageReference::Clone() const
{
    auto copy = std::make_shared<PageReference>(m_advisory);
    copy->m_partName = m_partName;
    if (m_page) {
        copy->SetPage(m_page->Clone());
    } else {
        // The copy shares the source and index, not a page, so each reference loads its own.
        copy->m_loader = m_loader;
    }
    return copy;
}

// An empty name is accepted here, unlike in Page, and MakeEmpty relies on that.
Document::Document(PartUri partName)
    : m_partName(std::move(partName))
    , m_pages(*this)
{
}

DocumentSequence::DocumentSequence(PartUri partName)
    : m_partName(std::move(partName))
    , m_documents(*this)
{
}

Package::Package(std::shared_ptr<DocumentSequence> sequence, DocumentType type)
    : m_sequence(std::move(sequence))
    , m_type(type)
{
}

}  // namespace Platform::Xps
