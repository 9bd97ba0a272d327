/*
 * Maps each field number of a watermark record to a pointer to member, so that one setter, getter
 * and comparison per value kind serve all the fields. Keeps records in reusable slots, whose order
 * is the order of the listing and of the saved file. Random GUID bytes, drawn from one generator
 * shared under a lock, supply both the record IDs and the picture names. A picture name from a
 * record is checked for its form before it is joined to a folder, and a refusal reaches the caller
 * as an empty result. The remaining functions choose the region's settings file and convert or
 * measure text.
 */
#include "Lumetra/Models/WatermarkSupport.h"

#include <array>
#include <cctype>
#include <exception>
#include <mutex>
#include <random>
#include <stdexcept>

#include "Lumetra/Base/UiLog.h"
#include "Platform/Storage/AppData.h"
#include "Platform/Text/TextEncoding.h"
#include "Tasks/Shared/Localization.h"
#include "Tasks/Shared/YamlFileUtil.h"

namespace Lumetra::Models {

namespace {

using TextField = std::optional<std::string> WatermarkYamlItem::*;
using NumberField = std::int32_t WatermarkYamlItem::*;

// The record field a member addresses: a text field or a number field.
struct FieldRef
{
    // FieldOf sets exactly one of the two pointers; callers learn the kind of the field by testing
    // which one is null.
    TextField Text = nullptr;
    NumberField Number = nullptr;
};

// A new member of WartermarkSetting needs a case here before any setter, getter or comparison can
// reach it. Size, for example, gives a null Text and the address of the Size member, so writing a
// string to it is rejected by the caller.
FieldRef FieldOf(WartermarkSetting field)
{
    using R = WatermarkYamlItem;
    switch (field) {
    case WartermarkSetting::WatermarkStyle:
        return {&R::WatermarkStyle, nullptr};
    case WartermarkSetting::LangKey:
        return {&R::LangKey, nullptr};
    case WartermarkSetting::Title:
        return {&R::Title, nullptr};
    case WartermarkSetting::Text:
        return {&R::Text, nullptr};
    case WartermarkSetting::Font:
        return {&R::Font, nullptr};
    case WartermarkSetting::Style:
        return {&R::Style, nullptr};
    case WartermarkSetting::Size:
        return {nullptr, &R::Size};
    case WartermarkSetting::Drakness:
        return {nullptr, &R::Drakness};
    case WartermarkSetting::ChooseColor:
        return {&R::ChooseColor, nullptr};
    case WartermarkSetting::ChooseColorName:
        return {&R::ChooseColorName, nullptr};
    case WartermarkSetting::FileAddress:
        return {&R::FileAddress, nullptr};
    case WartermarkSetting::GuidFileName:
        return {&R::GuidFileName, nullptr};
    case WartermarkSetting::Transparency:
        return {nullptr, &R::Transparency};
    case WartermarkSetting::Scaling:
        return {nullptr, &R::Scaling};
    case WartermarkSetting::AutomaticallyCentered:
        return {&R::AutomaticallyCentered, nullptr};
    case WartermarkSetting::PointX:
        return {nullptr, &R::PointX};
    case WartermarkSetting::PointY:
        return {nullptr, &R::PointY};
    case WartermarkSetting::Angle:
        return {nullptr, &R::Angle};
    case WartermarkSetting::DeleteFlag:
        return {nullptr, &R::DeleteFlag};
    case WartermarkSetting::IsChange:
        return {nullptr, &R::IsChange};
    case WartermarkSetting::PointXText:
        return {&R::PointXText, nullptr};
    case WartermarkSetting::PointYText:
        return {&R::PointYText, nullptr};
    case WartermarkSetting::AngleText:
        return {&R::AngleText, nullptr};
    case WartermarkSetting::SizeText:
        return {&R::SizeText, nullptr};
    case WartermarkSetting::ScalingText:
        return {&R::ScalingText, nullptr};
    case WartermarkSetting::DarknessText:
        return {&R::DarknessText, nullptr};
    case WartermarkSetting::TransparencyText:
        return {&R::TransparencyText, nullptr};
    }
    // Reached when an integer outside the listed members was cast to the enum, so even the
    // comparisons that otherwise answer false throw for such a value.
    throw std::invalid_argument("no watermark field " + std::to_string(static_cast<int>(field)));
}

std::array<unsigned char, 16> NewGuidBytes()
{
    // The engine is seeded once, on the first call, and then shared by all threads. It keeps state
    // that each draw changes, so drawing needs the lock; the seeding itself is guarded by the
    // language's rule for static locals.
    static std::mutex mutex;
    static std::mt19937_64 engine{[] {
        std::random_device device;
        std::seed_seq seed{device(), device(), device(), device(), device(), device()};
        return std::mt19937_64(seed);
    }()};
    std::array<unsigned char, 16> bytes{};
    std::lock_guard lock(mutex);
    for (std::size_t i = 0; i < bytes.size(); i += 8) {
        const std::uint64_t word = engine();
        for (std::size_t b = 0; b < 8; ++b) {
            // Takes the word's lowest byte first; two 64-bit words fill the 16 bytes.
            bytes[i + b] = static_cast<unsigned char>(word >> (8 * b));
        }
    }
    // The upper half of the byte is fixed and the lower half stays random: 0xAB becomes 0x4B here,
    // and 0xFF becomes 0xBF on the next line.
    bytes[7] = static_cast<unsigned char>((bytes[7] & 0x0F) | 0x40); // version 4
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80); // variant
    return bytes;
}

std::string Lower(std::string_view text)
{
    std::string lower(text);
    for (char& c : lower) {
        // The cast to unsigned char is needed because tolower is undefined for negative values,
        // which the bytes of non-ASCII UTF-8 text can be where char is signed.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return lower;
}

// Tests a single UTF-16 unit, which is enough because none of these characters needs a surrogate
// pair. The zero-width space U+200B lies just outside the range and is not counted.
bool IsWhiteSpace(char16_t c)
{
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
           c == 0x3000;
}

} // namespace

std::string TrimWhiteSpace(const std::string& text)
{
    // Trimming works on UTF-16 because some blanks take several bytes in UTF-8: the ideographic
    // space U+3000 is three bytes there but one unit here.
    const std::u16string units = Platform::Text::Utf8ToUtf16(text);
    std::size_t begin = 0;
    std::size_t end = units.size();
    while (begin < end && IsWhiteSpace(units[begin])) {
        ++begin;
    }
    // The test against begin stops the loop for text that is all blanks; begin then equals end and
    // the result is empty.
    while (end > begin && IsWhiteSpace(units[end - 1])) {
        --end;
    }
    return Platform::Text::Utf16ToUtf8(std::u16string_view(units).substr(begin, end - begin));
}

bool IsWhiteSpaceOnly(const std::string& text)
{
    return TrimWhiteSpace(text).empty();
}

std::size_t Utf16Length(const std::string& text)
{
    // A character outside the basic plane, such as most emoji, counts as two, while a kana or
    // kanji of three UTF-8 bytes normally counts as one.
    return Platform::Text::Utf8ToUtf16(text).size();
}

void SetWatermarkField(WatermarkYamlItem& item, WartermarkSetting field, std::int32_t value)
{
    const auto ref = FieldOf(field);
    // Checked before the write, so a call with the wrong kind of value throws and leaves the
    // record unchanged.
    if (ref.Number == nullptr) {
        throw std::invalid_argument("the watermark field " + std::to_string(static_cast<int>(field)) +
                                    " holds no number");
    }
    item.*ref.Number = value;
}

void SetWatermarkField(WatermarkYamlItem& item, WartermarkSetting field, const std::string& value)
{
    const auto ref = FieldOf(field);
    if (ref.Text == nullptr) {
        throw std::invalid_argument("the watermark field " + std::to_string(static_cast<int>(field)) +
                                    " holds no text");
    }
    item.*ref.Text = value;
}

std::int32_t WatermarkNumberField(const WatermarkYamlItem& item, WartermarkSetting field)
{
    const auto ref = FieldOf(field);
    if (ref.Number == nullptr) {
        throw std::invalid_argument("the watermark field " + std::to_string(static_cast<int>(field)) +
                                    " holds no number");
    }
    return item.*ref.Number;
}

// Returns a reference into the record, so it is valid only as long as the record is, and it shows
// later writes to the field.
const std::optional<std::string>& WatermarkTextField(const WatermarkYamlItem& item, WartermarkSetting field)
{
    const auto ref = FieldOf(field);
    if (ref.Text == nullptr) {
        throw std::invalid_argument("the watermark field " + std::to_string(static_cast<int>(field)) +
                                    " holds no text");
    }
    return item.*ref.Text;
}

bool WatermarkFieldEquals(const WatermarkYamlItem& item, WartermarkSetting field, std::int32_t value)
{
    const auto ref = FieldOf(field);
    // A field of the other kind gives false here, where the getter would throw.
    return ref.Number != nullptr && item.*ref.Number == value;
}

bool WatermarkFieldEquals(const WatermarkYamlItem& item, WartermarkSetting field, const std::string& value)
{
    const auto ref = FieldOf(field);
    // An absent text is unequal to every value, the empty string included.
    return ref.Text != nullptr && (item.*ref.Text).has_value() && *(item.*ref.Text) == value;
}

// With IDs 10, 20 and 30 stored, removing 20 and adding 40 gives the order 10, 40, 30. When no
// slot is free the vector may grow and move its records, so pointers from Find must not be kept
// across an Add.
bool WatermarkSet::Add(std::int32_t id, WatermarkYamlItem item)
{
    if (Contains(id)) {
        return false;
    }
    if (!m_free.empty()) {
        const std::size_t slot = m_free.back();
        m_free.pop_back();
        m_slots[slot] = Slot{true, id, std::move(item)};
    } else {
        m_slots.push_back(Slot{true, id, std::move(item)});
    }
    ++m_count;
    return true;
}

bool WatermarkSet::Remove(std::int32_t id)
{
    for (std::size_t i = 0; i < m_slots.size(); ++i) {
        if (m_slots[i].Used && m_slots[i].Id == id) {
            // The slot is emptied but not erased: erasing would shift the later slots and make the
            // indices in m_free point at the wrong ones.
            m_slots[i] = Slot{};
            m_free.push_back(i);
            --m_count;
            return true;
        }
    }
    return false;
}

WatermarkYamlItem* WatermarkSet::Find(std::int32_t id)
{
    for (auto& slot : m_slots) {
        // The Used test matters because an emptied slot has Id 0 and would otherwise be found for
        // the ID 0.
        if (slot.Used && slot.Id == id) {
            return &slot.Item;
        }
    }
    return nullptr;
}

const WatermarkYamlItem* WatermarkSet::Find(std::int32_t id) const
{
    // The cast lets both overloads share one search; the search changes nothing and the result is
    // const again for the caller.
    return const_cast<WatermarkSet*>(this)->Find(id);
}

void WatermarkSet::Clear()
{
    m_slots.clear();
    // The free list must go together with the slots, or the next Add would write through an index
    // past the end.
    m_free.clear();
    m_count = 0;
}

// Closes the gaps, after which new records go to the end until something is removed again. m_count
// stays as it is because only unused slots are dropped. Pointers obtained from Find are invalid
// afterwards.
void WatermarkSet::Compact()
{
    std::vector<Slot> kept;
    for (auto& slot : m_slots) {
        if (slot.Used) {
            kept.push_back(std::move(slot));
        }
    }
    m_slots = std::move(kept);
    m_free.clear();
}

// Returns copies, so the set may change while a caller walks the result.
std::vector<std::pair<std::int32_t, WatermarkYamlItem>> WatermarkSet::Entries() const
{
    std::vector<std::pair<std::int32_t, WatermarkYamlItem>> entries;
    for (const auto& slot : m_slots) {
        if (slot.Used) {
            entries.emplace_back(slot.Id, slot.Item);
        }
    }
    return entries;
}

std::vector<std::int32_t> WatermarkSet::Ids() const
{
    std::vector<std::int32_t> ids;
    for (const auto& slot : m_slots) {
        if (slot.Used) {
            ids.push_back(slot.Id);
        }
    }
    return ids;
}

// Uses bytes 0 to 3, which the fixed version and variant bits do not touch, so the ID may be zero
// or negative: bytes 01 00 00 80 give 0x80000001, which is -2147483647. Uniqueness is not checked
// here; WatermarkSet::Add returns false for an ID already present.
std::int32_t NewWatermarkId()
{
    const auto bytes = NewGuidBytes();
    const std::uint32_t value =
        static_cast<std::uint32_t>(bytes[0]) | (static_cast<std::uint32_t>(bytes[1]) << 8) |
        (static_cast<std::uint32_t>(bytes[2]) << 16) | (static_cast<std::uint32_t>(bytes[3]) << 24);
    return static_cast<std::int32_t>(value);
}

std::string NewGuidFileName(std::string_view extension)
{
    static constexpr char kHex[] = "0123456789abcdef";
    std::string name;
    // Writes the upper half of each byte first, so 0x4B becomes "4b". There are no hyphens, which
    // is the form IsValidGuidFileName expects.
    for (const unsigned char byte : NewGuidBytes()) {
        name.push_back(kHex[byte >> 4]);
        name.push_back(kHex[byte & 0x0F]);
    }
    return name + std::string(extension);
}

// The leading dot is part of the comparison: ".PNG" is accepted, "png" is not.
bool IsSupportedPictureExtension(std::string_view extension)
{
    const std::string lower = Lower(extension);
    return lower == ".bmp" || lower == ".jpg" || lower == ".jpeg" || lower == ".png";
}

std::filesystem::path WatermarkImageFolder::watermarkImageSaveFolder()
{
    return Platform::Storage::AppData::LocalFolder() / "WatermarkImage";
}

std::filesystem::path WatermarkImageFolder::watermarkImageEditFolder()
{
    return Platform::Storage::AppData::LocalFolder() / "WatermarkImage_Edit";
}

bool WatermarkImageFolder::IsValidGuidFileName(std::string_view guidFileName)
{
    // A name of 32 characters or fewer has no extension; leaving here also keeps the loop below
    // inside the text.
    if (guidFileName.size() <= 32) {
        return false;
    }
    for (std::size_t i = 0; i < 32; ++i) {
        if (!std::isxdigit(static_cast<unsigned char>(guidFileName[i]))) {
            return false;
        }
    }
    // Everything after the 32 digits must equal an extension, so no separator or second dot can
    // follow them.
    return IsSupportedPictureExtension(guidFileName.substr(32));
}

std::optional<std::filesystem::path> WatermarkImageFolder::PicturePath(const std::filesystem::path& folder,
                                                                       const std::string& guidFileName,
                                                                       std::string_view logPoint)
{
    if (!IsValidGuidFileName(guidFileName)) {
        Base::LogUi(logPoint, "exception:refused picture name \"" + guidFileName + "\"");
        return std::nullopt;
    }
    // An exception from ConfinedPath is logged and becomes the same empty result as a refused
    // name, so callers have one failure case to handle.
    try {
        return Platform::Storage::ConfinedPath(folder, guidFileName);
    } catch (const std::exception& error) {
        Base::LogUi(logPoint, std::string("exception:") + error.what());
        return std::nullopt;
    }
}

std::string WatermarkYamlFileName()
{
    return Tasks::Shared::Localization::GetInstance().GetCountryRegion() == "JP"
               ? "WatermarkSampleFileJP.yml"
               : "WatermarkSampleFileOther.yml";
}

std::string OtherRegionWatermarkYamlFileName()
{
    // Derived from the current region's name, so the two functions cannot return the same file for
    // one region.
    return WatermarkYamlFileName() == "WatermarkSampleFileJP.yml" ? "WatermarkSampleFileOther.yml"
                                                                  : "WatermarkSampleFileJP.yml";
}

std::string WatermarkYamlFilePath()
{
    return Tasks::Shared::YamlFileUtil::GetYamlPath(WatermarkYamlFileName());
}

std::optional<Tasks::Shared::WatermarkYamlFile> ReadWatermarkYamlFile()
{
    return Tasks::Shared::YamlFileUtil::GetYamlContentFromPath<Tasks::Shared::WatermarkYamlFile>(
        Tasks::Shared::LogName::USERINTERFACE, WatermarkYamlFilePath());
}

std::string StyleToRecord(const std::string& optionName)
{
    // Without this test, substr(3) would throw for a shorter name. A name of exactly three letters
    // gets a blank at its end.
    if (optionName.size() < 3) {
        return optionName;
    }
    return optionName.substr(0, 3) + " " + optionName.substr(3);
}

// Removes only the ASCII space; tabs and wider Unicode blanks stay. Comparing bytes is enough,
// since no byte of a multi-byte UTF-8 character equals a space.
std::string RemoveBlanks(const std::string& text)
{
    std::string result;
    for (const char c : text) {
        if (c != ' ') {
            result.push_back(c);
        }
    }
    return result;
}

} // namespace Lumetra::Models
