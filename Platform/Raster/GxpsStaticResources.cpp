// Resource references written out where they are used, before libgxps reads a
// page.
//
// libgxps (0.3.2) resolves "{StaticResource key}" only for some brushes and
// geometries of a dictionary, and refuses the whole page when a reference
// names an entry it did not take (a VisualBrush whose visual takes its own
// brushes from the same dictionary, as chart writers make them). The page is
// therefore handed over with each reference replaced by a copy of its entry as
// a property element of the element that used it, resolved the same way, and
// without the dictionaries once nothing refers to them.

#include "Platform/Raster/GxpsPreparation.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "Platform/Xml/XmlDocument.h"

namespace Platform::Raster {

namespace {

// The key attribute's namespace, of XPS and of OpenXPS pages (the app's own
// writer writes OpenXPS).
constexpr std::string_view kKeyNamespaces[] = {
    "http://schemas.microsoft.com/xps/2005/06/resourcedictionary-key",
    "http://schemas.openxps.org/oxps/v1.0/resourcedictionary-key",
};

std::string EntryKey(const Xml::XmlNode& entry)
{
    for (const std::string_view ns : kKeyNamespaces) {
        std::string key = entry.GetAttributeNS(std::string(ns), "Key");
        if (!key.empty()) {
            return key;
        }
    }
    return {};
}
// Entries copied into entries: deeper chains are left to libgxps.
constexpr int kMostNesting = 32;
// Copies made for one page: entries that refer to each other many times over
// would otherwise multiply without bound; such a page is handed over as it is.
constexpr std::size_t kMostCopies = 20000;
// The written-out page may grow to this many times its size (plus a
// mebibyte); a page that would grow further is handed over as it is.
constexpr std::size_t kMostGrowth = 8;

using Scope = std::map<std::string, Xml::XmlNode, std::less<>>;

std::string_view Trimmed(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// The key of "{StaticResource key}"; empty for any other value.
std::string ReferencedKey(std::string_view value)
{
    value = Trimmed(value);
    constexpr std::string_view start = "{StaticResource";
    if (value.size() <= start.size() + 1 || value.substr(0, start.size()) != start || value.back() != '}') {
        return {};
    }
    return std::string(Trimmed(value.substr(start.size(), value.size() - start.size() - 1)));
}

bool IsElement(const Xml::XmlNode& node)
{
    return node && node.NodeType() == Xml::XmlNodeType::Element;
}

// "Canvas.Resources" of a Canvas, "FixedPage.Resources" of the page.
bool IsResourcesProperty(const Xml::XmlNode& owner, const Xml::XmlNode& child)
{
    return IsElement(child) && child.LocalName() == owner.LocalName() + ".Resources";
}

class Inliner
{
  public:
    explicit Inliner(Xml::XmlDocument document) : m_document(std::move(document)) {}

    // Resolves every reference below `element` through the scopes.
    void Resolve(Xml::XmlNode element, std::vector<Scope>& scopes, int nesting)
    {
        const std::size_t depth = scopes.size();
        Xml::XmlNode lastResources;
        // The children as written: the copies added below are resolved
        // where they are made.
        std::vector<Xml::XmlNode> children;
        for (Xml::XmlNode child = element.FirstChild(); child; child = child.NextSibling()) {
            children.push_back(child);
            if (IsResourcesProperty(element, child)) {
                lastResources = child;
                OpenScope(child, scopes);
            }
        }
        for (const Xml::XmlNode& attribute : element.Attributes()) {
            const std::string key = ReferencedKey(attribute.NodeValue());
            if (key.empty()) {
                continue;
            }
            const Xml::XmlNode* entry = Find(scopes, key);
            // An entry met again inside its own copy refers to itself.
            const bool circular = std::find(m_path.begin(), m_path.end(), key) != m_path.end();
            if (entry == nullptr || nesting >= kMostNesting || circular) {
                m_unresolved = true;
                continue;
            }
            if (++m_copies > kMostCopies) {
                m_overBudget = true;
                return;
            }
            const std::string prefix = element.Prefix().empty() ? std::string() : element.Prefix() + ":";
            Xml::XmlNode property =
                m_document.CreateElementNS(element.NamespaceUri(), prefix + element.LocalName() + "." +
                                                                       attribute.LocalName());
            Xml::XmlNode copy = property.AppendChild(entry->CloneNode(true));
            for (const std::string_view ns : kKeyNamespaces) {
                copy.RemoveAttributeNS(std::string(ns), "Key");
            }
            // Property elements stand before the content, after the dictionary.
            Xml::XmlNode before = lastResources ? lastResources.NextSibling() : element.FirstChild();
            if (before) {
                element.InsertBefore(property, before);
            } else {
                element.AppendChild(property);
            }
            m_removedAttributes.emplace_back(element, attribute.NodeName());
            m_path.push_back(key);
            Resolve(copy, scopes, nesting + 1);
            m_path.pop_back();
            if (m_overBudget) {
                return;
            }
        }
        for (const Xml::XmlNode& child : children) {
            if (IsResourcesProperty(element, child)) {
                m_dictionaries.push_back(child);
            } else if (IsElement(child)) {
                Resolve(child, scopes, nesting);
                if (m_overBudget) {
                    return;
                }
            }
        }
        scopes.resize(depth);
    }

    bool OverBudget() const { return m_overBudget; }

    // Takes the references out and, when every one was resolved, the
    // dictionaries; false when nothing changed.
    bool Finish()
    {
        for (auto& [element, name] : m_removedAttributes) {
            element.RemoveAttribute(name);
        }
        if (!m_unresolved) {
            for (Xml::XmlNode& dictionary : m_dictionaries) {
                if (Xml::XmlNode parent = dictionary.ParentNode()) {
                    parent.RemoveChild(dictionary);
                }
            }
        }
        return !m_removedAttributes.empty();
    }

  private:
    // The keyed entries of a local dictionary; a remote one (Source) is left
    // to libgxps, as are the references to it.
    static void OpenScope(const Xml::XmlNode& resources, std::vector<Scope>& scopes)
    {
        Scope scope;
        for (Xml::XmlNode dictionary = resources.FirstChild(); dictionary; dictionary = dictionary.NextSibling()) {
            if (!IsElement(dictionary) || dictionary.LocalName() != "ResourceDictionary") {
                continue;
            }
            for (Xml::XmlNode entry = dictionary.FirstChild(); entry; entry = entry.NextSibling()) {
                if (IsElement(entry)) {
                    const std::string key = EntryKey(entry);
                    if (!key.empty()) {
                        scope.emplace(key, entry);
                    }
                }
            }
        }
        scopes.push_back(std::move(scope));
    }

    static const Xml::XmlNode* Find(const std::vector<Scope>& scopes, const std::string& key)
    {
        for (auto scope = scopes.rbegin(); scope != scopes.rend(); ++scope) {
            if (const auto found = scope->find(key); found != scope->end()) {
                return &found->second;
            }
        }
        return nullptr;
    }

    Xml::XmlDocument m_document;
    std::vector<std::pair<Xml::XmlNode, std::string>> m_removedAttributes;
    std::vector<Xml::XmlNode> m_dictionaries;
    bool m_unresolved = false;
    // The keys whose copies are being resolved, outermost first.
    std::vector<std::string> m_path;
    std::size_t m_copies = 0;
    bool m_overBudget = false;
};

} // namespace

std::optional<std::string> InlineStaticResources(std::string_view markup)
{
    const auto loaded = LoadPageHolding(markup, "{StaticResource");
    if (!loaded) {
        return std::nullopt;
    }
    Xml::XmlDocument document = *loaded;
    Inliner inliner(document);
    std::vector<Scope> scopes;
    inliner.Resolve(document.DocumentElement(), scopes, 0);
    if (inliner.OverBudget() || !inliner.Finish()) {
        return std::nullopt;
    }
    std::string written = document.GetXml();
    if (written.size() > kMostGrowth * markup.size() + (std::size_t{1} << 20)) {
        return std::nullopt;
    }
    return written;
}

} // namespace Platform::Raster
