#pragma once

// image://infoarea/<name>: the layers of the information area's result picture,
// drawn from the parts of their names (orientation, kind of document, colour,
// binding or booklet fold, pages per sheet and their order, poster cuts, the
// printed back of two-sided sheets, the eco mark). Every layer of one picture is
// drawn on the same square, so that they stack. A name the area never composes
// gives a transparent square. QtQuick.

#include <QtGui/QImage>
#include <QtQuick/QQuickImageProvider>

namespace Lumetra::App {

class InformationAreaImageProvider final : public QQuickImageProvider
{
  public:
    static constexpr int DefaultSide = 120;
    static constexpr const char* Id = "infoarea";

    InformationAreaImageProvider();
    QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override;

    // The layer of that name on a square of `side` pixels.
    static QImage Draw(const QString& name, int side = DefaultSide);
};

} // namespace Lumetra::App
