// The conflict dialog's view models without a window: the ways out as radio
// buttons, the changes of the checked one, and the answer the dialog gives.
#include <gtest/gtest.h>

#include <QtCore/QAbstractItemModel>
#include <QtTest/QSignalSpy>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Lumetra/Base/Strings.h"
#include "Lumetra/Models/PrintTicket.h"
#include "Lumetra/ViewModels/ResolverMethodItem.h"
#include "Lumetra/ViewModels/WarningMessagesViewModel.h"
#include "Tasks/Shared/Localization.h"

namespace Lumetra::ViewModels {
namespace {

using Tasks::Shared::Localization;

// Follows a conflict from the checker's request to the answer of the dialog.
// MakeResolverMethodItems turns the request's methods into items, NoticeOnNavigatedTo hands them
// to the warning view model, the command of an item's radio button moves the check, and
// GetResolveMethodID reads the result. The tests build on one request with three methods and cut
// or change it for the edge cases. Expected feature names come from the same localization that
// feeds the view models, so the comparisons do not depend on the language.
std::string FeatureText(const std::string& feature)
{
    return Localization::GetInstance().LoadStringWithModelType(feature, feature, false);
}

// Three ways out of a paper, orientation and two-sided conflict, as the checker
// lists them after ordering them.
Base::ConflictDialogRequest ThreeWays()
{
    Base::ConflictDialogRequest request;
    Base::ResolverMethod keepPaper;
    // The IDs 0, 1 and 2 equal the positions in the list. The ID decides which item starts checked
    // and is also what the dialog answers.
    keepPaper.ID = 0;
    keepPaper.FeatureName = "PageMediaSize";
    keepPaper.OptionName = "ISOA4";
    keepPaper.DisplayName = "Paper size : A4";
    // ResolvedFeatures holds the texts to show, the old value before the new one.
    // ResolvedFeaturesSource holds the option name of the new value, here "Portrait".
    keepPaper.ResolvedFeatures = {{"PageOrientation", {"Landscape", "Portrait"}}};
    keepPaper.ResolvedFeaturesSource = {{"PageOrientation", "Portrait"}};
    Base::ResolverMethod keepOrientation;
    keepOrientation.ID = 1;
    keepOrientation.FeatureName = "PageOrientation";
    keepOrientation.OptionName = "Landscape";
    keepOrientation.DisplayName = "Orientation : Landscape";
    keepOrientation.ResolvedFeatures = {{"PageMediaSize", {"A4", "Letter"}}};
    keepOrientation.ResolvedFeaturesSource = {{"PageMediaSize", "NorthAmericaLetter"}};
    Base::ResolverMethod keepTwoSided;
    keepTwoSided.ID = 2;
    keepTwoSided.FeatureName = "JobDuplexBooklet";
    keepTwoSided.OptionName = "Duplex";
    keepTwoSided.DisplayName = "Two-sided";
    keepTwoSided.Complement = "Only sizes from 89 x 127 mm";
    // Two kinds of change in one method: the paper has an old and a new text, the orientation a
    // single one, which is shown without an arrow.
    keepTwoSided.ResolvedFeatures = {{"PageMediaSize", {"A4", "Letter"}}, {"PageOrientation", {"Portrait"}}};
    keepTwoSided.ResolvedFeaturesSource = {{"PageMediaSize", "NorthAmericaLetter"},
                                           {"PageOrientation", "Portrait"}};
    request.Methods = {keepPaper, keepOrientation, keepTwoSided};
    return request;
}

class ConflictWarningViewModelsTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // No session: the texts are the laser printers' where the kinds differ.
        Models::PrintTicket::GetInstance().Reset();
        // View models read their texts through Base, so the source is passed on to the
        // localization that FeatureText also uses. Without this the two sides of a comparison
        // could differ.
        Base::SetStringSource([](std::string_view map, std::string_view key) {
            return Localization::GetInstance().LoadString(map, key);
        });
    }
    void TearDown() override { Base::SetStringSource({}); }

    // Fetches the item through the list model and its "item" role, the way a view does, so the
    // role's name and the stored object are tested along with it. The cast gives null when the
    // object is not a ResolverMethodItem.
    static ResolverMethodItem* Item(const WarningMessagesViewModel& vm, int row)
    {
        auto* model = vm.ResolverMethodItemsModel();
        const auto roles = model->roleNames();
        return qobject_cast<ResolverMethodItem*>(
            model->data(model->index(row, 0), roles.key("item")).value<QObject*>());
    }
    // Reads the check marks in list order; comparing the whole row also shows that no second item
    // stayed checked.
    static std::vector<bool> Checked(const WarningMessagesViewModel& vm)
    {
        std::vector<bool> checked;
        for (const auto* item : vm.ResolverMethodItems()) {
            checked.push_back(item->IsChecked());
        }
        return checked;
    }
};

TEST_F(ConflictWarningViewModelsTest, AMethodShowsItsNameItsComplementAndItsChanges)
{
    struct Case
    {
        std::string complement;
        ResolverMethodItem::ResolvedFeatures changes;
        std::string shownName;
        std::string shownChanges;
    };
    const std::string paper = FeatureText("PageMediaSize");
    const std::string orientation = FeatureText("PageOrientation");
    // Each change becomes "- feature:old->new". With A4 and Letter the paper's line ends in
    // ":A4->Letter"; with Portrait alone the line ends in ":Portrait". Without changes the text is
    // empty, and without a complement the name gets no line break.
    const std::vector<Case> cases = {
        // A change with one text has no arrow.
        {"", {{"PageOrientation", {"Portrait"}}}, "Keep A4", "- " + orientation + ":Portrait"},
        // The complement goes on a line of its own; each change on its own line.
        {"Sizes from 89 x 127 mm",
         {{"PageMediaSize", {"A4", "Letter"}}, {"PageOrientation", {"Landscape", "Portrait"}}},
         "Keep A4\nSizes from 89 x 127 mm",
         "- " + paper + ":A4->Letter\n- " + orientation + ":Landscape->Portrait"},
        {"", {}, "Keep A4", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shownName + " / " + c.shownChanges);
        ResolverMethodItem item(1, "PageMediaSize", "ISOA4", "Keep A4", c.complement, c.changes, {});
        EXPECT_EQ(item.DisplayNameAndComplement().toStdString(), c.shownName);
        EXPECT_EQ(item.GetResolveFeaturesStr(), c.shownChanges);
        std::vector<std::string> names;
        // The names are expected in the order of the changes, since the text lists them in that
        // order too.
        for (const auto& change : c.changes) {
            names.push_back(change.first);
        }
        EXPECT_EQ(item.GetResolveFeatureName(), names);
    }
    // If the feature's name were missing from the localization, both sides above would hold the
    // same placeholder and still match; this rules that out for the paper size.
    ASSERT_NE(paper, std::string(Base::UndefinedString));
}

TEST_F(ConflictWarningViewModelsTest, OnlyTheFirstMethodStartsCheckedAndReorderingMovesTheCheckSilently)
{
    const auto items = MakeResolverMethodItems(ThreeWays());
    ASSERT_EQ(items.size(), 3u);
    std::vector<bool> checked;
    for (const auto& item : items) {
        checked.push_back(item->IsChecked());
    }
    // The methods have the IDs 0, 1 and 2, and the one with ID 0 starts checked.
    EXPECT_EQ(checked, (std::vector<bool>{true, false, false}));
    EXPECT_EQ(items[2]->IDStr(), "2");
    EXPECT_EQ(items[2]->FeatureName(), "JobDuplexBooklet");
    EXPECT_EQ(items[2]->OptionName(), "Duplex");
    // The option names are carried through unchanged, apart from the texts for display.
    EXPECT_EQ(items[2]->ResolverdFeaturesSrc(), ThreeWays().Methods[2].ResolvedFeaturesSource);

    // The checker puts the two-sided way first.
    QSignalSpy checks(items[2].get(), &ResolverMethodItem::IsCheckedChanged);
    // A new index changes the check as well: index 0 checks the item, and index 2 takes the check
    // from the former first one. The middle item keeps its ID of 1, so the three IDs stay
    // distinct.
    items[2]->ChangeIDToCurrentIndex(0);
    items[0]->ChangeIDToCurrentIndex(2);
    EXPECT_EQ(items[2]->ID(), 0);
    EXPECT_TRUE(items[2]->IsChecked());
    EXPECT_FALSE(items[0]->IsChecked());
    // The check of the third item moved without a signal, so a listener has to read the state
    // again after a reordering.
    EXPECT_EQ(checks.count(), 0);
}

TEST_F(ConflictWarningViewModelsTest, TheCheckedMethodIsTheAnswerAndItsChangesAreShown)
{
    WarningMessagesViewModel vm;
    QSignalSpy listChanges(&vm, &WarningMessagesViewModel::ResolverMethodItemsChanged);
    // The spy exists before this call, so the single notice counted below is the one for the new
    // list.
    vm.NoticeOnNavigatedTo(MakeResolverMethodItems(ThreeWays()));

    EXPECT_EQ(vm.WarningMessage1().toStdString(), Base::LoadString("WarningMessages", "ExclusiveMessage"));
    // The comparison above would also hold if both sides were the placeholder for a missing text,
    // so that case is excluded here.
    EXPECT_NE(vm.WarningMessage1().toStdString(), Base::UndefinedString);
    EXPECT_NE(vm.ResolveMessage().toStdString(), Base::UndefinedString);
    EXPECT_NE(vm.SelectedFeatureMessage().toStdString(), Base::UndefinedString);
    EXPECT_TRUE(vm.WarningMessage2().isEmpty());
    EXPECT_EQ(listChanges.count(), 1);
    ASSERT_EQ(vm.ResolverMethodItemsModel()->rowCount(), 3);
    EXPECT_EQ(Item(vm, 1)->DisplayName(), "Orientation : Landscape");
    // Closed untouched: the first way out.
    EXPECT_EQ(vm.GetResolveMethodID(), 0);
    // The text describes the checked method: the first keeps the A4 paper and turns the
    // orientation from Landscape to Portrait.
    EXPECT_EQ(vm.ResolveMessageFeatures().toStdString(),
              "- " + FeatureText("PageOrientation") + ":Landscape->Portrait");

    // The user picks the third way out through its radio button.
    QSignalSpy thirdChecks(Item(vm, 2), &ResolverMethodItem::IsCheckedChanged);
    // The command's argument is the option name of the item itself, "Duplex" for the third method.
    // Checking it must also uncheck the first, which the row of three flags shows.
    Item(vm, 2)->RadioButtonCheckedCommand()->Execute(QString("Duplex"));
    EXPECT_EQ(Checked(vm), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(thirdChecks.count(), 0); // the radio button shows it already
    EXPECT_EQ(vm.GetResolveMethodID(), 2);
    // The text has moved on to the third method: a line with an arrow for the paper, then one
    // without for the orientation.
    EXPECT_EQ(vm.ResolveMessageFeatures().toStdString(), "- " + FeatureText("PageMediaSize") +
                                                             ":A4->Letter\n- " +
                                                             FeatureText("PageOrientation") + ":Portrait");

    // And back to the second.
    Item(vm, 1)->RadioButtonCheckedCommand()->Execute(QString("Landscape"));
    EXPECT_EQ(Checked(vm), (std::vector<bool>{false, true, false}));
    // A second pick replaces the first, so the answer follows the latest one.
    EXPECT_EQ(vm.GetResolveMethodID(), 1);
}

TEST_F(ConflictWarningViewModelsTest, WithoutAChoiceToMakeTheAnswerIsTheFirstMethod)
{
    // One way out: whatever the user does, it is the answer.
    WarningMessagesViewModel single;
    auto request = ThreeWays();
    // Keeps the first method, the one with ID 0, so the answer is 0 and its option name is
    // "ISOA4".
    request.Methods.resize(1);
    single.NoticeOnNavigatedTo(MakeResolverMethodItems(request));
    Item(single, 0)->RadioButtonCheckedCommand()->Execute(QString("ISOA4"));
    EXPECT_EQ(single.GetResolveMethodID(), 0);
    // Picking the single item again leaves it checked.
    EXPECT_EQ(Checked(single), std::vector<bool>{true});

    // No methods: the message alone, and the answer 0.
    WarningMessagesViewModel absent;
    // No list and an empty list are separate inputs, and both must be accepted. They answer 0,
    // which is also the ID of the first method, so a caller cannot tell the two cases apart by the
    // answer.
    absent.NoticeOnNavigatedTo(std::nullopt);
    EXPECT_FALSE(absent.WarningMessage1().isEmpty());
    EXPECT_EQ(absent.ResolverMethodItemsModel()->rowCount(), 0);
    EXPECT_EQ(absent.GetResolveMethodID(), 0);

    WarningMessagesViewModel empty;
    empty.NoticeOnNavigatedTo(std::vector<std::unique_ptr<ResolverMethodItem>>{});
    EXPECT_EQ(empty.GetResolveMethodID(), 0);
    EXPECT_TRUE(empty.ResolveMessageFeatures().isEmpty());
}

TEST_F(ConflictWarningViewModelsTest, AChangeWithoutAnyTextLeavesTheListShownAndTheChangesEmpty)
{
    auto request = ThreeWays();
    // The feature is named but has no text, neither an old nor a new one. The item must not read a
    // first element from the empty list, and it adds no line for this change.
    request.Methods[0].ResolvedFeatures = {{"PageOrientation", {}}};
    WarningMessagesViewModel vm;
    vm.NoticeOnNavigatedTo(MakeResolverMethodItems(request));
    // The empty change affects the text alone: the three methods stay in the list, and the first
    // remains the answer.
    EXPECT_EQ(vm.ResolverMethodItemsModel()->rowCount(), 3);
    EXPECT_TRUE(vm.ResolveMessageFeatures().isEmpty());
    EXPECT_EQ(vm.GetResolveMethodID(), 0);
}

} // namespace
} // namespace Lumetra::ViewModels
