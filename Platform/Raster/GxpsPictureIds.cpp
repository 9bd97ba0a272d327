#include "Platform/Raster/GxpsPictureIds.h"

#include <cairo.h>
#include <dlfcn.h>
#include <openssl/evp.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>

namespace Platform::Raster {

namespace {

thread_local int t_active = 0;

// Before the digest, so that no other unique id (cairo's own, or one a
// caller sets) can equal a picture's.
constexpr std::string_view kIdPrefix = "gxps-picture-sha256:";

using CreateForSurface = cairo_pattern_t* (*)(cairo_surface_t*);

// cairo's own cairo_pattern_create_for_surface: the next definition after the
// program's.
CreateForSurface CairoCreateForSurface()
{
    static const CreateForSurface real = [] {
        auto* found = reinterpret_cast<CreateForSurface>(::dlsym(RTLD_NEXT, "cairo_pattern_create_for_surface"));
        if (found == nullptr) {
            std::fprintf(stderr, "cairo_pattern_create_for_surface: cairo's own definition is not loaded\n");
            std::abort();
        }
        return found;
    }();
    return real;
}

struct DigestFree
{
    void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};

// The digest of the picture's size, format and rows (only the bytes of its
// pixels, not the padding at the end of a row); false when it could not be
// made.
bool DigestPixels(const unsigned char* data, int width, int height, int stride, cairo_format_t format,
                  std::array<unsigned char, 32>& digest)
{
    const std::unique_ptr<EVP_MD_CTX, DigestFree> context(EVP_MD_CTX_new());
    if (!context || EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr) != 1) {
        return false;
    }
    const std::int32_t header[3] = {width, height, static_cast<std::int32_t>(format)};
    bool good = EVP_DigestUpdate(context.get(), header, sizeof(header)) == 1;
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    for (int y = 0; good && y < height; ++y) {
        good = EVP_DigestUpdate(context.get(), data + static_cast<std::size_t>(y) * stride, rowBytes) == 1;
    }
    unsigned int length = 0;
    return good && EVP_DigestFinal_ex(context.get(), digest.data(), &length) == 1 && length == digest.size();
}

// Gives the picture the id of its pixels, unless it has an id already or is
// no RGB or ARGB image (a drawing, a visual brush's recording, a mask of
// one or eight bits).
void GivePictureId(cairo_surface_t* surface)
{
    // An image surface, or a part of one, tells the type of an image.
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS ||
        cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE) {
        return;
    }
    const unsigned char* existing = nullptr;
    unsigned long existingLength = 0;
    cairo_surface_get_mime_data(surface, CAIRO_MIME_TYPE_UNIQUE_ID, &existing, &existingLength);
    if (existing != nullptr) {
        return;
    }
    // An image is read where it is; a part of one is read through a map of it
    // (of the image's own pixels, which the unmap leaves as they were).
    const bool whole = cairo_image_surface_get_data(surface) != nullptr;
    cairo_surface_t* image = whole ? surface : cairo_surface_map_to_image(surface, nullptr);
    std::array<unsigned char, 32> digest{};
    bool made = false;
    if (cairo_surface_status(image) == CAIRO_STATUS_SUCCESS) {
        const cairo_format_t format = cairo_image_surface_get_format(image);
        const unsigned char* data = cairo_image_surface_get_data(image);
        if (data != nullptr && (format == CAIRO_FORMAT_ARGB32 || format == CAIRO_FORMAT_RGB24)) {
            made = DigestPixels(data, cairo_image_surface_get_width(image), cairo_image_surface_get_height(image),
                                cairo_image_surface_get_stride(image), format, digest);
        }
    }
    if (!whole) {
        cairo_surface_unmap_image(surface, image);
    }
    if (!made) {
        return;
    }
    const std::size_t length = kIdPrefix.size() + digest.size();
    auto* id = static_cast<unsigned char*>(std::malloc(length));
    if (id == nullptr) {
        return;
    }
    std::memcpy(id, kIdPrefix.data(), kIdPrefix.size());
    std::memcpy(id + kIdPrefix.size(), digest.data(), digest.size());
    if (cairo_surface_set_mime_data(surface, CAIRO_MIME_TYPE_UNIQUE_ID, id, length, &std::free, id) !=
        CAIRO_STATUS_SUCCESS) {
        std::free(id);
    }
}

}  // namespace

GxpsPictureIds::GxpsPictureIds()
{
    ++t_active;
}

GxpsPictureIds::~GxpsPictureIds()
{
    --t_active;
}

bool GxpsPictureIds::Active()
{
    return t_active > 0;
}

}  // namespace Platform::Raster

// libgxps's (and every other caller's) patterns of surfaces: a picture made
// while a GxpsPictureIds lives on the thread first gets its id.
extern "C" cairo_pattern_t* cairo_pattern_create_for_surface(cairo_surface_t* surface)
{
    if (surface != nullptr && Platform::Raster::GxpsPictureIds::Active()) {
        Platform::Raster::GivePictureId(surface);
    }
    return Platform::Raster::CairoCreateForSurface()(surface);
}
