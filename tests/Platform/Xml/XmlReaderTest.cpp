#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/Xml/XmlException.h"
#include "Platform/Xml/XmlReader.h"
#include "common/TestEnvironment.h"

using namespace Platform::Xml;

TEST(XmlReaderTest, ReportsNodesWithXmlLiteDepthsAndAttributes)
{
    const std::string ticket =
        "<?xml version=\"1.0\"?>\n"
        "<psf:PrintTicket xmlns:psf=\"urn:psf\" xmlns:psk=\"urn:psk\" version=\"1\">\n"
        "  <psf:Feature name=\"psk:DocumentCollate\"><psf:Option name=\"psk:Uncollated\"/></psf:Feature>\n"
        "  <psf:ParameterInit name=\"psk:JobCopiesAllDocuments\">"
        "<psf:Value xsi:type=\"xsd:integer\" xmlns:xsi=\"urn:xsi\">3</psf:Value></psf:ParameterInit>\n"
        "</psf:PrintTicket>";
    XmlReader reader(ticket);
    std::vector<std::string> seen;
    while (reader.Read())
    {
        std::string entry;
        switch (reader.NodeType())
        {
        case XmlReaderNodeType::Element: entry = "<" + reader.QualifiedName() + (reader.IsEmptyElement() ? "/" : ""); break;
        case XmlReaderNodeType::EndElement: entry = "</" + reader.QualifiedName(); break;
        case XmlReaderNodeType::Text: entry = "text " + reader.Value(); break;
        case XmlReaderNodeType::Whitespace: entry = "ws"; break;
        default: entry = "other"; break;
        }
        seen.push_back(entry + " " + std::to_string(reader.Depth()));
        if (reader.LocalName() == "Value" && reader.NodeType() == XmlReaderNodeType::Element)
        {
            std::vector<XmlReaderAttribute> attributes = reader.Attributes();
            ASSERT_EQ(attributes.size(), 2u);
            EXPECT_EQ(attributes[0].prefix, "xmlns");
            EXPECT_EQ(attributes[0].localName, "xsi");
            EXPECT_EQ(attributes[0].value, "urn:xsi");
            EXPECT_EQ(attributes[1].prefix, "xsi");
            EXPECT_EQ(attributes[1].localName, "type");
            EXPECT_EQ(attributes[1].namespaceUri, "urn:xsi");
            EXPECT_EQ(attributes[1].value, "xsd:integer");
            EXPECT_EQ(reader.NamespaceUri(), "urn:psf") << "the reader is back on the element";
        }
        if (reader.LocalName() == "Feature" && reader.NodeType() == XmlReaderNodeType::Element)
        {
            std::vector<XmlReaderAttribute> attributes = reader.Attributes();
            ASSERT_EQ(attributes.size(), 1u);
            EXPECT_EQ(attributes[0].localName, "name");
            EXPECT_EQ(attributes[0].value, "psk:DocumentCollate");
        }
    }
    EXPECT_EQ(seen, (std::vector<std::string>{
                        "<psf:PrintTicket 0", "ws 1", "<psf:Feature 1", "<psf:Option/ 2", "</psf:Feature 2",
                        "ws 1", "<psf:ParameterInit 1", "<psf:Value 2", "text 3 3", "</psf:Value 3",
                        "</psf:ParameterInit 2", "ws 1", "</psf:PrintTicket 1"}));
}

TEST(XmlReaderTest, RefusesDoctypesAndMalformedText)
{
    Lumetra::Testing::TemporaryFolder folder;
    const std::string secret = "secret-4711";
    Lumetra::Testing::WriteFile(folder / "secret.txt", secret);
    const std::string fileUrl = "file://" + (folder / "secret.txt").string();
    struct Case
    {
        const char* what;
        std::string text;
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"external entity", "<!DOCTYPE r [<!ENTITY x SYSTEM \"" + fileUrl + "\">]><r>&x;</r>", "DOCTYPE"},
        {"billion laughs",
         "<!DOCTYPE r [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
         "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\"><!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\">]><r>&d;</r>",
         ""},  // refused either by libxml2's own entity checks in the subset or at the DOCTYPE
        {"external DTD", "<!DOCTYPE r SYSTEM \"http://127.0.0.1:9/x.dtd\"><r/>", "DOCTYPE"},
        {"malformed", "<r>\n<a></r>", "mismatch"},
        {"undeclared entity", "<r>&x;</r>", "x"},
    };
    for (const Case& c : cases)
    {
        XmlReader reader(c.text);
        std::string values;
        try
        {
            while (reader.Read())
                values += reader.Value();
            ADD_FAILURE() << c.what << ": accepted";
        }
        catch (const XmlException& error)
        {
            EXPECT_NE(std::string(error.what()).find(c.reason), std::string::npos) << c.what << ": " << error.what();
        }
        EXPECT_EQ(values.find(secret), std::string::npos) << c.what;
        EXPECT_EQ(values.find("aaaa"), std::string::npos) << c.what;
    }
}
