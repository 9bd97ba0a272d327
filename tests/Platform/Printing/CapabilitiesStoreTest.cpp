#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "Platform/Printing/CapabilitiesStore.h"
#include "PrintTicketTestSupport.h"

using namespace Platform::Printing;
using namespace Lumetra::Testing;

TEST(CapabilitiesStoreTest, KeepsTheFinalPairPerPrinter)
{
    const std::string printer = "Office/Printer: 2nd floor?";
    const auto folder = CapabilitiesStore::PrinterFolder(printer);
    EXPECT_EQ(folder, DataHome() / "Platform" / "printers" / "OfficePrinter 2nd floor");
    EXPECT_FALSE(CapabilitiesStore::Load(printer).has_value());

    // First use: the base pair is generated.
    int generated = 0;
    const auto generate = [&] {
        ++generated;
        BasePdc base;
        base.pdc = TicketFixture("a4-mono-laser-pdc.xml");
        base.pdr = TicketFixture("a4-mono-laser-pdr.xml");
        return base;
    };
    auto model = CapabilitiesStore::LoadCapabilities(printer, generate);
    EXPECT_EQ(generated, 1);
    EXPECT_NE(model->FindFeature({PskUri, "JobPageOrder"}), nullptr);

    // Once the final pair is stored it is used, and the generator is not called.
    CapabilitiesStore::Save(printer, TicketFixture("final-pdc.xml"), TicketFixture("final-pdr.xml"));
    EXPECT_TRUE(std::filesystem::is_regular_file(folder / "pdc.xml"));
    EXPECT_TRUE(std::filesystem::is_regular_file(folder / "pdr.xml"));
    EXPECT_FALSE(std::filesystem::exists(folder / "pdc.xml.tmp"));
    model = CapabilitiesStore::LoadCapabilities(printer, generate);
    EXPECT_EQ(generated, 1);
    EXPECT_NE(model->FindFeature({QvUri, "JobDuplexBooklet"}), nullptr);
    EXPECT_EQ(model->FindFeature({QvUri, "JobDuplexBooklet"})->DisplayName, "Booklet printing");

    // Saving again replaces the pair.
    CapabilitiesStore::Save(printer, TicketFixture("a4-mono-laser-pdc.xml"),
                            TicketFixture("a4-mono-laser-pdr.xml"));
    model = CapabilitiesStore::LoadCapabilities(printer, generate);
    EXPECT_EQ(model->FindFeature({QvUri, "JobDuplexBooklet"}), nullptr);

    // A damaged PDC counts as none; a missing PDR leaves the local names.
    WriteFile(folder / "pdc.xml", "<psf2:PrintDeviceCapabilities");
    EXPECT_FALSE(CapabilitiesStore::Load(printer).has_value());
    CapabilitiesStore::Save(printer, TicketFixture("final-pdc.xml"), TicketFixture("final-pdr.xml"));
    std::filesystem::remove(folder / "pdr.xml");
    const auto stored = CapabilitiesStore::Load(printer);
    ASSERT_TRUE(stored.has_value());
    EXPECT_FALSE(stored->pdr.has_value());
    EXPECT_EQ(CapabilitiesStore::LoadCapabilities(printer, generate)
                  ->FindFeature({PskUri, "PageMediaSize"})
                  ->DisplayName,
              "PageMediaSize");
}

TEST(CapabilitiesStoreTest, TellsThePrinterOfTheStoredPairWithoutReadingIt)
{
    const std::string printer = "uri-of-the-pair";
    EXPECT_FALSE(CapabilitiesStore::StoredPrinterUri(printer).has_value());
    CapabilitiesStore::Save(printer, TicketFixture("final-pdc.xml"), TicketFixture("final-pdr.xml"),
                            "ipp://user:secret@printer.example:631/ipp/print");
    const auto uri = CapabilitiesStore::StoredPrinterUri(printer);
    ASSERT_TRUE(uri.has_value());
    EXPECT_EQ(*uri, CapabilitiesStore::Load(printer)->printerUri);
    EXPECT_EQ(uri->find("secret"), std::string::npos) << *uri;
    CapabilitiesStore::Save(printer, TicketFixture("a4-mono-laser-pdc.xml"),
                            TicketFixture("a4-mono-laser-pdr.xml"));
    EXPECT_EQ(CapabilitiesStore::StoredPrinterUri(printer), std::optional<std::string>(""));
}

TEST(CapabilitiesStoreTest, PrinterNamesStayInsideTheStore)
{
    EXPECT_THROW(CapabilitiesStore::PrinterFolder(".."), std::invalid_argument);
    EXPECT_THROW(CapabilitiesStore::PrinterFolder(""), std::invalid_argument);
    EXPECT_THROW(CapabilitiesStore::PrinterFolder("///"), std::invalid_argument);
    EXPECT_EQ(CapabilitiesStore::PrinterFolder("../x").filename(), "..x");
}

TEST(CapabilitiesStoreTest, PairKeptAsPlainFilesIsReadAndReplaced)
{
    // pdc.xml and pdr.xml as plain files, as a store without generations keeps them.
    const std::string printer = "Plain Files";
    const auto folder = CapabilitiesStore::PrinterFolder(printer);
    WriteFile(folder / "pdc.xml", "<pdc mark='plain'/>");
    WriteFile(folder / "pdr.xml", "<pdr mark='plain'/>");
    auto stored = CapabilitiesStore::Load(printer);
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->pdc.DocumentElement().GetAttribute("mark"), "plain");

    CapabilitiesStore::Save(printer, Platform::Xml::XmlDocument::Parse("<pdc mark='saved'/>"),
                            Platform::Xml::XmlDocument::Parse("<pdr mark='saved'/>"));
    stored = CapabilitiesStore::Load(printer);
    ASSERT_TRUE(stored.has_value() && stored->pdr.has_value());
    EXPECT_EQ(stored->pdc.DocumentElement().GetAttribute("mark"), "saved");
    EXPECT_EQ(stored->pdr->DocumentElement().GetAttribute("mark"), "saved");
    EXPECT_EQ(ReadFile(folder / "pdr.xml"), stored->pdr->GetXml());
}

namespace {

// A pair whose PDC and PDR both carry `mark`, each long enough that a torn write
// shows. Every save of the concurrency test stores a pair with a mark of its own.
void SavePair(const std::string& printer, const std::string& mark)
{
    const std::string padding(16 * 1024, 'x');
    CapabilitiesStore::Save(
        printer, Platform::Xml::XmlDocument::Parse("<pdc mark='" + mark + "'><p>" + padding + "</p></pdc>"),
        Platform::Xml::XmlDocument::Parse("<pdr mark='" + mark + "'><p>" + padding + "</p></pdr>"));
}

// Empty when the stored pair is complete and both documents carry one mark,
// else what is wrong with it.
std::string CheckStoredPair(const std::string& printer)
{
    const auto stored = CapabilitiesStore::Load(printer);
    if (!stored) {
        return "no usable PDC";
    }
    if (!stored->pdr) {
        return "no usable PDR";
    }
    const std::string pdcMark = stored->pdc.DocumentElement().GetAttribute("mark");
    const std::string pdrMark = stored->pdr->DocumentElement().GetAttribute("mark");
    if (pdcMark.empty() || pdcMark != pdrMark) {
        return "PDC of " + pdcMark + " paired with PDR of " + pdrMark;
    }
    if (stored->pdc.GetXml().find("</p>") == std::string::npos ||
        stored->pdr->GetXml().find("</p>") == std::string::npos) {
        return "a document of " + pdcMark + " is cut short";
    }
    return {};
}

// Runs `work` in a child process; the child exits with 1 after printing the
// failure `work` returns, with 0 when it returns nothing.
pid_t InChildProcess(const std::function<std::string()>& work)
{
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        std::string failure;
        try {
            failure = work();
        } catch (const std::exception& error) {
            failure = error.what();
        }
        if (!failure.empty()) {
            std::fprintf(stderr, "process %d: %s\n", static_cast<int>(::getpid()), failure.c_str());
        }
        std::fflush(nullptr);
        ::_exit(failure.empty() ? 0 : 1);
    }
    return pid;
}

} // namespace

TEST(CapabilitiesStoreTest, ConcurrentSavesNeverTearOrMixThePair)
{
    constexpr int WriterProcesses = 4;
    constexpr int ThreadsPerWriter = 2;
    constexpr int SavesPerThread = 12;
    constexpr int ReaderProcesses = 2;
    const std::string printer = "Shared Printer";
    SavePair(printer, "first");
    Lumetra::Testing::TemporaryFolder signals("lumetra-store-signals");
    const auto writersDone = signals.Path() / "writers-done";

    std::vector<pid_t> readers;
    for (int r = 0; r < ReaderProcesses; ++r) {
        readers.push_back(InChildProcess([&]() -> std::string {
            int reads = 0;
            // At least a few reads after the writers are done.
            for (int after = 0; after < 5; ++reads) {
                if (std::filesystem::exists(writersDone)) {
                    ++after;
                }
                if (std::string failure = CheckStoredPair(printer); !failure.empty()) {
                    return "read " + std::to_string(reads) + ": " + failure;
                }
            }
            return {};
        }));
    }
    std::vector<pid_t> writers;
    for (int w = 0; w < WriterProcesses; ++w) {
        writers.push_back(InChildProcess([&, w]() -> std::string {
            std::vector<std::string> failures(ThreadsPerWriter);
            std::vector<std::thread> threads;
            for (int t = 0; t < ThreadsPerWriter; ++t) {
                threads.emplace_back([&, t] {
                    try {
                        for (int i = 0; i < SavesPerThread; ++i) {
                            SavePair(printer, "w" + std::to_string(w) + "t" + std::to_string(t) + "s" +
                                                  std::to_string(i));
                        }
                    } catch (const std::exception& error) {
                        failures[t] = error.what();
                    }
                });
            }
            for (auto& thread : threads) {
                thread.join();
            }
            for (const auto& failure : failures) {
                if (!failure.empty()) {
                    return "save failed: " + failure;
                }
            }
            return {};
        }));
    }
    for (pid_t pid : writers) {
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << "writer " << pid << " status " << status;
    }
    WriteFile(writersDone, "");
    for (pid_t pid : readers) {
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << "reader " << pid << " status " << status;
    }

    EXPECT_EQ(CheckStoredPair(printer), "");
    // Nothing of the earlier saves is left behind: the pair and what keeps it.
    int files = 0;
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(CapabilitiesStore::PrinterFolder(printer))) {
        files += entry.is_regular_file() && !entry.is_symlink() ? 1 : 0;
    }
    EXPECT_LE(files, 3);
}

// Saving the pair that is in place again keeps it (the same generation, no new
// write); a changed pair, or a pair whose name no longer leads to it, is written.
TEST(CapabilitiesStoreTest, SavingTheSamePairAgainKeepsItAndAChangeIsWritten)
{
    const std::string printer = "Unchanged";
    const auto folder = CapabilitiesStore::PrinterFolder(printer);
    const auto generation = [&] { return std::filesystem::read_symlink(folder / "current"); };

    CapabilitiesStore::Save(printer, TicketFixture("final-pdc.xml"), TicketFixture("final-pdr.xml"));
    const auto first = generation();
    CapabilitiesStore::Save(printer, TicketFixture("final-pdc.xml"), TicketFixture("final-pdr.xml"));
    EXPECT_EQ(generation(), first) << "the same pair is not written again";

    CapabilitiesStore::Save(printer, TicketFixture("final-pdc.xml"), TicketFixture("a4-mono-laser-pdr.xml"));
    const auto second = generation();
    EXPECT_NE(second, first) << "a changed PDR is a new pair";

    std::filesystem::remove(folder / "pdc.xml");
    CapabilitiesStore::Save(printer, TicketFixture("final-pdc.xml"), TicketFixture("a4-mono-laser-pdr.xml"));
    EXPECT_NE(generation(), second) << "a lost name is placed again by a new save";
    ASSERT_TRUE(CapabilitiesStore::Load(printer).has_value());
}

// A handler that hands back no PDR hands back the PDC it built with the PDR
// stored last: that PDR stays when it was made from the same printer URI.
TEST(CapabilitiesStoreTest, AnEventWithoutAPdrKeepsTheStoredPdrOfTheSamePrinter)
{
    const std::string printer = "Keeps its strings";
    const auto pdr = [](const char* mark) {
        return Platform::Xml::XmlDocument::Parse(std::string("<root><data name='") + mark +
                                                 "'><value>text</value></data></root>");
    };
    const std::string uri = "ipp://127.0.0.1:631/printers/one";
    const CapabilitiesStore::BaseRecord base{
        std::string(64, 'a'), TicketFixture("a4-mono-laser-pdc.xml").GetXml(), pdr("base").GetXml()};
    struct Case
    {
        const char* what;
        std::string uri;
        const char* storedMark; // the PDR stored before; null: nothing stored
        const char* keptMark;
    };
    const Case cases[] = {
        {"the same printer", uri, "final", "final"},
        {"another printer under the name", "ipp://127.0.0.1:631/printers/two", "final", "base"},
        {"nothing stored yet", uri, nullptr, "base"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(CapabilitiesStore::PrinterFolder(printer));
        if (c.storedMark != nullptr) {
            CapabilitiesStore::Save(printer, TicketFixture("final-pdc.xml"), pdr(c.storedMark), uri);
        }
        CapabilitiesStore::Save(printer, TicketFixture("a4-mono-laser-pdc.xml"), nullptr, c.uri, base);
        const auto stored = CapabilitiesStore::Load(printer);
        ASSERT_TRUE(stored.has_value() && stored->pdr.has_value());
        EXPECT_EQ(stored->pdr->GetXml(), pdr(c.keptMark).GetXml());
        EXPECT_EQ(stored->pdc.GetXml(), TicketFixture("a4-mono-laser-pdc.xml").GetXml());
        EXPECT_TRUE(CapabilitiesStore::LoadBase(printer, c.uri, base.answerDigest).has_value());
    }
}
