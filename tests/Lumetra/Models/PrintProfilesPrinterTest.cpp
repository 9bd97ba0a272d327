// The print profiles over real printers (ippeveprinter with the project's
// attribute files): the list the profile tab shows from a family's profile file,
// the user profiles added, renamed, deleted and ticked, what a user profile and
// the settings export store, and a damaged profile file.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Lumetra/Doubles/ManualScheduler.h"
#include "Lumetra/Models/FeatureHarness.h"
#include "Lumetra/Models/DuplexBookletModels.h"
#include "Lumetra/Models/HeaderFooterFontModels.h"
#include "Lumetra/Models/PrintOutputModels.h"
#include "Lumetra/Models/ScalingModels.h"
#include "Lumetra/Models/PrintProfiles.h"
#include "Lumetra/Models/SettingsSessionSupport.h"
#include "Lumetra/Models/YamlFileUiUtil.h"
#include "Platform/Printing/PrintTicketFeature.h"
#include "Platform/Printing/PrintTicketOption.h"
#include "Platform/Printing/PrintTicketParameterInitializer.h"
#include "Platform/Printing/PrintTicketValue.h"
#include "Tasks/Shared/YamlFileUtil.h"
#include "common/TestPrinter.h"

namespace Lumetra::Models {
namespace {

namespace fs = std::filesystem;
using Lumetra::Testing::FeatureHarness;
using Lumetra::Testing::TestPrinter;
namespace VM = Lumetra::Base::ViewModel;

constexpr const char* kMono = "a4-mono-laser";
constexpr const char* kColour = "letter-colour-laser";
constexpr const char* kInkjet = "photo-inkjet-borderless";

std::shared_ptr<const Platform::Printing::CapabilitiesModel> Capabilities(const std::string& profile)
{
    static std::map<std::string, std::shared_ptr<const Platform::Printing::CapabilitiesModel>> made;
    auto& capabilities = made[profile];
    if (!capabilities) {
        capabilities = Lumetra::Testing::StoredCapabilities(TestPrinter::OwnProfile(profile), profile);
    }
    return capabilities;
}

std::string FamilyFile(const std::string& profile)
{
    return profile == kInkjet   ? "InkjetPrintProfiles.yml"
           : profile == kColour ? "ColorLaserPrintProfiles.yml"
                                : "MonoLaserPrintProfiles.yml";
}

std::string YamlPath(const std::string& name)
{
    return Tasks::Shared::YamlFileUtil::GetYamlPath(name);
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// One profile record as a profile file writes it.
std::string Record(int id, const std::string& langKey, const std::string& title,
                   const std::string& region = "All", const std::string& minVersion = "",
                   const std::string& size = "NorthAmericaLetterAndISOA4",
                   const std::string& mediaType = "Plain")
{
    return "- PresetID: " + std::to_string(id) + "\n  LangKey: '" + langKey + "'\n  Title: '" + title +
           "'\n  Icon: 'ms-appx:///Assets/Common/profile_star.svg'\n  Region: '" + region +
           "'\n  DeleteFlag: " + (langKey.empty() ? "1" : "0") + "\n  MinKvxVersion: '" + minVersion +
           "'\n  SettingInfos:\n    PageMediaSize: '" + size + "'\n    PageMediaType: '" + mediaType +
           "'\n    JobDuplexBooklet: 'NoneAndDuplex'\n    JobDuplexBookletOffsetUnit: ''\n"
           "    PageDocumentPositionAdjustmentUnit: ''\n    PageFontColor: 'Black'\n";
}

// A settings session over one of the project's printers with the profile file
// of its family as given (none when empty), the feature models started as the
// window starts them, and the profile list made from them.
class ProfileSession
{
  public:
    explicit ProfileSession(const std::string& profile, const std::optional<std::string>& file = std::nullopt)
        : Path(YamlPath(FamilyFile(profile)))
    {
        // The extension puts the package's sample files in place: made first.
        const auto capabilities = Capabilities(profile);
        for (const char* name :
             {"InkjetPrintProfiles.yml", "ColorLaserPrintProfiles.yml", "MonoLaserPrintProfiles.yml"}) {
            fs::remove(YamlPath(name));
        }
        if (file) {
            WriteFile(Path, "PrintProfileInfos:\n" + *file);
        }
        PrintProfiles::SetAppVersionForTesting("1.4");
        session = Lumetra::Testing::OpenSettingsSession(capabilities, profile);
        harness = std::make_unique<FeatureHarness>();
        harness->Start();
        Profiles = FeatureHarness::Model<PrintProfiles>();
        Profiles->MergeScheduler = &Scheduler;
    }
    ~ProfileSession()
    {
        harness.reset();
        PrintTicket::GetInstance().Reset();
        PrintProfiles::SetAppVersionForTesting(std::nullopt);
    }

    std::vector<std::int32_t> Ids() const
    {
        std::vector<std::int32_t> ids;
        for (const auto& entry : Profiles->PrintProfilesList) {
            ids.push_back(entry->ID);
        }
        return ids;
    }
    std::vector<bool> Ticks() const
    {
        std::vector<bool> ticks;
        for (const auto& entry : Profiles->PrintProfilesList) {
            ticks.push_back(entry->IsChecked());
        }
        return ticks;
    }
    long TickCount() const
    {
        const auto ticks = Ticks();
        return std::count(ticks.begin(), ticks.end(), true);
    }
    std::vector<PrintProfileYamlItem> Stored() const
    {
        const auto file = YamlFileUiUtil::GetYamlContentFromPath<PrintProfileYamlFile>(Path);
        return file && file->PrintProfileInfos ? *file->PrintProfileInfos
                                               : std::vector<PrintProfileYamlItem>{};
    }
    void Select(const std::string& keyword, const std::string& ns, const std::string& option) const
    {
        ASSERT_TRUE(PrintTicket::GetInstance().SetSelectedOption(keyword, ns, option))
            << keyword << " offers no " << option;
    }
    // The N-up option that reads as the count.
    void SelectNUp(const std::string& count) const
    {
        const auto feature =
            PrintTicket::GetInstance().GetFeature("JobNUpAllDocumentsContiguously", PskNamespace());
        ASSERT_TRUE(feature);
        for (const auto& option : feature->Options()) {
            // The N-up options have no names: the option itself is selected.
            if (option->DisplayName() == count) {
                feature->SetSelectedOption(option);
                return;
            }
        }
        FAIL() << "no N-up option reads " << count;
    }
    void Turn(const std::string& orientation) const
    {
        harness->ViewModelAs<VM::BaseRadioButtonViewModel>("PageOrientation")
            ->RadioButtonSelectedChanged(orientation);
    }

    const std::string Path;
    Lumetra::Testing::ManualScheduler Scheduler;
    PrintProfiles* Profiles = nullptr;

  private:
    std::shared_ptr<Lumetra::Testing::PrinterSettingsSession> session;
    std::unique_ptr<FeatureHarness> harness;
};

std::vector<std::string> Keys(const Tasks::Shared::YamlStringMap& map)
{
    std::vector<std::string> keys;
    for (const auto& [key, value] : map) {
        keys.push_back(key);
    }
    return keys;
}

// The first user profile of a family's file takes the identifier above the
// family's base or above the file's largest, whichever is higher; the file keeps
// what it held, and the new profile is listed second and ticked.
TEST(PrintProfilesPrinterTest, FirstUserProfileTakesTheIdentifierAboveBaseAndFile)
{
    struct Row
    {
        const char* Printer;
        std::optional<std::string> File;
        std::int32_t ManualId;
        std::int32_t Expected;
    };
    const Row rows[] = {
        {kMono, std::nullopt, 100, 319},
        {kMono, "", 100, 319},
        {kInkjet, Record(110, "General", "") + Record(120, "Fine", ""), 300, 121},
        {kColour, std::nullopt, 200, 209},
        {kColour, Record(230, "", "Old"), 200, 231},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.Printer) + " file: " + row.File.value_or("<none>"));
        ProfileSession profiles(row.Printer, row.File);
        const auto before = profiles.Stored();
        EXPECT_EQ(profiles.Profiles->GetManualItemID(), row.ManualId);
        profiles.Profiles->AddPrintProfileYaml("Mine", "ms-appx:///Assets/Common/profile_fine.svg",
                                               profiles.Path);

        const auto stored = profiles.Stored();
        ASSERT_EQ(stored.size(), before.size() + 1);
        EXPECT_TRUE(std::equal(before.begin(), before.end(), stored.begin()));
        const auto& added = stored.back();
        EXPECT_EQ(added.PresetID, row.Expected);
        EXPECT_EQ(added.LangKey, "");
        EXPECT_EQ(added.Title, "Mine");
        EXPECT_EQ(added.Icon, "ms-appx:///Assets/Common/profile_fine.svg");
        EXPECT_EQ(added.Region, "JPother");
        EXPECT_EQ(added.DeleteFlag, 1);
        EXPECT_EQ(added.MinKvxVersion, "");

        const auto ids = profiles.Ids();
        ASSERT_GE(ids.size(), 2u);
        EXPECT_EQ(ids[0], row.ManualId);
        EXPECT_EQ(ids[1], row.Expected);
        EXPECT_EQ(profiles.Profiles->GetSelectedItemID(), row.Expected);
        EXPECT_EQ(profiles.TickCount(), 1);
        EXPECT_TRUE(profiles.Profiles->PrintProfilesList[1]->IsDropDownButtonVisible());
        EXPECT_EQ(profiles.Profiles->GetPrintProfileYaml(row.Expected).SettingInfos, added.SettingInfos);
    }
}

// A user profile stores its settings in one fixed order: the shared part, then
// the printer kind's own keys (the ink-jet's end with the output quality, the
// lasers' with the common tail).
TEST(PrintProfilesPrinterTest, UserProfileStoresItsSettingsInTheFixedOrder)
{
    const std::vector<std::string> shared = {"PageMediaSize",
                                             "DocumentCollate",
                                             "PageMediaType",
                                             "JobDuplexBooklet",
                                             "JobDuplexBookletBindType",
                                             "JobBookletPrintingMethod",
                                             "JobBindBookletDivideSheets",
                                             "JobDuplexBookletOffsetControl",
                                             "JobDuplexBookletOffsetUnit",
                                             "JobDuplexBookletOffset",
                                             "JobNUpAllDocumentsContiguously",
                                             "JobNUpPresentationDirection",
                                             "PageBorderLine",
                                             "PagePoster",
                                             "PageScaling",
                                             "PageFitMediaSize",
                                             "PageScalingScale",
                                             "PageMirrorImage",
                                             "PageReverseImage",
                                             "JobInputBin",
                                             "PageWatermark",
                                             "PageCustomWatermarkSettingsFirst",
                                             "PageCustomSettings",
                                             "PageCustomWatermarkSettingsOther",
                                             "PageLayoutOrder",
                                             "PageOutlineTxt",
                                             "PageHeaderFooter",
                                             "PageDateFormatDateFormat",
                                             "PageTimeFormatTimeFormat",
                                             "PageIDPrint",
                                             "PageIDPrintCustomName",
                                             "PagePositionX",
                                             "PagePositionY",
                                             "PageFontName",
                                             "PageFontStyle",
                                             "PageFontSize",
                                             "PageBackground",
                                             "PageReduceUnevenLinesStandardSize",
                                             "PageReduceUnevenLinesLargeSize",
                                             "PageReduceUnevenLinesOtherSize",
                                             "JobBiDirectional",
                                             "PageReduceSmudge",
                                             "PageReduceSmudgeLevel",
                                             "PageDensityAdjustment",
                                             "PageDensityAdjustmentLevel",
                                             "JobImprovePrintOutput",
                                             "JobQuietMode",
                                             "PageDocumentPositionAdjustmentUnit",
                                             "PageDocumentPositionAdjustmentWidth",
                                             "PageDocumentPositionAdjustmentHeight"};
    const std::vector<std::string> tail = {
        "JobBrightness",       "JobContrast",         "JobOutputBin",    "JobStapleAllDocuments",
        "JobBindAllDocuments", "JobAvoidMailBoxFull", "JobTonerSaveMode"};
    struct Row
    {
        const char* Printer;
        std::vector<std::string> Own;
        bool Tail;
    };
    const Row rows[] = {
        {kInkjet,
         {"PageBorderless", "JobPageOrder", "PageOutputColor", "PageFontColor", "PageBackgroudColor",
          "PageOutputQuality"},
         false},
        {kMono, {"PageOutputQuality", "PagePrintCutOutLine", "PageDarkness"}, true},
        {kColour,
         {"PagePrintCutOutLine", "PageOutputColor", "PageFontColor", "PageBackgroudColor", "JobDocumentType",
          "JobColorMode", "JobImproveGrayColor", "JobEnhanceBlackPrinting"},
         true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Printer);
        ProfileSession profiles(row.Printer);
        // The header and footer colours as the user chose them: a user-defined
        // colour's option is its stored name, its display name the shown one.
        const auto colour = [](const char* name, const char* shown) {
            Tasks::Shared::LocalizedPrintTicketOption option(name, false);
            option.DisplayName(shown);
            return option;
        };
        FeatureHarness::Model<HeaderFooterFontColor>()->SelectedOption = colour("Blue", "Bleu");
        FeatureHarness::Model<HeaderFooterBackgroudColor>()->SelectedOption = colour("Red", "Rouge");
        profiles.Profiles->AddPrintProfileYaml("Mine", "", profiles.Path);
        const auto stored = profiles.Stored();
        ASSERT_EQ(stored.size(), 1u);
        auto expected = shared;
        expected.insert(expected.end(), row.Own.begin(), row.Own.end());
        if (row.Tail) {
            expected.insert(expected.end(), tail.begin(), tail.end());
        }
        EXPECT_EQ(Keys(stored[0].SettingInfos), expected);
        // The file's text keeps that order too (the record is read back in it).
        const std::string text = ReadFile(profiles.Path);
        EXPECT_LT(text.find("PageMediaSize:"), text.find("DocumentCollate:"));
        EXPECT_LT(text.find("PageDocumentPositionAdjustmentHeight:"), text.find(row.Own.front() + ":"));

        const auto& settings = stored[0].SettingInfos;
        const std::string paper = row.Printer == std::string(kMono) ? "ISOA4" : "NorthAmericaLetter";
        EXPECT_EQ(settings.at("PageMediaSize"), paper + "," + paper);
        EXPECT_EQ(settings.at("JobNUpAllDocumentsContiguously"), "1");
        // An ink-jet names the colours by option, a colour laser by what it shows.
        if (settings.contains("PageFontColor")) {
            const bool inkjet = row.Printer == std::string(kInkjet);
            EXPECT_EQ(settings.at("PageFontColor"), inkjet ? "Blue" : "Bleu");
            EXPECT_EQ(settings.at("PageBackgroudColor"), inkjet ? "Red" : "Rouge");
        }
    }
}

// A two-sided profile keeps its binding for the page as the user sees it: the
// binding is turned when the page is turned (landscape) without 2-up, or kept
// upright with 2-up.
TEST(PrintProfilesPrinterTest, TwoSidedProfileStoresTheTurnedBinding)
{
    struct Row
    {
        const char* Orientation;
        const char* NUp;
        const char* Stored;
    };
    const Row rows[] = {
        {"Landscape", "1", "BindBottom"},
        {"Portrait", "1", "BindLeft"},
        {"Portrait", "2", "BindBottom"},
        {"Landscape", "2", "BindLeft"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.Orientation) + " " + row.NUp + "-up");
        ProfileSession profiles(kMono);
        profiles.Turn(row.Orientation);
        profiles.SelectNUp(row.NUp);
        profiles.Select("JobDuplexBooklet", QvpskNamespace(), "Duplex");
        profiles.Select("JobDuplexBookletBindType", QvpskNamespace(), "BindLeft");
        profiles.Profiles->AddPrintProfileYaml("Two-sided", "", profiles.Path);
        const auto stored = profiles.Stored();
        ASSERT_EQ(stored.size(), 1u);
        EXPECT_EQ(stored[0].SettingInfos.at("JobDuplexBooklet"), "Duplex");
        EXPECT_EQ(stored[0].SettingInfos.at("JobDuplexBookletBindType"), row.Stored);
        EXPECT_EQ(stored[0].SettingInfos.at("JobNUpAllDocumentsContiguously"), row.NUp);
    }
}

// Deleting the ticked profile ticks the first entry (manual settings); deleting
// another leaves the tick where it was. Renaming changes the file and the entry.
// Ticking a profile only moves the tick; ticking the manual entry also makes it
// the profile in force and merges the ticket, which then names it.
TEST(PrintProfilesPrinterTest, EditingDeletingAndTickingUserProfiles)
{
    ProfileSession profiles(kMono);
    auto* store = profiles.Profiles;
    store->AddPrintProfileYaml("A", "", profiles.Path);
    store->AddPrintProfileYaml("B", "", profiles.Path);
    store->AddPrintProfileYaml("C", "", profiles.Path);
    EXPECT_EQ(profiles.Ids(), (std::vector<std::int32_t>{100, 321, 320, 319}));
    EXPECT_EQ(store->GetUserProfileNum(), 3);

    store->EditPrintProfileYaml(320, "Bee", "ms-appx:///Assets/Common/profile_pale.svg", profiles.Path);
    EXPECT_EQ(profiles.Stored()[1].Title, "Bee");
    EXPECT_EQ(profiles.Stored()[1].Icon, "ms-appx:///Assets/Common/profile_pale.svg");
    EXPECT_EQ(store->PrintProfilesList[2]->DisplayName(), "Bee");
    EXPECT_EQ(store->GetPrintProfileYaml(320).Icon, "ms-appx:///Assets/Common/profile_pale.svg");

    // Not ticked: the tick stays on C.
    store->DeletePrintProfileYaml(320, profiles.Path);
    EXPECT_EQ(profiles.Ids(), (std::vector<std::int32_t>{100, 321, 319}));
    EXPECT_EQ(profiles.Ticks(), (std::vector<bool>{false, true, false}));
    // Ticked: the manual entry takes the tick.
    store->DeletePrintProfileYaml(321, profiles.Path);
    EXPECT_EQ(profiles.Ids(), (std::vector<std::int32_t>{100, 319}));
    EXPECT_EQ(profiles.Ticks(), (std::vector<bool>{true, false}));
    ASSERT_EQ(profiles.Stored().size(), 1u);
    EXPECT_EQ(profiles.Stored()[0].PresetID, 319);

    auto& ticket = PrintTicket::GetInstance();
    auto moved = store->ChangeCheckedItemAsync(319);
    profiles.Scheduler.RunAll();
    EXPECT_EQ(moved.Get().size(), 2u);
    EXPECT_EQ(profiles.Ticks(), (std::vector<bool>{false, true}));
    EXPECT_EQ(store->SettingID, 200);
    EXPECT_FALSE(ticket.IsProfileMerge);

    store->SettingID = 319;
    auto manual = store->ChangeCheckedItemAsync(100);
    profiles.Scheduler.RunAll();
    manual.Get();
    EXPECT_EQ(profiles.Ticks(), (std::vector<bool>{true, false}));
    EXPECT_EQ(store->SettingID, 100);
    EXPECT_FALSE(ticket.IsProfileMerge);
    const auto selected = ticket.GetParamInitializer("PagePrintProfileSelectID", QvpskNamespace());
    ASSERT_TRUE(selected && selected->Value());
    EXPECT_EQ(selected->Value()->GetValueAsInteger(), 100);
}

// The list: manual settings first, the user's profiles newest first, then the
// presets the printer admits in file order; the ticket's selection is ticked,
// else the manual entry.
TEST(PrintProfilesPrinterTest, ListShowsUserProfilesNewestFirstAndAdmittedPresets)
{
    const std::string file = Record(101, "General", "") + Record(319, "", "A") +
                             Record(102, "GeneralQuiet", "") +            // the printer is quiet
                             Record(103, "PaperSave", "", "JP") +         // Japanese models only
                             Record(104, "TonerSave", "", "All", "1.5") + // a later version
                             Record(320, "", "B") + Record(105, "Big", "", "All", "", "ISOA3") + // no A3
                             Record(106, "Photo", "", "All", "", "ISOA4", "Glossy") + // no such paper
                             Record(107, "Later", "", "JPother", "1.4.0.0") +         // older than 1.4.0
                             Record(108, "Same", "", "JPother", "1.4") +
                             Record(109, "Odd", "", "All", "abc") + Record(321, "", "C");
    ProfileSession profiles(kMono, file);
    EXPECT_EQ(profiles.Ids(), (std::vector<std::int32_t>{100, 321, 320, 319, 101, 102, 108, 109}));
    EXPECT_EQ(profiles.Profiles->GetSelectedItemID(), 100);
    EXPECT_EQ(profiles.Profiles->GetUserProfileNum(), 3);

    // A preset's combined paper and its units follow the printer's default paper
    // (A4 here); user profiles get the unit only where they had none.
    const auto& preset = profiles.Profiles->GetPrintProfileYaml(101).SettingInfos;
    EXPECT_EQ(preset.at("PageMediaSize"), "ISOA4");
    EXPECT_EQ(preset.at("JobDuplexBookletOffsetUnit"), "UnitMm");
    EXPECT_EQ(preset.at("PageDocumentPositionAdjustmentUnit"), "UnitMm");
    EXPECT_NE(preset.at("JobDuplexBooklet"), "NoneAndDuplex");
    EXPECT_EQ(profiles.Profiles->GetPrintProfileYaml(319).SettingInfos.at("JobDuplexBookletOffsetUnit"),
              "UnitMm");

    // The ticket names a listed profile: it is ticked on the next start; one
    // that was filtered out ticks the manual entry.
    for (const auto& [named, ticked] : std::vector<std::pair<int, int>>{{320, 320}, {104, 100}, {0, 100}}) {
        PrintTicket::GetInstance().SetParameterInitializer("PagePrintProfileSelectID", QvpskNamespace(),
                                                           std::int32_t{named});
        profiles.Profiles->InitPrintProfilesList(profiles.Path);
        EXPECT_EQ(profiles.Profiles->GetSelectedItemID(), ticked) << "named " << named;
        EXPECT_EQ(profiles.TickCount(), 1);
    }
}

// On a printer whose default paper is Letter the combined paper reads Letter and
// the units inch; the manual entry of an ink-jet is 300; the icon list of a
// model outside Japan holds 18 pictures, the star first.
TEST(PrintProfilesPrinterTest, InkjetWithLetterPaperListsPresetsInInches)
{
    // 302 needs A3 whatever its paper, 306 two-sided printing: this printer has neither.
    ProfileSession profiles(kInkjet, Record(301, "General", "") + Record(302, "A3", "", "All", "", "ISOA4") +
                                         Record(306, "Duplex", ""));
    EXPECT_EQ(profiles.Ids(), (std::vector<std::int32_t>{300, 301}));
    const auto& preset = profiles.Profiles->GetPrintProfileYaml(301).SettingInfos;
    EXPECT_EQ(preset.at("PageMediaSize"), "NorthAmericaLetter");
    EXPECT_EQ(preset.at("JobDuplexBookletOffsetUnit"), "UnitInch");
    EXPECT_EQ(preset.at("PageDocumentPositionAdjustmentUnit"), "UnitInch");
    const auto& icons = profiles.Profiles->PrintProfilesPictureComboBoxItems;
    ASSERT_EQ(icons.size(), 18u);
    EXPECT_EQ(icons[0].IconPath, "ms-appx:///Assets/Common/profile_star.svg");
    EXPECT_EQ(icons[17].IconPath, "ms-appx:///Assets/Common/profile_other.svg");
}

// Profile files exported elsewhere carry empty header and footer colours: the
// first read fills them in with this installation's black and white; a file
// whose first profile has a colour is left as it is.
TEST(PrintProfilesPrinterTest, EmptyColourNamesAreFilledInOnce)
{
    std::string blank = Record(201, "General", "");
    blank.replace(blank.find("'Black'"), 7, "''");
    const std::string kept = Record(202, "Fine", "");
    for (const auto& [text, expected] :
         std::vector<std::pair<std::string, std::string>>{{blank + kept, "Black"}, {kept + blank, ""}}) {
        ProfileSession profiles(kColour, text);
        const auto stored = profiles.Stored();
        ASSERT_EQ(stored.size(), 2u);
        const auto& blankRecord = stored[0].PresetID == 201 ? stored[0] : stored[1];
        EXPECT_EQ(blankRecord.SettingInfos.at("PageFontColor"), expected);
        if (!expected.empty()) {
            EXPECT_EQ(blankRecord.SettingInfos.at("PageBackgroudColor"), "White");
        }
    }
}

// A damaged profile file is read as no profiles (logged by the store, nothing
// crashes): the list holds the manual entry alone, editing and deleting leave
// the file alone, and the next profile added writes a whole, readable file.
TEST(PrintProfilesPrinterTest, DamagedProfileFileReadsAsEmptyAndIsWrittenWhole)
{
    // The colour laser's file is also read for its colour names when the list is made.
    const std::string damage = "- PresetID: [unclosed\n\t: :\n";
    const std::string damaged = "PrintProfileInfos:\n" + damage;
    ProfileSession profiles(kColour, damage);
    EXPECT_EQ(ReadFile(profiles.Path), damaged);
    EXPECT_EQ(profiles.Ids(), std::vector<std::int32_t>{200});
    EXPECT_EQ(profiles.Ticks(), std::vector<bool>{true});
    EXPECT_EQ(profiles.Profiles->GetUserProfileNum(), 0);

    profiles.Profiles->EditPrintProfileYaml(201, "X", "", profiles.Path);
    profiles.Profiles->DeletePrintProfileYaml(201, profiles.Path);
    EXPECT_EQ(ReadFile(profiles.Path), damaged);

    profiles.Profiles->AddPrintProfileYaml("Fresh", "", profiles.Path);
    const auto stored = profiles.Stored();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].PresetID, 209);
    EXPECT_EQ(stored[0].Title, "Fresh");
    EXPECT_EQ(profiles.Ids(), (std::vector<std::int32_t>{200, 209}));
}

// The settings export holds the supported features only: an ink-jet's ends with
// its output quality and holds none of the lasers' tail; the colour laser's
// names the header and footer colours by their display names.
TEST(PrintProfilesPrinterTest, ExportHoldsTheSupportedFeaturesByPrinterKind)
{
    {
        ProfileSession profiles(kInkjet);
        const auto keys = Keys(profiles.Profiles->GetAllSettingInfosForExport());
        ASSERT_FALSE(keys.empty());
        EXPECT_EQ(keys.front(), "PageMediaSize");
        EXPECT_EQ(keys.back(), "PageOutputQuality");
        for (const char* laser : {"JobBrightness", "JobContrast", "JobOutputBin", "JobStapleAllDocuments",
                                  "JobBindAllDocuments", "JobAvoidMailBoxFull", "JobTonerSaveMode"}) {
            EXPECT_EQ(std::count(keys.begin(), keys.end(), laser), 0) << laser;
        }
        EXPECT_EQ(std::count(keys.begin(), keys.end(), "PageOrientation"), 1);
        EXPECT_EQ(std::count(keys.begin(), keys.end(), "JobCopiesAllDocuments"), 1);
    }
    {
        ProfileSession profiles(kMono);
        const auto settings = profiles.Profiles->GetAllSettingInfosForExport();
        EXPECT_EQ(settings.at("PageMediaSize"), "ISOA4,ISOA4");
        EXPECT_EQ(settings.at("JobCopiesAllDocuments"), "1");
        EXPECT_FALSE(settings.contains("PageBorderless"));
    }
}

// After a profile is applied the merge writes the models' numbers again, over
// whatever the ticket held: the scale always, the booklet's sets and offset and
// the smudge level where the printer has them.
TEST(PrintProfilesPrinterTest, ProfileMergeWritesTheLayoutBookletAndSmudgeNumbers)
{
    // Each number's keyword, and the namespace and value its model holds (none
    // where the printer does not have it).
    using Held = std::optional<std::pair<std::string, std::int32_t>>;
    const auto registed = [](auto* model) -> Held {
        if (model == nullptr || !model->SupportFeature) {
            return std::nullopt;
        }
        const std::string& text = model->GetRegistedValue();
        return std::make_pair(model->GetXmlNamespace(), text.empty() ? 0 : std::stoi(text));
    };
    const std::vector<std::pair<const char*, std::function<Held()>>> numbers = {
        {"PageScalingScale", [&] { return registed(FeatureHarness::Model<ScalingScale>()); }},
        {"JobBindBookletDivideSheets", [&] { return registed(FeatureHarness::Model<DivideIntoSetsNumber>()); }},
        {"JobDuplexBookletOffset", [&] { return registed(FeatureHarness::Model<DuplexBookletOffsetNumber>()); }},
        {"PageReduceSmudgeLevel",
         []() -> Held {
             auto* level = FeatureHarness::Model<ReduceSmudgeLevel>();
             if (level == nullptr || !level->SupportFeature) {
                 return std::nullopt;
             }
             return std::make_pair(level->GetXmlNamespace(), level->GetValue());
         }},
    };
    std::map<std::string, int> written;
    for (const char* printer : {kMono, kColour, kInkjet}) {
        SCOPED_TRACE(printer);
        ProfileSession profiles(printer);
        auto& ticket = PrintTicket::GetInstance();
        std::map<std::string, std::pair<std::string, std::int32_t>> expected;
        for (const auto& [keyword, held] : numbers) {
            if (const auto value = held()) {
                expected[keyword] = *value;
                ticket.SetParameterInitializer(keyword, value->first, value->second + 7);
            }
        }
        ticket.IsProfileMerge = true;
        auto merge = ticket.MergePrintTicketAsync(profiles.Scheduler);
        profiles.Scheduler.RunAll();
        merge.Get();
        for (const auto& [keyword, value] : expected) {
            const auto initializer = ticket.GetParamInitializer(keyword, value.first);
            ASSERT_TRUE(initializer && initializer->Value()) << keyword;
            EXPECT_EQ(initializer->Value()->GetValueAsInteger(), value.second) << keyword;
            ++written[keyword];
        }
    }
    for (const auto& [keyword, held] : numbers) {
        EXPECT_GT(written[keyword], 0) << keyword << ": no printer has it";
    }
}

} // namespace
} // namespace Lumetra::Models

namespace Lumetra::Models {
namespace {

// The window opens on the profile tab as the window-only settings file says;
// the list keeps that choice until the user changes it, and the window's save
// writes the list's choice back.
TEST(PrintProfilesPrinterTest, ProfileTabFirstComesFromAndGoesToTheWindowOnlyFile)
{
    ProfileSession profiles(kMono);
    const std::string path = YamlFileUiUtil::GetYamlPath("OnlyUISettings");
    Tasks::Shared::OnlyUISettingYamlFile record;
    record.AlwaysShowPrintProfilesTabFirst = true;
    record.OriginalDefaultPaperSize = "ISOA4";
    YamlFileUiUtil::SaveYamlContentFromPath(path, record);

    auto* store = profiles.Profiles;
    store->InitOption();
    EXPECT_EQ(store->AlwaysShowPrintProfileTabFirst, std::optional<bool>(true));

    store->ChangeAlwaysShowPrintProfileTabFirstCheck(false);
    store->InitOption();
    EXPECT_EQ(store->AlwaysShowPrintProfileTabFirst, std::optional<bool>(false));
    YamlFileUiUtil::SaveDataToYaml("OnlyUISettings");
    const auto saved = YamlFileUiUtil::GetYamlContentFromPath<Tasks::Shared::OnlyUISettingYamlFile>(path);
    ASSERT_TRUE(saved);
    EXPECT_FALSE(saved->AlwaysShowPrintProfilesTabFirst);
    fs::remove(path);
}

} // namespace
} // namespace Lumetra::Models
