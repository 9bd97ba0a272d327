// The confirmation dialog's page view model: what it shows before and after it
// is told the kind.
#include <gtest/gtest.h>

#include <QtTest/QSignalSpy>

#include <string>
#include <string_view>

#include "Lumetra/Base/Strings.h"
#include "Lumetra/ViewModels/UserDefinedWarningDialogViewModel.h"

namespace Lumetra::ViewModels {
namespace {

// The string source is process-wide, so the fixture puts a double in its place for each test and
// takes it away again afterwards. Expected texts can then be written as resource names and don't
// depend on a language.
class UserDefinedWarningDialogViewModelTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // A lookup answers with its own arguments: map "WarningDialog" and key "ImportErrorTitle"
        // give "WarningDialog/ImportErrorTitle". A wrong map or a wrong key therefore shows in the
        // failure message.
        Base::SetStringSource([](std::string_view map, std::string_view key) {
            return std::string(map) + "/" + std::string(key);
        });
    }
    void TearDown() override { Base::SetStringSource(nullptr); }
};

TEST_F(UserDefinedWarningDialogViewModelTest, TheKindSetsTitleAndMessageAndTheResultKindsHideThePicture)
{
    struct Row
    {
        int Kind;
        const char* Title;
        const char* MainText;
        bool Picture;
    };
    // Two kinds show the text passed in by the caller, and the other two ignore it and look up
    // their own message. Every row passes the same text, so both behaviours are told apart.
    const Row rows[] = {
        {WatermarkCancelExistWarning, "WarningDialog/CancelErrorTitle", "WarningDialog/CancelErrorMessage", true},
        {ImportError, "WarningDialog/ImportErrorTitle", "caller's text", true},
        {ImportSucceed, "WarningDialog/ImportSucceedTitle", "WarningDialog/ImportSucceed", false},
        {ExportSucceed, "WarningDialog/ExportSucceedTitle", "caller's text", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Kind);
        // A new view model for each row, because the checks before navigation need the starting
        // state and a picture hidden by one row must not carry over.
        UserDefinedWarningDialogViewModel viewModel;
        EXPECT_EQ(viewModel.AlertImageSource(), "ms-appx:///Assets/Common/dialogue_alert.svg");
        EXPECT_TRUE(viewModel.AlertImageIsVisible());
        EXPECT_FALSE(viewModel.SubTextIsVisible());
        QSignalSpy title(&viewModel, &UserDefinedWarningDialogViewModel::WarningTitleChanged);
        viewModel.NoticeOnNavigatedTo(row.Kind, "caller's text");
        EXPECT_EQ(title.count(), 1);
        EXPECT_EQ(viewModel.WarningTitle().toStdString(), row.Title);
        EXPECT_EQ(viewModel.WarningMainText().toStdString(), row.MainText);
        EXPECT_EQ(viewModel.AlertImageIsVisible(), row.Picture);
        EXPECT_FALSE(viewModel.SubTextIsVisible());
        EXPECT_TRUE(viewModel.WarningSubText().isEmpty());
    }
}

TEST_F(UserDefinedWarningDialogViewModelTest, AValueOutsideTheKindsChangesNothing)
{
    UserDefinedWarningDialogViewModel viewModel;
    // The general change signal is watched here, not the title's own one, so a change of another
    // property reported through it would be counted too.
    QSignalSpy changes(&viewModel, &UserDefinedWarningDialogViewModel::PropertyChanged);
    viewModel.NoticeOnNavigatedTo(18, "text");
    viewModel.NoticeOnNavigatedTo(-1, "text");
    EXPECT_EQ(changes.count(), 0);
    EXPECT_TRUE(viewModel.WarningTitle().isEmpty());
    EXPECT_TRUE(viewModel.AlertImageIsVisible());
}

}  // namespace
}  // namespace Lumetra::ViewModels
