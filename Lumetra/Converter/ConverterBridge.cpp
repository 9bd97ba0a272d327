/*
 * Unpacks QVariant arguments from QML into optionals, calls the plain converter functions and
 * turns their results back into Qt types. A value of the wrong type becomes an empty optional, so
 * the fallback is chosen by the converter and not here. The object keeps no state of its own.
 */
#include "Lumetra/Converter/ConverterBridge.h"

#include <cstdio>

#include "Lumetra/App/PageLocations.h"
#include "Lumetra/Converter/Converters.h"

namespace Lumetra::Converter {

namespace {

// Tests the exact type because QVariant::toString would also turn numbers and flags into text.
std::optional<std::string> TextOf(const QVariant& value)
{
    if (value.typeId() != QMetaType::QString) {
        return std::nullopt;
    }
    return value.toString().toStdString();
}

}  // namespace

QString ConverterBridge::styledText(const QVariant& value) const
{
    return QString::fromStdString(RunsToStyledText(StringToInline(TextOf(value))));
}

double ConverterBridge::opacity(const QVariant& value) const
{
    // Only a real bool counts; the number 1 is treated as missing and gives 0.3.
    return BooleanToOpacity(value.typeId() == QMetaType::Bool ? std::optional<bool>(value.toBool()) : std::nullopt);
}

QString ConverterBridge::intToColor(const QVariant& value) const
{
    bool ok = false;
    // toInt also accepts numeric text, so both 255 and "255" give "#0000FF".
    const int number = value.toInt(&ok);
    const Rgb rgb = IntToColorConverter::Convert(ok ? std::optional<std::int32_t>(number) : std::nullopt);
    // Seven characters of "#RRGGBB" and the terminator.
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", rgb.Red, rgb.Green, rgb.Blue);
    return QString::fromLatin1(text);
}

bool ConverterBridge::enumToBoolean(const QString& enumKey, int value, const QVariant& parameter) const
{
    return EnumToBoolean(enumKey.toStdString(), value, TextOf(parameter));
}

QString ConverterBridge::fontFamily(const QVariant& value, const QVariant& parameter) const
{
    return QString::fromStdString(StringToFontFamily(TextOf(value), TextOf(parameter)).value_or(std::string()));
}

QString ConverterBridge::imageSource(const QVariant& value) const
{
    const auto text = TextOf(value);
    if (!text || text->empty()) {
        return {};
    }
    if (text->starts_with("ms-appx:///")) {
        return QString::fromStdString(App::AssetUrl(*text));
    }
    return QString::fromStdString(*text);
}

}  // namespace Lumetra::Converter
