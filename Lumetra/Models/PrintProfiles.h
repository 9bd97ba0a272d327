#pragma once

// The print profiles of the settings window's profile tab: the list of entries
// (the manual-settings entry, the user's own profiles, the maker's presets that
// fit the printer), which one is ticked, the icons a user profile may carry, and
// the profile file of the printer's family ("InkjetPrintProfiles.yml",
// "ColorLaserPrintProfiles.yml", "MonoLaserPrintProfiles.yml") in which presets
// and user profiles live together. Qt-free; one per settings process (the
// settings export makes a short-lived one of its own).

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Lumetra/Base/Event.h"
#include "Lumetra/Base/IScheduler.h"
#include "Lumetra/Base/ObservableVector.h"
#include "Lumetra/Base/Task.h"
#include "Tasks/Shared/YamlRecords.h"

namespace Lumetra::Models {

class Orientation;

using PrintProfileYamlItem = Tasks::Shared::PrintProfileYamlItem;
using PrintProfileYamlFile = Tasks::Shared::PrintProfileYamlFile;

// One entry of the profile list as the list model keeps it: the profile's
// identifier and stored record, its picture, title, tick and the flags the tab
// shows. The tab's item view model derives from it (the list makes its entries
// through PrintProfiles::EntryFactory), so every change goes through the
// virtual Change… members and is reported by Changed with the property's name.
class PrintProfileEntry
{
  public:
    PrintProfileEntry(std::int32_t id, std::string image, std::string name, bool isChecked, bool isManual,
                      bool dropDownVisible, PrintProfileYamlItem info,
                      std::optional<std::vector<double>> widths, bool isProfile);
    virtual ~PrintProfileEntry() = default;

    std::int32_t ID = 0;
    PrintProfileYamlItem PrintProfileInfo;

    const std::string& ImageSource() const { return m_imageSource; }
    const std::string& DisplayName() const { return m_displayName; }
    bool IsChecked() const { return m_isChecked; }
    bool IsManualSetting() const { return m_isManualSetting; }
    bool IsDropDownButtonVisible() const { return m_isDropDownButtonVisible; }
    bool IsProfile() const { return m_isProfile; }
    // The manual entry's icon is grey while another entry is ticked.
    bool IsNotGrayOutImage() const { return !m_isManualSetting || m_isChecked; }
    // The toggle button's width and its text's width; none until the tab sets them.
    const std::optional<std::vector<double>>& Widths() const { return m_widths; }

    virtual void ChangeCheckedProperty(bool isChecked);
    // The title shown and the record's Title.
    virtual void ChangetitleProperty(const std::string& title);
    // The picture shown and the record's Icon.
    virtual void ChangeIconProperty(const std::string& icon);
    virtual void ChangeWidths(std::optional<std::vector<double>> widths);

    Base::Event<const std::string&> Changed;

  private:
    std::string m_imageSource;
    std::string m_displayName;
    bool m_isChecked;
    bool m_isManualSetting;
    bool m_isDropDownButtonVisible;
    bool m_isProfile;
    std::optional<std::vector<double>> m_widths;
};

struct PrintProfilesPictureComboBoxItem
{
    std::string IconPath;
    friend bool operator==(const PrintProfilesPictureComboBoxItem&,
                           const PrintProfilesPictureComboBoxItem&) = default;
};

class PrintProfiles
{
  public:
    using Entry = std::shared_ptr<PrintProfileEntry>;
    using EntryFactoryFunction = std::function<Entry(
        std::int32_t id, const std::string& image, const std::string& name, bool isChecked, bool isManual,
        bool dropDownVisible, const PrintProfileYamlItem& info,
        const std::optional<std::vector<double>>& widths, bool isProfile)>;

    // Completes the colour names of the ink-jet and colour laser files, builds
    // the list from the printer family's file and the icon list.
    PrintProfiles();
    virtual ~PrintProfiles() = default;

    // How entries are made; a plain PrintProfileEntry unless the view-model
    // layer sets its item type. Empty restores the plain entries.
    static void SetEntryFactory(EntryFactoryFunction factory);

    Base::ObservableVector<Entry> PrintProfilesList;
    Base::ObservableVector<PrintProfilesPictureComboBoxItem> PrintProfilesPictureComboBoxItems;
    std::optional<bool> AlwaysShowPrintProfileTabFirst;
    std::int32_t SettingID = 200;
    // The window's scheduler, on which the ticket is merged when the manual
    // entry is ticked; the container's when none is set.
    Base::IScheduler* MergeScheduler = nullptr;

    // Presets the list shows only when the printer can do what they need, and
    // the presets whose title falls back to Japanese or to US English.
    std::vector<std::int32_t> DuplexSupportID;
    std::vector<std::int32_t> QuietSupportID;
    std::vector<std::int32_t> TonerSaveSupportID;
    std::vector<std::int32_t> DefaultJapanLanguageID;
    std::vector<std::int32_t> DefaultEnglishLanguageID;

    // The profile file of the printer's family in the YAML folder.
    std::string GetPrintProfileYamlFilePath();
    // Rebuilds the list from the file and ticks the entry that the ticket's
    // "PagePrintProfileSelectID" names, else the manual entry. A file that does
    // not read gives the manual entry alone.
    void InitPrintProfilesList(const std::string& path);
    // Settles AlwaysShowPrintProfileTabFirst from the window-only settings file
    // (or the home region) while it is unset or no entry is ticked.
    void InitOption();
    void ChangeAlwaysShowPrintProfileTabFirstCheck(bool value) { AlwaysShowPrintProfileTabFirst = value; }
    // The session's ticket offers the option (exact name) in the feature.
    bool OptionSupport(const std::string& feature, const std::string& option);
    // Keyword -> value of every supported feature, in the export's order.
    Tasks::Shared::YamlStringMap GetAllSettingInfosForExport();

    // Stores the current settings as a new user profile (identifier one above
    // the file's largest and the family's base), ticks it and lists it second.
    void AddPrintProfileYaml(const std::string& title, const std::string& icon, const std::string& path);
    void EditPrintProfileYaml(std::int32_t id, const std::string& title, const std::string& icon,
                              const std::string& path);
    // Removes the profile from the file and the list; when it was ticked the
    // first entry is ticked.
    void DeletePrintProfileYaml(std::int32_t id, const std::string& path);
    // Ticks the entry; for the manual entry the ticket is merged with the
    // profile parameters. The list after the change.
    Base::Task<std::vector<Entry>> ChangeCheckedItemAsync(std::int32_t id);
    std::int32_t GetSelectedItemID() const;
    std::int32_t GetManualItemID() const;
    // The record of the entry; throws std::out_of_range when there is none.
    const PrintProfileYamlItem& GetPrintProfileYaml(std::int32_t id) const;
    std::int32_t GetUserProfileNum() const;
    // The binding of a two-sided profile is stored turned when the page is
    // turned (landscape) and not 2-up, or portrait and 2-up.
    static bool IsNeedRotate(bool is2in1, Orientation* orientation);

    // The settings a new user profile stores, in their fixed order.
    static Tasks::Shared::YamlStringMap MakeUserProfileSettingInfos();
    static bool IsProfileSupportedByCurrentVersion(const std::string& currentVersion,
                                                   const std::optional<std::string>& minimumVersion);
    // The application's version as the presets' minimum versions are written
    // ("major.minor"); tests set another.
    static std::string AppVersion();
    static void SetAppVersionForTesting(std::optional<std::string> version);

  private:
    bool IsInchUnit();
    bool IsPresetAdmitted(const PrintProfileYamlItem& profile, const std::string& appVersion,
                          bool isJapanModel);
    void CompleteColorNames(const std::string& fileName);
    void InitIconList();
    static Entry MakeEntry(std::int32_t id, const std::string& image, const std::string& name, bool isChecked,
                           bool isManual, bool dropDownVisible, const PrintProfileYamlItem& info,
                           const std::optional<std::vector<double>>& widths, bool isProfile);
};

} // namespace Lumetra::Models
