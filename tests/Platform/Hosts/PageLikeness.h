#pragma once

// Whether a printed page shows a document's page: both are taken as grey
// pictures at low resolution, cut to the box of their ink (less a lone faint
// mark at its edge), brought to one small grid and correlated, the printed one
// in each of its four turns. Scale, centring, margins and the turn a layout
// gives a page do not matter; a page cut short, another page's content, or a
// blank where content belongs do.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace Lumetra::Testing::Likeness {

// Lightness per pixel: 0 black … 1 white.
struct GreyImage
{
    int width = 0;
    int height = 0;
    std::vector<float> lightness;

    float At(int x, int y) const { return lightness[static_cast<std::size_t>(y) * width + x]; }

    // The part [left, left + w) × [top, top + h).
    GreyImage Crop(int left, int top, int w, int h) const
    {
        GreyImage part{w, h, std::vector<float>(static_cast<std::size_t>(w) * h)};
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                part.lightness[static_cast<std::size_t>(y) * w + x] = At(left + x, top + y);
            }
        }
        return part;
    }

    // Turned a quarter clockwise.
    GreyImage Turned() const
    {
        GreyImage turned{height, width, std::vector<float>(lightness.size())};
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                turned.lightness[static_cast<std::size_t>(x) * height + (height - 1 - y)] = At(x, y);
            }
        }
        return turned;
    }
};

// A binary PGM (P5) or PPM (P6) file, as pdftoppm writes them.
inline GreyImage ReadPnm(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int maxValue = 0;
    GreyImage image;
    in >> magic >> image.width >> image.height >> maxValue;
    in.get();
    const int channels = magic == "P6" ? 3 : 1;
    std::vector<unsigned char> bytes(static_cast<std::size_t>(image.width) * image.height * channels);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    image.lightness.resize(static_cast<std::size_t>(image.width) * image.height);
    for (std::size_t i = 0; i < image.lightness.size(); ++i) {
        float sum = 0;
        for (int c = 0; c < channels; ++c) {
            sum += bytes[i * channels + c];
        }
        image.lightness[i] = sum / (255.0f * channels);
    }
    return image;
}

// The box of the pixels darker than `ink`; nothing when the image is blank.
struct Box
{
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

inline std::optional<Box> InkBox(const GreyImage& image, float ink = 0.9f)
{
    int left = image.width;
    int top = image.height;
    int right = -1;
    int bottom = -1;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            if (image.At(x, y) < ink) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    if (right < 0) {
        return std::nullopt;
    }
    return Box{left, top, right - left + 1, bottom - top + 1};
}

// The box of the ink less a lone mark at its edge: a band of rows (or
// columns) with ink at the top, bottom, left or right, set apart from the rest
// by rows without any, is left out while what is left out holds at most
// `share` of the ink (darkness summed over the pixels darker than `ink`). Such
// a mark (a full stop on an otherwise empty line) holds next to none of the
// ink, and whether its pixels reach `ink` depends on the scale it is drawn at
// and where it falls between pixels: kept in one picture and lost in the
// other, it would change the box's shape. Ink that reaches the edge without a
// break (the thin outline of a shape) is all kept. Nothing when the image is
// blank.
inline std::optional<Box> ContentBox(const GreyImage& image, float ink = 0.9f, double share = 0.002)
{
    std::vector<double> columns(static_cast<std::size_t>(image.width), 0.0);
    std::vector<double> rows(static_cast<std::size_t>(image.height), 0.0);
    double total = 0;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const float lightness = image.At(x, y);
            if (lightness < ink) {
                columns[static_cast<std::size_t>(x)] += 1.0 - lightness;
                rows[static_cast<std::size_t>(y)] += 1.0 - lightness;
                total += 1.0 - lightness;
            }
        }
    }
    if (total <= 0) {
        return std::nullopt;
    }
    // The first and the last index of the ink along one direction, less the
    // lone bands at either end.
    const auto span = [limit = share * total](const std::vector<double>& mass) {
        const auto inked = [&](int i) { return mass[static_cast<std::size_t>(i)] > 0; };
        int first = 0;
        int last = static_cast<int>(mass.size()) - 1;
        while (!inked(first)) {
            ++first;
        }
        while (!inked(last)) {
            --last;
        }
        // step +1 takes bands from the start, -1 from the end; the band at
        // `from` goes when more ink follows it and the whole left out stays
        // within the limit.
        double leftOut = 0;
        const auto trim = [&](int& from, int to, int step) {
            while (true) {
                double band = 0;
                int i = from;
                for (; i != to + step && inked(i); i += step) {
                    band += mass[static_cast<std::size_t>(i)];
                }
                while (i != to + step && !inked(i)) {
                    i += step;
                }
                if (i == to + step || leftOut + band > limit) {
                    return;
                }
                leftOut += band;
                from = i;
            }
        };
        trim(first, last, 1);
        trim(last, first, -1);
        return std::pair{first, last};
    };
    const auto [left, right] = span(columns);
    const auto [top, bottom] = span(rows);
    return Box{left, top, right - left + 1, bottom - top + 1};
}

// The inked part of the image averaged onto a grid x grid raster.
inline std::vector<float> Grid(const GreyImage& image, const Box& box, int grid)
{
    std::vector<float> cells(static_cast<std::size_t>(grid) * grid, 0.0f);
    std::vector<int> counts(cells.size(), 0);
    for (int y = 0; y < box.height; ++y) {
        const int row = std::min(grid - 1, y * grid / box.height);
        for (int x = 0; x < box.width; ++x) {
            const int column = std::min(grid - 1, x * grid / box.width);
            cells[static_cast<std::size_t>(row) * grid + column] += image.At(box.left + x, box.top + y);
            ++counts[static_cast<std::size_t>(row) * grid + column];
        }
    }
    for (std::size_t i = 0; i < cells.size(); ++i) {
        cells[i] = counts[i] > 0 ? cells[i] / static_cast<float>(counts[i]) : 1.0f;
    }
    return cells;
}

inline double Correlation(const std::vector<float>& a, const std::vector<float>& b)
{
    double meanA = 0;
    double meanB = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        meanA += a[i];
        meanB += b[i];
    }
    meanA /= static_cast<double>(a.size());
    meanB /= static_cast<double>(b.size());
    double ab = 0;
    double aa = 0;
    double bb = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        ab += (a[i] - meanA) * (b[i] - meanB);
        aa += (a[i] - meanA) * (a[i] - meanA);
        bb += (b[i] - meanB) * (b[i] - meanB);
    }
    // Even ink (a filled page, or one flat shape filling the inked box): alike
    // when both are about even and about as dark. (A flat shape drawn with a
    // soft edge and one drawn sharp differ by a little variance only, which
    // says nothing of their likeness.)
    const double n = static_cast<double>(a.size());
    constexpr double kEven = 1e-4;
    constexpr double kNearlyEven = 1e-3;
    if (aa / n < kEven || bb / n < kEven) {
        return aa / n < kNearlyEven && bb / n < kNearlyEven && std::abs(meanA - meanB) < 0.1 ? 1.0 : 0.0;
    }
    return ab / std::sqrt(aa * bb);
}

// How much a printed picture looks like a document's page: the best
// correlation over the four turns of the printed one, 0 when the shapes of
// their ink differ (a page cut short) or only one of them has ink; 1 for two
// blanks.
inline double Likeness(const GreyImage& printed, const GreyImage& page, int grid = 16)
{
    const auto pageBox = ContentBox(page);
    const bool printedInked = InkBox(printed).has_value();
    if (!pageBox || !printedInked) {
        return !pageBox && !printedInked ? 1.0 : 0.0;
    }
    const double pageAspect = static_cast<double>(pageBox->width) / pageBox->height;
    const auto pageGrid = Grid(page, *pageBox, grid);
    double best = 0;
    GreyImage turned = printed;
    for (int turn = 0; turn < 4; ++turn, turned = turned.Turned()) {
        const auto box = ContentBox(turned);
        const double aspect = static_cast<double>(box->width) / box->height;
        // A few pixels of rounding on either side at these resolutions.
        const double slack =
            3.0 / std::min(box->width, box->height) + 3.0 / std::min(pageBox->width, pageBox->height);
        if (std::abs(aspect / pageAspect - 1.0) > 0.08 + slack) {
            continue;
        }
        best = std::max(best, Correlation(Grid(turned, *box, grid), pageGrid));
    }
    return best;
}

} // namespace Lumetra::Testing::Likeness
