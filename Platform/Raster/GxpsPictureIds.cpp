#include "Platform/Raster/GxpsPictureIds.h"

#include <cairo.h>
#include <dlfcn.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>
#include <type_traits>
#include <vector>

#include "Platform/Text/TextEncoding.h"

namespace Platform::Raster {

namespace {

// Before the digest, so that no other unique id (cairo's own, or one a
// caller sets) can equal a picture's.
constexpr std::string_view kIdPrefix = "gxps-picture-sha256:";

// cairo's own functions, from the libcairo that is loaded (whoever calls
// cairo_pattern_create_for_surface has loaded it), which is then kept loaded
// so that they stay valid. The executable that defines
// cairo_pattern_create_for_surface need not link cairo itself.
struct Cairo
{
    decltype(&::cairo_pattern_create_for_surface) createForSurface = nullptr;
    decltype(&::cairo_surface_status) surfaceStatus = nullptr;
    decltype(&::cairo_surface_get_type) surfaceType = nullptr;
    decltype(&::cairo_surface_get_mime_data) getMimeData = nullptr;
    decltype(&::cairo_surface_set_mime_data) setMimeData = nullptr;
    decltype(&::cairo_surface_map_to_image) mapToImage = nullptr;
    decltype(&::cairo_surface_unmap_image) unmapImage = nullptr;
    decltype(&::cairo_image_surface_get_data) imageData = nullptr;
    decltype(&::cairo_image_surface_get_format) imageFormat = nullptr;
    decltype(&::cairo_image_surface_get_width) imageWidth = nullptr;
    decltype(&::cairo_image_surface_get_height) imageHeight = nullptr;
    decltype(&::cairo_image_surface_get_stride) imageStride = nullptr;
    decltype(&::cairo_image_surface_create) createImage = nullptr;
    decltype(&::cairo_surface_destroy) destroySurface = nullptr;
    decltype(&::cairo_create) create = nullptr;
    decltype(&::cairo_destroy) destroy = nullptr;
    decltype(&::cairo_set_source_surface) setSourceSurface = nullptr;
    decltype(&::cairo_set_operator) setOperator = nullptr;
    decltype(&::cairo_paint) paint = nullptr;
};

const Cairo& CairoFunctions()
{
    static const Cairo cairo = [] {
        void* library = ::dlopen("libcairo.so.2", RTLD_NOW | RTLD_NOLOAD);
        Cairo found;
        bool complete = library != nullptr;
        auto take = [&](auto& function, const char* name) {
            function =
                complete
                    ? reinterpret_cast<std::remove_reference_t<decltype(function)>>(::dlsym(library, name))
                    : nullptr;
            complete = complete && function != nullptr;
        };
        take(found.createForSurface, "cairo_pattern_create_for_surface");
        take(found.surfaceStatus, "cairo_surface_status");
        take(found.surfaceType, "cairo_surface_get_type");
        take(found.getMimeData, "cairo_surface_get_mime_data");
        take(found.setMimeData, "cairo_surface_set_mime_data");
        take(found.mapToImage, "cairo_surface_map_to_image");
        take(found.unmapImage, "cairo_surface_unmap_image");
        take(found.imageData, "cairo_image_surface_get_data");
        take(found.imageFormat, "cairo_image_surface_get_format");
        take(found.imageWidth, "cairo_image_surface_get_width");
        take(found.imageHeight, "cairo_image_surface_get_height");
        take(found.imageStride, "cairo_image_surface_get_stride");
        take(found.createImage, "cairo_image_surface_create");
        take(found.destroySurface, "cairo_surface_destroy");
        take(found.create, "cairo_create");
        take(found.destroy, "cairo_destroy");
        take(found.setSourceSurface, "cairo_set_source_surface");
        take(found.setOperator, "cairo_set_operator");
        take(found.paint, "cairo_paint");
        if (!complete) {
            std::fprintf(stderr, "cairo_pattern_create_for_surface: libcairo.so.2 is not loaded or lacks a "
                                 "function\n");
            std::abort();
        }
        return found;
    }();
    return cairo;
}

// Whether the code at the address belongs to libgxps.
bool IsInGxps(const void* address)
{
    Dl_info info{};
    if (::dladdr(address, &info) == 0 || info.dli_fname == nullptr) {
        return false;
    }
    std::string_view file(info.dli_fname);
    if (const auto slash = file.rfind('/'); slash != std::string_view::npos) {
        file.remove_prefix(slash + 1);
    }
    return file.starts_with("libgxps.so");
}

// The digest of the picture's size, format and rows (only the bytes of its
// pixels, not the padding at the end of a row).
std::array<unsigned char, 32> DigestPixels(const unsigned char* data, int width, int height, int stride,
                                           cairo_format_t format)
{
    const std::int32_t header[3] = {width, height, static_cast<std::int32_t>(format)};
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    std::vector<std::string_view> parts;
    parts.reserve(static_cast<std::size_t>(height) + 1);
    parts.emplace_back(reinterpret_cast<const char*>(header), sizeof(header));
    for (int y = 0; y < height; ++y) {
        parts.emplace_back(reinterpret_cast<const char*>(data) + static_cast<std::size_t>(y) * stride, rowBytes);
    }
    return Platform::Text::Sha256(parts);
}

// Gives the picture the id of its pixels, unless it has an id already or is
// no RGB or ARGB image (a drawing, a visual brush's recording, a mask of
// one or eight bits).
void GivePictureId(cairo_surface_t* surface)
{
    const Cairo& cairo = CairoFunctions();
    // An image surface, or a part of one, tells the type of an image.
    if (cairo.surfaceStatus(surface) != CAIRO_STATUS_SUCCESS ||
        cairo.surfaceType(surface) != CAIRO_SURFACE_TYPE_IMAGE) {
        return;
    }
    const unsigned char* existing = nullptr;
    unsigned long existingLength = 0;
    cairo.getMimeData(surface, CAIRO_MIME_TYPE_UNIQUE_ID, &existing, &existingLength);
    if (existing != nullptr) {
        return;
    }
    std::optional<std::array<unsigned char, 32>> digest;
    auto digestOf = [&](cairo_surface_t* image) {
        const cairo_format_t format = cairo.imageFormat(image);
        const unsigned char* data = cairo.imageData(image);
        if (cairo.surfaceStatus(image) == CAIRO_STATUS_SUCCESS && data != nullptr &&
            (format == CAIRO_FORMAT_ARGB32 || format == CAIRO_FORMAT_RGB24)) {
            digest = DigestPixels(data, cairo.imageWidth(image), cairo.imageHeight(image),
                                  cairo.imageStride(image), format);
        }
    };
    if (cairo.imageData(surface) != nullptr) {
        // An image is read where it is.
        digestOf(surface);
    } else {
        // A part of one (a brush's viewbox) is drawn into an image of its size
        // and read there: its rectangle may reach past the picture, where a map
        // of it would read past the picture's pixels.
        cairo_surface_t* view = cairo.mapToImage(surface, nullptr);
        const int width = cairo.imageWidth(view);
        const int height = cairo.imageHeight(view);
        const cairo_format_t format = cairo.imageFormat(view);
        cairo.unmapImage(surface, view);
        if (width <= 0 || height <= 0 || (format != CAIRO_FORMAT_ARGB32 && format != CAIRO_FORMAT_RGB24)) {
            return;
        }
        cairo_surface_t* copy = cairo.createImage(format, width, height);
        cairo_t* cr = cairo.create(copy);
        cairo.setOperator(cr, CAIRO_OPERATOR_SOURCE);
        cairo.setSourceSurface(cr, surface, 0, 0);
        cairo.paint(cr);
        cairo.destroy(cr);
        digestOf(copy);
        cairo.destroySurface(copy);
    }
    if (!digest) {
        return;
    }
    const std::size_t length = kIdPrefix.size() + digest->size();
    auto* id = static_cast<unsigned char*>(std::malloc(length));
    if (id == nullptr) {
        return;
    }
    std::memcpy(id, kIdPrefix.data(), kIdPrefix.size());
    std::memcpy(id + kIdPrefix.size(), digest->data(), digest->size());
    if (cairo.setMimeData(surface, CAIRO_MIME_TYPE_UNIQUE_ID, id, length, &std::free, id) !=
        CAIRO_STATUS_SUCCESS) {
        std::free(id);
    }
}

} // namespace

void UsePictureIds() {}

} // namespace Platform::Raster

// Every caller's patterns of surfaces; a picture that libgxps made first gets
// its id (other callers' surfaces are left as they are).
extern "C" __attribute__((visibility("default"))) cairo_pattern_t*
cairo_pattern_create_for_surface(cairo_surface_t* surface)
{
    if (surface != nullptr && Platform::Raster::IsInGxps(__builtin_return_address(0))) {
        Platform::Raster::GivePictureId(surface);
    }
    return Platform::Raster::CairoFunctions().createForSurface(surface);
}
