#include <pugixml.hpp>

#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "Platform/Xml/XmlSafety.h"
#include "Platform/Xps/ByteRuns.h"
#include "Platform/Xps/MarkupTree.h"
#include "Platform/Xps/XpsNames.h"

namespace Platform::Xps::Detail {

namespace {

constexpr bool IsLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}
constexpr bool IsNameChar(char c)
{
    return IsLetter(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

// Bytes that stand for themselves in an attribute value: printable ASCII
// but for quotes, '<' and '&', and the white space characters.
constexpr auto kPlainValueByte = [] {
    std::array<bool, 256> table{};
    for (int c = 0x20; c < 0x80; ++c) {
        table[static_cast<std::size_t>(c)] = c != '"' && c != '\'' && c != '<' && c != '&';
    }
    table['\t'] = table['\n'] = table['\r'] = true;
    return table;
}();
constexpr auto kNameByte = [] {
    std::array<bool, 256> table{};
    for (int c = 0; c < 0x80; ++c) {
        table[static_cast<std::size_t>(c)] = IsNameChar(static_cast<char>(c));
    }
    return table;
}();

// pugixml reads more than XML allows (undefined entities left as text, a '<'
// in an attribute value, repeated attributes, text or a second element after
// the document element, "--" in comments …), and reads neither DOCTYPEs nor
// other encodings the way libxml2 does. It is given only texts in the plain
// form checked below, on which both parsers read the same elements and
// values; any other text goes to the full parser, which accepts or refuses it.
// The check is conservative: a text outside the plain form is not wrong, only
// read the slow way.
class PlainMarkupCheck
{
public:
    // Deeper markup is left to the full parser, which enforces the depth bound;
    // no real page comes near.
    static constexpr std::size_t MaxDepth = Platform::Xml::MaxNestingDepth / 2;
    // Names: far below libxml2's bound of 50,000 bytes for one name and of
    // 10 MB for all distinct names of a text.
    static constexpr std::size_t MaxNameBytes = 1'000;
    static constexpr std::size_t MaxAllNameBytes = 8'000'000;
    // Text, comments and attribute values: libxml2's bound without its "huge"
    // option, on the raw text (which is never shorter than what it reads as).
    static constexpr std::size_t MaxRunBytes = Platform::Xml::MaxTextNodeBytes;
    // Attributes of one element, xmlns declarations included: the tree built
    // from the text compares them pairwise for repeats. Far below the markup
    // bound (MaxAttributesPerElement of XmlSafety.h).
    static constexpr std::size_t MaxAttributesPerElement = 32;

    explicit PlainMarkupCheck(std::string_view text) : m_text(text) {}

    // Counted by Run, for the tree to hold them without growing.
    std::size_t Elements() const { return m_elements; }
    std::size_t Attributes() const { return m_attributes; }

    bool Run()
    {
        if (m_text.substr(0, 3) == "\xEF\xBB\xBF") {
            m_at = 3;
        }
        if (m_text.substr(m_at, 5) == "<?xml" && !Declaration()) {
            return false;
        }
        bool root = false;
        while (m_at < m_text.size()) {
            char c = m_text[m_at];
            if (IsSpace(c)) {
                ++m_at;
            } else if (Starts("<!--")) {
                if (!Comment()) {
                    return false;
                }
            } else if (c == '<' && !root) {
                if (!Element()) {
                    return false;
                }
                root = true;
            } else {
                return false; // text, a second element, a DOCTYPE, a processing instruction
            }
        }
        return root;
    }

private:
    static bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
    static bool IsXmlChar(std::uint32_t c)
    {
        return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
               (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
    }

    bool Starts(std::string_view prefix) const { return m_text.compare(m_at, prefix.size(), prefix) == 0; }
    char Peek(std::size_t ahead = 0) const
    {
        return m_at + ahead < m_text.size() ? m_text[m_at + ahead] : '\0';
    }
    void SkipSpace()
    {
        while (m_at < m_text.size() && IsSpace(m_text[m_at])) {
            ++m_at;
        }
    }

    // One character of text: printable ASCII, tab, line feed, carriage return,
    // or a well-formed UTF-8 sequence of an XML character.
    bool Character()
    {
        const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(Peek(k)); };
        const unsigned char lead = byte(0);
        if ((lead >= 0x20 && lead < 0x80) || lead == '\t' || lead == '\n' || lead == '\r') {
            ++m_at;
            return m_at <= m_text.size();
        }
        std::size_t length = 0;
        std::uint32_t code = 0;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            code = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            code = lead & 0x0F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            code = lead & 0x07;
        } else {
            return false;
        }
        for (std::size_t k = 1; k < length; ++k) {
            if ((byte(k) & 0xC0) != 0x80) {
                return false;
            }
            code = (code << 6) | (byte(k) & 0x3F);
        }
        static constexpr std::uint32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < smallest[length] || !IsXmlChar(code)) {
            return false;
        }
        m_at += length;
        return true;
    }

    // "&name;" of the five predefined entities or a character reference to an
    // XML character.
    bool Reference()
    {
        std::size_t end = m_text.find(';', m_at);
        if (end == std::string_view::npos || end - m_at > 10) {
            return false;
        }
        std::string_view name = m_text.substr(m_at + 1, end - m_at - 1);
        m_at = end + 1;
        if (name == "amp" || name == "lt" || name == "gt" || name == "quot" || name == "apos") {
            return true;
        }
        if (name.size() < 2 || name[0] != '#') {
            return false;
        }
        const bool hex = name[1] == 'x';
        std::string_view digits = name.substr(hex ? 2 : 1);
        if (digits.empty()) {
            return false;
        }
        std::uint32_t code = 0;
        for (char c : digits) {
            int digit = (c >= '0' && c <= '9')        ? c - '0'
                        : hex && c >= 'a' && c <= 'f' ? c - 'a' + 10
                        : hex && c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                      : -1;
            if (digit < 0) {
                return false;
            }
            code = code * (hex ? 16 : 10) + static_cast<std::uint32_t>(digit);
        }
        return IsXmlChar(code);
    }

    // A name without namespace or with one prefix, in ASCII.
    bool Name(std::string_view& name)
    {
        const std::size_t start = m_at;
        bool colon = false;
        if (!IsLetter(Peek())) {
            return false;
        }
        while (true) {
            while (m_at < m_text.size() && kNameByte[static_cast<unsigned char>(m_text[m_at])]) {
                ++m_at;
            }
            if (colon || Peek() != ':' || !IsLetter(Peek(1))) {
                break;
            }
            colon = true;
            m_at += 2;
        }
        name = m_text.substr(start, m_at - start);
        m_allNameBytes += name.size();
        return name.size() <= MaxNameBytes && m_allNameBytes <= MaxAllNameBytes;
    }

    // At "<!--": the comment, without "--" inside and not ending in "-".
    bool Comment()
    {
        m_at += 4;
        std::size_t end = m_text.find("--", m_at);
        if (end == std::string_view::npos || Peek(end - m_at + 2) != '>' || end - m_at > MaxRunBytes) {
            return false;
        }
        while (m_at < end) {
            if (!Character()) {
                return false;
            }
        }
        m_at = end + 3;
        return true;
    }

    // A quoted value: characters and references, no '<'.
    bool Quoted(std::string_view& value)
    {
        const char quote = Peek();
        if (quote != '"' && quote != '\'') {
            return false;
        }
        const std::size_t start = ++m_at;
        while (true) {
            // Attribute values are long runs of printable ASCII (glyph indices,
            // path data), skipped in blocks; a white space character a byte at
            // a time.
            while (true) {
                m_at += PrintableSpanWithout<'"', '\'', '<', '&'>(m_text.substr(m_at));
                if (m_at < m_text.size() && kPlainValueByte[static_cast<unsigned char>(m_text[m_at])]) {
                    ++m_at;
                    continue;
                }
                break;
            }
            if (m_at >= m_text.size()) {
                return false;
            }
            const char c = m_text[m_at];
            if (c == quote) {
                break;
            }
            if (c == '<' || (c == '&' ? !Reference() : !Character())) {
                return false;
            }
        }
        if (m_at - start > MaxRunBytes) {
            return false;
        }
        value = m_text.substr(start, m_at - start);
        ++m_at;
        return true;
    }

    // "<?xml version="1.0" encoding="UTF-8" standalone="yes"?>", the last two
    // optional.
    bool Declaration()
    {
        m_at += 5;
        std::string_view value;
        const auto pseudoAttribute = [&](std::string_view name) {
            std::size_t before = m_at;
            SkipSpace();
            if (m_at == before || !Starts(name)) {
                m_at = before;
                return false;
            }
            m_at += name.size();
            SkipSpace();
            if (Peek() != '=') {
                return false;
            }
            ++m_at;
            SkipSpace();
            return Quoted(value);
        };
        if (!pseudoAttribute("version") || value != "1.0") {
            return false;
        }
        if (pseudoAttribute("encoding")) {
            if (value != "UTF-8" && value != "utf-8" && value != "Utf-8") {
                return false;
            }
        } else if (!Starts("?>") && !IsSpace(Peek())) {
            return false;
        }
        if (pseudoAttribute("standalone")) {
            if (value != "yes" && value != "no") {
                return false;
            }
        }
        SkipSpace();
        if (!Starts("?>")) {
            return false;
        }
        m_at += 2;
        return true;
    }

    // At '<' of a start tag: the tag; empty is set for "<a/>".
    bool StartTag(std::string_view& name, bool& empty)
    {
        ++m_at;
        if (!Name(name)) {
            return false;
        }
        ++m_elements;
        std::size_t attributes = 0;
        while (true) {
            const std::size_t before = m_at;
            SkipSpace();
            if (Peek() == '>') {
                ++m_at;
                empty = false;
                return true;
            }
            if (Peek() == '/' && Peek(1) == '>') {
                m_at += 2;
                empty = true;
                return true;
            }
            std::string_view attribute, value;
            if (m_at == before || !Name(attribute)) {
                return false;
            }
            // The markup bounds on attributes: an element past the one the
            // tree compares pairwise, or a text past the bound of the whole.
            ++m_attributes;
            if (++attributes > MaxAttributesPerElement ||
                m_attributes > Platform::Xml::MaxAttributesPerDocument) {
                return false;
            }
            SkipSpace();
            if (Peek() != '=') {
                return false;
            }
            ++m_at;
            SkipSpace();
            if (!Quoted(value)) {
                return false;
            }
        }
    }

    // At '<' of the document element: the element and its content.
    bool Element()
    {
        std::vector<std::string_view> open;
        std::string_view name;
        bool empty = false;
        if (!StartTag(name, empty)) {
            return false;
        }
        if (empty) {
            return true;
        }
        open.push_back(name);
        std::size_t textStart = m_at;
        while (!open.empty()) {
            if (m_at >= m_text.size()) {
                return false;
            }
            const char c = m_text[m_at];
            if (c != '<') {
                if (c == ']' && Starts("]]>")) {
                    return false;
                }
                if (c == '&' ? !Reference() : !Character()) {
                    return false;
                }
                continue;
            }
            if (m_at - textStart > MaxRunBytes) {
                return false;
            }
            if (Peek(1) == '/') {
                m_at += 2;
                if (!Name(name) || name != open.back()) {
                    return false;
                }
                SkipSpace();
                if (Peek() != '>') {
                    return false;
                }
                ++m_at;
                open.pop_back();
            } else if (Starts("<!--")) {
                if (!Comment()) {
                    return false;
                }
            } else {
                if (!StartTag(name, empty)) {
                    return false; // also "<!" and "<?": CDATA, processing instructions
                }
                if (!empty) {
                    open.push_back(name);
                    if (open.size() > MaxDepth) {
                        return false;
                    }
                }
            }
            textStart = m_at;
        }
        return true;
    }

    std::string_view m_text;
    std::size_t m_at = 0;
    std::size_t m_allNameBytes = 0;
    std::size_t m_elements = 0;
    std::size_t m_attributes = 0;
};

struct FastDocument
{
    Bytes bytes;
    pugi::xml_document doc;
};

} // namespace

// Fills a tree from pugixml's document of a text in the plain form; false
// where the full parser must decide (an undeclared prefix, a repeated
// attribute, a reserved prefix declared, an empty namespace name).
struct MarkupTree::FastBuilder
{
    // Attributes compared pairwise for repeats (the plain form has no more).
    static constexpr std::size_t MaxPairwiseAttributes = PlainMarkupCheck::MaxAttributesPerElement;

    struct Scope
    {
        std::size_t namespaces; // entries of inScope when the element started
    };

    MarkupTree& tree;
    std::vector<MarkupNamespace> inScope;

    const std::string_view* Resolve(std::string_view prefix) const
    {
        static constexpr std::string_view xmlNamespace = Names::kXmlNamespace;
        if (prefix == "xml") {
            return &xmlNamespace;
        }
        for (auto at = inScope.rbegin(); at != inScope.rend(); ++at) {
            if (at->prefix == prefix) {
                return &at->uri;
            }
        }
        return nullptr;
    }

    static void Split(std::string_view qualified, std::string_view& prefix, std::string_view& local)
    {
        std::size_t colon = qualified.find(':');
        prefix = colon == std::string_view::npos ? std::string_view() : qualified.substr(0, colon);
        local = colon == std::string_view::npos ? qualified : qualified.substr(colon + 1);
    }

    struct RawAttribute
    {
        std::string_view qualified;
        std::string_view prefix;
        std::string_view local;
        std::string_view value;
    };

    // The attributes of the element being added; kept from one element to the
    // next rather than made again for each.
    std::array<RawAttribute, MaxPairwiseAttributes> raw;

    bool Add(pugi::xml_node node, MarkupElement* parent, MarkupElement*& out)
    {
        if (tree.m_elements.size() == tree.m_elements.capacity()) {
            return false; // more elements than the check counted: elements must not move
        }
        MarkupElement& element = tree.m_elements.emplace_back();
        out = &element;
        element.parent = parent;
        element.position = static_cast<std::size_t>(node.offset_debug() - 1);

        std::size_t count = 0;
        for (pugi::xml_attribute attr = node.first_attribute(); attr; attr = attr.next_attribute()) {
            if (count == raw.size()) {
                return false;
            }
            RawAttribute& attribute = raw[count++];
            attribute.qualified = attr.name();
            Split(attribute.qualified, attribute.prefix, attribute.local);
            attribute.value = attr.value();
        }

        // Declarations first: they hold for the element's own name and attributes.
        element.firstNamespace = static_cast<std::uint32_t>(tree.m_namespaces.size());
        for (std::size_t i = 0; i < count; ++i) {
            const RawAttribute& attribute = raw[i];
            if (attribute.qualified == "xmlns") {
                if (attribute.value == Names::kXmlNamespace) {
                    return false;
                }
                tree.m_namespaces.push_back({{}, attribute.value});
            } else if (attribute.prefix == "xmlns") {
                if (attribute.local == "xml" || attribute.local == "xmlns" || attribute.value.empty() ||
                    attribute.value == Names::kXmlNamespace) {
                    return false;
                }
                tree.m_namespaces.push_back({attribute.local, attribute.value});
            }
        }
        element.namespaceCount =
            static_cast<std::uint32_t>(tree.m_namespaces.size()) - element.firstNamespace;
        inScope.insert(inScope.end(), tree.m_namespaces.end() - element.namespaceCount,
                       tree.m_namespaces.end());

        std::string_view prefix, local;
        Split(node.name(), prefix, local);
        if (prefix == "xmlns") {
            return false;
        }
        const std::string_view* ns = Resolve(prefix);
        if (ns == nullptr && !prefix.empty()) {
            return false;
        }
        element.ns = ns ? *ns : std::string_view();
        element.name = local;

        element.firstAttribute = static_cast<std::uint32_t>(tree.m_attributes.size());
        for (std::size_t i = 0; i < count; ++i) {
            const RawAttribute& attribute = raw[i];
            if (attribute.qualified == "xmlns" || attribute.prefix == "xmlns") {
                continue;
            }
            MarkupAttribute& added = tree.m_attributes.emplace_back();
            if (!attribute.prefix.empty()) {
                ns = Resolve(attribute.prefix);
                if (ns == nullptr) {
                    return false;
                }
                added.ns = *ns;
            }
            added.name = attribute.local;
            added.value = attribute.value;
        }
        element.attributeCount =
            static_cast<std::uint32_t>(tree.m_attributes.size()) - element.firstAttribute;
        return !Repeats(raw.data(), count, element);
    }

    // Two attributes of the same name, or of the same local name and namespace.
    bool Repeats(const RawAttribute* raw, std::size_t count, const MarkupElement& element) const
    {
        for (std::size_t i = 0; i < count; ++i) {
            for (std::size_t j = i + 1; j < count; ++j) {
                if (raw[i].qualified == raw[j].qualified) {
                    return true;
                }
            }
        }
        const MarkupAttribute* attributes = tree.m_attributes.data() + element.firstAttribute;
        for (std::uint32_t i = 0; i < element.attributeCount; ++i) {
            if (attributes[i].ns.empty()) {
                continue;
            }
            for (std::uint32_t j = i + 1; j < element.attributeCount; ++j) {
                if (attributes[i].ns == attributes[j].ns && attributes[i].name == attributes[j].name) {
                    return true;
                }
            }
        }
        return false;
    }

    // The elements in document order, without recursion.
    bool Build(pugi::xml_node root)
    {
        std::vector<std::size_t> scopes;
        MarkupElement* parent = nullptr;
        MarkupElement** link = &tree.m_root;
        pugi::xml_node node = root;
        while (true) {
            scopes.push_back(inScope.size());
            MarkupElement* element = nullptr;
            if (!Add(node, parent, element)) {
                return false;
            }
            *link = element;
            pugi::xml_node child = node.first_child();
            while (child && child.type() != pugi::node_element) {
                child = child.next_sibling();
            }
            if (child) {
                parent = element;
                link = &element->firstChild;
                node = child;
                continue;
            }
            // Up until an element with a next sibling element.
            link = &element->next;
            while (true) {
                inScope.resize(scopes.back());
                scopes.pop_back();
                if (scopes.empty()) {
                    return true;
                }
                pugi::xml_node sibling = node.next_sibling();
                while (sibling && sibling.type() != pugi::node_element) {
                    sibling = sibling.next_sibling();
                }
                if (sibling) {
                    node = sibling;
                    break;
                }
                node = node.parent();
                element = parent;
                parent = element->parent;
                link = &element->next;
            }
        }
    }
};

std::unique_ptr<MarkupTree> MarkupTree::Parse(const Bytes& bytes, const PartUri& part)
{
    std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    // The markup bounds hold for either parser. The plain form keeps within
    // those on attributes (FindMarkupBoundViolation), so only the size is
    // checked here; a text past a bound is left to the full parser, which
    // refuses it with its message.
    PlainMarkupCheck check(text);
    if (text.size() <= Platform::Xml::MaxDocumentBytes && check.Run()) {
        auto document = std::make_shared<FastDocument>();
        document->bytes = bytes;
        pugi::xml_parse_result parsed =
            document->doc.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
        if (parsed) {
            auto tree = std::make_unique<MarkupTree>();
            tree->m_storage = document;
            tree->m_text = text;
            tree->m_elements.reserve(check.Elements());
            tree->m_attributes.reserve(check.Attributes());
            FastBuilder builder{*tree, {}, {}};
            if (builder.Build(document->doc.document_element())) {
                return tree;
            }
        }
    }
    return ParseWithDom(bytes, part);
}

} // namespace Platform::Xps::Detail
