/*
 * Rewrites the markup of XPS pages and resource dictionaries before libgxps reads it. Each step
 * takes text and returns a changed copy, or nothing when it has no change to make, so a caller can
 * keep the original bytes. PreparePart handles one part: it runs the chain in PrepareMarkup, then
 * the gradient step for a printer and the mask step for a page. PrepareForGxps does this for a
 * whole package and writes a second ZIP in memory if at least one part changed. The order of the
 * steps matters, as each reads what the one before it produced.
 */
#include "Platform/Raster/GxpsPreparation.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "Platform/Raster/MemFile.h"
#include "Platform/Xml/XmlDocument.h"
#include "Platform/Xps/XpsError.h"
#include "Platform/Xps/ZipReader.h"
#include "Platform/Xps/ZipStreamWriter.h"

namespace Platform::Raster {

namespace {

// Also serves as the plain-text marker that lets markup without dashes skip the XML parser.
constexpr std::string_view kDashArray = "StrokeDashArray";

// Takes the text as one number after trimming XML white space from both ends: " 2.5 " gives 2.5,
// while "2 5", "2px" and an empty text give nothing.
std::optional<double> ParseNumber(std::string_view text)
{
    while (!text.empty() &&
           (text.front() == ' ' || text.front() == '\t' || text.front() == '\r' || text.front() == '\n')) {
        text.remove_prefix(1);
    }
    while (!text.empty() &&
           (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' || text.back() == '\n')) {
        text.remove_suffix(1);
    }
    if (text.empty()) {
        return std::nullopt;
    }
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end must be reached, or "2px" would pass as 2. from_chars also accepts "inf" and "nan",
    // which the last test turns away.
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

// to_chars writes the shortest text that reads back as the same double, whatever the locale. That
// takes at most 24 characters, so the buffer is large enough.
std::string FormatNumber(double value)
{
    char buffer[32];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof(buffer), value);
    return error == std::errc() ? std::string(buffer, end) : std::string("0");
}

// The list multiplied by the factor; nothing when an entry is not a number
// (the text then goes to libgxps unchanged).
std::optional<std::string> ScaleList(std::string_view list, double factor)
{
    std::string out;
    std::size_t position = 0;
    while (position < list.size()) {
        // Runs of spaces and commas count as one separator and come out as a single space: "2, 1"
        // times 3 gives "6 3".
        const std::size_t start = list.find_first_not_of(" \t\r\n,", position);
        if (start == std::string_view::npos) {
            break;
        }
        std::size_t end = list.find_first_of(" \t\r\n,", start);
        if (end == std::string_view::npos) {
            end = list.size();
        }
        const auto value = ParseNumber(list.substr(start, end - start));
        if (!value) {
            return std::nullopt;
        }
        if (!out.empty()) {
            out += ' ';
        }
        out += FormatNumber(*value * factor);
        position = end;
    }
    return out;
}

} // namespace

// The text search comes first because it is far cheaper than parsing. It may also hit a comment or
// a longer name, so callers must still look for the node they want. Markup that does not parse
// gives nothing and so stays unchanged.
std::optional<Xml::XmlDocument> LoadMarkupHolding(std::string_view markup, std::string_view marker)
{
    if (markup.find(marker) == std::string_view::npos) {
        return std::nullopt;
    }
    Xml::XmlDocument document;
    try {
        document.LoadXml(markup);
    } catch (const Xml::XmlException&) {
        return std::nullopt;
    }
    return document;
}

std::optional<Xml::XmlDocument> LoadPageHolding(std::string_view markup, std::string_view marker)
{
    auto document = LoadMarkupHolding(markup, marker);
    if (!document) {
        return std::nullopt;
    }
    const Xml::XmlNode page = document->DocumentElement();
    if (!page || page.LocalName() != "FixedPage") {
        return std::nullopt;
    }
    return document;
}

// XPS measures dashes and their offset in multiples of the stroke thickness; here they become
// plain lengths. Thickness 2 with dashes "3 1" and offset 1 gives "6 2" and 2. The thickness
// itself stays, so a second run over the result would scale the dashes again, to "12 4".
std::optional<std::string> ScaleStrokeDashes(std::string_view markup)
{
    const auto loaded = LoadMarkupHolding(markup, kDashArray);
    if (!loaded) {
        return std::nullopt;
    }
    Xml::XmlDocument document = *loaded;
    bool changed = false;
    for (Xml::XmlNode path : document.AsNode().SelectNodes("//*[local-name()='Path' and @StrokeDashArray]")) {
        // A missing thickness counts as 1, the XPS default, for which the dashes are already
        // right. One that is not a number leaves the path alone.
        const auto thickness = path.HasAttribute("StrokeThickness")
                                   ? ParseNumber(path.GetAttribute("StrokeThickness"))
                                   : std::optional<double>(1.0);
        // A path 0 thick draws no stroke; all-zero dashes would only make
        // cairo refuse the whole page.
        if (!thickness || *thickness == 1.0 || !(*thickness > 0)) {
            continue;
        }
        // The whole list is worked out before an attribute is set, so a bad entry never leaves a
        // path half scaled.
        const auto dashes = ScaleList(path.GetAttribute("StrokeDashArray"), *thickness);
        if (!dashes) {
            continue;
        }
        path.SetAttribute("StrokeDashArray", *dashes);
        if (path.HasAttribute("StrokeDashOffset")) {
            if (const auto offset = ParseNumber(path.GetAttribute("StrokeDashOffset"))) {
                path.SetAttribute("StrokeDashOffset", FormatNumber(*offset * *thickness));
            }
        }
        changed = true;
    }
    if (!changed) {
        return std::nullopt;
    }
    return document.GetXml();
}

// Moves the page's dictionary and the content after it into a new Canvas: a page holding
// FixedPage.Resources, A and B becomes a page holding one Canvas with Canvas.Resources, A and B.
// Nodes ahead of the dictionary stay where they are.
std::optional<std::string> ScopePageResources(std::string_view markup)
{
    const auto loaded = LoadPageHolding(markup, "FixedPage.Resources");
    if (!loaded) {
        return std::nullopt;
    }
    Xml::XmlDocument document = *loaded;
    Xml::XmlNode page = document.DocumentElement();
    const std::string ns = page.NamespaceUri();
    Xml::XmlNode resources;
    // The marker may have matched elsewhere in the text, so a direct child element in the page's
    // own namespace is required.
    for (Xml::XmlNode child = page.FirstChild(); child; child = child.NextSibling()) {
        if (child.NodeType() == Xml::XmlNodeType::Element && child.LocalName() == "FixedPage.Resources" &&
            child.NamespaceUri() == ns) {
            resources = child;
            break;
        }
    }
    if (!resources) {
        return std::nullopt;
    }
    // The new elements take the page's prefix, so "x:FixedPage" gets "x:Canvas".
    const std::string prefix = page.Prefix().empty() ? std::string() : page.Prefix() + ":";
    Xml::XmlNode canvas = document.CreateElementNS(ns, prefix + "Canvas");
    Xml::XmlNode canvasResources =
        canvas.AppendChild(document.CreateElementNS(ns, prefix + "Canvas.Resources"));
    // The loop ends because appending a node takes it out of its old parent, which brings up the
    // next first child.
    while (Xml::XmlNode child = resources.FirstChild()) {
        canvasResources.AppendChild(child);
    }
    // Everything after the dictionary is the page's content.
    while (Xml::XmlNode next = resources.NextSibling()) {
        canvas.AppendChild(next);
    }
    // Must come last: the loop above finds the content through the dictionary's place in the page.
    page.ReplaceChild(canvas, resources);
    return document.GetXml();
}

namespace {

// The markup with every change libgxps needs; nothing when it needs none.
std::optional<std::string> PrepareMarkup(std::string_view markup)
{
    // The view is pointed at the newest text after each step, so the strings it refers to have to
    // live until the function returns.
    const std::optional<std::string> curved = CurveArcs(markup);
    if (curved) {
        markup = *curved;
    }
    std::optional<std::string> inlined = InlineStaticResources(markup);
    // A step without a change inherits the result of the one before. If the arcs alone changed,
    // that text is carried through to the last return instead of being lost.
    if (!inlined) {
        inlined = curved;
    }
    if (inlined) {
        markup = *inlined;
    }
    std::optional<std::string> simulated = SimulateGlyphStyles(markup);
    if (!simulated) {
        simulated = inlined;
    }
    if (simulated) {
        markup = *simulated;
    }
    std::optional<std::string> scaled = ScaleStrokeDashes(markup);
    // Newest result first: the scoped text already contains the scaled dashes, and the scaled text
    // the earlier changes.
    if (std::optional<std::string> scoped = ScopePageResources(scaled ? std::string_view(*scaled) : markup)) {
        return scoped;
    }
    if (scaled) {
        return scaled;
    }
    return simulated;
}

} // namespace

// Judges by the extension alone, so that a caller can rule a part out before reading its bytes.
bool MayNeedPreparation(const Xps::PartUri& name)
{
    const std::string extension = name.Extension();
    return extension == "fpage" || extension == "dict" || extension == "xaml";
}

std::optional<std::string> PreparePart(const Xps::PartUri& name, std::string_view text, GxpsTarget target)
{
    if (!MayNeedPreparation(name)) {
        return std::nullopt;
    }
    // Resources are resolved first: the gradient steps rewrite the markup
    // whole, and a brush they read must be the one the page draws.
    auto prepared = PrepareMarkup(text);
    if (target == GxpsTarget::Printer) {
        if (auto stepped = StepGradients(prepared ? std::string_view(*prepared) : text)) {
            prepared = std::move(stepped);
        }
    }
    // Runs last, on the text with its gradients already stepped, and for pages but not for
    // dictionaries.
    if (name.Extension() == "fpage") {
        if (auto moved = MoveVisualMasks(prepared ? std::string_view(*prepared) : text)) {
            prepared = std::move(moved);
        }
    }
    return prepared;
}

// Returns the same package when no part changed. Otherwise the first pass keeps the changed texts
// and the second copies the other parts across.
std::shared_ptr<MemFile> PrepareForGxps(std::shared_ptr<MemFile> package, GxpsTarget target)
{
    Xps::Detail::ZipReader reader(package, Xps::ReadLimits{});
    const auto names = reader.PartNames();
    // Only markup can need a change: the search reads no font or picture.
    std::vector<std::pair<Xps::PartUri, std::string>> changed;
    for (const auto& name : names) {
        if (!MayNeedPreparation(name)) {
            continue;
        }
        const auto bytes = reader.Read(name);
        const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
        if (auto prepared = PreparePart(name, text, target)) {
            changed.emplace_back(name, std::move(*prepared));
        }
    }
    if (changed.empty()) {
        return package;
    }

    // A separate file, because the reader still takes the unchanged parts from the package while
    // this one is written.
    auto prepared = std::make_shared<MemFile>(package->Name() + " (prepared for rendering)");
    Xps::Detail::ZipStreamWriter writer(*prepared);
    // The content types first, under the item name OPC gives it (the part name
    // escapes its brackets).
    const Xps::PartUri contentTypes = Xps::PartUri::Parse("/[Content_Types].xml");
    std::vector<Xps::PartUri> ordered(names);
    // Stable, so the other parts keep their order: a, content types, b becomes content types, a,
    // b.
    std::stable_partition(ordered.begin(), ordered.end(),
                          [&](const auto& name) { return name == contentTypes; });
    auto writeItem = [&](const Xps::PartUri& name, std::span<const std::byte> bytes) {
        // Part names begin with a slash and ZIP item names do not: "/Pages/1.fpage" is stored as
        // "Pages/1.fpage".
        writer.BeginItem(name == contentTypes ? std::string("[Content_Types].xml") : name.Str().substr(1));
        writer.Write(bytes);
        writer.EndItem();
    };
    for (const auto& name : ordered) {
        const auto replacement = std::find_if(changed.begin(), changed.end(),
                                              [&](const auto& entry) { return entry.first == name; });
        if (replacement != changed.end()) {
            writeItem(name, std::as_bytes(std::span<const char>(replacement->second.data(),
                                                                replacement->second.size())));
        } else {
            const auto bytes = reader.Read(name);
            writeItem(name, *bytes);
        }
    }
    writer.Finish();
    return prepared;
}

} // namespace Platform::Raster
