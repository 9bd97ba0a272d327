#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "Platform/Xml/XmlDocument.h"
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

TEST(XmlReaderTest, NothingIsFetchedOverTheNetwork)
{
    // A listener on loopback that the documents point their DTDs and entities at.
    int listener = socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(listen(listener, 4), 0);
    socklen_t length = sizeof address;
    ASSERT_EQ(getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length), 0);
    const std::string url = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/x";

    const std::vector<std::string> texts = {
        "<!DOCTYPE r SYSTEM \"" + url + ".dtd\"><r/>",
        "<!DOCTYPE r PUBLIC \"-//X//DTD X//EN\" \"" + url + ".dtd\"><r/>",
        "<!DOCTYPE r [<!ENTITY e SYSTEM \"" + url + "\">]><r>&e;</r>",
        "<!DOCTYPE r [<!ENTITY % p SYSTEM \"" + url + "\"> %p;]><r/>",
        "<r xmlns:xi=\"http://www.w3.org/2001/XInclude\"><xi:include href=\"" + url + "\"/></r>",
    };
    for (const std::string& text : texts)
    {
        try
        {
            XmlDocument::Parse(text);
        }
        catch (const XmlException&)
        {
        }
        try
        {
            XmlReader reader(text);
            while (reader.Read())
            {
            }
        }
        catch (const XmlException&)
        {
        }
    }
    pollfd pending{listener, POLLIN, 0};
    EXPECT_EQ(poll(&pending, 1, 100), 0) << "a connection reached the listener";
    close(listener);
}
