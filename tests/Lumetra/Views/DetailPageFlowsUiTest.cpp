// Detail pages as a user reaches them in the settings window of each project
// printer, by their buttons: a size added and given valid values on the custom
// paper sizes page can be saved, and the watermark edit page opened with Edit
// shows the watermark the setting page had chosen. Pictures go to
// build/ui-shots.
#include <gtest/gtest.h>

#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtTest/QTest>

#include <algorithm>
#include <string>

#include "Lumetra/Models/MediaSize.h"
#include "Lumetra/Models/PrintTicket.h"
#include "Lumetra/Models/ServiceLocator.h"
#include "Lumetra/Models/UserDefinedSize.h"
#include "Lumetra/Models/WatermarkList.h"
#include "Lumetra/Models/WatermarkSettings.h"
#include "Lumetra/Views/SettingsWindowFixture.h"

namespace Lumetra::App {
namespace {

using Testing::FindItem;
using Testing::WaitFor;

template <class M> M* Model()
{
    return Models::ServiceLocator::Instance().GetService<M>();
}

std::string DisplayNameOf(const Base::Model::BaseComboBoxModel& model)
{
    if (!model.SelectedOption) {
        return {};
    }
    auto option = *model.SelectedOption;
    return option.DisplayName();
}

class DetailPageFlowsUiTest : public ::testing::TestWithParam<const char*>
{
  protected:
    void Click(QQuickItem* item)
    {
        ASSERT_TRUE(item);
        QTest::mouseClick(window.Window(), Qt::LeftButton, Qt::NoModifier,
                          item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
    }
    // Replaces the box's text by typing, then leaves the box.
    void Enter(QQuickItem* box, const char* text, QQuickItem* next)
    {
        box->forceActiveFocus();
        QMetaObject::invokeMethod(box, "selectAll");
        for (const char* c = text; *c != '\0'; ++c) {
            QTest::keyClick(window.Window(), *c);
        }
        next->forceActiveFocus();
    }
    static QString Text(QQuickItem* item) { return item ? item->property("text").toString() : QString(); }

    Testing::SettingsWindowFixture window;
};

// Add, then valid values in the boxes: Save is on, and Save keeps the size.
TEST_P(DetailPageFlowsUiTest, ASizeAddedWithValidValuesCanBeSaved)
{
    ASSERT_TRUE(window.Open(GetParam()));
    ASSERT_TRUE(WaitFor([&] { return window.WindowViewModel().BackgroundInitDone(); }));
    auto* sizes = Model<Models::SelectedUserDefinedSize>();
    ASSERT_TRUE(sizes);
    auto& ticket = Models::PrintTicket::GetInstance();
    const auto width = ticket.GetParamRanges("PageMediaSizeMediaSizeWidth", Models::PskNamespace());
    const auto height = ticket.GetParamRanges("PageMediaSizeMediaSizeHeight", Models::PskNamespace());
    if (!sizes->SupportFeature ||
        !Models::MediaSize::IsValidPaperSize(width.first, width.second, height.first, height.second, 100, 148)) {
        GTEST_SKIP() << "no custom sizes of 100 x 148 mm on this printer";
    }
    ASSERT_TRUE(window.Navigate("UserDefinedSizeSettingPage"));
    QQuickItem* page = window.FramePage();
    ASSERT_EQ(page->objectName(), "UserDefinedSizeSettingPage");
    QQuickItem* save = FindItem(page, "UserDefinedSizeSettingPageSaveButton");
    QQuickItem* widthBox = FindItem(page, "UserDefinedSizeWidthNumberBox");
    QQuickItem* heightBox = FindItem(page, "UserDefinedSizeHeightNumberBox");
    ASSERT_TRUE(save && widthBox && heightBox);
    const std::size_t before = sizes->LocalizedOptions.size();

    Click(FindItem(page, "UserDefinedSizeAddButton"));
    ASSERT_TRUE(WaitFor([&] { return sizes->LocalizedOptions.size() == before + 1; }));
    Click(FindItem(page, "UserDefinedSizeUnitMmRadioButton"));
    Enter(widthBox, "100", heightBox);
    Enter(heightBox, "148", widthBox);
    EXPECT_TRUE(WaitFor([&] { return save->isEnabled(); })) << "Save stays off after Add and valid values";
    Lumetra::Testing::SaveShot(window.Window(), std::string("UserDefinedSizeSettingPage-added-") + GetParam());

    Click(save);
    EXPECT_TRUE(WaitFor([&] { return window.FramePage() != nullptr && window.FramePage()->objectName() == "PrintSettings"; }));
    const auto& stored = Models::SelectedUserDefinedSize::BaseUserDefinedPaper();
    EXPECT_EQ(stored.size(), before + 1);
    bool kept = false;
    for (const auto& [id, paper] : stored) {
        (void)id;
        kept = kept || (paper.WidthMm == 100 && paper.HeightMm == 148);
    }
    EXPECT_TRUE(kept) << "the saved sizes hold no 100 x 148 mm";
}

// Edit on the setting page opens the edit page on the first-page choice's
// watermark, with its own title, angle and size in the boxes, and typing in
// the title box of a sample renames nothing.
TEST_P(DetailPageFlowsUiTest, EditShowsTheWatermarkTheSettingPageChose)
{
    ASSERT_TRUE(window.Open(GetParam()));
    auto* first = Model<Models::CustomWatermarkSettingsFirst>();
    auto* list = Model<Models::SelectedWatermark>();
    ASSERT_TRUE(first && list);
    if (!first->SupportFeature || first->GetOptionsNum() < 2) {
        GTEST_SKIP() << "no watermarks on this printer";
    }
    ASSERT_TRUE(window.Navigate("WatermarkSettingPage"));
    QQuickItem* settingPage = window.FramePage();
    ASSERT_EQ(settingPage->objectName(), "WatermarkSettingPage");
    // The first sample after "None".
    Base::Forget(first->ChangeOption(1, false), "test");
    const std::string chosen = DisplayNameOf(*first);
    ASSERT_FALSE(chosen.empty());
    QQuickItem* editButton = FindItem(settingPage, "CustomWatermarkSettingsEditButton");
    ASSERT_TRUE(editButton && editButton->isEnabled());
    Click(editButton);
    ASSERT_TRUE(WaitFor([&] { return window.FramePage() != settingPage && window.FramePage() != nullptr &&
                                     window.FramePage()->objectName() == "WatermarkEditPage"; }));
    QQuickItem* page = window.FramePage();
    // The user may be here before the window's start-up has finished in the
    // background; what the page shows holds when it has.
    ASSERT_TRUE(WaitFor([&] { return window.WindowViewModel().BackgroundInitDone(); }));
    Lumetra::Testing::SaveShot(window.Window(), std::string("WatermarkEditPage-opened-by-Edit-") + GetParam());

    EXPECT_EQ(DisplayNameOf(*list), chosen);
    const auto* record = list->SelectedRecord();
    ASSERT_NE(record, nullptr);
    QQuickItem* title = FindItem(page, "WatermarkEditTilteTextBox");
    ASSERT_TRUE(title);
    EXPECT_EQ(Text(title).toStdString(), chosen);
    EXPECT_EQ(title->isEnabled(), record->DeleteFlag != 0) << "a sample's title is not edited";
    EXPECT_EQ(Text(FindItem(page, "WatermarkEditAngleNumberBox")).toDouble(), record->Angle);
    EXPECT_EQ(Text(FindItem(page, "WatermarkEditFontSizeNumberBox")).toDouble(), record->Size);
    EXPECT_NE(record->Size, 0) << "the sample has a font size";

    // Typing into the title box changes no sample's title.
    title->forceActiveFocus();
    QTest::keyClick(window.Window(), Qt::Key_X);
    EXPECT_EQ(list->SelectedRecord()->Title.value_or(""), chosen);
}

INSTANTIATE_TEST_SUITE_P(Printers, DetailPageFlowsUiTest, ::testing::ValuesIn(Testing::kPrinterKinds),
                         [](const auto& info) {
                             std::string name = info.param;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

} // namespace
} // namespace Lumetra::App
