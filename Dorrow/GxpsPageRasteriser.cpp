// A minimal rasteriser over libgxps and cairo, used until the platform's
// shared page rasteriser takes its place behind MakePageRasteriser: the page
// is written as a one-page package into an anonymous memory file, which
// libgxps opens through its /proc path, and drawn on a transparent cairo
// image surface without antialiasing or hinting.

#include <sys/mman.h>
#include <unistd.h>

#include <cairo.h>
#include <libgxps/gxps.h>

#include <cstring>
#include <memory>
#include <string>
#include <utility>

#include "Dorrow/PageRasteriser.h"
#include "Platform/Xps/XpsFactory.h"

namespace Dorrow {

namespace {

using Platform::Xps::Codes::E_FAIL_;

// Widths times heights above this are refused before any allocation (a
// Letter page at 1200 dpi still fits).
constexpr uint64_t MaxPixels = uint64_t{1} << 28;

// The freeing function is a template argument, so the deleter holds no state and the unique_ptr
// need not store a function pointer. unique_ptr skips the call for a null pointer.
template <class T, void (*Free)(T*)> struct Deleter
{
    void operator()(T* object) const { Free(object); }
};
// Taking void* lets one deleter serve each GObject type, since any object pointer converts to it.
void UnrefObject(void* object)
{
    g_object_unref(object);
}
template <class T> using GObjectPtr = std::unique_ptr<T, Deleter<void, UnrefObject>>;
using SurfacePtr = std::unique_ptr<cairo_surface_t, Deleter<cairo_surface_t, cairo_surface_destroy>>;
using ContextPtr = std::unique_ptr<cairo_t, Deleter<cairo_t, cairo_destroy>>;
using FontOptionsPtr =
    std::unique_ptr<cairo_font_options_t, Deleter<cairo_font_options_t, cairo_font_options_destroy>>;

// Owns one file descriptor, with -1 standing for none. A move leaves -1 behind, so the descriptor
// is closed once, by its last owner.
class Descriptor
{
  public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor()
    {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
    }
    Descriptor(Descriptor&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return m_fd; }

  private:
    int m_fd;
};

[[noreturn]] void FailRender(const std::string& what)
{
    Platform::Xps::Fail(E_FAIL_, "rendering a page failed: " + what);
}

// GLib leaves the error null on success. The message is copied before the error is freed, because
// FailRender does not return.
void CheckGError(GError* error, const char* step)
{
    if (error != nullptr) {
        const std::string message = std::string(step) + ": " + error->message;
        g_error_free(error);
        FailRender(message);
    }
}

// The page as a one-page package in an anonymous memory file.
Descriptor WriteOnePagePackage(const Platform::Xps::Page& page)
{
    auto sink = std::make_shared<Platform::Xps::MemorySink>();
    Platform::Xps::WriterOptions options;
    options.interleaving = false;
    {
        Platform::Xps::PackageWriter writer(sink, options);
        writer.StartNewDocument(Platform::Xps::PartUri::Parse("/Documents/1/FixedDocument.fdoc"));
        writer.AddPage(page, page.GetPageDimensions());
        // The package is a ZIP archive with its directory at the end, so its bytes are complete
        // only after Close.
        writer.Close();
    }
    // The file has no name on disk and vanishes with its last reference. MFD_CLOEXEC keeps it out
    // of programs the process executes.
    Descriptor file(::memfd_create("dorrow-render", MFD_CLOEXEC));
    if (file.Get() < 0) {
        FailRender(std::string("cannot create a memory file: ") + std::strerror(errno));
    }
    const std::vector<std::byte>& bytes = sink->Data();
    size_t written = 0;
    // write may take fewer bytes than asked: if 4096 of 10000 go through, the next call starts at
    // 4096 and asks for 5904. An interrupted call has written nothing and is repeated.
    while (written < bytes.size()) {
        const ssize_t result = ::write(file.Get(), bytes.data() + written, bytes.size() - written);
        if (result < 0) {
            if (errno == EINTR) {
                continue;
            }
            FailRender(std::string("cannot write the page's package: ") + std::strerror(errno));
        }
        written += static_cast<size_t>(result);
    }
    return file;
}

// Keeps no state between calls: each Render builds its own package, libgxps objects and surface.
class GxpsPageRasteriser final : public PageRasteriser
{
  public:
    BgraBitmap Render(const Platform::Xps::Page& page, float dpi, uint32_t widthPx,
                      uint32_t heightPx) const override
    {
        // The product is widened first: 65536 x 65536 would wrap to 0 in 32 bits and pass. 16384 x
        // 16384 is exactly the bound and is accepted. Past this check each side fits an int and
        // four bytes per pixel fit 32 bits.
        if (widthPx == 0 || heightPx == 0 || uint64_t{widthPx} * heightPx > MaxPixels) {
            FailRender("a bitmap of " + std::to_string(widthPx) + " x " + std::to_string(heightPx) +
                       " pixels is empty or larger than the bound of 2^28 pixels");
        }
        // Declared before the libgxps objects and so destroyed after them: the path below names
        // this descriptor and works only while it is open. Opening that path starts at offset 0,
        // although writing left this descriptor at the end.
        const Descriptor file = WriteOnePagePackage(page);
        const std::string path = "/proc/self/fd/" + std::to_string(file.Get());
        // This does no I/O, so a path that cannot be opened shows up in gxps_file_new.
        GObjectPtr<GFile> location(g_file_new_for_path(path.c_str()));
        GError* error = nullptr;
        GObjectPtr<GXPSFile> xps(gxps_file_new(location.get(), &error));
        CheckGError(error, "reading the page's package");
        GObjectPtr<GXPSDocument> document(gxps_file_get_document(xps.get(), 0, &error));
        CheckGError(error, "opening the page's document");
        GObjectPtr<GXPSPage> gxpsPage(gxps_document_get_page(document.get(), 0, &error));
        CheckGError(error, "opening the page");

        // cairo reports failure through the surface's status, not a null pointer. A new image
        // surface is all zeros, which is the transparent background.
        SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(widthPx),
                                                      static_cast<int>(heightPx)));
        if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
            FailRender(cairo_status_to_string(cairo_surface_status(surface.get())));
        }
        {
            ContextPtr context(cairo_create(surface.get()));
            cairo_set_antialias(context.get(), CAIRO_ANTIALIAS_NONE);
            FontOptionsPtr fontOptions(cairo_font_options_create());
            cairo_font_options_set_antialias(fontOptions.get(), CAIRO_ANTIALIAS_NONE);
            cairo_font_options_set_hint_style(fontOptions.get(), CAIRO_HINT_STYLE_NONE);
            cairo_font_options_set_hint_metrics(fontOptions.get(), CAIRO_HINT_METRICS_OFF);
            cairo_set_font_options(context.get(), fontOptions.get());
            // XPS lengths are in 1/96 inch: at 192 dpi the scale is 2, and a page 816 units wide
            // covers 1632 pixels. The scale ignores widthPx and heightPx, so content beyond them
            // is cut off.
            const double scale = static_cast<double>(dpi) / 96.0;
            cairo_scale(context.get(), scale, scale);
            gxps_page_render(gxpsPage.get(), context.get(), &error);
            CheckGError(error, "drawing the page");
            // A cairo context keeps its first error, so one check after drawing covers the calls
            // before it.
            if (cairo_status(context.get()) != CAIRO_STATUS_SUCCESS) {
                FailRender(cairo_status_to_string(cairo_status(context.get())));
            }
        }
        // cairo requires a flush before the pixels are read directly.
        cairo_surface_flush(surface.get());

        // cairo's ARGB32 is a native-endian word per pixel: on a
        // little-endian machine its bytes are blue, green, red, alpha.
        BgraBitmap bitmap;
        bitmap.width = widthPx;
        bitmap.height = heightPx;
        bitmap.stride = widthPx * 4;
        bitmap.pixels.resize(size_t{bitmap.stride} * heightPx);
        const unsigned char* data = cairo_image_surface_get_data(surface.get());
        const int sourceStride = cairo_image_surface_get_stride(surface.get());
        for (uint32_t row = 0; row < heightPx; ++row) {
            // Rows are copied singly because cairo sets its own stride, while the bitmap's rows
            // are packed: at width 100, row 3 starts at byte 1200. Colours stay premultiplied by
            // alpha, as cairo stores them.
            std::memcpy(bitmap.pixels.data() + size_t{row} * bitmap.stride, data + size_t(row) * sourceStride,
                        bitmap.stride);
        }
        return bitmap;
    }
};

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "cairo's ARGB32 words are read as BGRA bytes");

} // namespace

std::unique_ptr<PageRasteriser> MakePageRasteriser()
{
    return std::make_unique<GxpsPageRasteriser>();
}

} // namespace Dorrow
