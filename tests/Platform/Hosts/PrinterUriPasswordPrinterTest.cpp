// A printer URI with a user name and password ("ipp://user:Pw7qSecr3t@host/..."; a
// password no licence or log text holds by chance, unlike the word "secret"):
// the printer is reached as with any other URI, and the password shows in no
// message, log record, dump or file the app keeps, on the road of a job and
// on the failures around it.
#include <gtest/gtest.h>

#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "Platform/Diagnostics/PlatformLog.h"
#include "Platform/Ipp/IppExchange.h"
#include "Platform/Hosts/PrintJobTestSupport.h"
#include "Platform/Pdl/PdlTestSupport.h"
#include "Platform/Printing/CapabilitiesStore.h"
#include "Tasks/Shared/DebugUtil.h"
#include "Tasks/Shared/ScopedDataHome.h"

namespace {

using namespace Lumetra::Testing;
using namespace Lumetra::Testing::PrintJob;

// The URI with user information put before its host.
std::string WithUser(const std::string& uri, const std::string& userInfo)
{
    const auto at = uri.find("://");
    return uri.substr(0, at + 3) + userInfo + "@" + uri.substr(at + 3);
}

// The URI as reports show it.
std::string MaskedUser(const std::string& uri)
{
    return uri.substr(0, uri.find(":Pw7qSecr3t@")) + ":********@" + uri.substr(uri.find(":Pw7qSecr3t@") + 12);
}

TEST(PrinterUriPassword, TheRoadOfAJobNeverShowsThePassword)
{
    ScopedDataHome home;
    auto& logger = Tasks::Shared::DebugUtil::GetInstance();
    const auto saved = logger.LogLevelList();
    auto levels = saved;
    // Every text log and dump on, but the switch that prints into a file
    // instead of the printer.
    for (auto& [name, level] : levels) {
        if (name != Tasks::Shared::LogName::FILEPRINT) {
            level = Tasks::Shared::LogLevel::EXPORT_LOGFILE;
        }
    }
    logger.SetLogLevelList(levels);
    std::mutex logMutex;
    std::string log;
    Platform::SetPlatformLogSink([&](std::string_view function, std::string_view reason) {
        std::lock_guard lock(logMutex);
        log += std::string(function) + ": " + std::string(reason) + "\n";
    });
    struct Restore
    {
        Tasks::Shared::DebugUtil& logger;
        Tasks::Shared::DebugUtil::LogLevelMap levels;
        ~Restore()
        {
            Platform::SetPlatformLogSink(nullptr);
            logger.SetLogLevelList(levels);
        }
    } restore{logger, saved};

    FormatPrinter printer("\"application/pdf\"", "letter-colour-laser");
    const std::string uri = WithUser(printer.Uri(), "user:Pw7qSecr3t");
    const std::string otherUser = WithUser(printer.Uri(), "other:Pw7qSecr3t");
    TemporaryFolder folder;
    WriteFile(folder / "pages.xps", Pdl::ColouredPages({{816, 1056}, {816, 1056}}));
    const std::string document = (folder / "pages.xps").string();
    std::vector<std::string> texts;

    // The extension builds and stores the printer's capabilities; a job goes
    // out; the extension runs again through another user's URI under the
    // same name, whose printer the kept capabilities are not taken for; a job
    // fails once the printer is gone.
    const auto extension = [&](const std::string& printerUri) {
        std::ostringstream output;
        std::ostringstream errors;
        const int status = Platform::Hosts::RunExtensionCommand(
            {"--printer", printerUri, "--printer-name", "Front desk"},
            [] { return std::make_shared<Tasks::PrintSupportExtensionBackGroundTask>(); }, output, errors);
        texts.insert(texts.end(), {output.str(), errors.str()});
        EXPECT_EQ(status, 0) << errors.str();
        EXPECT_NE(output.str().find(MaskedUser(printerUri)), std::string::npos) << output.str();
    };
    extension(uri);
    const auto stored = Platform::Printing::CapabilitiesStore::Load("Front desk");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->printerUri, MaskedUser(uri));

    const auto run = RunPrint({"--printer", uri, "--printer-name", "Front desk", document});
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_FALSE(printer.KeptDocument(run.JobId()).empty());
    extension(otherUser);
    printer.Stop();
    const auto gone = RunPrint({"--printer", uri, "--printer-name", "Front desk", document});
    EXPECT_NE(gone.status, 0);
    EXPECT_NE(gone.errors.find(MaskedUser(uri)), std::string::npos) << gone.errors;
    for (const auto* r : {&run, &gone}) {
        texts.insert(texts.end(), {r->output, r->errors});
    }
    {
        std::lock_guard lock(logMutex);
        EXPECT_NE(log.find("made from " + MaskedUser(uri) + ", not from " + MaskedUser(otherUser)),
                  std::string::npos)
            << log;
        texts.push_back(log);
    }

    // Everything the runs wrote: logs, dumps, device files, the stored pair.
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(DataHome())) {
        if (entry.is_regular_file()) {
            ++files;
            texts.push_back(entry.path().string() + "\n" + ReadFile(entry.path()));
        }
    }
    EXPECT_GT(files, 5);
    for (const auto& text : texts) {
        EXPECT_EQ(text.find("Pw7qSecr3t"), std::string::npos) << text.substr(0, 3000);
    }
}

// The user information of the URI is the HTTP layer's: every request names
// the printer without it, and the password is offered only when the printer
// asks, only on the connection to the URI's printer, and only once.
TEST(PrinterUriPassword, ThePasswordGoesToTheHttpLayerAloneAndOnlyWhenThePrinterAsks)
{
    ScopedDataHome home;
    // Job operations of this printer ask for HTTP Basic credentials (checked
    // through PAM, which knows no such user); its log shows every request.
    TestPrinter printer(TestPrinter::OwnProfile("a4-mono-laser"), TestPrinter::Options{"verbose,auth"});
    const std::string uri = WithUser(printer.Uri(), "alice:Pw7qSecr3t");
    TemporaryFolder folder;
    WriteFile(folder / "pages.xps", Pdl::ColouredPages({{816, 1056}}));
    const std::string document = (folder / "pages.xps").string();
    const auto offers = [&] {
        const std::string log = printer.Log();
        std::size_t count = 0;
        for (auto at = log.find("pam_authenticate"); at != std::string::npos; at = log.find("pam_authenticate", at + 1)) {
            ++count;
        }
        return count;
    };

    // The printer's attributes need no credentials: none are sent.
    std::ostringstream errors;
    ASSERT_EQ(Platform::Hosts::RunExtensionCommand(
                  {"--printer", uri, "--printer-name", "Front desk"},
                  [] { return std::make_shared<Tasks::PrintSupportExtensionBackGroundTask>(); }, errors),
              0)
        << errors.str();
    EXPECT_EQ(offers(), 0U);

    // A job: the printer asks, the URI's credentials are offered once, and the
    // printer's refusal is what the user reads.
    const auto run = RunPrint({"--printer", uri, "--printer-name", "Front desk", document});
    EXPECT_NE(run.status, 0);
    EXPECT_NE(run.errors.find("refused the user name and password"), std::string::npos) << run.errors;
    EXPECT_EQ(offers(), 1U);
    // Without credentials in the URI nothing is offered, and the user reads why.
    const auto bare = RunPrint({"--printer", printer.Uri(), "--printer-name", "Front desk", document});
    EXPECT_NE(bare.status, 0);
    EXPECT_NE(bare.errors.find("gives none"), std::string::npos) << bare.errors;
    EXPECT_EQ(offers(), 1U);

    const std::string log = printer.Log();
    EXPECT_NE(log.find("printer-uri (uri) " + printer.Uri()), std::string::npos) << log.substr(0, 2000);
    EXPECT_EQ(log.find("alice"), std::string::npos);
    EXPECT_EQ(log.find("Pw7qSecr3t"), std::string::npos);
    for (const auto* text : {&run.errors, &run.output, &bare.errors}) {
        EXPECT_EQ(text->find("Pw7qSecr3t"), std::string::npos) << *text;
    }

    // The offer answers libcups for its own connection only, once, and ends
    // with its life; another connection (to the same printer) gets nothing.
    const auto endpoint = Platform::Ipp::Detail::ParsePrinterUri(uri);
    EXPECT_EQ(endpoint.RequestUri, printer.Uri());
    EXPECT_EQ(endpoint.User, "alice");
    EXPECT_EQ(endpoint.Password, "Pw7qSecr3t");
    const auto connect = [&] {
        return Platform::Ipp::Detail::HttpPtr(httpConnect2(endpoint.Host.c_str(), endpoint.Port, nullptr, AF_UNSPEC,
                                                           HTTP_ENCRYPTION_IF_REQUESTED, 1, 5000, nullptr));
    };
    const auto mine = connect();
    const auto other = connect();
    ASSERT_TRUE(mine && other);
    const Platform::Ipp::Detail::RequestTarget target{uri, endpoint.Host.c_str(), endpoint.Port,
                                                      endpoint.Resource.c_str(), endpoint.Encryption,
                                                      std::chrono::milliseconds(5000),
                                                      Platform::Ipp::Detail::Clock::now(),
                                                      std::chrono::milliseconds(5000), 1024,
                                                      endpoint.User, endpoint.Password};
    {
        const Platform::Ipp::Detail::PasswordOffer offer(mine.get(), target);
        EXPECT_STREQ(cupsUser(), "alice");
        EXPECT_EQ(cupsGetPassword2("?", other.get(), "POST", "/ipp/print"), nullptr);
        const char* given = cupsGetPassword2("?", mine.get(), "POST", "/ipp/print");
        EXPECT_TRUE(given != nullptr && std::string(given) == "Pw7qSecr3t");
        EXPECT_EQ(cupsGetPassword2("?", mine.get(), "POST", "/ipp/print"), nullptr) << "offered once";
    }
    EXPECT_EQ(cupsGetPassword2("?", mine.get(), "POST", "/ipp/print"), nullptr) << "nor prompted after";
    EXPECT_STRNE(cupsUser(), "alice");
}

} // namespace
