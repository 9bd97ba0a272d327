/*
 * Turns a page or a resource dictionary into one string of XPS markup by walking its objects and
 * appending to a single buffer. Each property slot is first reduced to attribute text or to an
 * object for a nested property element, because attributes must be finished before the start tag
 * closes. A stack of the dictionaries visible at the current point decides whether a resource key
 * can be written or the object behind it must be written out. The entry points at the end create a
 * writer, run one write call and move the text out.
 */
#include "Platform/Xps/MarkupWriter.h"

#include "Platform/Diagnostics/PlatformLog.h"
#include "Platform/Xps/MarkupText.h"
#include "Platform/Xps/PathData.h"
#include "Platform/Xps/XpsNames.h"

namespace Platform::Xps::Detail {

namespace {

using Markup::AppendEscaped;
using Markup::FormatFloat;

// Property elements nest at most this deep; deeper only through a cycle of lookups.
constexpr int kMaxPropertyDepth = 512;

// Null marks a type that has no element of its own; WriteObject checks for it before using the
// name. The names are string literals, so the pointer stays valid while nested objects are
// written.
const char* ElementName(ObjectType type)
{
    switch (type) {
    case ObjectType::Canvas: return "Canvas";
    case ObjectType::Glyphs: return "Glyphs";
    case ObjectType::Path: return "Path";
    case ObjectType::MatrixTransform: return "MatrixTransform";
    case ObjectType::Geometry: return "PathGeometry";
    case ObjectType::SolidColorBrush: return "SolidColorBrush";
    case ObjectType::ImageBrush: return "ImageBrush";
    case ObjectType::LinearGradientBrush: return "LinearGradientBrush";
    case ObjectType::RadialGradientBrush: return "RadialGradientBrush";
    case ObjectType::VisualBrush: return "VisualBrush";
    default: return nullptr;
    }
}

// Used both as an attribute name and as the part after the dot in a property element, such as
// Path.Fill. A new Slot needs a case here, since the empty fallback gives no usable name in either
// place.
const char* SlotName(Slot slot)
{
    switch (slot) {
    case Slot::RenderTransform: return "RenderTransform";
    case Slot::Clip: return "Clip";
    case Slot::OpacityMask: return "OpacityMask";
    case Slot::Data: return "Data";
    case Slot::Fill: return "Fill";
    case Slot::Stroke: return "Stroke";
    case Slot::Transform: return "Transform";
    case Slot::Visual: return "Visual";
    }
    return "";
}

// Holds the part and the namer by reference, so both must outlive the writer. Scope and depth
// belong to one walk over one part.
class Writer
{
public:
    Writer(const PartUri& part, DocumentType type, ResourceNamer& namer, std::string out = {})
        : m_part(part)
        , m_names(Names::For(type))
        , m_namer(namer)
        , m_out(std::move(out))
    {
    }

    // Moves the buffer out, so this has to be the last call on the writer.
    std::string TakeOutput() { return std::move(m_out); }

    void WritePage(const Page& page)
    {
        m_out += "<FixedPage xmlns=\"";
        m_out += m_names.markup;
        m_out += "\" xmlns:x=\"";
        m_out += m_names.resourceKey;
        m_out += "\"";
        Attribute("Width", FormatFloat(page.GetPageDimensions().width));
        Attribute("Height", FormatFloat(page.GetPageDimensions().height));
        PlainAttributes(page);
        m_out += '>';
        // Resources adds one scope frame or none, so the stack is cut back to a remembered size
        // instead of popped. The frame stays in place while the visuals are written, which lets
        // them refer to the page's dictionary.
        std::size_t frames = m_scope.size();
        Resources("FixedPage", page.GetDictionaryLocal(), page.GetDictionaryResource());
        for (const auto& visual : page.GetVisuals()) {
            WriteObject(*visual, nullptr);
        }
        m_scope.resize(frames);
        m_out += "</FixedPage>";
    }

    // The scope is empty at this point, so an entry can refer by key only to earlier entries of
    // this same dictionary. A key that its owner resolves to some other object is replaced by that
    // object.
    void WriteRemoteDictionary(const Dictionary& dictionary)
    {
        m_out += "<ResourceDictionary xmlns=\"";
        m_out += m_names.markup;
        m_out += "\" xmlns:x=\"";
        m_out += m_names.resourceKey;
        m_out += "\">";
        Entries(dictionary);
        m_out += "</ResourceDictionary>";
    }

private:
    // One dictionary in scope. Entries at index limit and beyond count as not yet defined. The
    // pointer does not own the dictionary, which must stay alive while the frame is on the stack.
    struct Frame
    {
        const Dictionary* dictionary;
        std::size_t limit;
    };

    // Only the value is escaped; the name goes out unchanged and must already be valid markup. The
    // leading space lets calls follow one another directly after the element name.
    void Attribute(std::string_view name, std::string_view value)
    {
        m_out += ' ';
        m_out += name;
        m_out += "=\"";
        AppendEscaped(m_out, value);
        m_out += '"';
    }

    void PlainAttributes(const Object& object)
    {
        for (const auto& [name, value] : object.Attributes()) {
            // A leading brace would be read as the start of a markup extension, and an empty pair
            // of braces in front switches that off: the text {a} is written as {}{a}.
            if (name == "UnicodeString" && !value.empty() && value.front() == '{') {
                Attribute(name, std::string("{}").append(value));
            } else {
                Attribute(name, value);
            }
        }
    }

    // Searches from the innermost dictionary outwards, as a reader of the markup would, so an
    // inner entry hides an outer one with the same key. Null means that the key cannot be seen
    // from the point now being written.
    std::shared_ptr<Object> ResolveInScope(const std::string& key) const
    {
        for (auto frame = m_scope.rbegin(); frame != m_scope.rend(); ++frame) {
            if (auto found = frame->dictionary->FindBefore(key, frame->limit)) {
                return found;
            }
        }
        return nullptr;
    }

    // When a dictionary is written, exactly one frame is left on the scope stack, and the caller
    // removes it once the content that may use it is done. With both kinds present the remote one
    // is written and the local one is ignored.
    void Resources(std::string_view owner, const std::shared_ptr<Dictionary>& local,
                   const std::shared_ptr<RemoteDictionaryResource>& remote)
    {
        if (!local && !remote) {
            return;
        }
        m_out += '<';
        m_out += owner;
        m_out += ".Resources><ResourceDictionary";
        if (remote) {
            Attribute("Source", m_namer.Reference(remote, m_part));
            m_out += "/>";
            // A remote dictionary is complete before this part refers to it, so its full size is
            // the limit and every entry is visible at once.
            m_scope.push_back(Frame{remote->GetDictionary().get(), remote->GetDictionary()->size()});
        } else {
            m_out += '>';
            Entries(*local);
            m_out += "</ResourceDictionary>";
        }
        m_out += "</";
        m_out += owner;
        m_out += ".Resources>";
    }

    // Writes a dictionary's entries; each sees only the entries before it.
    // Leaves the dictionary in scope for what follows.
    void Entries(const Dictionary& dictionary)
    {
        m_scope.push_back(Frame{&dictionary, 0});
        // Kept as an index because writing an entry can push further frames, and a reallocation of
        // the vector would leave a reference dangling.
        std::size_t frame = m_scope.size() - 1;
        for (std::size_t i = 0; i < dictionary.size(); ++i) {
            // Hides the entry itself and those after it: while entry 2 is written, only 0 and 1
            // can be referred to by key.
            m_scope[frame].limit = i;
            WriteObject(*dictionary.ValueAt(i), &dictionary.KeyAt(i));
        }
        m_scope[frame].limit = dictionary.size();
    }

    // What a slot turns into: an attribute text, or an object written as a
    // property element.
    struct SlotForm
    {
        // With both members empty the slot is left out. The element pointer does not own its
        // object, which is held by the slot or by m_keepAlive.
        std::string attribute;
        const Object* element = nullptr;
    };

    // Chooses how a slot is written. An object set directly wins over a key; a key is compared
    // with what is in scope; the object that remains is shortened to attribute text if it can be,
    // and otherwise returned as an element.
    SlotForm FormOf(const Object& owner, const Object::SlotValue& value)
    {
        const Object* object = value.local.get();
        std::shared_ptr<Object> keep;
        if (!object && value.key) {
            keep = owner.LookupTarget(value);
            auto here = ResolveInScope(*value.key);
            // Compares object identity, not content: the key is kept only if the owner's own
            // lookup and a lookup at this point of the markup arrive at the same object. The same
            // key redefined in a nearer dictionary fails this test.
            if (keep && here == keep) {
                return SlotForm{"{StaticResource " + *value.key + "}", nullptr};
            }
            if (!keep) {
                Platform::PlatformLog("Xps::WritePageMarkup", "part " + m_part.Str() + ": resource key \"" + *value.key +
                                                                  "\" names nothing; written as it is");
                // A key that cannot be resolved does not stop the page; the reference is kept and
                // the log entry is the only sign of it.
                return SlotForm{"{StaticResource " + *value.key + "}", nullptr};
            }
            object = keep.get();  // the key names something else here: write what it stood for
            // The caller uses the raw pointer after this function has returned, when the local
            // shared pointer is gone, so the writer holds a reference of its own.
            m_keepAlive.push_back(keep);
        }
        if (!object) {
            return {};
        }
        // The abbreviated (attribute) forms that XPS markup allows for these objects.
        if (object->Attributes().empty() && object->Slots().empty()) {
            // An attribute has room for the bare value only. An object with further attributes or
            // slots skips this switch, since they would be lost in the short form.
            switch (object->Type()) {
            case ObjectType::MatrixTransform:
                return SlotForm{Markup::FormatMatrix(static_cast<const MatrixTransform*>(object)->GetMatrix()), nullptr};
            case ObjectType::Geometry:
                // The flag is true here because there is no element to carry a FillRule attribute;
                // TypedAttributes passes false and writes that attribute itself. Without a result,
                // the geometry falls through and becomes an element.
                if (value.slot == Slot::Data || value.slot == Slot::Clip) {
                    if (auto text = Markup::FormatAbbreviatedFigures(*static_cast<const Geometry*>(object), true)) {
                        return SlotForm{*text, nullptr};
                    }
                }
                break;
            case ObjectType::SolidColorBrush:
                if (value.slot == Slot::Fill || value.slot == Slot::Stroke) {
                    return SlotForm{ColorText(static_cast<const SolidColorBrush*>(object)->GetColor()), nullptr};
                }
                break;
            default:
                break;
            }
        }
        return SlotForm{{}, object};
    }

    std::string ColorText(const Color& color)
    {
        // A context colour refers to its profile by URI, so the namer is asked for it. That
        // request also tells the package writer that this part needs the profile, so it should be
        // made only for colours that are really written.
        if (color.kind == Color::Kind::Context && color.profile) {
            return Markup::FormatColor(color, m_namer.Reference(color.profile, m_part));
        }
        return Markup::FormatColor(color);
    }

    // Writes one object with everything below it. The key is given for dictionary entries and null
    // elsewhere. The scope stack has the same size on return as on entry, which callers rely on
    // when they write siblings.
    void WriteObject(const Object& object, const std::string* key)
    {
        const char* name = ElementName(object.Type());
        if (name == nullptr) {
            Fail(Codes::E_UNEXPECTED_, "part " + m_part.Str() + ": an object that has no markup");
        }
        m_out += '<';
        m_out += name;
        if (key) {
            // The x prefix is declared on the root element by WritePage or WriteRemoteDictionary.
            Attribute("x:Key", *key);
        }
        TypedAttributes(object);
        PlainAttributes(object);
        // Slots that need an element wait here until the start tag is closed, because more
        // attributes may still follow them.
        std::vector<std::pair<Slot, const Object*>> elements;
        // RenderTransform first, the other slots in the order they were set: a
        // Clip or OpacityMask lies in the space the transform makes, and
        // readers such as libgxps apply the attributes in the order written.
        auto slot = [&](const Object::SlotValue& value) {
            SlotForm form = FormOf(object, value);
            // An empty attribute text is dropped, so a slot that holds neither an object nor a key
            // leaves no trace in the markup.
            if (form.element) {
                elements.emplace_back(value.slot, form.element);
            } else if (!form.attribute.empty()) {
                Attribute(SlotName(value.slot), form.attribute);
            }
        };
        for (const auto& value : object.Slots()) {
            if (value.slot == Slot::RenderTransform) {
                slot(value);
            }
        }
        for (const auto& value : object.Slots()) {
            if (value.slot != Slot::RenderTransform) {
                slot(value);
            }
        }
        // The content is written in place after a '>'; an element left without
        // content is closed as "/>" instead.
        m_out += '>';
        // Taken right after the '>' so that an unchanged size later proves that no content was
        // written.
        std::size_t contentStart = m_out.size();
        std::size_t frames = m_scope.size();
        // Content: resources first, then property elements, then children.
        if (object.Type() == ObjectType::Canvas) {
            const auto& canvas = static_cast<const Canvas&>(object);
            // The canvas's own properties do not see its own dictionary; they
            // are written aside, with the outer scope, and placed after it.
            std::string properties;
            // The swap leaves m_out empty, so the nested calls append to a fresh buffer; the
            // second swap restores the main text and leaves the properties in the local string.
            std::swap(properties, m_out);
            std::vector<Frame> outer = m_scope;
            PropertyElements(name, elements);
            std::swap(properties, m_out);
            m_scope = outer;
            // From here on the canvas's dictionary is in scope, and its children are written while
            // it still is.
            Resources("Canvas", canvas.GetDictionaryLocal(), canvas.GetDictionaryResource());
            m_out += properties;
            for (const auto& visual : canvas.GetVisuals()) {
                WriteObject(*visual, nullptr);
            }
        } else {
            PropertyElements(name, elements);
            // The cast covers linear and radial gradients together, as both keep their stops in
            // the common base.
            if (auto* gradient = dynamic_cast<const GradientBrush*>(&object)) {
                GradientStops(name, *gradient);
            } else if (object.Type() == ObjectType::Geometry) {
                Figures(static_cast<const Geometry&>(object));
            }
        }
        m_scope.resize(frames);
        if (m_out.size() == contentStart) {
            // The last character is still the '>' of the start tag. It is overwritten with a slash
            // and a new '>' is added, which avoids having to know in advance whether there will be
            // content.
            m_out.back() = '/';
            m_out += '>';
        } else {
            m_out += "</";
            m_out += name;
            m_out += '>';
        }
    }

    void PropertyElements(const char* owner, const std::vector<std::pair<Slot, const Object*>>& elements)
    {
        for (const auto& [slot, value] : elements) {
            // Counts property elements that are open inside one another; 512 are accepted and the
            // 513th fails. Without the limit, an object whose key leads back to itself would be
            // written out again and again until the stack overflowed.
            if (++m_depth > kMaxPropertyDepth) {
                Fail(Codes::XPS_E_VISUAL_CIRCULAR_REF, "part " + m_part.Str() + ": objects nested too deeply");
            }
            m_out += '<';
            m_out += owner;
            m_out += '.';
            m_out += SlotName(slot);
            m_out += '>';
            WriteObject(*value, nullptr);
            m_out += "</";
            m_out += owner;
            m_out += '.';
            m_out += SlotName(slot);
            m_out += '>';
            --m_depth;
        }
    }

    // Writes the values that objects keep in typed members and not in their plain attribute list.
    // Types handled by the default case have none to write here.
    void TypedAttributes(const Object& object)
    {
        switch (object.Type()) {
        case ObjectType::Glyphs: {
            const auto& glyphs = static_cast<const Glyphs&>(object);
            if (glyphs.GetFontResource()) {
                std::string uri = m_namer.Reference(glyphs.GetFontResource(), m_part);
                // Face 0 is the default face; its fragment is left out.
                if (glyphs.GetFontFaceIndex() > 0) {
                    // Face 2 of a collection, for example, gives the font's reference followed by
                    // #2.
                    uri += "#" + std::to_string(glyphs.GetFontFaceIndex());
                }
                Attribute("FontUri", uri);
            }
            break;
        }
        case ObjectType::Path: {
            const auto& dashes = static_cast<const Path&>(object).GetStrokeDashes();
            if (!dashes.empty()) {
                // Flattens the dashes into alternating lengths and gaps: a dash of 2 with gap 1,
                // then 4 with gap 1, becomes 2 1 4 1. The count is therefore even.
                std::vector<float> values;
                for (const auto& dash : dashes.Items()) {
                    values.push_back(dash.length);
                    values.push_back(dash.gap);
                }
                Attribute("StrokeDashArray", Markup::FormatFloatList(values, ' '));
            }
            break;
        }
        case ObjectType::Geometry: {
            const auto& geometry = static_cast<const Geometry&>(object);
            // EvenOdd is the default in XPS markup, so only the other rule is written.
            if (geometry.GetFillRule() == FillRule::NonZero) {
                Attribute("FillRule", "NonZero");
            }
            // No result means that the short syntax cannot express the figures, and Figures then
            // writes them as child elements.
            if (auto figures = Markup::FormatAbbreviatedFigures(geometry, false); figures && !figures->empty()) {
                Attribute("Figures", *figures);
            }
            break;
        }
        case ObjectType::MatrixTransform:
            Attribute("Matrix", Markup::FormatMatrix(static_cast<const MatrixTransform&>(object).GetMatrix()));
            break;
        case ObjectType::SolidColorBrush:
            Attribute("Color", ColorText(static_cast<const SolidColorBrush&>(object).GetColor()));
            break;
        case ObjectType::ImageBrush: {
            const auto& brush = static_cast<const ImageBrush&>(object);
            std::string image = m_namer.Reference(brush.GetImageResource(), m_part);
            if (brush.GetColorProfileResource()) {
                // With a colour profile, both references go into one markup extension, the image
                // first and the profile second.
                image = "{ColorConvertedBitmap " + image + " " + m_namer.Reference(brush.GetColorProfileResource(), m_part) + "}";
            }
            Attribute("ImageSource", image);
            break;
        }
        default:
            break;
        }
    }

    void GradientStops(const char* owner, const GradientBrush& brush)
    {
        // The wrapper is written even for a brush without stops.
        m_out += '<';
        m_out += owner;
        m_out += ".GradientStops>";
        for (const auto& stop : brush.GetGradientStops()) {
            m_out += "<GradientStop";
            Attribute("Color", ColorText(stop.color));
            Attribute("Offset", FormatFloat(stop.offset));
            m_out += "/>";
        }
        m_out += "</";
        m_out += owner;
        m_out += ".GradientStops>";
    }

    // Figures the abbreviated syntax cannot carry (unfilled figures, unstroked
    // segments) are written as PathFigure elements.
    void Figures(const Geometry& geometry)
    {
        // Must ask with the same flag as TypedAttributes; if the two tests differed, the figures
        // could be written twice or not at all.
        if (Markup::FormatAbbreviatedFigures(geometry, false)) {
            return;  // written as the Figures attribute
        }
        for (const auto& figure : geometry.GetFigures()) {
            m_out += "<PathFigure";
            Point start = figure->GetStartPoint();
            Attribute("StartPoint", FormatFloat(start.x) + "," + FormatFloat(start.y));
            if (figure->GetIsClosed()) {
                Attribute("IsClosed", "true");
            }
            if (!figure->GetIsFilled()) {
                Attribute("IsFilled", "false");
            }
            m_out += '>';
            // Types and strokes run in parallel, one entry per segment, while the data is a flat
            // list of floats. The offset has to advance by each segment's own count to stay in
            // step.
            const auto& types = figure->GetSegmentTypes();
            const auto& data = figure->GetSegmentData();
            const auto& strokes = figure->GetSegmentStrokes();
            std::size_t offset = 0;
            for (std::size_t i = 0; i < types.size();) {
                SegmentType type = types[i];
                bool stroked = strokes[i];
                // Whatever is not a line or one of the two Bezier kinds is treated as an arc, so a
                // new segment type would need its own branch before this one. An arc's floats are
                // read as end point x and y, size x and y, then the rotation angle.
                if (type != SegmentType::Line && type != SegmentType::Bezier && type != SegmentType::QuadraticBezier) {
                    const float* d = data.data() + offset;
                    bool large = type == SegmentType::ArcLargeClockwise || type == SegmentType::ArcLargeCounterClockwise;
                    bool clockwise = type == SegmentType::ArcLargeClockwise || type == SegmentType::ArcSmallClockwise;
                    m_out += "<ArcSegment";
                    Attribute("Point", FormatFloat(d[0]) + "," + FormatFloat(d[1]));
                    Attribute("Size", FormatFloat(d[2]) + "," + FormatFloat(d[3]));
                    Attribute("RotationAngle", FormatFloat(d[4]));
                    Attribute("IsLargeArc", large ? "true" : "false");
                    Attribute("SweepDirection", clockwise ? "Clockwise" : "Counterclockwise");
                    if (!stroked) {
                        Attribute("IsStroked", "false");
                    }
                    m_out += "/>";
                    offset += SegmentDataCount(type);
                    ++i;
                    continue;
                }
                std::vector<float> points;
                // Joins neighbouring segments of equal type and stroke into one element. Two
                // stroked lines followed by an unstroked one give two PolyLineSegment elements,
                // the second with IsStroked set to false. The first pass always matches, so the
                // outer loop moves on.
                while (i < types.size() && types[i] == type && strokes[i] == stroked) {
                    std::size_t count = SegmentDataCount(type);
                    points.insert(points.end(), data.begin() + static_cast<std::ptrdiff_t>(offset),
                                  data.begin() + static_cast<std::ptrdiff_t>(offset + count));
                    offset += count;
                    ++i;
                }
                const char* element = type == SegmentType::Line ? "PolyLineSegment"
                                      : type == SegmentType::Bezier ? "PolyBezierSegment"
                                                                    : "PolyQuadraticBezierSegment";
                std::string text;
                for (std::size_t p = 0; p + 1 < points.size(); p += 2) {
                    if (!text.empty()) {
                        text += ' ';
                    }
                    text += FormatFloat(points[p]) + "," + FormatFloat(points[p + 1]);
                }
                m_out += '<';
                m_out += element;
                Attribute("Points", text);
                if (!stroked) {
                    Attribute("IsStroked", "false");
                }
                m_out += "/>";
            }
            m_out += "</PathFigure>";
        }
    }

    const PartUri& m_part;
    const Names::DocumentTypeNames& m_names;
    ResourceNamer& m_namer;
    std::string m_out;
    // Innermost dictionary last. Code that pushes a frame leaves its removal to the enclosing
    // element.
    std::vector<Frame> m_scope;
    // Objects found by key and written in place; they are held until the writer is destroyed.
    std::vector<std::shared_ptr<Object>> m_keepAlive;
    int m_depth = 0;
};

}  // namespace

std::string WritePageMarkup(const Page& page, DocumentType type, ResourceNamer& namer)
{
    // The explicit fourth argument selects the other overload, which does the work.
    return WritePageMarkup(page, type, namer, std::string());
}

std::string WritePageMarkup(const Page& page, DocumentType type, ResourceNamer& namer, std::string out)
{
    // Moving the string keeps the storage that the caller reserved, and the page is appended
    // behind the text already in it.
    Writer writer(page.GetPartName(), type, namer, std::move(out));
    writer.WritePage(page);
    return writer.TakeOutput();
}

std::string WriteDictionaryMarkup(const Dictionary& dictionary, const PartUri& part, DocumentType type, ResourceNamer& namer)
{
    Writer writer(part, type, namer);
    writer.WriteRemoteDictionary(dictionary);
    return writer.TakeOutput();
}

}  // namespace Platform::Xps::Detail
