/*
 * Turns the bytes of a page or dictionary part into the object model. The free functions at the
 * end parse the bytes into a MarkupTree, put a Reader over it and return what it builds. ReadPage
 * takes the root's attributes first, then its children in document order, handing visuals to
 * ReadVisual. Malformed markup leaves through Bad, which does not return.
 */
#include "Platform/Xps/MarkupReader.h"

#include "Platform/Xps/MarkupReaderInternal.h"

namespace Platform::Xps::Detail {

// The namespace is checked first, so a foreign element with a known local name is refused. Names
// not matched here go on to ReadBrush, which refuses what is no brush.
std::shared_ptr<Object> Reader::ReadObjectElement(MarkupElement* node)
{
    if (!IsXpsNamespace(node->ns)) {
        Bad(node, "unknown element " + std::string(node->name));
    }
    std::string_view name = node->name;
    if (name == "Canvas" || name == "Path" || name == "Glyphs") {
        return ReadVisual(node);
    }
    if (name == "PathGeometry") {
        return ReadPathGeometry(node);
    }
    if (name == "MatrixTransform") {
        return ReadMatrixTransform(node);
    }
    return ReadBrush(node);
}

std::shared_ptr<Page> Reader::ReadPage(MarkupElement* root)
{
    if (!IsXpsElement(root, "FixedPage")) {
        Bad(root, "the page part does not hold a FixedPage");
    }
    // Both scopes last until the method returns, so prefixes the root declares ignorable hold for
    // its attributes and children.
    IgnorableScope scope(*this, root);
    KeyScope keys(*this);
    auto page = std::make_shared<Page>(Page::EmptyTag{});
    page->SetPartName(m_part);
    std::optional<float> width, height;
    ReadAttributes(root, *page, nullptr, [&](std::string_view name, std::string_view value) {
        if (name != "Width" && name != "Height") {
            return false;
        }
        auto number = Markup::ParseFloat(value);
        if (!number) {
            BadNumber(root, name, value);
        }
        (name == "Width" ? width : height) = *number;
        return true;
    });
    if (!width || !height) {
        Bad(root, "FixedPage without Width or Height");
    }
    try {
        page->SetPageDimensions(Size{*width, *height});
    } catch (const XpsError& error) {
        // Puts the part name in front of the message and keeps the error code.
        Fail(error.Code(), "part " + m_part.Str() + ": " + error.what());
    }
    ReadChildren(root, *page, [&](MarkupElement* child) {
        if (child->name == "FixedPage.Resources") {
            // Refuses a second dictionary as well as one after a visual.
            if (!page->GetVisuals().empty() || page->GetDictionary()) {
                Bad(child, "FixedPage.Resources must come first");
            }
            DictionaryHolder holder(*page);
            ReadResources(child, holder);
            if (auto local = holder.Local()) {
                // Detached first, so the dictionary is not held by holder and page at once.
                holder.SetLocal(nullptr);
                page->SetDictionaryLocal(local);
            } else {
                page->SetDictionaryResource(holder.Resource());
            }
            return;
        }
        page->GetVisuals().Append(ReadVisual(child));
    });
    return page;
}

std::shared_ptr<Page> ReadPageMarkup(const Bytes& bytes, const PartUri& part, ResourceSource& resources,
                                     const ReadLimits& limits)
{
    auto tree = MarkupTree::Parse(bytes, part);
    Reader reader(*tree, part, resources, limits);
    return reader.ReadPage(tree->Root());
}

std::shared_ptr<Dictionary> ReadDictionaryMarkup(const Bytes& bytes, const PartUri& part,
                                                 ResourceSource& resources, const ReadLimits& limits)
{
    auto tree = MarkupTree::Parse(bytes, part);
    Reader reader(*tree, part, resources, limits);
    return reader.ReadDictionaryPart(tree->Root());
}

}  // namespace Platform::Xps::Detail
