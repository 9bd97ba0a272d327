#pragma once

// What a package needs before libgxps renders it.
//
// libgxps (0.3.2) takes a path's StrokeDashArray and StrokeDashOffset as
// lengths in page units, while XPS gives them in multiples of the stroke
// thickness: a dashed line of thickness 3 would come out with dashes a third
// of their length. The markup handed to libgxps therefore carries the dashes
// already multiplied by the thickness, which draws them at the length XPS
// means.
//
// libgxps also keeps the entries of a page's own resource dictionary (local or
// remote) for every later page of the package it opened, and the first entry
// of a key wins: a later page that defines the same key differently (WPF
// numbers its resources b0, b1 ... on every page) draws the earlier page's
// brush or picture. A Canvas's dictionary is dropped when its canvas ends, so
// the markup handed to libgxps holds each page's dictionary in a Canvas that
// wraps the whole page content: the same keys resolve for the same elements,
// and nothing is left behind for the next page.
//
// libgxps also ignores a glyph run's bold simulation (it draws the italic one):
// a run that asks for a simulated bold is drawn regular. Such runs are drawn
// as copies that make it (GxpsStyleSimulations.cpp).
//
// libgxps also refuses a page whose "{StaticResource key}" names an entry it
// did not take from the dictionary (a VisualBrush whose visual takes its
// brushes from the same dictionary): each reference is written out as a copy
// of its entry where it is used (GxpsStaticResources.cpp).
//
// libgxps also draws no elliptical arc as XPS means it (a circle of two arcs
// comes out empty); arcs are written out as Bezier curves (GxpsArcs.cpp).
//
// libgxps also draws the tile of a VisualBrush opacity mask at the origin of
// the masked element's space, where a clip or the edge of the surface can cut
// it away with all the masked ink; such masks are moved onto a canvas whose
// origin lies where the page shows, and a mask inside a VisualBrush's visual
// onto one whose origin lies inside the brush's viewbox. libgxps also maps a
// Viewbox that does not start at 0,0 as if its offset were not scaled with
// it; the visual is moved to a viewbox at 0,0 (GxpsVisualMasks.cpp).
//
// For a raster printer, gradients are also drawn in bands of one colour, so
// that its scan lines compress (GxpsGradientSteps.cpp).

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "Platform/Xml/XmlDocument.h"
#include "Platform/Xps/PartUri.h"

namespace Platform::Raster {

class MemFile;

// What the pages are drawn for: a screen or a PDF, or a raster printer.
enum class GxpsTarget
{
    Page,
    Printer
};

// The markup with every Path's StrokeDashArray and StrokeDashOffset multiplied
// by its StrokeThickness; nothing when no path needs it (no dashes, thickness
// 1, or markup that is not XML, which libgxps then reports itself).
std::optional<std::string> ScaleStrokeDashes(std::string_view markup);

// The markup as a document when it holds `marker` (a cheap test before
// parsing) and is XML; nothing otherwise (libgxps then reports bad markup
// itself).
std::optional<Xml::XmlDocument> LoadMarkupHolding(std::string_view markup, std::string_view marker);
// The same, only for page markup (a FixedPage root).
std::optional<Xml::XmlDocument> LoadPageHolding(std::string_view markup, std::string_view marker);

// The page markup with its FixedPage.Resources moved into a Canvas that holds
// everything the page drew; nothing when the page has no dictionary of its
// own (or the markup is not XML, which libgxps then reports itself).
std::optional<std::string> ScopePageResources(std::string_view markup);

// The markup with every glyph run that asks for a bold (or bold italic)
// simulation replaced by a canvas of copies of the run that grow its outline
// by 1% of the em size on every side (the copies keep an italic simulation,
// which libgxps draws). Nothing when no run asks for one (or the markup is not
// XML).
std::optional<std::string> SimulateGlyphStyles(std::string_view markup);

// The page markup with every "{StaticResource key}" of its local dictionaries
// replaced by a property element holding a copy of the entry (itself
// resolved), and the dictionaries left out when nothing refers to them any
// more; nothing when the page has no reference it can resolve, the markup is
// not a FixedPage, or the copies would make it more than eight times larger.
std::optional<std::string> InlineStaticResources(std::string_view markup);

// The markup with every arc segment (of Data, Clip and Figures attributes,
// and ArcSegment elements) replaced by the Bezier curves that follow it, at
// most a quarter turn each; nothing when there is no arc (or the markup is
// not XML).
std::optional<std::string> CurveArcs(std::string_view markup);

// The page markup with every element masked by a VisualBrush wrapped in a
// canvas that carries the mask, its origin in the middle of the area the
// clips leave visible (inside a VisualBrush's visual: the brush's viewbox),
// and the visual of every VisualBrush with an absolute viewbox that does not
// start at 0,0 moved so that it does; nothing when nothing changes (or the
// markup is not a FixedPage).
std::optional<std::string> MoveVisualMasks(std::string_view markup);

// The markup with the stops of every gradient whose stops are sRGB colours
// (and that interpolates in sRGB) replaced by bands of one colour, edge to
// edge, as few as keep the band's colour within 0.9 of a level of the smooth
// gradient's everywhere over any background. The gradient filling the page's
// first element, when it is a path with a gradient of its own, is composed
// over the white paper into opaque bands. Nothing when no gradient changes
// (or the markup is not XML).
std::optional<std::string> StepGradients(std::string_view markup);

// Whether the part is markup that PreparePart may change (pages, resource
// dictionaries).
bool MayNeedPreparation(const Xps::PartUri& name);
// The part as libgxps must read it (the changes PrepareForGxps makes to each
// markup part); nothing when it needs no change. For a printer, gradients are
// also stepped (StepGradients).
std::optional<std::string> PreparePart(const Xps::PartUri& name, std::string_view text,
                                       GxpsTarget target = GxpsTarget::Page);

// The package as libgxps must read it: the same file when no part needs a
// change; otherwise a new memory file with every part whole, the style
// simulations and the dashes of every markup part drawn as XPS means them,
// every page's dictionary kept to its page and its VisualBrush masks moved.
// Throws XpsError (the reader's code for a damaged package).
std::shared_ptr<MemFile> PrepareForGxps(std::shared_ptr<MemFile> package, GxpsTarget target = GxpsTarget::Page);

} // namespace Platform::Raster
