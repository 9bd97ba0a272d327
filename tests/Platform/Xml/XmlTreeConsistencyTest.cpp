// Random sequences of DOM changes, checked against what the document writes:
// whatever nodes were moved, removed, cloned, imported or given attributes and
// namespace declarations, the saved text must parse back into the same names,
// namespaces, attributes and texts, for the document and for each detached node.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "Platform/Xml/XmlDocument.h"
#include "XmlCanonical.h"

using Lumetra::Testing::Canonical;

using namespace Platform::Xml;

TEST(XmlTreeConsistencyTest, RandomChangesAlwaysWriteWhatTheTreeHolds)
{
    const std::vector<std::string> uris = {"", "urn:one", "urn:two", "urn:three"};
    const std::vector<std::string> prefixes = {"", "a", "b"};
    // The constant seed makes every run take the same changes, so a failing round and step can be
    // repeated. pick returns 0 to n - 1 and needs n above zero.
    std::mt19937 random(20261217);
    auto pick = [&](std::size_t n) { return static_cast<std::size_t>(random() % n); };

    for (int round = 0; round < 40; ++round)
    {
        XmlDocument doc = XmlDocument::Parse("<a:root xmlns:a=\"urn:one\" xmlns=\"urn:two\">\n <b:x xmlns:b=\"urn:three\"/></a:root>");
        XmlDocument other = XmlDocument::Parse("<b:other xmlns:b=\"urn:one\"><b:y b:k=\"v\">t</b:y></b:other>");
        // The pool holds attached and detached elements alike. It starts with two and only grows
        // within a round, which keeps the draw from size() - 1 below valid.
        std::vector<XmlNode> pool = {doc.DocumentElement(), doc.DocumentElement().LastChild()};

        for (int step = 0; step < 60; ++step)
        {
            XmlNode target = pool[pick(pool.size())];
            XmlNode subject = pool[1 + pick(pool.size() - 1)];  // the document element stays in place
            const std::string& uri = uris[pick(uris.size())];
            // A prefix cannot stand for the empty namespace, so a name without a URI gets none.
            std::string prefix = uri.empty() ? "" : prefixes[pick(prefixes.size())];
            std::string name = (prefix.empty() ? "" : prefix + ":") + "n" + std::to_string(step);
            try
            {
                switch (pick(10))
                {
                case 0:
                case 1: pool.push_back(doc.CreateElementNS(uri, name)); break;
                case 2: target.AppendChild(subject); break;
                case 3:
                    // Detached subjects and those directly under the document are left where they
                    // are.
                    if (XmlNode parent = subject.ParentNode(); parent && parent.NodeType() == XmlNodeType::Element)
                        parent.RemoveChild(subject);
                    break;
                case 4:
                    // The subject may be the child itself or an ancestor of the target; a refusal
                    // ends in the catch below.
                    if (XmlNode child = target.FirstChild())
                        target.InsertBefore(subject, child);
                    break;
                case 5:
                    // A default namespace does not apply to attributes, so one with a URI needs a
                    // prefix. No markup or declaration here uses c, so the document has to supply
                    // the binding.
                    if (!uri.empty() && prefix.empty())
                        prefix = "c";
                    target.SetAttributeNS(uri, (prefix.empty() ? "" : prefix + ":") + "k" + std::to_string(pick(3)),
                                          std::to_string(step));
                    break;
                // The draw decides between a deep and a shallow clone; either way the copy joins
                // the pool.
                case 6: pool.push_back(subject.CloneNode(pick(2) == 0)); break;
                // The imported element uses prefix b, which is declared on its parent and not on
                // itself, so the binding must come along with it.
                case 7: pool.push_back(doc.ImportNode(other.DocumentElement().FirstChild(), true)); break;
                case 8:
                    // This can rebind a prefix already used by the element or its content, which
                    // may be refused as a conflict.
                    if (!uri.empty())
                        target.SetAttribute(prefix.empty() ? "xmlns" : "xmlns:" + prefix, uri);
                    else
                        target.RemoveAttribute("xmlns:" + prefixes[1 + pick(2)]);
                    break;
                case 9: target.AppendChild(doc.CreateTextNode("t" + std::to_string(step))); break;
                }
            }
            catch (const XmlException&)
            {
                // A change the DOM refuses (a loop, a declaration conflict) changes nothing.
            }

            // The check follows every step, refused ones included, so a change that stopped
            // halfway would show up at once.
            std::string xml = doc.GetXml();
            XmlDocument reread;
            ASSERT_NO_THROW(reread.LoadXml(xml)) << xml;
            ASSERT_EQ(Canonical(reread.DocumentElement()), Canonical(doc.DocumentElement()))
                << "round " << round << " step " << step << ": " << xml;
            // The pool holds elements only, so a detached one can be written and parsed as a
            // document of its own, with the namespaces it needs.
            XmlNode detached = pool[pick(pool.size())];
            if (!detached.ParentNode())
            {
                std::string alone = detached.GetXml();
                XmlDocument single;
                ASSERT_NO_THROW(single.LoadXml(alone)) << alone;
                ASSERT_EQ(Canonical(single.DocumentElement()), Canonical(detached)) << alone;
            }
        }
    }
}
