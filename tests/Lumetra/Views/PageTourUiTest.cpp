// The page tour: the settings window over each printer kind (and once right to
// left) is moved to every page name it knows; each page shown must have its
// named elements, load without a QML warning (the test main fails the test on
// one) and leaves a picture in build/ui-shots for people to look at.

#include <gtest/gtest.h>

#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

#include <algorithm>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "Lumetra/Base/Strings.h"
#include "Lumetra/ViewModels/OtherSettingPageViewModel.h"
#include "Lumetra/ViewModels/PrintSettingsViewModel.h"
#include "Lumetra/ViewModels/SettingActivatedMainPageState.h"
#include "Lumetra/Views/SettingsWindowFixture.h"
#include "Tasks/Shared/Localization.h"

namespace Lumetra::App {
namespace {

using Testing::FindItem;

// Pages the tour passes by: they are not shown in the setting frame (the
// profile dialog's page and the companion-app promotion, each tested with the
// dialog or window that shows it).
const std::set<std::string, std::less<>> kPagesNotBuiltYet = {"PrintProfilesAddAndEditPage",
                                                              "PLRAdvertisementPage"};

// The named elements of each page, as its code and the tests find them.
struct PageElements
{
    // Compared with the object name of the item handed to ExpectElements, so a row is keyed by the
    // page item's own name, not by the page name used for navigating.
    std::string_view Page;
    // Each string goes to FindItem as it stands, so a renamed element has to be renamed here
    // letter for letter, odd spellings included.
    std::vector<const char*> Elements;
};

// The order of the rows does not matter, as ExpectElements reads the whole table. Names such as
// PreviewCanvas or BreadCrumbarItem1 stand in several rows because each lookup starts at the page
// under test.
const PageElements kPageElements[] = {
    {"PrintSettings",
     {"PrintingPreferenceFrame", "PrintSettingspLRInstallButton", "PrintSettingspLRInstallText2",
      "PrintSettingspLRInstallCloseButton", "PrintSettingsSettingPageNavigationView", "FooterGrid",
      "PrintSettingsQDLLink", "PrintSettingsTvWLink"}},
    {"BasicSettingPage",
     {"OrientationRadioButton", "BasicSettingPageDefaultButton", "DuplexBookletHeader", "DuplexBookletComboBox",
      "DuplexBookletDetailSettingButton", "OutputColorHeader", "OutputColorComboBox", "DocumentTypeHeader",
      "DocumentTypeComboBox", "DocumentTypeDetailSettingButton", "OutputQualityHeader", "OutputQualityComboBox",
      "MediaTypeHeader", "MediaTypeComboBox", "CopiesHeader", "CollateCheckBox", "ReverseOrderCheckBox",
      "CopiesNumberBox", "CopiesNumberBoxOutofRangeMessage", "CopiesIcon", "OrientationHeader",
      "PortraitRadioButton", "LandscapeRadioButton", "MediaSizeHeader", "MediaSizeComboBox", "MediaSizeTextBox",
      "CustomPaperSizeDetailSettingsButton", "BorderlessCheckBox"}},
    {"LayoutSettingPage",
     {"LayoutSettingPageDefaultButton", "MirrorReverseSettingHeader", "MirrorPrintCheckBox",
      "ReversePrintCheckBox", "ScalingHeader", "ScalingComboBox", "ScalingMediaSizeHeader",
      "ScalingMediaSizeComboBox", "ScalingPageFitHeader", "ScalingPageFitComboBox", "ScalingScaleHeader",
      "ScalingScaleNumberBox", "ScalingScaleNumberBoxOutofRangeMessage", "MultiplePageHeader",
      "MultiplePageComboBox", "MultiplePagePageOrderHeader", "MultiplePagePageOrderComboBox",
      "MultiplePageBorderLineHeader", "MultiplePageBorderLineComboBox", "MultiplePagePrintCutoutLineCheckBox"}},
    {"InputOutputBinSettingPage",
     {"InputOutputPageDefaultButton", "OutputBinHeader", "OutputBinComboBox", "StapleCheckBox",
      "JogOffsetCheckBox", "AvoidMailBoxFullCheckBox", "InputBinHeader", "InputBinComboBox"}},
    {"PrintProfilesSettingPage", {"SelectStandardTabToPrintProfileTabCheckBox", "PrintProfileToggleButtonItems"}},
    {"AppInformationPage",
     {"LogoCanvas", "EndUserLicenseInfo", "PackageLicenseInfo", "ImportButton", "ExportButton", "IconCanvas",
      "PrintAppInfo", "OtherInfo"}},
    {"OtherSettingPage",
     {"AdvancedColorSettingsPageButton", "ReduceUnevenLinesSettingPageButton", "ReduceSmudgeSettingPageButton",
      "DensityAdjustmentSettingPageButton", "QuietModeSettingPageButton",
      "DocumentPositionAdjustmentSettingPageButton", "ImprovePrintOutputSettingPageButton"}},
    {"WatermarkSettingPage",
     {"PreferencePageGrid", "SelectItem", "WatermarkSettingPageSaveButton", "WatermarkSettingPageCancelButton",
      "ScrollViewerRight", "WatermarkSettingPageDefaultButton", "CustomWatermarkSettingsFirstHeader",
      "CustomWatermarkSettingsFirstComboBox", "CustomWatermarkSettingsEditButton",
      "CustomWatermarkSettingsOtherSettingHeader", "CustomWatermarkSettingsOtherCheckBox",
      "CustomWatermarkSettingsOtherComboBox", "WatermarkSettingsLayoutOrderCheckBox",
      "WatermarkSettingsOutlineTxtCheckBox", "PreviewCanvas", "PreviewText", "PreviewImage", "WatermarkMainPageTitle",
      "BreadCrumbarItem1", "BreadCrumbarFontIcon1", "BreadCrumbarItem2"}},
    {"WatermarkEditPage",
     {"PreferencePageGrid", "SelectItem", "WatermarkEditPageSaveButton", "WatermarkEditPageCancelButton",
      "ScrollViewerRight", "ScrollViewerLeft", "WatermarkStyleRadioButton", "WatermarkTextHeader",
      "WatermarkEditTextErrorText", "WatermarkEditTextTextBox", "WatermarkFontNameHeader",
      "WatermarkTextFontStyleHeader", "WatermarkFontColorHeader", "WatermarkEditFontNameComboBox",
      "WatermarkEditFontStyleComboBox", "WatermarkEditFontColorComboBox", "CustomFontColorSettingPageButton",
      "WatermarkTextFontSizeHeader", "SizeNumberBoxOutofRangeMessage", "WatermarkEditFontSizeNumberBox",
      "WatermarkTextDarknessHeader", "DarknessNumberBoxOutofRangeMessage", "WatermarkEditDarknessNumberBox",
      "WatermarkFileNameHeader", "WatermarkEditImageFileErrorText", "WatermarkEditImageFileEmptyErrorText",
      "WatermarkEditOpenFileButton", "WatermarkEditImageFileTextBox", "WatermarkScalingHeader",
      "ScalingNumberBoxOutofRangeMessage", "WatermarkEditImageScalingNumberBox", "BmpLightnessHeader",
      "BmpLightnessNumberBoxOutofRangeMessage", "WatermarkEditImageLightnessNumberBox",
      "WatermarkStyleRadioButtonHeader", "WatermarkEditUseTextRadioButton", "WatermarkEditUseImageFileRadioButton",
      "AutomaticallyCenteredHeader", "WatermarkEditAutomaticallyCenteredOffRadioButton",
      "WatermarkEditAutomaticallyCenteredOnRadioButton", "WatermarkPostionXHeader",
      "PostionXNumberBoxOutofRangeMessage", "WatermarkPostionYHeader", "PostionYNumberBoxOutofRangeMessage",
      "WatermarkEditPostionXNumberBox", "WatermarkEditPostionYNumberBox", "WatermarkTextAngleHeader",
      "AngleNumberBoxOutofRangeMessage", "WatermarkEditAngleNumberBox", "WatermarkTiltleHeader",
      "WatermarkEditTilteErrorText", "WatermarkEditTilteTextBox", "PreviewCanvas", "PreviewText", "PreviewImage",
      "WatermarkEditPageAddButton", "WatermarkEditPageDeleteButton", "SelectedWatermarkListBox",
      "WatermarkSettingPageTitle", "BreadCrumbarItem1", "BreadCrumbarItem2", "BreadCrumbarItem3",
      "BreadCrumbarFontIcon1", "BreadCrumbarFontIcon2"}},
    {"HeaderFooterSettingPage",
     {"HeaderFooterSettingPageGrid", "SelectItem", "HeaderFooterSettingPageSaveButton",
      "HeaderFooterSettingPageCancelButton", "ScrollViewerRight", "HeaderFooterPositionYRadioButton",
      "HeaderFooterBackgroundRadioButton", "HeaderFooterSettingPageDefaultButton",
      "HeaderFooterBackgroundRadioButtonHeader", "HeaderFooterTransparentRadioButton", "HeaderFooterOpaqueRadioButton",
      "HeaderFooterBackgroudColorComboBox", "HeaderFooterCustomFontBackgroudColorButton",
      "HeaderFooterDarknessNumberStackPanel", "CopiesNumberBoxOutofRangeMessage", "HeaderFooterDarknessNumberBoxHeader",
      "HeaderFooterDarknessNumberBox", "HeaderFooterFontNameHeader", "HeaderFooterFontComboBox",
      "HeaderFooterFontStyleHeader", "HeaderFooterFontStyleComboBox", "HeaderFooterFontSizeHeader",
      "HeaderFooterFontSizeComboBox", "HeaderFooterFontColorHeader", "HeaderFooterFontColorComboBox",
      "HeaderFooterCustomFontColorButton", "HeaderFooterPositionYRadioButtonHeader", "HeaderFooterTopRadioButton",
      "HeaderFooterBottomRadioButton", "HeaderFooterPositionXRadioButtonHeader", "HeaderFooterPositionXComboBox",
      "DateFormatHeader", "HeaderFooterDateComboBox", "TimeFormatHeader", "HeaderFooterTimeComboBox",
      "IDPrintHeader", "HeaderFooterIDPrintComboBox", "IDPrintCustomNameHeader", "HeaderFooterCustomIDPrintTextBox",
      "HeaderFooterCustomIDPrintErrorText", "PreviewCanvas", "PreviewTextGrid", "PreviewText",
      "HeaderFooterSettingPageTitle", "BreadCrumbarItem1", "BreadCrumbarFontIcon1", "BreadCrumbarItem2"}},
    {"UserDefinedSizeSettingPage",
     {"PreferencePageGrid", "SelectItem", "UserDefinedSizeSettingPageSaveButton",
      "UserDefinedSizeSettingPageCancelButton", "ScrollViewerRight", "CustomPaperWidthHeader",
      "UserDefinedSizeWidthNumberBox", "UserDefinedSizeWidthNumberBoxOutofRangeMessage", "CustomPaperHeightHeader",
      "UserDefinedSizeHeightNumberBox", "UserDefinedSizeHeightNumberBoxOutofRangeMessage",
      "CustomPaperSizeUnitHeader", "UserDefinedSizeUnitMmRadioButton", "UserDefinedSizeUnitInchRadioButton",
      "UserDefinedSizeTitleHeader", "UserDefinedSizeTitleTextBox", "UserDefinedSizeTitleErrorText",
      "UserDefinedSizeAddButton", "UserDefinedSizeDeleteButton", "ScrollViewerLeft",
      "RegisteredUserDefinedSizeListBox", "UserDefinedSettingPageTitle", "BreadCrumbarItem1",
      "BreadCrumbarFontIcon1", "BreadCrumbarItem2"}},
    {"UserDefinedColorSettingPage",
     {"PreferencePageGrid", "SelectItem", "UserDefinedColorSettingPageSaveButton",
      "UserDefinedColorSettingPageCancelButton", "ScrollViewerRight", "UserDefinedColorTitleHeader",
      "UserDefinedColorTitleTextBox", "UserDefinedColorTitleErrorText", "UserDefinedColorColorPicker",
      "UserDefinedColorAddButton", "UserDefinedColorDeleteButton", "ScrollViewerLeft",
      "RegisteredUserDefinedColorListBox", "UserDefinedSettingPageTitle", "BreadCrumbarItem1",
      "BreadCrumbarFontIcon1", "BreadCrumbarItem2", "BreadCrumbarFontIcon2", "BreadCrumbarItem3",
      "BreadCrumbarFontIcon3", "BreadCrumbarItem4"}},
};

// Looks up the row for the page's object name and searches the page for each element in it. A page
// with no row passes without a lookup, so a new page is only covered once it has a row above.
void ExpectElements(QQuickItem* page)
{
    // The object name is read from the pointer next. A failed ASSERT leaves only this function:
    // the caller goes on, with the failure recorded.
    ASSERT_TRUE(page);
    const std::string name = page->objectName().toStdString();
    for (const auto& row : kPageElements) {
        if (row.Page == name) {
            for (const char* element : row.Elements) {
                // EXPECT instead of ASSERT, so that one run names every missing element of the
                // page. The element only has to exist; whether it is visible is not asked, since
                // many depend on the printer or on another setting.
                EXPECT_TRUE(FindItem(page, element)) << name << " has no element " << element;
            }
        }
    }
}

// The window's title, the page titles, the breadcrumbs and the information
// area's texts, as shown: they start where the reading direction starts.
void ExpectTextsStartAtTheReadingStart(QQuickItem* item, bool rightToLeft)
{
    // Walks the visual tree depth first. Only children are examined, so the item passed in is
    // never checked itself, and an item without children ends the recursion.
    for (QQuickItem* child : item->childItems()) {
        const std::string name = child->objectName().toStdString();
        // The numbered and suffixed names are matched by their beginning: BreadCrumbarItem1 to
        // BreadCrumbarItem4 all count, while the icons between them, such as
        // BreadCrumbarFontIcon1, do not.
        const bool named = name.starts_with("BreadCrumbarItem") || name.starts_with("InformationAreaHeading_") ||
                           name.starts_with("InformationAreaLine_") || name.ends_with("Title") || name.ends_with("Pageitle") ||
                           name == "SettingActivatedMainPagePrintQueueName";
        // The class is asked for by name because QQuickText is not in Qt's public headers; types
        // derived from it match too. Visibility in Qt Quick includes the parents', so a text
        // inside a hidden container is passed over.
        if (named && child->inherits("QQuickText") && child->isVisible()) {
            // Under layout mirroring horizontalAlignment keeps the value it was given; only
            // effectiveHorizontalAlignment tells the side the text is really drawn on.
            EXPECT_EQ(child->property("effectiveHorizontalAlignment").toInt(),
                      rightToLeft ? Qt::AlignRight : Qt::AlignLeft)
                << name << " \"" << child->property("text").toString().toStdString() << "\"";
        }
        // Outside the condition on purpose: the named texts lie below containers that do not match
        // themselves, so every child has to be entered.
        ExpectTextsStartAtTheReadingStart(child, rightToLeft);
    }
}

// Walks every page name of the window over the printer, one picture per page
// named `<prefix>-<page name>`.
void TourPages(Testing::SettingsWindowFixture& window, const std::string& prefix, bool rightToLeft = false)
{
    // The dictionary gives each page name the object name of the page expected in the frame. The
    // two can differ: names that lead to a tab share the container page and are told apart by the
    // selected tab.
    for (const auto& [pageName, pageClass] : ViewModels::SettingActivatedMainPageState::PageNameDictionary()) {
        // The skip goes by page name, the key of the dictionary, not by the object name of the
        // page.
        if (kPagesNotBuiltYet.contains(pageName)) {
            continue;
        }
        SCOPED_TRACE("page name \"" + pageName + "\"");
        // A failure here ends the whole tour, because the checks below would otherwise run against
        // the page that was shown before.
        ASSERT_TRUE(window.Navigate(pageName)) << "the setting frame shows no new page";
        QQuickItem* page = window.FramePage();
        // Confirms the page before its elements are looked up; with an unexpected page
        // ExpectElements would pick another row, or none, and could pass.
        ASSERT_EQ(page->objectName().toStdString(), pageClass);
        ExpectElements(page);
        if (pageClass == ViewModels::SettingActivatedMainPageState::TabContainerPage) {
            // The container shows the selected tab's page (the first tab for a
            // name the printer has no tab of).
            auto* tabs = qobject_cast<ViewModels::PrintSettingsViewModel*>(page->property("vm").value<QObject*>());
            // One check covers a page without a vm property, a null one and one of another type:
            // in each case the cast yields null. The selected item is dereferenced below, so it
            // must exist as well.
            ASSERT_TRUE(tabs && tabs->NavViewSelectedItem());
            // The Other tab is listed when its page has a feature of the printer.
            const bool otherListed = std::any_of(tabs->TabItems().begin(), tabs->TabItems().end(),
                                                 [](const auto& item) { return item->Tab == "OtherSettingPage"; });
            // Compared as two booleans, so it fails both when the tab is missing although a
            // feature is supported and when it is listed without one.
            EXPECT_EQ(otherListed, ViewModels::OtherSettingPageViewModel::SupportAnyFeatures());
            const std::string tab = tabs->NavViewSelectedItem()->Page;
            // The tab page may appear later than the container, hence the wait. The null test has
            // to come first, since TabPage() can still be empty while waiting.
            ASSERT_TRUE(Testing::WaitFor([&] {
                return window.TabPage() != nullptr && window.TabPage()->objectName().toStdString() == tab;
            })) << "the container does not show " << tab;
            // The container was already checked against its own row; this second call checks the
            // page inside it against the row of the tab.
            ExpectElements(window.TabPage());
        }
        // Starts at the window's content item and not at the page, so that the title, the tab list
        // and the information area around the page are checked too.
        ExpectTextsStartAtTheReadingStart(window.Window()->contentItem(), rightToLeft);
        // Applies only where the current tab page has this element; on other pages the pointer is
        // null and the block is skipped. The conditional keeps FindItem from being called without
        // a tab page.
        if (QQuickItem* licences = window.TabPage() ? FindItem(window.TabPage(), "PackageLicenseInfo") : nullptr) {
            // The components' licences themselves, Qt's among them.
            const std::string text = licences->property("text").toString().toStdString();
            for (const char* part : {"libQt6Core.so.6", "GNU LESSER GENERAL PUBLIC LICENSE", "Copyright"}) {
                EXPECT_NE(text.find(part), std::string::npos) << part;
            }
        }
        // Taken last, so a page that fails an ASSERT in this function leaves no picture, while one
        // with failed EXPECTs does. The empty page name is spelled out: with the prefix
        // PageTour-letter-colour-laser it gives PageTour-letter-colour-laser-Empty.
        Lumetra::Testing::SaveShot(window.Window(), prefix + "-" + (pageName.empty() ? "Empty" : pageName));
    }
}

class PageTourUiTest : public ::testing::TestWithParam<const char*>
{
  protected:
    // GoogleTest builds a new fixture object for each test, so no window state passes from one
    // printer kind to the next.
    Testing::SettingsWindowFixture window;
};

// Each printer kind in a test of its own, so a process of its own under ctest.
TEST_P(PageTourUiTest, EveryPageShowsItsElements)
{
    ASSERT_TRUE(window.Open(GetParam()));
    TourPages(window, std::string("PageTour-") + GetParam());
}

INSTANTIATE_TEST_SUITE_P(PrinterKinds, PageTourUiTest, ::testing::ValuesIn(Testing::kPrinterKinds),
                         [](const auto& info) {
                             // GoogleTest allows only letters, digits and underscores in a
                             // parameter's name, so the dashes go: letter-colour-laser becomes
                             // lettercolourlaser. Two kinds that differ only in their dashes would
                             // clash, as the names must be unique.
                             std::string name = info.param;
                             std::erase(name, '-');
                             return name;
                         });

// The texts of a language that reads right to left: the whole window mirrors.
class RightToLeftTexts
{
  public:
    // Replaces the string source for the whole process while the object lives. The destructor runs
    // even when an ASSERT leaves the test early, so later tests in the same process read
    // left-to-right texts again.
    RightToLeftTexts() { Base::SetStringSource(&Load<true>); }
    ~RightToLeftTexts() { Base::SetStringSource(&Load<false>); }

  private:
    // A static function has no object to take the direction from, so the flag is a template
    // argument and each value gives a function of its own to register.
    template <bool rightToLeft> static std::string Load(std::string_view map, std::string_view key)
    {
        // Only the layout direction is answered here. All other texts come from the normal lookup,
        // so the window mirrors while its wording stays the same.
        if (rightToLeft && map == "Application" && key == "LayoutDirection") {
            return "RTL";
        }
        return Tasks::Shared::Localization::GetInstance().LoadString(map, key);
    }
};

// Holds no window, unlike PageTourUiTest: a fixture member would be built before the test body,
// and so before RightToLeftTexts has switched the string source.
class PageTourRightToLeftUiTest : public ::testing::TestWithParam<const char*>
{
};

TEST_P(PageTourRightToLeftUiTest, EveryPageShowsItsElementsMirrored)
{
    // Must be declared before the window. It is then in place when the window is built and, as
    // locals are destroyed in reverse order, still there when the window goes.
    RightToLeftTexts texts;
    Testing::SettingsWindowFixture window;
    ASSERT_TRUE(window.Open(GetParam()));
    // The tab list stands at the right, the tab page at its left.
    QQuickItem* list = FindItem(window.FramePage(), "PrintSettingsSettingPageNavigationView");
    QQuickItem* frame = FindItem(window.FramePage(), "PrintingPreferenceFrame");
    ASSERT_TRUE(list && frame);
    // The two items can have different parents, so their origins are compared in scene
    // coordinates. Mirroring moves items but does not flip their axes: (0, 0) is still the left
    // edge of each.
    EXPECT_GT(list->mapToScene(QPointF(0, 0)).x(), frame->mapToScene(QPointF(0, 0)).x());
    // The copies box's spin buttons move to its other end and leave the number
    // its room.
    QQuickItem* copies = FindItem(window.TabPage(), "CopiesNumberBox");
    ASSERT_TRUE(copies);
    QQuickItem* spin = FindItem(copies, "UpSpinButton");
    ASSERT_TRUE(spin);
    // The box's text area lies between its paddings.
    const QRectF textArea(QPointF(copies->property("leftPadding").toReal(), 0),
                          QPointF(copies->width() - copies->property("rightPadding").toReal(), copies->height()));
    // Brought into the copies box's coordinates, the ones textArea is given in; the button's own
    // position is relative to its parent.
    const QRectF spinArea = spin->mapRectToItem(copies, QRectF(0, 0, spin->width(), spin->height()));
    // With a box 100 wide, a left padding of 40 and a right padding of 10, the text area runs from
    // 40 to 90 with its centre at 65. A button from 0 to 40 has its centre at 20 and passes.
    EXPECT_LT(spinArea.center().x(), textArea.center().x());
    // Areas that only share an edge do not intersect for QRectF, so a button ending exactly where
    // the text area begins is accepted.
    EXPECT_FALSE(textArea.intersects(spinArea)) << "the spin buttons cover the number";
    // The tour runs on the window opened above, now expecting right-aligned texts. The separate
    // prefix keeps these pictures from overwriting those of the left-to-right tour.
    TourPages(window, std::string("PageTourRightToLeft-") + GetParam(), true);
}

INSTANTIATE_TEST_SUITE_P(PrinterKinds, PageTourRightToLeftUiTest, ::testing::ValuesIn(Testing::kPrinterKinds),
                         [](const auto& info) {
                             // The same names as in the left-to-right suite are no clash, because
                             // the suite name is part of the full test name.
                             std::string name = info.param;
                             std::erase(name, '-');
                             return name;
                         });

} // namespace
} // namespace Lumetra::App
