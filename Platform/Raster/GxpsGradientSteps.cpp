// Gradients drawn in steps for a raster printer.
//
// cairo draws a gradient smoothly: each colour channel takes its next level
// wherever its own value rounds over, so a gradient between two close colours
// changes one channel here, another there, and a scan line across it breaks
// into a run for every step of every channel. Printer raster compresses runs
// of equal pixels; a page turned onto its paper draws a page-tall gradient
// along every scan line, and those lines hardly compress at all.
//
// For the printer each gradient is drawn as bands of one colour, as raster
// devices draw it: between two stops as many bands as the largest change of a
// channel in levels, each band the colour of the gradient at its middle (so no
// pixel is more than half a level from the smooth colour before rounding), all
// channels changing together at the band edges. Two stops at the same offset
// make each edge. Brushes that interpolate in scRGB, or whose stops are not
// plain sRGB colours, are left as they are.
//
// A translucent gradient must stay within a level over whatever lies beneath
// it, which takes a band for about every two levels of its colour over black.
// The gradient that fills the page's first element lies over the paper alone:
// it is composed over white (the raster page is white before anything is
// drawn, and composing first is the same at any opacity or opacity mask), so
// its bands are opaque and as few as the colour the paper shows needs.

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Raster/GxpsPreparation.h"
#include "Platform/Xml/XmlDocument.h"
#include "Platform/Xps/MarkupText.h"

namespace Platform::Raster {

namespace {

namespace Markup = Xps::Markup;

constexpr std::string_view kGradientStop = "GradientStop";

struct Stop
{
    double offset = 0;
    Xps::Color colour;
};

Xps::Color Between(const Xps::Color& a, const Xps::Color& b, double t)
{
    auto mix = [t](std::uint8_t x, std::uint8_t y) {
        return static_cast<std::uint8_t>(std::lround(x + (static_cast<double>(y) - x) * t));
    };
    Xps::Color c;
    c.alpha = mix(a.alpha, b.alpha);
    c.red = mix(a.red, b.red);
    c.green = mix(a.green, b.green);
    c.blue = mix(a.blue, b.blue);
    return c;
}

// The stops of one GradientStops element, in offset order; nothing when a
// stop is not an sRGB colour with a number for its offset.
std::optional<std::vector<Stop>> ReadStops(const Xml::XmlNode& stops)
{
    std::vector<Stop> read;
    for (Xml::XmlNode child = stops.FirstChild(); child; child = child.NextSibling()) {
        if (child.NodeType() != Xml::XmlNodeType::Element) {
            continue;
        }
        if (child.LocalName() != kGradientStop) {
            return std::nullopt;
        }
        const auto offset = Markup::ParseFloat(child.GetAttribute("Offset"));
        const auto colour = Markup::ParseSimpleColor(child.GetAttribute("Color"));
        if (!offset || !std::isfinite(*offset) || !colour || colour->kind != Xps::Color::Kind::Srgb) {
            return std::nullopt;
        }
        read.push_back({*offset, *colour});
    }
    std::stable_sort(read.begin(), read.end(), [](const Stop& a, const Stop& b) { return a.offset < b.offset; });
    return read;
}

// The curves a band must follow, in levels at a point t of the segment from
// a to b (t from 0 to 1): the alpha, and each colour channel as it shows over
// black and over white. cairo interpolates the colour and the alpha apart and
// then lays the colour over what lies beneath, so whatever the background is
// the pixel lies between the two; a band kept within tolerance of both is
// within it over anything.
constexpr int kCurves = 7;

std::array<double, kCurves> Curves(const Xps::Color& a, const Xps::Color& b, double t)
{
    auto at = [t](double x, double y) { return x + (y - x) * t; };
    const double alpha = at(a.alpha, b.alpha);
    const std::array<double, 3> colour = {at(a.red, b.red), at(a.green, b.green), at(a.blue, b.blue)};
    std::array<double, kCurves> curves{};
    curves[0] = alpha;
    for (int c = 0; c < 3; ++c) {
        curves[1 + 2 * c] = colour[c] * alpha / 255.0;
        curves[2 + 2 * c] = 255.0 + (colour[c] - 255.0) * alpha / 255.0;
    }
    return curves;
}

// Points of a segment the bands are checked at, and where their edges lie.
constexpr int kSamples = 4096;
// How far a band's own colour (its stop rounded to whole levels) may lie from
// the smooth gradient anywhere on it, in levels: below one, so that the
// pixels cairo rounds lie at most one level from today's.
constexpr double kTolerance = 0.9;
// An opaque band over the paper is drawn in its own whole levels: it may lie
// up to just under one and a half levels from the smooth colour, which cairo
// rounds to at most one level from it.
constexpr double kPaperTolerance = 1.0;

// The banded stops between each pair of neighbours: each band as wide as it
// can be while its colour stays within the tolerance of the smooth gradient.
// A gradient over the paper is composed over white: its bands are opaque and
// follow only the curves over white.
std::vector<Stop> Banded(const std::vector<Stop>& stops, bool overPaper)
{
    constexpr std::array<int, 3> kOverWhite = {2, 4, 6};
    std::vector<Stop> banded;
    for (std::size_t i = 0; i + 1 < stops.size(); ++i) {
        const Stop& a = stops[i];
        const Stop& b = stops[i + 1];
        if (!(b.offset > a.offset)) {
            continue;  // a hard edge: the bands on either side make it
        }
        std::vector<std::array<double, kCurves>> samples(kSamples + 1);
        for (int k = 0; k <= kSamples; ++k) {
            samples[k] = Curves(a.colour, b.colour, static_cast<double>(k) / kSamples);
        }
        // The band's colour: the gradient's at its middle; over the paper the
        // opaque colour in the middle of what the paper shows on the band.
        auto colourAt = [&](int from, int to, const std::array<double, kCurves>& low,
                            const std::array<double, kCurves>& high) {
            if (!overPaper) {
                return Between(a.colour, b.colour, (from + to) / (2.0 * kSamples));
            }
            auto level = [&](int curve) {
                return static_cast<std::uint8_t>(
                    std::lround(std::clamp((low[curve] + high[curve]) / 2, 0.0, 255.0)));
            };
            Xps::Color opaque;
            opaque.red = level(kOverWhite[0]);
            opaque.green = level(kOverWhite[1]);
            opaque.blue = level(kOverWhite[2]);
            return opaque;
        };
        // Whether the band's colour lies within the tolerance of every curve's
        // lowest and highest value on the band.
        auto fits = [&](const Xps::Color& colour, const std::array<double, kCurves>& low,
                        const std::array<double, kCurves>& high) {
            const auto own = Curves(colour, colour, 0);
            for (int c = 0; c < kCurves; ++c) {
                if (overPaper && c != kOverWhite[0] && c != kOverWhite[1] && c != kOverWhite[2]) {
                    continue;
                }
                const double tolerance = overPaper ? kPaperTolerance : kTolerance;
                if (high[c] - own[c] > tolerance || own[c] - low[c] > tolerance) {
                    return false;
                }
            }
            return true;
        };
        const double length = b.offset - a.offset;
        int from = 0;
        while (from < kSamples) {
            std::array<double, kCurves> low = samples[from];
            std::array<double, kCurves> high = samples[from];
            int to = from + 1;
            Xps::Color colour;
            for (int next = from + 1; next <= kSamples; ++next) {
                auto nextLow = low;
                auto nextHigh = high;
                for (int c = 0; c < kCurves; ++c) {
                    nextLow[c] = std::min(low[c], samples[next][c]);
                    nextHigh[c] = std::max(high[c], samples[next][c]);
                }
                const Xps::Color candidate = colourAt(from, next, nextLow, nextHigh);
                if (next > from + 1 && !fits(candidate, nextLow, nextHigh)) {
                    break;
                }
                low = nextLow;
                high = nextHigh;
                colour = candidate;
                to = next;
            }
            banded.push_back({a.offset + length * from / kSamples, colour});
            banded.push_back({to == kSamples ? b.offset : a.offset + length * to / kSamples, colour});
            from = to;
        }
    }
    return banded;
}

// The gradient brush that fills the first element a page draws, when that is
// a path filled by a gradient of its own (in its Path.Fill, or a key of the
// page's dictionary that nothing else names): it lies over the paper alone.
// Null otherwise.
Xml::XmlNode BrushOverPaper(const Xml::XmlDocument& document, std::string_view markup)
{
    const Xml::XmlNode page = document.DocumentElement();
    if (!page || page.LocalName() != "FixedPage") {
        return {};
    }
    Xml::XmlNode resources;
    Xml::XmlNode first;
    for (Xml::XmlNode child = page.FirstChild(); child; child = child.NextSibling()) {
        if (child.NodeType() != Xml::XmlNodeType::Element) {
            continue;
        }
        if (child.LocalName() == "FixedPage.Resources") {
            resources = child;
            continue;
        }
        first = child;
        break;
    }
    if (!first || first.LocalName() != "Path") {
        return {};
    }
    auto isGradient = [](const Xml::XmlNode& node) {
        return node && node.NodeType() == Xml::XmlNodeType::Element &&
               (node.LocalName() == "LinearGradientBrush" || node.LocalName() == "RadialGradientBrush");
    };
    if (!first.HasAttribute("Fill")) {
        for (Xml::XmlNode child = first.FirstChild(); child; child = child.NextSibling()) {
            if (child.NodeType() == Xml::XmlNodeType::Element && child.LocalName() == "Path.Fill") {
                Xml::XmlNode brush = child.FirstChild();
                while (brush && brush.NodeType() != Xml::XmlNodeType::Element) {
                    brush = brush.NextSibling();
                }
                return isGradient(brush) ? brush : Xml::XmlNode();
            }
        }
        return {};
    }
    // "{StaticResource key}", the key named nowhere else on the page.
    const std::string fillText = first.GetAttribute("Fill");
    const std::string_view fill = Markup::Trim(fillText);
    constexpr std::string_view kReference = "{StaticResource ";
    if (!resources || !Markup::StartsWith(fill, kReference) || fill.back() != '}') {
        return {};
    }
    const std::string key(Markup::Trim(fill.substr(kReference.size(), fill.size() - kReference.size() - 1)));
    const std::string reference = std::string(kReference) + key + "}";
    std::size_t uses = 0;
    for (std::size_t at = markup.find(reference); at != std::string_view::npos; at = markup.find(reference, at + 1)) {
        ++uses;
    }
    if (uses != 1 || fill != reference) {
        return {};
    }
    for (Xml::XmlNode dictionary = resources.FirstChild(); dictionary; dictionary = dictionary.NextSibling()) {
        if (dictionary.NodeType() != Xml::XmlNodeType::Element || dictionary.LocalName() != "ResourceDictionary") {
            continue;
        }
        for (Xml::XmlNode entry = dictionary.FirstChild(); entry; entry = entry.NextSibling()) {
            if (isGradient(entry) && entry.HasAttribute("x:Key") && entry.GetAttribute("x:Key") == key) {
                return entry;
            }
        }
    }
    return {};
}

}  // namespace

std::optional<std::string> StepGradients(std::string_view markup)
{
    auto loaded = LoadMarkupHolding(markup, kGradientStop);
    if (!loaded) {
        return std::nullopt;
    }
    Xml::XmlDocument document = *loaded;
    const Xml::XmlNode overPaper = BrushOverPaper(document, markup);
    bool changed = false;
    for (Xml::XmlNode stops : document.AsNode().SelectNodes("//*[*[local-name()='GradientStop']]")) {
        const Xml::XmlNode brush = stops.ParentNode();
        if (!brush || Markup::Trim(brush.GetAttribute("ColorInterpolationMode")) == "ScRgbLinearInterpolation") {
            continue;
        }
        const auto read = ReadStops(stops);
        if (!read || read->size() < 2) {
            continue;
        }
        const std::vector<Stop> banded = Banded(*read, overPaper && brush == overPaper);
        if (banded.empty()) {
            continue;
        }
        // New stops written like the first one (its namespace and prefix).
        Xml::XmlNode first = stops.FirstChild();
        while (first.NodeType() != Xml::XmlNodeType::Element) {
            first = first.NextSibling();
        }
        const std::string ns = first.NamespaceUri();
        const std::string name = first.NodeName();
        while (Xml::XmlNode child = stops.FirstChild()) {
            stops.RemoveChild(child);
        }
        for (const Stop& stop : banded) {
            Xml::XmlNode element = document.CreateElementNS(ns, name);
            element.SetAttribute("Color", Markup::FormatColor(stop.colour));
            element.SetAttribute("Offset", Markup::FormatFloat(static_cast<float>(stop.offset)));
            stops.AppendChild(element);
        }
        changed = true;
    }
    if (!changed) {
        return std::nullopt;
    }
    return document.GetXml();
}

}  // namespace Platform::Raster
