/*
 * Reads resource dictionaries, either inline in a page or canvas or as the root of a remote part.
 * ReadResources picks between a remote dictionary and local entries, and both local entries and
 * remote parts end in ReadDictionaryEntries. That method reads entries in document order and gives
 * each the length of its lookup chain, which NoteLookup gathers in m_lookupDepth while the entry's
 * value is being read.
 */
#include "Platform/Xps/MarkupReaderInternal.h"

#include <utility>

namespace Platform::Xps::Detail {

void Reader::ReadResources(MarkupElement* property, DictionaryHolder& holder)
{
    IgnorableScope scope(*this, property);
    auto children = Children(property);
    if (children.size() != 1 || !IsXpsElement(children[0], "ResourceDictionary")) {
        Bad(property, "resources must hold one ResourceDictionary");
    }
    MarkupElement* node = children[0];
    Count(node);
    IgnorableScope inner(*this, node);
    std::optional<std::string> source;
    for (auto& attribute : Attributes(node, nullptr)) {
        if (attribute.name == "Source") {
            source = std::string(attribute.value);
        } else {
            Bad(node, "unknown attribute " + std::string(attribute.name) + " of ResourceDictionary");
        }
    }
    if (source) {
        // Source and inline entries exclude each other, so even one child here is an error.
        if (!Children(node).empty()) {
            Bad(node, "a ResourceDictionary with Source holds no entries");
        }
        holder.SetResource(m_resources.RemoteDictionary(Resolve(*source)));
        return;
    }
    holder.SetLocal(ReadDictionaryEntries(node));
}

void Reader::NoteLookup(std::string_view key)
{
    // Searches from the innermost dictionary outward and stops at the first match, so an inner key
    // shadows an outer one of the same name.
    for (auto scope = m_keyDepths.rbegin(); scope != m_keyDepths.rend(); ++scope) {
        if (auto found = scope->find(key); found != scope->end()) {
            m_lookupDepth = std::max(m_lookupDepth, found->second);
            return;
        }
    }
}

std::shared_ptr<Dictionary> Reader::ReadDictionaryEntries(MarkupElement* node)
{
    auto dictionary = std::make_shared<Dictionary>();
    // An entry sees the entries before it; the element holding the dictionary
    // (its KeyScope) drops them when it ends.
    m_keyDepths.emplace_back();
    for (MarkupElement* child : Children(node)) {
        Count(child);
        IgnorableScope scope(*this, child);
        std::optional<std::string> key;
        // The key is an attribute of the entry; read it without consuming the others.
        MarkupAttribute* keyAttribute = nullptr;
        for (MarkupAttribute& attribute : m_tree.Attributes(*child)) {
            if (IsKeyNamespace(attribute.ns) && attribute.name == "Key") {
                key = std::string(attribute.value);
            }
        }
        if (!key || key->empty()) {
            Bad(child, "resource without a key");
        }
        // Entries are read with the key attribute hidden from the element readers.
        for (MarkupAttribute& attribute : m_tree.Attributes(*child)) {
            if (IsKeyNamespace(attribute.ns)) {
                keyAttribute = &attribute;
            }
        }
        // The key test above has passed, so at least one attribute matched and the pointer is set.
        keyAttribute->hidden = true;
        // Entries can nest through a canvas with its own resources, so the outer entry's depth is
        // saved and restored around this one.
        const std::uint64_t outerDepth = std::exchange(m_lookupDepth, 0);
        auto value = ReadObjectElement(child);
        // An entry without lookups has depth 1. If B uses A, B gets 2, and C using both gets
        // max(1, 2) + 1 = 3.
        const std::uint64_t depth = m_lookupDepth + 1;
        m_lookupDepth = outerDepth;
        if (depth > m_limits.maxLookupDepth) {
            Bad(child, "resource lookups chained deeper than " + std::to_string(m_limits.maxLookupDepth) +
                           " (at resource \"" + *key + "\")");
        }
        // Recorded only after the value is read, so an entry never finds itself. Any nested canvas
        // has dropped its own levels by now, so back() is this dictionary again.
        m_keyDepths.back()[*key] = depth;
        if (dictionary->Find(*key)) {
            Fail(Codes::XPS_E_INVALID_RESOURCE_KEY,
                 "part " + m_part.Str() + ": resource key \"" + *key + "\" repeated");
        }
        dictionary->Append(*key, value);
    }
    return dictionary;
}

std::shared_ptr<Dictionary> Reader::ReadDictionaryPart(MarkupElement* root)
{
    if (!IsXpsElement(root, "ResourceDictionary")) {
        Bad(root, "the part does not hold a ResourceDictionary");
    }
    IgnorableScope scope(*this, root);
    for (auto& attribute : Attributes(root, nullptr)) {
        Bad(root, "unexpected attribute " + std::string(attribute.name) + " of a remote ResourceDictionary");
    }
    return ReadDictionaryEntries(root);
}

}  // namespace Platform::Xps::Detail
