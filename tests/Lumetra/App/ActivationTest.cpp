#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "Lumetra/App/Activation.h"

namespace Lumetra::App {
namespace {

std::variant<ActivationArgs, std::string> Parse(std::vector<const char*> words)
{
    words.insert(words.begin(), "lumetra");
    return ParseCommandLine(words);
}

TEST(ActivationTest, EachSubcommandGivesItsActivation)
{
    auto launch = std::get<ActivationArgs>(Parse({}));
    EXPECT_EQ(launch.Kind, ActivationKind::Launch);
    EXPECT_EQ(launch.Arguments, "");

    launch = std::get<ActivationArgs>(Parse({"launch", "Office Printer"}));
    EXPECT_EQ(launch.Kind, ActivationKind::Launch);
    EXPECT_EQ(launch.Arguments, "Office Printer");

    const auto info = std::get<ActivationArgs>(Parse({"info", "X"}));
    EXPECT_EQ(info.Kind, ActivationKind::Other);
    EXPECT_EQ(info.Arguments, "X");

    const auto settings = std::get<ActivationArgs>(Parse({"settings", "--printer", "ipp://127.0.0.1:8631/ipp/print/Office"}));
    EXPECT_EQ(settings.Kind, ActivationKind::PrintSupportSettingsUI);
    EXPECT_EQ(settings.PrinterName, "") << "the default name comes from the printer";
    EXPECT_FALSE(settings.TicketFile);

    const auto job = std::get<ActivationArgs>(Parse({"job-ui", "--printer=ipp://h/ipp/print/P", "--printer-name",
                                                     "Front desk", "--session", "S1", "--ticket", "/tmp/t.xml",
                                                     "--content-type", "application/oxps"}));
    EXPECT_EQ(job.Kind, ActivationKind::PrintSupportJobUI);
    EXPECT_EQ(job.PrinterName, "Front desk");
    EXPECT_EQ(job.SessionId, "S1");
    EXPECT_EQ(job.TicketFile, std::filesystem::path("/tmp/t.xml"));
    EXPECT_EQ(job.ContentType, "application/oxps");
    EXPECT_FALSE(UsesSingleInstance(job.Kind));
    EXPECT_FALSE(UsesSingleInstance(settings.Kind));
    EXPECT_TRUE(UsesSingleInstance(info.Kind));
}

TEST(ActivationTest, AMalformedLineNamesWhatIsWrong)
{
    struct Row
    {
        std::vector<const char*> Words;
        const char* Reason;
    };
    const Row rows[] = {
        {{"bogus"}, "unknown subcommand \"bogus\""},
        {{"settings"}, "settings needs --printer"},
        {{"settings", "--printer"}, "option --printer needs a value"},
        {{"settings", "--printer", "a", "--printer", "b"}, "option --printer given twice"},
        {{"settings", "--printer", "ipp://h/p", "--session", "S"}, "unknown option \"--session\" for settings"},
        {{"job-ui", "--printer", "ipp://h/p", "--session", "S", "--ticket", "t"}, "job-ui needs --content-type"},
        {{"launch", "a", "b"}, "unexpected argument \"b\" for launch"},
    };
    for (const auto& row : rows) {
        const auto result = Parse(row.Words);
        ASSERT_TRUE(std::holds_alternative<std::string>(result)) << row.Reason;
        EXPECT_EQ(std::get<std::string>(result), row.Reason);
    }
}

// Without --printer-name a window takes the name the hosts store the printer's
// data under; a printer that does not answer is named by its address, and a
// URI that names no printer is refused.
TEST(ActivationTest, AWindowWithoutAPrinterNameTakesTheHostsDefault)
{
    auto settings = std::get<ActivationArgs>(Parse({"settings", "--printer", "ipp://127.0.0.1:9/ipp/print"}));
    EXPECT_EQ(ResolvePrinterName(settings), std::nullopt);
    EXPECT_EQ(settings.PrinterName, "127.0.0.1_9_ipp_print");

    auto named = std::get<ActivationArgs>(
        Parse({"settings", "--printer", "ipp://127.0.0.1:9/ipp/print", "--printer-name", "Front desk"}));
    EXPECT_EQ(ResolvePrinterName(named), std::nullopt);
    EXPECT_EQ(named.PrinterName, "Front desk");

    auto file = std::get<ActivationArgs>(Parse({"settings", "--printer", "file:///etc/passwd"}));
    const auto refused = ResolvePrinterName(file);
    ASSERT_TRUE(refused);
    EXPECT_NE(refused->find("file:///etc/passwd"), std::string::npos) << *refused;
    EXPECT_EQ(file.PrinterName, "");

    auto launch = std::get<ActivationArgs>(Parse({"launch", "Q"}));
    EXPECT_EQ(ResolvePrinterName(launch), std::nullopt);
    EXPECT_EQ(launch.PrinterName, "");
}

// A window's printer URI with a password: the refusal and the name made from
// the address never show it.
TEST(ActivationTest, APrinterUrisPasswordNeverShows)
{
    auto refusedArgs =
        std::get<ActivationArgs>(Parse({"settings", "--printer", "ftp://user:secret@127.0.0.1/x"}));
    const auto refused = ResolvePrinterName(refusedArgs);
    ASSERT_TRUE(refused);
    EXPECT_NE(refused->find("ftp://user:********@127.0.0.1/x"), std::string::npos) << *refused;
    EXPECT_EQ(refused->find("secret"), std::string::npos) << *refused;

    auto unanswered = std::get<ActivationArgs>(
        Parse({"job-ui", "--printer", "ipp://user:secret@127.0.0.1:9/ipp/print", "--session", "s", "--ticket",
               "t.xml", "--content-type", "application/pdf"}));
    EXPECT_EQ(ResolvePrinterName(unanswered), std::nullopt);
    EXPECT_EQ(unanswered.PrinterName, "127.0.0.1_9_ipp_print");
    EXPECT_EQ(unanswered.PrinterUri, "ipp://user:secret@127.0.0.1:9/ipp/print");
}

TEST(ActivationTest, OnlyLaunchesAndOtherActivationsTravelToTheInstance)
{
    ActivationArgs args;
    args.Kind = ActivationKind::Other;
    args.Arguments = "quote \" and\nline";
    EXPECT_EQ(ActivationFromJson(ActivationToJson(args)), args);
    EXPECT_FALSE(ActivationFromJson(R"({"kind":1024,"arguments":""})"));
    EXPECT_FALSE(ActivationFromJson(R"({"kind":"0","arguments":""})"));
    EXPECT_FALSE(ActivationFromJson("not json"));
}

}  // namespace
}  // namespace Lumetra::App
