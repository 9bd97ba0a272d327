#pragma once

// The value converters for QML (singleton Converters of "Lumetra.Shell"). QtCore.

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QVariant>

namespace Lumetra::Converter {

class ConverterBridge : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // Marked-up text as Qt StyledText, plain runs escaped.
    Q_INVOKABLE QString styledText(const QVariant& value) const;
    Q_INVOKABLE double opacity(const QVariant& value) const;
    // "#RRGGBB" of a 24-bit colour integer.
    Q_INVOKABLE QString intToColor(const QVariant& value) const;
    // Whether a radio button of the group `enumKey` showing the member `parameter`
    // is checked for the group's value.
    Q_INVOKABLE bool enumToBoolean(const QString& enumKey, int value, const QVariant& parameter) const;
    // The family to draw a font name in; empty for the control font.
    Q_INVOKABLE QString fontFamily(const QVariant& value, const QVariant& parameter) const;
    // The picture of a view model's image text: a package picture
    // ("ms-appx:///Assets/...") from the app's resources, any other address as it
    // is; empty for no text.
    Q_INVOKABLE QString imageSource(const QVariant& value) const;
};

}  // namespace Lumetra::Converter
