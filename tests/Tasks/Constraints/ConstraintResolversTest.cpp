// The constraint model: the fixed rules by printer kind, each form of printer
// constraint and resolver, the custom size limits per tray, the printer data
// that is left out with a log record, and the constructs written into the PDC.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "MediaAttributes.h"
#include "Platform/Xml/XmlDocument.h"
#include "Tasks/Capabilities/DeviceCapabilities.h"
#include "Tasks/Constraints/ConstraintResolvers.h"
#include "Tasks/Constraints/ExclusiveUtil.h"
#include "Tasks/Constraints/MediaCollaboration.h"
#include "Tasks/Constraints/PaperSizeList.h"
#include "Tasks/Ipp/PrintSchema.h"

using namespace Lumetra::Testing::Media;
using Tasks::CombinationEntry;
using Tasks::ConstraintResolvers;
using Tasks::CustomPaperSizeCaps;
using Tasks::CustomSizeRange;
using Tasks::MediaCollaboration;
using Tasks::PaperSizeList;
using Tasks::ResolverItem;
using Tasks::Shared::LogName;
using Strings = std::vector<std::string>;
using V = IppAttributeValue;

namespace {

// The PWG names and the collections below describe the same two sizes in the two forms IPP uses.
// Names are in millimetres and collections in hundredths of a millimetre, so 210 mm stands as
// 21000. Change both together.
const std::string kA4Name = "iso_a4_210x297mm";
const std::string kA5Name = "iso_a5_148x210mm";
const IppAttributeMap kA4 = FixedSize(21000, 29700);
const IppAttributeMap kA5 = FixedSize(14800, 21000);

// A4 and A5 with 3 mm margins (four zero margins on A4 when borderless), a
// general custom range 100..215.9 x 148..355.6 mm, and the extra attributes.
std::shared_ptr<const IppAttributeMap> Printer(std::vector<IppAttributeMap::value_type> extra,
                                               bool borderless = false)
{
    // The last field holds the four margins in hundredths of a millimetre, so 300 is 3 mm. Neither
    // base entry has a zero margin, which leaves this printer without borderless sizes.
    std::vector<Entry> database = {{kA4, {}, {}, {{300, 300, 300, 300}}},
                                   {kA5, {}, {}, {{300, 300, 300, 300}}}};
    // The zero-margin entry is added to the A4 entry with 3 mm margins and does not replace it, so
    // A4 is offered both with and without borders while A5 keeps its borders.
    if (borderless) {
        database.push_back({kA4, {}, {}, {{0, 0, 0, 0}}});
    }
    // The custom range appears twice and must agree: as the custom_min and custom_max keywords,
    // and as a size range of 10000..21590 by 14800..35560 hundredths of a millimetre. The custom
    // size limits expected further down are worked out from these numbers.
    auto map = std::make_shared<IppAttributeMap>(IppAttributeMap{
        {"media-supported", Keywords({kA4Name, kA5Name, "custom_min_100x148mm", "custom_max_215.9x355.6mm"})},
        {"media-size-supported", Sizes({kA4, kA5, RangeSize(10000, 21590, 14800, 35560)})},
        {"media-col-database", Database(database)},
        {"media-default", V::CreateKeyword(kA4Name)},
    });
    // Extras go in last and by assignment, so a case can add an attribute or put its own value in
    // place of one set above.
    for (auto& [name, value] : extra) {
        map->insert_or_assign(name, value);
    }
    return map;
}

// Builds the whole chain the constraint model depends on and keeps it alive for the length of a
// test. Members are initialised in the order they are declared, and each later one is built from
// earlier ones: the list needs the media rules, and the model needs the list. Reordering the
// fields would hand an unbuilt object to a constructor.
struct Model
{
    std::shared_ptr<const IppAttributeMap> attributes;
    MediaCollaboration media;
    PaperSizeList list;
    ConstraintResolvers model;

    // The three objects log under the same name, so whatever any of them records while being built
    // lands in the one log that the left-out-data test reads back.
    Model(std::shared_ptr<const IppAttributeMap> printer, bool duplex)
        : attributes(printer), media(printer, LogName::CHANGEPRINTERQUEUE),
          list(printer, media, LogName::CHANGEPRINTERQUEUE),
          model(printer, list, duplex, LogName::CHANGEPRINTERQUEUE)
    {}
};

// Gives a combination as one comparable string, for example
// "psk:PageMediaSize=psk:ISOA5|psk:PageBorderless=psk:Borderless". Entries keep their order, so a
// comparison of texts also fails when two entries are swapped.
std::string Text(const ConstraintResolvers::Combination& combination)
{
    std::string text;
    for (const CombinationEntry& entry : combination) {
        // The separator goes before every entry but the first, which is recognised by the text
        // still being empty.
        text += (text.empty() ? "" : "|") + entry.Feature + "=" + entry.Option;
    }
    return text;
}

// Keeps the order of the combinations, so the tests check the order in which the model expands a
// rule as well as its content.
Strings Texts(const std::vector<ConstraintResolvers::Combination>& combinations)
{
    Strings texts;
    for (const auto& combination : combinations) {
        texts.push_back(Text(combination));
    }
    return texts;
}

// "name:count" per dictionary key, in order.
Strings Keys(const ConstraintResolvers& model)
{
    // A name with its count, such as "multipage-scaling:18", lets one comparison check which rules
    // exist, their order and how many combinations each has.
    Strings keys;
    for (const auto& [name, combinations] : model.ConstraintsCombinationDictionary()) {
        keys.push_back(name + ":" + std::to_string(combinations.size()));
    }
    return keys;
}

// The change-queue log has to be on before a model is built, because skipped printer data is
// recorded during construction.
class ConstraintResolversTest : public ::testing::Test
{
  protected:
    void SetUp() override { SwitchChangePrintQueueLogOn(); }
};

// The cases that expect custom size rules or limits on a printer without borderless sizes add this
// attribute. Without it the plain laser case gets no custom size rule, although its media
// attributes contain a custom range.
const IppAttributeMap::value_type kPdf{"document-format-supported",
                                       V::CreateMimeMediaArray({"image/pwg-raster", "application/pdf"})};

// One printer and the rules it must get. The keys are compared in order, so a rule that moves
// fails the case just as a missing one does.
struct FixedRuleCase
{
    const char* what;
    std::vector<IppAttributeMap::value_type> extra;
    bool borderless;
    bool duplex;
    Strings keys;
};

// Neighbouring cases differ in few inputs, so a changed key list points to its cause. Two-sided
// printing brings duplex-mediatype on the laser printer but not on the borderless one. Finishings
// 4 and 14 are staple and jog-offset; the last case lists them without output bins and gets
// neither rule. The test below also picks the fourth case by index, so add new cases at the end.
const FixedRuleCase kFixedRuleCases[] = {
    {"no borderless, duplex, staple, jog-offset, password or custom size",
     {},
     false,
     false,
     {"multipage-scaling:18", "multipage-headerfooter:4"}},
    {"a laser printer with two-sided printing",
     {},
     false,
     true,
     {"multipage-scaling:18", "multipage-headerfooter:4", "multipage-duplex:4", "booklet-scaling:2",
      "duplex-mediatype:10"}},
    {"an inkjet printer with borderless sizes and two-sided printing (custom sizes follow borderless)",
     {},
     true,
     true,
     {"multipage-scaling:18", "multipage-borderless:9", "multipage-headerfooter:4", "multipage-duplex:4",
      "booklet-scaling:2", "borderless-headerfooter:1", "borderless-customsizes:1"}},
    {"a laser printer with staple, jog-offset, top bin, password and custom sizes",
     {kPdf,
      {"output-bin-supported", Keywords({"face-down", "top"})},
      {"finishings-supported", V::CreateEnumArray({3, 4, 14, 99})},
      {"job-password-supported", V::CreateInteger(4)}},
     false,
     true,
     {"multipage-scaling:18", "multipage-headerfooter:4", "multipage-duplex:4", "booklet-scaling:2",
      "booklet-staple:1", "booklet-jogoffset:1", "password-collate:1", "staple-collate:1",
      "papersize-outputbin:1", "papersize-staple:1", "papersize-jogoffset:1", "duplex-mediatype:10",
      "duplex-customsizes:2"}},
    {"staple and jog-offset need output-bin-supported; a password of length 0 is no password",
     {{"finishings-supported", V::CreateEnumArray({4, 14})}, {"job-password-supported", V::CreateInteger(0)}},
     false,
     false,
     {"multipage-scaling:18", "multipage-headerfooter:4"}},
};

// Runs the table first, then looks at single combinations of the richest laser printer, because
// the table checks just names and counts.
TEST_F(ConstraintResolversTest, FixedRulesFollowWhatThePrinterSupports)
{
    for (const FixedRuleCase& c : kFixedRuleCases) {
        const Model built(Printer(c.extra, c.borderless), c.duplex);
        const ConstraintResolvers& model = built.model;
        EXPECT_EQ(Keys(model), c.keys) << c.what;
        // None of these printers sends job-constraints-supported, so the flag must stay false. The
        // two custom size results stay empty too, even where custom sizes are supported, because
        // they come from per-tray limits in that attribute.
        EXPECT_FALSE(model.IsExistConstraintsAttribute()) << c.what;
        EXPECT_FALSE(model.CustomPaperSizeCapsList().has_value()) << c.what;
        EXPECT_FALSE(model.GetValidCutomMediaSizeData().has_value()) << c.what;
        // One resolver item per rule, in rule order.
        ASSERT_EQ(model.ResolverItemList().size(), c.keys.size()) << c.what;
        // The items and the dictionary are walked side by side. The size check above ends the test
        // first if they differ, which keeps this index inside the list.
        std::size_t i = 0;
        for (const auto& [name, combinations] : model.ConstraintsCombinationDictionary()) {
            EXPECT_EQ(model.ResolverItemList()[i++].ResolverName, name) << c.what;
        }
    }

    // Index 3 is the laser case with staple, jog-offset, top bin, password and custom sizes. It is
    // the one case that has all the rules looked up below.
    const Model laser(Printer(kFixedRuleCases[3].extra), true);
    const auto& dictionary = laser.model.ConstraintsCombinationDictionary();
    // A lookup with at() throws when the rule is missing, so a lost rule fails the test here
    // instead of comparing against an empty entry.
    EXPECT_EQ(Texts(dictionary.at("multipage-scaling")).front(),
              "psk:PagePoster=qvpsk:SheetsPerPage4|psk:PageScaling=psk:CustomSquare");
    EXPECT_EQ(Texts(dictionary.at("booklet-staple")),
              Strings{"qvpsk:JobDuplexBooklet=qvpsk:Booklet|psk:JobStapleAllDocuments=ns0000:Staple"});
    EXPECT_EQ(Texts(dictionary.at("booklet-jogoffset")),
              Strings{"qvpsk:JobDuplexBooklet=qvpsk:Booklet|psk:JobBindAllDocuments=psk:JogOffset"});
    EXPECT_EQ(Texts(dictionary.at("duplex-mediatype")).front(),
              "qvpsk:JobDuplexBooklet=qvpsk:Duplex|psk:PageMediaType=psk:EnvelopePlain");
    EXPECT_EQ(Texts(dictionary.at("papersize-staple")),
              Strings{"psk:PageMediaSize=psk:CustomMediaSize|psk:JobStapleAllDocuments=ns0000:Staple"});
    // Index 6 follows from the key list of that case: password-collate is its seventh rule, after
    // booklet-jogoffset. A new fixed rule placed before it moves this index.
    EXPECT_EQ(laser.model.ResolverItemList()[6],
              (ResolverItem{"password-collate", "psk:DocumentCollate", "psk:Collated"}));
}

// The order of the members matters to the callers: the expected combinations name features in the
// order the members are given, so sides before media-type puts JobDuplexBooklet first.
IppAttributeMap Collection(std::vector<IppAttributeMap::value_type> members)
{
    IppAttributeMap map;
    for (auto& [name, value] : members) {
        map.emplace(name, value);
    }
    return map;
}

// The name is what ties a constraint to its resolver. A constraint whose name has no usable
// resolver is left out of the model.
IppAttributeMap::value_type ResolverName(const std::string& name)
{
    return {"resolver-name", V::CreateNameWithoutLanguage(name)};
}

// Returns both attributes as extras for Printer(). The resolver list may be empty, as in the
// custom size test, where the constraints carry limits and need no resolver.
std::vector<IppAttributeMap::value_type> Constraints(std::vector<IppAttributeMap> constraints,
                                                     std::vector<IppAttributeMap> resolvers)
{
    return {{"job-constraints-supported", V::CreateCollectionArray(std::move(constraints))},
            {"job-resolvers-supported", V::CreateCollectionArray(std::move(resolvers))}};
}

// Builds one side's member, so "top" gives media-top-margin with value 0. The cases need all four
// sides at zero to get a borderless entry.
IppAttributeMap::value_type Margin0(const std::string& side)
{
    return {"media-" + side + "-margin", V::CreateInteger(0)};
}

// A printer with one constraint and one resolver. Both must be named "r1", because the test looks
// the rule up by that name. The item is not compared when no combinations are expected.
struct PrinterConstraintCase
{
    const char* what;
    IppAttributeMap constraint;
    IppAttributeMap resolver;
    Strings combinations; // of "r1"; empty: "r1" is not in the model
    ResolverItem item;
};

// Both values together stand for two-sided printing and expand to the Duplex and Booklet options.
// A single two-sided value does not, as the second case shows.
const Strings kBothSides = {"two-sided-long-edge", "two-sided-short-edge"};

// Options multiply with the first member varying slowest: two sizes and both sides give A4 Duplex,
// A4 Booklet, A5 Duplex, A5 Booklet. Values without a match drop out, such as "no-such-type" or
// the size 1234 x 5678, while 10160 x 15240 is 101.6 x 152.4 mm and becomes NorthAmerica4x6. Size,
// margins and sides together are the exception: they give two fixed-form combinations, whatever
// the order of the members. A resolver takes its first usable member, so sides wins over a later
// media-col.
const PrinterConstraintCase kPrinterConstraintCases[] = {
    {"sizes with two-sided printing",
     Collection(
         {ResolverName("r1"), {"media", Keywords({kA4Name, kA5Name})}, {"sides", Keywords(kBothSides)}}),
     Collection({ResolverName("r1"), {"sides", Keywords({"one-sided"})}}),
     {"psk:PageMediaSize=psk:ISOA4|qvpsk:JobDuplexBooklet=qvpsk:Duplex",
      "psk:PageMediaSize=psk:ISOA4|qvpsk:JobDuplexBooklet=qvpsk:Booklet",
      "psk:PageMediaSize=psk:ISOA5|qvpsk:JobDuplexBooklet=qvpsk:Duplex",
      "psk:PageMediaSize=psk:ISOA5|qvpsk:JobDuplexBooklet=qvpsk:Booklet"},
     {"r1", "qvpsk:JobDuplexBooklet", "qvpsk:None"}},
    {"one two-sided value is not duplex; one-sided counts among the known values",
     Collection({ResolverName("r1"),
                 {"sides", Keywords({"two-sided-long-edge"})},
                 {"media-type", Keywords({"envelope", "no-such-type"})}}),
     Collection({ResolverName("r1"), {"sides", Keywords({"one-sided", "two-sided-long-edge"})}}),
     {"qvpsk:JobDuplexBooklet=qvpsk:None|psk:PageMediaType=psk:EnvelopePlain"},
     {"r1", "qvpsk:JobDuplexBooklet", "qvpsk:Duplex"}},
    {"a finishing template names the staple option under the staple feature",
     Collection({ResolverName("r1"),
                 {"media", Keywords({kA5Name})},
                 {"finishing-template", Keywords({"staple"})},
                 {"finishings", V::CreateEnumArray({4, 14})}}),
     Collection({ResolverName("r1"), {"media", Keywords({kA4Name})}}),
     {"psk:PageMediaSize=psk:ISOA5|psk:JobStapleAllDocuments=ns0000:Staple",
      "psk:PageMediaSize=psk:ISOA5|psk:JobBindAllDocuments=psk:JogOffset"},
     {"r1", "psk:PageMediaSize", "psk:ISOA4"}},
    {"four zero margins make a borderless rule; the resolver's top margin turns it off",
     Collection({ResolverName("r1"),
                 {"media", Keywords({kA5Name})},
                 Margin0("bottom"),
                 Margin0("left"),
                 Margin0("right"),
                 Margin0("top")}),
     Collection({ResolverName("r1"), {"media-top-margin", V::CreateInteger(300)}}),
     {"psk:PageMediaSize=psk:ISOA5|psk:PageBorderless=psk:Borderless"},
     {"r1", "psk:PageBorderless", "psk:None"}},
    {"size, margins and sides: booklet with borderless first, then size, borderless and duplex",
     Collection({ResolverName("r1"),
                 {"media", Keywords({kA4Name})},
                 Margin0("bottom"),
                 Margin0("left"),
                 Margin0("right"),
                 Margin0("top"),
                 {"sides", Keywords(kBothSides)}}),
     Collection({ResolverName("r1"), {"sides", Keywords({"one-sided"})}}),
     {"qvpsk:JobDuplexBooklet=qvpsk:Booklet|psk:PageBorderless=psk:Borderless",
      "psk:PageMediaSize=psk:ISOA4|psk:PageBorderless=psk:Borderless|qvpsk:JobDuplexBooklet=qvpsk:Duplex"},
     {"r1", "qvpsk:JobDuplexBooklet", "qvpsk:None"}},
    {"a media-col member gives its media type and its sizes by their dimensions",
     Collection({ResolverName("r1"),
                 {"sides", Keywords(kBothSides)},
                 {"media-col",
                  V::CreateCollection(Collection(
                      {{"media-size", Sizes({kA5, FixedSize(10160, 15240), FixedSize(1234, 5678)})}}))}}),
     Collection({ResolverName("r1"),
                 {"sides", Keywords({"one-sided"})},
                 {"media-col", V::CreateCollection(Collection({{"media-type", Keywords({"stationery"})}}))}}),
     {"qvpsk:JobDuplexBooklet=qvpsk:Duplex|psk:PageMediaSize=psk:ISOA5",
      "qvpsk:JobDuplexBooklet=qvpsk:Duplex|psk:PageMediaSize=psk:NorthAmerica4x6",
      "qvpsk:JobDuplexBooklet=qvpsk:Booklet|psk:PageMediaSize=psk:ISOA5",
      "qvpsk:JobDuplexBooklet=qvpsk:Booklet|psk:PageMediaSize=psk:NorthAmerica4x6"},
     {"r1", "qvpsk:JobDuplexBooklet", "qvpsk:None"}},
    {"sides, sizes and media types: every combination holds all three members",
     Collection({ResolverName("r1"),
                 {"sides", Keywords(kBothSides)},
                 {"media", Keywords({kA4Name})},
                 {"media-type", Keywords({"envelope"})}}),
     Collection({ResolverName("r1"), {"sides", Keywords({"one-sided"})}}),
     {"qvpsk:JobDuplexBooklet=qvpsk:Duplex|psk:PageMediaSize=psk:ISOA4|psk:PageMediaType=psk:EnvelopePlain",
      "qvpsk:JobDuplexBooklet=qvpsk:Booklet|psk:PageMediaSize=psk:ISOA4|psk:PageMediaType=psk:EnvelopePlain"},
     {"r1", "qvpsk:JobDuplexBooklet", "qvpsk:None"}},
    {"sides, size and margins in that order: each option goes with its own feature",
     Collection({ResolverName("r1"),
                 {"sides", Keywords(kBothSides)},
                 {"media", Keywords({kA4Name})},
                 Margin0("bottom"),
                 Margin0("left"),
                 Margin0("right"),
                 Margin0("top")}),
     Collection({ResolverName("r1"), {"sides", Keywords({"one-sided"})}}),
     {"qvpsk:JobDuplexBooklet=qvpsk:Booklet|psk:PageBorderless=psk:Borderless",
      "psk:PageMediaSize=psk:ISOA4|psk:PageBorderless=psk:Borderless|qvpsk:JobDuplexBooklet=qvpsk:Duplex"},
     {"r1", "qvpsk:JobDuplexBooklet", "qvpsk:None"}},
    {"an enumeration member is skipped, and one member is too few",
     Collection(
         {ResolverName("r1"), {"media", Keywords({kA4Name})}, {"finishings", V::CreateEnumArray({4})}}),
     Collection({ResolverName("r1"), {"media", Keywords({kA4Name})}}),
     {},
     {}},
};

// Builds a new printer for every case, so the constraint under test is the last rule in the model
// and can be read from the end of the list.
TEST_F(ConstraintResolversTest, EachFormOfPrinterConstraintAndResolver)
{
    for (const PrinterConstraintCase& c : kPrinterConstraintCases) {
        // Two-sided support is off here, which keeps the fixed two-sided rules out. The printer's
        // own constraints on sides are still taken into the model.
        const Model built(Printer(Constraints({c.constraint}, {c.resolver})), false);
        const ConstraintResolvers& model = built.model;
        // This holds for the last case too, where the constraint is dropped: the flag tells that
        // the printer sent the attribute, not that a rule came of it.
        EXPECT_TRUE(model.IsExistConstraintsAttribute()) << c.what;
        const auto& dictionary = model.ConstraintsCombinationDictionary();
        // Cases without combinations must stop here, because the checks below read the first and
        // last expected combination.
        if (c.combinations.empty()) {
            EXPECT_FALSE(dictionary.contains("r1")) << c.what;
            continue;
        }
        ASSERT_TRUE(dictionary.contains("r1")) << c.what;
        EXPECT_EQ(Texts(dictionary.at("r1")), c.combinations) << c.what;
        // The printer's constraint follows the fixed rules.
        EXPECT_EQ(dictionary.begin()->first, "multipage-scaling") << c.what;
        // An empty argument adds no media rules, so the pairs end with those of "r1". Their last
        // one must be the rule's last combination together with the resolver item.
        const auto pairs = model.GetInvalidCombinationsList({});
        EXPECT_EQ(pairs.back().second, c.item) << c.what;
        EXPECT_EQ(Text(pairs.back().first), c.combinations.back()) << c.what;
        // Only the size-with-borderless rule covers borderless printing by size.
        EXPECT_EQ(model.SupportConstraintsBorderlessWithPaperSize(),
                  c.combinations.front() == "psk:PageMediaSize=psk:ISOA5|psk:PageBorderless=psk:Borderless")
            << c.what;
    }
}

// Mixes one usable constraint with several that must be dropped, then follows what is left through
// the resolver list, the PDC and the rules read back from it.
TEST_F(ConstraintResolversTest, PrinterDataThatCannotBeUsedIsLeftOutWithALogRecord)
{
    // Uses A5, while the second constraint of the same name uses A4. The A5 text expected below
    // therefore shows that the first one was kept.
    const auto good =
        Collection({ResolverName("r1"), {"media", Keywords({kA5Name})}, {"sides", Keywords(kBothSides)}});
    // Each dropped constraint has a reason of its own. Resolvers exist for r3, r5 and
    // multipage-scaling, so a missing resolver cannot be why those are skipped; r4 alone lacks
    // one. In r5 the empty top margin spoils the set of four margins, which leaves media as the
    // single usable member.
    auto attributes = Constraints(
        {good,
         // the same name again
         Collection({ResolverName("r1"), {"media", Keywords({kA4Name})}, {"sides", Keywords(kBothSides)}}),
         // a fixed rule's name
         Collection({ResolverName("multipage-scaling"),
                     {"media", Keywords({kA4Name})},
                     {"sides", Keywords(kBothSides)}}),
         // two members that map to no feature
         Collection({ResolverName("r3"),
                     {"media", Keywords({kA4Name})},
                     {"sides", Keywords(kBothSides)},
                     {"print-color-mode", Keywords({"color"})},
                     {"print-content-optimize", Keywords({"photo"})}}),
         // no resolver of this name
         Collection({ResolverName("r4"), {"media", Keywords({kA4Name})}, {"sides", Keywords(kBothSides)}}),
         // an empty margin member
         Collection({ResolverName("r5"),
                     {"media", Keywords({kA4Name})},
                     {"media-top-margin", V::CreateIntegerArray({})},
                     Margin0("bottom"),
                     Margin0("left"),
                     Margin0("right")})},
        {Collection({ResolverName("r1"),
                     {"sides", Keywords({"one-sided"})},
                     {"finishings", V::CreateEnumArray({3})}}),
         Collection({ResolverName("r3"), {"sides", Keywords({"one-sided"})}}),
         Collection({ResolverName("r5"), {"media", Keywords({kA5Name})}}),
         Collection({ResolverName("multipage-scaling"), {"sides", Keywords({"one-sided"})}})});
    // A tray without database entries: every size is ruled out in it.
    attributes.push_back({"media-source-supported", Keywords({"tray-1"})});
    const auto printer = Printer(attributes);
    const Model built(printer, true);
    const ConstraintResolvers& model = built.model;

    // Of the constraints sent, r1 alone is added, with 2 combinations: A5 with Duplex and A5 with
    // Booklet. The counts add up to 18 + 4 + 4 + 2 + 10 + 2 = 40, the number of resolver
    // constructs expected in the PDC below.
    EXPECT_EQ(Keys(model), (Strings{"multipage-scaling:18", "multipage-headerfooter:4", "multipage-duplex:4",
                                    "booklet-scaling:2", "duplex-mediatype:10", "r1:2"}));
    EXPECT_EQ(Texts(model.ConstraintsCombinationDictionary().at("r1")).front(),
              "psk:PageMediaSize=psk:ISOA5|qvpsk:JobDuplexBooklet=qvpsk:Duplex");
    // The first item of a name is its resolver; the enumeration member cannot be read as text.
    EXPECT_EQ(model.GetInvalidCombinationsList({}).back().second,
              (ResolverItem{"r1", "qvpsk:JobDuplexBooklet", "qvpsk:None"}));
    const std::string log = ChangePrintQueueLog();
    // Looks for each reason anywhere in the log, so neither the order of the records nor the text
    // around them matters.
    for (const char* reason :
         {"constraint r1 skipped: a rule of that name is already there",
          "constraint multipage-scaling skipped: a rule of that name is already there",
          "constraint r3 skipped: two members name one feature",
          "constraint r4 skipped: job-resolvers-supported gives no usable resolver of that name",
          "constraint r5 skipped: fewer than two members name a feature",
          "resolver r1: member finishings skipped"}) {
        EXPECT_NE(log.find(reason), std::string::npos) << reason;
    }

    // The resolver items by their ticket option, each with its combinations;
    // the media rules given as extra follow with no resolver.
    const auto resolvers = model.GetResolversDic();
    // The dictionary is keyed by the whole item, so equal sizes mean that no two items fell
    // together under one key.
    EXPECT_EQ(resolvers.size(), model.ResolverItemList().size());
    EXPECT_EQ(resolvers.at(ResolverItem{"r1", "qvpsk:JobDuplexBooklet", "qvpsk:None"}).size(), 2u);
    // The extra argument is one media rule with a single entry. It comes after the model's rules
    // and carries a default resolver item, which marks it as a rule without a resolver.
    const auto withMedia = model.GetInvalidCombinationsList({{{"psk:PageMediaSize", "psk:ISOA4"}}});
    EXPECT_EQ(withMedia.back().second, ResolverItem{});

    // The rest is still written into a PDC, the media rules after it, and a
    // job's checker without a PDC gets the same rules.
    auto pdc = Platform::Xml::XmlDocument::Parse(
        "<?xml version=\"1.0\"?><psf2:PrintDeviceCapabilities xmlns:psf2=\"" +
        Tasks::PrintSchema::PRINT_SCHEMA_FLAMEWORK_V2 + "\"/>");
    // The model is written before the media rules, and the comparison at the end of the test
    // relies on that order.
    model.Update(pdc, built.list);
    built.media.Update(pdc, model.GetInvalidCombinations(), model.SupportConstraintsBorderlessWithPaperSize(),
                       model.IsExistConstraintsAttribute());
    const std::string declarations = "xmlns:qvpsk='" + Tasks::PrintSchema::QVPRINT_TICKET_SCHEMA +
                                     "' xmlns:psf2='" + Tasks::PrintSchema::PRINT_SCHEMA_FLAMEWORK_V2 + "'";
    // One construct per combination of the model, the 40 counted above. The media rules have no
    // resolver and add none here.
    EXPECT_EQ(pdc.DocumentElement().SelectNodesNS("//qvpsk:ResolverCombination", declarations).size(), 40u);
    // The print system reads the invalid combinations: the poster choices
    // stand under the PDC's psk:PagePoster, and the N-up choices, whose
    // options have no name in the PDC, only in the resolver construct.
    Strings features;
    for (const auto& entry : pdc.DocumentElement().SelectNodesNS(
             "//psf2:InvalidCombination/psf2:InvalidCombinationEntry", declarations)) {
        features.push_back(entry.GetAttribute("psf2:feature"));
    }
    EXPECT_EQ(std::count(features.begin(), features.end(), "psk:JobNUpAllDocumentsContiguously"), 0);
    // The terms match the three multipage rules: multipage-scaling has 18 combinations, of which
    // the 10 N-up ones are not written here, and multipage-headerfooter and multipage-duplex have
    // 4 each.
    EXPECT_EQ(std::count(features.begin(), features.end(), "psk:PagePoster"), 8 + 4 + 4);
    const std::size_t written =
        pdc.DocumentElement().SelectNodesNS("//psf2:InvalidCombination", declarations).size();
    const auto rules = Tasks::ExclusiveUtil::GetInvalidCombinations(built.media, model, LogName::PRINTING);
    // The difference of 10 is the N-up combinations, which the rule list holds but the
    // InvalidCombination elements do not.
    EXPECT_EQ(rules.size(), written + 10);
    // The model accounts for 40 - 10 = 30 of these elements, so more than 30 means that media
    // rules were written as well.
    EXPECT_GT(written, 30u);
    // The rules read back are those of the model, in its order.
    const auto readBack = Tasks::DeviceCapabilities::GetInvalidCombinationsFromPdc(pdc, LogName::PRINTING);
    // The sizes match although the PDC has 10 fewer InvalidCombination elements, so the reader
    // must also take rules from the resolver constructs. Stopping here on a mismatch keeps the
    // loop below within both lists.
    ASSERT_EQ(readBack.size(), rules.size());
    for (std::size_t i = 0; i < rules.size(); ++i) {
        EXPECT_EQ(readBack[i].first, rules[i].first) << i;
        // Feature and option of the resolver are compared one by one; the resolver's name is not
        // part of the comparison.
        EXPECT_EQ(readBack[i].second.FeatureName, rules[i].second.FeatureName) << i;
        EXPECT_EQ(readBack[i].second.Option, rules[i].second.Option) << i;
    }
}

// Follows limits that a printer sends as specially named constraints through three results: the
// list per tray, the ranges by option name, and the elements in the PDC.
TEST_F(ConstraintResolversTest, CustomSizeLimitsPerTray)
{
    // Each limit is a constraint with a single dimension, and its name gives the tray, the axis
    // and the end of the range, as in "tray-1_x_min".
    const auto limit = [](const std::string& name, const char* dimension, int value) {
        return Collection({ResolverName(name), {dimension, V::CreateInteger(value)}});
    };
    // The values are the first sizes that are not allowed, in hundredths of a millimetre, while
    // results are in micrometres. So 7619 gives a minimum of 7620, or 76200, and 21591 gives a
    // maximum of 21590, or 215900. tray-1 sends no y maximum and gets 355600 from the general
    // range.
    auto attributes = Constraints(
        {limit("tray-1_x_min", "x-dimension", 7619), limit("tray-1_x_max", "x-dimension", 21591),
         limit("tray-1_y_min", "y-dimension", 0), limit("duplex_x_min", "x-dimension", 0),
         limit("duplex_x_max", "x-dimension", 21591), limit("duplex_y_min", "y-dimension", 14799),
         limit("duplex_y_max", "y-dimension", 35561), limit("cassette-9_x_min", "x-dimension", 9999)},
        {});
    attributes.push_back(kPdf);
    const auto printer = Printer(attributes);
    const Model built(printer, true);
    const ConstraintResolvers& model = built.model;

    // A zero or missing limit comes from the general range (148 mm at least
    // on this printer); "_y_min" 0 is
    // 10 micrometres, as every minimum is one unit above the printer's value.
    const std::vector<CustomPaperSizeCaps> expected = {
        CustomPaperSizeCaps("tray-1", CustomSizeRange{76200, 215900, 10, 355600}, {}, false),
        CustomPaperSizeCaps("duplex", CustomSizeRange{148000, 215900, 148000, 355600}, {}, false),
        CustomPaperSizeCaps("cassette-9", CustomSizeRange{100000, 215900, 148000, 355600}, {}, false)};
    // The caps keep the printer's own tray names and the order in which they first appear. An
    // absent list would compare unequal, so this also checks that there is one.
    EXPECT_EQ(model.CustomPaperSizeCapsList(), expected);
    const auto ranges = model.GetValidCutomMediaSizeData();
    ASSERT_TRUE(ranges.has_value());
    Strings keys;
    for (const auto& [key, range] : *ranges) {
        keys.push_back(key);
    }
    // The keys are option names instead of the printer's names: tray-1 becomes Tray1, and the
    // duplex limits serve both Duplex and Booklet. cassette-9 is in the caps list above but gets
    // no key here.
    EXPECT_EQ(keys, (Strings{"Tray1", "Duplex", "Booklet"}));
    EXPECT_EQ(ranges->at("Booklet"), (CustomSizeRange{148000, 215900, 148000, 355600}));

    auto pdc = Platform::Xml::XmlDocument::Parse(
        "<?xml version=\"1.0\"?><psf2:PrintDeviceCapabilities xmlns:psf2=\"" +
        Tasks::PrintSchema::PRINT_SCHEMA_FLAMEWORK_V2 + "\"/>");
    model.Update(pdc, built.list);
    Strings written;
    // Reads the last child of the root, so it relies on the model appending its size data at the
    // end. The name check after the loop confirms that the right element was read.
    for (const auto& element : pdc.DocumentElement().LastChild().ChildNodes()) {
        std::string limits;
        // Joins the limits in document order: smallest and largest width, then smallest and
        // largest height.
        for (const auto& value : element.ChildNodes()) {
            limits += " " + value.InnerText();
        }
        written.push_back(element.LocalName() + limits);
    }
    EXPECT_EQ(pdc.DocumentElement().LastChild().LocalName(), "PageValidCustomMediaSizeData");
    // After the named ranges comes a plain ValidValue with the printer's general range, 100 to
    // 215.9 mm by 148 to 355.6 mm. cassette-9 has no element of its own.
    EXPECT_EQ(
        written,
        (Strings{"Tray1ValidValue 76200 215900 10 355600", "DuplexValidValue 148000 215900 148000 355600",
                 "BookletValidValue 148000 215900 148000 355600", "ValidValue 100000 215900 148000 355600"}));
}

} // namespace
