/*
 * Exercises the XML document wrapper as a caller uses it: parse or build a tree, select and change
 * nodes, then write it and often parse the result again. Node objects are handles into a shared
 * document, so several tests keep them across removals and past the life of the document object.
 * Namespaces are the recurring concern: declarations have to appear where they are needed and
 * nowhere twice. Refusals are reported as XmlException and must leave the document as it was. Most
 * tests start from a fresh parse, many of them from the same small capabilities text.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "Platform/Diagnostics/PlatformLog.h"
#include "Platform/Xml/XmlDocument.h"
#include "common/TestEnvironment.h"
#include "XmlCanonical.h"

using namespace Platform::Xml;

namespace {

const std::string Psf = "http://schemas.microsoft.com/windows/2003/08/printing/printschemaframework";
const std::string Psf2 = "http://schemas.microsoft.com/windows/2013/12/printing/printschemaframework2";
const std::string Psk = "http://schemas.microsoft.com/windows/2003/08/printing/printschemakeywords";
const std::string Qvpsk = "http://example.com/lumetra/printschemakeywords";

// One declaration uses single quotes and the other double quotes, so both forms are exercised by
// each selection that takes this string.
const std::string Declarations = "xmlns:psk='" + Psk + "' xmlns:psf2=\"" + Psf2 + "\"";

// A small capabilities document in the shape the app writes and reads.
const std::string Pdc =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<psf2:PrintDeviceCapabilities version=\"2\" xmlns:psf=\"" + Psf + "\" xmlns:psf2=\"" + Psf2 +
    "\" xmlns:psk=\"" + Psk + "\">\n"
    "  <psk:JobOutputBin psf2:psftype=\"Feature\">\n"
    "    <psk:AutoSelect psf2:psftype=\"Option\" psf2:default=\"true\"/>\n"
    "    <psk:Top psf2:psftype=\"Option\" psf2:default=\"false\"/>\n"
    "  </psk:JobOutputBin>\n"
    "\n\n"
    "  <psf2:InvalidCombination><psk:A/></psf2:InvalidCombination>\n"
    "\n\n"
    "  <psk:PageOutputColor psf2:psftype=\"Feature\"/>\n"
    "</psf2:PrintDeviceCapabilities>";

std::size_t Count(const std::string& text, const std::string& part)
{
    std::size_t n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

// Node names include their prefix, and unnamed kinds appear as "#text" or "#comment", so one list
// shows the order and the kinds of the children.
std::vector<std::string> Names(const XmlNodeList& nodes)
{
    std::vector<std::string> names;
    for (const XmlNode& node : nodes)
        names.push_back(node.NodeName());
    return names;
}

}  // namespace

TEST(XmlDocumentTest, NamespaceAwareSelectionWithDeclarationStrings)
{
    XmlDocument doc = XmlDocument::Parse(Pdc);

    // The descendant step matches elements only, so the white space before AutoSelect is passed
    // over and the first element in document order is returned.
    XmlNode first = doc.SelectSingleNodeNS("//psk:JobOutputBin//*", Declarations);
    ASSERT_TRUE(first);
    EXPECT_EQ(first.NodeName(), "psk:AutoSelect");
    EXPECT_EQ(first.LocalName(), "AutoSelect");
    EXPECT_EQ(first.Prefix(), "psk");
    EXPECT_EQ(first.NamespaceUri(), Psk);
    EXPECT_EQ(first.GetAttributeNS(Psf2, "default"), "true");
    EXPECT_EQ(first.GetAttribute("psf2:psftype"), "Option");
    EXPECT_EQ(first.ParentNode().LocalName(), "JobOutputBin");

    EXPECT_EQ(doc.SelectNodesNS("//psk:JobOutputBin/*", Declarations).size(), 2u);
    // A feature element without child elements is not matched by "//X//*".
    EXPECT_FALSE(doc.SelectSingleNodeNS("//psk:PageOutputColor//*", Declarations));
    // Selection from a node, and an attribute selected by XPath.
    XmlNode option = first.ParentNode().SelectSingleNodeNS("psk:Top/@psf2:default", Declarations);
    ASSERT_TRUE(option);
    EXPECT_EQ(option.NodeType(), XmlNodeType::Attribute);
    EXPECT_EQ(option.NodeValue(), "false");
    EXPECT_EQ(option.OwnerElement().LocalName(), "Top");
    // Plain selection knows no prefixes.
    EXPECT_EQ(doc.SelectSingleNode("/*"), doc.DocumentElement());
    EXPECT_EQ(doc.SelectNodes("//*[local-name()='Top']").size(), 1u);

    // Each row fails in its own way: a prefix with no declaration, a broken expression, an
    // expression that yields a number instead of nodes, a declaration without a quoted value, and
    // one that does not begin with xmlns.
    struct Bad
    {
        const char* xpath;
        std::string namespaces;
    };
    for (const Bad& bad : {Bad{"//psk:JobOutputBin", ""}, Bad{"//psk:[", Declarations},
                           Bad{"count(//*)", Declarations}, Bad{"//psk:A", "xmlns:psk="},
                           Bad{"//psk:A", "psk='x'"}})
        EXPECT_THROW(doc.SelectNodesNS(bad.xpath, bad.namespaces), XmlException) << bad.xpath << " " << bad.namespaces;
}

TEST(XmlDocumentTest, NamespacesAreReusedFromAncestorsAndDeclaredWhereNew)
{
    XmlDocument doc = XmlDocument::Parse(Pdc);
    XmlNode root = doc.DocumentElement();

    // In a namespace the root declares: no new declaration.
    XmlNode feature = root.AppendChild(doc.CreateElementNS(Psk, "psk:JobCopies"));
    // The root already binds psf2 to this URI, so the attribute uses that binding and adds no
    // declaration to the element.
    feature.SetAttributeNS(Psf2, "psf2:psftype", "Feature");
    XmlNode option = feature.AppendChild(doc.CreateElementNS(Psk, "psk:One"));
    EXPECT_EQ(feature.GetXml(), "<psk:JobCopies xmlns:psk=\"" + Psk + "\" xmlns:psf2=\"" + Psf2 +
                                    "\" psf2:psftype=\"Feature\"><psk:One/></psk:JobCopies>")
        << "a node written alone carries the declarations it needs";

    // In a new namespace: declared once, on the first element that needs it.
    XmlNode marker = root.AppendChild(doc.CreateElementNS(Qvpsk, "qvpsk:JobAttributesNotSupportFeatures"));
    // The parent declares qvpsk when it is added, and this child finds that declaration among its
    // ancestors. That is why the count below is one, not two.
    marker.AppendChild(doc.CreateElementNS(Qvpsk, "qvpsk:PageScaling"));
    // An attribute in a new namespace is declared on its element.
    option.SetAttributeNS("urn:x-extra", "ex:note", "a\"b<c&d");

    // Written as a whole, the document carries the psk and psf2 declarations on the root alone,
    // although the same element written by itself carried both.
    std::string xml = doc.GetXml();
    EXPECT_EQ(Count(xml, "xmlns:psk="), 1u);
    EXPECT_EQ(Count(xml, "xmlns:psf2="), 1u);
    EXPECT_EQ(Count(xml, "xmlns:qvpsk="), 1u);
    EXPECT_NE(xml.find("<psk:JobCopies psf2:psftype=\"Feature\"><psk:One xmlns:ex=\"urn:x-extra\" "
                       "ex:note=\"a&quot;b&lt;c&amp;d\"/></psk:JobCopies>"),
              std::string::npos)
        << xml;
    EXPECT_NE(xml.find("<qvpsk:JobAttributesNotSupportFeatures xmlns:qvpsk=\"" + Qvpsk +
                       "\"><qvpsk:PageScaling/></qvpsk:JobAttributesNotSupportFeatures>"),
              std::string::npos)
        << xml;

    // A prefix declared on the root with SetAttribute is reused by later nodes,
    // and appears among the root's attributes as a declaration.
    XmlDocument fresh = XmlDocument::Parse(Pdc);
    fresh.DocumentElement().SetAttribute("xmlns:qvpsk", Qvpsk);
    fresh.DocumentElement()
        .AppendChild(fresh.CreateElementNS(Qvpsk, "qvpsk:JobAttributesNotSupportFeatures"))
        .AppendChild(fresh.CreateElementNS(Qvpsk, "qvpsk:DocumentCollate"));
    std::string freshXml = fresh.GetXml();
    EXPECT_EQ(Count(freshXml, "xmlns:qvpsk="), 1u) << freshXml;
    // A declaration shows up as an attribute with prefix xmlns, the declared prefix as its local
    // name and the URI as its value. Collecting them by URI gives the prefixes bound on the root:
    // the three that were parsed and the one just set.
    std::map<std::string, std::string> prefixByUri;
    for (const XmlNode& attribute : fresh.DocumentElement().Attributes())
        if (attribute.Prefix() == "xmlns")
            prefixByUri[attribute.NodeValue()] = attribute.LocalName();
    EXPECT_EQ(prefixByUri, (std::map<std::string, std::string>{
                               {Psf, "psf"}, {Psf2, "psf2"}, {Psk, "psk"}, {Qvpsk, "qvpsk"}}));
    EXPECT_EQ(fresh.DocumentElement().GetAttribute("xmlns:qvpsk"), Qvpsk);

    // What was written reads back with the same names.
    XmlDocument reread = XmlDocument::Parse(xml);
    // The prefix q exists only in this selection. Matching goes by URI, so it finds elements
    // written with qvpsk, and NodeName still reports the prefix in the document.
    XmlNode scaling = reread.SelectSingleNodeNS("//q:JobAttributesNotSupportFeatures/q:PageScaling",
                                                "xmlns:q='" + Qvpsk + "'");
    ASSERT_TRUE(scaling);
    EXPECT_EQ(scaling.NodeName(), "qvpsk:PageScaling");
    EXPECT_EQ(reread.SelectSingleNodeNS("//psk:One", Declarations).GetAttributeNS("urn:x-extra", "note"), "a\"b<c&d");
}

TEST(XmlDocumentTest, DefaultNamespacesAndConflictingPrefixes)
{
    const std::string xps = "http://schemas.microsoft.com/xps/2005/06";
    XmlDocument doc = XmlDocument::Parse("<FixedPage xmlns=\"" + xps + "\" Width=\"816\"><Canvas/></FixedPage>");
    XmlNode page = doc.DocumentElement();
    EXPECT_EQ(page.NamespaceUri(), xps);
    EXPECT_EQ(page.Prefix(), "");
    EXPECT_EQ(page.GetAttribute("xmlns"), xps);

    page.AppendChild(doc.CreateElementNS(xps, "Glyphs")).SetAttribute("UnicodeString", "A");
    page.AppendChild(doc.CreateElement("Plain"));
    // A prefix already bound on the element to another URI is not rebound.
    XmlNode canvas = page.FirstChild();
    // The prefix p is first tied to urn:one, then an attribute in urn:two asks for the same
    // prefix. The attribute must keep its namespace without disturbing the first binding; the
    // checks after rereading look it up by URI and leave its written prefix open.
    canvas.SetAttribute("xmlns:p", "urn:one");
    canvas.SetAttributeNS("urn:two", "p:x", "2");
    EXPECT_THROW(canvas.SetAttribute("xmlns:p", "urn:three"), XmlException);

    std::string xml = doc.GetXml();
    EXPECT_NE(xml.find("<Glyphs UnicodeString=\"A\"/><Plain xmlns=\"\"/>"), std::string::npos)
        << "same default namespace reused; an element in no namespace undoes the default: " << xml;
    XmlDocument reread = XmlDocument::Parse(xml);
    XmlNode rereadCanvas = reread.DocumentElement().FirstChild();
    EXPECT_EQ(rereadCanvas.GetAttributeNS("urn:two", "x"), "2") << xml;
    EXPECT_EQ(rereadCanvas.GetAttribute("xmlns:p"), "urn:one") << xml;
    EXPECT_EQ(reread.SelectNodesNS("/x:FixedPage/x:Glyphs", "xmlns:x='" + xps + "'").size(), 1u);
    EXPECT_EQ(reread.SelectSingleNode("/*/Plain").NamespaceUri(), "");
}

TEST(XmlDocumentTest, WhitespaceAndTheXmlDeclarationAreKept)
{
    const std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<r>\n  <a>1</a>\n\n  <!--c--><b/>\n</r>\n";
    XmlDocument doc = XmlDocument::Parse(text);

    // The XML declaration is exposed as a processing instruction in front of the document element.
    // The line break after the closing tag is no child, so the count is two.
    XmlNodeList top = doc.ChildNodes();
    ASSERT_EQ(top.size(), 2u);
    EXPECT_EQ(top[0].NodeType(), XmlNodeType::ProcessingInstruction);
    EXPECT_EQ(top[0].NodeName(), "xml");
    EXPECT_EQ(top[1], doc.DocumentElement()) << "the document element is the second child";
    EXPECT_EQ(doc.AsNode().NodeName(), "#document");
    EXPECT_EQ(doc.DocumentElement().ParentNode(), doc.AsNode());

    XmlNodeList children = doc.DocumentElement().ChildNodes();
    // Blank text between elements is kept as nodes of its own, so positions in the child list
    // count it. Index 2 is the text between the first element and the comment, not the second
    // element.
    EXPECT_EQ(Names(children), (std::vector<std::string>{"#text", "a", "#text", "#comment", "b", "#text"}));
    EXPECT_EQ(children[2].NodeValue(), "\n\n  ");
    EXPECT_EQ(children[3].NodeValue(), "c");
    EXPECT_EQ(children[0].LocalName(), "");
    EXPECT_EQ(doc.GetXml(), text) << "saved as loaded";

    // Without a declaration there is none on save; a declaration node removed
    // is not written either.
    EXPECT_EQ(XmlDocument::Parse("<r> <a/> </r>").GetXml(), "<r> <a/> </r>\n");
    // Removing the declaration node removes it from the output. Searching backwards from position
    // 0 can match only at the start, so this tests that the text begins with the document element.
    doc.RemoveChild(top[0]);
    EXPECT_EQ(doc.GetXml().rfind("<r>", 0), 0u);
}

TEST(XmlDocumentTest, TextValuesAndTheirEscaping)
{
    XmlDocument doc = XmlDocument::Parse("<r a='1'>x<b>y<![CDATA[<z>]]></b><!--note--></r>");
    XmlNode root = doc.DocumentElement();
    XmlNode b = root.SelectSingleNode("b");
    EXPECT_EQ(root.InnerText(), "xy<z>") << "comments are not text";
    EXPECT_EQ(b.LastChild().NodeName(), "#cdata-section");
    EXPECT_EQ(root.LastChild().NodeName(), "#comment");
    EXPECT_EQ(root.NodeValue(), "");
    EXPECT_EQ(root.GetAttributeNode("a").InnerText(), "1");

    // Taken before the content is replaced, so that the old text node can be examined once it is
    // detached.
    XmlNode oldText = b.FirstChild();
    // Replaces both the text and the CDATA section with a single text node. On output '<' and '&'
    // are escaped, while quotes stay as they are in element content.
    b.SetInnerText("1 < 2 & \"3\"");
    EXPECT_EQ(b.ChildNodes().size(), 1u);
    EXPECT_EQ(b.InnerText(), "1 < 2 & \"3\"");
    EXPECT_EQ(b.GetXml(), "<b>1 &lt; 2 &amp; \"3\"</b>");
    EXPECT_EQ(oldText.NodeValue(), "y") << "a replaced child stays valid";
    EXPECT_FALSE(oldText.ParentNode());

    b.FirstChild().SetNodeValue("changed");
    // The five characters are stored literally, so writing escapes the ampersand again and gives
    // "&amp;amp;".
    root.SetAttribute("a", "&amp;");
    EXPECT_EQ(root.GetAttribute("a"), "&amp;") << "values are taken as text, not markup";
    EXPECT_EQ(doc.GetXml(), "<r a=\"&amp;amp;\">x<b>changed</b><!--note--></r>\n");
    // Empty text leaves the element without children instead of with an empty text node.
    b.SetInnerText("");
    EXPECT_FALSE(b.HasChildNodes());
    // An element has no value of its own: reading it gives an empty string and setting it is
    // refused. The next two texts would break the syntax of a comment and a CDATA section, so the
    // nodes cannot even be created.
    EXPECT_THROW(root.SetNodeValue("x"), XmlException);
    EXPECT_THROW(doc.CreateComment("a--b"), XmlException);
    EXPECT_THROW(doc.CreateCDataSection("a]]>b"), XmlException);
}

TEST(XmlDocumentTest, TextThatXmlCannotHoldIsRepairedSoTheDocumentReadsBack)
{
    std::vector<std::string> logged;
    // The sink refers to the local list, so it has to be replaced before that list goes out of
    // scope.
    Platform::SetPlatformLogSink([&](std::string_view, std::string_view reason) { logged.emplace_back(reason); });
    const std::string replacement = "\xEF\xBF\xBD";
    struct Case
    {
        std::string text;
        std::string stored;
    };
    // An ill-formed sequence becomes one U+FFFD even when it is several bytes long, and valid
    // neighbours stay, such as the '!' after the Latin-1 byte. The first row also needs its tab
    // and line ends written as character references, because an XML parser normalises them when
    // they stand raw in an attribute.
    const std::vector<Case> cases = {
        {"caf\xC3\xA9 \xF0\x9F\x96\xA8\ttab\r\n", "caf\xC3\xA9 \xF0\x9F\x96\xA8\ttab\r\n"},  // valid: kept
        {"caf\xE9!", "caf" + replacement + "!"},                                               // Latin-1 byte
        {std::string("a\x01" "b\0" "c", 5), "a" + replacement + "b" + replacement + "c"},           // controls, NUL
        {"\xC0\xAF", replacement},                                                             // overlong
        {"\xED\xA0\x80", replacement},                                                         // surrogate
        {"\xEF\xBF\xBE", replacement},                                                         // U+FFFE
        {"\xE2\x82", replacement},                                                              // truncated
    };
    for (const Case& c : cases)
    {
        XmlDocument doc = XmlDocument::Parse("<r/>");
        XmlNode root = doc.DocumentElement();
        root.SetAttribute("a", c.text);
        root.AppendChild(doc.CreateTextNode(c.text));
        XmlDocument reread;
        ASSERT_NO_THROW(reread.LoadXml(doc.GetXml())) << doc.GetXml();
        EXPECT_EQ(reread.DocumentElement().GetAttribute("a"), c.stored);
        EXPECT_EQ(reread.DocumentElement().InnerText(), c.stored);
    }
    Platform::SetPlatformLogSink(nullptr);
    // Six of the seven rows need repair, each once as an attribute and once as text, so 12 entries
    // are expected. The row with two bad characters still logs once per call.
    EXPECT_EQ(logged.size(), 2 * (cases.size() - 1)) << "each repair is logged";
}

TEST(XmlDocumentTest, TreeChangesFollowTheDom)
{
    XmlDocument doc = XmlDocument::Parse("<r><a/><b/><c/></r>");
    XmlNode root = doc.DocumentElement();
    XmlNode a = root.FirstChild();
    XmlNode b = a.NextSibling();
    XmlNode c = root.LastChild();

    root.InsertBefore(c, a);  // moves c
    EXPECT_EQ(Names(root.ChildNodes()), (std::vector<std::string>{"c", "a", "b"}));
    XmlNode d = doc.CreateElement("d");
    // The new node comes first and the one to be replaced second; the replaced node is returned,
    // detached but usable.
    EXPECT_EQ(root.ReplaceChild(d, a), a);
    EXPECT_EQ(Names(root.ChildNodes()), (std::vector<std::string>{"c", "d", "b"}));
    EXPECT_FALSE(a.ParentNode());
    // Besides testing the move, this sets up the refusals below: a is now inside b, so putting b
    // into a would form a cycle, and a is no longer a child of the root.
    b.AppendChild(a);
    EXPECT_EQ(a.ParentNode(), b);
    EXPECT_EQ(b.PreviousSibling(), d);
    EXPECT_FALSE(b.NextSibling());
    // Adjacent texts stay two nodes (no merging behind the caller's back).
    root.AppendChild(doc.CreateTextNode("x"));
    XmlNode y = root.AppendChild(doc.CreateTextNode("y"));
    EXPECT_EQ(root.ChildNodes().size(), 5u);
    EXPECT_EQ(y.NodeValue(), "y");

    XmlDocument other = XmlDocument::Parse("<o/>");
    // This element never gets a parent. The rows below use it as a valid node, so that the place
    // or the reference is what gets refused.
    XmlNode inserted = doc.CreateElement("e");
    struct Refused
    {
        const char* what;
        std::function<void()> change;
    };
    // The changes capture the nodes by reference and run in the loop below, after the whole table
    // is built. The root is in no namespace, so a default declaration on it would put it into one
    // when read back; hence that row is refused.
    std::vector<Refused> refused = {
        {"into itself", [&] { b.AppendChild(b); }},
        {"into its own subtree", [&] { a.AppendChild(b); }},
        {"from another document", [&] { root.AppendChild(other.DocumentElement()); }},
        {"a second document element", [&] { doc.AppendChild(inserted); }},
        {"text under the document", [&] { doc.AppendChild(doc.CreateTextNode("t")); }},
        {"a child of a text", [&] { y.AppendChild(inserted); }},
        {"a reference that is not a child", [&] { root.InsertBefore(inserted, a); }},
        {"removing a non-child", [&] { root.RemoveChild(a); }},
        {"an attribute as child", [&] { root.AppendChild(doc.CreateAttribute("at")); }},
        {"a prefixed name without namespace", [&] { doc.CreateElement("p:x"); }},
        {"an invalid name", [&] { doc.CreateElementNS(Psk, "psk:1x"); }},
        {"an undeclared attribute prefix", [&] { root.SetAttribute("zz:x", "1"); }},
        {"a declaration against the element's own namespace", [&] { root.SetAttribute("xmlns", "urn:x"); }},
        {"a null node", [&] { root.AppendChild(XmlNode()); }},
    };
    for (const Refused& r : refused)
        EXPECT_THROW(r.change(), XmlException) << r.what;
    EXPECT_EQ(doc.GetXml(), "<r><c/><d/><b><a/></b>xy</r>\n") << "refused changes change nothing";

    // Attributes by name and by namespace.
    root.SetAttribute("k", "1");
    // The two attributes share the local name k but differ in namespace, so they exist side by
    // side. An empty URI in a lookup means no namespace.
    root.SetAttributeNS(Psk, "psk:k", "2");
    EXPECT_TRUE(root.HasAttribute("k"));
    EXPECT_TRUE(root.HasAttributeNS(Psk, "k"));
    EXPECT_EQ(root.GetAttributeNS("", "k"), "1");
    EXPECT_EQ(root.GetAttribute("psk:k"), "2");
    XmlNode removed = root.GetAttributeNode("k");
    root.RemoveAttribute("k");
    EXPECT_FALSE(root.HasAttribute("k"));
    EXPECT_EQ(removed.NodeValue(), "1");
    XmlNode attribute = doc.CreateAttributeNS(Psk, "psk:k");
    attribute.SetNodeValue("3");
    // The new node takes the place of the attribute with the same namespace and local name, and
    // the displaced one is returned with its old value 2.
    XmlNode replaced = root.SetAttributeNode(attribute);
    EXPECT_EQ(replaced.NodeValue(), "2");
    EXPECT_EQ(root.GetAttributeNS(Psk, "k"), "3");
    root.RemoveAttributeNS(Psk, "k");
    EXPECT_EQ(Names(root.Attributes()), (std::vector<std::string>{"xmlns:psk"}))
        << "the declaration added for psk:k stays";
}

TEST(XmlDocumentTest, RemovedNodesStayValidAndOutliveTheirDocumentObject)
{
    // Declared outside the block so that these handles are still held when the document object is
    // destroyed.
    XmlNode kept;
    XmlNode removedCombination;
    {
        XmlDocument doc = XmlDocument::Parse(Pdc);
        // Empty a feature from the last child to the first, as the feature
        // writers do, keeping the removed nodes.
        XmlNode feature = doc.SelectSingleNodeNS("//psk:JobOutputBin//*", Declarations).ParentNode();
        XmlNodeList removed;
        // LastChild gives a null node once nothing is left, which ends the loop. Nodes are
        // collected back to front: closing white space, Top, white space, AutoSelect, opening
        // white space. That makes index 1 Top and index 3 AutoSelect.
        while (XmlNode last = feature.LastChild())
            removed.push_back(feature.RemoveChild(last));
        EXPECT_EQ(removed.size(), 5u);
        EXPECT_EQ(feature.GetXml(), "<psk:JobOutputBin xmlns:psk=\"" + Psk + "\" xmlns:psf2=\"" + Psf2 +
                                        "\" psf2:psftype=\"Feature\"/>");
        kept = removed[1];  // psk:Top
        EXPECT_EQ(kept.NamespaceUri(), Psk);
        // A removed node is written with the declarations it needs.
        EXPECT_EQ(kept.GetXml(), "<psk:Top xmlns:psk=\"" + Psk + "\" xmlns:psf2=\"" + Psf2 +
                                     "\" psf2:psftype=\"Option\" psf2:default=\"false\"/>");

        removedCombination = doc.SelectSingleNodeNS("//psf2:InvalidCombination", Declarations);
        // Taking out the element between two blank texts leaves them next to each other, which is
        // the situation the loop below reduces to one.
        doc.DocumentElement().RemoveChild(removedCombination);
        // Thin the blank lines the removal left, as the capabilities writer does.
        XmlNode root = doc.DocumentElement();
        // True while the previous child was a text holding a blank line. The first such text is
        // kept and one directly after it is removed; any other child resets the flag. The root's
        // first text has a single line break and does not count.
        bool run = false;
        for (std::size_t i = 0; i < root.ChildNodes().size();)
        {
            XmlNode child = root.ChildNodes()[i];
            if (child.NodeName() == "#text" && child.NodeValue().find("\n\n") != std::string::npos)
            {
                if (run)
                {
                    // The following child moves into this index, so the loop continues without
                    // advancing; an increment here would skip it. The child list is read again on
                    // each turn because removal shortens it.
                    root.RemoveChild(child);
                    continue;
                }
                run = true;
            }
            else
            {
                run = false;
            }
            ++i;
        }
        EXPECT_EQ(Names(root.ChildNodes()),
                  (std::vector<std::string>{"#text", "psk:JobOutputBin", "#text", "psk:PageOutputColor", "#text"}));

        // A removed node can go back into the tree, where its namespace is
        // declared already.
        feature.AppendChild(removed[3]);  // psk:AutoSelect
        EXPECT_EQ(Count(doc.GetXml(), "xmlns:psk="), 1u);
    }
    // The document object is gone; the handles keep the document.
    EXPECT_EQ(kept.LocalName(), "Top");
    EXPECT_EQ(kept.GetAttributeNS(Psf2, "default"), "false");
    // A detached node still leads back to its document, so the tree can be reached and changed
    // after the original object is gone. It includes AutoSelect, which was put back above.
    XmlDocument owner = removedCombination.OwnerDocument();
    EXPECT_NE(owner.GetXml().find("<psk:AutoSelect"), std::string::npos);
    owner.DocumentElement().AppendChild(kept);
    owner.DocumentElement().AppendChild(removedCombination);
    // The union finds Top directly under the root and the element inside the restored combination,
    // one each.
    EXPECT_EQ(owner.SelectNodesNS("/*/psk:Top | /*/psf2:InvalidCombination/psk:A", Declarations).size(), 2u);
}

TEST(XmlDocumentTest, CloneAndImportAcrossDocuments)
{
    XmlNode imported;
    // The target binds the same URI as the source but under the prefix k, so names that are equal
    // by namespace are written with different prefixes.
    XmlDocument target = XmlDocument::Parse("<k:Root xmlns:k=\"" + Psk + "\"><k:Existing/></k:Root>");
    {
        XmlDocument source = XmlDocument::Parse(Pdc);
        XmlNode feature = source.SelectSingleNodeNS("//psk:JobOutputBin", Declarations);

        // A shallow clone copies the element and its attributes but no children. It belongs to the
        // same document and has no parent until it is inserted.
        XmlNode shallow = feature.CloneNode(false);
        EXPECT_FALSE(shallow.HasChildNodes());
        EXPECT_EQ(shallow.GetAttributeNS(Psf2, "psftype"), "Feature");
        EXPECT_EQ(shallow.OwnerDocument(), source);
        EXPECT_FALSE(shallow.ParentNode());

        // Importing makes a copy owned by the target and leaves the source in place. It is the way
        // across documents, since appending a foreign node directly is refused.
        imported = target.ImportNode(feature, true);
        EXPECT_EQ(imported.OwnerDocument(), target);
        // Namespaces travel with a single attribute too. The target has no declaration for this
        // URI, so one must be there once the attribute is set, or the lookup after rereading would
        // fail.
        XmlNode attribute = target.ImportNode(feature.GetAttributeNode("psf2:psftype"), false);
        EXPECT_EQ(attribute.NamespaceUri(), Psf2);
        target.DocumentElement().SetAttributeNode(attribute);
    }
    // The source document is gone; the copy is the target's own.
    target.DocumentElement().AppendChild(imported);
    std::string xml = target.GetXml();
    XmlDocument reread = XmlDocument::Parse(xml);
    EXPECT_EQ(reread.SelectNodesNS("/psk:Root/psk:JobOutputBin/psk:*", Declarations).size(), 2u) << xml;
    EXPECT_EQ(reread.DocumentElement().GetAttributeNS(Psf2, "psftype"), "Feature") << xml;
    EXPECT_EQ(reread.SelectSingleNodeNS("//psk:JobOutputBin", Declarations).NodeName(), "psk:JobOutputBin")
        << "an imported node keeps its prefix, declared where the target does not bind it: " << xml;

    // Clone makes a separate tree, while copying the document object gives a second handle to the
    // same one. Equality compares identity, not content, as the last two checks show.
    XmlDocument copy = target.Clone();
    copy.DocumentElement().RemoveChild(copy.DocumentElement().FirstChild());
    EXPECT_EQ(target.GetXml(), xml) << "a cloned document is independent";
    EXPECT_FALSE(copy == target);
    XmlDocument sameDocument = target;
    EXPECT_TRUE(sameDocument == target);
}

TEST(XmlDocumentTest, HostileOrMalformedTextIsRefused)
{
    // The tags are left open on purpose: the depth bound has to be reported while they are read,
    // before the missing end tags could be.
    std::string deep;
    for (int i = 0; i < 10000; ++i)
        deep += "<a>";
    struct Case
    {
        const char* what;
        std::string text;
        // An empty reason matches whatever the message says, so that row checks only that the text
        // is refused.
        const char* reason;  // part of the exception text
    };
    const std::vector<Case> cases = {
        {"external entity",
         "<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><r>&x;</r>", "DOCTYPE"},
        {"billion laughs",
         "<!DOCTYPE lolz [<!ENTITY lol \"lol\"><!ENTITY lol2 \"&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;\">"
         "<!ENTITY lol3 \"&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;\">"
         "<!ENTITY lol4 \"&lol3;&lol3;&lol3;&lol3;&lol3;&lol3;&lol3;&lol3;&lol3;&lol3;\">]><lolz>&lol4;</lolz>",
         "DOCTYPE"},
        {"external DTD over the network", "<!DOCTYPE r SYSTEM \"http://127.0.0.1:9/evil.dtd\"><r/>", "DOCTYPE"},
        {"parameter entity",
         "<!DOCTYPE r [<!ENTITY % p SYSTEM \"file:///etc/passwd\"> %p;]><r/>", "DOCTYPE"},
        {"plain DOCTYPE", "<!DOCTYPE r><r/>", "DOCTYPE"},
        {"nesting beyond the bound", deep, "depth"},
        {"mismatched tags", "<a>\n<b></a>", "Opening and ending tag mismatch"},
        {"undeclared prefix", "<p:a/>", "prefix"},
        {"undeclared entity", "<a>&nbsp;</a>", "nbsp"},
        {"text after the document element", "<a/>junk", "Extra content"},
        {"empty text", "", "empty"},
        {"no document element", "<?xml version=\"1.0\"?>", ""},
    };
    for (const Case& c : cases)
    {
        // A document with content of its own, so that a load that fails halfway would be seen to
        // have changed it.
        XmlDocument doc = XmlDocument::Parse("<kept/>");
        try
        {
            doc.LoadXml(c.text);
            // Records the failure and goes on, so one accepted text does not hide the results of
            // the remaining rows.
            ADD_FAILURE() << c.what << ": accepted";
        }
        catch (const XmlException& error)
        {
            std::string message = error.what();
            EXPECT_NE(message.find(c.reason), std::string::npos) << c.what << ": " << message;
            EXPECT_EQ(message.find("root:"), std::string::npos) << c.what << ": " << message;
        }
        EXPECT_EQ(doc.GetXml(), "<kept/>\n") << c.what << ": a refused text leaves the document as it was";
    }
    // The parser's message carries the position.
    try
    {
        XmlDocument::Parse("<a>\n<b></a>");
        FAIL();
    }
    catch (const XmlException& error)
    {
        EXPECT_NE(std::string(error.what()).find("line 2"), std::string::npos) << error.what();
    }

    using Lumetra::Testing::NestedElements;
    // The document element and MaxNestingDepth levels below it.
    EXPECT_NO_THROW(XmlDocument::Parse(NestedElements(MaxNestingDepth + 1)));
    // The document element counts as depth 0. MaxNestingDepth + 1 nested elements are therefore
    // the deepest accepted text, and one more level is refused.
    EXPECT_THROW(XmlDocument::Parse(NestedElements(MaxNestingDepth + 2)), XmlException);

    // The content alone fills the size bound and the two tags add 7 bytes. The text is otherwise
    // well formed, so its size is the reason for the refusal.
    std::string huge = "<a>" + std::string(MaxDocumentBytes, ' ') + "</a>";
    EXPECT_THROW(XmlDocument::Parse(huge), XmlException);
}

TEST(XmlDocumentTest, SaveAndLoadFilesWithIndentation)
{
    Lumetra::Testing::TemporaryFolder folder;
    XmlDocument doc;
    // The XML declaration is written only if the tree holds this node, so a document built from
    // nothing has to add it, and add it before the document element.
    doc.AppendChild(doc.CreateProcessingInstruction("xml", "version=\"1.0\" encoding=\"UTF-8\""));
    XmlNode root = doc.AppendChild(doc.CreateElementNS(Psf2, "psf2:PrintDeviceCapabilities"));
    XmlNode feature = root.AppendChild(doc.CreateElementNS(Psk, "psk:JobOutputBin"));
    // Indenting must not touch an element that holds text: added white space would become part of
    // its value. The expected file keeps this text on one line with its tags.
    feature.AppendChild(doc.CreateElementNS(Psk, "psk:AutoSelect")).SetInnerText("\xC3\xA9t\xC3\xA9");

    doc.Save(folder / "pdc.xml", XmlSaveFormat::Indented);
    std::string saved = Lumetra::Testing::ReadFile(folder / "pdc.xml");
    EXPECT_EQ(saved, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                     "<psf2:PrintDeviceCapabilities xmlns:psf2=\"" + Psf2 + "\">\n"
                     "  <psk:JobOutputBin xmlns:psk=\"" + Psk + "\">\n"
                     "    <psk:AutoSelect>\xC3\xA9t\xC3\xA9</psk:AutoSelect>\n"
                     "  </psk:JobOutputBin>\n"
                     "</psf2:PrintDeviceCapabilities>\n");

    XmlDocument loaded = XmlDocument::FromFile(folder / "pdc.xml");
    // The indentation comes back as text nodes, so writing without the indented format reproduces
    // the file exactly.
    EXPECT_EQ(loaded.GetXml(), saved) << "whitespace of an indented file is kept as text";
    EXPECT_EQ(loaded.SelectSingleNodeNS("//psk:AutoSelect", Declarations).InnerText(), "\xC3\xA9t\xC3\xA9");

    EXPECT_THROW(XmlDocument::FromFile(folder / "missing.xml"), XmlException);
    // Saving does not create missing folders; the failure is reported like a failed load.
    EXPECT_THROW(doc.Save(folder / "no-such-folder" / "x.xml"), XmlException);
    Lumetra::Testing::WriteFile(folder / "bad.xml", "<a>");
    try
    {
        XmlDocument::FromFile(folder / "bad.xml");
        FAIL();
    }
    catch (const XmlException& error)
    {
        // A parse error from a file has to name that file, since the parser's own message gives
        // just a position in the text.
        EXPECT_NE(std::string(error.what()).find("bad.xml"), std::string::npos) << error.what();
    }
}
