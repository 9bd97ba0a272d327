/*
 * Turns header and watermark records into embedded font subsets and checks which characters each
 * subset holds, which family names are accepted and how font parts are named. GetFontResource
 * takes the header, the watermark and the first-page watermark and returns one slot for each in
 * that order, empty where there is nothing to embed. Slots are compared with each other to show
 * sharing, while Holds reopens a slot's bytes as a font to show coverage. The catalogue and the
 * locale both come in with the context, so a test changes either without touching the other code.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "Platform/Text/FontFace.h"
#include "Platform/Xps/XpsFactory.h"
#include "Tembrel/DecorationTestSupport.h"
#include "Tembrel/EmbeddedFonts.h"
#include "Tembrel/XpsPageHeaderFooter.h"

namespace {

using namespace Tembrel;
using namespace Lumetra::Testing::Decorations;
namespace Codes = Platform::Xps::Codes;

// The characters of `text` that the subset maps to a glyph.
bool Holds(const Platform::Xps::Bytes& subset, std::u16string_view text)
{
    // Declared before the face, so it is destroyed after it and the file outlives its reader.
    Lumetra::Testing::TemporaryFolder folder;
    auto path = folder / "subset.ttf";
    // The stream is a temporary that closes at the end of this statement, so the bytes are on disk
    // before the face opens the path. The subset is dereferenced here and must not be null.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(subset->data()), static_cast<std::streamsize>(subset->size()));
    Platform::Fonts::Face face(Platform::Fonts::FontFile{path, 0, false});
    // Glyph 0 is the font's entry for missing characters, so a single unmapped character gives
    // false. An empty text gives true.
    for (auto glyph : face.GlyphIndices(Platform::Fonts::CodePoints(text))) {
        if (glyph == 0) {
            return false;
        }
    }
    return true;
}

TEST(EmbeddedFonts, DecorationsOfOneFamilyShareOneSubsetOfAllTheirText)
{
    auto context = TestFontContext();
    auto slots = GetFontResource(context, HeaderRecord(u"Head", "DejaVu Sans"),
                                 TextWatermarkRecord(u"Mark", "DejaVu Sans"), {});
    // An assertion that ends the test, because Holds dereferences the slot.
    ASSERT_TRUE(slots[0]);
    EXPECT_EQ(slots[0], slots[1]);
    EXPECT_FALSE(slots[2]);
    EXPECT_TRUE(Holds(slots[0], u"HeadMark"));

    // Sharing does not depend on the header: here the two watermarks share the serif subset and
    // the header keeps one of its own.
    slots = GetFontResource(context, HeaderRecord(u"Head", "DejaVu Sans"),
                            TextWatermarkRecord(u"One", "DejaVu Serif"),
                            TextWatermarkRecord(u"Two", "DejaVu Serif"));
    EXPECT_TRUE(Holds(slots[0], u"Head"));
    EXPECT_EQ(slots[1], slots[2]);
    EXPECT_TRUE(Holds(slots[1], u"OneTwo"));
    EXPECT_NE(slots[0], slots[1]);
}

TEST(EmbeddedFonts, APictureOrAnEmptyTextLeavesItsSlotEmpty)
{
    auto context = TestFontContext();
    WaterMarkInfo picture;
    // The watermark is switched on, so its slot stays empty for want of text and not because it is
    // disabled.
    picture.enabled = true;
    picture.imageFile = "/tmp/picture.png";
    // The third record names the same family as the header but has no text; a family alone makes
    // no subset and does not join the header's.
    auto slots = GetFontResource(context, HeaderRecord(u"Head", "DejaVu Sans"), picture,
                                 TextWatermarkRecord(u"", "DejaVu Sans"));
    EXPECT_TRUE(slots[0]);
    EXPECT_FALSE(slots[1]);
    EXPECT_FALSE(slots[2]);
    // Even with three default records the result can be indexed; slot 0 is there and empty.
    EXPECT_FALSE(GetFontResource(context, {}, {}, {})[0]);
}

// The header shares the first-page watermark's subset when the two use one
// family; that subset must hold the header's characters as well.
TEST(EmbeddedFonts, AHeaderSharingTheFirstPageSubsetFindsItsCharactersThere)
{
    auto context = TestFontContext();
    // The sharing slots are 0 and 2 with another family between them, so the match goes by family
    // and not by neighbouring position.
    auto slots = GetFontResource(context, HeaderRecord(u"Kopf", "DejaVu Serif"),
                                 TextWatermarkRecord(u"Mark", "DejaVu Sans"),
                                 TextWatermarkRecord(u"Erste", "DejaVu Serif"));
    ASSERT_TRUE(slots[0]);
    EXPECT_EQ(slots[0], slots[2]);
    // Slots 0 and 2 are equal, so this check and the next one look at the same subset and together
    // require the characters of both texts.
    EXPECT_TRUE(Holds(slots[2], u"Erste"));
    EXPECT_TRUE(Holds(slots[0], u"Kopf"));
    EXPECT_TRUE(Holds(slots[1], u"Mark"));
}

TEST(EmbeddedFonts, ValidFontsCoverEveryCharacter)
{
    auto context = TestFontContext();
    // U+1F600 takes two UTF-16 units; it is found only if the surrogate pair is looked up as one
    // character.
    EXPECT_EQ(IsValidFont(context, "DejaVu Sans", u"Abc \U0001F600"), Codes::S_OK_);
    // The lower-case name shows that the family is matched without regard to case.
    EXPECT_EQ(IsValidFont(context, "dejavu sans", u"Abc\xD83D"),
              Codes::S_OK_); // trailing high surrogate dropped
    // One character without a glyph is enough to refuse the family, with the same code as an empty
    // or unlisted name.
    EXPECT_EQ(IsValidFont(context, "DejaVu Sans", u"\u4E2D"), Codes::E_INVALIDARG_);
    EXPECT_EQ(IsValidFont(context, "", u"A"), Codes::E_INVALIDARG_);
    // Refused because this catalogue does not list it; the Liberation catalogue further down
    // accepts the same name.
    EXPECT_EQ(IsValidFont(context, "Arial", u"A"), Codes::E_INVALIDARG_);
    EXPECT_EQ(IsValidFont(context, "DejaVu Sans", std::u16string(10'000, u'x')), Codes::S_OK_);
}

// Follows the choice of a replacement family: the current one if it covers the text, then the
// locale's default, then the first covering family in name order. For ja-JP, "MS Gothic" is not
// listed and the DejaVu families lack the two characters, so the choice reaches WenQuanYi Micro
// Hei. With plain "abc" it already stops at DejaVu Sans.
TEST(EmbeddedFonts, LocaleDefaultsFallThroughWhenTheRegionalFontIsMissing)
{
    struct Row
    {
        const char* locale;
        // The name the locale asks for, whether or not the catalogue lists it.
        const char* defaultFamily;
        std::u16string text;
        // What "Missing Family" is replaced by for this text.
        const char* chosen;
    } rows[] = {
        {"ja-JP", "MS Gothic", u"\u65E5\u672C", "WenQuanYi Micro Hei"}, // first family covering the text
        // The library names families in the user's locale.
        {"zh-CN", "SimSun", u"\u4E2D\u6587",
         "\xE6\x96\x87\xE6\xB3\x89\xE9\xA9\xBF\xE5\xBE\xAE\xE7\xB1\xB3\xE9\xBB\x91"},
        {"zh-TW", "MingLiU", u"abc", "DejaVu Sans"},
        {"ko-KR", "Batang", u"abc", "DejaVu Sans"},
        {"th-TH", "Tahoma", u"abc", "DejaVu Sans"},
        {"zh-Hans-CN", "Arial", u"abc", "DejaVu Sans"},
        {"en-US", "Arial", u"\U0001F600", "DejaVu Sans"},
        {"fr-FR", "Arial", u"\uFFFF", "Arial"}, // nothing covers it: the default stays
    };
    for (const auto& row : rows) {
        auto context = TestFontContext(row.locale);
        std::string family;
        // Succeeds although the family is not installed here: only the name is reported, without a
        // check against the catalogue.
        EXPECT_EQ(GetDefaultFontFamily(context, family), Codes::S_OK_);
        EXPECT_EQ(family, row.defaultFamily) << row.locale;
        // An unlisted name forces the fallback; the variable is both input and result.
        family = "Missing Family";
        EXPECT_EQ(GetValidFontFamily(context, family, row.text), Codes::S_OK_);
        EXPECT_EQ(family, row.chosen) << row.locale;
    }
    // A family that covers the text stays.
    std::string family = "DejaVu Serif";
    EXPECT_EQ(GetValidFontFamily(TestFontContext("ja-JP"), family, u"abc"), Codes::S_OK_);
    EXPECT_EQ(family, "DejaVu Serif");
    // An unreadable locale ends the choice and leaves the family.
    Tembrel::FontContext noLocale{TestFontContext().catalog, [] { return std::optional<std::string>(); }};
    family = "Missing Family";
    // S_FALSE_ is not a failure in HRESULT terms, so a caller has to compare with S_OK_ to know
    // that a family was chosen.
    EXPECT_EQ(GetValidFontFamily(noLocale, family, u"abc"), S_FALSE_);
    EXPECT_EQ(family, "Missing Family");
}

// Where fonts-liberation stands in for "Arial", the locale's default family
// is installed: a family that is missing falls back to it (not to the first
// covering family in name order), and its subset is cut from Liberation Sans.
TEST(EmbeddedFonts, TheDefaultFamilyIsItsMetricCompatibleStandIn)
{
    Tembrel::FontContext context{Lumetra::Testing::Fonts::LiberationCatalog(),
                                 []() -> std::optional<std::string> { return "en-US"; }};
    std::string family = "Missing Family";
    EXPECT_EQ(GetValidFontFamily(context, family, u"Draft"), Codes::S_OK_);
    EXPECT_EQ(family, "Arial");
    EXPECT_EQ(IsValidFont(context, "Arial", u"Draft"), Codes::S_OK_);

    const auto slots = GetFontResource(context, HeaderRecord(u"Page", "Arial"),
                                       TextWatermarkRecord(u"Draft", "Times New Roman"), {});
    ASSERT_TRUE(slots[0] && slots[1]);
    EXPECT_NE(slots[0], slots[1]);
    EXPECT_TRUE(Holds(slots[0], u"Page"));
    EXPECT_TRUE(Holds(slots[1], u"Draft"));
    XpsPageHeaderFooter drawer(context);
    Platform::Xps::Factory factory;
    drawer.SetFactory(&factory);
    EXPECT_EQ(drawer.Measure(HeaderRecord(u"Page", "Arial")), Codes::S_OK_);
}

TEST(EmbeddedFonts, FontLibraryNamesFamiliesInTheUsersLocale)
{
    std::vector<std::string> names;
    ASSERT_EQ(GetFontLibrary(TestFontContext("zh-CN"), names), Codes::S_OK_);
    // Vectors compare element by element, so the order counts as well as the names. The DejaVu
    // names stay in Latin letters for a Chinese user.
    EXPECT_EQ(names, (std::vector<std::string>{
                         "DejaVu Sans", "DejaVu Sans Mono", "DejaVu Serif",
                         "\xE6\x96\x87\xE6\xB3\x89\xE9\xA9\xBF\xE5\xBE\xAE\xE7\xB1\xB3\xE9\xBB\x91",
                         "\xE6\x96\x87\xE6\xB3\x89\xE9\xA9\xBF\xE7\xAD\x89\xE5\xAE\xBD\xE5\xBE\xAE\xE7\xB1"
                         "\xB3\xE9\xBB\x91"}));
}

TEST(EmbeddedFonts, FontPartsAreNamedByFamilyAndTagAndMadeOncePerName)
{
    std::string name;
    ASSERT_EQ(FontPartName("Arial", "HF", name), Codes::S_OK_);
    EXPECT_EQ(name, "/Resources/Fonts/KVX-Font-Arial-HF.odttf");
    // The full name would have 26 characters before the family, 230 in it and 10 after it, 266 in
    // all, which is too long.
    EXPECT_EQ(FontPartName(std::string(230, 'a'), "WM1", name), S_FALSE_);

    Platform::Xps::Factory factory;
    auto slots = GetFontResource(TestFontContext(), HeaderRecord(u"Head", "DejaVu Sans"), {}, {});
    FontResourceMap map;
    std::shared_ptr<Platform::Xps::FontResource> first, second;
    // The map carries the parts from call to call; the second call finds the first one's part only
    // because it gets the same map.
    ASSERT_EQ(GetFontPart(factory, "DejaVu Sans", "HF", slots[0], map, first), Codes::S_OK_);
    ASSERT_EQ(GetFontPart(factory, "DejaVu Sans", "HF", slots[0], map, second), Codes::S_OK_);
    EXPECT_EQ(first, second);
    // Part names are URIs, so the space is written as %20.
    EXPECT_EQ(first->PartName().Str(), "/Resources/Fonts/KVX-Font-DejaVu%20Sans-HF.odttf");
    EXPECT_EQ(first->Embedding(), Platform::Xps::FontEmbedding::Normal);
    // A slash would start a new path segment and becomes an underscore, while the space and the
    // percent sign are escaped as %20 and %25. The bytes are still those of DejaVu Sans: the name
    // comes from the arguments alone.
    ASSERT_EQ(GetFontPart(factory, "AC/DC 100%", "WM", slots[0], map, second), Codes::S_OK_);
    EXPECT_EQ(second->PartName().Str(), "/Resources/Fonts/KVX-Font-AC_DC%20100%25-WM.odttf");
}

// The two WenQuanYi families are faces of one collection file: the first-page
// watermark's subset then also keeps the other watermark's characters.
TEST(EmbeddedFonts, FamiliesOfOneFontFileGiveTheFirstPageSubsetBothTexts)
{
    auto context = TestFontContext();
    const std::string regular = "WenQuanYi Micro Hei", mono = "WenQuanYi Micro Hei Mono";
    auto slots = GetFontResource(context, {}, TextWatermarkRecord(u"\u4E00", regular),
                                 TextWatermarkRecord(u"\u4E8C", mono));
    ASSERT_TRUE(slots[1] && slots[2]);
    // One file does not mean one subset: each family is a face of its own and keeps its own slot.
    EXPECT_NE(slots[1], slots[2]);
    EXPECT_TRUE(Holds(slots[2], u"\u4E8C\u4E00"));

    slots = GetFontResource(context, HeaderRecord(u"\u4E09", regular),
                            TextWatermarkRecord(u"\u4E00", regular), TextWatermarkRecord(u"\u4E8C", mono));
    ASSERT_TRUE(slots[0]);
    EXPECT_EQ(slots[0], slots[1]);
    EXPECT_TRUE(Holds(slots[0], u"\u4E09\u4E00"));
    ASSERT_TRUE(slots[2]);
    // The header's U+4E09 is deliberately absent from this check, which covers the two watermark
    // texts only.
    EXPECT_TRUE(Holds(slots[2], u"\u4E8C\u4E00"));

    // Families of different files keep their own texts only.
    slots = GetFontResource(context, {}, TextWatermarkRecord(u"A", "DejaVu Sans"),
                            TextWatermarkRecord(u"B", "DejaVu Serif"));
    EXPECT_TRUE(Holds(slots[2], u"B"));
    // Without this negative check, putting every text into every subset would pass as well.
    EXPECT_FALSE(Holds(slots[2], u"A"));
}

// A listed family whose file FreeType refuses (changed after the listing):
// no valid font, no subset, a failed measure, each with a clear result.
TEST(EmbeddedFonts, AFontFileFreeTypeRefusesGivesNoFontAndNoSubset)
{
    Lumetra::Testing::TemporaryFolder folder;
    auto broken = folder / "Broken.ttf";
    // The length 6 is given because the literal begins with a zero byte; without it the string
    // would be empty.
    Lumetra::Testing::WriteFile(broken, std::string("\x00\x01\x00\x00\x00\x09", 6) + std::string(64, '\xEE'));
    Platform::Fonts::FaceEntry face;
    face.file.path = broken;
    std::vector<Platform::Fonts::Family> families;
    // The family is declared by hand and its file is not read for it, which is how the listing and
    // the file come to disagree.
    families.emplace_back(Platform::Fonts::LocalizedNames(
                              std::vector<Platform::Fonts::LocalizedNames::Entry>{{"en", "Broken Sans"}}),
                          std::vector<Platform::Fonts::FaceEntry>{face});
    Tembrel::FontContext context{std::make_shared<const Platform::Fonts::Catalog>(std::move(families)),
                                 [] { return std::optional<std::string>("en-US"); }};

    EXPECT_EQ(IsValidFont(context, "Broken Sans", u"abc"), Codes::E_INVALIDARG_);
    // GetFontResource returns no code, so the refusal shows only as an empty slot.
    EXPECT_FALSE(GetFontResource(context, HeaderRecord(u"abc", "Broken Sans"), {}, {})[0]);
    XpsPageHeaderFooter drawer(context);
    EXPECT_EQ(drawer.Measure(HeaderRecord(u"abc", "Broken Sans")), Codes::E_FAIL_);
}

} // namespace
