#pragma once

// image://preview/<serial>: the pictures the job preview rendered, from the
// preview's picture store, shown without a copy of their pixels. QtQuick.

#include <QtGui/QImage>
#include <QtQuick/QQuickImageProvider>

namespace Lumetra::App {

class PreviewImageProvider final : public QQuickImageProvider
{
  public:
    static constexpr const char* Id = "preview";

    PreviewImageProvider() : QQuickImageProvider(QQuickImageProvider::Image) {}
    // A serial the store no longer keeps gives a null image.
    QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override;
};

} // namespace Lumetra::App
