// A page's password boxes following the page's password view models: the box's
// name from the keyword, the first fill only while the view model is shown, a
// password changed from outside put into the box, and nothing after the page went.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Lumetra/Doubles/ControlFixtures.h"
#include "Lumetra/Doubles/FixtureViewModels.h"
#include "Lumetra/Views/Logic/PasswordBoxFollower.h"
#include "Tasks/Shared/ScopedDataHome.h"

namespace Lumetra::Views {
namespace {

using Testing::ControlPrinter;
using Testing::ScopedDataHome;
using Testing::Controls::PinModel;
using Testing::Controls::PinViewModel;

// The page's boxes: those it has, by name, with every text put into them.
class FakeBoxes : public IPasswordBoxes
{
  public:
    std::optional<std::string> Text(const std::string& name) const override
    {
        const auto found = Texts.find(name);
        return found == Texts.end() ? std::nullopt : std::optional(found->second);
    }
    void SetText(const std::string& name, const std::string& text) override
    {
        Texts[name] = text;
        Writes.push_back(name + "=" + text);
    }

    std::map<std::string, std::string> Texts;
    std::vector<std::string> Writes;
};

class PasswordBoxFollowerTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        printer = ControlPrinter::Open();
        pin.NoticeOnNavigatedTo();
        page.ControlInterfaces = {&pin};
        boxes.Texts["PINPrintPasswordBox"] = "";
    }
    void TearDown() override { ControlPrinter::Close(); }

    static PinModel* Model() { return Testing::Controls::Model<PinModel>(); }

    ScopedDataHome home;
    std::shared_ptr<ControlPrinter> printer;
    PinViewModel pin;
    Testing::FixturePageViewModel page;
    FakeBoxes boxes;
};

TEST(PasswordBoxFollowerNamesTest, TheBoxOfAKeywordIsTheFirstControlOfTheTable)
{
    const std::pair<const char*, std::optional<std::string>> rows[] = {
        {"JobPasscodeString", "PINPrintPasswordBox"},
        {"JobDuplexBookletOffset", "DuplexBookletOffsetNumberBox"},
        {"PageDocumentPositionAdjustmentHeight", "DocumentPositionAdjustmentYNumberBox"},
        {"JobPasscode", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [keyword, name] : rows) {
        EXPECT_EQ(PasswordBoxFollower::ControlNameOf(keyword), name) << keyword;
    }
}

TEST_F(PasswordBoxFollowerTest, TheBoxStartsWithTheShownViewModelsPasswordAndFollowsItsChanges)
{
    Model()->SetOption(std::string("1234"));
    ASSERT_EQ(pin.Password(), "1234");
    {
        PasswordBoxFollower follower(page, boxes);
        EXPECT_EQ(boxes.Texts["PINPrintPasswordBox"], "1234");

        // Changed from outside the box (a profile, Default, Cancel).
        Model()->SetOption(std::string("98"));
        EXPECT_EQ(boxes.Texts["PINPrintPasswordBox"], "98");
        // A box that already shows the password is left alone.
        const auto writes = boxes.Writes.size();
        Model()->SetOption(std::string("98"));
        EXPECT_EQ(boxes.Writes.size(), writes);
    }
    // The page went: its box is no longer written.
    const auto writes = boxes.Writes.size();
    Model()->SetOption(std::string("5555"));
    EXPECT_EQ(boxes.Writes.size(), writes);
}

TEST_F(PasswordBoxFollowerTest, AHiddenViewModelLeavesTheBoxAsTypedAtTheStartAndAPageWithoutTheBoxIsLeftAlone)
{
    Model()->SetOption(std::string("1234"));
    pin.SetIsVisible(false);
    boxes.Texts["PINPrintPasswordBox"] = "77";
    PasswordBoxFollower follower(page, boxes);
    EXPECT_EQ(boxes.Texts["PINPrintPasswordBox"], "77");
    EXPECT_TRUE(boxes.Writes.empty());

    FakeBoxes none;
    PasswordBoxFollower withoutBox(page, none);
    Model()->SetOption(std::string("4321"));
    EXPECT_TRUE(none.Texts.empty());
    EXPECT_EQ(boxes.Texts["PINPrintPasswordBox"], "4321");
}

}  // namespace
}  // namespace Lumetra::Views
