// The job's XPS as it came and as it went to the printer, dumped when their
// logs are on, against a real printer: a secure-print job's dumps are XPS
// packages that show the PIN parameter of the tickets they carry, never its
// value, and the job prints as without the dumps.
#include <gtest/gtest.h>

#include <map>

#include "Platform/Hosts/PrintJobTestSupport.h"
#include "Platform/Xps/XpsPackageGenerator.h"
#include "common/SecurePrintPackage.h"
#include "Tasks/Shared/DebugUtil.h"
#include "Tasks/Shared/ScopedDataHome.h"

namespace {

using namespace Lumetra::Testing;
using namespace Lumetra::Testing::PrintJob;
using Tasks::Shared::DebugUtil;
using Tasks::Shared::LogLevel;
using Tasks::Shared::LogName;

const std::string kPin = "80514427";


// The dumps of this process in the Logs folder whose names end with the suffix.
std::vector<std::filesystem::path> Dumps(const std::string& suffix)
{
    std::vector<std::filesystem::path> found;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(DebugUtil::LogFolder(), error)) {
        if (entry.path().filename().string().ends_with(suffix)) {
            found.push_back(entry.path());
        }
    }
    return found;
}

TEST(WorkflowXpsDumps, BeforeAndAfterDumpsAreWrittenWithThePinMasked)
{
    ScopedDataHome home;
    auto& logger = DebugUtil::GetInstance();
    const auto saved = logger.LogLevelList();
    auto levels = saved;
    levels[LogName::XPSBEFOREPROCESSING] = LogLevel::EXPORT_LOGFILE;
    levels[LogName::XPSAFTERPROCESSING] = LogLevel::EXPORT_LOGFILE;
    logger.SetLogLevelList(levels);

    FormatPrinter printer("\"application/pdf\"", "letter-colour-laser");
    ASSERT_EQ(printer.RunExtension(), "");
    TemporaryFolder folder;
    // The application's document carries the job's ticket, PIN and all.
    auto document = Xps::MinimalPackage("<Path Data=\"M 10,10 L 190,90\" Stroke=\"#FF000000\"/>");
    document.Add("_rels/FixedDocumentSequence.fdseq.rels",
                 "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                 "<Relationship Type=\"http://schemas.microsoft.com/xps/2005/06/printticket\" "
                 "Target=\"/Metadata/Job_PT.xml\" Id=\"R1\"/></Relationships>");
    document.Add("Metadata/Job_PT.xml", Lumetra::Testing::SecurePrintTicket(kPin));
    WriteFile(folder / "secure.xps", document.Build());
    WriteFile(folder / "ticket.xml", Lumetra::Testing::SecurePrintTicket(kPin));

    const auto run = RunPrint({"--printer", printer.Uri(), "--ticket", (folder / "ticket.xml").string(),
                               (folder / "secure.xps").string()});
    logger.SetLogLevelList(saved);
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_NE(printer.KeptDocument(run.JobId()), "");

    // The document's own ticket is in the first dump; the edited pages carry
    // the job's ticket no more.
    for (const auto& [suffix, tickets] :
         {std::pair{"_ImageBeforeProcessing.xps", 1}, std::pair{"_ImageAfterProcessing.xps", 0}}) {
        SCOPED_TRACE(suffix);
        const auto dumps = Dumps(suffix);
        ASSERT_EQ(dumps.size(), 1u);
        const auto parts = Lumetra::Testing::PackageParts(ReadFile(dumps[0]));
        EXPECT_GE(parts.size(), 5u);
        int shown = 0;
        for (const auto& [name, text] : parts) {
            EXPECT_EQ(text.find(kPin), std::string::npos) << name;
            shown += text.find("JobPasscodeString") != std::string::npos;
        }
        EXPECT_EQ(shown, tickets) << "tickets showing the PIN parameter";
    }
}

} // namespace
