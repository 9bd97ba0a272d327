// What ticket validation writes into its report and the platform log: never
// the PIN, and a problem repeated many times once with its count.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/Diagnostics/PlatformLog.h"
#include "Platform/Printing/PrintTicketFeature.h"
#include "Platform/Printing/PrintTicketOption.h"
#include "Platform/Printing/WorkflowPrintTicket.h"
#include "PrintTicketTestSupport.h"

using namespace Platform::Printing;
using namespace Lumetra::Testing;

namespace {

// Collects the platform log's records while it lives.
class RecordedLog
{
  public:
    // The sink holds this, so the object has to stay at one address for as long as it records.
    RecordedLog()
    {
        Platform::SetPlatformLogSink([this](std::string_view function, std::string_view reason) {
            // Keeps the function name as well as the reason, so a search for a secret covers both.
            // The views are copied into a string of its own, as they need not outlive the call.
            m_records.push_back(std::string(function) + ": " + std::string(reason));
        });
    }
    // Detaches the sink before m_records is destroyed; a later log call would otherwise write into
    // a dead object.
    ~RecordedLog() { Platform::SetPlatformLogSink(nullptr); }
    // A copy would not receive any records, and its destructor would take the sink away from the
    // original.
    RecordedLog(const RecordedLog&) = delete;
    RecordedLog& operator=(const RecordedLog&) = delete;

    const std::vector<std::string>& Records() const { return m_records; }

  private:
    std::vector<std::string> m_records;
};

std::string Namespaces()
{
    return std::string(" xmlns:psf=\"") + PsfUri + "\" xmlns:psk=\"" + PskUri + "\" xmlns:psk11=\"" +
           Psk11Uri +
           "\" xmlns:psf2=\"http://schemas.microsoft.com/windows/2013/12/printing/printschemaframework2\""
           " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\""
           " xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\"";
}

// An empty body gives a ticket that selects nothing and sets no parameter.
std::string TicketText(const std::string& body)
{
    return "<psf:PrintTicket version=\"1\"" + Namespaces() + ">" + body + "</psf:PrintTicket>";
}

// The type is the one the ticket claims, and it may differ from what the PDC declares. That is how
// "73a1" can arrive as a string for a parameter defined as an integer.
std::string PinInitializer(const std::string& type, const std::string& pin)
{
    return "<psf:ParameterInit name=\"psk11:JobPasscodeString\"><psf:Value xsi:type=\"xsd:" + type + "\">" +
           pin + "</psf:Value></psf:ParameterInit>";
}

// A PDC that declares the PIN as an integer between 0 and 9999 with the given
// default ("" for none).
std::shared_ptr<const CapabilitiesModel> IntegerPinModel(const std::string& defaultPin)
{
    std::string pdc =
        "<psf2:PrintDeviceCapabilities version=\"2\"" + Namespaces() + ">" +
        "<psk11:JobPasscodeString psf2:psftype=\"ParameterDef\">"
        "<psf:DataType psf2:psftype=\"Property\" xsi:type=\"xsd:QName\">xsd:integer</psf:DataType>";
    // Without a default the element is left out altogether, so the definition has no default value
    // instead of an empty one.
    if (!defaultPin.empty()) {
        pdc += "<psf:DefaultValue psf2:psftype=\"Property\" xsi:type=\"xsd:integer\">" + defaultPin +
               "</psf:DefaultValue>";
    }
    pdc += "<psf:MinValue psf2:psftype=\"Property\" xsi:type=\"xsd:integer\">0</psf:MinValue>"
           "<psf:MaxValue psf2:psftype=\"Property\" xsi:type=\"xsd:integer\">9999</psf:MaxValue>"
           "</psk11:JobPasscodeString></psf2:PrintDeviceCapabilities>";
    return LoadCapabilities(Platform::Xml::XmlDocument::Parse(pdc), nullptr);
}

// Ends each line with a line break, so that the end of one record and the start of the next cannot
// together look like a searched text.
std::string Joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines) {
        text += line + "\n";
    }
    return text;
}

} // namespace

TEST(PrintTicketValidationReportTest, PinNeverReachesTheReportOrTheLog)
{
    struct Case
    {
        const char* title;
        const char* defaultPin; // of the PDC; "" for none
        std::string delta;
        // Besides the PIN that was sent, this holds the value that replaces it. 86421 is above the
        // range and is clamped to 9999, which then is the ticket's PIN and must stay out of the
        // texts too; the default 2580 is listed for the same reason.
        std::vector<std::string> secrets; // texts that must appear nowhere
        const char* reported;             // what the report still says
    };
    const Case cases[] = {
        {"PIN with letters on an integer PIN, with a default",
         "2580",
         PinInitializer("string", "73a1"),
         {"73a1", "2580"},
         "is not an integer"},
        {"PIN with letters on an integer PIN, without a default",
         "",
         PinInitializer("string", "73a1"),
         {"73a1"},
         "is not an integer"},
        {"PIN above the range", "2580", PinInitializer("integer", "86421"), {"86421", "9999"}, "clamped"},
        {"PIN missing", "2580", "", {"2580"}, "added"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        const auto model = IntegerPinModel(c.defaultPin);
        // Created after the model, so that records of loading are left out, and before the first
        // parse, so that both reading and merging are covered.
        RecordedLog log;
        // The base ticket has no PIN either. With an empty delta the merge therefore has to add
        // the default, which is the "added" case.
        const auto base = ParseTicket(model, TicketText(""));
        const auto merged = base->MergeAndValidateTicket(ParseTicket(model, TicketText(c.delta)));
        const std::string report = Joined(merged->LastValidationReport());
        const std::string records = Joined(log.Records());
        // The report still has to name the parameter and the kind of problem. Without these two
        // checks an empty report would pass the search for secrets.
        EXPECT_NE(report.find("JobPasscodeString"), std::string::npos) << report;
        EXPECT_NE(report.find(c.reported), std::string::npos) << report;
        for (const std::string& secret : c.secrets) {
            EXPECT_EQ(report.find(secret), std::string::npos) << report;
            EXPECT_EQ(records.find(secret), std::string::npos) << records;
        }
    }
}

TEST(PrintTicketValidationReportTest, RepeatedProblemIsLoggedOnceWithItsCount)
{
    // A ticket of a few megabytes made of the same few mistakes over and over.
    constexpr int repeats = 20000;
    // These features have different names but the same problem, so they are expected to share one
    // line that names the first, Unknown0, and counts the other 199.
    constexpr int unknownFeatures = 200;
    std::string body;
    // Room for 20000 * 140 = 2.8 million characters, as one round of the loop adds fewer than 140.
    body.reserve(repeats * 140);
    // Selects Landscape while the repeats select Portrait, so the last checks can tell which of
    // the features was used. It also means that all 20000 repeats are surplus.
    body += "<psf:Feature name=\"psk:PageOrientation\"><psf:Option name=\"psk:Landscape\"/></psf:Feature>";
    for (int i = 0; i < repeats; ++i) {
        body += "<psf:Feature name=\"psk:PageOrientation\"><psf:Option name=\"psk:Portrait\"/></psf:Feature>"
                "<psf:Property name=\"psk:Junk\"/>";
    }
    for (int i = 0; i < unknownFeatures; ++i) {
        body += "<psf:Feature name=\"psk:Unknown" + std::to_string(i) + "\"/>";
    }
    const auto model = TicketModel("a4-mono-laser");

    RecordedLog log;
    const auto parsed = ParseTicket(model, TicketText(body));
    // One log collects both steps, so the count after parsing is kept and subtracted to get the
    // records of the merge.
    const std::size_t parseRecords = log.Records().size();
    const auto merged = CreateDefaultTicket(model)->MergeAndValidateTicket(parsed);
    const std::size_t mergeRecords = log.Records().size() - parseRecords;

    // Reading logs the two kinds it met, validation those two and the unknown
    // features; each once, with its count.
    EXPECT_EQ(parseRecords, 2u) << Joined(log.Records());
    EXPECT_EQ(mergeRecords, 3u) << Joined(log.Records());
    const std::string report = Joined(merged->LastValidationReport());
    EXPECT_EQ(merged->LastValidationReport().size(), 3u) << report;
    // The line spells out the first occurrence and counts the rest, so 20000 dropped elements read
    // as one "and 19999 more like it".
    for (const std::string& line : {"a second feature psk:PageOrientation was dropped (and " +
                                        std::to_string(repeats - 1) + " more like it)",
                                    "the element psf:Property of the ticket was dropped (and " +
                                        std::to_string(repeats - 1) + " more like it)",
                                    "feature psk:Unknown0 removed: not offered (and " +
                                        std::to_string(unknownFeatures - 1) + " more like it)"}) {
        EXPECT_NE(report.find(line), std::string::npos) << line << "\n" << report;
    }

    // The first of the repeated features is the one used.
    EXPECT_EQ(merged->GetFeature("PageOrientation", PskUri)->GetSelectedOption()->Name(), "Landscape");
    // The merge delivers its repairs in the merged ticket; the parsed ticket still counts as
    // invalid afterwards.
    EXPECT_FALSE(parsed->Validate().Validated);
}
