/*
 * Drives number boxes, selection lists, a check box, radio buttons and a PIN box through their
 * view models, as key presses and page events would, and checks the effect in the box, the print
 * ticket and the message bus. The usual path is: build a view model, call NoticeOnNavigatedTo, act
 * on it or on the model from Model<T>(), then read the ticket back. The ticket, messenger, number
 * culture and logger are process-wide, so the fixture opens and closes the printer around each
 * test and later steps in a test see what earlier ones wrote. Two further groups check the exact
 * decimal arithmetic and the page's Default button.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Lumetra/Base/BaseControlUtil.h"
#include "Lumetra/Base/ViewModel/DefaultButtonRule.h"
#include "Lumetra/Doubles/ControlFixtures.h"
#include "Lumetra/Doubles/FixtureViewModels.h"
#include "Lumetra/Models/Messages.h"
#include "Lumetra/Models/Messenger.h"
#include "Lumetra/Models/NumberEntryText.h"
#include "Platform/Printing/PrintTicketFeature.h"
#include "Platform/Printing/PrintTicketOption.h"
#include "Platform/Printing/PrintTicketParameterInitializer.h"
#include "Platform/Printing/PrintTicketValue.h"
#include "Tasks/Shared/DebugUtil.h"
#include "Tasks/Shared/ScopedDataHome.h"

namespace Lumetra::Testing {
namespace {

using namespace Controls;
using Base::ViewModel::VirtualKey;

// What the controls tell the rest of the window over the message bus.
struct BusRecorder
{
    BusRecorder()
    {
        // The three callbacks capture this as a raw pointer and append in order of arrival, so the
        // recorder must stay at the address where it was built. Tests declare it before the view
        // models so that it outlives them.
        auto& bus = Models::Messenger::GetInstance();
        bus.Register<Models::InformationAreaFeatureOptionUpdate>(
            this, std::function<void(const Models::InformationAreaFeatureOptionUpdate&)>(
                      [this](const auto& message) { Information.push_back(message.FeatureNodeName); }));
        bus.Register<Models::PrintProfileFeatureOptionUpdate>(
            this, std::function<void(const Models::PrintProfileFeatureOptionUpdate&)>(
                      [this](const auto& message) { Profile.push_back(message.FeatureNodeName); }));
        bus.Register<Models::DisableOKApplyButton>(
            this, std::function<void(const Models::DisableOKApplyButton&)>(
                      [this](const auto& message) { Validity.push_back(message.IsValid); }));
    }
    // The returned pointer expires with the recorder, so a holder can test whether the recipient
    // still exists without keeping it alive.
    std::weak_ptr<void> LivenessToken() const { return m_token; }

    std::vector<std::string> Information;
    std::vector<std::string> Profile;
    std::vector<bool> Validity;

private:
    // Declared last and therefore destroyed first: the token has expired before the vectors that
    // the callbacks write to go away.
    std::shared_ptr<void> m_token = std::make_shared<int>(0);
};

// Each test gets a fresh fixture, with the printer opened after the members are built and closed
// before they are destroyed. View models are locals of the test bodies, so they are gone by the
// time TearDown runs.
class ControlModelsTest : public ::testing::Test
{
protected:
    void SetUp() override { printer = ControlPrinter::Open(); }
    void TearDown() override
    {
        // The number culture is process-wide and several tests change it, so it is reset here;
        // otherwise a de-DE row could decide how the next test reads its decimals.
        Base::Model::SetCurrentNumberCulture("");
        ControlPrinter::Close();
    }

    std::optional<std::int32_t> TicketInteger(const std::string& name, const std::string& ns)
    {
        // A missing initializer and one without a value both give nothing, which keeps "not in the
        // ticket" distinct from a stored 0.
        auto initializer = Models::PrintTicket::GetInstance().GetParamInitializer(name, ns);
        if (!initializer || !initializer->Value()) {
            return std::nullopt;
        }
        return initializer->Value()->GetValueAsInteger();
    }
    std::string TicketOption(const std::string& name, const std::string& ns)
    {
        // An absent feature and a feature without a selection both come back as an empty name, so
        // a comparison with a real option name fails instead of dereferencing null.
        auto feature = Models::PrintTicket::GetInstance().GetFeature(name, ns);
        return feature && feature->GetSelectedOption() ? feature->GetSelectedOption()->Name() : std::string();
    }

    ScopedDataHome home;
    std::shared_ptr<ControlPrinter> printer;
};

// The number boxes as the user types: what the box shows after the text is
// committed, and what reaches the ticket (nothing when the text is refused).
TEST_F(ControlModelsTest, TypedAndImportedNumbersReachTheTicketAsTheUnitAndRangeSay)
{
    // Copies is a whole number. The other two kinds share one offset box and one ticket parameter
    // and differ only in the IsInch switch.
    enum class Box
    {
        Copies,
        Millimetres,
        Inches,
    };
    // The route matters for values out of range: typing 60 mm is refused with an error, setting it
    // gives the 50.0 limit, and importing it gives 10.0.
    enum class Way
    {
        Typed,     // every keystroke, then the committed text
        Set,       // SetOption from feature logic or a profile
        Imported,  // SetOption with the import mark
    };
    struct Row
    {
        const char* Case;
        const char* Culture;
        Box Kind;
        Way How;
        std::string Input;
        std::string Shown;
        // Micrometres for the offset box: 12.3 mm is 12300 and 0.50 inch is 0.50 * 25400 = 12700.
        // For copies it is the plain count.
        std::optional<std::int32_t> Ticket;  // nothing: the ticket keeps its value
        bool Error;
    };
    // The copies rows expect valid prefixes in the ticket, but the offset rows do not: typing "60"
    // passes through "6", which is in range, and the ticket must still keep its old value. So the
    // offset is written only on commit. The 32.3 mm row expects 32299, which is what truncating
    // the double product 32.3 * 1000 gives, since it falls just under 32300. Full-width digits are
    // converted, while Arabic-Indic digits are refused and stay on show.
    const Row rows[] = {
        {"full-width digits", "en-US", Box::Copies, Way::Typed, "\xEF\xBC\x91\xEF\xBC\x92", "12", 12, false},
        // Every keystroke in range is written: "100" of "1000", "1" of "1x".
        {"above the maximum", "en-US", Box::Copies, Way::Typed, "1000", "1000", 100, true},
        {"letters", "en-US", Box::Copies, Way::Typed, "1x", "1x", 1, true},
        {"Arabic-Indic digits", "en-US", Box::Copies, Way::Typed, "\xD9\xA1\xD9\xA2", "\xD9\xA1\xD9\xA2", std::nullopt,
         true},
        {"fraction set", "en-US", Box::Copies, Way::Set, "12.9", "12", 12, false},
        {"millimetres cut to one decimal", "en-US", Box::Millimetres, Way::Typed, "12.345", "12.3", 12300, false},
        {"32.3 mm", "en-US", Box::Millimetres, Way::Typed, "32.3", "32.3", 32299, false},
        {"inches cut to two decimals", "en-US", Box::Inches, Way::Typed, "0.505", "0.50", 12700, false},
        {"typed beyond the limit", "en-US", Box::Millimetres, Way::Typed, "60", "60.0", std::nullopt, true},
        {"set beyond the limit", "en-US", Box::Millimetres, Way::Set, "60", "50.0", 50000, false},
        {"set below the limit", "en-US", Box::Millimetres, Way::Set, "-3", "0.0", 0, false},
        {"imported beyond the limit", "en-US", Box::Millimetres, Way::Imported, "60", "10.0", 10000, false},
        {"imported within", "en-US", Box::Millimetres, Way::Imported, "20.5", "20.5", 20500, false},
        {"decimal comma", "de-DE", Box::Millimetres, Way::Typed, "12,345", "12,3", 12300, false},
        {"full-width decimal comma", "de-DE", Box::Millimetres, Way::Typed,
         "\xEF\xBC\x91\xEF\xBC\x92\xEF\xBC\x8C\xEF\xBC\x95", "12,5", 12500, false},
        // Hostile typing: the value, or a refusal that leaves the ticket alone.
        {"0. and 64 zeros", "en-US", Box::Millimetres, Way::Typed, "0." + std::string(64, '0'), "0.0", 0, false},
        {"zeros past every decimal", "de-DE", Box::Inches, Way::Typed, "1,5" + std::string(40, '0'), "1,50", 38100,
         false},
        {"40 digits", "en-US", Box::Millimetres, Way::Typed, std::string(40, '9'), std::string(40, '9'), std::nullopt,
         true},
        {"a digit past the 18th decimal", "en-US", Box::Millimetres, Way::Typed, "0." + std::string(18, '0') + "5",
         "0." + std::string(18, '0') + "5", std::nullopt, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Case);
        Base::Model::SetCurrentNumberCulture(row.Culture);
        CopiesViewModel copies;
        OffsetViewModel offset;
        // The unit is chosen before navigation, so the box is set up with the decimals and limits
        // of the row's unit.
        Model<OffsetModel>()->IsInch = row.Kind == Box::Inches;
        copies.NoticeOnNavigatedTo();
        offset.NoticeOnNavigatedTo();
        const bool isCopies = row.Kind == Box::Copies;
        const std::string param = isCopies ? "JobCopiesAllDocuments" : "JobDuplexBookletOffset";
        const std::string ns = isCopies ? Psk() : Qvpsk();
        // Read after navigation and before any input. Rows share one ticket, so a refused input is
        // compared with whatever the preceding rows left there, not with a fixed number.
        const auto before = TicketInteger(param, ns);
        if (row.How == Way::Typed) {
            std::string typed;
            // Keystroke by keystroke (code point by code point), then the commit.
            for (std::size_t i = 0; i < row.Input.size();) {
                std::size_t length = 1;
                // UTF-8 continuation bytes have the bit pattern 10xxxxxx, so masking with 0xC0
                // leaves 0x80. The full-width digit EF BC 91 is thus added as one three-byte step,
                // and the box never receives half a character.
                while (i + length < row.Input.size() && (row.Input[i + length] & 0xC0) == 0x80) {
                    ++length;
                }
                typed += row.Input.substr(i, length);
                i += length;
                // Each step passes the whole text so far, not just the new character: "1000"
                // arrives as "1", "10", "100" and "1000".
                isCopies ? copies.NoticeValueChangingFromUI(typed) : offset.NoticeValueChangingFromUI(typed);
            }
            isCopies ? copies.NoticeValueChangedFromUI(typed, typed) : offset.NoticeValueChangedFromUI(typed, typed);
        } else {
            // The import mark is a suffix on the text itself, so "60" becomes "60_import" and goes
            // through the same SetOption as an ordinary value.
            const std::string value = row.How == Way::Imported ? row.Input + "_import" : row.Input;
            if (isCopies) {
                // This uses the floating-point overload of SetOption, which is how 12.9 reaches a
                // box that holds whole numbers; the expected result is 12, cut and not rounded to
                // 13.
                Model<CopiesModel>()->SetOption(std::stod(value));
            } else {
                Model<OffsetModel>()->SetOption(value);
            }
        }
        const auto after = TicketInteger(param, ns);
        if (isCopies) {
            EXPECT_EQ(copies.Value().toStdString(), row.Shown);
            EXPECT_EQ(copies.IsErrorValue(), row.Error);
        } else {
            EXPECT_EQ(offset.Value().toStdString(), row.Shown);
            EXPECT_EQ(offset.IsErrorValue(), row.Error);
        }
        // A row without a ticket value demands that the ticket is unchanged, which is stricter
        // than skipping the check.
        EXPECT_EQ(after, row.Ticket ? row.Ticket : before);
    }
}

// Exact decimals from any text in the four number formats: a value that reads
// back from its own text, or nothing; and the operations of the boxes on any
// decimal, the scale far past what a text can give included.
TEST_F(ControlModelsTest, AnyTypedNumberIsAnExactDecimalOrRefused)
{
    using Base::Model::Decimal;
    struct Row
    {
        const char* Culture;
        std::string Text;
        std::optional<std::string> Plain;  // FormatPlain of the value; nothing: refused
    };
    // The limit is 18 digits on either side of the separator, counted without padding zeros: 80
    // zeros and a 7 read as 7, and zeros after 12.5 are dropped. The 19-digit 1234567890123456789
    // is refused although it would fit in 64 bits. A negative zero reads as plain 0, a trailing
    // minus is accepted for de-CH, and a second decimal separator is refused.
    const Row rows[] = {
        {"en-US", "0." + std::string(64, '0'), "0"},
        {"en-US", "-0." + std::string(300, '0'), "0"},
        {"en-US", "12.5" + std::string(100, '0'), "12.5"},
        {"de-DE", "1.234,5", "1234,5"},
        {"fr-FR", "1 234,5", "1234,5"},
        {"de-CH", "1'234.56-", "-1234.56"},
        {"en-US", "999999999999999999", "999999999999999999"},
        {"en-US", "0.000000000000000001", "0.000000000000000001"},
        {"en-US", "0.0000000000000000001", std::nullopt},
        {"en-US", "1234567890123456789", std::nullopt},
        {"en-US", std::string(39, '9'), std::nullopt},
        {"en-US", std::string(400, '9') + ".5", std::nullopt},
        {"en-US", std::string(80, '0') + "7", "7"},
        {"de-DE", "1,2,3", std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Text.substr(0, 40));
        Base::Model::SetCurrentNumberCulture(row.Culture);
        const auto value = Base::Model::ParseDecimal(row.Text);
        // An assertion, not an expectation, because the block below dereferences both optionals
        // and relies on them being present together.
        ASSERT_EQ(value.has_value(), row.Plain.has_value());
        if (value) {
            EXPECT_EQ(Base::Model::FormatPlain(*value), *row.Plain);
            // The round trip has to run under the row's own culture, since the plain text uses its
            // decimal separator: "1234,5" reads back as the same value only while de-DE or fr-FR
            // is set.
            EXPECT_EQ(Base::Model::ParseDecimal(*row.Plain), value);
        }
    }

    struct Operation
    {
        const char* Case;
        // A mantissa followed by a decimal scale: {25, 40} is 25 * 10^-40, and the negative scale
        // in {3, -2} makes 300.
        Decimal Value;
        Decimal Truncated;  // to one decimal
        // The first argument is the number of steps per unit and the second the direction, so (10,
        // 1) moves up by 0.1: 300 becomes 300.1, written {3001, 1}.
        Decimal Up;         // FloorStep(10, 1)
        Decimal Down;       // FloorStep(10, -1)
    };
    // The two largest-mantissa rows cover steps that do not fit in 64 bits. INT64_MAX plus 0.1
    // would need a mantissa ten times as large, so the value stays as it is. With one decimal, the
    // next mantissa would be INT64_MAX + 1, so the expected result falls back to the whole number
    // INT64_MAX / 10.
    const Operation operations[] = {
        {"scale 64", {1, 64}, {0, 0}, {1, 1}, {-1, 1}},
        {"scale 40", {25, 40}, {0, 0}, {1, 1}, {-1, 1}},
        // Cut toward zero to 18 decimals first: -0.0000000000000000005 steps as 0.
        {"scale 19", {-5, 19}, {0, 0}, {1, 1}, {-1, 1}},
        {"negative scale", {3, -2}, {300, 0}, {3001, 1}, {2999, 1}},
        {"largest mantissa", {INT64_MAX, 0}, {INT64_MAX, 0}, {INT64_MAX, 0}, {INT64_MAX - 1, 0}},
        {"largest mantissa, one decimal", {INT64_MAX, 1}, {INT64_MAX, 1}, {INT64_MAX / 10, 0},
         {INT64_MAX - 1, 1}},
    };
    for (const Operation& op : operations) {
        SCOPED_TRACE(op.Case);
        EXPECT_EQ(op.Value.Truncate(1), op.Truncated);
        EXPECT_EQ(op.Value.FloorStep(10, 1), op.Up);
        EXPECT_EQ(op.Value.FloorStep(10, -1), op.Down);
        EXPECT_EQ(op.Value.Compare(op.Value), 0);
    }
    // The extra parentheses are required: the preprocessor does not treat braces as grouping, so
    // the comma inside Decimal{1, 18} would otherwise split the macro's arguments.
    EXPECT_LT((Decimal{1, 18}), (Decimal{1, 17}));
    EXPECT_EQ((Decimal{7, 64}).Compare(Decimal{0, 0}), 0);  // past 18 decimals nothing is kept
    Base::Model::SetCurrentNumberCulture("en-US");
    // Asking for 80 decimals still gives 18, so the length of the text is bounded by the kept
    // precision and not by the caller's request.
    EXPECT_EQ(Base::Model::FormatFixed(Decimal{5, 64}, 80), "0." + std::string(18, '0'));
}

TEST_F(ControlModelsTest, TicketMicrometresShowInTheUserUnit)
{
    struct Row
    {
        std::string Ticket;
        bool Inch;
        std::string Shown;
    };
    // The two units round differently. One micrometre is about 0.00004 inch and must show as 0.01,
    // so inches round up and a small offset does not look like zero. Millimetres go to the nearest
    // tenth: 0.001 shows as 0.0 and 12.399 as 12.4.
    const Row rows[] = {{"1", true, "0.01"},      {"1", false, "0.0"},      {"12700", true, "0.50"},
                        {"215900", true, "8.50"}, {"12399", false, "12.4"}, {"0", true, "0.00"}};
    OffsetModel& model = *Model<OffsetModel>();
    for (const auto& row : rows) {
        model.IsInch = row.Inch;
        EXPECT_EQ(Base::Model::FormatFixed(model.GetDispValueFromPrintTicketValue(row.Ticket), row.Inch ? 2 : 1),
                  row.Shown)
            << row.Ticket;
    }
    // 8.505 typed in inches commits 8.50, 215900 micrometres (beyond this fixture's
    // range, so the conversion alone).
    model.IsInch = true;
    EXPECT_EQ(model.GetPrintTicketValueFromDispValue("8.50"), 215900);
    // 8.505 has to be cut to 8.50. Rounding it to 8.51 would give 216154 micrometres instead of
    // the 215900 checked above.
    EXPECT_EQ(Base::Model::FormatFixed(*model.RowndDownValue(*Base::Model::ParseDecimal("8.505"), true), 2), "8.50");
}

TEST_F(ControlModelsTest, SpinButtonsStopAtTheLimitsAndBringAnOutOfRangeTextBack)
{
    CopiesViewModel copies;
    copies.NoticeOnNavigatedTo();
    Model<CopiesModel>()->SetOption(std::string("999"));
    // The value was set on the model directly, so the view model is told to take it over before
    // its button state is read.
    copies.ChangeOptionNoticeFromModel();
    EXPECT_FALSE(copies.IsUpSpinButtonEnabled());
    copies.NoticeTextBoxKeyDown(VirtualKey::Up);
    EXPECT_EQ(TicketInteger("JobCopiesAllDocuments", Psk()), 999);

    // A number past every integer type, then Up and Down.
    copies.NoticeValueChangedFromUI(std::string("99999999999999999999999"), "99999999999999999999999");
    // The text has too many digits to be read as a decimal, so there is no number to step from. Up
    // leaves it standing, and Down replaces it with the maximum, 999.
    copies.NoticeTextBoxKeyDown(VirtualKey::Up);
    EXPECT_EQ(copies.Value(), "99999999999999999999999");
    copies.NoticeTextBoxKeyDown(VirtualKey::Down);
    EXPECT_EQ(copies.Value(), "999");

    copies.NoticeValueChangedFromUI(std::string("1200"), "1200");
    EXPECT_TRUE(copies.IsErrorValue());
    // Down must stay enabled for a number above the maximum, because it is the way back into
    // range. From 1200 it lands on 999, not on 1199.
    EXPECT_TRUE(copies.IsDownSpinButtonEnabled());
    copies.NoticeTextBoxKeyDown(VirtualKey::Down);
    EXPECT_EQ(copies.Value(), "999");
    EXPECT_FALSE(copies.IsErrorValue());

    OffsetViewModel offset;
    offset.NoticeOnNavigatedTo();
    // The commit cuts 49.95 to 49.9, and one step of 0.1 then reaches the 50.0 limit exactly. The
    // second click has to leave the ticket at 50000.
    offset.NoticeValueChangedFromUI(std::string("49.95"), "49.95");
    offset.UpSpinButtonClick();
    EXPECT_EQ(offset.Value(), "50.0");
    EXPECT_FALSE(offset.IsUpSpinButtonEnabled());
    offset.UpSpinButtonClick();
    EXPECT_EQ(TicketInteger("JobDuplexBookletOffset", Qvpsk()), 50000);
}

TEST_F(ControlModelsTest, InvalidTextBlocksOkUntilAValidOneOrTheControlIsHidden)
{
    BusRecorder bus;
    CopiesViewModel copies;
    copies.NoticeOnNavigatedTo();
    // Messages sent while navigating are dropped, so the checks below see only what the typed text
    // causes.
    bus.Validity.clear();
    copies.NoticeValueChangedFromUI(std::string("0"), "0");
    // Guards the call to back() on the next line, which is undefined for an empty vector.
    ASSERT_FALSE(bus.Validity.empty());
    EXPECT_FALSE(bus.Validity.back());
    copies.NoticeValueChangedFromUI(std::string("5"), "5");
    EXPECT_TRUE(bus.Validity.back());
    EXPECT_EQ(TicketInteger("JobCopiesAllDocuments", Psk()), 5);

    // OK falls back to the last accepted value.
    copies.NoticeValueChangedFromUI(std::string("-"), "-");
    copies.ChangeRegistedValue();
    EXPECT_EQ(copies.Value(), "5");
    EXPECT_FALSE(copies.IsErrorValue());
}

TEST_F(ControlModelsTest, SelectionListsDropRepeatedNamesAndHideSingleOptions)
{
    NUpViewModel nup;
    BorderlessViewModel borderless;
    OutputColorViewModel color;
    nup.NoticeOnNavigatedTo();
    borderless.NoticeOnNavigatedTo();
    color.NoticeOnNavigatedTo();

    // Each name appears once, in list order, and the row count of the Qt model must agree with it,
    // because a selected index is used for both.
    EXPECT_EQ(Model<NUpModel>()->GetOptionNames(), (std::vector<std::string>{"Normal", "2in1", "4in1"}));
    EXPECT_EQ(nup.OptionsModel()->rowCount(), 3);
    EXPECT_TRUE(nup.IsVisible());
    EXPECT_FALSE(borderless.IsVisible());
    EXPECT_FALSE(borderless.IsEnable());
    // The ticket's selection and the printer's default (from its capabilities).
    EXPECT_EQ(color.SelectedIndex(), 2);
    EXPECT_EQ(Model<OutputColorModel>()->GetDefaultOptionName(), "Color");

    // A feature the ticket lacks: hidden, index 0, Default writes nothing.
    class MissingModel : public Base::Model::BaseComboBoxModel
    {
    public:
        std::string GetFeatureName() override { return "PageMediaType"; }
        std::string GetXmlNamespace() override { return Psk(); }
        void SetDependFunc() override {}
    } missing;
    // Initialised without a view model and for a feature the ticket does not have. The last call
    // passes if it returns without throwing or crashing.
    missing.InitModel(nullptr);
    EXPECT_FALSE(missing.GetSupportFeature());
    EXPECT_EQ(missing.SelectedIndex(), 0);
    missing.SetDefaultOption();
}

TEST_F(ControlModelsTest, AChoiceGoesThroughTheCheckerToTheTicketAndTheBus)
{
    BusRecorder bus;
    OutputColorViewModel color;
    MirrorViewModel mirror;
    OrientationViewModel orientation;
    color.NoticeOnNavigatedTo();
    mirror.NoticeOnNavigatedTo();
    orientation.NoticeOnNavigatedTo();
    // Cleared after all three controls have navigated, so the exact message list compared below
    // starts from an empty record.
    bus.Information.clear();
    bus.Profile.clear();

    // Down at the last option is consumed without a change.
    color.NoticeComboBoxKeyDown(VirtualKey::Down);
    EXPECT_EQ(color.SelectedIndex(), 2);
    EXPECT_TRUE(bus.Information.empty());
    color.NoticeComboBoxKeyDown(VirtualKey::Up);
    EXPECT_EQ(color.SelectedIndex(), 1);
    EXPECT_EQ(TicketOption("PageOutputColor", Psk()), "Grayscale");
    EXPECT_TRUE(color.IsEnable());
    // The list is compared whole, so both the number of messages and the feature they name are
    // fixed: two for this one change.
    EXPECT_EQ(bus.Profile, (std::vector<std::string>{"PageOutputColor", "PageOutputColor"}));

    // A refused index is remembered and the model's index comes back.
    color.SetSelectedIndex(7);
    color.OptionSelectedChanged();
    EXPECT_EQ(color.SelectedIndex(), 1);

    // Space toggles the check box once.
    mirror.NoticeCheckBoxKeyDown();
    EXPECT_TRUE(mirror.IsChecked());
    EXPECT_EQ(TicketOption("PageMirrorImage", Qvpsk()), "MirrorImageWidth");
    mirror.CheckBoxClicked();  // the same state again: nothing
    EXPECT_EQ(TicketOption("PageMirrorImage", Qvpsk()), "MirrorImageWidth");

    orientation.RadioButtonSelectedChanged(std::string("Landscape"));
    EXPECT_EQ(TicketOption("PageOrientation", Psk()), "Landscape");
    EXPECT_TRUE(orientation.RadioButtonCheckedCommand()->CanExecute(QString("Portrait")));

    // Default puts every control back to the printer's defaults.
    FixturePageViewModel page;
    // The page holds plain pointers to the controls, so they must outlive it; declaring the page
    // after them ensures that.
    page.ControlInterfaces = {&color, &mirror, &orientation};
    page.DefaultButtonClick();
    EXPECT_EQ(TicketOption("PageOutputColor", Psk()), "Color");
    EXPECT_EQ(TicketOption("PageMirrorImage", Qvpsk()), "None");
    EXPECT_EQ(TicketOption("PageOrientation", Psk()), "Portrait");
}

TEST_F(ControlModelsTest, ThePinReachesTheTicketButNoLogOrDump)
{
    auto& logger = Tasks::Shared::DebugUtil::GetInstance();
    // Taken by value, so it keeps the old levels while the loop below changes the logger's own
    // list through references.
    const auto saved = logger.LogLevelList();
    // Every category is raised to file output first. With logging off, finding no PIN in the files
    // would prove nothing.
    for (auto& [category, level] : logger.LogLevelList()) {
        level = Tasks::Shared::LogLevel::EXPORT_LOGFILE;
    }
    std::filesystem::create_directories(home.LogsFolder());

    const std::string pin = "7391";
    PinViewModel pinBox;
    pinBox.NoticeOnNavigatedTo();
    FixturePageViewModel page;
    page.ControlInterfaces = {&pinBox};
    Base::ControlRef box{Base::ControlKind::PasswordBox, "PINPrintPasswordBox", "", nullptr};
    std::string typed;
    for (char digit : pin + "8") {
        typed.push_back(digit);
        const auto shown = Base::BaseControlUtil::PasswordBoxValueChanging(box, typed, &page);
        // A returned text means the box must be corrected. After the fifth digit, "73918" comes
        // back as the first four, and typed takes that over as a real box would.
        if (shown) {
            typed = *shown;
        }
    }
    EXPECT_EQ(typed, pin);  // the fifth digit was refused and the box shows four
    EXPECT_EQ(pinBox.Password().toStdString(), pin);
    const auto info = pinBox.GetInformationFeatureOptionItem();
    EXPECT_FALSE(info.IsVisible);
    // These calls take the PIN through the paths that may log it: a text with a letter in it, the
    // reset to default, and setting it again. The last one must come after the reset, so that the
    // ticket holds the PIN when it is dumped.
    Model<PinModel>()->SetOption(std::string("73a1"));
    Model<PinModel>()->SetOption(pin);
    pinBox.ChangeToDefault();
    Model<PinModel>()->SetOption(pin);
    logger.WriteXmlLogs(Tasks::Shared::LogName::PRINTTICKET, "PrintTicket_Raw_Merged",
                        Platform::Printing::SerializeTicket(*Models::PrintTicket::GetInstance().Ticket()));
    // The logger outlives this test, so its levels are put back. Nothing above returns early
    // through an assertion, so this line is reached unless something throws.
    logger.SetLogLevelList(saved);

    // Shows that the serialized ticket really contains the PIN, which makes its absence from the
    // dumped file meaningful.
    EXPECT_NE(Platform::Printing::SerializeTicket(*Models::PrintTicket::GetInstance().Ticket()).find(pin),
              std::string::npos);
    int files = 0;
    bool sawSetOption = false;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(home.LogsFolder())) {
        if (!entry.is_regular_file()) {
            continue;
        }
        ++files;
        const std::string text = ReadFile(entry.path());
        // Remembers whether any file mentions the PIN model's SetOption, so the test cannot pass
        // merely because that call was never logged.
        sawSetOption = sawSetOption || text.find("BasePasswordBoxModel.SetOption") != std::string::npos;
        EXPECT_EQ(text.find(pin), std::string::npos) << entry.path();
    }
    EXPECT_GE(files, 2);  // the user-interface log and the ticket dump
    EXPECT_TRUE(sawSetOption);
}

// A colour, watermark or paper-size control as the page's Default sees it.
class RuleViewModel : public OutputColorViewModel, public Base::ViewModel::IDefaultButtonRule
{
public:
    // Kind and White are set per row to choose the rule under test, while Calls records the one
    // callback that has no effect on the ticket here.
    Base::ViewModel::DefaultButtonKind Kind = Base::ViewModel::DefaultButtonKind::HeaderFooterFontColor;
    std::optional<std::string> White;
    std::vector<std::string> Calls;

    Base::ViewModel::DefaultButtonKind GetDefaultButtonKind() const override { return Kind; }
    Base::Model::BaseSelectionModel* GetDefaultButtonModel() override { return Model(); }
    std::optional<std::string> GetWhiteName() override { return White; }
    void SetBasicMediaSizeOption() override { Calls.push_back("Basic"); }
};

TEST_F(ControlModelsTest, TheDefaultButtonFollowsEachControlsOwnRule)
{
    using Kind = Base::ViewModel::DefaultButtonKind;
    struct Row
    {
        const char* Case;
        Kind Rule;
        std::optional<std::string> Default;  // the printer's default as the model holds it
        std::optional<std::string> White;
        std::string Expected;  // the ticket's option afterwards ("Grayscale" before)
    };
    // Each rule differs in what it does when the printer's default cannot be used. The font colour
    // falls back to Monochrome; the background tries the white name first and then Monochrome; the
    // first-page watermark keeps its option, whereas the other-page one goes to Monochrome. The
    // preview text is left alone even with a usable default. "Sepia" stands for a default that is
    // not in the list.
    const Row rows[] = {
        {"font colour, default offered", Kind::HeaderFooterFontColor, "Color", std::nullopt, "Color"},
        {"font colour, default not offered", Kind::HeaderFooterFontColor, "Sepia", std::nullopt, "Monochrome"},
        {"background, white offered", Kind::HeaderFooterBackgroudColor, "Sepia", "Grayscale", "Grayscale"},
        {"background, white not offered", Kind::HeaderFooterBackgroudColor, "Sepia", "White", "Monochrome"},
        {"background, default offered", Kind::HeaderFooterBackgroudColor, "Color", "Grayscale", "Color"},
        {"first-page watermark, default offered", Kind::CustomWatermarkSettingsFirst, "Color", std::nullopt, "Color"},
        {"first-page watermark, no default", Kind::CustomWatermarkSettingsFirst, std::nullopt, std::nullopt,
         "Grayscale"},
        {"other-page watermark, no default", Kind::CustomWatermarkSettingsOther, std::nullopt, std::nullopt,
         "Monochrome"},
        {"preview text", Kind::WatermarkSettingPreviewText, "Color", std::nullopt, "Grayscale"},
        {"paper size, neither flag", Kind::MediaSize, "Color", std::nullopt, "Grayscale"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Case);
        RuleViewModel control;
        control.NoticeOnNavigatedTo();
        // Grayscale is neither the usable default, Color, nor the fallback, Monochrome, so an
        // untouched control can be told from one that was reset to either.
        Model<OutputColorModel>()->SetOption(std::string("Grayscale"));
        control.Kind = row.Rule;
        control.White = row.White;
        // Written after navigation and just before the click, so the row's default is the one the
        // page's rule sees.
        Model<OutputColorModel>()->DefaultOption = row.Default;
        FixturePageViewModel page;
        page.ControlInterfaces = {&control};
        page.DefaultButtonClick();
        EXPECT_EQ(TicketOption("PageOutputColor", Psk()), row.Expected);
    }

    // The paper size: the basic page's size when the layout goes back, else the
    // printer's default when asked.
    RuleViewModel paper;
    paper.NoticeOnNavigatedTo();
    paper.Kind = Kind::MediaSize;
    Model<OutputColorModel>()->SetOption(std::string("Grayscale"));
    FixturePageViewModel page;
    page.ControlInterfaces = {&paper};
    // With both flags set the layout flag wins: the basic size is requested once and the ticket
    // keeps Grayscale. Only when it is cleared does the second click apply the printer's default.
    page.IsLayoutSettingToDefault = true;
    page.MediaSizeOptionToDefault = true;
    page.DefaultButtonClick();
    EXPECT_EQ(paper.Calls, std::vector<std::string>{"Basic"});
    EXPECT_EQ(TicketOption("PageOutputColor", Psk()), "Grayscale");
    page.IsLayoutSettingToDefault = false;
    page.DefaultButtonClick();
    EXPECT_EQ(TicketOption("PageOutputColor", Psk()), "Color");
}

// A text block of a page, as UpdateInlineTextBlocks fills it.
struct TextBlock : Base::IInlineTextBlock
{
    std::optional<std::string> Tag;
    std::string Text;
    std::optional<std::string> TagText() const override { return Tag; }
    // Appends instead of replacing, so the text is complete whether it arrives in one piece or
    // several.
    void AppendStyledText(const std::string& styledText) override { Text += styledText; }
};

TEST_F(ControlModelsTest, ThePagesHandlersReachThePinAndNumberFormatsAndFillTextBlocks)
{
    PinViewModel pinBox;
    pinBox.NoticeOnNavigatedTo();
    FixturePageViewModel page;
    page.ControlInterfaces = {&pinBox};
    ASSERT_EQ(page.GetPasswordBoxViewModel("").size(), 1u);
    // The page holds only the PIN box, so the name of the copies parameter finds no password box,
    // and with no decimal box present there is nothing to format.
    EXPECT_EQ(page.GetPasswordBoxViewModel("JobCopiesAllDocuments").size(), 0u);
    EXPECT_TRUE(page.GetDecimalNumberBoxViewModel("").empty());
    EXPECT_FALSE(Base::BaseControlUtil::SetDecimalNumberFormater("JobDuplexBookletOffset", &page));

    Model<PinModel>()->SetOption(std::string("4321"));
    // The model's text is returned only if it differs from what the box shows. When both are 4321
    // the result is empty, so the box is not rewritten needlessly.
    EXPECT_EQ(Base::BaseControlUtil::PasswordBoxValueChangingFromViewModel("JobPasscodeString", "", &page),
              std::optional<std::string>("4321"));
    EXPECT_EQ(Base::BaseControlUtil::PasswordBoxValueChangingFromViewModel("JobPasscodeString", "4321", &page),
              std::nullopt);
    // A hidden PIN box takes nothing.
    pinBox.SetIsVisible(false);
    Base::ControlRef box{Base::ControlKind::PasswordBox, "PINPrintPasswordBox", "", nullptr};
    // An empty result alone could also mean the text was accepted as typed, so the next line
    // checks that the stored PIN did not change.
    EXPECT_EQ(Base::BaseControlUtil::PasswordBoxValueChanging(box, "99", &page), std::nullopt);
    EXPECT_EQ(pinBox.Password(), "4321");
    // A box whose name is not in the table is a fault of the page.
    Base::ControlRef unnamed{Base::ControlKind::PasswordBox, "PinBox", "", nullptr};
    EXPECT_THROW(Base::BaseControlUtil::PasswordBoxValueChanging(unnamed, "1", &page), std::out_of_range);

    TextBlock marked;
    marked.Tag = "Use <b>A4</b> & Letter";
    TextBlock untagged;
    TextBlock second;
    second.Tag = "x<br>y";
    // The lookup returns null for "Missing", and the later names must still be filled. A block
    // without a tag stays empty. In the marked text the bold tags are kept, while the bare
    // ampersand is escaped so that it is valid in styled text.
    Base::BaseControlUtil::UpdateInlineTextBlocks({"Missing", "Marked", "Untagged", "Second"},
                                                  [&](const std::string& name) -> Base::IInlineTextBlock* {
                                                      if (name == "Marked") {
                                                          return &marked;
                                                      }
                                                      if (name == "Untagged") {
                                                          return &untagged;
                                                      }
                                                      return name == "Second" ? &second : nullptr;
                                                  });
    EXPECT_EQ(marked.Text, "Use <b>A4</b> &amp; Letter");
    EXPECT_EQ(untagged.Text, "");
    EXPECT_EQ(second.Text, "x<br>y");
}

}  // namespace
}  // namespace Lumetra::Testing
