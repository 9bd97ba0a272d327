/*
 * Pins the name and display text that an entry derives from a print ticket option, and what a
 * caller can change about it. Entries come either from a bare string or from a feature of the
 * fixture's document, picked by name and position. Expected texts are read from the same
 * localization tables that the entries use, so the tests fix the choice of table, key and number
 * rather than any wording. Further tests cover setting a text from outside, warning texts,
 * forwarding to the wrapped option and font styles.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "Platform/Printing/PrintTicketFeature.h"
#include "Platform/Printing/PrintTicketOption.h"
#include "Tasks/Shared/Localization.h"
#include "Tasks/Shared/LocalizedOptionFixture.h"
#include "Tasks/Shared/LocalizedPrintTicketOption.h"

using namespace Tasks::Shared;
using Lumetra::Testing::LocalizedOptionCapabilities;

namespace {

// The process's texts, as the entries read them.
std::string Text(const std::string& map, const std::string& key)
{
    // Without the check below, a missing key could give the expectation and the entry the same
    // placeholder, and the comparison would pass without proving that a text exists.
    const std::string text = Localization::GetInstance().LoadString(map, key);
    EXPECT_NE(text, "[Undefined!]") << map << "/" << key << " is missing from the package's tables";
    return text;
}

// Puts the number in place of every %d in a table text. "%dx%d" with "2" becomes "2x%d", then
// "2x2"; a text without %d comes back unchanged.
std::string Filled(std::string text, const std::string& number)
{
    // The search resumes behind the inserted number, so inserted characters are not scanned again
    // and the loop ends even for a number that contains %d.
    for (std::size_t pos = text.find("%d"); pos != std::string::npos;
         pos = text.find("%d", pos + number.size())) {
        text.replace(pos, 2, number);
    }
    return text;
}

class LocalizedPrintTicketOptionTest : public ::testing::Test
{
  protected:
    // Wraps the option at a zero-based position of a feature. The inkjet flag can change the text
    // for the same option: PageMediaSize 2 reads ISODLEnvelope/Ink with it and ISODLEnvelope/Laser
    // without.
    LocalizedPrintTicketOption Entry(const std::string& feature, std::size_t index, bool inkjet = false) const
    {
        auto f = m_capabilities.Feature(feature);
        EXPECT_NE(f, nullptr) << feature;
        return LocalizedPrintTicketOption(f, f->Options().at(index), inkjet);
    }

    // GoogleTest builds a new fixture object for each test, so each test works on its own parsed
    // document and ticket.
    LocalizedOptionCapabilities m_capabilities;
};

TEST_F(LocalizedPrintTicketOptionTest, BareOptionShowsItsStringUntilATextIsSet)
{
    LocalizedPrintTicketOption arial("Arial", false);
    EXPECT_EQ(arial.Name(), "Arial");
    EXPECT_EQ(arial.DisplayName(), "Arial");
    // Changes the shown text alone. Name keeps the constructor's string, while the warning text
    // follows the new one.
    arial.DisplayName("Arial (body)");
    EXPECT_EQ(arial.DisplayName(), "Arial (body)");
    EXPECT_EQ(arial.Name(), "Arial");
    EXPECT_EQ(arial.DisplayNameForWarningMessage(), "Arial (body)");
    EXPECT_EQ(arial.SrcOption(), nullptr);
    // The forwarding members need a wrapped option.
    EXPECT_THROW(arial.XmlNamespace(), std::logic_error);
    EXPECT_THROW(arial.XmlNode(), std::logic_error);
    EXPECT_THROW(arial.GetScoredPropertyValue("SheetsPerPage", Lumetra::Testing::LocalizedOptionPskUri),
                 std::logic_error);
    // A new entry's presentation.
    EXPECT_TRUE(arial.IsNotGrayOut);
    EXPECT_EQ(arial.FontStyle, FontStyleEnum::Normal);
    EXPECT_EQ(arial.FontWeight, FontWeightEnum::Normal);
    EXPECT_EQ(arial.ID, 0);
    EXPECT_EQ(arial.FontColor, 0);
    EXPECT_FALSE(arial.ImageSource());
    EXPECT_FALSE(arial.FontFamily);
}

TEST_F(LocalizedPrintTicketOptionTest, NamesAndTextsPerFeature)
{
    struct Case
    {
        const char* feature;
        std::size_t option;
        bool inkjet;
        std::string name;
        std::string text;
    };
    const std::string nUp = "JobNUpAllDocumentsContiguously";
    // Name keeps the document's spelling even where the text comes from another key, as with
    // _128x182mm and JISB6 or ByPassTray and MPTray. N-up texts take the page count itself, 4 for
    // "4in1", but the poster option with four sheets takes 2. The Confidential row calls
    // LoadString directly, so it asks only that the entry give the same result as the table, not
    // that the text exists.
    const Case cases[] = {
        {"JobNUpAllDocumentsContiguously", 0, false, "Normal", Filled(Text(nUp, "Normal"), "1")},
        {"JobNUpAllDocumentsContiguously", 1, false, "2in1", Filled(Text(nUp, "Nin1"), "2")},
        {"JobNUpAllDocumentsContiguously", 2, false, "4in1", Filled(Text(nUp, "Nin1"), "4")},
        {"PagePoster", 0, true, "SheetsPerPage1", Filled(Text("PagePoster", "Normal"), "1")},
        {"PagePoster", 1, true, "SheetsPerPage4", Filled(Text("PagePoster", "Poster"), "2")},
        {"PageFitMediaSize", 0, false, "ISOA4", Text("PageMediaSize", "ISOA4")},
        {"PageMediaSize", 1, false, "_128x182mm", Text("PageMediaSize", "JISB6")},
        {"PageMediaSize", 2, true, "ISODLEnvelope", Text("PageMediaSize", "ISODLEnvelope/Ink")},
        {"PageMediaSize", 2, false, "ISODLEnvelope", Text("PageMediaSize", "ISODLEnvelope/Laser")},
        {"JobInputBin", 1, false, "ByPassTray", Text("JobInputBin", "MPTray")},
        {"PageWatermarkFontStyle", 0, false, "BoldItalic", Text("PageFontStyle", "BoldItalic")},
        {"PageCustomWatermarkSettingsOther", 0, false, "Confidential",
         Localization::GetInstance().LoadString("PageCustomWatermarkSettingsFirst", "Confidential")},
    };
    for (const Case& c : cases) {
        LocalizedPrintTicketOption entry = Entry(c.feature, c.option, c.inkjet);
        EXPECT_EQ(entry.Name(), c.name) << c.feature << " #" << c.option;
        EXPECT_EQ(entry.DisplayName(), c.text) << c.feature << " #" << c.option;
    }
}

TEST_F(LocalizedPrintTicketOptionTest, OnlyTheCachedFeaturesKeepATextSetFromOutside)
{
    struct Case
    {
        const char* feature;
        std::size_t option;
        // True where a set text replaces the computed one; false where DisplayName goes on
        // returning the computed text whatever was set.
        bool keepsSetText;
    };
    const Case cases[] = {
        {"PageMediaSize", 0, true},
        {"PageFitMediaSize", 0, true},
        {"PageCustomWatermarkSettingsOther", 0, true},
        {"JobNUpAllDocumentsContiguously", 1, false},
        {"PagePoster", 1, false},
        {"PageWatermarkFontStyle", 0, false},
    };
    for (const Case& c : cases) {
        LocalizedPrintTicketOption entry = Entry(c.feature, c.option);
        // Reading before setting gives the rows without a cache their baseline. It also makes the
        // cached rows prove that a set text replaces one already handed out, not just one that was
        // still to be computed.
        const std::string computed = entry.DisplayName();
        entry.DisplayName("set from outside");
        EXPECT_EQ(entry.DisplayName(), c.keepsSetText ? "set from outside" : computed) << c.feature;
        // An empty text is kept like any other.
        entry.DisplayName("");
        EXPECT_EQ(entry.DisplayName(), c.keepsSetText ? "" : computed) << c.feature;
    }
}

TEST_F(LocalizedPrintTicketOptionTest, WarningTextIsEmptyForFeaturesNamedAlone)
{
    LocalizedPrintTicketOption collate = Entry("DocumentCollate", 0);
    EXPECT_EQ(collate.DisplayNameForWarningMessage(), "");
    LocalizedPrintTicketOption a4 = Entry("PageMediaSize", 0);
    EXPECT_EQ(a4.DisplayNameForWarningMessage(), a4.DisplayName());
    // The equality above would also hold for two empty texts, so this rules that out.
    EXPECT_NE(a4.DisplayNameForWarningMessage(), "");
}

TEST_F(LocalizedPrintTicketOptionTest, ForwardsToTheWrappedOption)
{
    LocalizedPrintTicketOption poster = Entry("PagePoster", 1);
    // The option element is in the qvpsk namespace though its feature is psk, and the
    // SheetsPerPage inside it is psk again. The namespace therefore has to be given for each
    // lookup and can't be taken from the parent.
    EXPECT_EQ(poster.XmlNamespace(), Lumetra::Testing::LocalizedOptionQvUri);
    EXPECT_EQ(poster.SrcOption()->Name(), "SheetsPerPage4");
    EXPECT_EQ(poster.GetScoredPropertyValue("SheetsPerPage", Lumetra::Testing::LocalizedOptionPskUri)
                  ->GetValueAsInteger(),
              4);
    EXPECT_EQ(
        poster.GetScoredPropertyNode("SheetsPerPage", Lumetra::Testing::LocalizedOptionPskUri).InnerText(),
        "4");
    // SheetsPerPage is declared as a ScoredProperty, so a lookup among plain properties finds
    // nothing and answers null instead of throwing.
    EXPECT_EQ(poster.GetPropertyValue("SheetsPerPage", Lumetra::Testing::LocalizedOptionPskUri), nullptr);
    // A poster option without a sheet count has no text.
    LocalizedPrintTicketOption noCount = Entry("PagePoster", 2);
    // Building the entry succeeds; the error comes only when the text is asked for.
    EXPECT_THROW(noCount.DisplayName(), std::logic_error);
}

TEST_F(LocalizedPrintTicketOptionTest, FontStyleNamesSetStyleAndWeight)
{
    struct Case
    {
        const char* style;
        FontStyleEnum expectedStyle;
        FontWeightEnum expectedWeight;
    };
    // The order of the rows matters, because one entry passes through all of them. Regular follows
    // BoldItalic to show that style and weight are both reset. Oblique and lowercase bold come
    // after Italic and expect the Italic and Normal it left behind, which shows that unknown names
    // change nothing and that case counts.
    const Case cases[] = {
        {"BoldItalic", FontStyleEnum::Italic, FontWeightEnum::Bold},
        {"Regular", FontStyleEnum::Normal, FontWeightEnum::Normal},
        {"Bold", FontStyleEnum::Normal, FontWeightEnum::Bold},
        {"Italic", FontStyleEnum::Italic, FontWeightEnum::Normal},
        {"Oblique", FontStyleEnum::Italic, FontWeightEnum::Normal}, // unknown: unchanged
        {"bold", FontStyleEnum::Italic, FontWeightEnum::Normal},
    };
    LocalizedPrintTicketOption entry("Sample", false);
    for (const Case& c : cases) {
        entry.ChangeFontStyle(c.style);
        EXPECT_EQ(entry.FontStyle, c.expectedStyle) << c.style;
        EXPECT_EQ(entry.FontWeight, c.expectedWeight) << c.style;
    }
}

} // namespace
