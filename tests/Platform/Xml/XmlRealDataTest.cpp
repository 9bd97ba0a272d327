// The XML parts of real XPS packages (pages, documents, relationships, content
// types and the print tickets that applications wrote) read by the DOM and the
// pull reader, and written back unchanged in meaning.
#include <gtest/gtest.h>

#include <zip.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Platform/Xml/XmlDocument.h"
#include "Platform/Xml/XmlReader.h"
#include "XmlCanonical.h"
#include "common/TestEnvironment.h"

using namespace Platform::Xml;

namespace {

struct Part
{
    // The package and part names only label a failure in the trace; every check works on the
    // content.
    std::string package;
    std::string name;
    std::string content;
};

// Collects the entries that start like markup from each package in the folder. Packages and
// entries that cannot be opened or read are passed over silently, so the caller has to check that
// enough parts came back.
std::vector<Part> XmlPartsOfSharedXpsFiles()
{
    std::vector<Part> parts;
    for (const auto& entry : std::filesystem::directory_iterator(Lumetra::Testing::RealDataDir() / "xps"))
    {
        std::string extension = entry.path().extension().string();
        if (extension != ".xps" && extension != ".oxps")
            continue;
        int error = 0;
        zip_t* archive = zip_open(entry.path().c_str(), ZIP_RDONLY, &error);
        if (!archive)
            continue;
        for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i)
        {
            zip_stat_t stat;
            // The size is checked before it is used to allocate the buffer: empty entries hold
            // nothing to parse, and entries above 16 MiB are left out.
            if (zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &stat) != 0 || stat.size == 0 ||
                stat.size > 16 * 1024 * 1024)
                continue;
            std::string name = stat.name;
            // The length test comes first because size() - 6 would wrap around for a shorter name.
            if (name.size() > 6 && name.substr(name.size() - 6) == ".ODTTF")
                continue;
            zip_file_t* file = zip_fopen_index(archive, static_cast<zip_uint64_t>(i), 0);
            if (!file)
                continue;
            std::string content(stat.size, '\0');
            zip_int64_t read = zip_fread(file, content.data(), stat.size);
            zip_fclose(file);
            // A failed read returns -1 and a short one fewer bytes than the entry holds; both fail
            // the comparison, so no truncated part reaches the parser. Markup is known by its
            // first character, with or without a UTF-8 byte order mark, not by its extension.
            bool markup = read == static_cast<zip_int64_t>(stat.size) &&
                          (content.rfind("<", 0) == 0 || content.rfind("\xEF\xBB\xBF<", 0) == 0);
            if (markup)
                parts.push_back({entry.path().filename().string(), name, std::move(content)});
        }
        zip_discard(archive);
    }
    return parts;
}

int CountElements(const XmlNode& node)
{
    int count = node.NodeType() == XmlNodeType::Element ? 1 : 0;
    for (const XmlNode& child : node.ChildNodes())
        count += CountElements(child);
    return count;
}

}  // namespace

TEST(XmlRealDataTest, XpsPartsReadAndWriteBack)
{
    std::vector<Part> parts = XmlPartsOfSharedXpsFiles();
    // Without this minimum the loop below could run over nothing and pass.
    ASSERT_GT(parts.size(), 40u);

    int tickets = 0;
    std::size_t features = 0;
    for (const Part& part : parts)
    {
        SCOPED_TRACE(part.package + " " + part.name);
        XmlDocument doc;
        ASSERT_NO_THROW(doc.LoadXml(part.content));
        XmlNode root = doc.DocumentElement();

        XmlDocument written;
        ASSERT_NO_THROW(written.LoadXml(doc.GetXml()));
        EXPECT_EQ(Lumetra::Testing::Canonical(written.DocumentElement()), Lumetra::Testing::Canonical(root));
        XmlDocument indented;
        ASSERT_NO_THROW(indented.LoadXml(doc.GetXml(XmlSaveFormat::Indented)));
        // Indenting may put white space between elements, so this form is compared by element
        // count and not by canonical text.
        EXPECT_EQ(CountElements(indented.DocumentElement()), CountElements(root));

        int elements = 0;
        XmlReader reader(part.content);
        // The pull reader goes through the same text on its own, so its element count checks the
        // DOM's tree independently.
        while (reader.Read())
            if (reader.NodeType() == XmlReaderNodeType::Element)
                ++elements;
        EXPECT_EQ(elements, CountElements(root));

        if (root.LocalName() == "PrintTicket")
        {
            ++tickets;
            // The namespace is taken from the ticket itself and bound to psf for the query, so the
            // prefix the ticket chose does not matter.
            const std::string psf = root.NamespaceUri();
            const std::string declarations = "xmlns:psf='" + psf + "'";
            XmlNodeList ticketFeatures = doc.SelectNodesNS("/psf:PrintTicket/psf:Feature", declarations);
            features += ticketFeatures.size();
            for (const XmlNode& feature : ticketFeatures)
            {
                // A feature's name is a prefixed keyword whose prefix the ticket declares.
                std::string name = feature.GetAttribute("name");
                auto colon = name.find(':');
                ASSERT_NE(colon, std::string::npos) << name;
                // For a name such as psk:PageMediaSize the prefix is psk, and xmlns:psk must stand
                // on the root element.
                EXPECT_FALSE(root.GetAttribute("xmlns:" + name.substr(0, colon)).empty()) << name;
            }
        }
    }
    EXPECT_GE(tickets, 6) << "job, document and page tickets of several packages";
    EXPECT_GE(features, 20u);
}
