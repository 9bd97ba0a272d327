/*
 * Feeds hand-built IPP attribute maps to BasePdcGenerator and checks the PDC and PDR documents,
 * the capabilities identifier, the notes and the answer digest that come back, with no printer
 * involved. The builders at the top produce attribute values in IPP units, and MonoLaserA4
 * combines them into the worked example from which most cases derive by replacing or removing an
 * attribute through With and Without. Tables then pair such a map with the expected option names,
 * areas, ranges or texts, and loops run them under SCOPED_TRACE so that a failure names its row.
 * Expected text is compared exactly, so the order of options and the formatting of numbers count
 * as behaviour.
 */
#include "Platform/Printing/BasePdcGenerator.h"

#include <gtest/gtest.h>
#include <openssl/sha.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Diagnostics/PlatformLog.h"
#include "Platform/Ipp/IppAttributeValue.h"
#include "common/TestEnvironment.h"
#include "BasePdcChecks.h"

namespace {

using namespace Lumetra::Testing;
using namespace Lumetra::Testing::BasePdcChecks;
using Platform::Ipp::IppAttributeMap;
using Platform::Ipp::IppAttributeValue;
using Platform::Ipp::IppIntegerRange;
using Platform::Ipp::IppResolution;
using Platform::Ipp::IppResolutionUnit;
using Platform::Printing::BasePdc;
using Platform::Printing::BasePdcGenerator;

// --- attribute builders ----------------------------------------------------

IppAttributeValue Keywords(std::vector<std::string> values) { return IppAttributeValue::CreateKeywordArray(std::move(values)); }
// The list form also serves attributes with one number, such as a margin list holding just 420.
IppAttributeValue Integers(std::vector<std::int32_t> values) { return IppAttributeValue::CreateIntegerArray(std::move(values)); }
IppAttributeValue Enums(std::vector<std::int32_t> values) { return IppAttributeValue::CreateEnumArray(std::move(values)); }
// The bounds are passed on as given, without ordering them, so Range(9, 1) can build the empty
// range that the copies test needs.
IppAttributeValue Range(std::int32_t start, std::int32_t end) { return IppAttributeValue::CreateRangeOfInteger({start, end}); }
// Despite the name, the unit can be changed: the per-centimetre cases pass DotsPerCentimeter and
// expect the generator to convert, for example 118 to 300 dpi.
IppAttributeValue Dpi(std::int32_t x, std::int32_t y, IppResolutionUnit unit = IppResolutionUnit::DotsPerInch)
{
    return IppAttributeValue::CreateResolution({x, y, unit});
}
IppAttributeValue Collections(std::vector<IppAttributeMap> values) { return IppAttributeValue::CreateCollectionArray(std::move(values)); }

// Dimensions are in hundredths of a millimetre, as IPP gives them: A4 is 21000 by 29700. The PDC
// uses micrometres, so the expected values further down are ten times larger, 210000 by 297000.
IppAttributeMap Size(std::int32_t x, std::int32_t y)
{
    return {{"x-dimension", IppAttributeValue::CreateInteger(x)}, {"y-dimension", IppAttributeValue::CreateInteger(y)}};
}

// Same shape as Size, but both dimensions are ranges. This is how a printer states its custom
// sizes, and it is what the generator must tell apart from a fixed size.
IppAttributeMap SizeRange(IppIntegerRange x, IppIntegerRange y)
{
    return {{"x-dimension", IppAttributeValue::CreateRangeOfInteger(x)},
            {"y-dimension", IppAttributeValue::CreateRangeOfInteger(y)}};
}

// A media-col-database entry: size, optional name and four equal margins.
IppAttributeMap MediaCol(IppAttributeMap size, std::int32_t margin, std::string name = {})
{
    // Margins share the unit of the sizes, so 420 means 4.2 mm. The size is taken by value and
    // moved into a one-element collection, which lets a fixed size and a size range use the same
    // builder.
    IppAttributeMap entry;
    entry.emplace("media-size", Collections({std::move(size)}));
    // An unnamed entry has no media-size-name at all instead of an empty keyword. The generator
    // must then recognise the size by its dimensions, which the paper area test relies on for A4
    // and Letter.
    if (!name.empty()) {
        entry.emplace("media-size-name", IppAttributeValue::CreateKeyword(name));
    }
    // The sides are separate attributes, so a test can afterwards widen one of them with
    // insert_or_assign and leave the other three alone.
    for (const char* side : {"media-top-margin", "media-bottom-margin", "media-left-margin", "media-right-margin"}) {
        entry.emplace(side, IppAttributeValue::CreateInteger(margin));
    }
    return entry;
}

// The small A4 monochrome laser printer of the design's worked example.
IppAttributeMap MonoLaserA4()
{
    // The default collection carries a type and a source besides the size. The mapping cases
    // depend on both: stationery is the default media type, and tray-1 is the default source that
    // some cases deliberately stop offering.
    IppAttributeMap colDefault = MediaCol(Size(21000, 29700), 420);
    colDefault.emplace("media-type", IppAttributeValue::CreateKeyword("stationery"));
    colDefault.emplace("media-source", IppAttributeValue::CreateKeyword("tray-1"));
    // The custom size range appears three times in agreement: as custom_min and custom_max names,
    // as a range in media-size-supported and as a database entry. Changing one of them alone
    // changes what the range tests prove. The golden files also depend on these values, so an edit
    // here must go along with an edit there.
    return {
        {"media-supported", Keywords({"iso_a4_210x297mm", "na_letter_8.5x11in", "iso_a5_148x210mm",
                                      "na_legal_8.5x14in", "custom_min_76.2x127mm", "custom_max_215.9x355.6mm"})},
        {"media-size-supported", Collections({Size(21000, 29700), Size(21590, 27940), Size(14800, 21000),
                                              Size(21590, 35560), SizeRange({7620, 21590}, {12700, 35560})})},
        {"media-default", Keywords({"iso_a4_210x297mm"})},
        {"media-col-database",
         Collections({MediaCol(Size(21000, 29700), 420, "iso_a4_210x297mm"),
                      MediaCol(Size(21590, 27940), 420, "na_letter_8.5x11in"),
                      MediaCol(Size(14800, 21000), 420, "iso_a5_148x210mm"),
                      MediaCol(Size(21590, 35560), 420, "na_legal_8.5x14in"),
                      MediaCol(SizeRange({7620, 21590}, {12700, 35560}), 420)})},
        {"media-col-default", Collections({colDefault})},
        {"media-top-margin-supported", Integers({420})},
        {"media-bottom-margin-supported", Integers({420})},
        {"media-left-margin-supported", Integers({420})},
        {"media-right-margin-supported", Integers({420})},
        {"media-type-supported",
         Keywords({"stationery", "stationery-lightweight", "stationery-heavyweight", "labels", "envelope"})},
        {"media-source-supported", Keywords({"auto", "tray-1", "manual"})},
        {"output-bin-supported", Keywords({"face-down"})},
        {"output-bin-default", Keywords({"face-down"})},
        {"print-color-mode-supported", Keywords({"monochrome"})},
        {"print-color-mode-default", Keywords({"monochrome"})},
        {"orientation-requested-supported", Enums({3, 4, 5, 6})},
        {"orientation-requested-default", Enums({3})},
        {"sides-supported", Keywords({"one-sided", "two-sided-long-edge", "two-sided-short-edge"})},
        {"sides-default", Keywords({"one-sided"})},
        {"printer-resolution-supported", Dpi(600, 600)},
        {"printer-resolution-default", Dpi(600, 600)},
        {"print-quality-supported", Enums({4})},
        {"print-quality-default", Enums({4})},
        {"copies-supported", Range(1, 999)},
        {"copies-default", Integers({1})},
        {"multiple-document-handling-supported",
         Keywords({"separate-documents-uncollated-copies", "separate-documents-collated-copies"})},
        {"multiple-document-handling-default", Keywords({"separate-documents-collated-copies"})},
        {"number-up-supported", Integers({1, 2, 4})},
        {"number-up-default", Integers({1})},
        {"presentation-direction-number-up-supported", Keywords({"toright-tobottom", "tobottom-toright"})},
        {"presentation-direction-number-up-default", Keywords({"toright-tobottom"})},
        {"print-scaling-supported", Keywords({"auto", "auto-fit", "fill", "fit", "none"})},
        {"print-scaling-default", Keywords({"auto"})},
        {"finishings-supported", Enums({3})},
        {"finishings-default", Enums({3})},
        {"job-password-supported", Integers({4})},
        {"job-password-encryption-supported", Keywords({"none", "sha2-256"})},
        {"job-password-repertoire-supported", Keywords({"iana_us-ascii_digits"})},
        {"document-format-supported",
         IppAttributeValue::CreateMimeMediaArray({"application/pdf", "image/pwg-raster", "image/urf"})},
        {"pwg-raster-document-type-supported", Keywords({"black_1", "sgray_8"})},
        {"pwg-raster-document-resolution-supported", Dpi(600, 600)},
    };
}

// The map comes in by value, so the caller's copy stays untouched and calls can be nested. An
// attribute already present is replaced; an absent one is added.
IppAttributeMap With(IppAttributeMap map, const std::string& name, IppAttributeValue value)
{
    map.insert_or_assign(name, std::move(value));
    return map;
}

// Works on a copy like With. Removing a name that is not there changes nothing, so a misspelt name
// would quietly test the unmodified example.
IppAttributeMap Without(IppAttributeMap map, const std::string& name)
{
    map.erase(name);
    return map;
}

// The printers of the invariant table.
struct PrinterCase
{
    // Shown through SCOPED_TRACE when a check fails in this row.
    const char* name;
    // A builder instead of a finished map, so the static table holds callables and the attributes
    // are created while the test runs.
    std::function<IppAttributeMap()> attributes;
};

// Differs from the laser on purpose: it leaves out media-size-supported, the margin lists,
// media-col-default and the resolutions, so the generator has to manage with fewer sources.
IppAttributeMap ColourInkjet()
{
    // A second A4 entry with all margins 0 beside the one with 300 makes A4 both a normal and a
    // borderless size.
    IppAttributeMap borderlessA4 = MediaCol(Size(21000, 29700), 0, "iso_a4_210x297mm");
    return {
        {"media-supported", Keywords({"iso_a4_210x297mm", "na_letter_8.5x11in", "om_small-photo_100x150mm"})},
        {"media-col-database", Collections({MediaCol(Size(21000, 29700), 300, "iso_a4_210x297mm"), borderlessA4})},
        {"media-default", Keywords({"na_letter_8.5x11in"})},
        {"media-source-supported", Keywords({"auto", "by-pass-tray", "tray-1"})},
        {"output-bin-supported", Keywords({"face-up", "face-down"})},
        {"output-bin-default", Keywords({"face-up"})},
        {"print-color-mode-supported", Keywords({"auto", "color", "monochrome", "process-monochrome"})},
        {"print-color-mode-default", Keywords({"color"})},
        {"finishings-supported", Enums({3, 4, 20, 14})},
        {"finishings-default", Enums({3})},
        {"print-quality-supported", Enums({3, 4, 5})},
        {"print-quality-default", Enums({5})},
    };
}

// The rows after the first three each disturb one relation between attributes, such as pages per
// sheet without a direction and the reverse, since the generator reads those together. The empty
// map is the extreme case in which nothing but fallbacks is left.
const PrinterCase kPrinters[] = {
    {"empty", [] { return IppAttributeMap{}; }},
    {"mono-laser-a4", MonoLaserA4},
    {"colour-inkjet", ColourInkjet},
    {"n-up-without-direction", [] { return Without(MonoLaserA4(), "presentation-direction-number-up-supported"); }},
    {"no-scaling", [] { return Without(MonoLaserA4(), "print-scaling-supported"); }},
    {"dpcm-resolutions",
     [] {
         // Per centimetre times 2.54 gives dots per inch: 118 is 299.72 and becomes 300, while 236
         // is 599.44 and becomes 599, not 600.
         auto map = With(MonoLaserA4(), "printer-resolution-supported",
                         IppAttributeValue::CreateResolutionArray(
                             {{118, 118, IppResolutionUnit::DotsPerCentimeter},
                              {236, 236, IppResolutionUnit::DotsPerCentimeter}}));
         // The default is given in the same unit and with the same numbers as one of the supported
         // values, so it can be matched to an option after conversion.
         return With(map, "printer-resolution-default", Dpi(236, 236, IppResolutionUnit::DotsPerCentimeter));
     }},
    {"direction-without-n-up", [] { return Without(MonoLaserA4(), "number-up-supported"); }},
};

// Broad checks without exact expectations: the shared helpers compare the documents with the
// attributes they were made from, which lets a new printer be added as one table row.
TEST(BasePdcGeneratorTest, EveryPrinterGivesDocumentsTheAppCanPatch)
{
    for (const auto& printer : kPrinters) {
        SCOPED_TRACE(printer.name);
        // Kept in a variable because the checks need the very map the generator read.
        const auto attributes = printer.attributes();
        const auto result = BasePdcGenerator::Generate(attributes);
        CheckInvariants(result, attributes);
        CheckPaperSizes(result, attributes);
        CheckDefaults(result, attributes);
    }
}

// Goes through the worked example one attribute at a time, first removing it and then giving it
// values of foreign kinds. A new attribute in MonoLaserA4 is covered without any change here.
TEST(BasePdcGeneratorTest, AnyAttributeMissingOrOfAnotherKindLeavesTheDocumentsUsable)
{
    const auto example = MonoLaserA4();
    // One value each of several kinds, among them an empty collection and an unknown value, so
    // code that reads a value without asking for its kind first is likely to be caught.
    const IppAttributeValue others[] = {
        IppAttributeValue::CreateBoolean(true), IppAttributeValue::CreateKeyword("x"),
        IppAttributeValue::CreateInteger(-1), IppAttributeValue::CreateCollection({}),
        IppAttributeValue::CreateUnknown()};
    for (const auto& [name, value] : example) {
        SCOPED_TRACE(name);
        const auto without = Without(example, name);
        const auto result = BasePdcGenerator::Generate(without);
        CheckInvariants(result, without);
        CheckDefaults(result, without);
        for (const auto& other : others) {
            // A replacement of the attribute's own kind would be an odd value and not an
            // unexpected kind, which is a different question, so it is passed over.
            if (other.Kind() == value.Kind()) {
                continue;
            }
            const auto changed = With(example, name, other);
            // Only the invariants are checked for foreign kinds; the defaults are compared just
            // for the removed attribute above.
            CheckInvariants(BasePdcGenerator::Generate(changed), changed);
        }
    }
}

// Replaces the identifier's text by a fixed marker, as the golden files hold it.
std::string WithoutIdentifier(std::string text, const std::string& id)
{
    // Replaces the first occurrence only. If the identifier is not in the text, the text comes
    // back unchanged and the comparison with the golden file then fails, so no separate check is
    // needed here.
    const auto at = text.find(id);
    if (at != std::string::npos) {
        text.replace(at, id.size(), "{IDENTIFIER}");
    }
    return text;
}

// The same golden files are also compared with the output for a served printer in the printer
// test, so both routes to the attributes must lead to the same documents.
TEST(BasePdcGeneratorTest, MonoLaserExampleMatchesTheGoldenDocuments)
{
    const auto result = BasePdcGenerator::Generate(MonoLaserA4());
    const auto pdc = result.pdc.GetXml();
    EXPECT_EQ(WithoutIdentifier(pdc, result.capabilitiesChangeId), ReadFile(FixturesDir() / "pdc" / "mono-laser-a4.pdc.xml"));
    EXPECT_EQ(result.pdr.GetXml(), ReadFile(FixturesDir() / "pdc" / "mono-laser-a4.pdr.xml"));
    // GoogleTest evaluates the streamed message only when the expectation fails, so front() is
    // reached only if there is at least one note.
    EXPECT_TRUE(result.notes.empty()) << result.notes.front();

    // The identifier is the SHA-256 digest of the document whose identifier
    // element is empty, its first 16 bytes as a braced GUID.
    std::string blank = pdc;
    // The search text spans from the end of the opening tag to the closing tag. Replacing it by
    // the short form turns a filled element into an empty-element tag, which is the exact byte
    // sequence the digest was taken over; an open and close tag pair with nothing between them
    // would hash differently.
    const std::string filled = ">" + result.capabilitiesChangeId + "</psf2:CapabilitiesChangeID>";
    const auto at = blank.find(filled);
    // A fatal assertion, because replace with npos as position would throw.
    ASSERT_NE(at, std::string::npos);
    blank.replace(at, filled.size(), "/>");
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(blank.data()), blank.size(), digest);
    // 32 hex digits, four hyphens and two braces make 38 characters, and the terminating zero
    // makes 39.
    char expected[40];
    // The bytes are printed in digest order and in upper case. The first three groups are not
    // byte-swapped, as they would be if the digest were read into a GUID structure on a
    // little-endian machine.
    std::snprintf(expected, sizeof expected, "{%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                  digest[0], digest[1], digest[2], digest[3], digest[4], digest[5], digest[6], digest[7], digest[8],
                  digest[9], digest[10], digest[11], digest[12], digest[13], digest[14], digest[15]);
    EXPECT_EQ(result.capabilitiesChangeId, expected);
}

// Covers both directions: the identifier must change when the capabilities do, and must stay the
// same when only the order or an unrelated attribute differs.
TEST(BasePdcGeneratorTest, IdentifierFollowsTheCapabilitiesOnly)
{
    const auto base = BasePdcGenerator::Generate(MonoLaserA4());
    const auto again = BasePdcGenerator::Generate(MonoLaserA4());
    // Comparing whole documents, not just identifiers, also catches output that depends on the
    // time or on some state kept between calls.
    EXPECT_EQ(base.pdc.GetXml(), again.pdc.GetXml());
    EXPECT_EQ(base.pdr.GetXml(), again.pdr.GetXml());

    // Another margin: another identifier.
    auto attributes = MonoLaserA4();
    // The A4 margin goes from 420 to 500, that is from 4.2 mm to 5 mm, which alters the imageable
    // area written into the PDC.
    attributes.insert_or_assign("media-col-database",
                                Collections({MediaCol(Size(21000, 29700), 500, "iso_a4_210x297mm")}));
    EXPECT_NE(BasePdcGenerator::Generate(attributes).capabilitiesChangeId, base.capabilitiesChangeId);

    // Unrelated attributes in another order: the same identifier.
    IppAttributeMap reordered;
    const auto original = MonoLaserA4();
    // Walks backwards by stepping before reading, since end() itself must not be dereferenced. The
    // loop stops after the first element has been copied, and an empty map would never enter it.
    for (auto it = original.end(); it != original.begin();) {
        --it;
        reordered.emplace(it->first, it->second);
    }
    // The example does not contain this attribute, so emplace really adds it.
    reordered.emplace("printer-make-and-model", IppAttributeValue::CreateTextWithoutLanguage("Printer"));
    EXPECT_EQ(BasePdcGenerator::Generate(reordered).capabilitiesChangeId, base.capabilitiesChangeId);
}

// The answer's digest stands for the documents: any change of what the
// generator reads gives another digest, what it does not read none.
TEST(BasePdcGeneratorTest, AnswerDigestFollowsWhatTheDocumentsAreMadeFrom)
{
    const std::string digest = BasePdcGenerator::AnswerDigest(MonoLaserA4());
    // 64 characters are 32 bytes in hex. The fatal check stops the test here, because the
    // comparisons below would mean little with an empty or shortened digest.
    ASSERT_EQ(digest.size(), 64u);
    EXPECT_EQ(BasePdcGenerator::AnswerDigest(MonoLaserA4()), digest);

    // Unlike the printer tables, a case edits a map in place; the loop below hands it a fresh copy
    // of the example, so the changes do not add up.
    struct Case
    {
        const char* what;
        std::function<void(IppAttributeMap&)> change;
    };
    const Case changed[] = {
        {"a margin inside a collection",
         [](IppAttributeMap& a) {
             // The changed number lies two levels down, in an entry of a collection array, so the
             // digest has to descend into nested values.
             a.insert_or_assign("media-col-database",
                                Collections({MediaCol(Size(21000, 29700), 500, "iso_a4_210x297mm")}));
         }},
        {"a size more", [](IppAttributeMap& a) {
             a.insert_or_assign("media-supported", Keywords({"iso_a4_210x297mm", "na_letter_8.5x11in",
                                                            "iso_a5_148x210mm", "na_legal_8.5x14in",
                                                            "iso_a6_105x148mm", "custom_min_76.2x127mm",
                                                            "custom_max_215.9x355.6mm"}));
         }},
        {"the sizes in another order", [](IppAttributeMap& a) {
             // The same names with the first two swapped. The order counts because options appear
             // in the PDC in the order the printer lists its values.
             a.insert_or_assign("media-supported", Keywords({"na_letter_8.5x11in", "iso_a4_210x297mm",
                                                            "iso_a5_148x210mm", "na_legal_8.5x14in",
                                                            "custom_min_76.2x127mm", "custom_max_215.9x355.6mm"}));
         }},
        {"an attribute gone", [](IppAttributeMap& a) { a.erase("media-default"); }},
        {"the same text as a name",
         [](IppAttributeMap& a) {
             // The text is identical and only the value's kind differs, so the kind has to be part
             // of what is hashed.
             a.insert_or_assign("media-default", IppAttributeValue::CreateNameWithoutLanguage("iso_a4_210x297mm"));
         }},
        {"another resolution unit",
         [](IppAttributeMap& a) {
             // The numbers stay 600 by 600, so a digest built from them without the unit would
             // miss this change.
             a.insert_or_assign("printer-resolution-default", Dpi(600, 600, IppResolutionUnit::DotsPerCentimeter));
         }},
        {"a number changed",
         [](IppAttributeMap& a) { a.insert_or_assign("job-password-supported", Integers({8})); }},
        {"no value instead of values",
         [](IppAttributeMap& a) { a.insert_or_assign("media-type-supported", IppAttributeValue::CreateNoValue()); }},
    };
    for (const Case& c : changed) {
        SCOPED_TRACE(c.what);
        IppAttributeMap attributes = MonoLaserA4();
        c.change(attributes);
        EXPECT_NE(BasePdcGenerator::AnswerDigest(attributes), digest);
    }
    // The language of the resource texts is an input of the documents although it is no printer
    // attribute, so it must enter the digest as well.
    Platform::Printing::BasePdcOptions otherLanguage;
    otherLanguage.resourceLanguage = "de-DE";
    EXPECT_NE(BasePdcGenerator::AnswerDigest(MonoLaserA4(), otherLanguage), digest);

    // The answer in another order, with the task's attributes in it.
    IppAttributeMap reordered;
    const auto original = MonoLaserA4();
    // Same backward copy as in the identifier test: the order of insertion must not matter, in
    // contrast to the order of values within one attribute.
    for (auto it = original.end(); it != original.begin();) {
        --it;
        reordered.emplace(it->first, it->second);
    }
    reordered.emplace("printer-make-and-model", IppAttributeValue::CreateTextWithoutLanguage("Printer"));
    // A printer's state changes from moment to moment. Were it part of the digest, equal
    // capabilities would look different on successive requests.
    reordered.emplace("printer-state", Enums({3}));
    EXPECT_EQ(BasePdcGenerator::AnswerDigest(reordered), digest);
}

// One attribute changed from the worked example, and what the PDC then holds.
struct MappingCase
{
    const char* name;
    std::function<IppAttributeMap()> attributes;
    // Qualified name of the feature, looked up as a direct child of the PDC's root.
    const char* feature;
    // The complete list in document order, so an additional, absent or moved option fails the
    // case.
    std::vector<std::string> options;  // "*" marks the default
};

// Turns a feature into a list that can be compared at a glance: the option names in document
// order, with a star after those marked as default. Two starred names would show up as a mismatch.
std::vector<std::string> MarkedOptions(const BasePdc& result, const std::string& feature)
{
    std::vector<std::string> marked;
    const auto node = RootChild(result.pdc, feature);
    for (const auto& option : Elements(node)) {
        std::string name = option.NodeName();
        // Options for pages per sheet have the generic element name and no telling name of their
        // own, so the number inside stands for them, as in "1*" or "4".
        if (name == "psf:Option") {
            name = ChildText(option, "psk:PagesPerSheet");
        }
        if (option.GetAttribute("psf2:default") == "true") {
            name += "*";
        }
        marked.push_back(name);
    }
    return marked;
}

// The rows show the general naming rule: a value with a standard counterpart gets a psk name,
// another one gets a name in the ns0000 namespace. They also pin down which option becomes the
// default when the printer names none or one it does not offer.
const MappingCase kMappings[] = {
    {"unknown size keyword",
     [] {
         // The unknown size keeps its keyword unchanged as its name, unlike media types and bins,
         // whose keywords are joined into capitalised words.
         return With(MonoLaserA4(), "media-supported", Keywords({"iso_a4_210x297mm", "om_small-photo_100x150mm"}));
     },
     "psk:PageMediaSize", {"psk:ISOA4*", "ns0000:om_small-photo_100x150mm"}},
    {"size keyword twice and a custom range",
     [] {
         // Four values give two options: the custom limit is no paper size, and the repeated
         // Letter counts once. A4 is starred although it comes last, because media-default names
         // it.
         return With(MonoLaserA4(), "media-supported",
                     Keywords({"custom_min_10x10mm", "na_letter_8.5x11in", "na_letter_8.5x11in", "iso_a4_210x297mm"}));
     },
     "psk:PageMediaSize", {"psk:NorthAmericaLetter", "psk:ISOA4*"}},
    {"no usable size: media-default",
     [] {
         // Neither keyword gives a size, so the one in media-default becomes the single option and
         // the default.
         auto map = With(MonoLaserA4(), "media-supported", Keywords({"custom_x_1x1mm", "no-such-size"}));
         return With(Without(map, "media-col-database"), "media-default", Keywords({"na_letter_8.5x11in"}));
     },
     "psk:PageMediaSize", {"psk:NorthAmericaLetter*"}},
    {"no size at all", [] { return IppAttributeMap{}; }, "psk:PageMediaSize", {"psk:ISOA4*"}},
    {"unknown media type",
     [] { return With(MonoLaserA4(), "media-type-supported", Keywords({"stationery", "com.example-gloss_card"})); },
     "psk:PageMediaType", {"psk:Plain*", "ns0000:ComExampleGlossCard"}},
    {"media type as names",
     [] {
         // Printers may send these values as names instead of keywords, and both must map alike.
         // The listed order is kept, and stationery, the type in media-col-default, has the star
         // although it is second.
         return With(MonoLaserA4(), "media-type-supported",
                     IppAttributeValue::CreateNameWithoutLanguageArray({"labels", "stationery"}));
     },
     "psk:PageMediaType", {"psk:Label", "psk:Plain*"}},
    {"default naming no option",
     [] { return With(MonoLaserA4(), "output-bin-default", Keywords({"mailbox-9"})); },
     "psk:JobOutputBin", {"ns0000:FaceDown*"}},
    {"bins with generic names",
     [] {
         // A keyword such as mailbox-2 becomes Mailbox2. "2nd bin" is no valid keyword, and an XML
         // name can neither start with a digit nor contain a space, hence the underscores in
         // _2nd_bin.
         auto map = With(MonoLaserA4(), "output-bin-supported", Keywords({"face-up", "mailbox-2", "2nd bin"}));
         return With(map, "output-bin-default", Keywords({"mailbox-2"}));
     },
     "psk:JobOutputBin", {"ns0000:FaceUp", "ns0000:Mailbox2*", "ns0000:_2nd_bin"}},
    {"input bins, default source not offered",
     [] { return With(MonoLaserA4(), "media-source-supported", Keywords({"by-pass-tray", "auto"})); },
     "psk:JobInputBin", {"ns0000:ByPassTray*", "psk:AutoSelect"}},
    {"input bins without a default source",
     [] {
         // Counterpart of the row before. There tray-1 is the default but is not offered, and the
         // first bin gets the star; here no default source exists, and the automatic choice gets
         // it even though it is listed second.
         auto map = With(MonoLaserA4(), "media-source-supported", Keywords({"by-pass-tray", "auto"}));
         return Without(map, "media-col-default");
     },
     "psk:JobInputBin", {"ns0000:ByPassTray", "psk:AutoSelect*"}},
    {"number-up range",
     [] { return With(MonoLaserA4(), "number-up-supported", Range(1, 16)); },
     "psk:JobNUpAllDocumentsContiguously", {"1*", "2", "4", "6", "8", "9", "16"}},
    {"number-up with nonsense",
     [] {
         // 0 is dropped and the second 2 is merged with the first, leaving 2 and 4. The row above
         // shows that a range is not expanded to all its numbers: 1 to 16 yields seven layouts.
         auto map = With(MonoLaserA4(), "number-up-supported", Integers({0, 2, 2, 4}));
         return With(map, "number-up-default", Integers({4}));
     },
     "psk:JobNUpAllDocumentsContiguously", {"2", "4*"}},
    {"dots per centimetre",
     [] {
         // 118 per centimetre times 2.54 is 299.72, which is rounded to 300.
         auto map = With(MonoLaserA4(), "printer-resolution-supported",
                         Dpi(118, 118, IppResolutionUnit::DotsPerCentimeter));
         // Without a default resolution, the one option left must still be starred.
         return Without(map, "printer-resolution-default");
     },
     "psk:PageResolution", {"ns0000:DPI300x300*"}},
    {"raster resolutions stand in",
     [] { return Without(MonoLaserA4(), "printer-resolution-supported"); },
     "psk:PageResolution", {"ns0000:DPI600x600*"}},
    {"colour modes",
     [] {
         // auto and bi-level have no psk name here and go into the ns0000 namespace, while color
         // and monochrome use the standard ones.
         auto map = With(MonoLaserA4(), "print-color-mode-supported",
                         Keywords({"auto", "color", "monochrome", "bi-level"}));
         return With(map, "print-color-mode-default", Keywords({"color"}));
     },
     "psk:PageOutputColor", {"ns0000:Auto", "psk:Color*", "psk:Monochrome", "ns0000:BiLevel"}},
    {"staples",
     [] {
         // Five values give four options, since 14 is no kind of stapling and has to be left out
         // of this feature.
         auto map = With(MonoLaserA4(), "finishings-supported", Enums({3, 4, 20, 14, 31}));
         // Two defaults at once, none and a staple position. The staple wins, as None would
         // contradict the other value.
         return With(map, "finishings-default", Enums({3, 20}));
     },
     "psk:JobStapleAllDocuments", {"psk:None", "ns0000:Staple", "psk:StapleTopLeft*", "psk:StapleDualBottom"}},
    {"scaling absent", [] { return Without(MonoLaserA4(), "print-scaling-supported"); },
     "psk:PageScaling", {"psk:None*"}},
    {"orientation absent", [] { return Without(MonoLaserA4(), "orientation-requested-supported"); },
     "psk:PageOrientation", {"psk:Portrait*"}},
    {"orientations with unknown values",
     [] { return With(MonoLaserA4(), "orientation-requested-supported", Enums({7, 4, 3})); },
     "psk:PageOrientation", {"psk:Landscape", "psk:Portrait*"}},
    {"media type absent", [] { return Without(MonoLaserA4(), "media-type-supported"); },
     "psk:PageMediaType", {"psk:Plain*"}},
    {"borderless size",
     [] {
         // Two entries for one size, with and without margins. Borderless becomes available, but
         // None remains the default.
         return With(MonoLaserA4(), "media-col-database",
                     Collections({MediaCol(Size(21000, 29700), 420), MediaCol(Size(21000, 29700), 0)}));
     },
     "psk:PageBorderless", {"psk:None*", "psk:Borderless"}},
    {"quality default absent", [] {
         // With three qualities and no default, the star goes to Normal and not to the first in
         // the list.
         auto map = With(MonoLaserA4(), "print-quality-supported", Enums({3, 4, 5}));
         return Without(map, "print-quality-default");
     },
     "psk:PageOutputQuality", {"psk:Draft", "psk:Normal*", "psk:High"}},
};

// The exact list is checked for one feature per row, and the invariants then cover the rest of the
// document, so a change that repairs one feature and spoils another is noticed.
TEST(BasePdcGeneratorTest, MapsPrinterValuesToOptions)
{
    for (const auto& mapping : kMappings) {
        SCOPED_TRACE(mapping.name);
        const auto attributes = mapping.attributes();
        const auto result = BasePdcGenerator::Generate(attributes);
        EXPECT_EQ(MarkedOptions(result, mapping.feature), mapping.options);
        CheckInvariants(result, attributes);
    }
}

// The PDR texts of options outside the text tables: words of the IPP keyword,
// the size part of an unknown PWG size, "X x Y dpi" for resolutions.
TEST(BasePdcGeneratorTest, ResourceTextsOfOptionsOutsideTheTables)
{
    auto attributes = ColourInkjet();
    attributes.insert_or_assign("finishings-supported", Enums({3, 4, 20, 31}));
    // The odd keyword shows the two treatments side by side: the option name joins all parts into
    // ComExampleGlossCard, while the text keeps the dot and turns hyphen and underscore into
    // spaces, giving "Com.example Gloss Card".
    attributes.insert_or_assign("media-type-supported", Keywords({"stationery", "com.example-gloss_card", "auto"}));
    attributes.insert_or_assign("media-source-supported", Keywords({"auto", "by-pass-tray"}));
    // Unequal values for the two axes would reveal swapped or shared conversion: 118 becomes 300
    // and 236 becomes 599.
    attributes.insert_or_assign("printer-resolution-supported", Dpi(118, 236, IppResolutionUnit::DotsPerCentimeter));
    attributes.insert_or_assign("media-supported", Keywords({"iso_a4_210x297mm", "na_letter_8.5x11in",
                                                             "om_small-photo_100x150mm", "disc_12cm_18x120mm"}));
    const auto result = BasePdcGenerator::Generate(attributes);
    CheckInvariants(result, attributes);

    // Keyed by the name attribute of the PDR's entries, so the expectations do not depend on their
    // order.
    std::map<std::string, std::string> texts;
    for (const auto& data : Elements(result.pdr.DocumentElement())) {
        texts[data.GetAttribute("name")] = ChildText(data, "value");
    }
    // The resource names contain the namespace of the option they belong to. The first prefix goes
    // with the psk names in the PDC, the second with those written as ns0000.
    const std::string psk = "schemas.microsoft.com/windows/2003/08/printing/printschemakeywords/";
    const std::string ipp = "schemas.microsoft.com/windows/2018/04/printing/printschemakeywords/Ipp/";
    const std::pair<std::string, std::string> expected[] = {
        {ipp + "om_small-photo_100x150mm", "100 x 150 mm"},
        // A disc's name gives its hole and outer diameter; the size is 120 mm square.
        {ipp + "disc_12cm_18x120mm", "120 x 120 mm"},
        {psk + "NorthAmericaLetter", "Letter"},
        {psk + "PageBorderless", "Borderless"},
        {psk + "Borderless", "Borderless"},
        {ipp + "ComExampleGlossCard", "Com.example Gloss Card"},
        {psk + "AutoSelect", "Automatic"},
        {ipp + "ByPassTray", "By Pass Tray"},
        {ipp + "FaceUp", "Face Up"},
        {ipp + "ProcessMonochrome", "Process Monochrome"},
        {ipp + "DPI300x599", "300 x 599 dpi"},
        {psk + "JobStapleAllDocuments", "Staple"},
        {ipp + "Staple", "Staple"},
        {psk + "StapleTopLeft", "Staple Top Left"},
        {psk + "StapleDualBottom", "Staple Dual Bottom"},
    };
    for (const auto& [key, text] : expected) {
        // Indexing the map with an unknown key yields an empty string, so an absent resource is
        // reported as a text mismatch together with its key.
        EXPECT_EQ(texts[key], text) << key;
    }
}

TEST(BasePdcGeneratorTest, PaperSizeOptionsCarryTheirAreasAndFeedDirection)
{
    // Two entries of A4: the widest margin of each side wins; one with all
    // margins 0 makes A4 borderless; the first entry that names its source's
    // properties decides the feed direction.
    IppAttributeMap tray = MediaCol(Size(21000, 29700), 300);
    // The left side alone is widened to 5 mm, which makes it visible in the result which margin
    // went to which side.
    tray.insert_or_assign("media-left-margin", IppAttributeValue::CreateInteger(500));
    IppAttributeMap properties{{"media-source-feed-direction", Keywords({"long-edge-first"})}};
    // The properties are a collection inside the entry. Only this entry names a feed direction, so
    // A4 should carry one and Letter should not.
    tray.emplace("media-source-properties", Collections({properties}));
    auto attributes = With(MonoLaserA4(), "media-col-database",
                           Collections({tray, MediaCol(Size(21000, 29700), 0), MediaCol(Size(21590, 27940), 100)}));
    // Legal has no database entry: the margins the printer supports.
    const auto result = BasePdcGenerator::Generate(attributes);
    // Flattens the option children to "name=text" in document order. Comparing whole vectors below
    // also proves what is absent, such as a borderless area for Letter.
    const auto feature = RootChild(result.pdc, "psk:PageMediaSize");
    std::map<std::string, std::vector<std::string>> children;
    for (const auto& option : Elements(feature)) {
        for (const auto& child : Elements(option)) {
            children[option.NodeName()].push_back(child.NodeName() + "=" + child.InnerText());
        }
    }
    // The area is left offset, top offset, width and height in micrometres. The width is 210000
    // minus 5000 on the left and 3000 on the right, so 202000; the height is 297000 minus twice
    // 3000, so 291000. The entry with margins 0 adds the borderless area but does not shrink the
    // normal margins.
    EXPECT_EQ(children["psk:ISOA4"],
              (std::vector<std::string>{"psk:MediaSizeWidth=210000", "psk:MediaSizeHeight=297000",
                                        "psk12:PortraitImageableSize=5000,3000,202000,291000",
                                        "psk12:BorderlessImageableSize=0,0,210000,297000",
                                        "psf2:feedDirectionOverride=psk:LongEdgeFirst"}));
    // Margins of 100 are 1000 micrometres: 215900 minus 2000 is 213900, and 279400 minus 2000 is
    // 277400.
    EXPECT_EQ(children["psk:NorthAmericaLetter"],
              (std::vector<std::string>{"psk:MediaSizeWidth=215900", "psk:MediaSizeHeight=279400",
                                        "psk12:PortraitImageableSize=1000,1000,213900,277400"}));
    // The margin lists of the example give 420 on all sides, so 8400 goes off each dimension.
    EXPECT_EQ(children["psk:NorthAmericaLegal"],
              (std::vector<std::string>{"psk:MediaSizeWidth=215900", "psk:MediaSizeHeight=355600",
                                        "psk12:PortraitImageableSize=4200,4200,207500,347200"}));
    // One borderless size is enough for the feature to appear for the whole printer, even though
    // Letter and Legal have no borderless area.
    EXPECT_TRUE(RootChild(result.pdc, "psk:PageBorderless"));
    EXPECT_EQ(RootChild(result.pdc, "ns0000:MediaSizeRangeSupported").InnerText(), "76200x127000-215900x355600");
}

// Without a media database entry for a size, its margins come from the lists of
// supported margins: a 0 in a list offers borderless printing on that side, the
// normal margin is the smallest other value.
TEST(BasePdcGeneratorTest, MarginListsGiveTheNormalMarginAndBorderlessPrinting)
{
    // An empty list stands for a printer that does not send the attribute, not for one that sends
    // no values.
    struct Case
    {
        const char* name;
        std::vector<std::int32_t> top, bottom, left, right;  // hundredths of a millimetre
        const char* area;                                      // A4's imageable area
        bool borderless;
    };
    // Borderless needs a 0 on all four sides; with a bottom list of just 300 it is not offered.
    // The rows "0 only" and "no lists" end with the same full-page area, but a listed 0 offers
    // borderless printing and an absent list does not. For 423, 210000 minus twice 4230 gives the
    // width 201540.
    const Case cases[] = {
        {"0 listed first", {0, 300}, {0, 300}, {0, 300}, {0, 300}, "3000,3000,204000,291000", true},
        {"several margins, 0 among them", {300, 0, 1200, 2200}, {300, 0, 2200, 1200}, {300, 0, 300}, {300, 0},
         "3000,3000,204000,291000", true},
        {"0 on three sides only", {0, 300}, {300}, {0, 500}, {0, 300}, "5000,3000,202000,291000", false},
        {"0 only", {0}, {0}, {0}, {0}, "0,0,210000,297000", true},
        {"one margin", {423}, {423}, {423}, {423}, "4230,4230,201540,288540", false},
        {"no lists", {}, {}, {}, {}, "0,0,210000,297000", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The database has to go, because an entry for A4 would take precedence over the lists.
        auto attributes = With(Without(MonoLaserA4(), "media-col-database"), "media-supported",
                               Keywords({"iso_a4_210x297mm"}));
        // Pairs each attribute name with a pointer to the case's list, which stays valid because
        // the case outlives this loop.
        const std::pair<const char*, const std::vector<std::int32_t>*> lists[] = {
            {"media-top-margin-supported", &c.top},
            {"media-bottom-margin-supported", &c.bottom},
            {"media-left-margin-supported", &c.left},
            {"media-right-margin-supported", &c.right}};
        for (const auto& [name, values] : lists) {
            // Erasing is necessary because the example brings its own lists with 420, which would
            // otherwise remain.
            if (values->empty()) {
                attributes.erase(name);
            } else {
                attributes.insert_or_assign(name, Integers(*values));
            }
        }
        const auto result = BasePdcGenerator::Generate(attributes);
        // A4 is the single size keyword given above, so the first option is the one wanted.
        const auto a4 = Elements(RootChild(result.pdc, "psk:PageMediaSize")).front();
        EXPECT_EQ(ChildText(a4, "psk12:PortraitImageableSize"), c.area);
        // An absent borderless area is expected to read as empty text.
        EXPECT_EQ(ChildText(a4, "psk12:BorderlessImageableSize"), c.borderless ? "0,0,210000,297000" : "");
        const bool offered = static_cast<bool>(RootChild(result.pdc, "psk:PageBorderless"));
        EXPECT_EQ(offered, c.borderless);
        if (offered) {
            EXPECT_EQ(MarkedOptions(result, "psk:PageBorderless"),
                      (std::vector<std::string>{"psk:None*", "psk:Borderless"}));
        }
        CheckInvariants(result, attributes);
    }
}

// The custom size range: from the range entries of "media-size-supported", else
// from the printer's "custom_min_..." and "custom_max_..." size names.
TEST(BasePdcGeneratorTest, CustomSizeRangeFromRangesElseFromCustomSizeNames)
{
    // Fixed sizes without a range entry, so that the names in media-supported are the deciding
    // source.
    const IppAttributeValue fixedSizes = Collections({Size(21000, 29700), Size(21590, 27940)});
    struct Case
    {
        const char* name;
        IppAttributeValue sizes;  // media-size-supported
        std::vector<std::string> media;
        // Minimum and maximum as width x height in micrometres; "0x0-0x0" says that no custom
        // sizes are known.
        const char* range;
    };
    // Inches convert at 25.4 mm: 3x5in becomes 76200x127000 and 8.5x14in becomes 215900x355600,
    // and the order of the two names does not matter. A range entry beats names that disagree with
    // it. If one limit is absent or unreadable, the whole range is given up instead of being half
    // filled.
    const Case cases[] = {
        {"names in millimetres", fixedSizes, {"iso_a4_210x297mm", "custom_min_76.2x127mm", "custom_max_215.9x355.6mm"},
         "76200x127000-215900x355600"},
        {"names in inches, maximum first", fixedSizes, {"custom_max_8.5x14in", "na_letter_8.5x11in", "custom_min_3x5in"},
         "76200x127000-215900x355600"},
        {"range entry wins", Collections({Size(21000, 29700), SizeRange({8900, 21590}, {12700, 111760})}),
         {"custom_min_76.2x127mm", "custom_max_215.9x355.6mm"}, "89000x127000-215900x1117600"},
        {"minimum only", fixedSizes, {"iso_a4_210x297mm", "custom_min_76.2x127mm"}, "0x0-0x0"},
        {"unreadable maximum", fixedSizes, {"custom_min_76.2x127mm", "custom_max_widexlong"}, "0x0-0x0"},
        {"no range, no names", fixedSizes, {"iso_a4_210x297mm"}, "0x0-0x0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both sources must be replaced, as the example fills both. Its database keeps a range
        // entry, yet several rows expect no range, so the database does not count as a source.
        auto attributes = With(With(MonoLaserA4(), "media-size-supported", c.sizes), "media-supported",
                               Keywords(c.media));
        const auto result = BasePdcGenerator::Generate(attributes);
        EXPECT_EQ(RootChild(result.pdc, "ns0000:MediaSizeRangeSupported").InnerText(), c.range);
        CheckInvariants(result, attributes);
    }
}

TEST(BasePdcGeneratorTest, CopiesAndPinFollowThePrinter)
{
    // Holds finished maps instead of builders, since the table is local to the test.
    struct Case
    {
        const char* name;
        IppAttributeMap attributes;
        std::vector<std::string> copies;  // default, min, max
        // nullopt means that neither of the two passcode elements may appear in the PDC.
        std::optional<std::vector<std::string>> pin;  // max length, unit type
    };
    // A default of 50 with a range of 1 to 9 is lowered to 9. A reversed range and an absent
    // attribute both fall back to a single copy. A PIN length of 0 counts as no PIN support, and a
    // repertoire of letters changes the unit type from numeric to characters.
    const Case cases[] = {
        {"example", MonoLaserA4(), {"1", "1", "999"}, std::vector<std::string>{"4", "numeric"}},
        {"default above the range",
         With(With(MonoLaserA4(), "copies-supported", Range(1, 9)), "copies-default", Integers({50})),
         {"9", "1", "9"}, std::vector<std::string>{"4", "numeric"}},
        {"empty range", With(MonoLaserA4(), "copies-supported", Range(9, 1)), {"1", "1", "1"},
         std::vector<std::string>{"4", "numeric"}},
        {"no copies, letters in PINs",
         With(With(Without(MonoLaserA4(), "copies-supported"), "job-password-repertoire-supported",
                   Keywords({"iana_us-ascii_letters"})),
              "job-password-supported", Integers({8})),
         {"1", "1", "1"}, std::vector<std::string>{"8", "characters"}},
        {"no PIN", Without(MonoLaserA4(), "job-password-supported"), {"1", "1", "999"}, std::nullopt},
        {"PIN of length 0", With(MonoLaserA4(), "job-password-supported", Integers({0})), {"1", "1", "999"},
         std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = BasePdcGenerator::Generate(c.attributes);
        const auto copies = RootChild(result.pdc, "psk:JobCopiesAllDocuments");
        EXPECT_EQ((std::vector<std::string>{ChildText(copies, "psf:DefaultValue"), ChildText(copies, "psf:MinValue"),
                                            ChildText(copies, "psf:MaxValue")}),
                  c.copies);
        const auto pin = RootChild(result.pdc, "psk11:JobPasscodeString");
        // Both passcode elements must come and go together, so one is checked here and the other
        // in the branches below.
        EXPECT_EQ(static_cast<bool>(RootChild(result.pdc, "psk11:JobPasscode")), c.pin.has_value());
        if (c.pin) {
            // Fatal, because the values read next are meaningless without the element.
            ASSERT_TRUE(pin);
            EXPECT_EQ((std::vector<std::string>{ChildText(pin, "psf:MaxLength"), ChildText(pin, "psf:UnitType")}),
                      *c.pin);
        } else {
            EXPECT_FALSE(pin);
        }
        CheckInvariants(result, c.attributes);
    }
}

TEST(BasePdcGeneratorTest, ValuesOfUnexpectedKindsAreSkippedAndLogged)
{
    std::vector<std::string> logged;
    // The sink is global to the process and captures a local vector by reference. It receives
    // string views, which are copied into strings at once so that the entries outlast the call.
    Platform::SetPlatformLogSink([&](std::string_view function, std::string_view reason) {
        logged.push_back(std::string(function) + ": " + std::string(reason));
    });
    auto attributes = MonoLaserA4();
    attributes.insert_or_assign("media-supported", Integers({4}));
    attributes.insert_or_assign("media-type-supported", IppAttributeValue::CreateBoolean(true));
    attributes.insert_or_assign("orientation-requested-supported", Keywords({"portrait"}));
    // The attribute should be a range, and a plain number is a tempting near miss: it must be
    // reported, not read as a maximum.
    attributes.insert_or_assign("copies-supported", Integers({99}));
    attributes.insert_or_assign("printer-resolution-supported", Keywords({"600dpi"}));
    // Otherwise the raster resolutions would stand in for the unreadable printer resolutions and
    // PageResolution would still be written.
    attributes.erase("pwg-raster-document-resolution-supported");
    // Explicitly without a value, in contrast to the wrong kinds around it; the checks below
    // expect no note about it.
    attributes.insert_or_assign("print-scaling-supported", IppAttributeValue::CreateNoValue());
    attributes.insert_or_assign("media-col-default", Keywords({"a4"}));
    attributes.insert_or_assign("number-up-supported", Keywords({"one"}));
    const auto result = BasePdcGenerator::Generate(attributes);
    // Taken out before the checks, so that no later log call can write into the vector after this
    // test has ended.
    Platform::SetPlatformLogSink(nullptr);

    CheckInvariants(result, attributes);
    // Each skipped attribute is named in the notes and the log.
    for (const char* name : {"media-supported", "media-type-supported", "orientation-requested-supported",
                             "copies-supported", "printer-resolution-supported", "media-col-default",
                             "number-up-supported"}) {
        // The quotes are part of the search, so that a longer attribute name ending in the same
        // words is not counted as a mention.
        const auto mentions = std::count_if(result.notes.begin(), result.notes.end(), [&](const std::string& note) {
            return note.find(std::string("\"") + name + "\"") != std::string::npos;
        });
        EXPECT_GE(mentions, 1) << name;
    }
    // Notes and log lines must match in number: whatever a caller finds in the notes is also found
    // in the log.
    EXPECT_EQ(logged.size(), result.notes.size());
    for (const auto& line : logged) {
        // rfind with position 0 looks at the start of the line only, so this is a prefix test.
        EXPECT_EQ(line.rfind("BasePdcGenerator::Generate: ", 0), 0u) << line;
    }
    // A no-value attribute is absent, not unexpected.
    for (const auto& note : result.notes) {
        EXPECT_EQ(note.find("print-scaling-supported"), std::string::npos) << note;
    }
    // Paper size, orientation and scaling still get one default option when their lists are
    // unusable, whereas resolution and pages per sheet are left out entirely.
    EXPECT_EQ(MarkedOptions(result, "psk:PageMediaSize"), (std::vector<std::string>{"psk:ISOA4*"}));
    EXPECT_EQ(MarkedOptions(result, "psk:PageOrientation"), (std::vector<std::string>{"psk:Portrait*"}));
    EXPECT_EQ(MarkedOptions(result, "psk:PageScaling"), (std::vector<std::string>{"psk:None*"}));
    EXPECT_FALSE(RootChild(result.pdc, "psk:PageResolution"));
    EXPECT_FALSE(RootChild(result.pdc, "psk:JobNUpAllDocumentsContiguously"));
}

// Guards against reading an attribute that is never asked for: with hand-built maps such a mistake
// would go unnoticed, while a real printer's answer would lack the value.
TEST(BasePdcGeneratorTest, RequestsEveryAttributeItReads)
{
    const auto names = BasePdcGenerator::RequestedAttributes();
    for (const char* name : {"media-col-database", "media-supported", "media-size-supported", "copies-supported",
                             "job-password-repertoire-supported", "document-format-supported"}) {
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
    }
    // Every attribute of the worked example that shapes the PDC is asked for.
    for (const auto& [name, value] : MonoLaserA4()) {
        // The example carries this attribute, but the test leaves open whether it is requested.
        // Any other attribute added to MonoLaserA4 must also be in the requested names.
        if (name != "job-password-encryption-supported") {
            EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
        }
    }
}

}  // namespace
