// The likeness measure the print matrix judges received pages by: a page
// printed smaller still shows the page, a page cut short or another page does
// not.
#include <gtest/gtest.h>

#include "Platform/Hosts/PageLikeness.h"

namespace {

using Lumetra::Testing::Likeness::GreyImage;
using Lumetra::Testing::Likeness::Likeness;

// The lines of text of a made-up page (left, length, in pixels at full size),
// one every 15 pixels from the top margin down.
constexpr int kLines[][2] = {{20, 140}, {20, 120}, {30, 130}, {20, 90}, {20, 140}, {20, 60}, {20, 110}};

struct MadePage
{
    double scale = 1.0;
    // Lines drawn, from the top.
    int lines = static_cast<int>(std::size(kLines));
    // The lightness of a full stop far below the text (1: none).
    float fullStop = 0.6f;
    // A picture in place of the first three lines (another page's content).
    bool picture = false;
    // The lightness of a one-pixel frame round the page's content (1: none).
    float frame = 1.0f;
};

GreyImage Made(const MadePage& made)
{
    const auto at = [&](int v) { return static_cast<int>(v * made.scale + 0.5); };
    GreyImage image{at(180), at(250), {}};
    image.lightness.assign(static_cast<std::size_t>(image.width) * image.height, 1.0f);
    const auto fill = [&](int left, int top, int width, int height, float lightness) {
        for (int y = at(top); y < at(top + height); ++y) {
            for (int x = at(left); x < at(left + width); ++x) {
                image.lightness[static_cast<std::size_t>(y) * image.width + x] = lightness;
            }
        }
    };
    if (made.picture) {
        fill(20, 30, 70, 34, 0.3f);
    }
    for (int i = 0; i < made.lines; ++i) {
        if (!made.picture || i >= 3) {
            fill(kLines[i][0], 30 + 15 * i, kLines[i][1], 4, 0.1f);
        }
    }
    // One pixel wide whatever the scale.
    image.lightness[static_cast<std::size_t>(at(200)) * image.width + at(22)] = made.fullStop;
    if (made.frame < 1.0f) {
        for (int x = at(5); x <= at(175); ++x) {
            image.lightness[static_cast<std::size_t>(at(10)) * image.width + x] = made.frame;
            image.lightness[static_cast<std::size_t>(at(240)) * image.width + x] = made.frame;
        }
        for (int y = at(10); y <= at(240); ++y) {
            image.lightness[static_cast<std::size_t>(y) * image.width + at(5)] = made.frame;
            image.lightness[static_cast<std::size_t>(y) * image.width + at(175)] = made.frame;
        }
    }
    return image;
}

TEST(PageLikenessTest, APagePrintedSmallerIsAlikeAndOneCutShortOrAnotherIsNot)
{
    constexpr double kAlike = 0.75;
    const GreyImage page = Made({});
    struct Case
    {
        const char* name;
        MadePage printed;
        bool alike;
    };
    const Case cases[] = {
        {"the same", {}, true},
        {"two thirds the size", {.scale = 2.0 / 3.0}, true},
        // Drawn smaller, the lone full stop's pixel stays lighter than ink.
        {"two thirds the size, the full stop too faint to count", {.scale = 2.0 / 3.0, .fullStop = 0.93f}, true},
        {"cut short after four lines", {.scale = 2.0 / 3.0, .lines = 4}, false},
        {"another page", {.scale = 2.0 / 3.0, .picture = true}, false},
    };
    for (const Case& c : cases) {
        const double alike = Likeness(Made(c.printed), page);
        EXPECT_EQ(alike >= kAlike, c.alike) << c.name << ": " << alike;
    }
    // Either way round: the page's own full stop may be the one too faint.
    EXPECT_GE(Likeness(Made({.scale = 2.0 / 3.0}), Made({.fullStop = 0.95f})), kAlike);
    // A thin outline at the edge of the content is kept, however light it
    // comes out, as long as it is ink.
    EXPECT_GE(Likeness(Made({.scale = 2.0 / 3.0, .frame = 0.85f}), Made({.frame = 0.6f})), kAlike);
    EXPECT_LT(Likeness(Made({.scale = 2.0 / 3.0}), Made({.frame = 0.6f})), kAlike);
}

TEST(PageLikenessTest, BlankOnlyMatchesBlank)
{
    const GreyImage blank = Made({.lines = 0, .fullStop = 1.0f});
    EXPECT_EQ(Likeness(blank, blank), 1.0);
    EXPECT_EQ(Likeness(blank, Made({})), 0.0);
    EXPECT_EQ(Likeness(Made({}), blank), 0.0);
}

} // namespace
