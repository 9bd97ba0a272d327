/*
 * Serves the preview's rendered bitmaps to QML by looking the id up in the picture store and
 * wrapping the pixels in a QImage that shares them.
 */
#include "Lumetra/App/Shell/PreviewImageProvider.h"

#include <memory>

#include "Lumetra/Models/PrintPreviewControlModel.h"

namespace Lumetra::App {

QImage PreviewImageProvider::requestImage(const QString& id, QSize* size, const QSize& requestedSize)
{
    (void)requestedSize;
    const auto bitmap = Models::PreviewImageStore::Instance().Find(id.toStdString());
    // An empty bitmap is treated like an unknown serial.
    if (bitmap == nullptr || bitmap->width == 0 || bitmap->height == 0) {
        return {};
    }
    // Formats other than Gray8 and premultiplied BGRA are read as plain ARGB32.
    const auto format = bitmap->format == Platform::Imaging::PixelFormat::Gray8
                            ? QImage::Format_Grayscale8
                            : (bitmap->format == Platform::Imaging::PixelFormat::Bgra8Premultiplied
                                   ? QImage::Format_ARGB32_Premultiplied
                                   : QImage::Format_ARGB32);
    // The image holds a reference to the store's picture and only reads it.
    auto* holder = new std::shared_ptr<const Platform::Imaging::Bitmap>(bitmap);
    // The cleanup function deletes the holder when the last copy of the image goes, so the pixels
    // outlive their removal from the store. The stride is passed because rows may be padded.
    QImage image(reinterpret_cast<uchar*>(const_cast<std::byte*>(bitmap->pixels.data())),
                 static_cast<int>(bitmap->width), static_cast<int>(bitmap->height),
                 static_cast<qsizetype>(bitmap->stride), format,
                 [](void* info) { delete static_cast<std::shared_ptr<const Platform::Imaging::Bitmap>*>(info); },
                 holder);
    if (size != nullptr) {
        *size = image.size();
    }
    return image;
}

} // namespace Lumetra::App
