/*
 * Builds brushes, with their colours and gradient stops, from markup elements. ReadBrush picks the
 * brush class by element name, reads the attributes, then the children, and checks that what the
 * brush cannot do without was given. Colour profiles and images are fetched through m_resources,
 * by part names resolved with Resolve. The code relies on Bad not returning: values are
 * dereferenced right after a check that calls it.
 */
#include "Platform/Xps/MarkupReaderInternal.h"

namespace Platform::Xps::Detail {

// Reads a simple colour or a ContextColor, which names a profile part and then its numbers.
// Returns nullopt for malformed text, leaving the caller to report it with the element at hand.
std::optional<Color> Reader::ReadColor(std::string_view text)
{
    std::string_view trimmed = Markup::Trim(text);
    if (!Markup::StartsWith(trimmed, "ContextColor ")) {
        return Markup::ParseSimpleColor(trimmed);
    }
    // The prefix with its blank is 13 characters long. From "ContextColor /p.icc 1,0.5,0.2" the
    // rest is "/p.icc 1,0.5,0.2", the blank is at 6, the profile name is "/p.icc" and the list
    // holds three numbers.
    std::string_view rest = Markup::Trim(trimmed.substr(13));
    std::size_t blank = rest.find(' ');
    if (blank == std::string_view::npos) {
        return std::nullopt;
    }
    auto channels = Markup::ParseFloatList(rest.substr(blank + 1));
    if (!channels || channels->size() < 2) {
        return std::nullopt;
    }
    Color color;
    color.kind = Color::Kind::Context;
    color.channels = *channels;
    // Done last, so text with a bad number list is refused before the profile is asked for.
    color.profile = m_resources.ColorProfile(Resolve(rest.substr(0, blank)));
    return color;
}

// Reads one brush element, or refuses a name that is no brush. The scope is opened before any
// attribute is read, so the element's own mc:Ignorable already holds for its attributes.
std::shared_ptr<Brush> Reader::ReadBrush(MarkupElement* node)
{
    IgnorableScope scope(*this, node);
    std::string_view name = node->name;
    // For brushes with no attribute that needs reading of its own here.
    auto noSpecial = [](std::string_view, std::string_view) { return false; };
    if (name == "SolidColorBrush") {
        auto brush = std::make_shared<SolidColorBrush>();
        // A flag is needed because a new brush already has a colour, which cannot be told apart
        // from one that was read.
        bool haveColor = false;
        ReadAttributes(node, *brush, nullptr, [&](std::string_view attribute, std::string_view value) {
            if (attribute != "Color") {
                return false;
            }
            auto color = ReadColor(value);
            if (!color) {
                Bad(node, "malformed colour \"" + std::string(value.substr(0, 40)) + "\"");
            }
            brush->SetColor(*color);
            haveColor = true;
            return true;
        });
        if (!haveColor) {
            Bad(node, "SolidColorBrush without Color");
        }
        // SolidColorBrush takes no child element of its own, so whatever reaches the callback is
        // an error.
        ReadChildren(node, *brush,
                     [&](MarkupElement* child) { Bad(child, "unexpected element in SolidColorBrush"); });
        return brush;
    }
    if (name == "ImageBrush") {
        auto brush = std::make_shared<ImageBrush>();
        ReadAttributes(node, *brush, nullptr, [&](std::string_view attribute, std::string_view value) {
            if (attribute != "ImageSource") {
                return false;
            }
            std::string_view text = Markup::Trim(value);
            if (Markup::StartsWith(text, "{ColorConvertedBitmap")) {
                // This also ensures at least 22 characters, since the 21-character prefix alone
                // ends in "p". The subtraction of 22 below therefore cannot wrap around.
                if (text.back() != '}') {
                    Bad(node, "malformed ImageSource");
                }
                // Cuts off the 21-character prefix and the closing brace. "{ColorConvertedBitmap
                // a.png b.icc}" has 34 characters, so 12 remain, " a.png b.icc"; trimmed, the
                // blank is at 5, with the image before it and the profile after it.
                std::string_view inner = Markup::Trim(text.substr(21, text.size() - 22));
                std::size_t blank = inner.find_first_of(" \t");
                if (blank == std::string_view::npos) {
                    Bad(node, "malformed ImageSource");
                }
                brush->SetImageResource(m_resources.Image(Resolve(inner.substr(0, blank))));
                brush->SetColorProfileResource(
                    m_resources.ColorProfile(Resolve(Markup::Trim(inner.substr(blank)))));
            } else {
                brush->SetImageResource(m_resources.Image(Resolve(text)));
            }
            return true;
        });
        if (!brush->GetImageResource()) {
            Bad(node, "ImageBrush without ImageSource");
        }
        ReadChildren(node, *brush,
                     [&](MarkupElement* child) { Bad(child, "unexpected element in ImageBrush"); });
        return brush;
    }
    if (name == "VisualBrush") {
        auto brush = std::make_shared<VisualBrush>();
        ReadAttributes(node, *brush, nullptr, noSpecial);
        ReadChildren(node, *brush,
                     [&](MarkupElement* child) { Bad(child, "unexpected element in VisualBrush"); });
        return brush;
    }
    if (name == "LinearGradientBrush" || name == "RadialGradientBrush") {
        // Both gradient kinds share the reading below through the base class; their differing
        // attributes are told apart by the vocabulary table.
        std::shared_ptr<GradientBrush> brush;
        if (name == "LinearGradientBrush") {
            brush = std::make_shared<LinearGradientBrush>();
        } else {
            brush = std::make_shared<RadialGradientBrush>();
        }
        ReadAttributes(node, *brush, nullptr, noSpecial);
        ReadChildren(node, *brush, [&](MarkupElement* child) {
            // The property element must carry this brush's own name:
            // LinearGradientBrush.GradientStops is refused inside a RadialGradientBrush.
            if (child->name != std::string(name) + ".GradientStops") {
                Bad(child, "unexpected element " + std::string(child->name) + " in " + std::string(name));
            }
            ReadGradientStops(child, *brush);
        });
        return brush;
    }
    Bad(node, "unknown element " + std::string(name));
}

// Appends the stops in document order, without sorting them by offset. GradientStop has no
// vocabulary row used here, so its attributes are matched by hand and an unknown one is refused.
void Reader::ReadGradientStops(MarkupElement* node, GradientBrush& brush)
{
    IgnorableScope scope(*this, node);
    for (MarkupElement* child : Children(node)) {
        Count(child);
        if (!IsXpsElement(child, "GradientStop")) {
            Bad(child, "unexpected element " + std::string(child->name) + " in gradient stops");
        }
        GradientStop stop;
        bool haveColor = false, haveOffset = false;
        for (auto& attribute : Attributes(child, nullptr)) {
            if (attribute.name == "Color") {
                auto color = ReadColor(attribute.value);
                if (!color) {
                    Bad(child, "malformed colour");
                }
                stop.color = *color;
                haveColor = true;
            } else if (attribute.name == "Offset") {
                auto value = Markup::ParseFloat(attribute.value);
                if (!value) {
                    BadNumber(child, attribute.name, attribute.value);
                }
                stop.offset = *value;
                haveOffset = true;
            } else {
                Bad(child, "unknown attribute " + std::string(attribute.name) + " of GradientStop");
            }
        }
        // Both are required, as a missing offset would otherwise pass as whatever a new
        // GradientStop holds.
        if (!haveColor || !haveOffset) {
            Bad(child, "GradientStop without Color or Offset");
        }
        brush.GetGradientStops().push_back(stop);
    }
}

}  // namespace Platform::Xps::Detail
