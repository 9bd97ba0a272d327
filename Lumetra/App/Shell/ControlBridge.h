#pragma once

// The QML side of the shared control handlers: a page's control hands its key and
// text events here with itself and the page's view model; the bridge describes the
// control (kind, element name, header or content, Tag) and calls BaseControlUtil.
// Exposed to QML as the singleton ControlBridge of "Lumetra.Shell". QtQuick.

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariantList>
#include <QtCore/QVariantMap>

#include "Lumetra/Base/BaseControlUtil.h"

namespace Lumetra::App {

class ControlBridge : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // The control as the handlers see it.
    static Base::ControlRef Describe(QObject* control);
    // Qt's key code as a virtual key number (0 for keys the pages do not route).
    static int VirtualKeyOf(int qtKey);

    // True when the key was taken (the control then has the focus and must not
    // handle the key itself).
    Q_INVOKABLE bool keyDown(QObject* control, int qtKey, QObject* pageViewModel);
    // Every edit of a value text box.
    Q_INVOKABLE void textEdited(QObject* textBox, QObject* pageViewModel);
    // The text box lost the focus.
    Q_INVOKABLE void focusLost(QObject* textBox, QObject* pageViewModel);
    // False for a text that a text box must refuse (a control character in it).
    Q_INVOKABLE bool acceptsText(const QString& text) const;
    // The PIN box's text changed: the page's PIN view model takes it; the box
    // shows what the view model accepted and keeps the focus.
    Q_INVOKABLE void passwordEdited(QObject* passwordBox, QObject* pageViewModel);
    // From now on until the page goes, the page's password boxes take the
    // password of their view models when it changes from outside the box; each
    // box takes it at once while its view model is shown.
    Q_INVOKABLE void followPasswordBoxes(QObject* page, QObject* pageViewModel);
    // The number format of a length number box ({integerDigits, fractionDigits,
    // increment}), empty when the page has no such box for the keyword.
    Q_INVOKABLE QVariantMap numberFormat(const QString& featureName, QObject* pageViewModel) const;
    // Appends to each named text block under `root` the styled runs of its tag.
    Q_INVOKABLE void updateInlineTextBlocks(const QStringList& names, QObject* root);
    // A slider of the graphics page has a new rendered width: unless the slider
    // is laid out for the first time (or collapsed), the page's view model moves
    // the tick labels of the slider named by the slider's `tag` text.
    Q_INVOKABLE void sliderSizeChanged(QObject* slider, double previousWidth, double newWidth,
                                       QObject* pageViewModel);
    // The texts under the ticks of a slider's range.
    Q_INVOKABLE QStringList tickLabels(double minimum, double maximum, int tickCount) const;
    // The watermark pages' preview: the margin ([left, top]) of a text or
    // picture element of the rendered size at the watermark position, and of a
    // stored picture of the pixel size at the scaling (percent).
    Q_INVOKABLE QVariantList watermarkPreviewMargin(bool portrait, double width, double height, int x,
                                                    int y) const;
    Q_INVOKABLE QVariantList watermarkPictureMargin(bool portrait, double pictureWidth, double pictureHeight,
                                                    int scaling, int x, int y) const;
    // The header-and-footer preview text's margin; empty when it stays.
    Q_INVOKABLE QVariantList headerFooterPreviewMargin(const QString& positionX, bool top, bool bottom,
                                                       double width, double height) const;
    // The watermark list's arrow keys: the index to select, -1 when the list
    // does not take the key.
    Q_INVOKABLE int listKeyStep(int qtKey, int selectedIndex, int count) const;
};

}  // namespace Lumetra::App
