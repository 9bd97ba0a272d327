/*
 * Turns watermark data and keyword attributes into single settings and back. The watermark groups
 * keep one setting per value, and their readers look up the whole group before they judge it.
 * Attributes are flattened to text by Join and rebuilt by Split: one setting lists the names, and
 * one further setting per name holds its keywords. Saving and reading must therefore agree on the
 * keys, the separator and the exact type of each value.
 */
#include "Tasks/Shared/LocalStorageUtil.h"

#include <vector>

namespace Tasks {

using Platform::Ipp::IppAttributeMap;
using Platform::Ipp::IppAttributeValue;
using Platform::Ipp::IppAttributeValueKind;
using Platform::Storage::LocalSettings;
using Platform::Storage::LocalSettingValue;

namespace {

// Nothing is escaped, so the pieces must not contain a comma themselves if Split is to give them
// back unchanged.
std::string Join(const std::vector<std::string>& pieces)
{
    std::string joined;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        // The separator goes before each piece but the first. A trailing comma would come back
        // from Split as an extra empty piece.
        if (i != 0) {
            joined += ',';
        }
        joined += pieces[i];
    }
    return joined;
}

// For "a,,b" the result is "a", "", "b" with keepEmpty and "a", "b" without it. Empty text gives
// one empty piece with keepEmpty and no piece without it.
std::vector<std::string> Split(const std::string& text, bool keepEmpty)
{
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = text.find(',', start);
        const std::string piece = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        if (keepEmpty || !piece.empty()) {
            pieces.push_back(piece);
        }
        if (comma == std::string::npos) {
            return pieces;
        }
        // After a comma at the very end, start equals the length of the text. That is still a
        // valid position for substr, which then gives an empty last piece.
        start = comma + 1;
    }
}

// The stored string, or nothing when the key is missing or holds another type.
std::optional<std::string> StoredString(const Platform::Storage::LocalSettingsValues& values, const std::string& key)
{
    // A value of another type is not an error here, unlike in GetValueFromLocalStorage, which
    // throws.
    const auto stored = values.Lookup(key);
    if (stored) {
        if (const std::string* text = stored->TryGet<std::string>()) {
            return *text;
        }
    }
    return std::nullopt;
}

}  // namespace

void LocalStorageUtil::SaveWatermarkTextPropertiesToLocalStorage(const std::string& text, std::int32_t size, double x,
                                                                 double y)
{
    auto values = LocalSettings::Values();
    values.Insert(WatermartTextCanonicalName, LocalSettingValue(text));
    // The stored type must stay the one the reader asks for, here std::int32_t, or
    // GetValueFromLocalStorage throws.
    values.Insert(WatermarkTextSizeCanonicalName, LocalSettingValue(size));
    values.Insert(WatermarkXposCanonicalName, LocalSettingValue(x));
    values.Insert(WatermarkYposCanonicalName, LocalSettingValue(y));
}

void LocalStorageUtil::SaveImagePropertiesToLocalStorage(const std::string& imagePath, double dpiX, double dpiY,
                                                         std::int32_t width, std::int32_t height)
{
    auto values = LocalSettings::Values();
    values.Insert(ImagePathCanonicalName, LocalSettingValue(imagePath));
    values.Insert(ImageDpiXCanonicalName, LocalSettingValue(dpiX));
    values.Insert(ImageDpiYCanonicalName, LocalSettingValue(dpiY));
    values.Insert(ImageWidthCanonicalName, LocalSettingValue(width));
    values.Insert(ImageHeightCanonicalName, LocalSettingValue(height));
    // Written last, so that after a reset the group counts as set only once the five other values
    // have been stored.
    values.Insert(ImageUsingCanonicalName, LocalSettingValue(true));
}

void LocalStorageUtil::ResetWatermarkTextAndImage()
{
    // No key is removed. The empty text alone makes the text reader answer false, although its
    // four keys are present.
    SaveWatermarkTextPropertiesToLocalStorage("", 0, 0.0, 0.0);
    LocalSettings::Values().Insert(ImageUsingCanonicalName, LocalSettingValue(false));
}

bool LocalStorageUtil::GetWatermarkTextPropertiesFromLocalStorage(std::string& text, std::int32_t& size, double& x,
                                                                  double& y)
{
    const auto values = LocalSettings::Values();
    // Each lookup has a statement of its own. Joined with && they would stop at the first missing
    // key and leave the later outputs unassigned and their types unchecked.
    const bool hasText = GetValueFromLocalStorage(values, WatermartTextCanonicalName, text);
    const bool hasSize = GetValueFromLocalStorage(values, WatermarkTextSizeCanonicalName, size);
    const bool hasX = GetValueFromLocalStorage(values, WatermarkXposCanonicalName, x);
    const bool hasY = GetValueFromLocalStorage(values, WatermarkYposCanonicalName, y);
    return hasText && hasSize && hasX && hasY && !text.empty();
}

bool LocalStorageUtil::GetImagePropertiesFromLocalStorage(std::string& imagePath, double& dpiX, double& dpiY,
                                                          std::int32_t& width, std::int32_t& height)
{
    const auto values = LocalSettings::Values();
    const bool hasPath = GetValueFromLocalStorage(values, ImagePathCanonicalName, imagePath);
    const bool hasDpiX = GetValueFromLocalStorage(values, ImageDpiXCanonicalName, dpiX);
    const bool hasDpiY = GetValueFromLocalStorage(values, ImageDpiYCanonicalName, dpiY);
    const bool hasWidth = GetValueFromLocalStorage(values, ImageWidthCanonicalName, width);
    const bool hasHeight = GetValueFromLocalStorage(values, ImageHeightCanonicalName, height);
    bool imageSet = false;
    const bool hasImageSet = GetValueFromLocalStorage(values, ImageUsingCanonicalName, imageSet);
    // The outputs have been overwritten even when the result is false. After a reset they hold the
    // previous image's values, so a caller must go by the result.
    return hasPath && hasDpiX && hasDpiY && hasWidth && hasHeight && hasImageSet && imageSet;
}

void LocalStorageUtil::SaveCustomIppAttributesToLocalStorage(const IppAttributeMap& attributes)
{
    // Every value is checked before anything is stored.
    for (const auto& [name, value] : attributes) {
        if (value.Kind() != IppAttributeValueKind::Keyword) {
            throw std::invalid_argument("Cannot store IppAttributeValue of type " +
                                        std::string(Platform::Ipp::ToString(value.Kind())));
        }
    }
    std::vector<std::string> names;
    for (const auto& [name, value] : attributes) {
        names.push_back(name);
    }
    auto values = LocalSettings::Values();
    // The reader finds attributes through this list alone. After saving "a" and "b" and then only
    // "a", the setting for "b" still exists but is no longer read.
    values.Insert(IppAttributeValueKeysCanonicalName, LocalSettingValue(Join(names)));
    for (const auto& [name, value] : attributes) {
        values.Insert(IppAttributeValueKeysCanonicalName + "-" + name, LocalSettingValue(Join(value.GetKeywordArray())));
    }
}

IppAttributeMap LocalStorageUtil::GetCustomIppAttributesFromLocalStorage()
{
    const auto values = LocalSettings::Values();
    const auto nameList = StoredString(values, IppAttributeValueKeysCanonicalName);
    // Saving an empty set stores an empty list. Dropping empty pieces turns that into no names
    // instead of one attribute with an empty name.
    const std::vector<std::string> names = nameList ? Split(*nameList, false) : std::vector<std::string>{};

    IppAttributeMap attributes;
    for (const auto& name : names) {
        const auto keywordList = StoredString(values, IppAttributeValueKeysCanonicalName + "-" + name);
        // A listed name whose own setting is missing or is not a string is still passed on, with
        // no keywords.
        std::vector<std::string> keywords = keywordList ? Split(*keywordList, true) : std::vector<std::string>{};
        // A list such as "a,b,a" ends the read here, so neither entry silently wins over the
        // other.
        if (!attributes.emplace(name, IppAttributeValue::CreateKeywordArray(std::move(keywords)))) {
            throw std::invalid_argument("The custom IPP attribute " + name + " is listed twice");
        }
    }
    return attributes;
}

}  // namespace Tasks
