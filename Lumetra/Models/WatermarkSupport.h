#pragma once

// What the watermark models share: the numbering of a watermark record's fields
// by which every model writes the record being edited, the ordered set of
// records (the stored and the working copy), fresh record IDs and picture
// names, the two picture folders, the region's watermark file, and what the
// models tell the view models of the watermark pages beyond IViewModel.
// Qt-free.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Tasks/Shared/YamlRecords.h"

namespace Lumetra::Models {

using Tasks::Shared::WatermarkYamlItem;

// The fields of a watermark record; each member is named as the field it
// addresses.
enum class WartermarkSetting : std::int32_t
{
    WatermarkStyle = 0,
    LangKey = 1,
    Title = 2,
    Text = 3,
    Font = 4,
    Style = 5,
    Size = 6,
    Drakness = 7,
    ChooseColor = 8,
    ChooseColorName = 9,
    FileAddress = 10,
    GuidFileName = 11,
    Transparency = 12,
    Scaling = 13,
    AutomaticallyCentered = 14,
    PointX = 15,
    PointY = 16,
    Angle = 17,
    DeleteFlag = 18,
    IsChange = 19,
    PointXText = 20,
    PointYText = 21,
    AngleText = 22,
    SizeText = 23,
    ScalingText = 24,
    DarknessText = 25,
    TransparencyText = 26,
};

enum class KindWatermarkList : std::int32_t
{
    Base = 0,
    Save = 1,
};

// The text of FileAddress when no picture is chosen.
inline constexpr std::string_view NoPictureFileAddress = "\xE7\xA9\xBA\xE6\xAC\x84"; // 空欄

// Writes one field; std::invalid_argument when the field does not hold that
// kind of value (an integer for a text field or the reverse).
void SetWatermarkField(WatermarkYamlItem& item, WartermarkSetting field, std::int32_t value);
void SetWatermarkField(WatermarkYamlItem& item, WartermarkSetting field, const std::string& value);
// The field's value; std::invalid_argument for a field of the other kind.
std::int32_t WatermarkNumberField(const WatermarkYamlItem& item, WartermarkSetting field);
const std::optional<std::string>& WatermarkTextField(const WatermarkYamlItem& item, WartermarkSetting field);
// Whether the field holds the value (an absent text equals no text but "").
bool WatermarkFieldEquals(const WatermarkYamlItem& item, WartermarkSetting field, std::int32_t value);
bool WatermarkFieldEquals(const WatermarkYamlItem& item, WartermarkSetting field, const std::string& value);

// Records by ID in a stable order: entries come in the order they were added,
// except that an entry added after removals takes the slot of the most
// recently removed entry still free. The saved file and the list follow it.
class WatermarkSet
{
  public:
    // Adds under the ID unless the ID is present (an entry is never replaced).
    bool Add(std::int32_t id, WatermarkYamlItem item);
    bool Remove(std::int32_t id);
    WatermarkYamlItem* Find(std::int32_t id);
    const WatermarkYamlItem* Find(std::int32_t id) const;
    bool Contains(std::int32_t id) const { return Find(id) != nullptr; }
    std::size_t size() const { return m_count; }
    bool empty() const { return m_count == 0; }
    void Clear();
    // The same entries in their current order without free slots.
    void Compact();
    // (ID, record) in order.
    std::vector<std::pair<std::int32_t, WatermarkYamlItem>> Entries() const;
    std::vector<std::int32_t> Ids() const;

  private:
    struct Slot
    {
        bool Used = false;
        std::int32_t Id = 0;
        WatermarkYamlItem Item;
    };
    std::vector<Slot> m_slots;
    std::vector<std::size_t> m_free; // the most recently freed slot last
    std::size_t m_count = 0;
};

// The first four bytes of a fresh random GUID read as a little-endian signed
// integer.
std::int32_t NewWatermarkId();
// A fresh GUID's 32 hex digits followed by the extension (".png").
std::string NewGuidFileName(std::string_view extension);

// The accepted picture extensions, compared without regard to letter case.
bool IsSupportedPictureExtension(std::string_view extension);

class WatermarkImageFolder
{
  public:
    WatermarkImageFolder() = delete;
    // "WatermarkImage" of the local folder: the copies of the stored watermarks'
    // pictures, which a print job reads.
    static std::filesystem::path watermarkImageSaveFolder();
    // "WatermarkImage_Edit": the copies while the edit page is open.
    static std::filesystem::path watermarkImageEditFolder();
    // A record's picture name as the app makes it: 32 hex digits and an accepted
    // extension.
    static bool IsValidGuidFileName(std::string_view guidFileName);
    // The picture of a record inside the folder. The name comes from a settings
    // file that an import can supply: any other form than IsValidGuidFileName
    // (a path, "..") is refused and logged under the caller's point; nothing then.
    static std::optional<std::filesystem::path> PicturePath(const std::filesystem::path& folder,
                                                            const std::string& guidFileName,
                                                            std::string_view logPoint);
};

// The watermark file of the home region: "WatermarkSampleFileJP.yml" for "JP",
// else "WatermarkSampleFileOther.yml", and the file of the other region.
std::string WatermarkYamlFileName();
std::string OtherRegionWatermarkYamlFileName();
// Its full path in the YAML folder.
std::string WatermarkYamlFilePath();
// The region's file; nothing when missing or damaged (logged by the reader).
std::optional<Tasks::Shared::WatermarkYamlFile> ReadWatermarkYamlFile();

// The style option's name as a record stores it: a blank after its third
// letter ("UseText" -> "Use Text"); and back, without blanks.
std::string StyleToRecord(const std::string& optionName);
std::string RemoveBlanks(const std::string& text);

// The text without the white space (Unicode's) at both ends.
std::string TrimWhiteSpace(const std::string& text);
// Whether the text holds nothing but white space (also when empty).
bool IsWhiteSpaceOnly(const std::string& text);
// The text's length in UTF-16 units, as text lengths are counted.
std::size_t Utf16Length(const std::string& text);

// What the watermark models tell the view models of the watermark pages
// beyond IViewModel; each view model implements what its control shows.
class IWatermarkViewModel
{
  public:
    virtual ~IWatermarkViewModel() = default;
    // Number boxes: show the number; the scaling box also the preview's size
    // factors.
    virtual void ChangeValue(std::int32_t value) { (void)value; }
    virtual void ChangeValue(std::int32_t value, double widthFactor, double heightFactor)
    {
        (void)widthFactor;
        (void)heightFactor;
        ChangeValue(value);
    }
    // Text boxes: show the text and raise the change of "Value".
    virtual void ChangeTextValue(const std::string& text) { (void)text; }
    virtual void ChangeVisibleProperty(bool isVisible) { (void)isVisible; }
    // Combo boxes.
    virtual void ChangeSelectedIndex(int index) { (void)index; }
    virtual void OptionSelectedChanged() {}
    // The file box: the picture shown (none: no picture) and its browse button.
    virtual void ChangeImageSource(const std::optional<std::string>& path) { (void)path; }
    virtual void ChangeBroweButtonVisible(bool isVisible) { (void)isVisible; }
    // The colour box's button to the user-defined colour page.
    virtual void ChangeButtonIsEnable(bool isEnable) { (void)isEnable; }
};

// What the watermark list's models tell its view model.
class IWatermarkListViewModel
{
  public:
    virtual ~IWatermarkListViewModel() = default;
    // Re-evaluates the save button from the whole working copy.
    virtual void NoticeChangeWatermarkItemsFromModel() = 0;
    virtual void ChangeDeleteButtonIsEnabled(bool isEnabled) = 0;
    virtual void ChangeSelectedIndex(int index) = 0;
};

} // namespace Lumetra::Models
