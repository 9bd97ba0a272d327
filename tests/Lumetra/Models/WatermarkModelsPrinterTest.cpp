// The watermark models over a session of the colour laser: the region's file
// loading into the stored and working copies, the list's add and delete, the
// commit, the texts the ticket carries for the print job, the title rules,
// what the edit page shows per watermark style, and damaged or hostile files.
#include <gtest/gtest.h>

#include <QtCore/QString>

#include <string>
#include <vector>

#include "Lumetra/Doubles/ManualScheduler.h"
#include "Lumetra/Models/SettingsSessionSupport.h"
#include "Lumetra/Models/WatermarkHarness.h"
#include "Lumetra/ViewModels/WatermarkPreviewViewModels.h"
#include "Platform/Printing/PrintTicketParameterInitializer.h"
#include "Platform/Printing/PrintTicketValue.h"
#include "Platform/Printing/WorkflowPrintTicket.h"
#include "Tasks/CustomFunctions/TicketText.h"
#include "Tasks/Shared/DebugUtil.h"
#include "Tasks/Shared/YamlFileUtil.h"
#include "common/TestEnvironment.h"
#include "common/TestPrinter.h"

namespace Lumetra::Models {
namespace {

using Base::Model::ErrorType;
using Lumetra::Testing::TestPrinter;
using Lumetra::Testing::WatermarkHarness;
using Tasks::Shared::LogName;
using Tasks::Shared::WatermarkYamlFile;
using Tasks::Shared::YamlFileUtil;

// A record without a title yields an empty string and is not skipped, so positions in the result
// match those in the set.
std::vector<std::string> Titles(const WatermarkSet& set)
{
    std::vector<std::string> titles;
    for (const auto& [id, item] : set.Entries()) {
        titles.push_back(item.Title.value_or(""));
    }
    return titles;
}

std::vector<std::string> OptionNames(const Base::Model::BaseSelectionModel& model)
{
    std::vector<std::string> names;
    for (const auto& option : model.Options()) {
        names.push_back(option.Name());
    }
    return names;
}

// Reads from disk, past the models' copies, so the tests see what a commit really wrote. The
// result is tested before use because a file may give no content.
std::optional<WatermarkYamlFile> RegionFile()
{
    return YamlFileUtil::GetYamlContentFromPath<WatermarkYamlFile>(LogName::NOTOUTPUT,
                                                                   WatermarkYamlFilePath());
}

class WatermarkModelsPrinterTest : public ::testing::Test
{
  protected:
    // Making the capabilities runs the extension, which also leaves watermark files behind; the
    // first test relies on the other region's. A test therefore writes its own region file after
    // this and before Start. The session is opened here because the models work on the process's
    // ticket.
    void SetUp() override
    {
        session = Lumetra::Testing::OpenSettingsSession(
            Lumetra::Testing::StoredCapabilities(TestPrinter::OwnProfile("letter-colour-laser"), "Marks"),
            "Marks");
    }
    // The harness goes first, so the models are released before the ticket they work on is reset.
    void TearDown() override
    {
        harness.reset();
        PrintTicket::GetInstance().Reset();
    }
    // Not part of SetUp, because the models load the region's file as they start and each test has
    // to put its file there first.
    void Start()
    {
        harness = std::make_unique<WatermarkHarness>();
        harness->Start();
    }
    // The decoded text of the maker's text parameter, as the print job reads it.
    std::optional<std::string> JobText(const std::string& parameter) const
    {
        // A parameter that is absent and one that has no value both give an empty result, which is
        // different from a parameter holding an empty text.
        const auto value = PrintTicket::GetInstance().GetParamInitializer(parameter, QvpskNamespace());
        if (!value || !value->Value()) {
            return std::nullopt;
        }
        return Tasks::CustomFunctions::TicketText::DecodeUtf16Base64(value->Value()->GetValueAsString());
    }
    // Looks the model up on each call, so no pointer is kept from a locator that has since been
    // reset.
    SelectedWatermark& List() const { return *WatermarkHarness::Model<SelectedWatermark>(); }

    std::shared_ptr<Lumetra::Testing::PrinterSettingsSession> session;
    std::unique_ptr<WatermarkHarness> harness;
};

TEST_F(WatermarkModelsPrinterTest, TheRegionFileLoadsIntoBothCopiesAndAddsTakeTheFreedSlots)
{
    Lumetra::Testing::InstallSampleWatermarkFile();
    Start();
    const std::vector<std::string> samples = {"Confidential", "Do Not Copy", "Draft"};
    EXPECT_EQ(Titles(SelectedWatermark::SaveWatermark()), samples);
    EXPECT_EQ(SelectedWatermark::SaveWatermark().Ids(), SelectedWatermark::BaseWatermark().Ids());
    EXPECT_EQ(OptionNames(List()), samples);
    // An edit goes from the selected option to its record by id, so option and record at the same
    // place must carry the same one.
    for (std::size_t i = 0; i < samples.size(); ++i) {
        EXPECT_EQ(List().Options()[i].ID, SelectedWatermark::SaveWatermark().Ids()[i]);
    }
    // The first-page choice lists the no-watermark entry first; the ticket's
    // default is a sample key, not a title, so the first sample is chosen.
    auto* first = WatermarkHarness::Model<CustomWatermarkSettingsFirst>();
    EXPECT_EQ(OptionNames(*first),
              (std::vector<std::string>{"None", "Confidential", "Do Not Copy", "Draft"}));
    ASSERT_TRUE(first->SelectedOption);
    EXPECT_EQ(first->SelectedOption->Name(), "Confidential");
    // A sample can be neither renamed nor deleted.
    EXPECT_EQ(harness->Vm("PageSelectedWatermark").DeleteEnabled, false);
    EXPECT_EQ(harness->Vm("PageWatermarkTitle").IsEnable, false);
    EXPECT_EQ(harness->Vm("PageWatermarkText").IsEnable, false);

    const auto a = harness->Add("Mine A");
    const auto* made = SelectedWatermark::SaveWatermark().Find(a);
    ASSERT_NE(made, nullptr);
    // An added record has no language key and carries the delete flag 1. With it selected, the
    // delete button and the title box are enabled, which they were not for the sample.
    EXPECT_EQ(made->LangKey, "");
    EXPECT_EQ(made->DeleteFlag, 1);
    EXPECT_EQ(made->IsChange, 1);
    EXPECT_EQ(made->Text, "CONFIDENTIAL") << "made from what the edit page showed";
    EXPECT_EQ(harness->Vm("PageSelectedWatermark").DeleteEnabled, true);
    EXPECT_EQ(harness->Vm("PageWatermarkTitle").IsEnable, true);
    EXPECT_TRUE(
        SelectedWatermark::IsModify(SelectedWatermark::SaveWatermark(), SelectedWatermark::BaseWatermark()));

    harness->Add("Mine B");
    // The samples hold places 0 to 2, "Mine A" 3 and "Mine B" 4. With 3 deleted, "Mine C" must
    // come back at place 3, ahead of "Mine B", and not at the end.
    List().ChangeOption(3);
    ASSERT_EQ(List().SelectedOption->Name(), "Mine A");
    harness->DeleteSelected();
    harness->Add("Mine C");
    const std::vector<std::string> edited = {"Confidential", "Do Not Copy", "Draft", "Mine C", "Mine B"};
    EXPECT_EQ(Titles(SelectedWatermark::SaveWatermark()), edited);

    List().CommitWorkingCopy();
    const auto file = RegionFile();
    ASSERT_TRUE(file && file->Watermark);
    std::vector<std::string> stored;
    for (const auto& record : *file->Watermark) {
        stored.push_back(record.LangKey == "None" ? "<none>" : record.Title.value_or(""));
    }
    EXPECT_EQ(stored, (std::vector<std::string>{"<none>", "Confidential", "Do Not Copy", "Draft", "Mine C",
                                                "Mine B"}));
    // The commit also brings the stored copy level with the working one; otherwise the dialog
    // would still count as changed after saving.
    EXPECT_FALSE(
        SelectedWatermark::IsModify(SelectedWatermark::SaveWatermark(), SelectedWatermark::BaseWatermark()));
    // The other region's file (the printer's setup made it) keeps its own
    // entries and takes the user's watermarks after them.
    const auto other = YamlFileUtil::GetYamlContentFromPath<WatermarkYamlFile>(
        LogName::NOTOUTPUT, YamlFileUtil::GetYamlPath(OtherRegionWatermarkYamlFileName()));
    ASSERT_TRUE(other && other->Watermark);
    std::vector<std::string> keys;
    for (const auto& record : *other->Watermark) {
        // Records with a language key are named by that key in angle brackets, the user's own by
        // their title, so the two sorts cannot be confused in the comparison.
        keys.push_back(record.LangKey.value_or("").empty() ? record.Title.value_or("")
                                                           : "<" + *record.LangKey + ">");
    }
    // Guards front() and the step two back from the end. How many entries the other region has of
    // its own is left open; only its first record and the last two are fixed.
    ASSERT_GE(keys.size(), 3u);
    EXPECT_EQ(keys.front(), "<None>");
    EXPECT_EQ(std::vector<std::string>(keys.end() - 2, keys.end()),
              (std::vector<std::string>{"Mine C", "Mine B"}));

    // Discarding after an edit brings the stored copy back.
    harness->Add("Dropped");
    // "Dropped" was added after the commit, so the discard must take it out of both the records
    // and the list's options.
    List().DiscardWorkingCopy();
    EXPECT_EQ(Titles(SelectedWatermark::SaveWatermark()), edited);
    EXPECT_EQ(OptionNames(List()), edited);
}

TEST_F(WatermarkModelsPrinterTest, EveryTextParameterReachesThePrintJobAsTyped)
{
    Lumetra::Testing::InstallSampleWatermarkFile();
    Start();
    auto* title = WatermarkHarness::Model<WatermarkTitle>();
    auto* text = WatermarkHarness::Model<WatermarkText>();
    // Besides plain ASCII there are several-byte characters, one beyond the 16-bit range that
    // needs two UTF-16 units, and signs such as comma, equals, plus and slash that a careless
    // encoding or split could alter.
    const std::vector<std::string> texts = {
        "Internal use", "\xE7\xA4\xBE\xE5\xA4\x96\xE7\xA7\x98 \xE4\xB8\x8B\xE6\x9B\xB8\xE3\x81\x8D",
        "Mark \xF0\x9F\x98\x80 here", "a,b=c/+?", "\xD8\xB3\xD8\xB1\xD9\x91\xD9\x8A"};
    for (const auto& typed : texts) {
        SCOPED_TRACE(typed);
        // A new entry for each text, so the commit below stores five user's titles for the page
        // choices to offer.
        harness->Add("new");
        title->ChangeText(typed);
        // The suffix makes title and text differ, so a value written to the wrong parameter would
        // show.
        text->ChangeText(typed + " text");
        EXPECT_EQ(JobText("PageWatermarkTitle"), typed);
        EXPECT_EQ(JobText("PageWatermarkText"), typed + " text");
        EXPECT_EQ(List().SelectedRecord()->Title, typed);
        EXPECT_EQ(List().SelectedRecord()->Text, typed + " text");
    }
    List().CommitWorkingCopy();

    // The page choices list the saved titles; each choice is written encoded,
    // and the merge writes it again over what the validation left.
    auto* first = WatermarkHarness::Model<CustomWatermarkSettingsFirst>();
    auto* other = WatermarkHarness::Model<CustomWatermarkSettingsOther>();
    // The choices were filled at Start, before these titles were saved. Initialising the two
    // models again makes them read the list anew, with the same recorders.
    first->InitModel(&harness->Vm("PageCustomWatermarkSettingsFirst"));
    other->InitModel(&harness->Vm("PageCustomWatermarkSettingsOther"));
    // Holds queued work until RunAll, so the merge runs at a known point on the test's own thread.
    Testing::ManualScheduler scheduler;
    for (const auto& typed : texts) {
        SCOPED_TRACE(typed);
        first->SetOption(typed);
        other->SetOption(texts.front());
        EXPECT_EQ(JobText("PageCustomWatermarkSettingsFirst"), typed);
        EXPECT_EQ(JobText("PageCustomWatermarkSettingsOther"), texts.front());
        // Empties only the first-page parameter, as a validation might. The merge has to fill it
        // again from the model's choice, while the other parameter must come through unchanged.
        PrintTicket::GetInstance().Ticket()->SetParameterInitializerAsString(
            "PageCustomWatermarkSettingsFirst", QvpskNamespace(), "");
        auto merge = PrintTicket::GetInstance().MergePrintTicketAsync(scheduler);
        // The queued work has to run before Get, which would otherwise wait for a result that
        // nothing is producing.
        scheduler.RunAll();
        merge.Get();
        EXPECT_EQ(JobText("PageCustomWatermarkSettingsFirst"), typed);
        EXPECT_EQ(JobText("PageCustomWatermarkSettingsOther"), texts.front());
    }
    // The no-watermark choice is written as an encoded text like the titles; the parameter is not
    // removed.
    other->SetOption(std::string("None"));
    EXPECT_EQ(JobText("PageCustomWatermarkSettingsOther"), "None");
}

TEST_F(WatermarkModelsPrinterTest, TitlesAreTrimmedUniqueAndWithinTheLength)
{
    Lumetra::Testing::InstallSampleWatermarkFile();
    Start();
    harness->Add("Mine");
    auto* title = WatermarkHarness::Model<WatermarkTitle>();
    EXPECT_EQ(title->MaxLength, 256) << "the capabilities' maximum length";
    struct Row
    {
        std::string Text;
        bool Invalid;
        ErrorType Error;
    };
    // Blanks, the ideographic space included, are cut off before the checks: 256 letters between
    // two blanks are 258 as typed but pass. Case matters, so "draft" may stand beside "Draft".
    // Length counts UTF-16 units: 255 letters and one emoji are 256 characters but 257 units, and
    // are refused, while 128 letters and the emoji make 130.
    const Row rows[] = {
        {"", true, ErrorType::EmptyInput},
        {" \t\xE3\x80\x80", true, ErrorType::EmptyInput},
        {"Draft", true, ErrorType::AlreadyExist},
        {"  Draft ", true, ErrorType::AlreadyExist},
        {"draft", false, ErrorType::NotError},
        {"Mine", false, ErrorType::NotError}, // its own title
        {std::string(256, 'x'), false, ErrorType::NotError},
        {" " + std::string(256, 'x') + " ", false, ErrorType::NotError},
        {std::string(257, 'x'), true, ErrorType::OutOfRange},
        {std::string(128, 'x') + "\xF0\x9F\x98\x80", false, ErrorType::NotError},
        {std::string(255, 'x') + "\xF0\x9F\x98\x80", true, ErrorType::OutOfRange},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Text);
        // The error must be set anew by each check: "draft" follows a row that ended in
        // AlreadyExist and has to bring it back to NotError.
        EXPECT_EQ(title->IsInvalidInput(row.Text), row.Invalid);
        EXPECT_EQ(title->ErrorType, row.Error);
    }

    // Typing renames the entry and the record without the blanks; the box keeps them.
    title->ChangingText("  Spaced  ");
    EXPECT_EQ(List().SelectedRecord()->Title, "Spaced");
    EXPECT_EQ(List().Options()[static_cast<std::size_t>(List().SelectedIndex())].Name(), "Spaced");
    EXPECT_EQ(harness->Vm("PageWatermarkTitle").Text, "  Spaced  ");
    EXPECT_EQ(List().CheckSaveWatermarkValid(), std::optional<bool>(true));
    // While the add button works the list waits for the commit of the title.
    title->ChangeAddButtonClickFlag(true);
    // ChangingText is a keystroke, ChangeText the finished input. With the flag up the keystroke
    // must leave the option's name at "Spaced"; the finished title is looked for only after the
    // flag is lowered.
    title->ChangingText("Waiting");
    EXPECT_EQ(List().Options()[static_cast<std::size_t>(List().SelectedIndex())].Name(), "Spaced");
    title->ChangeText("Waiting");
    title->ChangeAddButtonClickFlag(false);
    EXPECT_EQ(List().Options()[static_cast<std::size_t>(List().SelectedIndex())].Name(), "Waiting");

    // Two records with one title cannot be saved, though each title is valid.
    const auto second = harness->Add("Second");
    // Writes the title straight into the record by its id, past the title model, whose check would
    // report AlreadyExist. The clash must then be found by the check over all the records.
    List().SetWartermark(second, WartermarkSetting::Title, std::string("Waiting"));
    EXPECT_EQ(List().CheckSaveWatermarkValid(), std::optional<bool>(false));
}

TEST_F(WatermarkModelsPrinterTest, TheEditPageFollowsTheStyleTheCentringAndTypedNumbers)
{
    Lumetra::Testing::InstallSampleWatermarkFile();
    Start();
    const auto id = harness->Add("Mine");
    auto* style = WatermarkHarness::Model<WatermarkStyle>();
    auto* size = WatermarkHarness::Model<WatermarkFontSize>();
    auto vm = [this](const char* name) -> Lumetra::Testing::RecordingViewModel& { return harness->Vm(name); };

    // The option is named without a blank but the record keeps "Use ImageFile" with one, so the
    // two spellings must not be exchanged.
    style->SetOption(std::string("UseImageFile"));
    EXPECT_EQ(List().SelectedRecord()->WatermarkStyle, "Use ImageFile");
    for (const char* hidden : {"PageWatermarkText", "PageWatermarkFontName", "PageWatermarkFontStyle",
                               "PageWatermarkFontSize", "PageWatermarkFontColor", "PageWatermarkDarkness"}) {
        EXPECT_EQ(vm(hidden).IsVisible, false) << hidden;
    }
    // The angle is only disabled in the picture style, where the text inputs above are hidden.
    EXPECT_EQ(vm("PageWatermarkAngle").IsEnable, false);
    EXPECT_EQ(vm("PageWatermarkScaling").IsVisible, true);
    EXPECT_EQ(vm("PageWatermarkScaling").IsEnable, true);
    EXPECT_EQ(List().CheckSaveWatermarkValid(), std::optional<bool>(false)) << "no picture chosen";
    style->SetOption(std::string("UseText"));
    EXPECT_EQ(List().SelectedRecord()->WatermarkStyle, "Use Text");
    EXPECT_EQ(vm("PageWatermarkScaling").IsVisible, false);
    EXPECT_EQ(vm("PageWatermarkFontColor").IsVisible, true) << "a colour printer shows the colour";
    EXPECT_EQ(vm("PageWatermarkDarkness").IsVisible, false);

    // Centring puts both positions at 0 and disables them.
    auto* centring = WatermarkHarness::Model<AutomaticallyCentered>();
    // Centring goes off first so that a position other than 0 can be stored. The 0 seen after "On"
    // must then come from the centring and not from a value that had been 0 all along.
    centring->SetOption(std::string("Off"));
    WatermarkHarness::Model<WatermarkPostionX>()->ChangeText("30");
    EXPECT_EQ(List().SelectedRecord()->PointX, 30);
    centring->SetOption(std::string("On"));
    EXPECT_EQ(List().SelectedRecord()->PointX, 0);
    EXPECT_EQ(vm("PageWatermarkPostionX").IsEnable, false);
    EXPECT_EQ(vm("PageWatermarkPostionX").Number, 0);

    // A typed number that is not valid stays as typed beside the last valid one.
    struct Row
    {
        const char* Typed;
        std::int32_t Size;
        bool Valid;
    };
    // The rows build on each other. The second stores 14, and the four invalid ones after it must
    // leave 14 in the record while the save check fails. 7 and 256 lie just outside the range, 8
    // and 255 are its ends. Full-width digits are read as ordinary ones.
    const Row rows[] = {
        {"12", 12, true},   {"\xEF\xBC\x91\xEF\xBC\x94", 14, true}, // full-width 14
        {"-", 14, false},   {"", 14, false},
        {"7", 14, false},   {"256", 14, false},
        {"255", 255, true}, {"8", 8, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Typed);
        size->ChangeText(row.Typed);
        EXPECT_EQ(List().SelectedRecord()->Size, row.Size);
        EXPECT_EQ(List().CheckSaveWatermarkValid(), std::optional<bool>(row.Valid));
    }
    // Back to the stored value: the record no longer counts as changed there.
    List().CommitWorkingCopy();
    size->ChangeText("20");
    EXPECT_EQ(SelectedWatermark::SaveWatermark().Find(id)->IsChange, 1);
    // The last row left 8, which the commit stored. 20 differs from it and sets the change mark;
    // typing 8 again must clear it, so the mark comes from comparing with the stored copy and not
    // from the act of typing.
    size->ChangeText("8");
    EXPECT_EQ(SelectedWatermark::SaveWatermark().Find(id)->IsChange, 0);
}

TEST_F(WatermarkModelsPrinterTest, ADamagedFileReadsAsEmptyAndTheNextSaveWritesItWhole)
{
    const std::string path = WatermarkYamlFilePath();
    // Both the bracket and the quote are left open, so no record can be read from the file. It is
    // written before Start because that is when the models load it.
    Lumetra::Testing::WriteFile(path, "Watermark:\n- LangKey: [unclosed\n  Title: 'x\n");
    Start();
    EXPECT_TRUE(SelectedWatermark::SaveWatermark().empty());
    EXPECT_TRUE(List().Options().empty());
    // The no-watermark choice does not depend on the file, so it is offered even when no record
    // could be read.
    EXPECT_EQ(OptionNames(*WatermarkHarness::Model<CustomWatermarkSettingsFirst>()),
              std::vector<std::string>{"None"});
    // An empty list leaves every input disabled.
    EXPECT_EQ(harness->Vm("PageWatermarkTitle").IsEnable, false);
    EXPECT_EQ(harness->Vm("PageWatermarkFontSize").IsEnable, false);
    EXPECT_EQ(Lumetra::Testing::ReadFile(path), "Watermark:\n- LangKey: [unclosed\n  Title: 'x\n")
        << "nothing is written before the user saves";

    harness->Add("After the damage");
    List().CommitWorkingCopy();
    const auto file = RegionFile();
    ASSERT_TRUE(file && file->Watermark);
    // The commit puts the no-watermark record in front although the damaged file gave none, so one
    // added entry makes two records.
    ASSERT_EQ(file->Watermark->size(), 2u);
    EXPECT_EQ((*file->Watermark)[0].LangKey, "None");
    EXPECT_EQ((*file->Watermark)[1].Title, "After the damage");
}

TEST_F(WatermarkModelsPrinterTest, APictureNameOfTheFileIsConfinedToThePictureFolder)
{
    // The log's folder is made first, since opening a log file for writing does not create the
    // folders above it.
    std::filesystem::create_directories(
        std::filesystem::path(Tasks::Shared::DebugUtil::GetInstance().GetLogFilePath(LogName::USERINTERFACE))
            .parent_path());
    auto levels = Tasks::Shared::DebugUtil::GetInstance().LogLevelList();
    // The user-interface log has to go to a file here, because the test reads it back at the end.
    // The list is fetched, changed and set again so that the other logs keep their levels.
    levels[LogName::USERINTERFACE] = Tasks::Shared::LogLevel::EXPORT_LOGFILE;
    Tasks::Shared::DebugUtil::GetInstance().SetLogLevelList(levels);
    WatermarkYamlFile file;
    file.Watermark.emplace(3);
    auto& records = *file.Watermark;
    records[0].LangKey = "None";
    records[0].Title = "";
    // Records 1 and 2 are alike but for title and picture name, so a difference in what the
    // preview shows can come only from the name.
    for (std::size_t i = 1; i < 3; ++i) {
        records[i].LangKey = "";
        records[i].WatermarkStyle = "Use ImageFile";
        records[i].AutomaticallyCentered = "On";
        records[i].Scaling = 100;
        records[i].DeleteFlag = 1;
    }
    records[1].Title = "Hostile";
    // Two steps up from the picture folder; the other record holds a bare file name, which stays
    // inside it.
    records[1].GuidFileName = "../../escape.png";
    records[2].Title = "Own";
    records[2].GuidFileName = "0123456789abcdef0123456789abcdef.png";
    YamlFileUtil::SaveYamlContentFromPath(LogName::NOTOUTPUT, WatermarkYamlFilePath(), file);

    harness = std::make_unique<WatermarkHarness>();
    // The preview view model needs its model, which the locator can give only after the harness
    // has registered the services, and Start needs the view model. Hence the harness is made here
    // and not by the fixture's Start.
    ViewModels::WatermarkSettingPreviewTextViewModel preview(
        WatermarkHarness::Model<WatermarkSettingPreviewText>());
    harness->Start(&preview);
    auto* first = WatermarkHarness::Model<CustomWatermarkSettingsFirst>();
    // The bare name goes first, to show that the preview does set a picture. The empty source
    // after "Hostile" then has to be a change made because of the name, not a preview that was
    // empty from the start.
    first->SetOption(std::string("Own"));
    EXPECT_TRUE(preview.PreviewImageIsVisible());
    EXPECT_EQ(
        preview.ImageFileSource().toStdString(),
        (WatermarkImageFolder::watermarkImageSaveFolder() / "0123456789abcdef0123456789abcdef.png").string());
    EXPECT_DOUBLE_EQ(preview.Opacity(), 1.0);
    first->SetOption(std::string("Hostile"));
    EXPECT_EQ(preview.ImageFileSource(), QString()) << "the name leaves the folder: no picture";
    const std::string log = Lumetra::Testing::ReadFile(
        Tasks::Shared::DebugUtil::GetInstance().GetLogFilePath(LogName::USERINTERFACE));
    // The refused name must appear in the log as the file had it, so that a user can tell which
    // entry lost its picture.
    EXPECT_NE(log.find("../../escape.png"), std::string::npos);
    // The edit page's file box shows no picture for it either.
    List().ChangeOption(0);
    // Entry 0 is "Hostile", as the no-watermark record is not listed. A full path put into the
    // file box must not become the picture source either.
    WatermarkHarness::Model<WatermarkFileName>()->ChangingText("/home/user/picture.png");
    EXPECT_EQ(harness->Vm("PageWatermarkFileName").ImageSource, std::nullopt);
}

} // namespace
} // namespace Lumetra::Models
