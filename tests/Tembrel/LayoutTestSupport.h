#pragma once

// Helpers of the layout tests: lay out a sheet for a settings record, follow
// where a cell's printable area lands, compare matrices.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Tembrel/MatrixTransferProbe.h"

namespace Lumetra::Testing::Tembrel {

using Platform::Xps::Matrix;
using Platform::Xps::Point;
using Platform::Xps::Rect;
using Platform::Xps::Size;

inline constexpr Size A4Portrait{793.7f, 1122.5f};
inline constexpr Size A4Landscape{1122.5f, 793.7f};

// A sheet whose other pages all have the first page's size.
inline ::Tembrel::SheetLayout LayOut(const ::Tembrel::XpsEditOption& option, Size page, std::uint32_t index,
                                     std::uint32_t otherPages = 0, bool landscape = false)
{
    const MatrixTransferProbe transfer(option);
    return transfer.GetSheetLayout({page, index, landscape, std::vector<Size>(otherPages, page)});
}

inline Point Map(const Matrix& m, double x, double y)
{
    return {static_cast<float>(x * m.m11 + y * m.m21 + m.m31),
            static_cast<float>(x * m.m12 + y * m.m22 + m.m32)};
}

// The rectangle a rectangle becomes under a matrix without turns.
inline Rect MapRect(const Matrix& m, Rect r)
{
    const Point a = Map(m, r.x, r.y);
    const Point b = Map(m, r.x + r.width, r.y + r.height);
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
}

// The part of a page that a matrix without turns brings onto an area of the sheet.
inline Rect InverseMapRect(const Matrix& m, Rect r)
{
    const double x0 = (r.x - m.m31) / m.m11;
    const double x1 = (r.x + r.width - m.m31) / m.m11;
    const double y0 = (r.y - m.m32) / m.m22;
    const double y1 = (r.y + r.height - m.m32) / m.m22;
    return {static_cast<float>(std::min(x0, x1)), static_cast<float>(std::min(y0, y1)),
            static_cast<float>(std::fabs(x1 - x0)), static_cast<float>(std::fabs(y1 - y0))};
}

inline void ExpectMatrix(const Matrix& actual, const Matrix& expected, float tolerance,
                         const std::string& what)
{
    EXPECT_NEAR(actual.m11, expected.m11, tolerance) << what;
    EXPECT_NEAR(actual.m12, expected.m12, tolerance) << what;
    EXPECT_NEAR(actual.m21, expected.m21, tolerance) << what;
    EXPECT_NEAR(actual.m22, expected.m22, tolerance) << what;
    EXPECT_NEAR(actual.m31, expected.m31, tolerance) << what;
    EXPECT_NEAR(actual.m32, expected.m32, tolerance) << what;
}

inline bool Inside(Rect inner, Rect outer, float tolerance)
{
    return inner.x >= outer.x - tolerance && inner.y >= outer.y - tolerance &&
           inner.x + inner.width <= outer.x + outer.width + tolerance &&
           inner.y + inner.height <= outer.y + outer.height + tolerance;
}

inline bool Overlap(Rect a, Rect b, float tolerance)
{
    return a.x + a.width > b.x + tolerance && b.x + b.width > a.x + tolerance &&
           a.y + a.height > b.y + tolerance && b.y + b.height > a.y + tolerance;
}

} // namespace Lumetra::Testing::Tembrel
