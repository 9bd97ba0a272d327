#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

#include "Platform/Ipp/IppAttributeValue.h"
#include "Platform/Storage/LocalSettings.h"

namespace Tasks {

// A local setting read as a type other than the one it was stored with.
class LocalSettingTypeError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Fixed groups of local settings written and read together: the text
// watermark, the image watermark and a set of custom IPP job attributes. A
// group is written key by key without a lock: a reader in another process may
// see a mix of old and new values while a writer is busy.
class LocalStorageUtil
{
public:
    LocalStorageUtil() = delete;

    static inline const std::string WatermartTextCanonicalName = "WatermarkText";             // string
    static inline const std::string WatermarkTextSizeCanonicalName = "WatermarkTextSize";     // 32-bit integer
    static inline const std::string WatermarkXposCanonicalName = "WatermarkXpos";             // double
    static inline const std::string WatermarkYposCanonicalName = "WatermarkYpos";             // double
    static inline const std::string ImagePathCanonicalName = "WatermarkImage";                // string
    static inline const std::string ImageDpiXCanonicalName = "WatermarkImageDpiX";            // double
    static inline const std::string ImageDpiYCanonicalName = "WatermarkImageDpiY";            // double
    static inline const std::string ImageWidthCanonicalName = "WatermarkImageWidth";          // 32-bit integer
    static inline const std::string ImageHeightCanonicalName = "WatermarkImageHeight";        // 32-bit integer
    static inline const std::string ImageUsingCanonicalName = "WatermarkImageSet";            // bool
    // The custom attributes' names joined with ","; each attribute's keywords
    // are stored under this key followed by "-" and the attribute name.
    static inline const std::string IppAttributeValueKeysCanonicalName = "IppAttributeValueKeys";

    static void SaveWatermarkTextPropertiesToLocalStorage(const std::string& text, std::int32_t size, double x,
                                                          double y);
    // Stores the image group and then "WatermarkImageSet" = true.
    static void SaveImagePropertiesToLocalStorage(const std::string& imagePath, double dpiX, double dpiY,
                                                  std::int32_t width, std::int32_t height);
    // Empties the text group and sets "WatermarkImageSet" to false; the other
    // image keys keep their values.
    static void ResetWatermarkTextAndImage();

    // True when all four keys are present and the text is not empty. Every key
    // is read; a value of another type throws LocalSettingTypeError.
    static bool GetWatermarkTextPropertiesFromLocalStorage(std::string& text, std::int32_t& size, double& x,
                                                           double& y);
    // True when all five keys are present and "WatermarkImageSet" is present and
    // true. Every key is read; a value of another type throws LocalSettingTypeError.
    static bool GetImagePropertiesFromLocalStorage(std::string& imagePath, double& dpiX, double& dpiY,
                                                   std::int32_t& width, std::int32_t& height);

    // Stores a set of keyword attributes. Every value must be of the kind
    // Keyword; otherwise nothing is stored and std::invalid_argument says
    // "Cannot store IppAttributeValue of type <kind>".
    static void SaveCustomIppAttributesToLocalStorage(const Platform::Ipp::IppAttributeMap& attributes);
    // Reads the set back as keyword attributes (names and keywords are split at
    // ","; empty keywords stay). A name listed twice throws std::invalid_argument.
    static Platform::Ipp::IppAttributeMap GetCustomIppAttributesFromLocalStorage();

    // One lookup: false with T's empty value (0, 0.0, false, "") when nothing is
    // stored; true with the value otherwise. A value of another type throws
    // LocalSettingTypeError. T is std::string, std::int32_t, std::int64_t,
    // double or bool.
    template <class T>
    static bool GetValueFromLocalStorage(const Platform::Storage::LocalSettingsValues& values, const std::string& key,
                                         T& value)
    {
        const auto stored = values.Lookup(key);
        if (!stored) {
            value = T{};
            return false;
        }
        const T* typed = stored->TryGet<T>();
        if (typed == nullptr) {
            throw LocalSettingTypeError("Local setting " + key + " holds a value of type " +
                                        std::string(stored->TypeName()) + ", not " +
                                        std::string(Platform::Storage::LocalSettingTypeName(
                                            Platform::Storage::LocalSettingValue(T{}).Type())));
        }
        value = *typed;
        return true;
    }
};

}  // namespace Tasks
