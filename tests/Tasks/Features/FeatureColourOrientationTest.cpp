// Output colour and orientation: the options written from the printer's
// attributes, the PWG raster types adjusted for grey, and the job attributes.

#include "FeatureTestSupport.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace Lumetra::Testing::Features;
using V = IppAttributeValue;
using Strings = std::vector<std::string>;

// A printer with portrait and landscape unless the attributes say otherwise.
IppAttributeMap Printer(IppAttributeMap extra)
{
    // emplace leaves a key that is already there alone, so a test that passes its own orientation
    // list keeps it and the pair 3 and 4 is just the fallback. extra is taken by value, which
    // keeps the caller's map unchanged.
    extra.emplace("orientation-requested-supported", V::CreateEnumArray({3, 4}));
    return A4Printer(extra);
}

// The base PDC with the colour feature written for an inkjet or other printer.
PatchedPdc Coloured(const IppAttributeMap& attributes, bool isInkjet, const SavedSettings* saved = nullptr)
{
    // The feature is written into a document built from the same attributes, so the helper shows
    // the state after one update. A null saved means that the user has stored no choice.
    PatchedPdc documents = BasePdc(attributes);
    Tasks::OutputColorList(attributes, isInkjet, LogName::NOTOUTPUT).Update(documents.pdc, saved);
    return documents;
}

// "option=default device/driver bits".
Strings ColourOptions(const PatchedPdc& documents)
{
    // Options are collected in document order, so comparing the whole list checks order, count,
    // default flag and both bit depths at once.
    Strings options;
    for (const XmlNode& option : documents.Select("/*/psk:PageOutputColor/*")) {
        options.push_back(option.NodeName() + "=" + option.GetAttribute("psf2:default") + " " +
                          option.SelectSingleNodeNS("psk:DeviceBitsPerPixel", Declarations()).InnerText() +
                          "/" +
                          option.SelectSingleNodeNS("psk:DriverBitsPerPixel", Declarations()).InnerText());
    }
    return options;
}

// "text attribute" of each PWG raster document type.
Strings RasterTypes(const PatchedPdc& documents)
{
    // The list keeps repeated entries, because two keywords may end up as the same raster type.
    Strings types;
    for (const XmlNode& type : documents.Select("//psf2:PwgRasterDocumentTypesSupported/*")) {
        types.push_back(type.InnerText() + " " + type.GetAttribute("psf2:PageOutputColor"));
    }
    return types;
}

// The test runs one printer through both values of isInkjet, then removes or changes attributes
// step by step. The grey option is called Grayscale for an inkjet and Monochrome otherwise; its
// bits stay 1/8.
TEST(FeatureColourOrientationTest, ColourOptionsOfInkjetAndOtherPrinters)
{
    // "auto" is listed as supported but yields no option of its own, so three keywords lead to two
    // options.
    const IppAttributeMap printer = Printer({
        {"print-color-mode-supported", V::CreateKeywordArray({"auto", "color", "monochrome"})},
        {"print-color-mode-default", V::CreateKeyword("color")},
        {"document-format-supported", V::CreateMimeMediaArray({"image/pwg-raster"})},
        {"pwg-raster-document-type-supported", V::CreateKeywordArray({"srgb_8", "sgray_8", "black_1"})},
    });
    const PatchedPdc inkjet = Coloured(printer, true);
    EXPECT_EQ(ColourOptions(inkjet), (Strings{"psk:Color=true 24/24", "psk:Grayscale=false 1/8"}));
    // Three keywords give three entries: black_1 comes out as a second Sgray_8. The colour
    // attribute has to name the grey option that was really written, which is why it differs
    // between the inkjet and the laser.
    EXPECT_EQ(RasterTypes(inkjet),
              (Strings{"Srgb_8 psk:Color", "Sgray_8 psk:Grayscale", "Sgray_8 psk:Grayscale"}));
    const XmlNode bits = inkjet.One("/*/psk:PageOutputColor/psk:Color/psk:DeviceBitsPerPixel");
    EXPECT_EQ(bits.GetAttribute("psf2:psftype"), "ScoredProperty");
    EXPECT_EQ(bits.GetAttribute("xsi:type"), "xsd:integer");

    const PatchedPdc laser = Coloured(printer, false);
    EXPECT_EQ(ColourOptions(laser), (Strings{"psk:Color=true 24/24", "psk:Monochrome=false 1/8"}));
    EXPECT_EQ(RasterTypes(laser),
              (Strings{"Srgb_8 psk:Color", "Sgray_8 psk:Monochrome", "Sgray_8 psk:Monochrome"}));
    // The printer does report its colour modes, so the node that collects unsupported features
    // must not exist.
    EXPECT_FALSE(laser.One("/*/qvpsk:JobAttributesNotSupportFeatures"));

    // The saved colour wins; the system's feature is refilled, never doubled.
    const SavedSettings saved{{"PageOutputColor", "Monochrome"}};
    // The saved value is the option name without its prefix. It beats the printer's default
    // "color", so the true flag moves to Monochrome. The second update runs on the same document
    // to show that the options are replaced, not appended.
    PatchedPdc twice = Coloured(printer, false, &saved);
    Tasks::OutputColorList(printer, false, LogName::NOTOUTPUT).Update(twice.pdc, &saved);
    EXPECT_EQ(ColourOptions(twice), (Strings{"psk:Color=false 24/24", "psk:Monochrome=true 1/8"}));

    // Without the attribute: one grey option, the marker, the raster types still adjusted.
    IppAttributeMap none = printer;
    // Just the list of modes is removed; print-color-mode-default still says "color". The single
    // grey option is the default all the same, since no colour option exists that could carry the
    // flag.
    none.erase("print-color-mode-supported");
    const PatchedPdc unsupported = Coloured(none, true);
    EXPECT_EQ(ColourOptions(unsupported), (Strings{"psk:Grayscale=true 1/8"}));
    EXPECT_TRUE(unsupported.One("/*/qvpsk:JobAttributesNotSupportFeatures/qvpsk:PageOutputColor"));
    EXPECT_EQ(RasterTypes(unsupported)[1], "Sgray_8 psk:Grayscale");
    // Only unknown modes: the same single option.
    EXPECT_EQ(ColourOptions(Coloured(
                  Printer({{"print-color-mode-supported", V::CreateKeywordArray({"auto"})}}), false)),
              (Strings{"psk:Monochrome=true 1/8"}));

    // GetDefaultOption works from the attributes alone and has no inkjet flag, so its grey answer
    // is Monochrome and not Grayscale. An explicit "color" default is enough for Color, even when
    // the list of supported modes is gone, as in none.
    EXPECT_EQ(Tasks::OutputColorList::GetDefaultOption(printer), "Color");
    EXPECT_EQ(Tasks::OutputColorList::GetDefaultOption(none), "Color");
    EXPECT_EQ(Tasks::OutputColorList::GetDefaultOption(Printer({})), "Monochrome");
    EXPECT_EQ(Tasks::OutputColorList::GetDefaultOption(
                  Printer({{"print-color-mode-default", V::CreateKeyword("auto")}})),
              "Monochrome");

    // "auto" lets the printer decide: a colour printer defaults to colour, a
    // printer without colour to its grey option.
    struct AutoCase
    {
        Strings supported;
        Strings options; // inkjet's
        const char* defaultOption;
    };
    // In the first row five keywords shrink to two options, in the printer's order: monochrome
    // comes before color, so Grayscale comes before Color. The auto-monochrome and
    // process-monochrome modes add nothing.
    const AutoCase autoCases[] = {
        {{"auto", "auto-monochrome", "monochrome", "color", "process-monochrome"},
         {"psk:Grayscale=false 1/8", "psk:Color=true 24/24"},
         "Color"},
        {{"auto", "monochrome"}, {"psk:Grayscale=false 1/8"}, "Monochrome"},
    };
    for (const AutoCase& c : autoCases) {
        const IppAttributeMap autoPrinter = Printer({
            {"print-color-mode-supported", V::CreateKeywordArray(c.supported)},
            {"print-color-mode-default", V::CreateKeyword("auto")},
        });
        EXPECT_EQ(ColourOptions(Coloured(autoPrinter, true)), c.options) << c.defaultOption;
        EXPECT_EQ(Tasks::OutputColorList::GetDefaultOption(autoPrinter), c.defaultOption);
    }
}

// Each case checks which enum values become options, in which order, and which one is the default.
// In IPP, 3 is portrait and 4 is landscape; 5 and 6 are the reversed forms, which get no option
// here.
TEST(FeatureColourOrientationTest, OrientationOptions)
{
    struct Case
    {
        const char* Name;
        // No value means that the attribute is removed from the printer, not that the list is
        // empty.
        std::optional<std::vector<int>> Supported;
        std::optional<int> Default;
        // An empty string stands for no saved settings, and the update then gets a null pointer.
        const char* Saved;
        Strings Options;
    };
    // In the second case the printer lists 4 before 3, so Landscape is written first. Its default
    // 5 matches neither option, and Portrait gets the flag although it is second: the fallback is
    // portrait, not the first entry.
    const Case cases[] = {
        {"only portrait and landscape",
         std::vector<int>{3, 4, 5, 6},
         4,
         "",
         {"psk:Portrait=false", "psk:Landscape=true"}},
        {"a default that is no orientation is portrait",
         std::vector<int>{4, 3},
         5,
         "",
         {"psk:Landscape=false", "psk:Portrait=true"}},
        {"saved orientation",
         std::vector<int>{3, 4},
         3,
         "Landscape",
         {"psk:Portrait=false", "psk:Landscape=true"}},
        {"no attribute: portrait", std::nullopt, std::nullopt, "", {"psk:Portrait=true"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        IppAttributeMap printer = Printer({});
        // The base document is built before the case changes the attributes, so the differences
        // between cases reach the document through OrientationList alone.
        PatchedPdc documents = BasePdc(printer);
        if (c.Supported) {
            printer.insert_or_assign("orientation-requested-supported", V::CreateEnumArray(*c.Supported));
        } else {
            // The Printer helper has already filled in 3 and 4, so the attribute must be erased to
            // test its absence.
            printer.erase("orientation-requested-supported");
        }
        if (c.Default) {
            printer.insert_or_assign("orientation-requested-default", V::CreateEnum(*c.Default));
        }
        const SavedSettings saved{{"PageOrientation", c.Saved}};
        Tasks::OrientationList(printer, LogName::NOTOUTPUT)
            .Update(documents.pdc, *c.Saved ? &saved : nullptr);
        EXPECT_EQ(documents.Options("psk:PageOrientation"), c.Options);
        // The base document already has this feature, so a count of one shows that it was refilled
        // in place and not added again.
        EXPECT_EQ(documents.Select("/*/psk:PageOrientation").size(), 1u);
    }
    EXPECT_EQ(Tasks::OrientationList::GetDefaultOption(Printer({})), "Portrait");
    EXPECT_EQ(Tasks::OrientationList::GetDefaultOption(
                  Printer({{"orientation-requested-default", V::CreateEnum(4)}})),
              "Landscape");
    // 6 is a valid IPP orientation, but it is not one of the two options, so the answer falls back
    // to Portrait.
    EXPECT_EQ(Tasks::OrientationList::GetDefaultOption(
                  Printer({{"orientation-requested-default", V::CreateEnum(6)}})),
              "Portrait");

    // A PDC without the feature is an error and stays as it was.
    PatchedPdc documents = BasePdc(Printer({}));
    XmlNode feature = documents.One("/*/psk:PageOrientation");
    ASSERT_TRUE(feature);
    feature.ParentNode().RemoveChild(feature);
    // The snapshot is taken after the feature is removed, so the later comparison detects changes
    // made by the failing update and not the removal itself.
    const std::string before = documents.pdc.GetXml();
    EXPECT_THROW(Tasks::OrientationList(Printer({}), LogName::NOTOUTPUT).Update(documents.pdc, nullptr),
                 std::runtime_error);
    EXPECT_EQ(documents.pdc.GetXml(), before);
}

// A ticket's selected options are turned into IPP job attributes. Colour yields an attribute in
// every row, with monochrome as the fallback, while orientation yields none when the ticket has no
// usable choice.
TEST(FeatureColourOrientationTest, TicketChoicesBecomeColourModeAndOrientation)
{
    static const PatchedPdc documents = [] {
        const IppAttributeMap printer =
            Printer({{"print-color-mode-supported", V::CreateKeywordArray({"color", "monochrome"})}});
        // The colour update refills its feature, so the unknown options have to be added after it.
        PatchedPdc patched = Coloured(printer, true);
        // An option the colour table does not know.
        XmlNode bogus = patched.pdc.CreateElementNS(Tasks::PrintSchema::QVPRINT_TICKET_SCHEMA, "qvpsk:Bogus");
        bogus.SetAttributeNS(Tasks::PrintSchema::PRINT_SCHEMA_FLAMEWORK_V2, "psf2:psftype", "Option");
        patched.One("/*/psk:PageOutputColor").AppendChild(bogus);
        // A node can have just one parent, so the second feature needs a copy; appending the same
        // node again would move it out of the colour feature.
        patched.One("/*/psk:PageOrientation").AppendChild(bogus.CloneNode(true));
        return patched;
    }();
    struct Row
    {
        std::string Ticket;
        bool IsInkjet;
        const char* Colour;
        const char* Orientation;
    };
    // The last row has a feature with no option inside, which must give the same result as a
    // missing feature or an unknown option.
    const Row rows[] = {
        {"", true, "print-color-mode Keyword monochrome", "none"},
        {Select("psk:PageOutputColor", "psk:Grayscale") + Select("psk:PageOrientation", "psk:Landscape"),
         true, "print-color-mode Keyword monochrome", "orientation-requested Enum 4"},
        {Select("psk:PageOutputColor", "psk:Color") + Select("psk:PageOrientation", "psk:Portrait"), true,
         "print-color-mode Keyword color", "orientation-requested Enum 3"},
        // "Grayscale" is the inkjet name only; elsewhere it is no colour of the table.
        {Select("psk:PageOutputColor", "psk:Grayscale"), false, "print-color-mode Keyword monochrome",
         "none"},
        {Select("psk:PageOutputColor", "qvpsk:Bogus") + Select("psk:PageOrientation", "qvpsk:Bogus"), true,
         "print-color-mode Keyword monochrome", "none"},
        {"<psf:Feature name='psk:PageOrientation'/>", true, "print-color-mode Keyword monochrome", "none"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Ticket);
        auto ticket = Ticket(documents, row.Ticket);
        // The flag is passed again for each row because the grey option's name depends on it. The
        // document was written for an inkjet, yet the row with false still ends in monochrome
        // through the fallback.
        EXPECT_EQ(Describe(Tasks::OutputColorList::GetCustomJobAttribute(ticket, row.IsInkjet)), row.Colour);
        EXPECT_EQ(Describe(Tasks::OrientationList::GetCustomJobAttribute(ticket)), row.Orientation);
    }
}

} // namespace
