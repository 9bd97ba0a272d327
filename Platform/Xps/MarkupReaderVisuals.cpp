/*
 * Builds the visual tree: ReadVisual dispatches on the element name, and ReadCanvas calls it again
 * for each child visual. Canvas, Path and Glyphs share one pattern: open an IgnorableScope, read
 * the attributes, then the children. Each passes callbacks to ReadAttributes and ReadChildren for
 * what the shared vocabulary does not cover, and a callback that returns false leaves the
 * attribute to the general rules.
 */
#include "Platform/Xps/MarkupReaderInternal.h"

namespace Platform::Xps::Detail {

std::shared_ptr<Visual> Reader::ReadVisual(MarkupElement* node)
{
    std::string_view name = node->name;
    if (!IsXpsNamespace(node->ns)) {
        Bad(node, "unknown element " + std::string(name));
    }
    // The count runs over the reader's whole life, nested canvases included, and is separate from
    // the element count.
    if (++m_visuals > m_limits.maxVisualsPerPage) {
        Bad(node, "more than " + std::to_string(m_limits.maxVisualsPerPage) + " visuals");
    }
    if (name == "Canvas") {
        return ReadCanvas(node);
    }
    if (name == "Path") {
        return ReadPath(node);
    }
    if (name == "Glyphs") {
        return ReadGlyphs(node);
    }
    Bad(node, "unknown element " + std::string(name));
}

std::shared_ptr<Canvas> Reader::ReadCanvas(MarkupElement* node)
{
    IgnorableScope scope(*this, node);
    // Must be open before the children are read: it drops the key level that Canvas.Resources
    // pushes, also when an exception leaves this method.
    KeyScope keys(*this);
    auto canvas = std::make_shared<Canvas>();
    ReadAttributes(node, *canvas, nullptr, [](std::string_view, std::string_view) { return false; });
    ReadChildren(node, *canvas, [&](MarkupElement* child) {
        if (child->name == "Canvas.Resources") {
            // Visuals may look up these keys, so the dictionary has to be known before the first
            // one. The second test refuses a repeated Canvas.Resources.
            if (!canvas->GetVisuals().empty() || canvas->GetDictionary()) {
                Bad(child, "Canvas.Resources must come first");
            }
            DictionaryHolder holder(*canvas);
            ReadResources(child, holder);
            // The holder is only temporary; it lets go of a local dictionary before the canvas
            // takes it.
            if (holder.Local()) {
                auto local = holder.Local();
                holder.SetLocal(nullptr);
                canvas->SetDictionaryLocal(local);
            } else {
                canvas->SetDictionaryResource(holder.Resource());
            }
            return;
        }
        canvas->GetVisuals().Append(ReadVisual(child));
    });
    return canvas;
}

std::shared_ptr<Path> Reader::ReadPath(MarkupElement* node)
{
    IgnorableScope scope(*this, node);
    auto path = std::make_shared<Path>();
    ReadAttributes(node, *path, nullptr, [&](std::string_view name, std::string_view value) {
        if (name != "StrokeDashArray") {
            return false;
        }
        auto values = Markup::ParseFloatList(value);
        if (!values) {
            BadNumber(node, name, value);
        }
        std::vector<float> list = *values;
        if (list.size() % 2 == 1) {
            // Copies from the untouched values, since a vector must not insert its own range. "1 2
            // 3" becomes 1 2 3 1 2 3, giving the dashes (1,2), (3,1), (2,3).
            list.insert(list.end(), values->begin(), values->end());  // an odd list repeats
        }
        for (std::size_t i = 0; i + 1 < list.size(); i += 2) {
            path->GetStrokeDashes().Append(Dash{list[i], list[i + 1]});
        }
        return true;
    });
    ReadChildren(node, *path, [&](MarkupElement* child) {
        Bad(child, "unexpected element " + std::string(child->name) + " in Path");
    });
    return path;
}

std::shared_ptr<Glyphs> Reader::ReadGlyphs(MarkupElement* node)
{
    IgnorableScope scope(*this, node);
    auto glyphs = std::make_shared<Glyphs>();
    ReadAttributes(node, *glyphs, nullptr, [&](std::string_view name, std::string_view value) {
        if (name == "FontUri") {
            std::string_view text = Markup::Trim(value);
            std::size_t hash = text.find('#');
            if (hash != std::string_view::npos) {
                auto face = Markup::ParseFloat(text.substr(hash + 1));
                // The range test runs before the casts, which keeps them defined, and 32767 is the
                // most an int16 holds. "#2" passes, "#1.5" fails the whole-number test.
                if (!face || *face < 0 || *face > 32767 ||
                    *face != static_cast<float>(static_cast<int>(*face))) {
                    Fail(Codes::XPS_E_INVALID_FONT_URI,
                         "part " + m_part.Str() + ": bad font face in \"" + std::string(value) + "\"");
                }
                glyphs->SetFontFaceIndex(static_cast<std::int16_t>(*face));
            }
            // Without a '#', hash is npos and substr yields the whole text.
            glyphs->SetFontResource(FontOf(text.substr(0, hash)));
            return true;
        }
        if (name == "UnicodeString") {
            // A leading "{}" escapes text that starts with a brace: "{}{abc" is stored as "{abc".
            glyphs->SetAttribute("UnicodeString", Markup::StartsWith(value, "{}") ? value.substr(2) : value);
            return true;
        }
        return false;
    });
    // Attributes come in any order, so this can be tested only after all of them are read.
    if (!glyphs->GetFontResource()) {
        Bad(node, "Glyphs without FontUri");
    }
    ReadChildren(node, *glyphs, [&](MarkupElement* child) {
        Bad(child, "unexpected element " + std::string(child->name) + " in Glyphs");
    });
    return glyphs;
}

}  // namespace Platform::Xps::Detail
