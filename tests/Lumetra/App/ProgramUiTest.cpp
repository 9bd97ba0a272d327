#include <gtest/gtest.h>

#include <QtCore/QProcess>
#include <QtCore/QProcessEnvironment>

#include <string>

namespace {

struct Finished
{
    int exitCode;
    std::string error;
};

Finished RunLumetra(const QStringList& arguments, const QProcessEnvironment& environment)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(LUMETRA_EXECUTABLE, arguments);
    // A bound far above what a loaded machine takes.
    EXPECT_TRUE(process.waitForFinished(30000));
    return {process.exitCode(), process.readAllStandardError().toStdString()};
}

// The hosts' subcommands start without Qt: the dynamic loader's record of the
// libraries it starts names none of Qt's.
TEST(ProgramUiTest, TheHostsSubcommandsLoadNoQt)
{
    auto environment = QProcessEnvironment::systemEnvironment();
    environment.insert("LD_DEBUG", "libs");
    const Finished extension = RunLumetra({"extension"}, environment);
    EXPECT_EQ(extension.exitCode, 2);
    EXPECT_NE(extension.error.find("--printer is missing"), std::string::npos) << extension.error;
    EXPECT_NE(extension.error.find("calling init:"), std::string::npos) << "no record of the loader";
    EXPECT_EQ(extension.error.find("libQt6"), std::string::npos) << extension.error;
}

// An unknown subcommand is answered with the usage of every subcommand.
TEST(ProgramUiTest, AnUnknownSubcommandEndsWithTheUsage)
{
    const Finished unknown = RunLumetra({"no-such-role"}, QProcessEnvironment::systemEnvironment());
    EXPECT_EQ(unknown.exitCode, 2);
    EXPECT_NE(unknown.error.find("unknown subcommand \"no-such-role\""), std::string::npos) << unknown.error;
    EXPECT_NE(unknown.error.find("usage: lumetra [launch [QUEUE]]"), std::string::npos) << unknown.error;
}

}  // namespace
