/*
 * Checks the dump files that the logger writes for print tickets, print data, XPS jobs and
 * attributes. Each test writes a switch file, builds a logger from it, calls one of the Write
 * functions and then looks in the Logs folder for files with the expected ending. A dump must
 * appear when its category is switched on, and its content is compared with the input. The tests
 * also cover what happens to the input itself: streams have to stay usable or be replaced by an
 * equal one, and a PIN must not reach a file.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <regex>
#include <string>
#include <unistd.h>
#include <vector>

#include "Platform/Ipp/IppAttributeMap.h"
#include "Platform/Storage/InMemoryRandomAccessStream.h"
#include "Platform/Storage/Streams.h"
#include "Platform/Xml/XmlDocument.h"
#include "Tasks/Ipp/IppAttributeSerializer.h"
#include "Tasks/Shared/DebugUtil.h"
#include "Tasks/Shared/ScopedDataHome.h"
#include "common/TestEnvironment.h"

using Lumetra::Testing::ReadFile;
using Lumetra::Testing::ScopedDataHome;
using Lumetra::Testing::RealDataDir;
using Lumetra::Testing::WriteFile;
using Platform::Storage::IInputStream;
using Platform::Storage::InMemoryRandomAccessStream;
using Tasks::Shared::DebugUtil;
using Tasks::Shared::LogName;

namespace {

class DebugUtilDumpTest : public ::testing::Test
{
protected:
    // The switches are written before the logger is built, because it is given just the path. A
    // second call in the same test overwrites the same file for the next logger.
    std::unique_ptr<DebugUtil> Logger(const std::string& switches)
    {
        const auto path = m_home.LocalFolder() / "LogSetting.txt";
        WriteFile(path, switches);
        return std::make_unique<DebugUtil>(path);
    }

    // The dump files in the Logs folder whose names end with the suffix.
    std::vector<std::filesystem::path> Dumps(const std::string& suffix) const
    {
        std::vector<std::filesystem::path> found;
        // Without this the directory iterator would throw when no Logs folder has been made, which
        // is a valid outcome for a test that expects no dump.
        if (!std::filesystem::exists(m_home.LogsFolder())) {
            return found;
        }
        // The name is 14 digits, the process id and the suffix. For process 4242 and
        // "_PrintData.pdf" the pattern is \d{14}_4242_PrintData\.pdf. The dots are escaped because
        // a plain dot would match any character.
        const std::regex name("\\d{14}_" + std::to_string(::getpid()) + std::regex_replace(suffix, std::regex("\\."), "\\."));
        for (const auto& entry : std::filesystem::directory_iterator(m_home.LogsFolder())) {
            // regex_match has to cover the whole name, so "_JobAttributes.xml" does not also find
            // the "_JobAttributes_Text.xml" dump.
            if (std::regex_match(entry.path().filename().string(), name)) {
                found.push_back(entry.path());
            }
        }
        return found;
    }

    // Reads from position 0 although writing has moved the stream to its end. The local pointer is
    // gone on return, so the tests rely on the input stream to keep the bytes available.
    static std::shared_ptr<IInputStream> StreamOf(const std::string& bytes)
    {
        auto stream = std::make_shared<InMemoryRandomAccessStream>();
        stream->Write(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
        return stream->GetInputStreamAt(0);
    }

    // Reads up to the end and so uses up the stream; a second call on the same one would not give
    // the text again.
    static std::string ReadAll(IInputStream& stream)
    {
        const auto bytes = Platform::Storage::ReadToEnd(stream);
        return std::string(bytes.begin(), bytes.end());
    }

    ScopedDataHome m_home;
};

}  // namespace

TEST_F(DebugUtilDumpTest, XmlTextDumpIsReindentedAndOnlyWrittenWhenItsCategoryIsOn)
{
    // The ticket has no line break anywhere, so a line break found in the dump can only come from
    // the new indentation.
    const std::string ticket =
        "<?xml version=\"1.0\"?><psf:PrintTicket xmlns:psf=\"http://schemas.microsoft.com/windows/2003/08/printing/printschemaframework\">"
        "<psf:Feature name=\"psk:PageMediaSize\"><psf:Option name=\"psk:ISOA4\"/></psf:Feature></psf:PrintTicket>";

    // Another category is switched on here, which shows that a dump depends on its own switch and
    // not on logging in general.
    auto off = Logger("PrintDeviceCapability=1");
    off->WriteXmlLogs(LogName::PRINTTICKET, "PrintTicket_Merged", ticket);
    EXPECT_TRUE(Dumps("_PrintTicket_Merged.xml").empty());

    auto on = Logger("PrintTicket=1");
    on->WriteXmlLogs(LogName::PRINTTICKET, "PrintTicket_Merged", ticket);
    const auto dumps = Dumps("_PrintTicket_Merged.xml");
    ASSERT_EQ(dumps.size(), 1u);
    const std::string written = ReadFile(dumps[0]);
    EXPECT_NE(written.find("\n"), std::string::npos);  // one element per line
    // Reading the dump back proves that the new indentation left well-formed XML with the same
    // root and the paper size still in it.
    const auto reread = Platform::Xml::XmlDocument::FromFile(dumps[0]);
    EXPECT_EQ(reread.DocumentElement().LocalName(), "PrintTicket");
    EXPECT_EQ(reread.GetXml().find("ISOA4") != std::string::npos, true);

    // Parse errors reach the caller.
    EXPECT_THROW(on->WriteXmlLogs(LogName::PRINTTICKET, "Broken", "<psf:PrintTicket>"), std::exception);
}

TEST_F(DebugUtilDumpTest, PrintDataDumpCopiesTheWholeStreamFromTheStart)
{
    auto logger = Logger("FilePrint=1");
    std::string data = "%PDF-1.7\n";
    // The bytes run from 0 to 250 and start again, so the data holds zero bytes and line breaks
    // that a copy made as text could cut or change. With the 9 bytes of the header line that makes
    // 5009 bytes.
    for (int i = 0; i < 5000; ++i) {
        data += static_cast<char>(i % 251);
    }
    InMemoryRandomAccessStream stream;
    // A dump that began at the current position would be empty, so the comparison below also
    // proves that it goes back to the start.
    stream.Write(reinterpret_cast<const std::uint8_t*>(data.data()), data.size());  // position now at the end

    logger->WritePdlLogs(stream, "pdf");
    const auto dumps = Dumps("_PrintData.pdf");
    ASSERT_EQ(dumps.size(), 1u);
    EXPECT_EQ(ReadFile(dumps[0]), data);
    EXPECT_EQ(stream.Size(), data.size());  // the data itself stays usable
}

TEST_F(DebugUtilDumpTest, XpsDumpOffReturnsTheSameStreamUnread)
{
    auto logger = Logger("XpsAfterProcessing=1");
    // The blank after \x04 is needed: a hex escape takes in every hex digit that follows it.
    const auto input = StreamOf("PK\x03\x04 job bytes");
    const auto output = logger->WriteXpsLogs(LogName::XPSBEFOREPROCESSING, input);
    // Compares the pointers. With the category off the caller gets its own stream back, and the
    // full text read next shows that no byte was taken from it.
    EXPECT_EQ(output, input);
    EXPECT_EQ(ReadAll(*output), "PK\x03\x04 job bytes");
    EXPECT_FALSE(std::filesystem::exists(m_home.LogsFolder()) && !Dumps(".xps").empty());
}

TEST_F(DebugUtilDumpTest, XpsDumpOfARealJobWritesAndHandsOnTheSameBytes)
{
    const std::string job = ReadFile(RealDataDir() / "xps" / "dash-styles-600x800.xps");
    // Stops the test when the sample is empty or cut short, since comparing two empty texts would
    // prove nothing.
    ASSERT_GT(job.size(), 1024u);

    auto logger = Logger("XpsBeforeProcessing=1\nXpsAfterProcessing=1\nFilePrint=1");
    struct Case
    {
        LogName category;
        const char* suffix;
    };
    const Case cases[] = {
        {LogName::XPSBEFOREPROCESSING, "_ImageBeforeProcessing.xps"},
        {LogName::XPSAFTERPROCESSING, "_ImageAfterProcessing.xps"},
        {LogName::FILEPRINT, "_ImageAfterProcessing.xps"},  // any other category
    };
    for (const auto& c : cases) {
        // The second and third cases share a suffix, so the third starts with a dump already
        // there. It ends with two files, or still with one when both fall into the same second and
        // so get the same name.
        const auto before = Dumps(c.suffix).size();
        const auto input = StreamOf(job);
        const auto output = logger->WriteXpsLogs(c.category, input);
        // The dump reads the input to its end, so the caller has to go on with the returned
        // stream; the old one throws on the next read.
        ASSERT_NE(output, input);
        EXPECT_THROW(input->Read(1), Platform::Storage::StreamClosedError);  // the input was consumed and closed
        EXPECT_EQ(ReadAll(*output), job);
        const auto dumps = Dumps(c.suffix);
        ASSERT_GE(dumps.size(), 1u);
        // Same second and process: a later dump may overwrite an earlier one of the same kind.
        EXPECT_LE(dumps.size(), before + 1);
        // All dumps with this suffix come from the same job, so each must equal it, whichever case
        // wrote it.
        for (const auto& dump : dumps) {
            EXPECT_EQ(ReadFile(dump), job);
        }
    }
}

TEST_F(DebugUtilDumpTest, AttributeDumpWritesTheSerializedMapOrNoFileWithoutAttributes)
{
    using Platform::Ipp::IppAttributeValue;
    // Covers a name, an integer and a list of keywords, so that single values and arrays both go
    // through the serializer.
    const Platform::Ipp::IppAttributeMap attributes{
        {"printer-name", IppAttributeValue::CreateNameWithoutLanguage("Office Printer")},
        {"copies-default", IppAttributeValue::CreateInteger(1)},
        {"sides-supported", IppAttributeValue::CreateKeywordArray({"one-sided", "two-sided-long-edge"})},
    };

    auto off = Logger("PrintTicket=1");
    off->WriteXmlLogs(LogName::PRINTATTRIBUTE, "PrintAttribute_UI", &attributes);
    EXPECT_TRUE(Dumps("_PrintAttribute_UI.xml").empty());

    auto on = Logger("PrintAttribute=1");
    on->WriteXmlLogs(LogName::PRINTATTRIBUTE, "PrintAttribute_UI", &attributes);
    const auto dumps = Dumps("_PrintAttribute_UI.xml");
    ASSERT_EQ(dumps.size(), 1u);
    // Looks for the serialized map inside the dump instead of asking for equality, which leaves
    // room for other text around it.
    EXPECT_NE(ReadFile(dumps[0]).find(Tasks::IppAttributeSerializer::Serialize(attributes)), std::string::npos);

    // No attributes: no file (the record "jobAttributes is null." goes to the
    // category's text log, which a dump category does not have).
    on->WriteXmlLogs(LogName::PRINTATTRIBUTE, "PrintAttribute_Print", nullptr);
    EXPECT_TRUE(Dumps("_PrintAttribute_Print.xml").empty());
}

TEST_F(DebugUtilDumpTest, DumpsShowThatAPinIsSetButNeverItsDigits)
{
    using Platform::Ipp::IppAttributeValue;
    // These digits occur nowhere else in the ticket or the attributes, so finding them in a dump
    // can only mean that the PIN was written.
    const std::string pin = "73914";
    const Platform::Ipp::IppAttributeMap jobAttributes{
        {"job-name", IppAttributeValue::CreateNameWithoutLanguage("Quarterly report")},
        {"job-password", IppAttributeValue::CreateTextWithoutLanguage(pin)},
        {"job-password-encryption", IppAttributeValue::CreateKeyword("none")},
    };
    // JobCopiesAllDocuments is a parameter of the same form as the PIN. Its value 2 must survive,
    // which shows that the PIN's value is singled out and parameter values are not blanked as a
    // whole.
    const std::string ticket =
        "<?xml version=\"1.0\"?><psf:PrintTicket "
        "xmlns:psf=\"http://schemas.microsoft.com/windows/2003/08/printing/printschemaframework\" "
        "xmlns:pskv11=\"http://schemas.microsoft.com/windows/2013/05/printing/printschemakeywordsv11\" "
        "xmlns:psk=\"http://schemas.microsoft.com/windows/2003/08/printing/printschemakeywords\" "
        "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
        "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">"
        "<psf:Feature name=\"pskv11:JobPasscode\"><psf:Option name=\"psk:On\"/></psf:Feature>"
        "<psf:ParameterInit name=\"psk:JobCopiesAllDocuments\"><psf:Value "
        "xsi:type=\"xsd:integer\">2</psf:Value>"
        "</psf:ParameterInit><psf:ParameterInit name=\"pskv11:JobPasscodeString\"><psf:Value "
        "xsi:type=\"xsd:string\">" +
        pin + "</psf:Value></psf:ParameterInit></psf:PrintTicket>";

    // The same PIN takes three routes into a dump: in the ticket XML, in attributes already
    // serialized to text, and in an attribute map that the logger serializes itself. Each route
    // needs its own masking, so each has its own file to look at.
    auto logger = Logger("PrintTicket=1\nPrintAttribute=1");
    logger->WriteXmlLogs(LogName::PRINTTICKET, "PrintTicket_Merged", ticket);
    logger->WriteXmlLogs(LogName::PRINTATTRIBUTE, "JobAttributes_Text",
                         Tasks::IppAttributeSerializer::Serialize(jobAttributes));
    logger->WriteXmlLogs(LogName::PRINTATTRIBUTE, "JobAttributes", &jobAttributes);

    struct Case
    {
        const char* suffix;
        std::vector<std::string> kept; // what the dump still shows
    };
    // The name of the PIN setting has to stay visible along with its neighbours, so that a reader
    // can tell a PIN was set. The encryption keyword "none" stays too, although its attribute name
    // begins with "job-password".
    const Case cases[] = {
        {"_PrintTicket_Merged.xml", {"pskv11:JobPasscodeString", ">2<", "psk:On"}},
        {"_JobAttributes_Text.xml", {"job-password", "Quarterly report", ">none<"}},
        {"_JobAttributes.xml", {"job-password", "Quarterly report", ">none<"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.suffix);
        const auto dumps = Dumps(c.suffix);
        ASSERT_EQ(dumps.size(), 1u);
        const std::string written = ReadFile(dumps[0]);
        // Searches the whole dump and not just the PIN's element, so a copy of the digits anywhere
        // in the file fails the test.
        EXPECT_EQ(written.find(pin), std::string::npos) << written;
        for (const std::string& text : c.kept) {
            EXPECT_NE(written.find(text), std::string::npos) << text << "\n" << written;
        }
    }
}
