// The confirmation dialog's kinds: title, message, buttons and alert picture of
// each, the caller's text put in, and every text in the English string table.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "Lumetra/Base/Strings.h"
#include "Lumetra/Models/UserDefinedWarningTable.h"
#include "Platform/Resources/StringResources.h"

namespace Lumetra::Models {
namespace {

// Texts named by map and key, except the delete title, which holds the
// placeholder as the string table's does.
class UserDefinedWarningTableTest : public ::testing::Test
{
  protected:
    // The source answers a lookup with its own map and key joined by a slash, so an expected text
    // such as "Settings/Save" proves which entry was asked for, not merely that some text came
    // back.
    void SetUp() override
    {
        Base::SetStringSource([](std::string_view map, std::string_view key) {
            // The delete title has to hold a placeholder, or the caller's text would have no place
            // to go and the delete rows of the table below could not check the replacement.
            if (map == "WarningDialog" && key == "DeleteTitle") {
                return std::string("Delete '%s'?");
            }
            return std::string(map) + "/" + std::string(key);
        });
    }
    // The source is set for the whole process. Passing nullptr takes this one out, so that its
    // map/key answers do not reach tests that run later in the same program.
    void TearDown() override { Base::SetStringSource(nullptr); }
};

// One expected dialog. Texts are written in the map/key form of the fixture's source; the button
// styles are resource names and are compared as they stand.
struct Expected
{
    int Kind;
    const char* Title;
    const char* MainText;  // "" : the caller's text
    const char* Primary;   // "" : no primary button, the dialog answers none
    const char* Style;
    const char* Close;
    bool AlertImage;
};

constexpr const char* kAccent = "CustomAccentButtonStyle";
constexpr const char* kDelete = "CustomDeleteButtonStyle";
// Holds a "%s" of its own, to show that inserted text is not searched again: the delete title
// becomes "Delete 'name %s of the entry'?" with the inner "%s" left in place.
constexpr const char* kCaller = "name %s of the entry";

// Covers the values 0 to 17 without a gap. Kinds 14 and 17 leave the message empty and so expect
// the caller's text. A row without a primary button has no primary style either.
const Expected kKinds[] = {
    {0, "WarningDialog/CancelTitle", "WarningDialog/CancelMessage", "Settings/Save", kAccent, "Settings/Cancel", true},
    {1, "WarningDialog/CancelTitle", "WarningDialog/CancelMessage", "Settings/Save", kAccent, "Settings/Cancel", true},
    {2, "WarningDialog/CancelTitle", "WarningDialog/CancelMessage", "Settings/Save", kAccent, "Settings/Cancel", true},
    {3, "WarningDialog/CancelErrorTitle", "WarningDialog/CancelErrorMessage", "WarningDialog/Discard", kDelete,
     "WarningDialog/GoBack", true},
    {4, "WarningDialog/CancelErrorTitle", "WarningDialog/CancelErrorMessage", "WarningDialog/Discard", kDelete,
     "WarningDialog/GoBack", true},
    {5, "WarningDialog/CancelErrorTitle", "WarningDialog/CancelErrorMessage", "WarningDialog/Discard", kDelete,
     "WarningDialog/GoBack", true},
    {6, "WarningDialog/AddTitle", "WarningDialog/AddMessageUserDefinedSize", "", "", "Settings/Ok", true},
    {7, "WarningDialog/AddTitle", "WarningDialog/AddMessageUserDefinedColor", "", "", "Settings/Ok", true},
    {8, "WarningDialog/AddTitle", "WarningDialog/AddMessageProfile", "", "", "Settings/Ok", true},
    {9, "WarningDialog/AddTitle", "WarningDialog/AddMessageWatermark", "", "", "Settings/Ok", true},
    {10, "Delete 'name %s of the entry'?", "WarningDialog/DeleteMessage", "Settings/Delete", kDelete,
     "Settings/Cancel", true},
    {11, "Delete 'name %s of the entry'?", "WarningDialog/DeleteMessage", "Settings/Delete", kDelete,
     "Settings/Cancel", true},
    {12, "Delete 'name %s of the entry'?", "WarningDialog/DeleteMessage", "Settings/Delete", kDelete,
     "Settings/Cancel", true},
    {13, "Delete 'name %s of the entry'?", "WarningDialog/DeleteMessage", "Settings/Delete", kDelete,
     "Settings/Cancel", true},
    {14, "WarningDialog/ImportErrorTitle", "", "", "", "Settings/Ok", true},
    {15, "WarningDialog/ImportSucceedTitle", "WarningDialog/ImportSucceed", "", "", "Settings/Ok", false},
    {16, "WarningDialog/ExportErrorTitle", "WarningDialog/ExportError", "", "", "Settings/Ok", true},
    {17, "WarningDialog/ExportSucceedTitle", "", "", "", "Settings/Ok", false},
};

TEST_F(UserDefinedWarningTableTest, EachKindHasItsTitleMessageButtonsAndPicture)
{
    // The loop walks only the rows written here, so a kind added to the product's table without a
    // row above would go unnoticed but for this comparison of the sizes.
    ASSERT_EQ(UserDefinedWarningRows().size(), std::size(kKinds));
    for (const auto& expected : kKinds) {
        SCOPED_TRACE(expected.Kind);
        const auto texts = ComposeUserDefinedWarning(expected.Kind, kCaller);
        // An assertion and not an expectation, because the lines after it dereference the result.
        ASSERT_TRUE(texts);
        EXPECT_EQ(texts->Title, expected.Title);
        // An empty message stands for the caller's text, unchanged: for kind 14 the dialog must
        // show kCaller with its "%s" still in it.
        EXPECT_EQ(texts->MainText, *expected.MainText ? expected.MainText : kCaller);
        EXPECT_EQ(texts->PrimaryButtonText, expected.Primary);
        EXPECT_EQ(texts->PrimaryButtonStyle, expected.Style);
        EXPECT_EQ(texts->CloseButtonText, expected.Close);
        EXPECT_EQ(texts->CloseButtonStyle, "CustomStandardButtonStyle");
        EXPECT_EQ(texts->AlertImageIsVisible, expected.AlertImage);
    }
}

TEST_F(UserDefinedWarningTableTest, TheCallersTextReplacesEveryPlaceholderOfTheDeleteTitleAndNothingElse)
{
    // The inserted "A4 %s" contains the placeholder itself. The search must go on behind the
    // inserted text; one that began again at the start would find a new "%s" after each
    // replacement and not end.
    EXPECT_EQ(ReplacePlaceholder("%s and %s", "A4 %s"), "A4 %s and A4 %s");
    EXPECT_EQ(ReplacePlaceholder("Delete this entry?", "A4"), "Delete this entry?");
    // A percent sign without an "s" after it is ordinary text and stays.
    EXPECT_EQ(ReplacePlaceholder("100%", "A4"), "100%");
    // Only the delete kinds take the text into their title; the others show it
    // nowhere but where the table says.
    EXPECT_EQ(ComposeUserDefinedWarning(UserDefinedSizeCancelNotWarning, "x")->Title, "WarningDialog/CancelTitle");
    // A kind with a message of its own drops the caller's "x" altogether.
    EXPECT_EQ(ComposeUserDefinedWarning(ImportSucceed, "x")->MainText, "WarningDialog/ImportSucceed");
}

TEST_F(UserDefinedWarningTableTest, AValueOutsideTheKindsHasNoDialog)
{
    // -1 and 18 are the nearest values on either side of the kinds 0 to 17. The lookup takes a
    // plain int, so a value outside them must give a null row and an empty result, not a
    // neighbour's dialog.
    for (const int kind : {-1, 18, 1000}) {
        EXPECT_EQ(FindUserDefinedWarningRow(kind), nullptr) << kind;
        EXPECT_FALSE(ComposeUserDefinedWarning(kind, "")) << kind;
    }
}

// Stands outside the fixture on purpose of its check: the fixture's source has an answer for every
// key, so a missing text could not show. This one reads the package's own string files.
TEST(UserDefinedWarningStringsTest, EveryTextOfTheKindsIsInTheEnglishTable)
{
    const Platform::Resources::StringResources strings(Platform::Resources::StringResources::PackageStringsFolder());
    // An entry that exists but is empty counts as missing, since it would leave a blank title or
    // button in the dialog.
    const auto present = [&](std::string_view map, std::string_view key) {
        const auto text = strings.GetString(map, key, "en-US");
        return text && !text->empty();
    };
    for (const auto& row : UserDefinedWarningRows()) {
        SCOPED_TRACE(static_cast<int>(row.Kind));
        EXPECT_TRUE(present("WarningDialog", row.TitleKey)) << row.TitleKey;
        // A key is empty where a kind takes the caller's message or has no primary button; there
        // is nothing to look up then. The title has no such case and is checked without the guard.
        for (const StringKey key : {row.MainText, row.PrimaryButton, row.CloseButton}) {
            if (!key.empty()) {
                EXPECT_TRUE(present(key.Map, key.Key)) << key.Map << "/" << key.Key;
            }
        }
    }
    // The conflict dialog's own texts.
    EXPECT_TRUE(present("Warning", "IncompatibleSettings_title"));
    EXPECT_TRUE(present("Settings", "Ok"));
}

}  // namespace
}  // namespace Lumetra::Models
