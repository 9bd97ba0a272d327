#pragma once

// The layout settings of the imposition tools as command-line options, one
// parser for all of them. Lengths are given in millimetres.
//
//   --landscape           the document's pages are landscape
//   --portrait            the document's pages are portrait
//   --margins T,B,L,R     page margins in millimetres
//   --nup N               pages per sheet
//   --order ORDER         right-down, down-right, left-down or down-left
//   --border KIND         solid or broken border lines between N-up cells
//   --booklet             booklet
//   --from-right          the booklet's pages run from the right or bottom edge
//   --divide N            sheets per sub-booklet
//   --gutter MM           booklet gutter
//   --poster N            N x N poster tiles per page
//   --cut-lines           poster cut-out marks
//   --scale PERCENT       custom scaling (25 to 400)
//   --fit WxH             fit to paper of that size in millimetres
//   --offset MM           two-sided binding offset
//   --edge long|short     binding edge of the offset (default long)
//   --side left|right     side the offset moves away from (default left or top)
//   --mirror, --reverse, --clockwise, --anticlockwise, --even-180
//   --background AARRGGBB colour beneath every output page
//
// Arguments that do not start with "--" are operands.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/Xps/XpsTypes.h"
#include "Tembrel/XpsEditOption.h"

namespace Lumetra::Tools {

using Platform::Xps::Size;
using namespace ::Tembrel;

struct LayoutSettings
{
    XpsEditOption option;
    std::optional<bool> landscape;
    // Paper to fit to, in millimetres; becomes FitToPaper once the page size
    // is known (ApplyFitToPaper).
    std::optional<Size> fitTo;
    std::vector<std::string> operands;
};

// Further options of one tool: flags, and options with a value that return
// false when the value is wrong.
using ToolFlags = std::map<std::string_view, std::function<void()>>;
using ToolValuedOptions = std::map<std::string_view, std::function<bool(std::string_view)>>;

inline float MillimetresToXpsUnits(double millimetres)
{
    return static_cast<float>(millimetres * 96.0 / 25.4);
}

inline std::optional<double> Number(std::string_view text)
{
    const std::string copy(text);
    char* end = nullptr;
    const double value = std::strtod(copy.c_str(), &end);
    if (copy.empty() || *end != '\0' || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

inline std::optional<std::uint32_t> Count(std::string_view text)
{
    const auto value = Number(text);
    if (!value || *value < 0 || *value > 0xFFFFFFFF || std::floor(*value) != *value) {
        return std::nullopt;
    }
    return static_cast<std::uint32_t>(*value);
}

inline std::optional<Size> Dimensions(std::string_view text)
{
    const auto x = text.find('x');
    if (x == std::string_view::npos) {
        return std::nullopt;
    }
    const auto w = Number(text.substr(0, x));
    const auto h = Number(text.substr(x + 1));
    if (!w || !h) {
        return std::nullopt;
    }
    return Size{static_cast<float>(*w), static_cast<float>(*h)};
}

inline std::optional<Margin> Margins(std::string_view text)
{
    std::vector<std::int32_t> values;
    while (true) {
        const auto comma = text.find(',');
        const auto value = Number(text.substr(0, comma));
        if (!value || std::fabs(*value) > 1e6) {
            return std::nullopt;
        }
        values.push_back(static_cast<std::int32_t>(std::lround(*value * 100)));
        if (comma == std::string_view::npos) {
            break;
        }
        text.remove_prefix(comma + 1);
    }
    if (values.size() != 4) {
        return std::nullopt;
    }
    return Margin{values[0], values[1], values[2], values[3]};
}

inline std::optional<std::uint32_t> Micrometres(std::string_view text)
{
    const auto value = Number(text);
    if (!value || *value < 0 || *value > 1e6) {
        return std::nullopt;
    }
    return static_cast<std::uint32_t>(std::lround(*value * 1000));
}

inline std::optional<LayoutSettings> ParseLayoutArguments(int argc, char** argv, ToolFlags flags = {},
                                                          ToolValuedOptions valued = {})
{
    LayoutSettings s;
    XpsEditOption& o = s.option;
    bool rightSide = false;
    bool shortEdge = false;
    std::optional<Size>& fitTo = s.fitTo;
    flags.insert({
        {"--landscape", [&] { s.landscape = true; }},
        {"--portrait", [&] { s.landscape = false; }},
        {"--booklet", [&] { o.twoSidedBookletOption = TwoSidedBookletOption::Booklet; }},
        {"--from-right", [&] { o.bookletSettings.twoSidedType = TwoSidedType::LongEdge_RightOrBottom; }},
        {"--cut-lines", [&] { o.posterSettings.isCutOutLine = true; }},
        {"--mirror", [&] { o.isMirrorPrint = true; }},
        {"--reverse", [&] { o.isReversePrint = true; }},
        {"--clockwise", [&] { o.isRotate90DegreesClockwise = true; }},
        {"--anticlockwise", [&] { o.isRotate90DegreesAntiClockwise = true; }},
        {"--even-180", [&] { o.isEvenPage180Degrees = true; }},
    });
    // Options with a value: each returns false when the value is wrong.
    valued.insert({
        {"--margins",
         [&](std::string_view v) {
             const auto m = Margins(v);
             o.margin = m.value_or(Margin{});
             return m.has_value();
         }},
        {"--nup",
         [&](std::string_view v) {
             const auto n = Count(v);
             o.nUpSettings.nUpNum = static_cast<std::int32_t>(n.value_or(0));
             return n.has_value();
         }},
        {"--order",
         [&](std::string_view v) {
             const std::map<std::string_view, NUpPageOrder> orders = {
                 {"right-down", NUpPageOrder::RightThenDown},
                 {"down-right", NUpPageOrder::DownThenRight},
                 {"left-down", NUpPageOrder::LeftThenDown},
                 {"down-left", NUpPageOrder::DownThenLeft}};
             const auto found = orders.find(v);
             o.nUpSettings.pageOrder = found != orders.end() ? found->second : NUpPageOrder::RightThenDown;
             return found != orders.end();
         }},
        {"--border",
         [&](std::string_view v) {
             o.nUpSettings.borderLine = v == "broken" ? NUpBorderLine::BreakLine : NUpBorderLine::SolidLine;
             return v == "solid" || v == "broken";
         }},
        {"--divide",
         [&](std::string_view v) {
             const auto n = Count(v);
             o.bookletSettings.divideCount = n.value_or(0);
             return n.has_value();
         }},
        {"--gutter",
         [&](std::string_view v) {
             const auto um = Micrometres(v);
             o.bookletSettings.offset = um.value_or(0);
             return um.has_value();
         }},
        {"--poster",
         [&](std::string_view v) {
             const auto n = Count(v);
             o.posterSettings.oneInNxNPages = static_cast<std::int32_t>(n.value_or(0));
             return n.has_value();
         }},
        {"--scale",
         [&](std::string_view v) {
             const auto rate = Count(v);
             o.scalingOption.scalingOptionType = ScalingOptionType::CustomSquare;
             o.scalingOption.scalingRate = rate.value_or(0);
             return rate.has_value();
         }},
        {"--fit",
         [&](std::string_view v) { return (fitTo = Dimensions(v)).has_value() && fitTo->width > 0; }},
        {"--offset",
         [&](std::string_view v) {
             const auto um = Micrometres(v);
             o.twoSidedBookletOption = TwoSidedBookletOption::TwoSided;
             o.twoSidedSettings.offset = um.value_or(0);
             return um.has_value();
         }},
        {"--edge",
         [&](std::string_view v) {
             shortEdge = v == "short";
             return v == "short" || v == "long";
         }},
        {"--side",
         [&](std::string_view v) {
             rightSide = v == "right";
             return v == "left" || v == "right";
         }},
        {"--background",
         [&](std::string_view v) {
             const std::string text(v);
             char* end = nullptr;
             o.specialOptions.backgroundColor =
                 static_cast<std::uint32_t>(std::strtoul(text.c_str(), &end, 16));
             return !text.empty() && *end == '\0';
         }},
    });
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg.substr(0, 2) != "--") {
            s.operands.emplace_back(arg);
            continue;
        }
        if (const auto flag = flags.find(arg); flag != flags.end()) {
            flag->second();
            continue;
        }
        const auto option = valued.find(arg);
        if (option == valued.end()) {
            std::fprintf(stderr, "unknown option %s\n", argv[i]);
            return std::nullopt;
        }
        if (i + 1 >= argc) {
            std::fprintf(stderr, "%s needs a value\n", argv[i]);
            return std::nullopt;
        }
        if (!option->second(argv[++i])) {
            std::fprintf(stderr, "not a value for %s: %s\n", argv[i - 1], argv[i]);
            return std::nullopt;
        }
    }
    o.twoSidedSettings.twoSidedType =
        shortEdge ? (rightSide ? TwoSidedType::ShortEdge_RightOrBottom : TwoSidedType::ShortEdge_LeftOrTop)
                  : (rightSide ? TwoSidedType::LongEdge_RightOrBottom : TwoSidedType::LongEdge_LeftOrTop);
    return s;
}

// Fit to paper from the page's paper size (millimetres) to the paper of --fit.
inline void ApplyFitToPaper(LayoutSettings& s, Size pageMillimetres)
{
    if (!s.fitTo) {
        return;
    }
    // Hundredths of a millimetre: only the ratios count.
    s.option.scalingOption.scalingOptionType = ScalingOptionType::FitToPaper;
    s.option.scalingOption.paperSizeInfo = {
        static_cast<std::uint32_t>(std::lround(pageMillimetres.width * 100)),
        static_cast<std::uint32_t>(std::lround(pageMillimetres.height * 100)),
        static_cast<std::uint32_t>(std::lround(s.fitTo->width * 100)),
        static_cast<std::uint32_t>(std::lround(s.fitTo->height * 100))};
}

} // namespace Lumetra::Tools
