// The header-and-footer models and the user-defined colours over tickets of a
// printer whose capabilities carry the job side's header-and-footer features:
// what the lists show, and that what the models write is what the job side
// reads back.
#include <gtest/gtest.h>

#include <any>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Lumetra/Doubles/ManualScheduler.h"
#include "Lumetra/Doubles/QuietViewModel.h"
#include "Lumetra/Models/BasicFeatureModels.h"
#include "Lumetra/Models/HeaderFooterFontModels.h"
#include "Lumetra/Models/HeaderFooterModels.h"
#include "Lumetra/Models/HeaderFooterPreviewText.h"
#include "Lumetra/Models/PrintTicket.h"
#include "Lumetra/Models/ServiceLocator.h"
#include "Lumetra/Models/ServiceRegistrations.h"
#include "Lumetra/Models/UserDefinedColor.h"
#include "Lumetra/Models/YamlFileUiUtil.h"
#include "Platform/Printing/PrintTicketParameterInitializer.h"
#include "Platform/Printing/PrintTicketValue.h"
#include "Platform/Printing/WorkflowPrintTicket.h"
#include "Platform/Text/CultureCompare.h"
#include "Platform/Text/FontTestCatalog.h"
#include "Tasks/CustomFunctions/CustomFunctionsTestSupport.h"
#include "Tasks/CustomFunctions/TicketText.h"
#include "Tasks/Shared/ExtendWorkflowPrintTicket.h"
#include "Tasks/Shared/YamlFileUtil.h"
#include "common/TestEnvironment.h"

namespace Lumetra::Models {
namespace {

namespace fs = std::filesystem;
namespace CF = Lumetra::Testing::CustomFunctions;
using Base::Model::ImportTextInput;
using Base::Model::LocalizedPrintTicketOption;
using Platform::Printing::WorkflowPrintTicket;
using Tasks::Shared::CustomDefinedColorYamlItem;
using Tasks::Shared::UserDefinedColorYamlFile;

// A minimal settings session that hands one ticket to the shared PrintTicket, so the models can
// run without a real settings window behind them.
class FixtureSession final : public ISettingsSession
{
  public:
    explicit FixtureSession(std::shared_ptr<WorkflowPrintTicket> ticket) : Ticket(std::move(ticket)) {}
    std::shared_ptr<WorkflowPrintTicket> SessionPrintTicket() override { return Ticket; }
    bool IsUserDefaultPrintTicket() const override { return true; }
    std::string PrinterName() const override { return "office"; }
    void UpdatePrintTicket(const std::shared_ptr<WorkflowPrintTicket>& ticket) override
    {
        // The committed ticket is kept apart from the session's own, so an update does not change
        // the ticket the session goes on handing out.
        Committed = ticket;
    }

    std::shared_ptr<WorkflowPrintTicket> Ticket;
    std::shared_ptr<WorkflowPrintTicket> Committed;
};

// A view model of any of these models that records what the model tells it.
class RecordingViewModel final : public Testing::QuietViewModel,
                                 public IHeaderFooterPreviewTextViewModel,
                                 public IColorPageButtonViewModel,
                                 public IUserDefinedColorViewModel,
                                 public IUserDefinedColorTitleViewModel
{
  public:
    void ChangeEnableProperty(bool isEnable) override { IsEnabled = isEnable; }
    void SetIsVisible(const bool& isVisible) override { IsVisible = isVisible; }

    void ShowText(const std::string& text) override { Text = text; }
    void ShowFontFamily(const std::string& family) override { FontFamily = family; }
    void ChangeFontStyle(const std::optional<std::string>&) override {}
    void ShowFontSize(double size) override { FontSize = size; }
    void ChangeFontColor(std::int32_t color) override { FontColor = color; }
    void ChangeFontBackgroundColor(std::int32_t color, std::int32_t darkness) override
    {
        BackgroundColor = color;
        BackgroundDarkness = darkness;
    }
    void ChangeBackgroundDarkness(std::int32_t darkness) override { BackgroundDarkness = darkness; }
    void SetButtonIsEnable(bool isEnabled) override { ButtonIsEnabled = isEnabled; }
    void ChangeColor(std::int32_t colorInt) override { ShownColor = colorInt; }
    std::int32_t PickedColorInt() const override { return PickerColor; }
    // Counts the notices instead of acting on them.
    void NoticeChangeCustomDefinedColorItemsFromModel() override { ++Revalidations; }
    void SetDeleteButtonIsEnabled(bool isEnabled) override { DeleteButtonIsEnabled = isEnabled; }
    void ShowValue(const std::string& text) override { Value = text; }

    // An empty optional means the model never said anything, which is not the same as being told
    // false. The darkness test relies on this: on a colour printer the model must leave the
    // darkness box's enabled state alone.
    std::optional<bool> IsVisible;
    std::optional<bool> IsEnabled;
    std::optional<bool> ButtonIsEnabled;
    std::optional<bool> DeleteButtonIsEnabled;
    std::string Text;
    std::string FontFamily;
    std::string Value;
    double FontSize = 0;
    // The recorded colours and darkness start at -1, which is neither an RGB colour nor a darkness
    // the tests expect, so a value that was never sent cannot be taken for black, which is 0.
    std::int32_t FontColor = -1;
    std::int32_t BackgroundColor = -1;
    std::int32_t BackgroundDarkness = -1;
    std::int32_t ShownColor = -1;
    // This one runs the other way: the model reads it through PickedColorInt as the colour picked
    // in the view.
    std::int32_t PickerColor = 0;
    int Revalidations = 0;
};

// Builds an entry of the colour file in one of two kinds. Colour("Blue", 255) is a user's colour
// and may be deleted; Colour("", 0xFFFFFF, "White") is a sample, which has a language key in place
// of a name and may not.
CustomDefinedColorYamlItem Colour(const std::string& name, std::int32_t value,
                                  const std::string& langKey = {})
{
    CustomDefinedColorYamlItem item;
    item.ColorName = name;
    item.ColorInt = value;
    item.DeleteFlag = langKey.empty() ? 1 : 0;
    item.LangKey = langKey;
    return item;
}

std::string YamlPath(const std::string& name)
{
    return Tasks::Shared::YamlFileUtil::GetYamlPath(name);
}

// Replaces the whole stored list. The tests call it before they open a session, so the colour
// models find these entries when they are initialised.
void WriteColours(const std::vector<CustomDefinedColorYamlItem>& colours)
{
    UserDefinedColorYamlFile file;
    file.Colors = colours;
    YamlFileUiUtil::SaveYamlContentFromPath(YamlPath("UserDefinedColorYamlFile.yml"), file);
}

// Reads the file from disk and not the models' working copy, so a test sees what was really saved.
// An unreadable file or one without a list gives no names, and an entry without a name gives "?",
// which keeps the count and the order visible.
std::vector<std::string> StoredColourNames()
{
    std::vector<std::string> names;
    const auto file = YamlFileUiUtil::GetYamlContentFromPath<UserDefinedColorYamlFile>(
        YamlPath("UserDefinedColorYamlFile.yml"));
    if (file && file->Colors) {
        for (const auto& item : *file->Colors) {
            names.push_back(item.ColorName.value_or("?"));
        }
    }
    return names;
}

// Collects the names the user sees. They differ from Name(), the key that goes into the ticket,
// for example when a font has a Chinese name.
std::vector<std::string> DisplayNames(const Base::Model::BaseSelectionModel& model)
{
    std::vector<std::string> names;
    for (auto option : model.Options()) {
        names.push_back(option.DisplayName());
    }
    return names;
}

// The models take the ticket, the clock, the display region, the fonts and the other models from
// process-wide places. SetUp points these at fixed test values and TearDown puts them back, so
// neither the machine nor the order of the tests affects a result.
class HeaderFooterModelsTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // Models left from an earlier test are dropped before the registrations are set, so each
        // test builds its own.
        ServiceLocator::Reset();
        ServiceLocator::SetConfigureServices(&ConfigureServices);
        HeaderFooterDisplay::Clock() = &CF::FixedMoment;
        // The region is looked up at each call, so a test can change displayRegion halfway and
        // only has to initialise the model again. The lambda holds this fixture's address and must
        // therefore be replaced in TearDown.
        HeaderFooterDisplay::DisplayRegion() = [this] { return displayRegion; };
        for (const char* name : {"UserDefinedColorYamlFile.yml", "FontNameYamlFile.yml"}) {
            // Both files outlive a test on disk, so they are deleted to keep one test's colours or
            // font list out of the next. Removing a file that does not exist is no error.
            fs::remove(YamlPath(name));
        }
        // A fixed catalogue makes the font list, its translated names and the default font
        // independent of the fonts on the machine.
        HeaderFooterFontName::FontCatalog() = Testing::Fonts::TestCatalog();
    }
    void TearDown() override
    {
        // The models go first, while the ticket and the hooks they use are still in place.
        ServiceLocator::Reset();
        PrintTicket::GetInstance().Reset();
        HeaderFooterDisplay::Clock() = &Tasks::CustomFunctions::CurrentLocalTime;
        // The hook from SetUp points into the fixture, which is about to be destroyed; this one
        // captures nothing and can stay.
        HeaderFooterDisplay::DisplayRegion() = [] { return std::string("US"); };
        HeaderFooterFontName::FontCatalog().reset();
    }

    // A session over an A4 printer whose capabilities were built for the home
    // region; a colour printer unless told otherwise.
    void Open(const std::string& homeRegion, bool colour = true)
    {
        const std::vector<std::string> modes =
            colour ? std::vector<std::string>{"monochrome", "color"} : std::vector<std::string>{"monochrome"};
        // The colour modes the printer reports decide whether its capabilities offer colour.
        // Emplace replaces the documents of an earlier Open, so a test may open several printers
        // in turn.
        documents.emplace(CF::PatchedPrinter(CF::A4Printer(
            {{"print-color-mode-supported", Platform::Ipp::IppAttributeValue::CreateKeywordArray(modes)}})));
        // The header-and-footer features are written into the capabilities before the ticket is
        // made from them; a ticket built earlier would rest on capabilities without these
        // features.
        CF::WriteCustomFunctions(documents->pdc, homeRegion, nullptr);
        session =
            std::make_shared<FixtureSession>(Platform::Printing::CreateDefaultTicket(CF::Model(*documents)));
        // The shared ticket lets go of the previous session before it takes the new one.
        PrintTicket::GetInstance().Reset();
        PrintTicket::GetInstance().SetPrintTicket(session);
    }

    // Fetches a model and initialises it, with or without a view model. A further call makes the
    // model read the ticket and the stored files again, which is how the tests check that a
    // written value is read back.
    template <class M> M* Init(Base::ViewModel::IViewModel* viewModel = nullptr)
    {
        auto* model = GetFeatureModel<M>();
        model->InitModel(viewModel);
        return model;
    }

    // The session's ticket as a job receives it.
    Tasks::Shared::ExtendWorkflowPrintTicket JobTicket() const
    {
        // The ticket goes through its XML form and is parsed again against the same capabilities,
        // so only what survives being written out reaches the job side.
        const std::string xml = Platform::Printing::SerializeTicket(*PrintTicket::GetInstance().Ticket());
        return Tasks::Shared::ExtendWorkflowPrintTicket(
            Platform::Printing::ParseTicket(CF::Model(*documents), xml));
    }

    // Reads the raw text in the ticket, before any decoding. The marker tells a missing parameter
    // from an empty one.
    std::string ParameterText(const std::string& name) const
    {
        const auto parameter =
            PrintTicket::GetInstance().Ticket()->GetParameterInitializer(name, QvpskNamespace());
        return parameter && parameter->Value() ? parameter->Value()->GetValueAsString()
                                               : std::string("<none>");
    }

    std::string displayRegion = "US";
    // Kept beyond Open because JobTicket needs the same capabilities to parse the ticket.
    std::optional<CF::PatchedPdc> documents;
    std::shared_ptr<FixtureSession> session;
};

// The date and time lists at a fixed moment (Friday 3 May 2024, 14:07:09): the
// home region the capabilities were built for decides the formats and which
// option is the none option; the display region decides the none word and the
// culture of the country formats.
TEST_F(HeaderFooterModelsTest, DateAndTimeListsShowTheMomentInTheirRegionsFormats)
{
    struct Row
    {
        const char* home;
        const char* display;
        std::vector<std::string> dates;
        std::vector<std::string> times;
    };
    // The none option is the last entry of every list. In the other entries 2024 is the sixth year
    // of the Japanese era and 14 o'clock is 2 in the afternoon. The country formats write 7 and 9
    // without a leading zero, while "14:07:09" pads them. The TR lists have no twelve-hour times.
    const std::vector<Row> rows = {
        {"JP",
         "JP",
         {"令和6年5月3日", "2024年5月3日", "令和6年5月3日 金曜日", "Fri,3 May 2024", "Fri,5/3/2024",
          "3 May 2024", "5/3/2024", "なし"},
         {"14時7分9秒", "14時7分", "午後2時7分9秒", "午後2時7分", "14:07:09", "14:07", "2:07:09 PM",
          "2:07 PM", "なし"}},
        // Shown outside Japan, the Japanese country dates are written in the
        // Chinese culture, without the era's year.
        {"JP",
         "US",
         {"公元24年5月3日", "2024年5月3日", "公元24年5月3日 星期五", "Fri,3 May 2024", "Fri,5/3/2024",
          "3 May 2024", "5/3/2024", "None"},
         {"14時7分9秒", "14時7分", "午後2時7分9秒", "午後2時7分", "14:07:09", "14:07", "2:07:09 PM",
          "2:07 PM", "None"}},
        {"CN",
         "CN",
         {"2024年5月3日,星期五", "2024年5月3日", "2024.5.3", "无"},
         {"14:07:09", "14:07", "2:07:09 PM", "2:07 PM", "None"}},
        {"TR",
         "TR",
         {"Fri,3 May 2024", "Fri,5/3/2024", "3 May 2024", "5/3/2024", "None"},
         {"14:07:09", "14:07", "Hiçbiri"}},
        {"US",
         "US",
         {"Fri,3 May 2024", "Fri,5/3/2024", "3 May 2024", "5/3/2024", "None"},
         {"14:07:09", "14:07", "2:07:09 PM", "2:07 PM", "None"}},
        // A none option of another home region is a format like any other.
        {"US",
         "TR",
         {"Fri,3 May 2024", "Fri,5/3/2024", "3 May 2024", "5/3/2024", "None"},
         {"14:07:09", "14:07", "2:07:09 PM", "2:07 PM", "Hiçbiri"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.home) + " shown for " + row.display);
        // The home region holds for one row and ends with it. It is set before Open, so the
        // capabilities and the models work with the same region.
        const CF::ScopedHomeRegion home(row.home);
        displayRegion = row.display;
        Open(row.home);
        // Initialising after Open rebuilds the lists for the row's capabilities and display
        // region; nothing of the row before may remain in them.
        EXPECT_EQ(DisplayNames(*Init<DateFormat>()), row.dates);
        EXPECT_EQ(DisplayNames(*Init<TimeFormat>()), row.times);
    }
}

// The identification's own text travels as Base64 of its UTF-16LE text: the job
// side prints exactly what was typed, and the model reads it back unchanged.
TEST_F(HeaderFooterModelsTest, CustomNameRoundTripsThroughTheJobSide)
{
    const CF::ScopedHomeRegion home("US");
    Open("US");
    auto* idPrint = Init<IDPrint>();
    auto* name = Init<IDPrintCustomName>();
    auto* date = Init<DateFormat>();
    auto* time = Init<TimeFormat>();
    ASSERT_TRUE(name->SupportFeature);
    // The last option of both lists prints nothing, so the header text on the job side consists of
    // the identification alone and can be compared with the typed text exactly.
    date->SetOption(date->Options().back());
    time->SetOption(time->Options().back());
    idPrint->SetOption(std::string("Custom"));
    const Tasks::CustomFunctions::HeaderFooter jobSide("US", &CF::FixedMoment);
    // The samples cover plain letters, other scripts, accents, a comma and an empty text. The
    // emoji needs two UTF-16 units, so it would show an encoder that takes one unit per character.
    // "Taro" makes 8 bytes and therefore 12 Base64 characters.
    for (const std::string text :
         {"Taro", "山田 太郎", "Ünïcödé, with a comma", "😀 outside the basic plane", ""}) {
        SCOPED_TRACE(text);
        name->ChangeText(text);
        EXPECT_EQ(ParameterText("PageIDPrintCustomName"), CF::Utf16Base64(text));
        auto job = JobTicket();
        // The job side decodes the ticket with its own code, so a mistake made alike in the
        // model's writing and reading would still be found here.
        EXPECT_EQ(jobSide.GetHeaderFooterText(job), text);
        auto* again = Init<IDPrintCustomName>();
        EXPECT_EQ(again->GetValue(), text);
    }
}

// The name box is shown only for "Custom"; a typed name longer than the box
// allows is refused, an imported one is cut to fit.
TEST_F(HeaderFooterModelsTest, CustomNameFollowsTheIdentificationAndItsLength)
{
    Open("US");
    RecordingViewModel nameView;
    auto* idPrint = Init<IDPrint>();
    auto* name = Init<IDPrintCustomName>(&nameView);
    // This ties the name box to the identification. Both models are initialised by then, and the
    // loop below changes only the identification.
    name->SetDependFunc();
    // Custom comes twice, first and last, to show that the box returns after it was hidden.
    for (const auto& [option, visible] : std::vector<std::pair<std::string, bool>>{
             {"Custom", true}, {"UserName", false}, {"None", false}, {"Custom", true}}) {
        idPrint->SetOption(option);
        EXPECT_EQ(nameView.IsVisible, visible) << option;
    }
    ASSERT_GT(name->MaxLength, 1);
    // A text of exactly the allowed length marks the border: it is accepted, and one character
    // more is refused as out of range.
    const std::string fits(static_cast<std::size_t>(name->MaxLength), 'x');
    EXPECT_FALSE(name->IsInvalidInput(fits));
    EXPECT_TRUE(name->IsInvalidInput(fits + "x"));
    EXPECT_EQ(name->ErrorType, Base::Model::ErrorType::OutOfRange);
    name->SetOption(ImportTextInput{fits + "yz", true});
    EXPECT_EQ(name->GetValue(), fits);
    // The flag decides whether an import is cut. With true the two extra characters were dropped;
    // with false the same text is kept whole, two characters over the length.
    name->SetOption(ImportTextInput{fits + "yz", false});
    EXPECT_EQ(name->GetValue(), fits + "yz");
}

// A colour travels as Base64 of "name,value": written for the chosen colour,
// read back by the job side as that colour, and selected again only when name
// and value both match; anything else falls back.
TEST_F(HeaderFooterModelsTest, ColourNameAndValueRoundTrip)
{
    // White stands first because the font colour falls back to the first entry. "Dark,Blue" has a
    // comma in its name, the very character that separates name and value in the ticket.
    WriteColours({Colour("", 0xFFFFFF, "White"), Colour("", 0x000000, "Black"), Colour("Blue", 255),
                  Colour("Dark,Blue", 0x000080)});
    Open("US");
    // The colour list is initialised before the two boxes that offer its colours.
    Init<UserDefinedColor>();
    auto* font = Init<HeaderFooterFontColor>();
    auto* background = Init<HeaderFooterBackgroudColor>();
    // The samples were written without a name and get one in the user's language, so the test asks
    // for the names and does not spell them out.
    const std::string white = HeaderFooterBackgroudColor::GetWhiteName();
    const std::string black = font->Options()[1].Name();
    ASSERT_NE(white, "");
    ASSERT_EQ(font->SelectedOption->Name(), white) << "the first colour";
    EXPECT_EQ(background->SelectedOption->Name(), white) << "the white sample";

    font->SetOption(std::string("Blue"));
    EXPECT_EQ(ParameterText("PageFontColor"), CF::Utf16Base64("Blue,255"));
    auto job = JobTicket();
    EXPECT_EQ(Tasks::CustomFunctions::TicketText::MakerParameterUserText(job, "PageFontColor", "test"),
              "Blue,255");
    Tasks::CustomFunctions::HeaderFooter::YamlContents contents;
    // The stored 255 is 0x0000FF, pure blue; the job side puts a full alpha byte in front, which
    // gives 0xFF0000FF.
    EXPECT_EQ(Tasks::CustomFunctions::HeaderFooter("US", &CF::FixedMoment).GetFontColor(job, contents),
              0xFF0000FFu);
    EXPECT_EQ(Init<HeaderFooterFontColor>()->SelectedOption->Name(), "Blue");

    struct Stored
    {
        std::string text;
        std::string font;
        std::string background;
    };
    // "Blue,254" has a known name with another value, "Blue" has no value and "Blue,x" has one
    // that is no number. "Dark,Blue,128" is not selected again either, although 128 is 0x000080,
    // the value stored for that name. Only black with 0 matches in both parts.
    for (const Stored& stored :
         {Stored{"Blue,254", white, white}, Stored{"Dark,Blue,128", white, white},
          Stored{"Blue", white, white}, Stored{"Blue,x", white, white}, Stored{black + ",0", black, black}}) {
        SCOPED_TRACE(stored.text);
        for (const char* keyword : {"PageFontColor", "PageBackgroudColor"}) {
            // The text is put straight into the ticket, past the models, so that texts no model
            // would write can be tried as well.
            PrintTicket::GetInstance().SetParameterInitializer(keyword, QvpskNamespace(),
                                                               CF::Utf16Base64(stored.text));
        }
        // Initialising again is what makes the boxes read the text just stored.
        EXPECT_EQ(Init<HeaderFooterFontColor>()->SelectedOption->Name(), stored.font);
        EXPECT_EQ(Init<HeaderFooterBackgroudColor>()->SelectedOption->Name(), stored.background);
    }
}

// The colour boxes are for colour printers; the background colour is usable
// only on an opaque background, and the darkness takes its place on a
// monochrome printer.
TEST_F(HeaderFooterModelsTest, ColourAndDarknessBoxesFollowThePrinterAndTheBackground)
{
    WriteColours({Colour("", 0xFFFFFF, "White"), Colour("Blue", 255)});
    for (const bool colour : {true, false}) {
        SCOPED_TRACE(colour ? "colour printer" : "monochrome printer");
        // The recording views of one pass end with it, so the models that were given them are
        // dropped before the next printer is opened.
        ServiceLocator::Reset();
        Open("US", colour);
        RecordingViewModel fontView, backgroundView, darknessView, previewView;
        Init<OutputColor>();
        Init<UserDefinedColor>();
        auto* background = Init<HeaderFooterBackground>();
        auto* font = Init<HeaderFooterFontColor>(&fontView);
        auto* backgroundColor = Init<HeaderFooterBackgroudColor>(&backgroundView);
        auto* darkness = Init<HeaderFooterDarkness>(&darknessView);
        auto* preview = Init<HeaderFooterPreviewText>(&previewView);
        ASSERT_TRUE(darkness->SupportFeature);
        // The dependencies are set only after every model is initialised, since a change in one of
        // them, such as the background, has to reach the others.
        for (auto* model :
             std::initializer_list<Base::Model::IModel*>{background, font, backgroundColor, darkness}) {
            model->SetDependFunc();
        }
        EXPECT_EQ(fontView.IsVisible, colour);
        EXPECT_EQ(backgroundView.IsVisible, colour);
        EXPECT_EQ(darknessView.IsVisible, !colour);

        background->SetOption(std::string("Transparent"));
        EXPECT_EQ(backgroundView.ButtonIsEnabled, false);
        EXPECT_EQ(backgroundView.IsEnabled, false);
        // On a colour printer the darkness box is hidden and its enabled state is never reported,
        // hence the empty optional. On a monochrome printer it is told false for a transparent
        // background and true for an opaque one.
        EXPECT_EQ(darknessView.IsEnabled, colour ? std::nullopt : std::optional<bool>(false));
        // A transparent background is shown as white in the sample, whatever colour is selected.
        EXPECT_EQ(previewView.BackgroundColor, 0xFFFFFF);

        background->SetOption(std::string("Opaque"));
        EXPECT_EQ(backgroundView.ButtonIsEnabled, true);
        EXPECT_EQ(backgroundView.IsEnabled, true);
        EXPECT_EQ(darknessView.IsEnabled, colour ? std::nullopt : std::optional<bool>(true));
        if (colour) {
            // A real colour is shown at full strength, so the sample gets 255 for blue together
            // with a darkness of 100.
            backgroundColor->SetOption(std::string("Blue"));
            EXPECT_EQ(previewView.BackgroundColor, 255);
            EXPECT_EQ(previewView.BackgroundDarkness, 100);
        } else {
            // Without colour the background is black thinned by the darkness: the colour sent is 0
            // and the typed 50 goes along with it.
            darkness->ChangeText("50");
            EXPECT_EQ(previewView.BackgroundColor, 0);
            EXPECT_EQ(previewView.BackgroundDarkness, 50);
        }
        (void)preview;
    }
}

// The sample names only the parts that print: a part on its none option drops
// out, and the sample size is 0.8 of the point size.
TEST_F(HeaderFooterModelsTest, PreviewNamesThePartsThatPrint)
{
    Open("US");
    RecordingViewModel previewView;
    auto* date = Init<DateFormat>();
    auto* time = Init<TimeFormat>();
    auto* idPrint = Init<IDPrint>();
    auto* size = Init<HeaderFooterFontSize>();
    auto* preview = Init<HeaderFooterPreviewText>(&previewView);
    struct Row
    {
        bool date, time;
        const char* id;
        const char* text;
    };
    // The rows drop the parts one at a time and then all together. A dropped part takes its blank
    // with it, so "[Time] [ID]" has none in front, and with no part left the text is empty.
    for (const Row& row :
         {Row{true, true, "UserName", "[Date] [Time] [ID]"}, Row{true, true, "None", "[Date] [Time]"},
          Row{false, true, "UserName", "[Time] [ID]"}, Row{true, false, "Custom", "[Date] [ID]"},
          Row{false, false, "None", ""}}) {
        // The first option of each list is a real format and the last is the none option, so the
        // row's flag picks a part that prints or one that does not.
        date->SetOption(row.date ? date->Options().front() : date->Options().back());
        time->SetOption(row.time ? time->Options().front() : time->Options().back());
        idPrint->SetOption(std::string(row.id));
        // The text must be returned to the caller and also reach the view, so both are compared.
        EXPECT_EQ(preview->ChangePreviewText(), row.text);
        EXPECT_EQ(previewView.Text, row.text);
    }
    // Twelve points are shown at 9.6. The new size reaches the preview through the font size
    // model, without a call on the preview itself.
    size->SetOption(std::string("Size12"));
    EXPECT_DOUBLE_EQ(previewView.FontSize, 12 * 0.8);
}

// The font list shows each family under its name in the display region's
// language, sorted by that name; a list made for another region is made again;
// the default is the region's default font, else "Arial".
TEST_F(HeaderFooterModelsTest, FontListFollowsTheDisplayRegion)
{
    Open("US");
    // The region is changed before the font model is initialised, since the list is made at that
    // point.
    displayRegion = "CN";
    auto* font = Init<HeaderFooterFontName>();
    const auto shown = DisplayNames(*font);
    // The same font has two names: the list shows the Chinese one, while it is still found by its
    // English key.
    EXPECT_NE(std::find(shown.begin(), shown.end(), "文泉驿微米黑"), shown.end());
    EXPECT_TRUE(font->FindOption("WenQuanYi Micro Hei").has_value());
    // The order is checked with the culture's comparison, because plain byte order would sort
    // Chinese and Latin names differently.
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end(), [](const auto& a, const auto& b) {
        return Platform::Text::CompareCulture(a, b) < 0;
    }));
    EXPECT_EQ(font->DefaultOption, "Arial") << "宋体 is not installed";

    // A list made for Japan that holds the Japanese default font.
    Tasks::Shared::FontNameYamlFile japanese;
    // The stored region equals the display region set below, so the list is taken from the file as
    // it stands, MS Gothic included. The test catalogue has no such font, as the rebuilt list
    // shows further down.
    japanese.OsRegion = "JP";
    japanese.FontName =
        Tasks::Shared::YamlStringMap{{"DejaVu Sans", "DejaVu Sans"}, {"MS Gothic", "ＭＳ ゴシック"}};
    YamlFileUiUtil::SaveYamlContentFromPath(YamlPath("FontNameYamlFile.yml"), japanese);
    displayRegion = "JP";
    font = Init<HeaderFooterFontName>();
    EXPECT_EQ(font->DefaultOption, "MS Gothic");
    ASSERT_TRUE(font->SelectedOption);
    EXPECT_EQ(font->SelectedOption->Name(), "MS Gothic");

    // The same list is made again for another region: no Japanese default there.
    displayRegion = "KR";
    font = Init<HeaderFooterFontName>();
    EXPECT_FALSE(font->FindOption("MS Gothic").has_value());
    EXPECT_EQ(font->DefaultOption, "Arial");
    const auto file = YamlFileUiUtil::GetYamlContentFromPath<Tasks::Shared::FontNameYamlFile>(
        YamlPath("FontNameYamlFile.yml"));
    ASSERT_TRUE(file);
    // The rebuilt list has replaced the Japanese one on disk as well, marked with the new region,
    // so it can be used as it is the next time.
    EXPECT_EQ(file->OsRegion, "KR");

    // The chosen font is written as its key, as the job side reads it.
    font->SetOption(std::string("DejaVu Serif"));
    auto job = JobTicket();
    EXPECT_EQ(Tasks::CustomFunctions::HeaderFooter("US", &CF::FixedMoment).GetFontFamilyName(job),
              "DejaVu Serif");
}

// The stored colours keep their slots: a colour added after a deletion takes
// the deleted one's place, in the working copy and in the saved file.
TEST_F(HeaderFooterModelsTest, ColourFileKeepsSlotOrder)
{
    WriteColours({Colour("", 0xFFFFFF, "White"), Colour("Red", 0xFF0000), Colour("Green", 0x00FF00),
                  Colour("Blue", 0x0000FF)});
    Open("US");
    RecordingViewModel colourView;
    auto* colours = Init<UserDefinedColor>(&colourView);
    ASSERT_EQ(colours->GetOptionsNum(), 4);
    // The keys come in slot order, so ids[1] is Red and ids[2] is Green.
    const auto ids = UserDefinedColor::SaveUserDefinedColor().Keys();
    // False removes the colour with that ID and true adds one. Red is removed before Green, and
    // that order decides which slot is filled first later on.
    colours->AddDeleteUserDefinedColorList(ids[1], false, KindCustomDefinedColorList::Save, {});
    colours->AddDeleteUserDefinedColorList(ids[2], false, KindCustomDefinedColorList::Save, {});
    auto cyan = Colour("Cyan", 0x00FFFF);
    // A new colour needs its ID before it is added, because the working copy finds its entries by
    // ID and not by name.
    cyan.ID = UserDefinedColor::NewColorId();
    colours->AddDeleteUserDefinedColorList(cyan.ID, true, KindCustomDefinedColorList::Save, cyan);
    auto magenta = Colour("Magenta", 0xFF00FF);
    magenta.ID = UserDefinedColor::NewColorId();
    colours->AddDeleteUserDefinedColorList(magenta.ID, true, KindCustomDefinedColorList::Save, magenta);
    // Adding and removing touch only the working copy, so it now differs from the base copy. After
    // the save below the two have to be equal again.
    EXPECT_TRUE(UserDefinedColor::IsModify(UserDefinedColor::SaveUserDefinedColor(),
                                           UserDefinedColor::BaseUserDefinedColor()));
    UserDefinedColor::SaveUserDefinedColorFile();
    const std::string white = HeaderFooterBackgroudColor::GetWhiteName();
    // Freed slots are reused last in, first out: White, empty, empty, Blue becomes White, empty,
    // Cyan, Blue and then White, Magenta, Cyan, Blue. White was written without a name and is
    // saved with its translated one.
    EXPECT_EQ(StoredColourNames(), (std::vector<std::string>{white, "Magenta", "Cyan", "Blue"}))
        << "Cyan takes the slot Green left last, Magenta the one Red left before";
    EXPECT_FALSE(UserDefinedColor::IsModify(UserDefinedColor::SaveUserDefinedColor(),
                                            UserDefinedColor::BaseUserDefinedColor()));
}

// A damaged colour file is read as no colours (nothing crashes, nothing is
// selectable), and the next save writes a whole file.
TEST_F(HeaderFooterModelsTest, DamagedColourFileReadsAsEmptyAndIsSavedWhole)
{
    // The bracket is never closed, so the text is not valid YAML and no entry can be taken from
    // it.
    Testing::WriteFile(YamlPath("UserDefinedColorYamlFile.yml"),
                       "Colors:\n  - ColorName: [unclosed\n\t: :\n");
    Open("US");
    RecordingViewModel colourView;
    auto* colours = Init<UserDefinedColor>(&colourView);
    auto* font = Init<HeaderFooterFontColor>();
    EXPECT_EQ(colours->GetOptionsNum(), 0);
    EXPECT_FALSE(colours->SelectedOption);
    EXPECT_FALSE(font->SelectedOption);
    // With nothing to select the index is -1, so a caller must check it before using it as a
    // position.
    EXPECT_EQ(colours->SelectedIndex(), -1);

    auto mint = Colour("Mint", 0x98FF98);
    mint.ID = UserDefinedColor::NewColorId();
    colours->AddDeleteUserDefinedColorList(mint.ID, true, KindCustomDefinedColorList::Save, mint);
    UserDefinedColor::SaveUserDefinedColorFile();
    // The save writes just the colour added since; the samples are not put back into the list.
    EXPECT_EQ(StoredColourNames(), std::vector<std::string>{"Mint"});
    EXPECT_EQ(Init<HeaderFooterFontColor>()->SelectedOption->Name(), "Mint");
}

// Renaming a colour: the working copy stores the name without its blanks while
// the box shows what was typed; a name another colour bears is refused; the
// samples cannot be renamed or deleted.
TEST_F(HeaderFooterModelsTest, ColourTitleRenamesTheWorkingCopy)
{
    WriteColours({Colour("", 0xFFFFFF, "White"), Colour("Red", 0xFF0000), Colour("Blue", 0x0000FF)});
    Open("US");
    RecordingViewModel colourView, titleView;
    auto* colours = Init<UserDefinedColor>(&colourView);
    auto* title = Init<UserDefinedColorTitle>(&titleView);
    ASSERT_TRUE(title->SupportFeature);
    // White is a sample, so selecting it locks both the delete button and the title box, while its
    // colour is still shown.
    colours->SetOption(colours->Options()[0]);
    EXPECT_EQ(colourView.DeleteButtonIsEnabled, false);
    EXPECT_EQ(titleView.IsEnabled, false);
    EXPECT_EQ(colourView.ShownColor, 0xFFFFFF);

    colours->SetOption(std::string("Red"));
    EXPECT_EQ(colourView.DeleteButtonIsEnabled, true);
    EXPECT_EQ(titleView.IsEnabled, true);
    // The ID is kept because the name is about to change; it remains the way to the same entry
    // through all the renames below.
    const std::int32_t red = colours->SelectedOption->ID;

    title->ChangingText("  Crimson  ");
    // The answer comes as std::any, so the cast must name the exact type stored, a string for the
    // name and a 32-bit integer for the change flag; another type would throw.
    EXPECT_EQ(std::any_cast<std::string>(colours->GetUserDefinedColorInfo(
                  CustomDefinedColorInfo::ColorName, red, KindCustomDefinedColorList::Save)),
              "Crimson");
    EXPECT_EQ(titleView.Value, "  Crimson  ");
    EXPECT_EQ(std::any_cast<std::int32_t>(colours->GetUserDefinedColorInfo(
                  CustomDefinedColorInfo::IsChange, red, KindCustomDefinedColorList::Save)),
              1);
    EXPECT_EQ(colours->Options()[1].Name(), "Crimson");
    // The blanks are taken off before the comparison, so "  Blue " counts as the name of the
    // existing Blue.
    EXPECT_TRUE(title->IsInvalidInput("  Blue "));
    EXPECT_EQ(title->ErrorType, Base::Model::ErrorType::AlreadyExist);

    // The change flag compares with the stored name and does not count edits, so typing the old
    // name again clears it.
    title->ChangingText("Red");
    EXPECT_EQ(std::any_cast<std::int32_t>(colours->GetUserDefinedColorInfo(
                  CustomDefinedColorInfo::IsChange, red, KindCustomDefinedColorList::Save)),
              0);
    // While the user is typing, a name already in use still goes into the working copy; the check
    // before saving is what reports it.
    title->ChangingText("Blue");
    EXPECT_EQ(colours->CheckSaveCustomDefinedColorValid(), false) << "two colours named Blue";
    title->ChangingText("Red");
    title->ChangeText("Red");
    EXPECT_EQ(colours->CheckSaveCustomDefinedColorValid(), true);
}

// A merge after a print profile was applied writes the header's fonts, colours,
// custom name and darkness again from the models, whatever the ticket held; a
// merge without a profile leaves them as they are.
TEST_F(HeaderFooterModelsTest, ProfileMergeWritesTheHeaderParametersFromTheModels)
{
    WriteColours({Colour("", 0xFFFFFF, "White"), Colour("Blue", 255), Colour("Red", 0xFF0000)});
    Open("US");
    Init<UserDefinedColor>();
    auto* fontName = Init<HeaderFooterFontName>();
    auto* font = Init<HeaderFooterFontColor>();
    auto* background = Init<HeaderFooterBackgroudColor>();
    auto* name = Init<IDPrintCustomName>();
    auto* darkness = Init<HeaderFooterDarkness>();
    // Every model gets a value of its own, so each parameter checked below can be traced back to
    // one model.
    fontName->SetOption(std::string("DejaVu Sans Mono"));
    font->SetOption(std::string("Blue"));
    background->SetOption(std::string("Red"));
    name->ChangeText("Kasumi");
    darkness->ChangeText("30");

    auto& ticket = PrintTicket::GetInstance();
    for (const bool profile : {false, true}) {
        SCOPED_TRACE(profile ? "after a profile" : "without a profile");
        for (const char* keyword :
             {"PageFontName", "PageFontColor", "PageBackgroudColor", "PageIDPrintCustomName"}) {
            // Writing past the models makes the ticket disagree with them, so the result shows
            // which side the merge trusted. This is done anew in each pass, since a merge may have
            // replaced the values.
            ticket.SetParameterInitializer(keyword, QvpskNamespace(), std::string("stale"));
        }
        // The darkness parameter is a number and not a text, so its outdated value is written as
        // an integer of a fixed width.
        ticket.SetParameterInitializer("PageDarkness", QvpskNamespace(), std::int32_t{5});
        ticket.IsProfileMerge = profile;
        Testing::ManualScheduler scheduler;
        auto merge = ticket.MergePrintTicketAsync(scheduler);
        // The queued work is run by hand before the result is asked for, so the merge finishes
        // within the test and needs no other thread.
        scheduler.RunAll();
        merge.Get();
        // The merge clears the flag itself, so one applied profile leads to one rewriting and the
        // next plain merge leaves the ticket's values alone.
        EXPECT_FALSE(ticket.IsProfileMerge);
        // One expectation serves both passes: the model's value after a profile, the outdated text
        // without one.
        const auto expect = [&](const char* keyword, const std::string& written) {
            EXPECT_EQ(ParameterText(keyword), profile ? written : std::string("stale")) << keyword;
        };
        expect("PageFontName", "DejaVu Sans Mono");
        expect("PageFontColor", CF::Utf16Base64("Blue,255"));
        // Red is 0xFF0000, which is 16711680 in the decimal form the ticket uses.
        expect("PageBackgroudColor", CF::Utf16Base64("Red,16711680"));
        expect("PageIDPrintCustomName", CF::Utf16Base64("Kasumi"));
        EXPECT_EQ(ParameterText("PageDarkness"), profile ? "30" : "5");
    }
}

} // namespace
} // namespace Lumetra::Models
