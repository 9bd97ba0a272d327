/*
 * Checks the tables that turn print setting keywords into display text, read through the static
 * functions of PdcToSpecificationsDictionary. One test compares the size and end rows of nine
 * tables, one looks up single keywords, and one edits a returned map to see that other reads stay
 * as they were. The tests share no state and need no order.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "Tasks/Shared/PdcToSpecificationsDictionary.h"

using Tasks::Shared::PdcToSpecificationsDictionary;
using Table = PdcToSpecificationsDictionary::Table;

TEST(PdcToSpecificationsDictionaryTest, TablesHaveTheirRowCountsAndFirstAndLastRows)
{
    struct Case
    {
        const char* name;
        std::function<Table()> read;
        size_t rows;
        std::pair<const char*, const char*> first;
        std::pair<const char*, const char*> last;
    };
    // The end rows also fix the iteration order: Portrait comes before Landscape and None before
    // JogOffset, which a map sorted by key would reverse.
    const Case cases[] = {
        {"Finishings", PdcToSpecificationsDictionary::FinishingsDictionary, 3, {"None", "None"}, {"JogOffset", "Offset On/Off"}},
        {"Orientation", PdcToSpecificationsDictionary::OrientationDictionary, 2, {"Portrait", "Portrait"}, {"Landscape", "Landscape"}},
        {"Duplex", PdcToSpecificationsDictionary::DuplexDictionary, 3, {"OneSided", "None"}, {"TwoSidedShortEdge", "Short Edge"}},
        {"Quality", PdcToSpecificationsDictionary::QualityDictionary, 3, {"Draft", "Draft"}, {"High", "Best"}},
        {"Color", PdcToSpecificationsDictionary::ColorDictionary, 3, {"Color", "Color"}, {"Grayscale", "Grayscale"}},
        {"OutputBin", PdcToSpecificationsDictionary::OutputBinDictionary, 9, {"Auto", "Auto Select"}, {"FaceUp", "FaceUp"}},
        {"InputBin", PdcToSpecificationsDictionary::InputBinDictionary, 8, {"AutoSelect", "Auto Select"}, {"Tray5", "Tray5"}},
        {"MediaType", PdcToSpecificationsDictionary::MediaTypeDictionary, 23, {"Plain", "Plain Paper"},
         {"QvPhotographicGlossyCardStockMessage", "インクジェット写真用はがき 通信面"}},
        {"PaperSize", PdcToSpecificationsDictionary::PaperSizeDictionary, 36, {"ISOA4", "A4"},
         {"QvLongPaper_297x1200mm", "297 x 1200 mm"}},
    };
    size_t total = 0;
    for (const auto& c : cases) {
        const Table table = c.read();
        // Ends the test on a wrong count, so an empty table never reaches the dereferences of its
        // first and last row below.
        ASSERT_EQ(table.size(), c.rows) << c.name;
        // The extra parentheses keep the comma between the template arguments from splitting the
        // macro's arguments.
        EXPECT_EQ(*table.begin(), (std::pair<std::string, std::string>(c.first.first, c.first.second))) << c.name;
        EXPECT_EQ(*std::prev(table.end()), (std::pair<std::string, std::string>(c.last.first, c.last.second))) << c.name;
        total += table.size();
    }
    // 3 + 2 + 3 + 3 + 3 + 9 + 8 + 23 + 36 = 90, so dropping a case from the list fails here even
    // though the remaining cases pass.
    EXPECT_EQ(total, 90u);
}

TEST(PdcToSpecificationsDictionaryTest, LookupsAreExactKeywordsWithoutPrefix)
{
    const Table paper = PdcToSpecificationsDictionary::PaperSizeDictionary();
    EXPECT_EQ(paper.at("ISOA4"), "A4");
    EXPECT_EQ(paper.at("NorthAmericaTabloid"), "Ledger");
    EXPECT_EQ(paper.at("JISB6"), "JIS B6");
    EXPECT_EQ(paper.at("QvIndiaLegal"), "india Legal");
    EXPECT_EQ(paper.at("JapanHagakiPostcard"), "ハガキ");
    // Callers must strip the prefix and keep the case, since neither variant of ISOA4 is a key.
    EXPECT_FALSE(paper.contains("psk:ISOA4"));
    EXPECT_FALSE(paper.contains("isoa4"));

    const Table media = PdcToSpecificationsDictionary::MediaTypeDictionary();
    EXPECT_EQ(media.at("QvPG24PhotographicGlossy"), "Quorvel PG24 Photo Paper");
    // Two keywords may share one text, so a text does not lead back to a single keyword.
    EXPECT_EQ(media.at("QvPG24PhotographicGlossy2"), "Quorvel PG24 Photo Paper");
    EXPECT_EQ(media.at("QvCardStock"), paper.at("JapanHagakiPostcard"));
    EXPECT_EQ(media.at("Thick"), "Thick paper");

    EXPECT_EQ(PdcToSpecificationsDictionary::DuplexDictionary().at("OneSided"), "None");
    EXPECT_EQ(PdcToSpecificationsDictionary::QualityDictionary().at("High"), "Best");
    EXPECT_EQ(PdcToSpecificationsDictionary::InputBinDictionary().at("AutoSelect"),
              PdcToSpecificationsDictionary::OutputBinDictionary().at("Auto"));
}

TEST(PdcToSpecificationsDictionaryTest, EveryReadBuildsAMapOfItsOwn)
{
    Table first = PdcToSpecificationsDictionary::PaperSizeDictionary();
    const Table second = PdcToSpecificationsDictionary::PaperSizeDictionary();
    EXPECT_EQ(first, second);
    first.erase("ISOA4");
    first["Extra"] = "x";
    EXPECT_EQ(second.size(), 36u);
    // Compares contents because a count would not do: one erase and one insert leave first at 36
    // rows too.
    EXPECT_EQ(PdcToSpecificationsDictionary::PaperSizeDictionary(), second);
}
