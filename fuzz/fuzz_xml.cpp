// The XML layer on arbitrary bytes: the DOM (XmlDocument) and the pull reader
// (XmlReader). A text the DOM accepts is walked, queried and written out; what
// it writes must read back and write out the same again.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "Platform/Xml/XmlDocument.h"
#include "Platform/Xml/XmlException.h"
#include "Platform/Xml/XmlReader.h"

using namespace Platform::Xml;
using Lumetra::Fuzz::Expect;

namespace {

// Queries hands this one string to both namespace lookups, so psf, psf2 and psk resolve whatever
// prefixes the input declares. The literals join into a single string, and the space ending the
// first two keeps the declarations apart.
const char* const PrintSchemaPrefixes =
    "xmlns:psf='http://schemas.microsoft.com/windows/2003/08/printing/printschemaframework' "
    "xmlns:psf2='http://schemas.microsoft.com/windows/2013/12/printing/printschemaframework2' "
    "xmlns:psk='http://schemas.microsoft.com/windows/2003/08/printing/printschemakeywords'";

// Every node below the document, iteratively (depth is bounded by the parser,
// not by this walk), reading what a caller reads.
void WalkTree(const XmlDocument& document)
{
    // The stack is last in, first out, so siblings are visited from last to first. The checks
    // compare a node with its own parent or owner only, so that order does not matter to them.
    std::vector<XmlNode> pending{document.AsNode()};
    while (!pending.empty()) {
        // Copied before pop_back, which destroys the element; a reference would dangle here and
        // again when push_back grows the vector.
        XmlNode node = pending.back();
        pending.pop_back();
        (void)node.NodeType();
        (void)node.NodeName();
        (void)node.NamespaceUri();
        (void)node.NodeValue();
        if (node.NodeType() == XmlNodeType::Element) {
            for (const XmlNode& attribute : node.Attributes()) {
                // The name as the attribute reports it goes back into the lookups, so listing and
                // lookup have to agree on it.
                const std::string name = attribute.NodeName();
                Expect(node.HasAttribute(name), "an attribute of an element is not found by its own name");
                Expect(node.GetAttribute(name) == attribute.NodeValue(),
                       "GetAttribute and the attribute node disagree on a value");
                Expect(attribute.OwnerElement() == node, "an attribute does not name its element as owner");
            }
        }
        for (const XmlNode& child : node.ChildNodes()) {
            Expect(child.ParentNode() == node, "a child does not name its parent");
            pending.push_back(child);
        }
    }
}

void Queries(const XmlDocument& document)
{
    // The node tests false when there is no document element; InnerText and GetXml are then
    // skipped, while the path queries still run.
    XmlNode root = document.DocumentElement();
    if (root) {
        (void)root.InnerText();
        (void)root.GetXml(XmlSaveFormat::Indented);
    }
    (void)document.SelectNodes("//*");
    (void)document.SelectNodes("//@*");
    (void)document.SelectNodes("//text()");
    (void)document.SelectNodesNS("//psf:Feature[@name]/psf:Option", PrintSchemaPrefixes);
    (void)document.SelectSingleNodeNS("/*/psk:*[@psf2:psftype='Feature']", PrintSchemaPrefixes);
}

// The input is not compared, as its spelling may differ from the writer's. The first written text
// is the baseline for both the reparsed document and the clone.
void RoundTrip(const XmlDocument& document)
{
    const std::string written = document.GetXml();
    XmlDocument again;
    try {
        again.LoadXml(written);
    } catch (const XmlException& e) {
        Lumetra::Fuzz::Broken(std::string("a written document does not read back: ") + e.what());
    }
    Expect(again.GetXml() == written, "a document read back writes out differently");
    Expect(document.Clone().GetXml() == written, "a clone writes out differently from its original");
}

// Only LoadXml is guarded. Refusing the text is a normal outcome, but an exception from the later
// steps leaves this function and ends the run as a crash.
void Dom(std::string_view text)
{
    XmlDocument document;
    try {
        document.LoadXml(text);
    } catch (const XmlException&) {
        return;
    }
    WalkTree(document);
    Queries(document);
    RoundTrip(document);
}

// The try spans construction and the whole loop, because a pull reader can meet an error after
// several good nodes.
void Pull(std::string_view text)
{
    try {
        XmlReader reader(text);
        while (reader.Read()) {
            (void)reader.NodeType();
            (void)reader.QualifiedName();
            (void)reader.NamespaceUri();
            (void)reader.Value();
            (void)reader.Depth();
            if (reader.NodeType() == XmlReaderNodeType::Element) {
                (void)reader.IsEmptyElement();
                (void)reader.Attributes();
            }
        }
    } catch (const XmlException&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Lumetra::Fuzz::PrepareEnvironment();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The view neither copies nor expects a terminating zero; size is the only bound. Dom returns
    // normally on text it refuses, so Pull gets the same bytes either way.
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Dom(text);
    Pull(text);
    return 0;
}
