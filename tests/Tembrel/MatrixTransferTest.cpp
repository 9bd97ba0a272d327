// MatrixTransfer's edit state and page-set queries: how a settings record
// becomes the edit flags and values, and how pages group into booklet pairs
// and N-up sheets.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "Tembrel/MatrixTransferProbe.h"

namespace {

using namespace Tembrel;
using Lumetra::Testing::Tembrel::MatrixTransferProbe;
using Pairs = std::vector<std::pair<std::int32_t, std::int32_t>>;

// Must stay outside the values the table expects: a row that expected -1000 would be skipped
// without a failure. The rows use turns 0 to 3, edges 0 and 1, and offsets between -500 and 500.
constexpr int Any = -1000; // the value is not checked

// Rows are filled by position, so a row can stop after the last value it checks, but a skipped
// value in the middle has to be written as Any. The booklet row, for example, gives Any, Any, 300:
// it checks the binding offset and leaves the edge unchecked.
struct EditStateCase
{
    const char* name;
    // Receives a default record and may change single fields or assign a whole new record, as the
    // two-sided rows do.
    std::function<void(XpsEditOption&)> set;
    // Compared as a whole mask, so a flag that is set in addition to the expected one fails the
    // row as well.
    std::uint32_t flags;
    // Counted clockwise from 0 to 3, so one anticlockwise turn is 3.
    int quarterTurns = Any;
    int evenPageTurn = Any;
    // Signed: positive for the left or top types, negative for the right or bottom types. An
    // offset of 500 at the right is expected as -500.
    int bindingOffset = Any;
    // 0 for the long-edge types and 1 for the short-edge types; a type outside the enumeration is
    // expected to behave like long edge, left.
    int offsetEdge = Any;
};

// Sets the option together with its settings, because the settings have no effect while the option
// is None. It returns a complete record, so assigning the result discards whatever was set on the
// target before.
XpsEditOption TwoSided(TwoSidedType type, std::uint32_t offset)
{
    XpsEditOption option;
    option.twoSidedBookletOption = TwoSidedBookletOption::TwoSided;
    option.twoSidedSettings = {type, offset};
    return option;
}

// The page size comes first and the size to fit to second. Scaling is expected when all four
// values are non-zero and the two sizes differ in width or height.
void FitToPaper(XpsEditOption& o, std::uint32_t w, std::uint32_t h, std::uint32_t fitW, std::uint32_t fitH)
{
    o.scalingOption.scalingOptionType = ScalingOptionType::FitToPaper;
    o.scalingOption.paperSizeInfo = {w, h, fitW, fitH};
}

// The rate is a percentage; the rows around its limits show that 25 and 400 are still accepted,
// while 24 and 401 leave scaling off.
void CustomSquare(XpsEditOption& o, std::uint32_t rate)
{
    o.scalingOption.scalingOptionType = ScalingOptionType::CustomSquare;
    o.scalingOption.scalingRate = rate;
}

TEST(MatrixTransferEditState, SettingsBecomeFlagsAndValues)
{
    using namespace EditFlag;
    // Turns add up modulo four: reverse counts 2, clockwise 1 and anticlockwise 3. Reverse with
    // anticlockwise is 2 + 3 = 5, which leaves 1; reverse with clockwise is 2 + 1 = 3. The rows on
    // either side of a limit belong together, since one alone would not show where the limit lies.
    const EditStateCase cases[] = {
        {"default record", [](XpsEditOption&) {}, 0},
        {"mirror", [](XpsEditOption& o) { o.isMirrorPrint = true; }, Mirror},
        {"even pages alone", [](XpsEditOption& o) { o.isEvenPage180Degrees = true; }, Rotate, 0, 1},
        {"reverse", [](XpsEditOption& o) { o.isReversePrint = true; }, Rotate, 2, 0},
        {"clockwise", [](XpsEditOption& o) { o.isRotate90DegreesClockwise = true; }, Rotate, 1},
        {"anticlockwise", [](XpsEditOption& o) { o.isRotate90DegreesAntiClockwise = true; }, Rotate, 3},
        {"reverse and anticlockwise",
         [](XpsEditOption& o) { o.isReversePrint = o.isRotate90DegreesAntiClockwise = true; }, Rotate, 1},
        {"reverse and clockwise",
         [](XpsEditOption& o) { o.isReversePrint = o.isRotate90DegreesClockwise = true; }, Rotate, 3},
        {"reverse, clockwise and anticlockwise",
         [](XpsEditOption& o) {
             // 2 + 1 + 3 = 6 leaves 2: the two opposite quarter turns cancel and the reversal
             // remains.
             o.isReversePrint = o.isRotate90DegreesClockwise = o.isRotate90DegreesAntiClockwise = true;
         },
         Rotate, 2},
        {"custom square 24", [](XpsEditOption& o) { CustomSquare(o, 24); }, 0},
        {"custom square 25", [](XpsEditOption& o) { CustomSquare(o, 25); }, Scaling},
        {"custom square 400", [](XpsEditOption& o) { CustomSquare(o, 400); }, Scaling},
        {"custom square 401", [](XpsEditOption& o) { CustomSquare(o, 401); }, 0},
        {"fit to the same paper", [](XpsEditOption& o) { FitToPaper(o, 210, 297, 210, 297); }, 0},
        {"fit without page width", [](XpsEditOption& o) { FitToPaper(o, 0, 297, 216, 279); }, 0},
        {"fit without page height", [](XpsEditOption& o) { FitToPaper(o, 210, 0, 216, 279); }, 0},
        {"fit without fit-to width", [](XpsEditOption& o) { FitToPaper(o, 210, 297, 0, 279); }, 0},
        {"fit without fit-to height", [](XpsEditOption& o) { FitToPaper(o, 210, 297, 216, 0); }, 0},
        {"fit to another height", [](XpsEditOption& o) { FitToPaper(o, 210, 297, 210, 279); }, Scaling},
        {"fit to another width", [](XpsEditOption& o) { FitToPaper(o, 210, 297, 216, 297); }, Scaling},
        {"unknown scaling type",
         [](XpsEditOption& o) {
             // A valid rate is set first, so the unknown type is the one thing that can keep the
             // flag off.
             CustomSquare(o, 100);
             o.scalingOption.scalingOptionType = static_cast<ScalingOptionType>(5);
         },
         0},
        {"two-sided long edge left",
         [](XpsEditOption& o) { o = TwoSided(TwoSidedType::LongEdge_LeftOrTop, 500); }, BindingOffset, Any,
         Any, 500, 0},
        {"two-sided long edge right",
         [](XpsEditOption& o) { o = TwoSided(TwoSidedType::LongEdge_RightOrBottom, 500); }, BindingOffset,
         Any, Any, -500, 0},
        {"two-sided short edge top",
         [](XpsEditOption& o) { o = TwoSided(TwoSidedType::ShortEdge_LeftOrTop, 500); }, BindingOffset, Any,
         Any, 500, 1},
        {"two-sided short edge bottom",
         [](XpsEditOption& o) { o = TwoSided(TwoSidedType::ShortEdge_RightOrBottom, 500); }, BindingOffset,
         Any, Any, -500, 1},
        {"two-sided type outside the enumeration",
         [](XpsEditOption& o) { o = TwoSided(static_cast<TwoSidedType>(7), 500); }, BindingOffset, Any, Any,
         500, 0},
        {"two-sided offset 0",
         [](XpsEditOption& o) { o = TwoSided(TwoSidedType::ShortEdge_RightOrBottom, 0); }, 0},
        {"two-sided settings without the option",
         [](XpsEditOption& o) {
             // The offset of 500 stays in the record, which shows that the option, and not a
             // leftover offset, decides about the flag.
             o = TwoSided(TwoSidedType::LongEdge_LeftOrTop, 500);
             o.twoSidedBookletOption = TwoSidedBookletOption::None;
         },
         0},
        {"booklet",
         [](XpsEditOption& o) {
             o.twoSidedBookletOption = TwoSidedBookletOption::Booklet;
             o.bookletSettings.offset = 300;
         },
         Booklet, Any, Any, 300},
        {"N-up 1", [](XpsEditOption& o) { o.nUpSettings.nUpNum = 1; }, 0},
        {"N-up -4", [](XpsEditOption& o) { o.nUpSettings.nUpNum = -4; }, 0},
        {"N-up 2", [](XpsEditOption& o) { o.nUpSettings.nUpNum = 2; }, NUp},
        {"poster 1", [](XpsEditOption& o) { o.posterSettings.oneInNxNPages = 1; }, 0},
        {"poster -3", [](XpsEditOption& o) { o.posterSettings.oneInNxNPages = -3; }, 0},
        {"poster 2", [](XpsEditOption& o) { o.posterSettings.oneInNxNPages = 2; }, Poster},
        {"header", [](XpsEditOption& o) { o.headerFooter.isHeaderFooter = true; }, HeaderFooter},
        {"watermark", [](XpsEditOption& o) { o.waterMark.isWaterMark = true; }, Watermark},
        {"first-page watermark of type None", [](XpsEditOption& o) { o.waterMark1stPage.isWaterMark = true; },
         Watermark},
        {"background", [](XpsEditOption& o) { o.specialOptions.backgroundColor = 0xFF00FF00u; }, Background},
    };
    // Each row gets its own record and its own probe, so no setting carries over from one row to
    // the next.
    for (const auto& c : cases) {
        XpsEditOption option;
        c.set(option);
        MatrixTransferProbe transfer(option);
        // A failed expectation does not end the loop; the row's name in the message tells which
        // settings were wrong.
        EXPECT_EQ(transfer.m_editFlags, c.flags) << c.name;
        if (c.quarterTurns != Any) {
            EXPECT_EQ(transfer.m_quarterTurns, c.quarterTurns) << c.name;
        }
        if (c.evenPageTurn != Any) {
            EXPECT_EQ(transfer.m_evenPageTurn, c.evenPageTurn) << c.name;
        }
        if (c.bindingOffset != Any) {
            EXPECT_EQ(transfer.m_bindingOffset, c.bindingOffset) << c.name;
        }
        if (c.offsetEdge != Any) {
            EXPECT_EQ(transfer.m_offsetEdge, c.offsetEdge) << c.name;
        }
    }
}

// Uses values that differ from one another, so that a value copied into the wrong field shows up.
// The counts are the narrow ones: the binding offset of 1200 and the margin of 423 do not fit in
// eight bits and must come through unchanged.
TEST(MatrixTransferEditState, LayoutValuesAreCopiedInEightBits)
{
    XpsEditOption option;
    option.twoSidedBookletOption = TwoSidedBookletOption::Booklet;
    // 258 is 256 + 2, so its low eight bits hold 2. The third value is the booklet's own offset,
    // which ends up in the same field as the two-sided offset.
    option.bookletSettings = {TwoSidedType::ShortEdge_RightOrBottom, 258, 1200};
    option.nUpSettings = {4, NUpPageOrder::DownThenLeft, NUpBorderLine::BreakLine};
    option.posterSettings = {3, true};
    // Filled by position: the first value is Top and the last is Right, which are the two checked
    // below.
    option.margin = {423, 500, 300, 100};
    CustomSquare(option, 150);
    MatrixTransferProbe transfer(option);
    EXPECT_EQ(transfer.m_subBookletSheets, 2) << "258 held in 8 bits";
    EXPECT_EQ(transfer.m_bookletFromRight, 1);
    EXPECT_EQ(transfer.m_bindingOffset, 1200);
    EXPECT_EQ(transfer.m_nUpCount, 4);
    EXPECT_EQ(transfer.m_nUpOrder, 3);
    EXPECT_EQ(transfer.m_borderLine, 2);
    EXPECT_EQ(transfer.m_posterSize, 3);
    EXPECT_EQ(transfer.m_cutOutLines, 1);
    EXPECT_EQ(transfer.m_scaling.scalingRate, 150u);
    EXPECT_EQ(transfer.m_margin.Top, 423);
    EXPECT_EQ(transfer.m_margin.Right, 100);
    // Booklet, N-up and poster are all switched on in this record, and each query answers for its
    // own part without excluding the others.
    EXPECT_TRUE(transfer.IsBooklet());
    EXPECT_TRUE(transfer.IsLayout());
    EXPECT_TRUE(transfer.IsPoster());

    // The side alone decides, not the length of the edge: both left or top types give 0 and both
    // right or bottom types give 1. The record above covers the short edge at the right, the last
    // lines the long edge.
    for (TwoSidedType type : {TwoSidedType::LongEdge_LeftOrTop, TwoSidedType::ShortEdge_LeftOrTop}) {
        option.bookletSettings.twoSidedType = type;
        EXPECT_EQ(MatrixTransferProbe(option).m_bookletFromRight, 0);
    }
    option.bookletSettings.twoSidedType = TwoSidedType::LongEdge_RightOrBottom;
    EXPECT_EQ(MatrixTransferProbe(option).m_bookletFromRight, 1);
}

// Checks the state after a default record, then that switching on N-up alone does not make the job
// a booklet.
TEST(MatrixTransferEditState, PartsThatAreOffLeaveNothingSwitchedOn)
{
    MatrixTransferProbe transfer;
    EXPECT_FALSE(transfer.IsBooklet());
    EXPECT_FALSE(transfer.IsLayout());
    EXPECT_FALSE(transfer.IsPoster());
    EXPECT_EQ(transfer.m_nUpCount, 0);
    EXPECT_EQ(transfer.m_posterSize, 0);
    // The resource containers must exist even when there is nothing in them, so an empty container
    // and a null pointer are told apart here.
    EXPECT_TRUE(transfer.m_fontResources != nullptr && transfer.m_fontResources->empty());
    EXPECT_TRUE(transfer.m_imageResources != nullptr && transfer.m_imageResources->empty());

    XpsEditOption option;
    option.nUpSettings = {4, NUpPageOrder::LeftThenDown, NUpBorderLine::SolidLine};
    EXPECT_TRUE(MatrixTransferProbe(option).IsLayout());
    EXPECT_FALSE(MatrixTransferProbe(option).IsBooklet());
}

// A sheet holds at most 25 cells (a 5 x 5 grid), and the counts are kept in
// 8 bits: larger counts would put pages off the sheet or wrap to 0 or 1 (every
// page dropped, or a division by a poster size of 0). Such counts switch their
// part off, so every page still prints.
TEST(MatrixTransferEditState, CountsTheLayoutCannotHoldSwitchTheirPartOff)
{
    struct Case
    {
        std::int32_t count;
        bool on;
    };
    // 25 and 26 enclose the limit, and 36 is a full 6 x 6 grid beyond it. In eight bits 256 would
    // become 0, 257 would become 1 and 0x7FFFFFFF would become 255, so the check has to look at
    // the full count before it is narrowed.
    const Case nUpCases[] = {{25, true},   {26, false},  {36, false},
                             {256, false}, {257, false}, {0x7FFFFFFF, false}};
    for (const auto& c : nUpCases) {
        XpsEditOption option;
        option.nUpSettings.nUpNum = c.count;
        const MatrixTransferProbe transfer(option);
        EXPECT_EQ(transfer.IsLayout(), c.on) << c.count << "-up";
        // The first part of the answer is the number of cells per sheet, which must drop to 0
        // together with the flag; the 30 pages matter just for the second part.
        EXPECT_EQ(transfer.GetNUpAreaInfo(30).first, c.on ? static_cast<std::uint32_t>(c.count) : 0u)
            << c.count;
        EXPECT_EQ(transfer.m_nUpCount, c.on ? c.count : 0) << c.count;
    }
    // A poster has no 25-cell limit, since each tile is a sheet of its own; here the bound is 255,
    // the largest value eight bits hold.
    const Case posterCases[] = {{255, true}, {256, false}, {257, false}, {0x7FFFFFFF, false}};
    for (const auto& c : posterCases) {
        XpsEditOption option;
        option.posterSettings = {c.count, true};
        const MatrixTransferProbe transfer(option);
        EXPECT_EQ(transfer.IsPoster(), c.on) << c.count << " x " << c.count << " poster";
        EXPECT_EQ(transfer.m_posterSize, c.on ? c.count : 0) << c.count;
        // Every row asks for cut-out lines, but they are kept only while the poster itself is on.
        EXPECT_EQ(transfer.m_cutOutLines, c.on ? 1 : 0) << c.count;
    }
}

// The probe holds a default record, so everything in the result comes from the settings passed to
// the conversion. Enumerations arrive as numbers, such as 3 for italic and bold and 6 for the
// bottom right.
TEST(MatrixTransferConversions, HeaderFooterRecordCopiesTheSettings)
{
    HeaderFooterSettings settings;
    settings.isHeaderFooter = true;
    settings.backgroundColor = 0x01FF0000u;
    settings.position = HeaderFooterPosition::BottomRight;
    settings.textInfo = {u"Seite \u00E9t\u00E9", "DejaVu Sans", FontSytle::ItalicAndBold, 12, 0xFF112233u};
    MatrixTransferProbe transfer;
    const HeaderFooterInfo info = transfer.ConvertHeaderFooterInterfaceToEidtorData(settings);
    EXPECT_TRUE(info.enabled);
    EXPECT_EQ(info.fontStyle, 3);
    EXPECT_EQ(info.fontSize, 12);
    EXPECT_EQ(info.text, u"Seite \u00E9t\u00E9");
    EXPECT_EQ(info.fontFamily, "DejaVu Sans");
    EXPECT_EQ(info.fontColor, 0xFF112233u);
    EXPECT_EQ(info.position, 6);
    EXPECT_EQ(info.backgroundColor, 0x01FF0000u);
}

// The family of a header or a text watermark is one that is installed and
// draws every character of the text: the requested one, else the locale's
// default, else the first installed family that covers the text.
TEST(MatrixTransferConversions, FontFamilyIsOneThatDrawsTheText)
{
    struct Case
    {
        const char* name;
        std::u16string text;
        std::string requested;
        std::string locale;
        std::string expected;
    };
    // The third row passes both earlier choices: the requested DejaVu Sans lacks the characters
    // and the locale's default does not draw them either, so the family that covers them is taken.
    // An empty name is treated like one that is not installed.
    const Case cases[] = {
        {"installed and covering", u"Entwurf", "DejaVu Serif", "en-US", "DejaVu Serif"},
        {"family not installed, nothing else covers the locale default", u"Draft", "No Such Family", "en-US",
         "DejaVu Sans"},
        {"installed but lacks the CJK characters", u"\u6D4B\u8BD5", "DejaVu Sans", "en-US", "WenQuanYi Micro Hei"},
        {"empty family", u"Draft", "", "en-US", "DejaVu Sans"},
    };
    for (const Case& c : cases) {
        MatrixTransferProbe transfer({}, c.locale);
        HeaderFooterSettings header;
        header.isHeaderFooter = true;
        header.textInfo = {c.text, c.requested, FontSytle::Regular, 12, 0xFF000000u};
        EXPECT_EQ(transfer.ConvertHeaderFooterInterfaceToEidtorData(header).fontFamily, c.expected) << c.name;

        // Runs the same text and family through the watermark conversion, because both conversions
        // must choose the same family.
        WaterMarkSettings mark;
        mark.isWaterMark = true;
        mark.type = WaterMarkType::Text;
        mark.textSettings = {c.text, c.requested, FontSytle::Regular, 48, 0xFF000000u};
        EXPECT_EQ(transfer.ConvertWaterMarkInterfaceToEidtorData(mark).fontFamily, c.expected) << c.name;
    }
}

// Text and image settings are both filled throughout and just the type changes, so each block
// shows which part is copied and which is left empty.
TEST(MatrixTransferConversions, WatermarkRecordByType)
{
    WaterMarkSettings settings;
    settings.isWaterMark = true;
    settings.isBringToFront = true;
    settings.isInOutlineText = true;
    settings.originX = 100;
    settings.originY = 150;
    settings.angle = -45;
    settings.textSettings = {u"DRAFT", "DejaVu Serif", FontSytle::Bold, 72, 0x80FF0000u};
    // The two resolutions and the width and height follow the file name, then the scaling rate and
    // a last value of 40, which is expected back as an opacity of 60, that is 100 - 40.
    settings.imageSettings = {"/tmp/mark.png", 300, 150, 300, 150, 80, 40};
    MatrixTransferProbe transfer;

    settings.type = WaterMarkType::None;
    const WaterMarkInfo none = transfer.ConvertWaterMarkInterfaceToEidtorData(settings);
    EXPECT_TRUE(none.enabled && none.bringToFront && none.outlineText);
    EXPECT_EQ(none.angle, -45);
    EXPECT_EQ(none.originX, 100);
    EXPECT_EQ(none.originY, 150);
    // The record is enabled and yet of type None: this combination says that a page has no
    // watermark, which differs from a record that is switched off.
    EXPECT_TRUE(none.isNone);
    EXPECT_FALSE(none.isText);
    EXPECT_TRUE(none.text.empty() && none.fontFamily.empty() && none.imageFile.empty())
        << "nothing else is filled";

    settings.type = WaterMarkType::Text;
    const WaterMarkInfo text = transfer.ConvertWaterMarkInterfaceToEidtorData(settings);
    EXPECT_TRUE(text.isText);
    EXPECT_FALSE(text.isNone);
    EXPECT_EQ(text.text, u"DRAFT");
    EXPECT_EQ(text.fontFamily, "DejaVu Serif");
    EXPECT_EQ(text.fontStyle, 2);
    EXPECT_EQ(text.fontSize, 72);
    EXPECT_EQ(text.fontColor, 0x80FF0000u);
    EXPECT_TRUE(text.imageFile.empty());

    settings.type = WaterMarkType::Image;
    const WaterMarkInfo image = transfer.ConvertWaterMarkInterfaceToEidtorData(settings);
    // A picture has no flag of its own; it is recognised by isText and isNone both being false.
    EXPECT_FALSE(image.isText || image.isNone) << "a picture watermark";
    EXPECT_EQ(image.imageFile, "/tmp/mark.png");
    EXPECT_EQ(image.dpiX, 300);
    EXPECT_EQ(image.dpiY, 150);
    EXPECT_EQ(image.width, 300u);
    EXPECT_EQ(image.height, 150u);
    EXPECT_EQ(image.scalingRate, 80);
    EXPECT_EQ(image.opacityPercent, 60);
    EXPECT_TRUE(image.text.empty());
}

TEST(MatrixTransferConversions, EachWatermarkRecordFollowsItsOwnSwitch)
{
    XpsEditOption option;
    option.waterMark.isWaterMark = true;
    option.waterMark.type = WaterMarkType::Text;
    option.waterMark.textSettings.text = u"COPY";
    option.waterMark1stPage.isWaterMark = true; // type None: the first page carries no watermark
    MatrixTransferProbe transfer(option);
    EXPECT_TRUE(transfer.m_waterMark.enabled);
    EXPECT_EQ(transfer.m_waterMark.text, u"COPY");
    EXPECT_TRUE(transfer.m_waterMark1stPage.enabled);
    EXPECT_TRUE(transfer.m_waterMark1stPage.isNone);

    option.waterMark.isWaterMark = false;
    option.waterMark1stPage.isWaterMark = false;
    // Applies a second record to the same object, so the flag and both enabled states from the
    // first one have to be cleared. The text is still in the record and must not keep the
    // watermark alive.
    transfer.SetXpsEditOption(option);
    EXPECT_EQ(transfer.m_editFlags & EditFlag::Watermark, 0u);
    EXPECT_FALSE(transfer.m_waterMark.enabled);
    EXPECT_FALSE(transfer.m_waterMark1stPage.enabled);
}

TEST(MatrixTransferPageSets, NUpAreaInfo)
{
    struct Case
    {
        std::int32_t nUp;
        std::uint32_t pages;
        std::pair<std::uint32_t, std::uint32_t> expected;
    };
    // The second number is the sheet count, rounded up: nine pages at four to a sheet need 3
    // sheets, eight need exactly 2. With no pages the cell count stays and the sheet count is 0;
    // with N-up off both are 0.
    const Case cases[] = {
        {4, 0, {4, 0}},     {4, 9, {4, 3}}, {4, 8, {4, 2}},  {2, 1, {2, 1}},
        {2, 5, {2, 3}},     {9, 9, {9, 1}}, {9, 10, {9, 2}}, {16, 17, {16, 2}},
        {25, 100, {25, 4}}, {0, 9, {0, 0}}, {1, 9, {0, 0}},  {-2, 9, {0, 0}},
    };
    for (const auto& c : cases) {
        XpsEditOption option;
        option.nUpSettings.nUpNum = c.nUp;
        EXPECT_EQ(MatrixTransferProbe(option).GetNUpAreaInfo(c.pages), c.expected)
            << c.nUp << "-up, " << c.pages;
    }
}

// divideCount is the number of sheets in each sub-booklet, with four pages to a sheet; 0 leaves
// the job as one booklet.
MatrixTransferProbe Booklet(std::uint32_t divideCount)
{
    XpsEditOption option;
    option.twoSidedBookletOption = TwoSidedBookletOption::Booklet;
    option.bookletSettings.divideCount = divideCount;
    return MatrixTransferProbe(option);
}

TEST(MatrixTransferPageSets, BookletPairsOfOneToNinePages)
{
    constexpr int B = MatrixTransfer::BlankBookletPairValue;
    static_assert(B == -1);
    // Row n lists the sides for n pages, numbered from 0. Five pages are padded to eight, so page
    // i faces 7 - i: the partners 7, 6 and 5 of the first three pages are blank, and 3 faces 4.
    // For one page the side of two blanks is dropped, which leaves a single pair.
    const std::vector<Pairs> expected = {
        {},                                               // 0 pages
        {{0, B}},                                         // 1
        {{0, B}, {1, B}},                                 // 2
        {{0, B}, {1, 2}},                                 // 3
        {{0, 3}, {1, 2}},                                 // 4
        {{0, B}, {1, B}, {2, B}, {3, 4}},                 // 5
        {{0, B}, {1, B}, {2, 5}, {3, 4}},                 // 6
        {{0, B}, {1, 6}, {2, 5}, {3, 4}},                 // 7
        {{0, 7}, {1, 6}, {2, 5}, {3, 4}},                 // 8
        {{0, B}, {1, B}, {2, B}, {3, 8}, {4, 7}, {5, 6}}, // 9
    };
    const auto booklet = Booklet(0);
    for (std::uint32_t pages = 0; pages < expected.size(); ++pages) {
        const auto result = booklet.GetBookletPagePair(pages);
        // No pages give no booklet at all, not one booklet without pairs, so there is no first
        // element to compare.
        if (pages == 0) {
            EXPECT_TRUE(result.empty());
            continue;
        }
        ASSERT_EQ(result.size(), 1u) << pages << " pages make one booklet";
        EXPECT_EQ(result[0], expected[pages]) << pages << " pages";
    }
}

TEST(MatrixTransferPageSets, BookletsCutIntoSubBooklets)
{
    constexpr int B = MatrixTransfer::BlankBookletPairValue;
    // Two sheets hold eight pages, so ten pages are cut into 8 and 2. Page numbers go on counting
    // through the job: the second booklet starts at 8, and its two pages face the blanks that pad
    // it to four.
    const auto ten = Booklet(2).GetBookletPagePair(10);
    ASSERT_EQ(ten.size(), 2u);
    EXPECT_EQ(ten[0], (Pairs{{0, 7}, {1, 6}, {2, 5}, {3, 4}}));
    EXPECT_EQ(ten[1], (Pairs{{8, B}, {9, B}}));

    const auto eight = Booklet(1).GetBookletPagePair(8);
    ASSERT_EQ(eight.size(), 2u);
    EXPECT_EQ(eight[0], (Pairs{{0, 3}, {1, 2}}));
    EXPECT_EQ(eight[1], (Pairs{{4, 7}, {5, 6}}));

    // 13 pages at four to a booklet make 4 + 4 + 4 + 1.
    const auto thirteen = Booklet(1).GetBookletPagePair(13);
    ASSERT_EQ(thirteen.size(), 4u);
    EXPECT_EQ(thirteen[3], (Pairs{{12, B}})) << "the single last page";
}

// Independently of the pairing rule: a saddle-stitched booklet of P pages
// (the page count padded with blanks to a multiple of four) puts page i and
// page P - 1 - i on one side; blank halves are -1 and a side of two blanks is
// left out.
std::vector<Pairs> SaddleStitchModel(std::uint32_t count, std::uint32_t sheetsPerBooklet)
{
    std::vector<Pairs> booklets;
    // With no pages and no cutting this is 0, but then the loop below does not run; for any other
    // count the step is at least 1, so the loop ends.
    const std::uint32_t per = sheetsPerBooklet == 0 ? count : 4 * sheetsPerBooklet;
    for (std::uint32_t base = 0; base < count; base += per) {
        // The last booklet takes what is left, and it is padded on its own rather than to the size
        // of the others.
        const std::uint32_t pages = std::min(per, count - base);
        // Integer division rounds up to a multiple of four: 5 gives 8 / 4 * 4 = 8, and 8 gives 11
        // / 4 * 4 = 8.
        const std::uint32_t padded = (pages + 3) / 4 * 4;
        Pairs pairs;
        for (std::uint32_t i = 0; i < padded / 2; ++i) {
            const std::uint32_t other = padded - 1 - i;
            // The partner is a higher number than i in this half, so when i is past the last page
            // both halves are blank.
            if (i >= pages) {
                continue;
            }
            // The partner is compared while still counted within the booklet; the base is added
            // afterwards to give the job's page number.
            pairs.emplace_back(base + i, other < pages ? static_cast<std::int32_t>(base + other) : -1);
        }
        booklets.push_back(pairs);
    }
    return booklets;
}

// Compares complete results, so the number of booklets, the order of the sides and the blanks all
// have to match. Up to 40 pages cover every remainder of four and several cuts; with three sheets,
// 40 pages split into 12 + 12 + 12 + 4.
TEST(MatrixTransferPageSets, BookletPairsAreTheSaddleStitchOrder)
{
    for (std::uint32_t sheets : {0u, 1u, 2u, 3u}) {
        const auto booklet = Booklet(sheets);
        for (std::uint32_t count = 0; count <= 40; ++count) {
            EXPECT_EQ(booklet.GetBookletPagePair(count), SaddleStitchModel(count, sheets))
                << count << " pages, " << sheets << " sheets per sub-booklet";
        }
    }
}

} // namespace
