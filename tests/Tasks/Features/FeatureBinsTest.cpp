// The paper trays and output bins of a printer written into the PDC, their
// job attributes, and whether a cached PDC still matches the printer.

#include "FeatureTestSupport.h"

#include <gtest/gtest.h>

#include "Tasks/Capabilities/DeviceCapabilities.h"
#include "Tasks/Shared/ScopedDataHome.h"

#include <initializer_list>
#include <string>
#include <vector>

namespace {

using namespace Lumetra::Testing::Features;
using V = IppAttributeValue;
using Strings = std::vector<std::string>;

// Media sizes are given in hundredths of a millimetre, so A4 is 21000 by 29700 and letter 21590 by
// 27940.
IppAttributeMap Size(int x, int y)
{
    return {{"x-dimension", V::CreateInteger(x)}, {"y-dimension", V::CreateInteger(y)}};
}

// Makes one "media-col-ready" entry, a source keyword with the paper in it. The size comes in as a
// finished map, not as two numbers, so that the roll test can pass ranges for width and length.
IppAttributeMap Ready(const std::string& source, const IppAttributeMap& size)
{
    return {{"media-source", V::CreateKeyword(source)}, {"media-size", V::CreateCollection(size)}};
}

// An A4 and letter printer with one media type, plus the given attributes.
IppAttributeMap Printer(const IppAttributeMap& extra = {})
{
    // The feed direction hangs on the A4 entry of the database alone. The tray test relies on this
    // when it expects ShortEdgeFirst on the tray that holds A4.
    IppAttributeMap attributes = A4Printer({
        {"media-supported", V::CreateKeywordArray({"iso_a4_210x297mm", "na_letter_8.5x11in"})},
        {"media-default", V::CreateKeyword("iso_a4_210x297mm")},
        {"media-size-supported", V::CreateCollectionArray({Size(21000, 29700), Size(21590, 27940)})},
        {"media-col-database",
         V::CreateCollectionArray(
             {IppAttributeMap{{"media-size", V::CreateCollection(Size(21000, 29700))},
                              {"media-source-properties",
                               V::CreateCollection(IppAttributeMap{
                                   {"media-source-feed-direction", V::CreateKeyword("short-edge-first")}})}},
              IppAttributeMap{{"media-size", V::CreateCollection(Size(21590, 27940))}}})},
    });
    // An extra attribute replaces a base attribute of the same name; a plain insert would keep the
    // base value and drop the extra one without notice.
    for (const auto& [name, value] : extra) {
        attributes.insert_or_assign(name, value);
    }
    return attributes;
}

// A null "saved" stands for a user without saved settings, so the printer's own defaults choose
// the marked options.
PatchedPdc Patched(const IppAttributeMap& attributes, const SavedSettings* saved = nullptr)
{
    return PatchedPrinter(attributes, saved);
}

// Built on the first call and shared by the tests as a constant. A test that needs a variation
// copies the map and changes the copy.
const IppAttributeMap& TrayPrinter()
{
    // The five sources yield four options, since "tray-9" gives none, and the four bins yield
    // three, since "face-up" gives none. The size of the "auto" entry, 300000000, becomes
    // 3000000000 micrometres, more than the 2147483647 a signed 32-bit number holds.
    static const IppAttributeMap printer = Printer({
        {"media-source-supported", V::CreateKeywordArray({"auto", "manual", "tray-1", "tray-2", "tray-9"})},
        {"media-col-default",
         V::CreateCollection(IppAttributeMap{{"media-source", V::CreateKeyword("tray-2")}})},
        {"media-col-ready",
         V::CreateCollectionArray({Ready("tray-1", Size(21000, 29700)), Ready("tray-2", Size(0, 0)),
                                   Ready("manual", Size(12345, 23456)),
                                   Ready("auto", Size(300000000, 300000000))})},
        {"output-bin-supported", V::CreateKeywordArray({"auto", "tray-1", "mailbox-1", "face-up"})},
        {"output-bin-default", V::CreateKeyword("mailbox-1")},
    });
    return printer;
}

TEST(FeatureBinsTest, TraysCarryVersionAndLoadedPaper)
{
    const PatchedPdc documents = Patched(TrayPrinter());
    // Stops here when the feature is missing or doubled, because the paths below expect one tray
    // feature.
    ASSERT_EQ(documents.Select("/*/psk:JobInputBin").size(), 1u);
    // Tray2 is marked because "media-col-default" names "tray-2" as its media source; the order of
    // the options is part of the check.
    EXPECT_EQ(documents.Options("psk:JobInputBin"), (Strings{"psk:AutoSelect=false", "qvpsk:Manual=false",
                                                             "ns0000:Tray1=false", "ns0000:Tray2=true"}));
    // "tray-1" is the second keyword of Tray1; "main" would need no version.
    EXPECT_EQ(documents.Text("/*/psk:JobInputBin/ns0000:Tray1/qvpsk:Version"), "1");
    // "tray-2" is the first keyword of its option, version 0, and version 0 is expressed by
    // leaving the property out.
    EXPECT_FALSE(documents.One("/*/psk:JobInputBin/ns0000:Tray2/qvpsk:Version"));
    // A4 loaded in tray 1, hundredths of a millimetre turned into micrometres.
    const XmlNode loaded = documents.One("/*/psk:JobInputBin/ns0000:Tray1/psk12:MediaSizeLoaded");
    // Without the element the text and attribute checks below would have nothing to read, so its
    // absence ends the test.
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded.InnerText(), "psk:ISOA4");
    EXPECT_EQ(loaded.GetAttribute("psf2:psftype"), "ScoredProperty");
    EXPECT_EQ(loaded.GetAttribute("xsi:type"), "xsd:QName");
    EXPECT_EQ(documents.Text("/*/psk:JobInputBin/ns0000:Tray1/psk:FeedDirection"), "psk:ShortEdgeFirst");
    // A zero size, a size the list lacks and one beyond 32 bits in micrometres load nothing.
    EXPECT_TRUE(documents.Select("/*/psk:JobInputBin/*[not(self::ns0000:Tray1)]/*").empty());

    // The saved tray wins when it is offered.
    const SavedSettings saved{{"JobInputBin", "Manual"}, {"JobOutputBin", "Standard"}};
    // The printer is the same as before, so a different default can only come from the saved
    // settings.
    const PatchedPdc savedDocuments = Patched(TrayPrinter(), &saved);
    // Index 1 is Manual in the order checked above. The saved choice takes the mark that
    // "media-col-default" gave to Tray2.
    EXPECT_EQ(savedDocuments.Options("psk:JobInputBin")[1], "qvpsk:Manual=true");
    // Saved names carry no prefix: "Standard" picks qvpsk:Standard, the option that the output
    // keyword "tray-1" turns into, over the printer's default "mailbox-1".
    EXPECT_EQ(savedDocuments.Options("psk:JobOutputBin"),
              (Strings{"ns0000:Auto=false", "qvpsk:Standard=true", "ns0000:Mailbox1=false"}));
}

// The system's feature is refilled where it is, also when it was left empty;
// a PDC without it gets one loadable feature.
TEST(FeatureBinsTest, EachBinFeatureIsWrittenOnce)
{
    // The three states of the base PDC: "filled" leaves both bin features as generated, "empty"
    // removes their children, and "missing" removes the features too.
    for (const char* base : {"filled", "empty", "missing"}) {
        SCOPED_TRACE(base);
        const IppAttributeMap printer = TrayPrinter();
        // Takes the unpatched base PDC, since the features have to be altered before
        // UpdateAllFeatures runs for the first time.
        PatchedPdc documents = BasePdc(printer);
        for (const char* keyword : {"JobInputBin", "JobOutputBin"}) {
            XmlNode feature = documents.One(std::string("/*/psk:") + keyword);
            // Both features must be in the base PDC, or the "empty" and "missing" rounds would
            // have nothing to strip.
            ASSERT_TRUE(feature);
            // "empty" and "missing" both lose the children here; "missing" then loses the feature
            // element as well.
            if (std::string(base) != "filled") {
                for (const XmlNode& child : feature.ChildNodes()) {
                    feature.RemoveChild(child);
                }
            }
            if (std::string(base) == "missing") {
                feature.ParentNode().RemoveChild(feature);
            }
        }
        UpdateAllFeatures(documents, printer, nullptr, true, false);
        // In the "filled" and "empty" rounds a count of one shows that no second feature was added
        // beside the system's; in the "missing" round it shows that the feature was created.
        EXPECT_EQ(documents.Select("/*/psk:JobInputBin").size(), 1u);
        EXPECT_EQ(documents.Select("/*/psk:JobOutputBin").size(), 1u);
        EXPECT_EQ(documents.Options("psk:JobOutputBin"),
                  (Strings{"ns0000:Auto=false", "qvpsk:Standard=false", "ns0000:Mailbox1=true"}));
        // Matters most in the "missing" round, where the writer has to set the type itself because
        // no system element is left to carry it.
        EXPECT_EQ(documents.One("/*/psk:JobOutputBin").GetAttribute("psf2:psftype"), "Feature");

        // The PDC loads, and a ticket can select the written options.
        auto ticket = Ticket(documents, Select("psk:JobInputBin", "qvpsk:Manual") +
                                            Select("psk:JobOutputBin", "ns0000:Mailbox1"));
        // Goes the whole way back: the option qvpsk:Manual in the ticket has to become the keyword
        // "manual" that the printer reported.
        EXPECT_EQ(Describe(Tasks::InputBinList::GetCustomJobAttribute(ticket, 0)),
                  "media-source Keyword manual");
        EXPECT_EQ(Describe(Tasks::OutputBinList::GetCustomJobAttribute(ticket)),
                  "output-bin Keyword mailbox-1");
    }
}

// Each case starts from a printer without output bin attributes and adds what the row gives. The
// row then says which options are written, whether the feature is listed as not supported, and
// whether the support query answers yes.
TEST(FeatureBinsTest, OutputBinsOfThePrinter)
{
    struct Case
    {
        const char* Name;
        std::optional<Strings> Supported; // none: no attribute
        const char* Default;              // "" for none
        Strings Options;
        // Whether JobOutputBin is listed under qvpsk:JobAttributesNotSupportFeatures. It follows
        // the absence of the attribute, not the lack of options.
        bool NotSupportedMarker;
    };
    // How the default falls: with "top", "auto" and "bogus" the unknown keyword is dropped, the
    // default "mailbox-4" is not on offer, and so Auto is marked. With "face-down" beside
    // "mailbox-1" the default has no option and there is no Auto to fall back on, so Mailbox1
    // stays false and nothing is marked.
    const Case cases[] = {
        {"no attribute: auto", std::nullopt, "", {"ns0000:Auto=true"}, true},
        {"single face-down kept", Strings{"face-down"}, "face-down", {"ns0000:FaceDown=true"}, false},
        {"face-down left out beside a mailbox",
         Strings{"face-down", "mailbox-1"},
         "face-down",
         {"ns0000:Mailbox1=false"},
         false},
        {"face-down and face-up: nothing", Strings{"face-down", "face-up"}, "", {}, false},
        {"auto default when none is",
         Strings{"top", "auto", "bogus"},
         "mailbox-4",
         {"qvpsk:SFoutput=false", "ns0000:Auto=true"},
         false},
        {"no default attribute: auto",
         Strings{"mailbox-2", "auto"},
         "",
         {"ns0000:Mailbox2=false", "ns0000:Auto=true"},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        IppAttributeMap printer = Printer();
        if (c.Supported) {
            printer.insert_or_assign("output-bin-supported", V::CreateKeywordArray(*c.Supported));
        }
        // Tests the first character, so an empty string leaves the default attribute out
        // altogether instead of sending an empty keyword.
        if (*c.Default) {
            printer.insert_or_assign("output-bin-default", V::CreateKeyword(c.Default));
        }
        const PatchedPdc documents = Patched(printer);
        EXPECT_EQ(documents.Options("psk:JobOutputBin"), c.Options);
        EXPECT_EQ(documents.Select("/*/qvpsk:JobAttributesNotSupportFeatures/qvpsk:JobOutputBin").size(),
                  c.NotSupportedMarker ? 1u : 0u);
        // The query looks at the presence of the attribute only. The pair of "face-down" and
        // "face-up" counts as supported although it gives no option at all.
        EXPECT_EQ(Tasks::OutputBinList::IsJobOutputBinSupported(printer), c.Supported.has_value());
        // The PDC just written matches the printer.
        if (!c.Options.empty()) {
            EXPECT_FALSE(Tasks::OutputBinList::IsUpdateCapabilities(printer, documents.pdc));
        }
    }
}

// A roll printer reports the roll it holds as ranges of width and length: the
// tray is read without a loaded paper, the others as before. A "media-col-ready"
// that cannot be read at all fails the tray writer of the PDC builder alone:
// every later writer (duplex, orientation, output bins, constraints, N-up)
// still writes its feature, and the build reports failure.
TEST(FeatureBinsTest, ARollInMediaColReadyIsReadAndAFailingTrayWriterStopsNoOtherWriter)
{
    // In hundredths of a millimetre this is a width of 100 to 610 mm and a length of up to 15 m.
    // Both values are ranges where a sheet size has plain integers.
    const IppAttributeMap roll = {
        {"x-dimension", V::CreateRangeOfInteger(Platform::Ipp::IppIntegerRange{10000, 61000})},
        {"y-dimension", V::CreateRangeOfInteger(Platform::Ipp::IppIntegerRange{1, 1500000})}};
    IppAttributeMap printer = TrayPrinter();
    // Replaces the whole list of loaded papers, so the odd sizes of the "manual" and "auto"
    // entries are gone. The roll stands first to show that the entry after it is still read.
    printer.insert_or_assign(
        "media-col-ready",
        V::CreateCollectionArray({Ready("tray-1", roll), Ready("tray-2", Size(21000, 29700))}));
    const PatchedPdc documents = Patched(printer);
    EXPECT_EQ(documents.Options("psk:JobInputBin"), (Strings{"psk:AutoSelect=false", "qvpsk:Manual=false",
                                                             "ns0000:Tray1=false", "ns0000:Tray2=true"}));
    // The tray keeps its option, as checked above; only the loaded paper is left out, since a
    // range names no single size.
    EXPECT_EQ(documents.Select("/*/psk:JobInputBin/ns0000:Tray1/psk12:MediaSizeLoaded").size(), 0u);
    EXPECT_EQ(documents.Text("/*/psk:JobInputBin/ns0000:Tray2/psk12:MediaSizeLoaded"), "psk:ISOA4");

    // Declared before the builder, so it is set up first and, objects being destroyed in reverse
    // order, outlives it.
    Lumetra::Testing::ScopedDataHome home;
    // A single keyword where a list of collections belongs: the value has the wrong kind as a
    // whole, unlike the roll, where only the numbers inside were of another kind.
    printer.insert_or_assign("media-col-ready", V::CreateKeyword("roll-1"));
    // Gives the duplex and orientation writers something to write, so that their features can be
    // looked for after the failed tray writer.
    printer.insert_or_assign("sides-supported", V::CreateKeywordArray({"one-sided", "two-sided-long-edge"}));
    printer.insert_or_assign("orientation-requested-supported", V::CreateEnumArray({3, 4}));
    auto base = Platform::Printing::BasePdcGenerator::Generate(printer);
    // Both documents are moved into the builder, so "base" must not be used after this; the
    // results are fetched from the builder again.
    Tasks::DeviceCapabilities builder(std::move(base.pdc), std::move(base.pdr));
    // False tells the caller that one writer failed. It does not mean that the PDC is unusable, as
    // the features found below show.
    EXPECT_FALSE(builder.UpdateCapabilities(std::make_shared<const IppAttributeMap>(printer), "Printer"));
    const PatchedPdc built{builder.GetCapabilities(), *builder.GetResources()};
    // These come from writers that run after the tray writer, so one element of each shows that
    // the failure did not end the sequence.
    for (const char* feature : {"qvpsk:JobDuplexBooklet", "psk:PageOrientation", "psk:JobOutputBin",
                                "psf2:InvalidCombinations", "psk:JobNUpAllDocumentsContiguously"}) {
        EXPECT_EQ(built.Select(std::string("/*/") + feature).size(), 1u) << feature;
    }
}

// IsUpdateCapabilities answers true when the cached PDC no longer fits the printer. One cached PDC
// is compared with many variations of the printer it was made for.
TEST(FeatureBinsTest, ChangedTraysOrBinsAskForANewPdc)
{
    const PatchedPdc cached = Patched(TrayPrinter());
    struct Case
    {
        const char* Name;
        // Serves as the list of trays in the first table and of bins in the second; no value means
        // that the printer lacks the attribute.
        std::optional<Strings> Sources;
        bool Changed;
    };
    // The comparison goes by the resulting options, not by the keywords. Order and unknown
    // keywords make no difference, and "main" with "tray-1" gives the single option Tray1 that the
    // cache already holds.
    const Case inputs[] = {
        {"same trays", Strings{"auto", "manual", "tray-1", "tray-2"}, false},
        {"same trays, another order and an unknown one",
         Strings{"tray-2", "tray-1", "bogus", "manual", "auto"}, false},
        {"a tray added", Strings{"auto", "manual", "tray-1", "tray-2", "tray-3"}, true},
        {"a tray gone", Strings{"auto", "manual", "tray-1"}, true},
        {"a tray replaced", Strings{"auto", "manual", "tray-1", "tray-3"}, true},
        {"main beside tray-1 is the same option", Strings{"auto", "manual", "main", "tray-1", "tray-2"},
         false},
        {"no attribute: never changed", std::nullopt, false},
    };
    for (const Case& c : inputs) {
        SCOPED_TRACE(c.Name);
        IppAttributeMap printer = TrayPrinter();
        // The copied printer has its own tray list, which has to go first, or the row without the
        // attribute would test the unchanged printer.
        printer.erase("media-source-supported");
        if (c.Sources) {
            printer.insert_or_assign("media-source-supported", V::CreateKeywordArray(*c.Sources));
        }
        EXPECT_EQ(Tasks::InputBinList::IsUpdateCapabilities(printer, cached.pdc), c.Changed);
    }
    // Unlike the trays, a missing bin attribute counts as a change: it stands for Auto alone,
    // while the cache holds Auto, Standard and Mailbox1. "face-up" makes no difference, as it
    // never became an option.
    const Case outputs[] = {
        {"same bins", Strings{"mailbox-1", "auto", "tray-1", "face-up"}, false},
        {"a bin added", Strings{"auto", "tray-1", "mailbox-1", "mailbox-2"}, true},
        {"no attribute: only auto expected", std::nullopt, true},
    };
    for (const Case& c : outputs) {
        SCOPED_TRACE(c.Name);
        IppAttributeMap printer = TrayPrinter();
        printer.erase("output-bin-supported");
        if (c.Sources) {
            printer.insert_or_assign("output-bin-supported", V::CreateKeywordArray(*c.Sources));
        }
        EXPECT_EQ(Tasks::OutputBinList::IsUpdateCapabilities(printer, cached.pdc), c.Changed);
    }
    // A PDC without trays written differs from a printer with trays.
    PatchedPdc empty = BasePdc(Printer());
    // This PDC was generated but never patched, so its tray feature is still the system's own and
    // lacks the printer's options.
    EXPECT_TRUE(Tasks::InputBinList::IsUpdateCapabilities(TrayPrinter(), empty.pdc));
}

TEST(FeatureBinsTest, TicketChoicesBecomeMediaSourceAndOutputBin)
{
    // Built once by the lambda and then only read; the rows differ in their tickets, not in the
    // PDC.
    static const PatchedPdc documents = [] {
        PatchedPdc patched = Patched(TrayPrinter());
        // Options a ticket may carry that this printer does not report.
        for (const char* name : {"ns0000:ByPassTray", "ns0000:FaceUp", "qvpsk:Bogus"}) {
            // Each name goes into both features, whether it suits them or not, so a row can select
            // the same odd option as a tray and as a bin.
            for (const char* feature : {"/*/psk:JobInputBin", "/*/psk:JobOutputBin"}) {
                const std::string qname = name;
                // The position argument 0 makes rfind a test for the prefix. The namespace has to
                // agree with the prefix, because an element is identified by its namespace and not
                // by the prefix in its name.
                XmlNode option = patched.pdc.CreateElementNS(qname.rfind("ns0000:", 0) == 0
                                                                 ? Tasks::PrintSchema::PRINT_TICKET_SCHEMA_IPP
                                                                 : Tasks::PrintSchema::QVPRINT_TICKET_SCHEMA,
                                                             qname);
                // Types the new element as an option; a bare element would not say what it is
                // within the feature.
                option.SetAttributeNS(Tasks::PrintSchema::PRINT_SCHEMA_FLAMEWORK_V2, "psf2:psftype",
                                      "Option");
                patched.One(feature).AppendChild(option);
            }
        }
        return patched;
    }();
    struct Row
    {
        std::string Ticket;
        // Picks among the keywords that share one option: Tray1 becomes "main" with version 0 and
        // "tray-1" with version 1.
        int Version;
        const char* MediaSource;
        const char* OutputBin;
    };
    // A ticket without a choice gives "tray-1", although the PDC marks Tray2, and no output bin.
    // AutoSelect and the unknown Bogus end at "tray-1" too, but for bins Auto is sent as "auto"
    // while Bogus sends nothing.
    const Row rows[] = {
        {"", 0, "media-source Keyword tray-1", "none"},
        {Select("psk:JobInputBin", "ns0000:Tray2") + Select("psk:JobOutputBin", "qvpsk:Standard"), 0,
         "media-source Keyword tray-2", "output-bin Keyword tray-1"},
        {Select("psk:JobInputBin", "ns0000:Tray1"), 0, "media-source Keyword main", "none"},
        {Select("psk:JobInputBin", "ns0000:Tray1"), 1, "media-source Keyword tray-1", "none"},
        {Select("psk:JobInputBin", "ns0000:ByPassTray") + Select("psk:JobOutputBin", "ns0000:FaceUp"), 0,
         "media-source Keyword by-pass-tray", "output-bin Keyword face-up"},
        {Select("psk:JobInputBin", "qvpsk:Bogus") + Select("psk:JobOutputBin", "qvpsk:Bogus"), 0,
         "media-source Keyword tray-1", "none"},
        {Select("psk:JobInputBin", "psk:AutoSelect") + Select("psk:JobOutputBin", "ns0000:Auto"), 7,
         "media-source Keyword tray-1", "output-bin Keyword auto"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Ticket);
        auto ticket = Ticket(documents, row.Ticket);
        EXPECT_EQ(Describe(Tasks::InputBinList::GetCustomJobAttribute(ticket, row.Version)), row.MediaSource);
        EXPECT_EQ(Describe(Tasks::OutputBinList::GetCustomJobAttribute(ticket)), row.OutputBin);
    }
    // The writer leaves out the bins that cannot be asked for.
    EXPECT_FALSE(Tasks::OutputBinList::IsInstallTrayOption("face-up"));
    EXPECT_FALSE(Tasks::OutputBinList::IsInstallTrayOption("face-down"));
    // The counterpart to the two bins above, which shows that the query does not simply refuse
    // every bin.
    EXPECT_TRUE(Tasks::OutputBinList::IsInstallTrayOption("mailbox-1"));
}

// These queries read the printer's attributes directly, without a PDC, and have to give an answer
// for missing and unknown values as well.
TEST(FeatureBinsTest, DefaultQueries)
{
    EXPECT_EQ(Tasks::InputBinList::GetDefaultOption(Printer()), "Tray1");
    EXPECT_EQ(Tasks::InputBinList::GetDefaultOption(TrayPrinter()), "Tray2");
    // A default that names an unknown source is treated like a missing one and falls back to
    // Tray1.
    EXPECT_EQ(Tasks::InputBinList::GetDefaultOption(Printer(
                  {{"media-col-default",
                    V::CreateCollection(IppAttributeMap{{"media-source", V::CreateKeyword("bogus")}})}})),
              "Tray1");
    // The version comes from the keyword the printer reported: "tray-1" is the second name of
    // Tray1, hence 1.
    EXPECT_EQ(Tasks::InputBinList::GetPdcNameVersion(TrayPrinter(), "Tray1"), 1);
    EXPECT_EQ(Tasks::InputBinList::GetPdcNameVersion(TrayPrinter(), "Tray2"), 0);
    // A tray that the printer does not offer also gives 0, so a 0 alone does not show that the
    // tray exists.
    EXPECT_EQ(Tasks::InputBinList::GetPdcNameVersion(TrayPrinter(), "Tray5"), 0);
    EXPECT_EQ(Tasks::OutputBinList::GetDefaultOption(Printer()), "Auto");
    EXPECT_EQ(Tasks::OutputBinList::GetDefaultOption(TrayPrinter()), "Mailbox1");
    // An unknown bin keyword is no error; it leads to Auto, like a printer without a default.
    EXPECT_EQ(
        Tasks::OutputBinList::GetDefaultOption(Printer({{"output-bin-default", V::CreateKeyword("x")}})),
        "Auto");
}

} // namespace
