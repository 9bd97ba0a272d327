// The Advanced tab and the graphics page over the settings of each printer of the
// project: their named elements, what they show of the printer's features, the
// page moves of the Advanced tab's buttons, the value boxes of the graphics page
// and the tick labels that follow a slider's width.
#include <gtest/gtest.h>

#include <QtCore/QPointer>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtTest/QTest>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Lumetra/App/Shell/ShellHost.h"
#include "Lumetra/Support/UiTestSupport.h"
#include "Lumetra/ViewModels/AdvancedSettingPageViewModel.h"
#include "Lumetra/ViewModels/GraphicsSettingsPageViewModel.h"
#include "Lumetra/ViewModels/SettingPagesSupport.h"
#include "Tasks/Shared/ScopedDataHome.h"
#include "common/TestPrinter.h"

namespace Lumetra::Testing {
namespace {

namespace fs = std::filesystem;
using namespace Lumetra::ViewModels;

// What each printer offers of the two pages' features.
struct PrinterRow
{
    const char* Profile;
    bool Graphics;     // colour mode, brightness, contrast, grey and black
    bool TonerSave;
    bool SecurePrint;
};

const PrinterRow kPrinters[] = {
    {"letter-colour-laser", true, true, true},
    {"a4-mono-laser", false, true, false},
    {"photo-inkjet-borderless", true, false, false},
};

const PrinterRow& RowOf(const fs::path& profile)
{
    for (const auto& row : kPrinters) {
        if (profile.stem() == row.Profile) {
            return row;
        }
    }
    throw std::runtime_error("no row for " + profile.string());
}

std::vector<VM::IViewModel*> AdvancedControls()
{
    return OptionViewModels<WatermarkViewModel, HeaderFooterViewModel, PINPrintViewModel, PINPrintPassViewModel,
                            TonerSaveModeViewModel, DocumentTypeViewModel>();
}

std::vector<VM::IViewModel*> GraphicsControls()
{
    return OptionViewModels<ColorModeViewModel, BrightnessViewModel, ContrastViewModel, ImproveGrayColorViewModel,
                            EnhanceBlackPrintingViewModel>();
}

double Left(const QList<double>& margin)
{
    return margin.value(0);
}

double CentreOf(QQuickItem* item)
{
    return item->mapToScene(QPointF(item->width() / 2, 0)).x();
}

// Every slider of the page has told its view model the width it was laid out
// with (it does so once its layout pass has ended).
bool SlidersReported(QQuickItem* item)
{
    const QVariant reported = item->property("reportedWidth");
    if (reported.isValid() && item->isVisible() && reported.toDouble() != item->width()) {
        return false;
    }
    const auto children = item->childItems();
    return std::all_of(children.begin(), children.end(), SlidersReported);
}

class AdvancedGraphicsPagesUiTest : public ::testing::TestWithParam<fs::path>
{
  protected:
    void SetUp() override
    {
        std::string error;
        ASSERT_TRUE(host.Load(error)) << error;
        settings = std::make_unique<StartedSettings>(GetParam());
        host.TryResizeView({900, 700});
        host.ActivateWindow();
        ASSERT_TRUE(WaitFor([&] { return host.Window()->isExposed(); }));
    }

    // Shows the page of that class with the view model, as the window's frame
    // does (only `vm` and `navigationParameter` set), and waits until it stands.
    QQuickItem* Show(const std::string& pageClass, std::unique_ptr<QObject> viewModel)
    {
        QObject* expected = viewModel.get();
        if (!host.ShowPageWithViewModel(pageClass, std::move(viewModel))) {
            ADD_FAILURE() << pageClass << " is not shown";
            return nullptr;
        }
        auto* page = qobject_cast<QQuickItem*>(host.CurrentPage());
        if (page == nullptr || page->property("vm").value<QObject*>() != expected) {
            ADD_FAILURE() << pageClass << " does not show its view model";
            return nullptr;
        }
        EXPECT_EQ(page->objectName().toStdString(), pageClass);
        // The page is laid out, and what the layout's end started (the sliders
        // report their width after it) has run.
        EXPECT_TRUE(WaitFor([&] {
            return page->width() > 0 && page->isVisible() && WaitForLayout(host.Window()) && SlidersReported(page);
        })) << pageClass;
        return page;
    }

    QQuickItem* Item(QQuickItem* page, const char* name)
    {
        QQuickItem* item = FindItem(page, name);
        EXPECT_TRUE(item) << name;
        return item;
    }

    void Click(QQuickItem* item)
    {
        ASSERT_TRUE(MouseClick(item));
    }

    std::string Shot(const std::string& page) const
    {
        return page + "-" + GetParam().stem().string();
    }

    // The option view models, then the window over them: the window and its
    // pages go first.
    ScopedDataHome home;
    std::unique_ptr<StartedSettings> settings;
    App::ShellHost host;
};

TEST_P(AdvancedGraphicsPagesUiTest, TheAdvancedTabShowsThePrintersOptionsAndItsButtonsLeadToTheirPages)
{
    const PrinterRow& printer = RowOf(GetParam());
    QQuickItem* page = Show("AdvancedSettingPage", std::make_unique<AdvancedSettingPageViewModel>(AdvancedControls()));
    ASSERT_TRUE(page);
    for (const char* name :
         {"AdvancedSettingPageDefaultButton", "WatermarkCheckBox", "WatermarkDetailSettingButton",
          "HeaderFooterCheckBox", "HeaderFooterDetailSettingButton", "TonerSaveModeCheckBox",
          "BrightnessContrastHeader", "BrightnessContrastDetailSettingButton", "SecurePrintHeader",
          "SecurePrintDetailSettingButton"}) {
        Item(page, name);
    }
    auto* viewModel = qobject_cast<AdvancedSettingPageViewModel*>(page->property("vm").value<QObject*>());
    ASSERT_TRUE(viewModel);

    EXPECT_EQ(Item(page, "TonerSaveModeCheckBox")->isVisible(), printer.TonerSave);
    EXPECT_EQ(Item(page, "SecurePrintDetailSettingButton")->isVisible(), printer.SecurePrint);
    EXPECT_EQ(Item(page, "BrightnessContrastDetailSettingButton")->isVisible(),
              viewModel->BrightnessContrastButtonIsVisible());
    EXPECT_EQ(Item(page, "BrightnessContrastHeader")->property("text").toString(),
              viewModel->BrightnessContrastHeader());
    EXPECT_EQ(Item(page, "WatermarkCheckBox")->property("text").toString(),
              Shared<WatermarkViewModel>()->Content());
    // Without the graphics features there is nothing to lead to.
    if (!printer.Graphics) {
        EXPECT_FALSE(viewModel->BrightnessContrastButtonIsVisible());
    }
    SaveShot(host.Window(), Shot("AdvancedSettingPage"));

    // Space on a check box toggles it once, through its view model.
    if (printer.TonerSave) {
        QQuickItem* tonerSave = Item(page, "TonerSaveModeCheckBox");
        const bool before = Shared<TonerSaveModeViewModel>()->IsChecked();
        tonerSave->forceActiveFocus();
        QTest::keyClick(host.Window(), Qt::Key_Space);
        EXPECT_EQ(Shared<TonerSaveModeViewModel>()->IsChecked(), !before);
        EXPECT_EQ(tonerSave->property("checked").toBool(), !before);
        // Default puts the tab's options back to the printer's defaults.
        Click(Item(page, "AdvancedSettingPageDefaultButton"));
        EXPECT_EQ(Shared<TonerSaveModeViewModel>()->IsChecked(), before);
        EXPECT_EQ(tonerSave->property("checked").toBool(), before);
    }

    // Each shown button moves the window to its page (a new visit of the tab for
    // each: the tab stops following its buttons once it has moved).
    const std::pair<const char*, const char*> buttons[] = {
        {"WatermarkDetailSettingButton", "WatermarkSettingPage"},
        {"HeaderFooterDetailSettingButton", "HeaderFooterSettingPage"},
        {"BrightnessContrastDetailSettingButton", "GraphicsSettingPage"},
        {"SecurePrintDetailSettingButton", "SecurePrintSettingPage"},
    };
    int pressed = 0;
    for (const auto& [button, target] : buttons) {
        SCOPED_TRACE(button);
        page = Show("AdvancedSettingPage", std::make_unique<AdvancedSettingPageViewModel>(AdvancedControls()));
        ASSERT_TRUE(page);
        QQuickItem* item = Item(page, button);
        if (!item->isVisible()) {
            continue;
        }
        EXPECT_TRUE(item->isEnabled());
        EXPECT_FALSE(item->property("text").toString().isEmpty());
        PageMoveRecorder recorder;
        Click(item);
        EXPECT_EQ(recorder.Moves, (std::vector<std::pair<std::string, bool>>{{target, false}}));
        ++pressed;
    }
    // Watermark and header and footer are the app's own features.
    EXPECT_GE(pressed, 2);
}

// A printer whose colour controls come without a document type (the Basic tab's
// way to the graphics page): the Advanced tab leads there, and the graphics
// page names the Advanced tab as the page the user came from.
TEST_P(AdvancedGraphicsPagesUiTest, WithoutTheDocumentTypeTheAdvancedTabLeadsToTheGraphicsPage)
{
    if (!RowOf(GetParam()).Graphics) {
        GTEST_SKIP() << "the printer has no colour controls";
    }
    Shared<DocumentTypeViewModel>()->SetIsVisible(false);
    QQuickItem* page = Show("AdvancedSettingPage", std::make_unique<AdvancedSettingPageViewModel>(AdvancedControls()));
    ASSERT_TRUE(page);
    QQuickItem* header = Item(page, "BrightnessContrastHeader");
    QQuickItem* button = Item(page, "BrightnessContrastDetailSettingButton");
    ASSERT_TRUE(header && button);
    EXPECT_TRUE(header->isVisible());
    EXPECT_TRUE(button->isVisible());
    EXPECT_EQ(header->property("text").toString(),
              Shared<BrightnessViewModel>()->Header() + "/" + Shared<ContrastViewModel>()->Header());
    EXPECT_EQ(button->property("text").toString(), Shared<DocumentTypeViewModel>()->DetailSettingPageButtonContent());
    SaveShot(host.Window(), Shot("AdvancedSettingPage-without-document-type"));
    PageMoveRecorder recorder;
    Click(button);
    EXPECT_EQ(recorder.Moves, (std::vector<std::pair<std::string, bool>>{{"GraphicsSettingPage", false}}));

    page = Show("GraphicsSettingPage", std::make_unique<GraphicsSettingsPageViewModel>(GraphicsControls()));
    ASSERT_TRUE(page);
    auto* graphics = qobject_cast<GraphicsSettingsPageViewModel*>(page->property("vm").value<QObject*>());
    ASSERT_TRUE(graphics);
    EXPECT_EQ(graphics->GetBackPageName(), "AdvancedSettingPage");
    EXPECT_EQ(Item(page, "BreadCrumbarItem1")->property("text").toString(), graphics->BreadCrumbItemsItem1Text());
    EXPECT_EQ(graphics->BreadCrumbItemsItem1Text(),
              QString::fromStdString(Tasks::Shared::Localization::GetInstance().LoadString("Title",
                                                                                           "AdvancedSettingPage")));
}

TEST_P(AdvancedGraphicsPagesUiTest, TheGraphicsPageShowsItsFrameAndThePrintersColourControls)
{
    const PrinterRow& printer = RowOf(GetParam());
    const bool documentTypeShown = Shared<DocumentTypeViewModel>()->IsVisible();
    QQuickItem* page = Show("GraphicsSettingPage", std::make_unique<GraphicsSettingsPageViewModel>(GraphicsControls()));
    ASSERT_TRUE(page);
    for (const char* name :
         {"GraphicsSettingPageGrid", "GraphicsSettingPageScrollViewer", "GraphicsSettingPageSaveButton",
          "GraphicsSettingPageCancelButton", "GraphicsSettingPageDefaultButton", "OtherColorSettingHeader",
          "ImproveGrayColorCheckBox", "EnhanceBlackPrintingCheckBox", "ContrastHeader", "ContrastNumberBox",
          "ContrastSlider", "BrightnessHeader", "BrightnessNumberBox", "BrightnessSlider", "ColorModeHeader",
          "ColorModeComboBox", "GraphicsSettingPageTitle", "BreadCrumbarItem1", "BreadCrumbarFontIcon1",
          "BreadCrumbarItem2"}) {
        Item(page, name);
    }
    auto* viewModel = qobject_cast<GraphicsSettingsPageViewModel*>(page->property("vm").value<QObject*>());
    ASSERT_TRUE(viewModel);

    for (const char* name : {"ColorModeComboBox", "BrightnessSlider", "BrightnessNumberBox", "ContrastSlider",
                             "ContrastNumberBox", "ImproveGrayColorCheckBox", "EnhanceBlackPrintingCheckBox",
                             "OtherColorSettingHeader"}) {
        EXPECT_EQ(Item(page, name)->isVisible(), printer.Graphics) << name;
    }
    // The sliders and boxes name their view models: the slider by the ticket
    // keyword, the box by holding the view model.
    EXPECT_EQ(Item(page, "BrightnessSlider")->property("tag").toString(), "JobBrightness");
    EXPECT_EQ(Item(page, "ContrastSlider")->property("tag").toString(), "JobContrast");
    EXPECT_EQ(Item(page, "ContrastNumberBox")->property("tag").value<QObject*>(),
              static_cast<QObject*>(Shared<ContrastViewModel>()));

    // The frame names the page the user came from: the Basic tab when the
    // document type is shown, else the Advanced tab.
    EXPECT_EQ(viewModel->GetBackPageName(), documentTypeShown ? "BasicSettingPage" : "AdvancedSettingPage");
    EXPECT_EQ(Item(page, "BreadCrumbarItem1")->property("text").toString(), viewModel->BreadCrumbItemsItem1Text());
    EXPECT_EQ(Item(page, "GraphicsSettingPageTitle")->property("text").toString(), viewModel->TitleText());
    EXPECT_FALSE(viewModel->TitleText().isEmpty());
    SaveShot(host.Window(), Shot("GraphicsSettingPage"));

    if (!printer.Graphics) {
        return;
    }
    // Five tick labels under each slider, the middle one at the middle value.
    auto* brightness = Shared<BrightnessViewModel>();
    QQuickItem* middle = Item(page, "BrightnessTickLabel3");
    EXPECT_EQ(Item(page, "BrightnessTickLabel1")->property("text").toString(),
              QString::number(brightness->Minimum()));
    EXPECT_EQ(middle->property("text").toString(),
              QString::number((brightness->Minimum() + brightness->Maximum()) / 2));
    EXPECT_EQ(Item(page, "BrightnessTickLabel5")->property("text").toString(),
              QString::number(brightness->Maximum()));

    // Up in the brightness box steps the value through its view model; a digit
    // typed into the contrast box keeps the focus there and reaches the view
    // model when the box is left.
    QQuickItem* brightnessBox = Item(page, "BrightnessNumberBox");
    const double value = brightness->Value();
    brightnessBox->forceActiveFocus();
    QTest::keyClick(host.Window(), Qt::Key_Up);
    EXPECT_EQ(brightness->Value(), std::min(value + brightness->Increment(), brightness->Maximum()));
    EXPECT_EQ(brightnessBox->property("text").toString(), brightness->ValueText());
    EXPECT_TRUE(brightnessBox->hasActiveFocus());

    auto* contrast = Shared<ContrastViewModel>();
    QQuickItem* contrastBox = Item(page, "ContrastNumberBox");
    contrastBox->forceActiveFocus();
    QTest::keyClick(host.Window(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(host.Window(), Qt::Key_3);
    EXPECT_TRUE(contrastBox->hasActiveFocus());
    EXPECT_EQ(contrastBox->property("text").toString(), "3");
    Item(page, "ImproveGrayColorCheckBox")->forceActiveFocus();
    EXPECT_EQ(contrast->Value(), 3);
    EXPECT_EQ(contrast->ValueText(), "3");
    EXPECT_TRUE(viewModel->OKButtonIsEnabled());

    // The contrast's preview pictures are the package's.
    QQuickItem* pictures = Item(page, "ContrastPreviewImages");
    ASSERT_TRUE(pictures);
    int loaded = 0;
    for (QQuickItem* child : pictures->childItems()) {
        if (child->inherits("QQuickImage")) {
            EXPECT_EQ(child->property("status").toInt(), 1) << child->property("source").toString().toStdString();
            ++loaded;
        }
    }
    EXPECT_EQ(loaded, 5);

    // Right to left the sliders turn round, and their labels with them.
    host.Window()->setProperty("rightToLeft", true);
    page = Show("GraphicsSettingPage", std::make_unique<GraphicsSettingsPageViewModel>(GraphicsControls()));
    ASSERT_TRUE(page);
    QQuickItem* lowest = Item(page, "BrightnessTickLabel1");
    QQuickItem* below = Item(page, "BrightnessTickLabel2");
    QQuickItem* highest = Item(page, "BrightnessTickLabel5");
    EXPECT_GT(CentreOf(lowest), CentreOf(below));
    EXPECT_GT(CentreOf(below), CentreOf(highest));
    SaveShot(host.Window(), Shot("GraphicsSettingPage-rtl"));
}

TEST_P(AdvancedGraphicsPagesUiTest, WideningASliderMovesItsInnerTickLabelsButItsFirstLayoutDoesNot)
{
    if (!RowOf(GetParam()).Graphics) {
        GTEST_SKIP() << "the printer has no brightness";
    }
    auto* brightness = Shared<BrightnessViewModel>();
    const double quarter = (brightness->Maximum() - brightness->Minimum()) / 4;
    ASSERT_GT(quarter, 0);
    const QList<double> second = brightness->Position2ItemMargin();
    const QList<double> fourth = brightness->Position4ItemMargin();

    // Each visit's slider grows from nothing: its first layout moves no label.
    for (int visit = 0; visit < 2; ++visit) {
        QQuickItem* page =
            Show("GraphicsSettingPage", std::make_unique<GraphicsSettingsPageViewModel>(GraphicsControls()));
        ASSERT_TRUE(page);
        QQuickItem* slider = Item(page, "BrightnessSlider");
        ASSERT_TRUE(slider);
        EXPECT_TRUE(WaitFor([&] {
            return slider->width() > 0 && slider->property("reportedWidth").toDouble() == slider->width();
        }));
        EXPECT_EQ(brightness->Position2ItemMargin(), second);
        EXPECT_EQ(brightness->Position4ItemMargin(), fourth);
    }
    auto* page = qobject_cast<QQuickItem*>(host.CurrentPage());
    QQuickItem* slider = Item(page, "BrightnessSlider");
    QQuickItem* label2 = Item(page, "BrightnessTickLabel2");
    QQuickItem* label3 = Item(page, "BrightnessTickLabel3");
    QQuickItem* label4 = Item(page, "BrightnessTickLabel4");
    ASSERT_TRUE(slider && label2 && label3 && label4);

    // The window sets the slider's width: bring it to 300, then widen it to 340.
    // Below its widest the slider takes every pixel the window gives its group.
    QQuickItem* box = Item(page, "BrightnessNumberBox");
    QQuickItem* row = box->parentItem();
    QQuickItem* group = row->parentItem()->parentItem();
    const auto resizeBy = [&](double change) {
        const double before = slider->width();
        const Base::ViewSize bounds = host.VisibleBounds();
        host.TryResizeView({bounds.Width + change, bounds.Height});
        return WaitFor([&] {
            return slider->width() != before && slider->property("reportedWidth").toDouble() == slider->width();
        });
    };
    const auto* graphics = qobject_cast<GraphicsSettingsPageViewModel*>(page->property("vm").value<QObject*>());
    ASSERT_TRUE(graphics);
    const QList<double> rowMargin = graphics->SliderFeatureMargin();
    const double share = group->width() - rowMargin.value(0) - rowMargin.value(2) -
                         row->property("spacing").toDouble() - box->width();
    ASSERT_GT(share, 300);
    ASSERT_TRUE(resizeBy(300 - share)) << "slider " << slider->width() << ", its share " << share;
    ASSERT_EQ(slider->width(), 300);
    const double left2 = Left(brightness->Position2ItemMargin());
    const double left4 = Left(brightness->Position4ItemMargin());
    const double gap2 = CentreOf(label3) - CentreOf(label2);
    const double gap4 = CentreOf(label4) - CentreOf(label3);

    ASSERT_TRUE(resizeBy(40));
    ASSERT_EQ(slider->width(), 340);
    const double step = 40 / quarter;
    EXPECT_DOUBLE_EQ(Left(brightness->Position2ItemMargin()), left2 - step);
    EXPECT_DOUBLE_EQ(Left(brightness->Position4ItemMargin()), left4 + step);
    // On the page the inner labels move away from the middle one by the step.
    EXPECT_NEAR(CentreOf(label3) - CentreOf(label2), gap2 + step, 0.01);
    EXPECT_NEAR(CentreOf(label4) - CentreOf(label3), gap4 + step, 0.01);
    // The contrast slider widened as well and its labels followed.
    auto* contrast = Shared<ContrastViewModel>();
    EXPECT_NE(Left(contrast->Position2ItemMargin()), -30);
    SaveShot(host.Window(), Shot("GraphicsSettingPage-340"));
}

INSTANTIATE_TEST_SUITE_P(Printers, AdvancedGraphicsPagesUiTest, ::testing::ValuesIn(TestPrinter::OwnProfiles()),
                         [](const auto& info) {
                             std::string name = info.param.stem().string();
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

} // namespace
} // namespace Lumetra::Testing
