// Bold simulations of glyph runs, drawn as libgxps can draw them.
//
// libgxps (0.3.2) draws a Glyphs element's "ItalicSimulation" (the glyphs
// sheared) but ignores "BoldSimulation" and "BoldItalicSimulation": a run that
// asks for a simulated bold face (a header in the bold style of a family whose
// regular face is embedded) comes out regular, and a bold italic one neither
// bold nor italic. Each such run is therefore replaced by a canvas that takes
// over what the run had in its own space (transform, clip, opacity, opacity
// mask, name, link), holding nine copies of the run: one in place and eight
// moved by 1% of the em size in the eight directions, which grows the outline
// by that much on every side. A bold italic run's copies keep the italic
// simulation, which libgxps draws. A solid fill's alpha moves to the canvas,
// so that the copies overlap opaque and the whole shows the colour's own
// transparency once.

#include <array>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Raster/GxpsPreparation.h"
#include "Platform/Xml/XmlDocument.h"
#include "Platform/Xps/MarkupText.h"

namespace Platform::Raster {

namespace {

namespace Markup = Xps::Markup;
using Xps::Matrix;

constexpr std::string_view kStyleSimulations = "StyleSimulations";
// Of the em size, on each side of the outline.
constexpr double kBoldGrowth = 0.01;

// What the canvas takes over from the run, in this order: the transform first,
// as libgxps applies a clip in the space made by the attributes before it.
constexpr std::array<std::string_view, 6> kCanvasAttributes = {
    "RenderTransform", "Clip", "Opacity", "OpacityMask", "Name", "FixedPage.NavigateUri"};
constexpr std::array<std::string_view, 3> kCanvasProperties = {"RenderTransform", "Clip", "OpacityMask"};

// What a run's copies ask of libgxps: nothing, or the italic it draws;
// nothing when the run needs no copies.
std::optional<std::string_view> CopiesSimulation(std::string_view text)
{
    text = Markup::Trim(text);
    if (text == "BoldSimulation") {
        return std::string_view();
    }
    if (text == "BoldItalicSimulation") {
        return std::string_view("ItalicSimulation");
    }
    return std::nullopt;
}

bool IsOneOf(std::string_view name, const auto& names)
{
    for (std::string_view candidate : names) {
        if (name == candidate) {
            return true;
        }
    }
    return false;
}

// The prefix a new element in the run's namespace is written with.
std::string PrefixOf(const Xml::XmlNode& element)
{
    return element.Prefix().empty() ? std::string() : element.Prefix() + ":";
}

void CopyAttribute(const Xml::XmlNode& attribute, Xml::XmlNode& to)
{
    if (attribute.NamespaceUri().empty()) {
        to.SetAttribute(attribute.NodeName(), attribute.NodeValue());
    } else {
        to.SetAttributeNS(attribute.NamespaceUri(), attribute.NodeName(), attribute.NodeValue());
    }
}

// Replaces one run by its canvas of copies; false when the run is left as it
// is (a number the markup does not hold as one).
bool Simulate(Xml::XmlDocument& document, Xml::XmlNode glyphs, std::string_view copiesSimulation)
{
    const auto emSize = Markup::ParseFloat(glyphs.GetAttribute("FontRenderingEmSize"));
    if (!emSize) {
        return false;
    }
    const std::string ns = glyphs.NamespaceUri();
    const std::string prefix = PrefixOf(glyphs);
    const std::string own = glyphs.LocalName() + ".";

    Xml::XmlNode canvas = document.CreateElementNS(ns, prefix + "Canvas");
    for (std::string_view name : kCanvasAttributes) {
        if (glyphs.HasAttribute(name)) {
            canvas.SetAttribute(name, glyphs.GetAttribute(name));
        }
    }

    // A solid fill given as a colour: its alpha goes to the canvas when
    // copies overlap.
    std::optional<std::string> opaqueFill;
    if (glyphs.HasAttribute("Fill")) {
        if (auto colour = Markup::ParseSimpleColor(glyphs.GetAttribute("Fill"))) {
            double alpha = 1.0;
            if (colour->kind == Xps::Color::Kind::Srgb) {
                alpha = colour->alpha / 255.0;
                colour->alpha = 255;
            } else if (colour->kind == Xps::Color::Kind::ScRgb) {
                alpha = colour->scA;
                colour->scA = 1;
            }
            if (alpha < 1.0) {
                double opacity = 1.0;
                if (canvas.HasAttribute("Opacity")) {
                    opacity = Markup::ParseFloat(canvas.GetAttribute("Opacity")).value_or(1.0f);
                }
                canvas.SetAttribute("Opacity", Markup::FormatFloat(static_cast<float>(opacity * alpha)));
                opaqueFill = Markup::FormatColor(*colour);
            }
        }
    }

    // The run's own property elements that the canvas takes over, renamed.
    std::vector<Xml::XmlNode> moved;
    for (Xml::XmlNode child = glyphs.FirstChild(); child; child = child.NextSibling()) {
        if (child.NodeType() != Xml::XmlNodeType::Element || child.LocalName().rfind(own, 0) != 0) {
            continue;
        }
        const std::string property = child.LocalName().substr(own.size());
        if (!IsOneOf(property, kCanvasProperties)) {
            continue;
        }
        Xml::XmlNode renamed =
            document.CreateElementNS(child.NamespaceUri(), PrefixOf(child) + "Canvas." + property);
        while (Xml::XmlNode content = child.FirstChild()) {
            renamed.AppendChild(content);
        }
        canvas.AppendChild(renamed);
        moved.push_back(child);
    }
    for (Xml::XmlNode child : moved) {
        glyphs.RemoveChild(child);
    }

    // The copies: each with its own transform first, then the run's other
    // attributes and its remaining property elements (the fill).
    const double r = kBoldGrowth * *emSize;
    const double d = r * std::numbers::sqrt2 / 2;
    const std::array<std::pair<double, double>, 9> offsets = {
        {{0, 0}, {r, 0}, {-r, 0}, {0, r}, {0, -r}, {d, d}, {-d, d}, {d, -d}, {-d, -d}}};
    for (const auto& [dx, dy] : offsets) {
        Xml::XmlNode copy = document.CreateElementNS(ns, glyphs.NodeName());
        if (dx != 0 || dy != 0) {
            copy.SetAttribute(
                "RenderTransform",
                Markup::FormatMatrix(Matrix{1, 0, 0, 1, static_cast<float>(dx), static_cast<float>(dy)}));
        }
        for (Xml::XmlNode attribute : glyphs.Attributes()) {
            const std::string name = attribute.NodeName();
            if (name == kStyleSimulations ||
                (attribute.NamespaceUri().empty() && IsOneOf(name, kCanvasAttributes))) {
                continue;
            }
            if (name.rfind("xmlns", 0) == 0) {
                continue;
            }
            CopyAttribute(attribute, copy);
        }
        if (opaqueFill) {
            copy.SetAttribute("Fill", *opaqueFill);
        }
        if (!copiesSimulation.empty()) {
            copy.SetAttribute(kStyleSimulations, copiesSimulation);
        }
        for (Xml::XmlNode child = glyphs.FirstChild(); child; child = child.NextSibling()) {
            copy.AppendChild(child.CloneNode(true));
        }
        canvas.AppendChild(copy);
    }
    glyphs.ParentNode().ReplaceChild(canvas, glyphs);
    return true;
}

} // namespace

std::optional<std::string> SimulateGlyphStyles(std::string_view markup)
{
    auto loaded = LoadMarkupHolding(markup, kStyleSimulations);
    if (!loaded) {
        return std::nullopt;
    }
    Xml::XmlDocument document = *loaded;
    bool changed = false;
    for (Xml::XmlNode glyphs :
         document.AsNode().SelectNodes("//*[local-name()='Glyphs' and @StyleSimulations]")) {
        const auto copies = CopiesSimulation(glyphs.GetAttribute(kStyleSimulations));
        if (copies && Simulate(document, glyphs, *copies)) {
            changed = true;
        }
    }
    if (!changed) {
        return std::nullopt;
    }
    return document.GetXml();
}

} // namespace Platform::Raster
