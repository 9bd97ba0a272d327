/*
 * Turns an image id into one square layer of the information area's picture. requestImage settles
 * the side and calls Draw, which parses the name and hands the layer to the painter for its kind:
 * the document sheet, the frame of lines over it, or the eco mark. Lengths are mostly fractions of
 * the side, and the document and the frame take their geometry from the same SheetRect and
 * CellRect, so layers requested at one size line up when stacked.
 */
#include "Lumetra/App/Shell/InformationAreaImageProvider.h"

#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtGui/QPolygonF>

#include <algorithm>
#include <cmath>

#include "Lumetra/Views/Logic/InformationAreaLayer.h"

namespace Lumetra::App {

namespace {

using Views::Logic::InformationAreaLayer;
using Views::Logic::LayerKind;
using Views::Logic::PageContent;
using Views::Logic::SheetEdge;

// The colours tie the layers together: kAccent serves both the first text line of a colour
// document and the bound edge, kOrder both the page-order arrow and the page-count circle.
const QColor kOutline(0x50, 0x50, 0x50);
const QColor kBackSheet(0xe2, 0xe2, 0xe2);
const QColor kBackOutline(0x9a, 0x9a, 0x9a);
const QColor kAccent(0x2f, 0x6f, 0xb5);
const QColor kOrder(0xd9, 0x82, 0x2b);
const QColor kCut(0xc0, 0x39, 0x2b);
const QColor kEco(0x3a, 0x9d, 0x4a);

// The front sheet; the same for every layer of a picture, leaving room for the
// printed back behind it.
QRectF SheetRect(const InformationAreaLayer& layer, double side)
{
    // The sheet and the offset back sheet are centred as one block. For a portrait sheet on side
    // 120 the sheet is 64.8 by 88.8 and the back offset 8.4, so left is (120 - 64.8 - 8.4) / 2 =
    // 23.4 and top is 11.4. The offset is reserved for one-sided sheets too, or the frame would
    // not match the document.
    const double longSide = side * 0.74;
    const double shortSide = side * 0.54;
    const double width = layer.Landscape ? longSide : shortSide;
    const double height = layer.Landscape ? shortSide : longSide;
    const double back = side * 0.07;
    return {(side - width - back) / 2, (side - height - back) / 2, width, height};
}

// Cells are numbered from 0, row by row from the top left. With two columns, cell 3 is column 3 %
// 2 = 1 and row 3 / 2 = 1. Columns and Rows must not be zero.
QRectF CellRect(const QRectF& sheet, const InformationAreaLayer& layer, int cell)
{
    const double width = sheet.width() / layer.Columns;
    const double height = sheet.height() / layer.Rows;
    return {sheet.left() + (cell % layer.Columns) * width, sheet.top() + (cell / layer.Columns) * height, width,
            height};
}

void DrawText(QPainter& painter, const QRectF& area, bool color, double side)
{
    const double pen = std::max(1.0, side / 70);
    // The step is at least 2.2 pen widths, so lines in a small cell keep a gap and the loop below
    // always advances. On side 120 the pen is about 1.7 and the smallest step about 3.8; a taller
    // area is divided by six instead.
    const double step = std::max(pen * 2.2, area.height() / 6);
    double y = area.top() + pen;
    bool first = true;
    int line = 0;
    while (y <= area.bottom() - pen / 2) {
        const double width = first ? area.width() * 0.6 : area.width() * (line % 3 == 2 ? 0.7 : 1.0);
        painter.setPen(QPen(first ? (color ? kAccent : QColor(0x40, 0x40, 0x40)) : QColor(0xa0, 0xa0, 0xa0),
                            first ? pen * 1.6 : pen, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(area.left(), y), QPointF(area.left() + width, y));
        y += step;
        first = false;
        ++line;
    }
}

void DrawPhoto(QPainter& painter, const QRectF& area, bool color)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(color ? QColor(0x9f, 0xd0, 0xf0) : QColor(0xd4, 0xd4, 0xd4));
    painter.drawRect(area);
    // The circle's size follows the shorter side of the area, and its centre lies 1.8 radii from
    // the top and right edges, which leaves a gap of 0.8 radii in any proportion.
    const double radius = std::min(area.width(), area.height()) * 0.14;
    painter.setBrush(color ? QColor(0xf0, 0xb4, 0x29) : QColor(0xa8, 0xa8, 0xa8));
    painter.drawEllipse(QPointF(area.right() - radius * 1.8, area.top() + radius * 1.8), radius, radius);
    QPolygonF hills;
    // The outline starts and ends at the bottom corners, so the filled shape covers the foot of
    // the picture from edge to edge.
    hills << area.bottomLeft() << QPointF(area.left(), area.top() + area.height() * 0.7)
          << QPointF(area.left() + area.width() * 0.35, area.top() + area.height() * 0.35)
          << QPointF(area.left() + area.width() * 0.6, area.top() + area.height() * 0.65)
          << QPointF(area.left() + area.width() * 0.75, area.top() + area.height() * 0.5)
          << QPointF(area.right(), area.top() + area.height() * 0.75) << area.bottomRight();
    painter.setBrush(color ? QColor(0x4e, 0x9a, 0x5b) : QColor(0x80, 0x80, 0x80));
    painter.drawPolygon(hills);
}

void DrawDocument(QPainter& painter, const InformationAreaLayer& layer, double side)
{
    const QRectF sheet = SheetRect(layer, side);
    const double pen = std::max(1.0, side / 60);
    if (layer.TwoSided) {
        // This offset must equal the one SheetRect reserves. The back is drawn first so that the
        // front sheet covers all of it but a strip at the right and bottom.
        const double back = side * 0.07;
        painter.setPen(QPen(kBackOutline, pen));
        painter.setBrush(kBackSheet);
        painter.drawRect(sheet.translated(back, back));
    }
    painter.setPen(QPen(kOutline, pen));
    painter.setBrush(Qt::white);
    painter.drawRect(sheet);
    const int cells = layer.Columns * layer.Rows;
    for (int cell = 0; cell < cells; ++cell) {
        const QRectF area = CellRect(sheet, layer, cell);
        // The margin is taken from the cell's shorter side, so it is equal on all four sides;
        // several pages on a sheet get a relatively wider one to keep them apart.
        const double inset = std::min(area.width(), area.height()) * (cells > 1 ? 0.16 : 0.12);
        const QRectF content = area.adjusted(inset, inset, -inset, -inset);
        switch (layer.Content) {
        case PageContent::Text:
            DrawText(painter, content, layer.Color, side);
            break;
        case PageContent::Photo:
            DrawPhoto(painter, content, layer.Color);
            break;
        case PageContent::TextAndPhoto: {
            // The text takes the upper 42 percent, then comes a gap of 6 percent, and the photo
            // fills the other 52. For a content height of 100 the text runs from 0 to 42 and the
            // photo from 48 to 100.
            const double split = content.height() * 0.42;
            DrawText(painter, QRectF(content.left(), content.top(), content.width(), split), layer.Color, side);
            DrawPhoto(painter,
                      QRectF(content.left(), content.top() + split + content.height() * 0.06, content.width(),
                             content.height() - split - content.height() * 0.06),
                      layer.Color);
            break;
        }
        }
    }
}

// The side of the sheet as a line between two corners. None gives a null line; DrawFrame tests for
// None before it calls.
QLineF EdgeLine(const QRectF& sheet, SheetEdge edge)
{
    switch (edge) {
    case SheetEdge::Left:
        return {sheet.topLeft(), sheet.bottomLeft()};
    case SheetEdge::Right:
        return {sheet.topRight(), sheet.bottomRight()};
    case SheetEdge::Top:
        return {sheet.topLeft(), sheet.topRight()};
    case SheetEdge::Bottom:
        return {sheet.bottomLeft(), sheet.bottomRight()};
    case SheetEdge::None:
        break;
    }
    return {};
}

void DrawArrowHead(QPainter& painter, QPointF from, QPointF to, double size)
{
    // The direction of travel as an angle. The two rear corners lie `size` away from the tip,
    // turned 0.5 radians (about 29 degrees) to either side of the way back, so the head points
    // along the line whatever its slope.
    const double angle = std::atan2(to.y() - from.y(), to.x() - from.x());
    QPolygonF head;
    head << to << QPointF(to.x() - size * std::cos(angle - 0.5), to.y() - size * std::sin(angle - 0.5))
         << QPointF(to.x() - size * std::cos(angle + 0.5), to.y() - size * std::sin(angle + 0.5));
    painter.setPen(Qt::NoPen);
    painter.setBrush(kOrder);
    painter.drawPolygon(head);
}

// Draws only lines, the arrow and the count, and never fills the sheet, so the document layer
// beneath stays visible.
void DrawFrame(QPainter& painter, const InformationAreaLayer& layer, double side)
{
    const QRectF sheet = SheetRect(layer, side);
    const double pen = std::max(1.0, side / 60);
    painter.setBrush(Qt::NoBrush);
    // Page borders on the sheet.
    QPen divider(QColor(0x7a, 0x7a, 0x7a), pen, Qt::DashLine);
    painter.setPen(divider);
    // Starts at 1 because only inner borders are drawn: one column gives no line, two give one in
    // the middle.
    for (int column = 1; column < layer.Columns; ++column) {
        const double x = sheet.left() + sheet.width() * column / layer.Columns;
        painter.drawLine(QPointF(x, sheet.top()), QPointF(x, sheet.bottom()));
    }
    for (int row = 1; row < layer.Rows; ++row) {
        const double y = sheet.top() + sheet.height() * row / layer.Rows;
        painter.drawLine(QPointF(sheet.left(), y), QPointF(sheet.right(), y));
    }
    // Poster cuts.
    if (layer.PosterSide > 1) {
        painter.setPen(QPen(kCut, pen, Qt::DashLine));
        // PosterSide counts the parts along each side, so 3 gives cuts at one and two thirds in
        // both directions. The cuts run two pen widths past the sheet at each end, unlike the page
        // borders.
        for (int cut = 1; cut < layer.PosterSide; ++cut) {
            const double x = sheet.left() + sheet.width() * cut / layer.PosterSide;
            const double y = sheet.top() + sheet.height() * cut / layer.PosterSide;
            painter.drawLine(QPointF(x, sheet.top() - pen * 2), QPointF(x, sheet.bottom() + pen * 2));
            painter.drawLine(QPointF(sheet.left() - pen * 2, y), QPointF(sheet.right() + pen * 2, y));
        }
    }
    // The bound edge, and a booklet's fold down the middle.
    if (layer.BindingEdge != SheetEdge::None) {
        painter.setPen(QPen(kAccent, side / 22, Qt::SolidLine, Qt::FlatCap));
        painter.drawLine(EdgeLine(sheet, layer.BindingEdge));
        if (layer.Booklet) {
            // The fold runs parallel to the bound edge: a sheet bound at the top or bottom gets a
            // horizontal line through its centre, one bound at the left or right a vertical one.
            const bool across = layer.BindingEdge == SheetEdge::Top || layer.BindingEdge == SheetEdge::Bottom;
            painter.setPen(QPen(kAccent, pen * 1.4, Qt::DashLine));
            if (across) {
                painter.drawLine(QPointF(sheet.left(), sheet.center().y()), QPointF(sheet.right(), sheet.center().y()));
            } else {
                painter.drawLine(QPointF(sheet.center().x(), sheet.top()), QPointF(sheet.center().x(), sheet.bottom()));
            }
        }
    }
    // The order of the pages on the sheet.
    if (!layer.Booklet && layer.Order.size() > 1) {
        // The path joins the centres of the cells in reading order. The test for more than one
        // entry also guarantees that the last but one point taken below exists.
        QPolygonF path;
        for (int cell : layer.Order) {
            path << CellRect(sheet, layer, cell).center();
        }
        painter.setPen(QPen(kOrder, std::max(1.5, side / 40), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        const QPointF last = path.back();
        const QPointF before = path[path.size() - 2];
        // The line stops where the arrow's head begins.
        const double head = side / 11;
        const QLineF tail(before, last);
        QPolygonF line = path;
        // Moves the last point back by 0.8 of the head's length, so the round line end stays under
        // the head and does not blunt its tip. With side 120 the head is about 10.9, so a last
        // stretch of 32.4 is drawn to about 73 percent. The inner max avoids dividing by zero, the
        // outer one keeps the end from passing behind `before`.
        line.back() = tail.pointAt(std::max(0.0, 1.0 - head * 0.8 / std::max(1.0, tail.length())));
        painter.drawPolyline(line);
        DrawArrowHead(painter, before, last, head);
    }
    // More pages than the picture shows: their number in the sheet's corner.
    if (layer.PagesPerSheet > 4) {
        const double radius = side * 0.11;
        const QPointF centre(sheet.right(), sheet.top());
        painter.setPen(Qt::NoPen);
        painter.setBrush(kOrder);
        painter.drawEllipse(centre, radius, radius);
        QFont font = painter.font();
        // The font is sized in pixels from the radius so that the number grows with the square.
        // Side 120 gives a radius of 13.2 and a size of 14; the smallest requested side of 16
        // still gives 1, and setPixelSize needs more than zero.
        font.setPixelSize(static_cast<int>(radius * 1.1));
        font.setBold(true);
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(QRectF(centre.x() - radius, centre.y() - radius, radius * 2, radius * 2), Qt::AlignCenter,
                         QString::number(layer.PagesPerSheet));
    }
}

void DrawEco(QPainter& painter, double side)
{
    const double radius = side * 0.15;
    // Sits in the bottom right corner of the square, whatever the sheet's orientation. On side 120
    // the radius is 18 and the centre 98.4, leaving 3.6 to the edges.
    const QPointF centre(side - radius - side * 0.03, side - radius - side * 0.03);
    painter.setPen(QPen(Qt::white, std::max(1.0, side / 60)));
    painter.setBrush(kEco);
    painter.drawEllipse(centre, radius, radius);
    // A leaf: two arcs meeting at its tips, and its vein.
    const QPointF tip(centre.x() + radius * 0.5, centre.y() - radius * 0.5);
    const QPointF stem(centre.x() - radius * 0.5, centre.y() + radius * 0.5);
    QPainterPath leaf(stem);
    // The control points lie on the diagonal opposite to the one through stem and tip, one on each
    // side, so the two curves bulge apart and enclose the leaf.
    leaf.quadTo(QPointF(centre.x() - radius * 0.55, centre.y() - radius * 0.55), tip);
    leaf.quadTo(QPointF(centre.x() + radius * 0.55, centre.y() + radius * 0.55), stem);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawPath(leaf);
    painter.setPen(QPen(kEco, std::max(1.0, side / 80)));
    painter.drawLine(stem, QPointF(centre.x() + radius * 0.3, centre.y() - radius * 0.3));
}

} // namespace

InformationAreaImageProvider::InformationAreaImageProvider() : QQuickImageProvider(QQuickImageProvider::Image) {}

QImage InformationAreaImageProvider::Draw(const QString& name, int side)
{
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels; the fill makes the unpainted parts transparent, and it is
    // the whole result for a name that does not parse.
    image.fill(Qt::transparent);
    const auto layer = Views::Logic::ParseInformationAreaLayer(name.toStdString());
    if (!layer) {
        return image;
    }
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    switch (layer->Kind) {
    case LayerKind::Document:
        DrawDocument(painter, *layer, side);
        break;
    case LayerKind::Frame:
        DrawFrame(painter, *layer, side);
        break;
    case LayerKind::Eco:
        DrawEco(painter, side);
        break;
    }
    return image;
}

QImage InformationAreaImageProvider::requestImage(const QString& id, QSize* size, const QSize& requestedSize)
{
    int side = DefaultSide;
    if (requestedSize.isValid() && !requestedSize.isEmpty()) {
        side = std::max(requestedSize.width(), requestedSize.height());
    } else if (requestedSize.width() > 0 || requestedSize.height() > 0) {
        // Only one dimension was given, as when QML sets just the width of sourceSize: 200 by 0
        // gives a side of 200.
        side = std::max(requestedSize.width(), requestedSize.height());
    }
    // Bounds the memory a request can take and keeps the strokes and the font drawable; a request
    // for 3000 gives 1024.
    side = std::clamp(side, 16, 1024);
    QImage image = Draw(id, side);
    if (size != nullptr) {
        *size = image.size();
    }
    return image;
}

} // namespace Lumetra::App
