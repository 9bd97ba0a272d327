// The fixed layout switches: their PDC elements with the saved defaults, and
// mirror and reverse read back from a ticket.

#include "FeatureTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Tasks/Features/LayoutSwitches.h"

namespace {

using namespace Lumetra::Testing::Features;
using V = IppAttributeValue;
using Strings = std::vector<std::string>;

// Starts from the base PDC and writes just the layout switches, without the rest of the catalogue,
// so the results do not depend on other features.
PatchedPdc Patched(const SavedSettings* saved)
{
    PatchedPdc documents = BasePdc({{"media-supported", V::CreateKeywordArray({"iso_a4_210x297mm"})},
                                    {"media-default", V::CreateKeyword("iso_a4_210x297mm")}});
    // The root is a handle into the PDC, so what the switches write through it is found in the
    // documents returned below.
    const XmlNode root = documents.pdc.DocumentElement();
    Tasks::MirrorPrint().SetMirrorPrint(root, saved);
    Tasks::ReversePrint().SetReversePrint(root, saved);
    Tasks::PrintPreview().SetPrintPreview(root, saved);
    // This call and the next take no saved settings, so nothing saved can reach their elements.
    Tasks::PagePrintProfileSelectID().SetPagePrintProfileSelectID(root);
    Tasks::ImportSettings().SetPageImportSettings(root);
    return documents;
}

TEST(LayoutSwitchesTest, ElementsAndDefaults)
{
    struct Case
    {
        const char* Name;
        // No value means that a null pointer is passed, as for a printer without saved settings.
        std::optional<SavedSettings> Saved;
        Strings Mirror, Reverse, Preview;
    };
    // In the last row the saved text Yes matches neither On nor Off, so reverse ends with no
    // default at all instead of going back to Off. Mirror and preview have no saved entry in that
    // row and keep their usual defaults.
    const Case cases[] = {
        {"no saved settings",
         std::nullopt,
         {"psk:None=true", "psk:MirrorImageWidth=false"},
         {"qvpsk:Off=true", "qvpsk:On=false"},
         {"qvpsk:Off=true", "qvpsk:On=false"}},
        {"saved on",
         SavedSettings{{"PageMirrorImage", "MirrorImageWidth"},
                       {"PageReverseImage", "On"},
                       {"JobPrintPreview", "On"},
                       {"PageImportSettings", "On"},
                       {"PagePrintProfileSelectID", "7"}},
         {"psk:None=false", "psk:MirrorImageWidth=true"},
         {"qvpsk:Off=false", "qvpsk:On=true"},
         {"qvpsk:Off=false", "qvpsk:On=true"}},
        {"saved text naming no option",
         SavedSettings{{"PageReverseImage", "Yes"}},
         {"psk:None=true", "psk:MirrorImageWidth=false"},
         {"qvpsk:Off=false", "qvpsk:On=false"},
         {"qvpsk:Off=true", "qvpsk:On=false"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Points into the row itself, which outlives the call.
        const PatchedPdc documents = Patched(c.Saved ? &*c.Saved : nullptr);
        EXPECT_EQ(documents.Options("psk:PageMirrorImage"), c.Mirror);
        EXPECT_EQ(documents.Options("qvpsk:PageReverseImage"), c.Reverse);
        EXPECT_EQ(documents.Options("qvpsk:JobPrintPreview"), c.Preview);
        // The import switch and the profile ignore the saved settings.
        EXPECT_EQ(documents.Options("qvpsk:PageImportSettings"),
                  (Strings{"qvpsk:Off=true", "qvpsk:On=false"}));
        Strings profile;
        for (const XmlNode& property :
             documents.Select("/*/qvpsk:PagePrintProfileSelectID[@psf2:psftype='ParameterDef']/psf:*")) {
            // Joins name, type and text, so DataType=xsd:QName=xsd:integer means a DataType of
            // type xsd:QName whose text is xsd:integer. The list is compared in order, with the
            // maximum before the minimum.
            profile.push_back(property.LocalName() + "=" + property.GetAttribute("xsi:type") + "=" +
                              property.InnerText());
        }
        EXPECT_EQ(profile, (Strings{"MaxValue=xsd:integer=999", "MinValue=xsd:integer=0",
                                    "DataType=xsd:QName=xsd:integer", "DefaultValue=xsd:integer=0"}));
        // Options checks the marking of the options but not of the feature around them, so that is
        // checked here.
        for (const char* feature : {"psk:PageMirrorImage", "qvpsk:PageReverseImage", "qvpsk:JobPrintPreview",
                                    "qvpsk:PageImportSettings"}) {
            EXPECT_EQ(documents.Text("/*/" + std::string(feature) + "/@psf2:psftype"), "Feature") << feature;
        }
    }
    // These names come without a prefix, unlike the option names in the PDC, and the profile's
    // default is text and not a number.
    EXPECT_EQ(Tasks::MirrorPrint::GetMirrorPrintDefaultOption(), "None");
    EXPECT_EQ(Tasks::ReversePrint::GetReversePrintDefaultOption(), "Off");
    EXPECT_EQ(Tasks::PrintPreview::GetPrintPreviewDefaultOption(), "Off");
    EXPECT_EQ(Tasks::ImportSettings::GetPageImportSettingsDefaultOption(), "Off");
    EXPECT_EQ(Tasks::PagePrintProfileSelectID::GetPagePrintProfileSelectIDDefaultOption(), "0");
}

TEST(LayoutSwitchesTest, MirrorAndReverseFromTheTicket)
{
    // One patched PDC serves all the tickets, as they differ only in their content.
    const PatchedPdc documents = Patched(nullptr);
    struct Case
    {
        std::string Ticket;
        bool Mirror;
        bool Reverse;
    };
    // The last row names both features with their off options, so it is the chosen option that has
    // to count and not the mere presence of the feature. The empty ticket must read as off too.
    const Case cases[] = {
        {"", false, false},
        {Select("psk:PageMirrorImage", "psk:MirrorImageWidth") + Select("qvpsk:PageReverseImage", "qvpsk:On"),
         true, true},
        {Select("psk:PageMirrorImage", "psk:None") + Select("qvpsk:PageReverseImage", "qvpsk:Off"), false,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Ticket);
        auto ticket = Ticket(documents, c.Ticket);
        EXPECT_EQ(Tasks::MirrorPrint().IsChecked(ticket), c.Mirror);
        EXPECT_EQ(Tasks::ReversePrint().IsChecked(ticket), c.Reverse);
    }
}

} // namespace
