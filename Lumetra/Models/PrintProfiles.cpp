// The profile list: construction, the list from the profile file, the presets
// the printer admits, the window's first-tab option and the icon list.

#include "Lumetra/Models/PrintProfiles.h"

#include <algorithm>
#include <charconv>
#include <mutex>
#include <stdexcept>

#include "Lumetra/Base/UiLog.h"
#include "Lumetra/Models/AppInfo.h"
#include "Lumetra/Models/FeatureModelSupport.h"
#include "Lumetra/Models/FeatureNameAndNamespaces.h"
#include "Lumetra/Models/PrintTicket.h"
#include "Lumetra/Models/YamlFileUiUtil.h"
#include "Platform/Printing/PrintTicketFeature.h"
#include "Platform/Printing/PrintTicketOption.h"
#include "Platform/Printing/PrintTicketParameterInitializer.h"
#include "Tasks/Shared/Localization.h"

namespace Lumetra::Models {

namespace {

using Tasks::Shared::Localization;

// Guards g_entryFactory, which SetEntryFactory writes and MakeEntry reads.
std::mutex g_factoryMutex;
PrintProfiles::EntryFactoryFunction g_entryFactory;
// While this is set, AppVersion returns it unchanged in place of the package version.
std::optional<std::string> g_appVersionForTesting;

constexpr const char* kIconPrefix = "ms-appx:///Assets/Common/profile_";

bool Contains(const std::vector<std::int32_t>& ids, std::int32_t id)
{
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// A missing key and an empty value both come back as an empty string, so callers need a single
// test for "not set". Nothing is added to the profile's settings by asking.
std::string SettingOf(const PrintProfileYamlItem& profile, const std::string& key)
{
    return profile.SettingInfos.contains(key) ? profile.SettingInfos.at(key) : std::string();
}

// A dotted version of two to four numbers; missing parts are -1, so that "1.4"
// is below "1.4.0" as versions compare.
std::vector<std::int64_t> ParseVersion(const std::string& text)
{
    std::vector<std::int64_t> parts;
    std::size_t start = 0;
    // Each round takes the text up to the next dot. "2.10" gives "2", then "10", and the missing
    // second dot ends the loop.
    while (true) {
        const std::size_t dot = text.find('.', start);
        const std::string part =
            text.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        std::int64_t value = -1;
        const auto result = std::from_chars(part.data(), part.data() + part.size(), value);
        // An empty part covers "1..2" and a trailing dot, the pointer test covers a number with
        // text behind it such as "4b", and the range test rejects negative values and those beyond
        // 32 bits.
        if (part.empty() || result.ec != std::errc() || result.ptr != part.data() + part.size() ||
            value < 0 || value > 2147483647) {
            throw std::invalid_argument("Version string portion was not a number: \"" + text + "\"");
        }
        parts.push_back(value);
        if (dot == std::string::npos) {
            break;
        }
        start = dot + 1;
    }
    if (parts.size() < 2 || parts.size() > 4) {
        throw std::invalid_argument("Version string must have two to four parts: \"" + text + "\"");
    }
    // Equal lengths let the vectors be compared part by part as numbers: "1.10" becomes {1, 10,
    // -1, -1} and ranks above "1.9", which a text comparison would get wrong.
    parts.resize(4, -1);
    return parts;
}

} // namespace

PrintProfileEntry::PrintProfileEntry(std::int32_t id, std::string image, std::string name, bool isChecked,
                                     bool isManual, bool dropDownVisible, PrintProfileYamlItem info,
                                     std::optional<std::vector<double>> widths, bool isProfile)
    : ID(id), PrintProfileInfo(std::move(info)), m_imageSource(std::move(image)),
      m_displayName(std::move(name)), m_isChecked(isChecked), m_isManualSetting(isManual),
      m_isDropDownButtonVisible(dropDownVisible), m_isProfile(isProfile), m_widths(std::move(widths))
{}

// The flag is stored before the notifications go out, so a handler that reads the entry back sees
// the new state. They are raised even when the value did not change.
void PrintProfileEntry::ChangeCheckedProperty(bool isChecked)
{
    m_isChecked = isChecked;
    Changed.Raise("IsChecked");
    Changed.Raise("DisplayImageSource");
    Changed.Raise("IsNotGrayOutImage");
}

// Both the shown name and the entry's copy of the record change, so GetPrintProfileYaml returns
// the new title without a reload. The file is not touched here; EditPrintProfileYaml writes it
// first.
void PrintProfileEntry::ChangetitleProperty(const std::string& title)
{
    m_displayName = title;
    PrintProfileInfo.Title = title;
    Changed.Raise("DisplayName");
}

void PrintProfileEntry::ChangeIconProperty(const std::string& icon)
{
    m_imageSource = icon;
    PrintProfileInfo.Icon = icon;
    Changed.Raise("ImageSource");
    Changed.Raise("DisplayImageSource");
}

// Entries built from the file start without widths; this sets them later, and an empty optional
// clears them again.
void PrintProfileEntry::ChangeWidths(std::optional<std::vector<double>> widths)
{
    m_widths = std::move(widths);
    Changed.Raise("ToggleButtonWidth");
    Changed.Raise("ToggleButtonTextWidth");
}

void PrintProfiles::SetEntryFactory(EntryFactoryFunction factory)
{
    std::lock_guard lock(g_factoryMutex);
    g_entryFactory = std::move(factory);
}

// Entries for the manual item, the presets and the user's profiles are all made here, so an
// installed factory can supply its own kind of entry for each. Entries that already exist are not
// replaced when the factory changes.
PrintProfiles::Entry PrintProfiles::MakeEntry(std::int32_t id, const std::string& image,
                                              const std::string& name, bool isChecked, bool isManual,
                                              bool dropDownVisible, const PrintProfileYamlItem& info,
                                              const std::optional<std::vector<double>>& widths,
                                              bool isProfile)
{
    EntryFactoryFunction factory;
    {
        // The factory is copied under the lock and called after its release. A factory that itself
        // called SetEntryFactory would otherwise block on a mutex its own thread holds.
        std::lock_guard lock(g_factoryMutex);
        factory = g_entryFactory;
    }
    if (factory) {
        return factory(id, image, name, isChecked, isManual, dropDownVisible, info, widths, isProfile);
    }
    return std::make_shared<PrintProfileEntry>(id, image, name, isChecked, isManual, dropDownVisible, info,
                                               widths, isProfile);
}

std::string PrintProfiles::AppVersion()
{
    if (g_appVersionForTesting) {
        return *g_appVersionForTesting;
    }
    const std::string version = AppInfo::PackageVersion();
    const auto first = version.find('.');
    const auto second = first == std::string::npos ? std::string::npos : version.find('.', first + 1);
    return second == std::string::npos ? version : version.substr(0, second);
}

void PrintProfiles::SetAppVersionForTesting(std::optional<std::string> version)
{
    g_appVersionForTesting = std::move(version);
}

// The identifier lists name presets that need a printer function, used by IsPresetAdmitted, and
// presets whose title may fall back to Japanese or English, used by InitPrintProfilesList. They
// are set before the body runs, which depends on them.
PrintProfiles::PrintProfiles()
    : DuplexSupportID{105, 106, 207, 208, 306}, QuietSupportID{102, 202, 204}, TonerSaveSupportID{104, 205},
      DefaultJapanLanguageID{107, 211, 314, 315}, DefaultEnglishLanguageID{310, 311, 312, 313}
{
    // The colour names are completed before the list is built, because the list is read from one
    // of these files when the printer is an ink or colour model.
    CompleteColorNames("InkjetPrintProfiles.yml");
    CompleteColorNames("ColorLaserPrintProfiles.yml");
    InitPrintProfilesList(GetPrintProfileYamlFilePath());
    InitIconList();
}

// A file exported from another installation carries empty header and footer
// colours; they are filled in with this installation's names of black and white.
void PrintProfiles::CompleteColorNames(const std::string& fileName)
{
    const std::string path = Tasks::Shared::YamlFileUtil::GetYamlPath(fileName);
    try {
        // The lock is held from the read to the save, as for the other changes of a profile file,
        // and is released on the early return as well.
        Tasks::Shared::YamlFileUtil::UpdateLock lock(Tasks::Shared::LogName::USERINTERFACE, path);
        auto file = YamlFileUiUtil::GetYamlContentFromPath<PrintProfileYamlFile>(path);
        // The first record decides for the whole file: if it already has a font colour, the file
        // is left unwritten, which spares a save at each construction.
        if (!file || !file->PrintProfileInfos || file->PrintProfileInfos->empty() ||
            !SettingOf(file->PrintProfileInfos->front(), "PageFontColor").empty()) {
            return;
        }
        const auto& localization = Localization::GetInstance();
        const std::string black = localization.LoadString("PageFontColor", "Black");
        const std::string white = localization.LoadString("PageFontColor", "White");
        for (auto& profile : *file->PrintProfileInfos) {
            // Records that have a font colour keep both of their colours. The others get the two
            // together, so the background is replaced even if it had a value.
            if (SettingOf(profile, "PageFontColor").empty()) {
                profile.SettingInfos["PageFontColor"] = black;
                profile.SettingInfos["PageBackgroudColor"] = white;
            }
        }
        YamlFileUiUtil::SaveYamlContentFromPath(path, *file);
    } catch (const std::exception& error) {
        // A failure here is only logged, so the constructor goes on and still builds the list.
        Base::LogUi("PrintProfiles.PrintProfiles", std::string("exception:") + error.what());
    }
}

// The ink test comes first, so a model that answers yes to both ink and colour uses the ink file.
// The manual entry's identifier is chosen in the same order, which keeps file and identifier in
// the same family.
std::string PrintProfiles::GetPrintProfileYamlFilePath()
{
    auto& ticket = PrintTicket::GetInstance();
    const char* fileName = ticket.IsInkModel()     ? "InkjetPrintProfiles.yml"
                           : ticket.IsColorModel() ? "ColorLaserPrintProfiles.yml"
                                                   : "MonoLaserPrintProfiles.yml";
    return Tasks::Shared::YamlFileUtil::GetYamlPath(fileName);
}

// Builds the list as the manual entry, then the user's profiles, then the admitted presets, and
// ticks the one the print ticket names. A file that does not read leaves the manual entry alone in
// the list.
void PrintProfiles::InitPrintProfilesList(const std::string& path)
{
    auto& ticket = PrintTicket::GetInstance();
    const auto& localization = Localization::GetInstance();
    std::vector<Entry> list;
    std::vector<Entry> presets;
    const std::int32_t manualId = ticket.IsInkModel() ? 300 : ticket.IsColorModel() ? 200 : 100;
    list.push_back(MakeEntry(manualId, "", localization.LoadString("PrintProfile", "ManualPrintProfileTitle"),
                             true, true, false, PrintProfileYamlItem{}, std::nullopt, false));

    const auto file = YamlFileUiUtil::GetYamlContentFromPath<PrintProfileYamlFile>(path);
    if (file && file->PrintProfileInfos) {
        const bool inch = IsInchUnit();
        const std::string unit = inch ? "UnitInch" : "UnitMm";
        const std::string appVersion = AppVersion();
        const bool japanModel = ticket.IsJapanModel();
        for (const auto& record : *file->PrintProfileInfos) {
            // The units, sizes and booklet option below are settled on this copy, for the present
            // printer and unit, so the file keeps its general values.
            auto profile = record;
            const bool dropDown = profile.DeleteFlag != 0;
            // A record without a title key is the user's own. It is not tested against the printer
            // or the region, and only its missing units are filled in, so a unit saved with the
            // profile survives.
            if (profile.LangKey.value_or("").empty()) {
                for (const char* key : {"PageDocumentPositionAdjustmentUnit", "JobDuplexBookletOffsetUnit"}) {
                    if (SettingOf(profile, key).empty()) {
                        profile.SettingInfos[key] = unit;
                    }
                }
                // Each user profile goes directly behind the manual entry, so the last in the file
                // comes first. A file with preset A, user B, preset C and user D gives manual, D,
                // B, A, C.
                list.insert(list.begin() + 1,
                            MakeEntry(profile.PresetID, profile.Icon.value_or(""), profile.Title.value_or(""),
                                      false, false, dropDown, profile, std::nullopt, true));
                continue;
            }
            if (!IsPresetAdmitted(profile, appVersion, japanModel)) {
                continue;
            }
            // A combined size stands for two papers and is settled by the unit:
            // "NorthAmericaLetterAndISOA4" becomes Letter with inches and A4 with millimetres.
            // This comes after the admission test, which knows the combined names.
            const std::string size = SettingOf(profile, "PageMediaSize");
            if (size == "NorthAmericaLetterAndISOA4") {
                profile.SettingInfos["PageMediaSize"] = inch ? "NorthAmericaLetter" : "ISOA4";
            } else if (size == "ISOA3AndNorthAmericaTabloid") {
                profile.SettingInfos["PageMediaSize"] = inch ? "NorthAmericaTabloid" : "ISOA3";
            }
            // Unlike a user profile, a preset has its units overwritten, so it follows the present
            // unit whatever the file says.
            profile.SettingInfos["JobDuplexBookletOffsetUnit"] = unit;
            profile.SettingInfos["PageDocumentPositionAdjustmentUnit"] = unit;
            if (SettingOf(profile, "JobDuplexBooklet") == "NoneAndDuplex") {
                // The combined value is replaced by the ticket's own default for the booklet, or
                // by an empty value if the ticket has none.
                profile.SettingInfos["JobDuplexBooklet"] =
                    ticket.GetDefaultOption("JobDuplexBooklet").value_or("");
            }
            const std::string langKey = *profile.LangKey;
            std::string title = localization.LoadString("PrintProfile", langKey);
            // This text comes back in place of a title when none is found. The listed presets then
            // take the Japanese or English title; any other stays in the list with an empty one.
            if (title == "[Undefined!]") {
                if (Contains(DefaultJapanLanguageID, profile.PresetID)) {
                    title = localization.LoadSpecificString("PrintProfile", langKey, "ja-JP");
                } else if (Contains(DefaultEnglishLanguageID, profile.PresetID)) {
                    title = localization.LoadSpecificString("PrintProfile", langKey, "en-US");
                } else {
                    title.clear();
                }
            }
            presets.push_back(MakeEntry(profile.PresetID, profile.Icon.value_or(""), title, false, false,
                                        dropDown, profile, std::nullopt, true));
        }
    }
    list.insert(list.end(), presets.begin(), presets.end());

    // Zero remains when the ticket has no such parameter, the parameter has no value, or reading
    // it throws. No manual entry uses zero, so the fallback below picks the selection.
    std::int32_t selectId = 0;
    try {
        if (const auto initializer =
                ticket.GetParamInitializer("PagePrintProfileSelectID", QvpskNamespace())) {
            if (const auto value = initializer->Value()) {
                selectId = static_cast<std::int32_t>(value->GetValueAsInteger());
            }
        }
    } catch (const std::exception& error) {
        Base::LogUi("PrintProfiles.InitPrintProfilesList", std::string("exception:") + error.what());
    }
    bool matched = false;
    // The tick follows the identifier in the ticket. If that is 302 but the printer lacks A3, the
    // preset is not in the list, nothing matches, and the manual entry at the front is ticked.
    for (const auto& entry : list) {
        entry->ChangeCheckedProperty(entry->ID == selectId);
        matched = matched || entry->ID == selectId;
    }
    if (!matched) {
        list.front()->ChangeCheckedProperty(true);
    }
    // The list is published only when complete and ticked, so its users do not see it half built.
    PrintProfilesList.Reset(std::move(list));
}

// A preset must pass each test in turn: minimum version, region, the function its identifier
// depends on, paper size and paper type. The first failure drops it from the list, while the file
// keeps it.
bool PrintProfiles::IsPresetAdmitted(const PrintProfileYamlItem& profile, const std::string& appVersion,
                                     bool isJapanModel)
{
    if (!IsProfileSupportedByCurrentVersion(appVersion, profile.MinKvxVersion)) {
        return false;
    }
    const std::string region = profile.Region.value_or("");
    // "JPother" presets are left out on Japanese models and "JP" presets on all others. Any other
    // region, or none, passes on both.
    if ((region == "JPother" && isJapanModel) || (region == "JP" && !isJapanModel)) {
        return false;
    }
    const std::int32_t id = profile.PresetID;
    if (id == 302) {
        if (!OptionSupport("PageMediaSize", "ISOA3")) {
            return false;
        }
    } else if (Contains(DuplexSupportID, id)) {
        if (!PrintTicket::GetInstance().SupportDuplex()) {
            return false;
        }
    } else if (Contains(QuietSupportID, id)) {
        if (!OptionSupport("JobQuietMode", "On")) {
            return false;
        }
    } else if (Contains(TonerSaveSupportID, id)) {
        if (!OptionSupport("JobTonerSaveMode", "TonerSaveMode")) {
            return false;
        }
    }
    const std::string size = SettingOf(profile, "PageMediaSize");
    // Only the part before the first comma is the option's name, so "A,B" is looked up as "A";
    // without a comma the whole text is used.
    const std::string sizeName = size.substr(0, size.find(','));
    // The combined sizes are no options of the printer and would fail the lookup, so they pass
    // here and are settled later by InitPrintProfilesList.
    if (sizeName != "NorthAmericaLetterAndISOA4" && sizeName != "ISOA3AndNorthAmericaTabloid" &&
        !OptionSupport("PageMediaSize", sizeName)) {
        return false;
    }
    return OptionSupport("PageMediaType", SettingOf(profile, "PageMediaType"));
}

// When in doubt the preset is kept: no minimum counts as supported, and so does a version on
// either side that cannot be parsed, which is logged.
bool PrintProfiles::IsProfileSupportedByCurrentVersion(const std::string& currentVersion,
                                                       const std::optional<std::string>& minimumVersion)
{
    if (!minimumVersion || minimumVersion->empty()) {
        return true;
    }
    try {
        return ParseVersion(currentVersion) >= ParseVersion(*minimumVersion);
    } catch (const std::exception& error) {
        Base::LogUi("PrintProfiles.IsProfileSupportedByCurrentVersion",
                    std::string("Exception: ") + error.what());
        return true;
    }
}

// The paper size saved in the settings file decides first; the ticket's default is asked only if
// that is absent, empty or unreadable. Letter alone means inches, so any other size, or none at
// all, gives millimetres.
bool PrintProfiles::IsInchUnit()
{
    std::string defaultSize;
    try {
        const auto onlyUi = YamlFileUiUtil::GetYamlContentFromPath<Tasks::Shared::OnlyUISettingYamlFile>(
            YamlFileUiUtil::GetYamlPath("OnlyUISettings"));
        if (onlyUi && onlyUi->OriginalDefaultPaperSize && !onlyUi->OriginalDefaultPaperSize->empty()) {
            defaultSize = *onlyUi->OriginalDefaultPaperSize;
        }
    } catch (const std::exception& error) {
        Base::LogUi("PrintProfiles.IsInchUnit", std::string("exception:") + error.what());
    }
    if (defaultSize.empty()) {
        defaultSize = PrintTicket::GetInstance().GetDefaultOption("PageMediaSize").value_or("");
    }
    return defaultSize == "NorthAmericaLetter";
}

// The option's name must match exactly. A feature the ticket does not have counts as not
// supporting any option, so a preset that needs it is dropped.
bool PrintProfiles::OptionSupport(const std::string& feature, const std::string& option)
{
    const auto ticketFeature =
        PrintTicket::GetInstance().GetFeature(feature, FeatureNameAndNamespaces::GetXmlNamespaces(feature));
    if (!ticketFeature) {
        return false;
    }
    for (const auto& candidate : ticketFeature->Options()) {
        if (candidate && candidate->Name() == option) {
            return true;
        }
    }
    return false;
}

void PrintProfiles::InitOption()
{
    if (!AlwaysShowPrintProfileTabFirst || GetSelectedItemID() == -1) {
        YamlFileUiUtil::GetDataFromYaml("OnlyUISettings", YamlIgnoreType::None);
    }
}

// The order here is the order of the choices. Japanese models get five postcard icons between the
// envelopes and the photo icons, making 23 instead of 18.
void PrintProfiles::InitIconList()
{
    std::vector<std::string> names = {"star", "textdoc", "monodoc",   "colordoc", "fine",     "ink_eco",
                                      "pale", "duplex",  "papersave", "booklet",  "envelope", "envelope_jpn"};
    if (PrintTicket::GetInstance().IsJapanModel()) {
        names.insert(names.end(),
                     {"hagakiaddress", "hagakimessage", "hagaki", "inkjethagaki", "photohagaki"});
    }
    names.insert(names.end(), {"photo", "glossy", "labelprint", "graph_map_print", "quiet_mode", "other"});
    std::vector<PrintProfilesPictureComboBoxItem> icons;
    for (const auto& name : names) {
        // The stored text is the full asset path, so "star" becomes the prefix followed by
        // "star.svg". A new name needs an asset named in that way.
        icons.push_back({kIconPrefix + name + ".svg"});
    }
    PrintProfilesPictureComboBoxItems.Reset(std::move(icons));
}

} // namespace Lumetra::Models
