/*
 * Checks the font catalog and its faces against known font files: finding families by name,
 * choosing a face by weight and style, then metrics, glyph ids, text widths and subsets. Most
 * tests take a family from the shared test catalog and open a face from it. Subsets and altered
 * fonts are written to a temporary folder and opened again as a Face, so the results are judged by
 * what a reader of the file sees. The expected glyph ids, advances and metrics belong to these
 * particular font files and have to be revised if the fonts change.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "Platform/Text/FontFace.h"
#include "Platform/Text/FontTestCatalog.h"
#include "common/TestEnvironment.h"

namespace {

using namespace Platform::Fonts;
using Lumetra::Testing::Fonts::TestCatalog;
using Lumetra::Testing::Fonts::TestFontDir;

// The reference points into the catalog, so it is valid only while that catalog lives.
const Family& FamilyNamed(const char* name)
{
    const Family* family = TestCatalog()->FindFamily(name);
    EXPECT_NE(family, nullptr) << name;
    return *family;
}

TEST(FontCatalog, ListsTheFolderFamiliesInEnglishNameOrder)
{
    auto catalog = TestCatalog();
    std::vector<std::string> names;
    for (std::size_t i = 0; i < catalog->FamilyCount(); ++i) {
        // Entry 0 is taken as the English name, and the list is expected to be sorted by it; the
        // Chinese names of the WenQuanYi families play no part in the order.
        names.push_back(catalog->FamilyAt(i).Names().StringAt(0));
    }
    EXPECT_EQ(names, (std::vector<std::string>{"DejaVu Sans", "DejaVu Sans Mono", "DejaVu Serif",
                                               "WenQuanYi Micro Hei", "WenQuanYi Micro Hei Mono"}));
}

TEST(FontCatalog, FindsFamiliesExactlyIgnoringAsciiCaseOnly)
{
    auto catalog = TestCatalog();
    EXPECT_NE(catalog->FindFamily("dejavu sans"), nullptr);
    // A family is found under its localized name too, not only under the one it is listed by.
    EXPECT_NE(catalog->FindFamily("\xE6\x96\x87\xE6\xB3\x89\xE9\xA9\xBF\xE5\xBE\xAE\xE7\xB1\xB3\xE9\xBB\x91"),
              nullptr); // the zh-cn name
    // Blanks count and the start of a name is not enough: neither "DejaVuSans" nor "DejaVu" finds
    // "DejaVu Sans".
    EXPECT_EQ(catalog->FindFamily("DejaVuSans"), nullptr);
    EXPECT_EQ(catalog->FindFamily("Arial"), nullptr);
    EXPECT_EQ(catalog->FindFamily("DejaVu"), nullptr);
}

// The Windows default families "Arial", "Times New Roman" and "Courier New"
// count as installed where fontconfig's rules bind a metric-compatible family
// to them as strongly as the name itself; a weakly bound look-alike or another
// name with strong aliases stays missing.
TEST(FontCatalog, DefaultFamiliesAreTheirMetricCompatibleStandIns)
{
    // An ASSERT, so a machine without these fonts stops here with the hint instead of failing row
    // after row below.
    ASSERT_TRUE(
        std::filesystem::exists(Lumetra::Testing::Fonts::LiberationDir / "LiberationSans-Regular.ttf"))
        << "fonts-liberation is missing: run scripts/setup.sh";
    auto liberation = Lumetra::Testing::Fonts::LiberationCatalog();
    // Each row pairs the requested name with the English name of the family that must come back;
    // nullptr means that the lookup must find nothing.
    const std::pair<const char*, const char*> resolved[] = {
        {"Arial", "Liberation Sans"},
        {"arial", "Liberation Sans"},
        {"Times New Roman", "Liberation Serif"},
        {"Courier New", "Liberation Mono"},
        {"Liberation Sans", "Liberation Sans"},
        {"Arial Narrow", nullptr}, // strong alias, but not a default family
        {"Helvetica", nullptr},
    };
    for (const auto& [name, expected] : resolved) {
        const Family* family = liberation->FindFamily(name);
        if (!expected) {
            EXPECT_EQ(family, nullptr) << name;
        } else {
            ASSERT_NE(family, nullptr) << name;
            EXPECT_EQ(family->Names().StringAt(0), expected) << name;
        }
    }
    // The stand-ins are listed under their own names only.
    for (std::size_t i = 0; i < liberation->FamilyCount(); ++i) {
        EXPECT_NE(liberation->FamilyAt(i).Names().StringAt(0), "Arial");
    }

    // Rules of their own: a weak alias is no stand-in, a strong one is.
    Lumetra::Testing::TemporaryFolder fonts("lumetra-fonts-rules");
    // A folder apart from the fonts, so that neither the cache nor the rules file lies in the
    // folder that is scanned for fonts.
    Lumetra::Testing::TemporaryFolder cache("lumetra-font-cache-rules");
    for (const char* name : {"DejaVuSans.ttf", "DejaVuSerif.ttf"}) {
        std::filesystem::copy_file(Lumetra::Testing::Fonts::DejaVuDir / name, fonts.Path() / name);
    }
    const auto rules = cache / "rules.conf";
    std::ofstream(rules)
        << "<fontconfig>"
           "<alias><family>Arial</family><prefer><family>DejaVu Sans</family></prefer></alias>"
           "<alias binding=\"same\"><family>Courier New</family>"
           "<accept><family>No Such Family</family><family>DejaVu Serif</family></accept></alias>"
           "<alias binding=\"same\"><family>Helvetica</family>"
           "<accept><family>DejaVu Sans</family></accept></alias>"
           "</fontconfig>";
    auto own = Catalog::FromDirectory(fonts.Path(), cache.Path(), {rules});
    EXPECT_EQ(own->FindFamily("Arial"), nullptr);
    ASSERT_NE(own->FindFamily("Courier New"), nullptr);
    EXPECT_EQ(own->FindFamily("Courier New")->Names().StringAt(0), "DejaVu Serif");
    EXPECT_EQ(own->FindFamily("Helvetica"), nullptr);
    EXPECT_EQ(own->FindFamily("Times New Roman"), nullptr);
}

TEST(FontCatalog, LocalizedNamesFollowTheLocaleTable)
{
    const auto& names = FamilyNamed("WenQuanYi Micro Hei").Names();
    struct Row
    {
        const char* locale;
        const char* expected; // nullptr: not found
    } rows[] = {
        {"en-US", "WenQuanYi Micro Hei"},
        {"en-us", "WenQuanYi Micro Hei"},
        {"zh-CN", "\xE6\x96\x87\xE6\xB3\x89\xE9\xA9\xBF\xE5\xBE\xAE\xE7\xB1\xB3\xE9\xBB\x91"},
        {"zh-Hans-CN", "\xE6\x96\x87\xE6\xB3\x89\xE9\xA9\xBF\xE5\xBE\xAE\xE7\xB1\xB3\xE9\xBB\x91"},
        {"zh-TW", "\xE6\x96\x87\xE6\xB3\x89\xE9\xA9\x9B\xE5\xBE\xAE\xE7\xB1\xB3\xE9\xBB\x91"},
        {"zh-HK", "\xE6\x96\x87\xE6\xB3\x89\xE9\xA9\x9B\xE5\xBE\xAE\xE7\xB1\xB3\xE9\xBB\x91"},
        {"ja-JP", nullptr},
    };
    for (const auto& row : rows) {
        // The result tells "not found" apart from any index, so a name at index 0 still counts as
        // found.
        auto index = names.Find(row.locale);
        if (!row.expected) {
            EXPECT_FALSE(index) << row.locale;
        } else {
            ASSERT_TRUE(index) << row.locale;
            EXPECT_EQ(names.StringAt(*index), row.expected) << row.locale;
        }
    }
}

TEST(FontCatalog, MatchesFacesByStyleAndWeight)
{
    const Family& sans = FamilyNamed("DejaVu Sans");
    EXPECT_EQ(sans.FaceAt(0).file.path.filename(), "DejaVuSans.ttf");

    // The family has a real bold file, so that file is used and nothing is simulated on top of it.
    auto bold = sans.FirstMatchingFace(700, 5, Style::Normal);
    EXPECT_EQ(bold->File().path.filename(), "DejaVuSans-Bold.ttf");
    EXPECT_FALSE(bold->GetSimulations().bold);

    // No italic file is found for this request, so the upright one is returned with the slant
    // marked as simulated.
    auto italic = sans.FirstMatchingFace(400, 5, Style::Italic);
    EXPECT_EQ(italic->File().path.filename(), "DejaVuSans.ttf");
    EXPECT_TRUE(italic->GetSimulations().oblique);

    // This family has no bold file either, so the regular face comes back with simulated bold. Its
    // file is a collection, and the face must say so.
    auto cjkBold = FamilyNamed("WenQuanYi Micro Hei").FirstMatchingFace(700, 5, Style::Normal);
    EXPECT_TRUE(cjkBold->GetSimulations().bold);
    EXPECT_TRUE(cjkBold->File().isCollection);
}

TEST(FontFace, MetricsAreTheWindowsAscentAndDescent)
{
    auto face = FamilyNamed("DejaVu Sans").OpenFace(0);
    FaceMetrics metrics = face->Metrics();
    EXPECT_EQ(metrics.designUnitsPerEm, 2048);
    EXPECT_EQ(metrics.ascent, 1901);
    EXPECT_EQ(metrics.descent, 483);
}

TEST(FontFace, GlyphIndicesAreThoseOfEachFacesCharacterMap)
{
    const Family& sans = FamilyNamed("DejaVu Sans");
    // A plain letter, a character beyond 16 bits, and a CJK character that DejaVu Sans lacks; the
    // last must give glyph 0, the missing glyph.
    const std::vector<char32_t> text = {U'A', 0x1F600, 0x4E00};
    EXPECT_EQ(sans.OpenFace(0)->GlyphIndices(text), (std::vector<std::uint16_t>{36, 5857, 0}));
    // The same emoji is glyph 5857 in the regular face and 5837 in the bold one, so ids must never
    // be carried from one face to another.
    EXPECT_EQ(sans.FirstMatchingFace(700, 5, Style::Normal)->GlyphIndices(text),
              (std::vector<std::uint16_t>{36, 5837, 0}));
    // A surrogate pair becomes one code point, while a lone surrogate is passed on as it is and
    // not dropped or replaced.
    EXPECT_EQ(CodePoints(u"a\U0001F600\xD800"), (std::vector<char32_t>{U'a', 0x1F600, 0xD800}));
}

TEST(FontFace, LayoutWidthCountsTrailingBlanksButNotNuls)
{
    auto face = FamilyNamed("DejaVu Sans").OpenFace(0);
    float a = face->LayoutWidth(u"A", 100, "en-US");
    // The advance in design units scaled to the size: 1401 * 100 / 2048 is about 68.41.
    EXPECT_NEAR(a, 1401 * 100.0f / 2048, 0.01); // advance of 'A' in DejaVu Sans
    // The explicit length keeps the three NULs in the string; built from the literal alone it
    // would end after the "A".
    EXPECT_FLOAT_EQ(face->LayoutWidth(std::u16string(u"A\0\0\0", 4), 100, "en-US"), a);
    float space = face->LayoutWidth(u" ", 100, "en-US");
    // Needed for the next check, which would also pass with ignored blanks if a blank had no
    // width.
    EXPECT_GT(space, 0);
    EXPECT_FLOAT_EQ(face->LayoutWidth(u"A  ", 100, "en-US"), a + 2 * space);
    EXPECT_FLOAT_EQ(face->LayoutWidth(u"", 100, "en-US"), 0);
}

TEST(FontSubset, KeepsEveryCharacterAtItsOriginalGlyphId)
{
    const Family& sans = FamilyNamed("DejaVu Sans");
    auto subset = Subset(sans.FaceAt(0).file, u"H\u00E9\U0001F600 ");
    ASSERT_TRUE(subset);
    EXPECT_LT(subset->size(), 100'000u);

    Lumetra::Testing::TemporaryFolder folder;
    auto path = folder / "subset.ttf";
    // The unnamed stream closes the file at the end of the statement, so the font is complete on
    // disk before it is opened below.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(subset->data()), static_cast<std::streamsize>(subset->size()));
    Face loaded(FontFile{path, 0, false}); // FreeType opens it
    const std::vector<char32_t> kept = {U'H', 0xE9, 0x1F600, U' '};
    EXPECT_EQ(loaded.GlyphIndices(kept), (std::vector<std::uint16_t>{43, 171, 5857, 3}));
    // Keeping the ids means the glyph range must still reach the highest one kept: 5857, counted
    // from 0, makes 5858 glyphs, though only a few characters were asked for.
    EXPECT_EQ(loaded.GlyphCount(), 5858u);
    // "Q" was not in the text, so the subset no longer maps it and it gives glyph 0.
    EXPECT_EQ(loaded.GlyphIndices(std::vector<char32_t>{U'Q'}), (std::vector<std::uint16_t>{0}));
    EXPECT_EQ(loaded.Metrics().ascent, 1901);
}

TEST(FontSubset, CutsOneFaceOutOfACollection)
{
    const Family& mono = FamilyNamed("WenQuanYi Micro Hei Mono");
    // The test only proves something if the face is not the first in its file: with index 0, a
    // subset that ignored the index would pass as well.
    ASSERT_EQ(mono.FaceAt(0).file.index, 1u);
    const std::u16string text = u"\u4E2D\u6587A";
    // Taken from the uncut collection, to be compared with the ids in the subset.
    auto original = mono.OpenFace(0)->GlyphIndices(CodePoints(text));
    auto subset = Subset(mono.FaceAt(0).file, text);
    ASSERT_TRUE(subset);

    Lumetra::Testing::TemporaryFolder folder;
    auto path = folder / "subset.ttf";
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(subset->data()), static_cast<std::streamsize>(subset->size()));
    std::ifstream in(path, std::ios::binary);
    char tag[4] = {};
    in.read(tag, 4);
    // A collection starts with the tag "ttcf"; the subset must be a font of its own, which is why
    // it is opened with index 0 below.
    EXPECT_NE(std::string(tag, 4), "ttcf");
    EXPECT_EQ(Face(FontFile{path, 0, false}).GlyphIndices(CodePoints(text)), original);
}

TEST(FontFace, AFileFreeTypeRefusesIsAClearErrorAndGivesNoSubset)
{
    Lumetra::Testing::TemporaryFolder folder;
    auto path = folder / "broken.ttf";
    // A TrueType header whose table directory points past the end of the file.
    Lumetra::Testing::WriteFile(path,
                                std::string("\x00\x01\x00\x00\x00\x09\x00\x80", 8) + std::string(40, '\xFF'));
    // The header announces 9 tables of 16 bytes each, so the directory would end at 12 + 9 * 16 =
    // 156, but the file has only 48 bytes.
    try {
        Face face(FontFile{path, 0, false});
        FAIL() << "a broken font opened";
    } catch (const FontError& error) {
        EXPECT_NE(std::string(error.what()).find("broken.ttf"), std::string::npos) << error.what();
        EXPECT_NE(std::string(error.what()).find("FreeType refuses it"), std::string::npos) << error.what();
    }
    // Subset reports a font it cannot read by an empty result and not by an exception, for a
    // broken file and a missing one alike.
    EXPECT_FALSE(Subset(FontFile{path, 0, false}, u"abc"));
    EXPECT_FALSE(Subset(FontFile{folder / "missing.ttf", 0, false}, u"abc"));
}

} // namespace

namespace {

// A copy of DejaVu Sans with its OS/2 table changed: Windows ascent, or the
// flag that asks for the typographic metrics.
std::filesystem::path PatchedDejaVu(const Lumetra::Testing::TemporaryFolder& folder, std::size_t field,
                                    std::uint16_t value, bool orValue)
{
    std::string font = Lumetra::Testing::ReadFile(Lumetra::Testing::Fonts::DejaVuDir / "DejaVuSans.ttf");
    // Font files store numbers with the high byte first. The casts to unsigned char keep bytes
    // from 0x80 up from being sign-extended and spoiling the other half.
    auto read16 = [&](std::size_t at) {
        return static_cast<std::uint16_t>((static_cast<unsigned char>(font[at]) << 8) |
                                          static_cast<unsigned char>(font[at + 1]));
    };
    // The table directory follows a 12-byte header that holds the number of tables at byte 4. Each
    // entry has 16 bytes: tag, checksum, offset at 8 and length at 12.
    std::size_t tables = read16(4);
    for (std::size_t i = 0; i < tables; ++i) {
        std::size_t entry = 12 + i * 16;
        if (font.compare(entry, 4, "OS/2") == 0) {
            // The offset has 32 bits and counts from the start of the file, so it is put together
            // from two 16-bit halves.
            std::size_t offset = (static_cast<std::size_t>(read16(entry + 8)) << 16) | read16(entry + 10);
            // A flag is OR-ed in so that the other bits of the field survive; a metric replaces
            // the old value.
            std::uint16_t patched =
                orValue ? static_cast<std::uint16_t>(read16(offset + field) | value) : value;
            font[offset + field] = static_cast<char>(patched >> 8);
            font[offset + field + 1] = static_cast<char>(patched);
        }
    }
    // Every call with the same folder writes the same file, so a second call replaces the font
    // made by the first.
    auto path = folder / "patched.ttf";
    Lumetra::Testing::WriteFile(path, font);
    return path;
}

TEST(FontFace, MetricsComeFromTheOs2WindowsValuesUnlessTheFontAsksForTypographicOnes)
{
    Lumetra::Testing::TemporaryFolder folder;
    // Byte offsets inside the OS/2 table, as the OpenType format lays it down.
    constexpr std::size_t UsWinAscent = 74, FsSelection = 62;
    Face windows(FontFile{PatchedDejaVu(folder, UsWinAscent, 2100, false), 0, false});
    EXPECT_EQ(windows.Metrics().ascent, 2100); // not hhea's 1901
    // Checked before the next font is made, because that call overwrites the file this face was
    // opened from.
    EXPECT_EQ(windows.Metrics().descent, 483);
    // Bit 7 of this field asks for the typographic metrics. The font is patched from the original
    // again, so the ascent of 2100 is gone and only the flag differs.
    Face typographic(FontFile{PatchedDejaVu(folder, FsSelection, 1u << 7, true), 0, false});
    EXPECT_EQ(typographic.Metrics().ascent, 1556);
    EXPECT_EQ(typographic.Metrics().descent, 492);
}

} // namespace
