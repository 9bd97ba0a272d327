// The option view models' start frame without a printer: a member whose feature
// model cannot be had logs the failure under "<class>.NoticeOnNavigatedTo" and
// goes on, and what it offers before its model is set.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "Lumetra/Models/ServiceLocator.h"
#include "Lumetra/Models/ServiceRegistrations.h"
#include "Lumetra/Support/LogEveryCategory.h"
#include "Lumetra/ViewModels/AdvancedOptionViewModels.h"
#include "Lumetra/ViewModels/BasicOptionViewModels.h"
#include "Tasks/Shared/DebugUtil.h"
#include "common/TestEnvironment.h"

namespace Lumetra::ViewModels {
namespace {

namespace fs = std::filesystem;
using Tasks::Shared::DebugUtil;
using Tasks::Shared::LogLevel;
using Tasks::Shared::LogName;

class OptionViewModelsTest : public ::testing::Test
{
  protected:
    // Every category logs while the test runs.
    Lumetra::Testing::LogEveryCategory logEveryCategory;

    void SetUp() override
    {
        fs::create_directories(
            fs::path(DebugUtil::GetInstance().GetLogFilePath(LogName::USERINTERFACE)).parent_path());
        // The option view models alone: none of their feature models.
        Models::ServiceLocator::Reset();
        Models::ServiceLocator::SetConfigureServices(&Models::AddViewModelInsToService);
    }
    void TearDown() override
    {
        Models::ServiceLocator::Reset();
        Models::ServiceLocator::SetConfigureServices(&Models::ConfigureServices);
    }

    static std::string UserInterfaceLog()
    {
        const fs::path log = DebugUtil::GetInstance().GetLogFilePath(LogName::USERINTERFACE);
        std::string text;
        for (const auto& file : fs::recursive_directory_iterator(log.parent_path())) {
            if (file.is_regular_file()) {
                text += Lumetra::Testing::ReadFile(file.path());
            }
        }
        return text;
    }
};

TEST_F(OptionViewModelsTest, AMissingFeatureModelIsLoggedUnderTheMembersPointAndSwallowed)
{
    auto& container = Models::ServiceLocator::Instance();
    auto* quality = container.GetService<OutputQualityViewModel>();
    auto* copies = container.GetService<CopiesViewModel>();
    auto* watermark = container.GetService<WatermarkViewModel>();
    ASSERT_NE(quality, nullptr);
    EXPECT_NO_THROW(quality->NoticeOnNavigatedTo());
    EXPECT_NO_THROW(copies->NoticeOnNavigatedTo());
    EXPECT_NO_THROW(watermark->NoticeOnNavigatedTo());
    EXPECT_EQ(quality->Model(), nullptr);
    EXPECT_EQ(copies->Model(), nullptr);
    // The view model stays as it was built: an empty header, hidden.
    EXPECT_TRUE(quality->Header().isEmpty());
    EXPECT_FALSE(quality->IsVisible());
    EXPECT_TRUE(watermark->DetailSettingPageButtonContent().isEmpty());

    const std::string log = UserInterfaceLog();
    for (const char* point :
         {"OutputQualityViewModel.NoticeOnNavigatedTo", "CopiesViewModel.NoticeOnNavigatedTo",
          "WatermarkViewModel.NoticeOnNavigatedTo"}) {
        const auto at = log.find("Function Name = " + std::string(point) +
                                 ", log Reason = no feature model in the container");
        EXPECT_NE(at, std::string::npos) << point << " in:\n"
                                         << log.substr(log.size() > 4000 ? log.size() - 4000 : 0);
    }
}

// Before the start a combo member composes its help over no options, and the
// detail button's page is the member's row.
TEST_F(OptionViewModelsTest, MembersBeforeTheStart)
{
    auto& container = Models::ServiceLocator::Instance();
    EXPECT_EQ(container.GetService<OutputColorViewModel>()->HelpMessage(), "");
    EXPECT_EQ(container.GetService<DocumentTypeViewModel>()->Row().DetailSettingPageName,
              std::string("GraphicsSettingPage"));
    EXPECT_TRUE(container.GetService<MediaTypeViewModel>()->IsInformationAreaDefaultVisibleFeature());
    EXPECT_FALSE(container.GetService<ColorModeViewModel>()->IsInformationAreaDefaultVisibleFeature());
    EXPECT_TRUE(container.GetService<DocumentPositionAdjustmentXViewModel>()->IsDetailSettingPageFeature());
    EXPECT_FALSE(container.GetService<CopiesViewModel>()->IsDetailSettingPageFeature());
    // Detail members put their model back through the detail-page contract.
    EXPECT_NE(
        dynamic_cast<Base::ViewModel::IDetailSettingViewModel*>(container.GetService<ColorModeViewModel>()),
        nullptr);
    EXPECT_EQ(
        dynamic_cast<Base::ViewModel::IDetailSettingViewModel*>(container.GetService<MediaTypeViewModel>()),
        nullptr);
}

} // namespace
} // namespace Lumetra::ViewModels
