// TIFF through libtiff over memory: the first directory, read through the
// library's RGBA interface (top-left origin, associated alpha), with the
// library's allocations bounded and its messages kept instead of printed.

#include <tiffio.h>

#include <cstring>
#include <memory>

#include "Platform/Imaging/ImagingDetail.h"

namespace Platform::Imaging::Detail {
namespace {

// The bytes libtiff reads, and for writing the buffer it grows (and reads
// back when it links directories); the first error message of the library.
struct MemoryFile
{
    // While writing, a view of output that WriteProc renews after it grows.
    std::span<const std::byte> data;
    std::vector<std::byte>* output = nullptr; // null: read only
    // May lie past the end of the data, since SeekProc does not clamp it.
    toff_t position = 0;
    std::string error;
};

// Returns fewer bytes than asked near the end, and 0 at or past it: with 100 bytes and position
// 90, a request for 20 yields 10. The first test also keeps the subtraction from wrapping.
tsize_t ReadProc(thandle_t handle, tdata_t buffer, tsize_t size)
{
    auto* file = static_cast<MemoryFile*>(handle);
    if (size < 0 || file->position >= file->data.size()) {
        return 0;
    }
    auto count = std::min<toff_t>(static_cast<toff_t>(size), file->data.size() - file->position);
    std::memcpy(buffer, file->data.data() + file->position, count);
    file->position += count;
    return static_cast<tsize_t>(count);
}

// Overwrites or extends the buffer at the current position; libtiff goes back to patch offsets it
// wrote earlier, so appending would not do.
tsize_t WriteProc(thandle_t handle, tdata_t buffer, tsize_t size)
{
    auto* file = static_cast<MemoryFile*>(handle);
    if (!file->output || size < 0) {
        return -1;
    }
    const auto end = file->position + static_cast<toff_t>(size);
    // A write past the end fills the gap with zeros: 8 bytes held, position 20 and 4 bytes to
    // write give a buffer of 24.
    if (end > file->output->size()) {
        file->output->resize(end);
    }
    std::memcpy(file->output->data() + file->position, buffer, static_cast<std::size_t>(size));
    // resize may move the storage, and ReadProc and SizeProc work through this view.
    file->data = *file->output;
    file->position = end;
    return size;
}

toff_t SeekProc(thandle_t handle, toff_t offset, int whence)
{
    auto* file = static_cast<MemoryFile*>(handle);
    toff_t base = whence == SEEK_CUR ? file->position : whence == SEEK_END ? file->data.size() : 0;
    // toff_t is unsigned, so a negative offset arrives wrapped and the addition wraps it back: -4
    // from position 10 gives 6.
    file->position = base + offset;
    return file->position;
}

// The bytes belong to the caller, so closing has nothing to release.
int CloseProc(thandle_t)
{
    return 0;
}

toff_t SizeProc(thandle_t handle)
{
    return static_cast<MemoryFile*>(handle)->data.size();
}

// Keeps the first message, because later ones are often consequences of it. Returning 1 tells
// libtiff the message is handled, so its global handler does not print it.
int OnError(TIFF*, void* user, const char* module, const char* format, va_list arguments)
{
    auto* file = static_cast<MemoryFile*>(user);
    if (file->error.empty()) {
        char text[512];
        std::vsnprintf(text, sizeof text, format, arguments);
        file->error = std::string(module ? module : "libtiff") + ": " + text;
    }
    return 1;
}

// Drops warnings; the 1 keeps them from the library's global handler too.
int OnWarning(TIFF*, void*, const char*, const char*, va_list)
{
    return 1;
}

// TIFFClose may still write through the callbacks, so the MemoryFile has to outlive the handle.
struct TiffCloser
{
    void operator()(TIFF* tif) const { TIFFClose(tif); }
};
struct OptionsDeleter
{
    void operator()(TIFFOpenOptions* options) const { TIFFOpenOptionsFree(options); }
};

// Opens the picture in the constructor, so a constructed reader has a valid handle. ReadInfo
// supplies the checked size for the bitmap that ReadPixels then fills.
class TiffReader
{
  public:
    TiffReader(std::span<const std::byte> data, const Limits& limits) : m_limits(limits)
    {
        // Set before opening, since TIFFClientOpenExt reads the header at once through ReadProc.
        m_file.data = data;
        std::unique_ptr<TIFFOpenOptions, OptionsDeleter> options(TIFFOpenOptionsAlloc());
        TIFFOpenOptionsSetErrorHandlerExtR(options.get(), OnError, &m_file);
        TIFFOpenOptionsSetWarningHandlerExtR(options.get(), OnWarning, &m_file);
        // No single allocation of the library beyond what the largest allowed picture needs.
        TIFFOpenOptionsSetMaxSingleMemAlloc(options.get(), static_cast<tmsize_t>(limits.maxPixels * 4));
        // The m in the mode turns off memory mapping, so no map callbacks are needed. The name
        // appears just in messages.
        m_tif.reset(TIFFClientOpenExt("picture", "rm", &m_file, ReadProc, WriteProc, SeekProc, CloseProc,
                                      SizeProc, nullptr, nullptr, options.get()));
        if (!m_tif) {
            Fail("cannot be opened");
        }
    }

    ImageInfo ReadInfo()
    {
        ImageInfo info;
        info.format = Format::Tiff;
        // A missing size tag leaves 0, which CheckSize refuses as a picture without pixels.
        std::uint32_t width = 0, height = 0;
        TIFFGetField(m_tif.get(), TIFFTAG_IMAGEWIDTH, &width);
        TIFFGetField(m_tif.get(), TIFFTAG_IMAGELENGTH, &height);
        CheckSize("TIFF", width, height, m_limits);
        info.width = width;
        info.height = height;
        // Inches remain the unit when the tag is absent.
        std::uint16_t unit = RESUNIT_INCH;
        float x = 0, y = 0;
        TIFFGetField(m_tif.get(), TIFFTAG_RESOLUTIONUNIT, &unit);
        // Both resolutions must be present and the unit absolute; otherwise the defaults of
        // ImageInfo stand. 100 dots per centimetre become 254 dpi.
        if ((unit == RESUNIT_INCH || unit == RESUNIT_CENTIMETER) &&
            TIFFGetField(m_tif.get(), TIFFTAG_XRESOLUTION, &x) &&
            TIFFGetField(m_tif.get(), TIFFTAG_YRESOLUTION, &y)) {
            double factor = unit == RESUNIT_CENTIMETER ? 2.54 : 1.0;
            info.dpiX = x * factor;
            info.dpiY = y * factor;
        }
        info.dpiX = UsableDpi(info.dpiX);
        info.dpiY = UsableDpi(info.dpiY);
        return info;
    }

    void ReadPixels(Bitmap& bitmap)
    {
        // The library's packed pixels go straight into the bitmap and are
        // reordered in place, so no second buffer of the picture's size exists.
        auto* raster = reinterpret_cast<std::uint32_t*>(bitmap.pixels.data()); // written by libtiff only
        // libtiff's plain RGBA call puts the bottom row first; the top-left orientation matches
        // the bitmap's row order.
        if (!TIFFReadRGBAImageOriented(m_tif.get(), bitmap.width, bitmap.height, raster, ORIENTATION_TOPLEFT,
                                       0)) {
            Fail("pixels cannot be read");
        }
        const std::size_t count = static_cast<std::size_t>(bitmap.width) * bitmap.height;
        for (std::size_t i = 0; i < count; ++i) {
            std::uint32_t abgr = 0;
            // The pixel is copied out before its four bytes are overwritten. A packed 0xFF112233
            // holds A = FF, B = 11, G = 22, R = 33 and is stored as 11 22 33 FF.
            std::memcpy(&abgr, bitmap.pixels.data() + i * 4, 4);
            bitmap.pixels[i * 4] = static_cast<std::byte>(TIFFGetB(abgr));
            bitmap.pixels[i * 4 + 1] = static_cast<std::byte>(TIFFGetG(abgr));
            bitmap.pixels[i * 4 + 2] = static_cast<std::byte>(TIFFGetR(abgr));
            bitmap.pixels[i * 4 + 3] = static_cast<std::byte>(TIFFGetA(abgr));
        }
        // AllocateBitmap marked the bitmap as straight alpha; left so, translucent colours would
        // be misread.
        bitmap.format = PixelFormat::Bgra8Premultiplied;
    }

  private:
    // Joins the failed step with the first library message. libtiff gives no error code, so its
    // wording decides between too big and damaged.
    [[noreturn]] void Fail(const char* what)
    {
        std::string reason = m_file.error.empty() ? what : std::string(what) + ": " + m_file.error;
        if (m_file.error.find("Maximum memory allocation") != std::string::npos ||
            m_file.error.find("exceeds the limit") != std::string::npos) {
            throw ImagingError(WINCODEC_ERR_IMAGESIZEOUTOFRANGE, "TIFF picture: " + reason);
        }
        throw ImagingError(WINCODEC_ERR_BADIMAGE, "TIFF picture damaged: " + reason);
    }

    Limits m_limits;
    MemoryFile m_file;
    // Declared last so that it is destroyed first, while the m_file its callbacks use still
    // exists.
    std::unique_ptr<TIFF, TiffCloser> m_tif;
};

} // namespace

ImageInfo ProbeTiff(std::span<const std::byte> data, const Limits& limits)
{
    return TiffReader(data, limits).ReadInfo();
}

// The size is checked inside ReadInfo before AllocateBitmap sees it, and four bytes a pixel
// without padding is the layout ReadPixels needs.
Bitmap DecodeTiff(std::span<const std::byte> data, const Limits& limits)
{
    TiffReader reader(data, limits);
    Bitmap bitmap = AllocateBitmap(reader.ReadInfo());
    reader.ReadPixels(bitmap);
    return bitmap;
}

} // namespace Platform::Imaging::Detail

namespace Platform::Imaging {

// Writes one grey or RGBA image, optionally preceded by an EXIF directory. The steps follow the
// file's structure: EXIF, image tags, rows, image directory, close.
std::vector<std::byte> EncodeTiff(const Bitmap& source, const TiffOptions& options)
{
    Detail::CheckSize("TIFF", source.width, source.height, Limits{});
    const bool sourceGrey = source.format == PixelFormat::Gray8;
    // Grey needs one byte a pixel and the other formats four; the row loop relies on this for its
    // reads.
    if (source.stride < static_cast<std::size_t>(source.width) * (sourceGrey ? 1 : 4) ||
        source.pixels.size() < source.stride * source.height) {
        throw ImagingError(WINCODEC_ERR_BADIMAGE,
                           "TIFF encoding: the bitmap holds fewer bytes than its size needs");
    }
    // Works on a copy, so premultiplying below does not touch the caller's bitmap.
    Bitmap bitmap = options.gray ? ToGray8(source) : source;
    // The colour path reads four bytes a pixel, which a grey bitmap does not hold.
    if (!options.gray && bitmap.format == PixelFormat::Gray8) {
        throw ImagingError(WINCODEC_ERR_BADIMAGE, "TIFF encoding: a grey bitmap cannot be written as colour");
    }
    if (bitmap.format == PixelFormat::Bgra8) {
        Detail::Premultiply(bitmap); // associated alpha
    }
    const int samples = options.gray ? 1 : 4;

    // output and file are declared before tif, so when an exception unwinds, the handle closes
    // while its buffer is still there.
    std::vector<std::byte> output;
    Detail::MemoryFile file;
    // A non-null output is what makes WriteProc accept data.
    file.output = &output;
    std::unique_ptr<TIFFOpenOptions, Detail::OptionsDeleter> openOptions(TIFFOpenOptionsAlloc());
    TIFFOpenOptionsSetErrorHandlerExtR(openOptions.get(), Detail::OnError, &file);
    TIFFOpenOptionsSetWarningHandlerExtR(openOptions.get(), Detail::OnWarning, &file);
    std::unique_ptr<TIFF, Detail::TiffCloser> tif(
        TIFFClientOpenExt("page", "w", &file, Detail::ReadProc, Detail::WriteProc, Detail::SeekProc,
                          Detail::CloseProc, Detail::SizeProc, nullptr, nullptr, openOptions.get()));
    // Adds the library's first message to the failed step, if there is one.
    auto fail = [&](const char* what) {
        throw ImagingError(WINCODEC_ERR_BADIMAGE, std::string("TIFF encoding failed: ") + what +
                                                      (file.error.empty() ? "" : ": " + file.error));
    };
    if (!tif) {
        fail("libtiff cannot start");
    }
    // Receives the position of the EXIF directory for the image directory's link below.
    toff_t exifOffset = 0;
    if (options.exifSrgb) {
        // The EXIF directory goes first; the image directory then points to it.
        if (TIFFCreateEXIFDirectory(tif.get()) != 0 || !TIFFSetField(tif.get(), EXIFTAG_COLORSPACE, 1) ||
            !TIFFWriteCustomDirectory(tif.get(), &exifOffset)) {
            fail("EXIF directory");
        }
        // Writing a custom directory leaves its fields allocated.
        TIFFFreeDirectory(tif.get());
        // Starts a fresh image directory, so the tags set next do not land in the EXIF one.
        if (TIFFCreateDirectory(tif.get()) != 0) {
            fail("image directory");
        }
    }
    TIFF* t = tif.get();
    TIFFSetField(t, TIFFTAG_IMAGEWIDTH, bitmap.width);
    TIFFSetField(t, TIFFTAG_IMAGELENGTH, bitmap.height);
    TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, samples);
    TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(t, TIFFTAG_PHOTOMETRIC, options.gray ? PHOTOMETRIC_MINISBLACK : PHOTOMETRIC_RGB);
    if (!options.gray) {
        // Declares the fourth sample as premultiplied alpha, matching the conversion above; a
        // reader would otherwise not know how to treat it.
        std::uint16_t extra = EXTRASAMPLE_ASSOCALPHA;
        TIFFSetField(t, TIFFTAG_EXTRASAMPLES, 1, &extra);
    }
    TIFFSetField(t, TIFFTAG_COMPRESSION, COMPRESSION_ADOBE_DEFLATE);
    // Predictor and deflate level belong to the codec, so libtiff knows these tags only once the
    // compression is set.
    TIFFSetField(t, TIFFTAG_PREDICTOR, PREDICTOR_HORIZONTAL);
    if (options.fast) {
        // Level 1 is the quickest deflate setting and gives larger files.
        TIFFSetField(t, TIFFTAG_ZIPQUALITY, 1);
    }
    const std::size_t rowBytes = static_cast<std::size_t>(bitmap.width) * samples;
    // Aims at strips of about 64 KiB before compression: 1000 colour pixels make 4000 bytes a row
    // and 16 rows a strip. A row above 65536 bytes divides to 0, hence the minimum of 1. CheckSize
    // has ruled out a width of 0.
    TIFFSetField(t, TIFFTAG_ROWSPERSTRIP,
                 static_cast<std::uint32_t>(std::max<std::size_t>(1, 65536 / rowBytes)));
    if (options.exifSrgb) {
        TIFFSetField(t, TIFFTAG_EXIFIFD, exifOffset);
    }
    // The horizontal predictor may alter the buffer it is given, so even grey rows pass through
    // this copy.
    std::vector<std::byte> row(rowBytes);
    for (std::uint32_t y = 0; y < bitmap.height; ++y) {
        const std::byte* in = bitmap.pixels.data() + y * bitmap.stride;
        if (options.gray) {
            std::memcpy(row.data(), in, rowBytes);
        } else {
            for (std::uint32_t x = 0; x < bitmap.width; ++x) {
                // The bitmap holds B, G, R, A and TIFF expects R, G, B, A, so the first and third
                // bytes change places.
                row[x * 4] = in[x * 4 + 2];
                row[x * 4 + 1] = in[x * 4 + 1];
                row[x * 4 + 2] = in[x * 4];
                row[x * 4 + 3] = in[x * 4 + 3];
            }
        }
        if (TIFFWriteScanline(t, row.data(), y, 0) < 0) {
            fail("pixels");
        }
    }
    if (!TIFFWriteDirectory(t)) {
        fail("image directory");
    }
    // Closing can still write to output, so it comes before the error check and the return.
    tif.reset();
    // Also catches a message recorded by earlier calls whose results are not tested, such as the
    // tag settings.
    if (!file.error.empty()) {
        fail("closing");
    }
    return output;
}

} // namespace Platform::Imaging
