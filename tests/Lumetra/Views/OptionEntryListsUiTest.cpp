// The colour and font drop-downs of the watermark edit page and the header and
// footer page, opened in the settings window over each printer kind: every
// colour entry has a swatch of its own colour beside its name, every font entry
// is written in its own font, and the closed box shows its selection the same
// way. A picture of each open list goes to build/ui-shots.

#include <gtest/gtest.h>

#include <QtGui/QColor>
#include <QtGui/QFont>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

#include <set>
#include <string>
#include <vector>

#include "Lumetra/Views/SettingsWindowFixture.h"

namespace Lumetra::App {
namespace {

using Testing::FindItem;
using Testing::WaitFor;

struct Box
{
    const char* Page;
    const char* Name;
    bool IsColour; // else a font list
};

const Box kBoxes[] = {
    {"WatermarkEditPage", "WatermarkEditFontNameComboBox", false},
    {"WatermarkEditPage", "WatermarkEditFontColorComboBox", true},
    {"HeaderFooterSettingPage", "HeaderFooterFontComboBox", false},
    {"HeaderFooterSettingPage", "HeaderFooterFontColorComboBox", true},
    {"HeaderFooterSettingPage", "HeaderFooterBackgroudColorComboBox", true},
};

QObject* Popup(QQuickItem* box)
{
    return box->property("popup").value<QObject*>();
}

// The entries of the open list, in list order.
std::vector<QQuickItem*> Entries(QQuickItem* box, int count)
{
    std::vector<QQuickItem*> entries;
    auto* list = qobject_cast<QQuickItem*>(Popup(box)->property("contentItem").value<QObject*>());
    if (list == nullptr) {
        return entries;
    }
    for (int index = 0; index < count; ++index) {
        QQuickItem* entry = FindItem(list, QString("OptionEntry%1").arg(index));
        if (entry == nullptr) {
            break;
        }
        entries.push_back(entry);
    }
    return entries;
}

void ExpectEntryDrawn(const Box& box, QQuickItem* content, const QVariant& colour, const QString& family)
{
    QQuickItem* swatch = FindItem(content, "ColourSwatch");
    QQuickItem* text = FindItem(content, "EntryText");
    ASSERT_TRUE(swatch && text);
    EXPECT_EQ(swatch->isVisible(), box.IsColour);
    if (box.IsColour) {
        const int value = colour.toInt();
        ASSERT_GE(value, 0);
        ASSERT_LE(value, 0xFFFFFF);
        EXPECT_EQ(swatch->property("color").value<QColor>().rgb() & 0xFFFFFF, static_cast<QRgb>(value))
            << text->property("text").toString().toStdString();
    } else {
        EXPECT_EQ(text->property("font").value<QFont>().family(), family)
            << text->property("text").toString().toStdString();
    }
}

class OptionEntryListsUiTest : public ::testing::TestWithParam<const char*>
{
  protected:
    Testing::SettingsWindowFixture window;
};

TEST_P(OptionEntryListsUiTest, ColourEntriesShowTheirColourAndFontEntriesTheirFont)
{
    ASSERT_TRUE(window.Open(GetParam()));
    std::string shown;
    for (const Box& box : kBoxes) {
        SCOPED_TRACE(std::string(box.Page) + " " + box.Name);
        if (shown != box.Page) {
            ASSERT_TRUE(window.Navigate(box.Page));
            shown = box.Page;
        }
        QQuickItem* page = window.FramePage();
        QQuickItem* combo = nullptr;
        ASSERT_TRUE(WaitFor([&] { return (combo = FindItem(page, box.Name)) != nullptr; }));
        // A colour the printer cannot print is not offered (a monochrome
        // printer); every font list and the colour laser's every list are.
        const bool mustShow = !box.IsColour || std::string(GetParam()) == "letter-colour-laser";
        if (!WaitFor([&] { return combo->isVisible(); }, mustShow ? 3000 : 300)) {
            EXPECT_FALSE(mustShow) << "the list is not shown";
            continue;
        }
        const int count = combo->property("count").toInt();
        ASSERT_GT(count, 0);

        // The closed box: its selection drawn as its entry.
        QQuickItem* selection = FindItem(combo, "SelectedEntry");
        ASSERT_TRUE(selection);
        ExpectEntryDrawn(box, selection, combo->property("currentValue"), combo->property("currentValue").toString());

        ASSERT_TRUE(QMetaObject::invokeMethod(Popup(combo), "open"));
        std::vector<QQuickItem*> entries;
        ASSERT_TRUE(WaitFor([&] {
            entries = Entries(combo, count);
            return Popup(combo)->property("opened").toBool() && !entries.empty();
        }));
        std::set<QString> families;
        for (QQuickItem* entry : entries) {
            const QString family = entry->property("fontFamily").toString();
            ExpectEntryDrawn(box, entry, entry->property("fontColor"), family);
            families.insert(family);
        }
        if (!box.IsColour) {
            EXPECT_GT(families.size(), 1U) << "every font in its own font";
        }
        Lumetra::Testing::SaveShot(window.Window(), std::string("OptionEntryList-") + GetParam() + "-" + box.Name);
        QMetaObject::invokeMethod(Popup(combo), "close");
        ASSERT_TRUE(WaitFor([&] { return !Popup(combo)->property("visible").toBool(); }));
    }
}

INSTANTIATE_TEST_SUITE_P(PrinterKinds, OptionEntryListsUiTest, ::testing::ValuesIn(Testing::kPrinterKinds),
                         [](const auto& info) {
                             std::string name = info.param;
                             std::erase(name, '-');
                             return name;
                         });

} // namespace
} // namespace Lumetra::App
