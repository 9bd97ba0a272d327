/*
 * Opens an XPS package through libgxps and hands out its pages by one running index, for measuring
 * and for drawing into a cairo context. Open settles between two modes for the object's lifetime:
 * with m_pageFiles set, libgxps opens a one-page view on demand; without it, OpenWhole has already
 * filled m_documents and m_pages. PageSize and RenderPage both reach a page through LoadPage,
 * which holds one page at a time in m_kept and drops it before reading another. The const methods
 * change that mutable state under the process-wide lock.
 */
#include "Platform/Raster/GxpsDocument.h"

#include <cairo.h>
#include <gio/gio.h>
#include <libgxps/gxps.h>

#include <mutex>
#include <string>
#include <utility>

#include "Platform/Raster/GxpsPagePackages.h"
#include "Platform/Raster/GxpsPreparation.h"
#include "Platform/Raster/MemFile.h"
#include "Platform/Xps/XpsError.h"

namespace Platform::Raster {

namespace {

using Xps::Codes::E_BOUNDS_;
using Xps::Codes::E_FAIL_;

struct ObjectUnref
{
    // One deleter serves all GObject types, as g_object_unref takes an untyped pointer. It must
    // not get null, and unique_ptr skips the call for null.
    void operator()(gpointer object) const { g_object_unref(object); }
};
template <class T>
using GObjectPtr = std::unique_ptr<T, ObjectUnref>;

// The message of a GError, which is then freed.
std::string TakeMessage(GError*& error, const char* fallback)
{
    // The text is copied before the error that owns it is freed. The fallback also covers failures
    // where no libgxps call has set an error.
    std::string message = error != nullptr && error->message != nullptr ? error->message : fallback;
    // Sets the caller's pointer to null too, so the same variable can go into a further libgxps
    // call.
    g_clear_error(&error);
    return message;
}

// libgxps keeps process-wide tables (the font faces it made, found again by
// their bytes) without a lock of its own: every call into it, from any
// document on any thread, holds this one.
std::recursive_mutex& LibgxpsLock()
{
    // Recursive because the locking methods nest: RenderPage calls LoadPage, which calls
    // ReleaseKept, each taking the lock again on the same thread.
    static std::recursive_mutex lock;
    return lock;
}

}  // namespace

void GxpsDocument::OpenWhole()
{
    const std::lock_guard lock(LibgxpsLock());
    const std::string what = "package " + m_file->Name();
    GObjectPtr<GFile> file(g_file_new_for_path(m_file->Path().c_str()));
    GError* error = nullptr;
    m_xps = gxps_file_new(file.get(), &error);
    if (m_xps == nullptr) {
        Xps::Fail(E_FAIL_, what + ": libgxps cannot open it (" + TakeMessage(error, "no reason given") + ")");
    }
    const guint documents = gxps_file_get_n_documents(m_xps);
    for (guint d = 0; d < documents; ++d) {
        GXPSDocument* document = gxps_file_get_document(m_xps, d, &error);
        if (document == nullptr) {
            Xps::Fail(E_FAIL_, what + ": libgxps cannot open document " + std::to_string(d + 1) + " (" +
                                   TakeMessage(error, "no reason given") + ")");
        }
        // Stored before its pages are counted, so that the destructor releases it if a later
        // document fails and the exception unwinds the half-opened object.
        m_documents.push_back(document);
        const guint pages = gxps_document_get_n_pages(document);
        for (guint p = 0; p < pages; ++p) {
            // The position in m_pages is the package-wide index. With documents of 2 and 3 pages,
            // index 3 becomes document 1, page 1, both counted from 0.
            m_pages.push_back({m_documents.size() - 1, p, std::nullopt});
        }
    }
}

GxpsDocument GxpsDocument::Open(std::shared_ptr<MemFile> package, GxpsTarget target)
{
    // libgxps reads each page from a view that holds it alone
    // (GxpsPagePackages.h); when the pages cannot be listed so, it reads the
    // whole package prepared for it.
    std::unique_ptr<GxpsPagePackages> pageFiles;
    try {
        // The package is passed as a copy of the shared pointer, since the fall-back below still
        // needs it.
        pageFiles = std::make_unique<GxpsPagePackages>(package, target);
    } catch (const Xps::XpsError&) {
        pageFiles.reset();
    }
    GxpsDocument result;
    if (pageFiles && pageFiles->PageCount() > 0) {
        // Taken before pageFiles is moved away. m_xps stays null here: libgxps first opens the
        // view when a page is loaded.
        result.m_file = pageFiles->View();
        result.m_pageFiles = std::move(pageFiles);
        return result;
    }
    result.m_file = PrepareForGxps(std::move(package), target);
    result.OpenWhole();
    return result;
}

std::size_t GxpsDocument::PageCount() const
{
    return m_pageFiles ? m_pageFiles->PageCount() : m_pages.size();
}

void GxpsDocument::ReleaseKept() const
{
    const std::lock_guard lock(LibgxpsLock());
    if (m_kept != nullptr) {
        g_object_unref(m_kept);
        m_kept = nullptr;
    }
    // In whole-package mode the documents and the file must stay, because m_pages refers to
    // m_documents by position. In view mode they go even when m_kept is null, which clears up
    // after a load that failed halfway.
    if (m_pageFiles) {
        // The view's document and file go with its page.
        for (GXPSDocument* document : m_documents) {
            g_object_unref(document);
        }
        m_documents.clear();
        if (m_xps != nullptr) {
            g_object_unref(m_xps);
            m_xps = nullptr;
        }
    }
}

GxpsDocument::~GxpsDocument()
{
    const std::lock_guard lock(LibgxpsLock());
    // In view mode this already empties m_documents and m_xps, so the releases below then find
    // nothing left.
    ReleaseKept();
    for (GXPSDocument* document : m_documents) {
        g_object_unref(document);
    }
    if (m_xps != nullptr) {
        g_object_unref(m_xps);
    }
}

GxpsDocument::GxpsDocument(GxpsDocument&& other) noexcept
    : m_file(std::move(other.m_file)), m_pageFiles(std::move(other.m_pageFiles)),
      m_xps(std::exchange(other.m_xps, nullptr)), m_documents(std::move(other.m_documents)),
      m_pages(std::move(other.m_pages)), m_keptIndex(other.m_keptIndex),
      m_kept(std::exchange(other.m_kept, nullptr))
{
    // The pointers in the vector are raw and owned: any left here would be released a second time
    // by the other object's destructor.
    other.m_documents.clear();
}

GxpsDocument& GxpsDocument::operator=(GxpsDocument&& other) noexcept
{
    if (this != &other) {
        // Takes over this object's handles, and its destructor releases them under the lock when
        // the block ends. On self-assignment this would empty the object, hence the check above.
        GxpsDocument old(std::move(*this));
        m_file = std::move(other.m_file);
        m_pageFiles = std::move(other.m_pageFiles);
        m_xps = std::exchange(other.m_xps, nullptr);
        m_documents = std::move(other.m_documents);
        other.m_documents.clear();
        m_pages = std::move(other.m_pages);
        m_keptIndex = other.m_keptIndex;
        m_kept = std::exchange(other.m_kept, nullptr);
    }
    return *this;
}

void GxpsDocument::CheckIndex(std::size_t index) const
{
    if (index >= PageCount()) {
        Xps::Fail(E_BOUNDS_, "package " + m_file->Name() + ": no page " + std::to_string(index + 1) +
                                 " (it has " + std::to_string(PageCount()) + ")");
    }
}

GXPSPage* GxpsDocument::LoadFromView(std::size_t index) const
{
    const std::string what = "package " + m_file->Name() + ", page " + std::to_string(index + 1);
    // Must come before libgxps opens the path, as it puts the wanted page into the view. The
    // caller has released the previous page's handles by now, so assigning m_xps below loses none.
    m_pageFiles->ShowPage(index);
    GObjectPtr<GFile> file(g_file_new_for_path(m_file->Path().c_str()));
    GError* error = nullptr;
    m_xps = gxps_file_new(file.get(), &error);
    if (m_xps == nullptr) {
        Xps::Fail(E_FAIL_, what + ": libgxps cannot open it (" + TakeMessage(error, "no reason given") + ")");
    }
    // A view must hold exactly one document with one page. Any other count gives null with no
    // error set, reported as "no reason given".
    GXPSDocument* document = gxps_file_get_n_documents(m_xps) == 1 ? gxps_file_get_document(m_xps, 0, &error)
                                                                     : nullptr;
    if (document == nullptr) {
        Xps::Fail(E_FAIL_, what + ": libgxps cannot open its document (" + TakeMessage(error, "no reason given") +
                               ")");
    }
    m_documents.push_back(document);
    GXPSPage* page = gxps_document_get_n_pages(document) == 1 ? gxps_document_get_page(document, 0, &error)
                                                               : nullptr;
    if (page == nullptr) {
        Xps::Fail(E_FAIL_, what + ": libgxps cannot read it (" + TakeMessage(error, "no reason given") + ")");
    }
    return page;
}

GXPSPage* GxpsDocument::LoadPage(std::size_t index) const
{
    const std::lock_guard lock(LibgxpsLock());
    CheckIndex(index);
    if (m_kept != nullptr && m_keptIndex == index) {
        return m_kept;
    }
    // Runs before the new read, so a failure leaves m_kept null and the old m_keptIndex cannot
    // match by mistake.
    ReleaseKept();
    GXPSPage* page = nullptr;
    if (m_pageFiles) {
        page = LoadFromView(index);
    } else {
        const std::string what = "package " + m_file->Name() + ", page " + std::to_string(index + 1);
        GError* error = nullptr;
        const PageEntry& entry = m_pages[index];
        page = gxps_document_get_page(m_documents[entry.document], entry.page, &error);
        if (page == nullptr) {
            Xps::Fail(E_FAIL_, what + ": libgxps cannot read it (" + TakeMessage(error, "no reason given") + ")");
        }
    }
    // The object keeps ownership: callers borrow the pointer, which holds until another index is
    // loaded.
    m_kept = page;
    m_keptIndex = index;
    return page;
}

Xps::Size GxpsDocument::PageSize(std::size_t index) const
{
    const std::lock_guard lock(LibgxpsLock());
    CheckIndex(index);
    if (m_pageFiles) {
        if (const auto given = m_pageFiles->PageSize(index)) {
            return *given;
        }
        // Sizes missing from the document part come from the page itself.
        gdouble width = 0;
        gdouble height = 0;
        gxps_page_get_size(LoadPage(index), &width, &height);
        const Xps::Size size{static_cast<float>(width), static_cast<float>(height)};
        // Stored so that later size queries need not load the page again.
        m_pageFiles->KeepSize(index, size);
        return size;
    }
    const PageEntry& entry = m_pages[index];
    if (!entry.size) {
        gdouble width = 0;
        gdouble height = 0;
        // Sizes missing from the document part come from the page itself.
        if (!gxps_document_get_page_size(m_documents[entry.document], entry.page, &width, &height) ||
            !(width > 0) || !(height > 0)) {
            // Reached also for a zero, negative or NaN size, since the tests above are written as
            // !(x > 0).
            gxps_page_get_size(LoadPage(index), &width, &height);
        }
        entry.size = Xps::Size{static_cast<float>(width), static_cast<float>(height)};
    }
    return *entry.size;
}

void GxpsDocument::RenderPage(std::size_t index, cairo_t* cr) const
{
    const std::lock_guard lock(LibgxpsLock());
    GXPSPage* page = LoadPage(index);
    const std::string what = "package " + m_file->Name() + ", page " + std::to_string(index + 1);
    GError* error = nullptr;
    if (!gxps_page_render(page, cr, &error)) {
        Xps::Fail(E_FAIL_,
                  what + ": libgxps cannot render it (" + TakeMessage(error, "no reason given") + ")");
    }
    // Checked apart from libgxps's own result: cairo records a drawing error in the context, where
    // it stays until asked for.
    if (cairo_status(cr) != CAIRO_STATUS_SUCCESS) {
        Xps::Fail(E_FAIL_, what + ": cairo failed (" + cairo_status_to_string(cairo_status(cr)) + ")");
    }
}

}  // namespace Platform::Raster
