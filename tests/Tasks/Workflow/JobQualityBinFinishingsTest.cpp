// The job attributes that the writer computes from the ticket's quality,
// resolution, output bin and finishings: the resolution follows the quality
// the ticket chose, a face-up or face-down bin is never asked for, and an
// option without an IPP value sends no enum at all (never 0).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Tasks/Features/FeatureTestSupport.h"
#include "Tasks/Shared/DebugUtil.h"
#include "Tasks/Shared/ScopedDataHome.h"
#include "Tasks/Workflow/PrintTicketJobAttributes.h"

namespace {

using namespace Lumetra::Testing::Features;
using Platform::Ipp::IppResolution;
using V = IppAttributeValue;
using Strings = std::vector<std::string>;

IppAttributeMap Printer(const IppAttributeMap& extra)
{
    IppAttributeMap attributes = A4Printer(extra);
    attributes.insert_or_assign("media-default", V::CreateKeyword("iso_a4_210x297mm"));
    return attributes;
}

// The printer's PDC with every feature written, and these options added to
// features that carry them ("psk:PageOutputQuality" -> "psk:Photographic"):
// options a ticket may select that have no IPP value.
PatchedPdc PatchedWith(const IppAttributeMap& attributes,
                       const std::vector<std::pair<std::string, std::string>>& addedOptions = {})
{
    PatchedPdc documents = PatchedPrinter(attributes);
    for (const auto& [feature, qname] : addedOptions) {
        const std::string prefix = qname.substr(0, qname.find(':'));
        const std::string& uri = prefix == "psk"      ? Tasks::PrintSchema::PRINT_TICKET_SCHEMA
                                 : prefix == "ns0000" ? Tasks::PrintSchema::PRINT_TICKET_SCHEMA_IPP
                                                      : Tasks::PrintSchema::QVPRINT_TICKET_SCHEMA;
        XmlNode option = documents.pdc.CreateElementNS(uri, qname);
        option.SetAttributeNS(Tasks::PrintSchema::PRINT_SCHEMA_FLAMEWORK_V2, "psf2:psftype", "Option");
        XmlNode parent = documents.One("/*/" + feature);
        EXPECT_TRUE(parent) << feature;
        if (parent) {
            parent.AppendChild(option);
        }
    }
    return documents;
}

// The job attributes SetCustomAttribute builds for the ticket (no PDC text:
// the printer's attributes decide what it takes).
IppAttributeMap JobAttributes(const IppAttributeMap& printer, const PatchedPdc& documents,
                              const std::string& ticketContent)
{
    // The copies parameter is the one value every job must have.
    auto ticket = Ticket(documents, ticketContent + Level("psk:JobCopiesAllDocuments", 1));
    IppAttributeMap jobAttributes;
    Tasks::PrintTicketJobAttributes::SetCustomAttribute(
        ticket, std::make_shared<const IppAttributeMap>(printer), jobAttributes,
        [] { return std::optional<std::uint32_t>(1); }, std::nullopt, "application/pdf",
        Tasks::PaperSizeList::GetMarginValues(ticket), "Printer");
    return jobAttributes;
}

// "name kind values" of one job attribute, "none" when it is not sent.
std::string Sent(const IppAttributeMap& jobAttributes, const std::string& name)
{
    const V* value = jobAttributes.find(name);
    if (value == nullptr) {
        return "none";
    }
    std::string text = name;
    switch (value->Kind()) {
    case Platform::Ipp::IppAttributeValueKind::Enum:
        for (const std::int32_t member : value->GetEnumArray()) {
            text += " " + std::to_string(member);
        }
        return text;
    case Platform::Ipp::IppAttributeValueKind::Keyword:
        return text + " " + value->GetKeywordArray().at(0);
    case Platform::Ipp::IppAttributeValueKind::Resolution: {
        const IppResolution& resolution = value->GetResolutionArray().at(0);
        return text + " " + std::to_string(resolution.Width) + "x" + std::to_string(resolution.Height);
    }
    default:
        return text + " ?";
    }
}

V Resolutions(std::initializer_list<std::pair<int, int>> values)
{
    std::vector<IppResolution> resolutions;
    for (const auto& [x, y] : values) {
        resolutions.push_back({x, y});
    }
    return V::CreateResolutionArray(resolutions);
}

std::string ReadText(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The printing log written while `body` runs.
template <class Body> std::string PrintingLogOf(Body body)
{
    Lumetra::Testing::ScopedDataHome home;
    auto& logger = Tasks::Shared::DebugUtil::GetInstance();
    const auto saved = logger.LogLevelList();
    auto levels = saved;
    levels[LogName::PRINTING] = Tasks::Shared::LogLevel::EXPORT_LOGFILE;
    logger.SetLogLevelList(levels);
    const std::filesystem::path logFile = logger.GetLogFilePath(LogName::PRINTING);
    std::filesystem::create_directories(logFile.parent_path());
    try {
        body();
    } catch (...) {
        logger.SetLogLevelList(saved);
        throw;
    }
    logger.SetLogLevelList(saved);
    return ReadText(logFile);
}

// "print-quality" is the ticket's quality, normal for a printer of normal
// quality only; "printer-resolution" follows the quality the ticket chose,
// not the replaced one. A quality without an IPP value sends no
// "print-quality".
TEST(JobQualityBinFinishingsTest, QualityAndResolutionFollowTheTicketsQuality)
{
    struct Case
    {
        const char* Name;
        IppAttributeMap Printer;
        const char* Quality; // the ticket's PageOutputQuality, "" for none
        const char* PrintQuality;
        const char* Resolution;
    };
    const Case cases[] = {
        {"normal only, two resolutions: High picks 1200 and is sent as normal",
         Printer({{"print-quality-supported", V::CreateEnumArray({4})},
                  {"printer-resolution-supported", Resolutions({{600, 600}, {1200, 1200}})}}),
         "psk:High", "print-quality 4", "printer-resolution 1200x1200"},
        {"normal only, two resolutions: Normal",
         Printer({{"print-quality-supported", V::CreateEnumArray({4})},
                  {"printer-resolution-supported", Resolutions({{600, 600}, {1200, 1200}})}}),
         "psk:Normal", "print-quality 4", "printer-resolution 600x600"},
        {"three qualities: draft",
         Printer({{"print-quality-supported", V::CreateEnumArray({3, 4, 5})},
                  {"printer-resolution-supported", Resolutions({{300, 300}, {600, 600}})}}),
         "psk:Draft", "print-quality 3", "printer-resolution 300x300"},
        {"three qualities: high above the resolutions offered",
         Printer({{"print-quality-supported", V::CreateEnumArray({3, 4, 5})},
                  {"printer-resolution-supported", Resolutions({{300, 300}, {600, 600}})}}),
         "psk:High", "print-quality 5", "printer-resolution 600x600"},
        {"a quality without an IPP value: no print-quality",
         Printer({{"print-quality-supported", V::CreateEnumArray({3, 4, 5})},
                  {"printer-resolution-supported", Resolutions({{300, 300}, {600, 600}})}}),
         "psk:Photographic", "none", "printer-resolution 300x300"},
        {"a quality without an IPP value, normal only: no print-quality either",
         Printer({{"print-quality-supported", V::CreateEnumArray({4})},
                  {"printer-resolution-supported", Resolutions({{600, 600}})}}),
         "psk:Photographic", "none", "printer-resolution 600x600"},
        {"no quality chosen", Printer({{"print-quality-supported", V::CreateEnumArray({3, 4, 5})}}), "",
         "none", "none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const PatchedPdc documents = PatchedWith(c.Printer, {{"psk:PageOutputQuality", "psk:Photographic"}});
        // The ticket selects the first resolution; the quality chooses among all.
        std::string ticket = *c.Quality ? Select("psk:PageOutputQuality", c.Quality) : "";
        const Strings resolutions = documents.Options("psk:PageResolution");
        if (!resolutions.empty()) {
            ticket +=
                Select("psk:PageResolution", resolutions.front().substr(0, resolutions.front().find('=')));
        }
        const IppAttributeMap sent = JobAttributes(c.Printer, documents, ticket);
        EXPECT_EQ(Sent(sent, "print-quality"), c.PrintQuality);
        EXPECT_EQ(Sent(sent, "printer-resolution"), c.Resolution);
    }

    const IppAttributeMap printer = cases[4].Printer;
    const PatchedPdc documents = PatchedWith(printer, {{"psk:PageOutputQuality", "psk:Photographic"}});
    const std::string log = PrintingLogOf(
        [&] { JobAttributes(printer, documents, Select("psk:PageOutputQuality", "psk:Photographic")); });
    EXPECT_NE(log.find("print-quality left out: the option Photographic has no IPP value"), std::string::npos)
        << log;
}

// "output-bin" names a bin the printer can be asked for; a face-up or
// face-down choice sends none, also when it is the printer's only bin.
TEST(JobQualityBinFinishingsTest, FaceUpAndFaceDownBinsAreNeverAskedFor)
{
    struct Case
    {
        Strings Bins; // "output-bin-supported"
        const char* Choice;
        const char* OutputBin;
    };
    const Case cases[] = {
        {{"face-up"}, "ns0000:FaceUp", "none"},
        {{"face-down"}, "ns0000:FaceDown", "none"},
        {{"top", "face-down"}, "qvpsk:SFoutput", "output-bin top"},
        {{"mailbox-1", "mailbox-2"}, "ns0000:Mailbox1", "output-bin mailbox-1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Choice);
        const IppAttributeMap printer = Printer({{"output-bin-supported", V::CreateKeywordArray(c.Bins)}});
        const PatchedPdc documents = PatchedWith(printer);
        EXPECT_EQ(Sent(JobAttributes(printer, documents, Select("psk:JobOutputBin", c.Choice)), "output-bin"),
                  c.OutputBin);
    }
}

// "finishings" on the top bin: stapling and jog offset as their enums, both as
// a list; a staple or bind option without an IPP value sends no "finishings"
// (never the enum 0), whatever the other feature selects.
TEST(JobQualityBinFinishingsTest, FinishingsWithoutAnIppValueAreNotSent)
{
    struct Case
    {
        const char* Bin;
        const char* Staple;
        const char* Bind;
        const char* Finishings;
    };
    const Case cases[] = {
        {"qvpsk:SFoutput", "ns0000:Staple", "psk:None", "finishings 4"},
        {"qvpsk:SFoutput", "ns0000:Staple", "psk:JogOffset", "finishings 4 14"},
        {"qvpsk:SFoutput", "psk:None", "psk:None", "finishings 3"},
        {"ns0000:Mailbox1", "ns0000:Staple", "psk:None", "finishings 3"},
        {"qvpsk:SFoutput", "psk:StapleTopLeft", "psk:None", "none"},
        {"qvpsk:SFoutput", "psk:StapleTopLeft", "psk:JogOffset", "none"},
        {"qvpsk:SFoutput", "ns0000:Staple", "psk:Bind", "none"},
        // Off the top bin nothing is stapled: the unknown option is not looked up.
        {"ns0000:Mailbox1", "psk:StapleTopLeft", "psk:None", "finishings 3"},
    };
    const IppAttributeMap printer =
        Printer({{"output-bin-supported", V::CreateKeywordArray({"top", "mailbox-1"})},
                 {"finishings-supported", V::CreateEnumArray({3, 4, 14})}});
    const PatchedPdc documents = PatchedWith(printer, {{"psk:JobStapleAllDocuments", "psk:StapleTopLeft"},
                                                       {"psk:JobBindAllDocuments", "psk:Bind"}});
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Bin) + " " + c.Staple + " " + c.Bind);
        const std::string ticket = Select("psk:JobOutputBin", c.Bin) +
                                   Select("psk:JobStapleAllDocuments", c.Staple) +
                                   Select("psk:JobBindAllDocuments", c.Bind);
        EXPECT_EQ(Sent(JobAttributes(printer, documents, ticket), "finishings"), c.Finishings);
    }
    const std::string log = PrintingLogOf([&] {
        JobAttributes(printer, documents,
                      Select("psk:JobOutputBin", "qvpsk:SFoutput") +
                          Select("psk:JobStapleAllDocuments", "psk:StapleTopLeft") +
                          Select("psk:JobBindAllDocuments", "psk:None"));
    });
    EXPECT_NE(log.find("finishings left out: the option StapleTopLeft has no IPP value"), std::string::npos)
        << log;
}

} // namespace

namespace {

// A stapling ticket (made while the printer listed stapling) on the printer as
// it answers the job: "finishings" when it lists the enum, "finishings-col"
// with the template when it lists only that, else nothing, and the user is
// told why. Without the jog-offset feature the staple choice still counts.
TEST(JobQualityBinFinishingsTest, StaplingGoesAsTheEnumOrTheTemplateTheJobsPrinterLists)
{
    const IppAttributeMap stapler = Printer({{"finishings-supported", V::CreateEnumArray({3, 4})}});
    const PatchedPdc documents = PatchedWith(stapler);
    ASSERT_TRUE(documents.One("/*/psk:JobStapleAllDocuments"));
    ASSERT_FALSE(documents.One("/*/psk:JobBindAllDocuments"));
    struct Case
    {
        const char* Name;
        IppAttributeMap Printer;
        const char* Finishings;
        const char* Template; // "finishing-template" of "finishings-col", "none" when not sent
        const char* Told;     // "" when nothing
    };
    const Case cases[] = {
        {"the enum listed", stapler, "finishings 4", "none", ""},
        {"templates only",
         Printer({{"finishings-supported", V::CreateEnumArray({3})},
                  {"finishings-col-supported", V::CreateKeywordArray({"finishing-template"})},
                  {"finishing-template-supported", V::CreateKeywordArray({"none", "staple"})}}),
         "none", "staple", ""},
        {"neither", Printer({{"finishings-supported", V::CreateEnumArray({3})}}), "none", "none",
         "finishing Staple left out: the printer lists it neither in finishings-supported nor as a "
         "finishing-template"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        auto ticket = Ticket(documents, Select("psk:JobStapleAllDocuments", "ns0000:Staple") +
                                            Level("psk:JobCopiesAllDocuments", 1));
        IppAttributeMap sent;
        std::vector<std::string> told;
        Tasks::PrintTicketJobAttributes::SetCustomAttribute(
            ticket, std::make_shared<const IppAttributeMap>(c.Printer), sent,
            [] { return std::optional<std::uint32_t>(1); }, std::nullopt, "application/pdf",
            Tasks::PaperSizeList::GetMarginValues(ticket), "Printer",
            [&](const std::string& line) { told.push_back(line); });
        EXPECT_EQ(Sent(sent, "finishings"), c.Finishings);
        const V* collection = sent.find("finishings-col");
        const std::string sentTemplate =
            collection == nullptr
                ? "none"
                : collection->GetCollectionArray().at(0).at("finishing-template").GetKeywordArray().at(0);
        EXPECT_EQ(sentTemplate, c.Template);
        EXPECT_EQ(told, *c.Told ? Strings{c.Told} : Strings{});
    }
}

} // namespace
