/*
 * Drives the form store of one test printer through real files and real processes. The tests open
 * it through the fixture's OpenStore, change the list, and compare the returned names as well as
 * the bytes of forms.txt, so the file format is pinned down too. Text written to the file behind
 * the store's back shows up in the next read. The last test forks children that work on the same
 * folder at once and then checks that none of their changes was lost.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "Platform/Diagnostics/PlatformLog.h"
#include "Platform/Printing/CapabilitiesStore.h"
#include "Platform/Printing/PrinterFormsStore.h"
#include "Tasks/Shared/ScopedDataHome.h"
#include "common/TestEnvironment.h"

using Lumetra::Testing::ReadFile;
using Lumetra::Testing::WriteFile;
using Platform::Printing::CapabilitiesStore;
using Platform::Printing::PrinterFormsStore;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

class PrinterFormsStoreTest : public testing::Test
{
  protected:
    static constexpr const char* Printer = "Office Printer";

    // Open gives nothing for a printer without a folder, so this must run before OpenStore. The
    // member m_home is already constructed when SetUp runs.
    void SetUp() override { std::filesystem::create_directories(CapabilitiesStore::PrinterFolder(Printer)); }

    // Throws instead of using an ASSERT macro, which needs a void function; in a forked child the
    // exception becomes exit status 1. Being static, it can be called from a lambda that does not
    // capture the fixture.
    static PrinterFormsStore OpenStore()
    {
        std::optional<PrinterFormsStore> store = PrinterFormsStore::Open(Printer);
        if (!store) {
            throw std::runtime_error("the test printer's forms do not open");
        }
        return std::move(*store);
    }

    // Builds the expected path without asking the store, so that it can be compared with the
    // store's own FormsFile().
    static std::filesystem::path FormsFile()
    {
        return CapabilitiesStore::PrinterFolder(Printer) / "forms.txt";
    }

    Lumetra::Testing::ScopedDataHome m_home;
};

} // namespace

TEST_F(PrinterFormsStoreTest, AddsDeletesAndReplacesInOrder)
{
    PrinterFormsStore store = OpenStore();
    EXPECT_EQ(store.FormsFile(), FormsFile());
    EXPECT_THAT(store.List(), IsEmpty()); // no file yet

    EXPECT_TRUE(store.Add("Postcard 100x148"));
    EXPECT_TRUE(store.Add("Étiquette"));
    EXPECT_TRUE(store.Add("postcard 100x148")); // names differ in case: two forms
    // An exact duplicate is refused with false, and the list keeps its length and order.
    EXPECT_FALSE(store.Add("Étiquette"));
    EXPECT_THAT(store.List(), ElementsAre("Postcard 100x148", "Étiquette", "postcard 100x148"));
    EXPECT_EQ(ReadFile(FormsFile()), "Postcard 100x148\nÉtiquette\npostcard 100x148\n");

    EXPECT_TRUE(store.Delete("Postcard 100x148"));
    EXPECT_FALSE(store.Delete("Postcard 100x148"));
    EXPECT_FALSE(store.Delete("Nothing"));
    EXPECT_THAT(store.List(), ElementsAre("Étiquette", "postcard 100x148"));

    // The second "C" is dropped and the first keeps its place; the result is not sorted.
    store.ReplaceAll({"C", "A", "C", "B"});
    EXPECT_THAT(store.List(), ElementsAre("C", "A", "B"));
    store.ReplaceAll({});
    EXPECT_THAT(store.List(), IsEmpty());

    // A file written by hand without the last line feed and with a blank line.
    WriteFile(FormsFile(), "X\n\nY");
    EXPECT_THAT(store.List(), ElementsAre("X", "Y"));
    // Directory iteration has no defined order, so the names are collected in a set before they
    // are compared.
    std::set<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(CapabilitiesStore::PrinterFolder(Printer))) {
        files.insert(entry.path().filename().string());
    }
    // The lock file is expected to stay beside the forms file after the changes.
    EXPECT_EQ(files, (std::set<std::string>{"forms.txt", ".forms.lock"}))
        << "no temporary file is left behind";
}

TEST_F(PrinterFormsStoreTest, OpensOnlyAPrinterWhoseFolderExists)
{
    EXPECT_FALSE(PrinterFormsStore::Open("Unknown Printer"));
    EXPECT_FALSE(PrinterFormsStore::Open(""));
    EXPECT_FALSE(PrinterFormsStore::Open(".."));
    EXPECT_FALSE(PrinterFormsStore::Open("/"));
    // SetUp made only the folder for "Office Printer", so this opens because the cleaned name
    // leads to a folder that exists.
    EXPECT_TRUE(PrinterFormsStore::Open("Office Printer?")) << "the name is made file-name safe";
    // A failed Open must not create the folder it looked for.
    EXPECT_FALSE(std::filesystem::exists(CapabilitiesStore::PrinterFolder("Unknown Printer")));
}

TEST_F(PrinterFormsStoreTest, RefusesNamesThatCannotBeOneLine)
{
    PrinterFormsStore store = OpenStore();
    // Gives the file known content, so that the last check can tell whether a refused call wrote
    // anything.
    store.ReplaceAll({"Kept"});
    // The explicit length 8 keeps the text after the NUL; without it the string would end at
    // "Nul". The last two names are not valid UTF-8.
    const std::string names[] = {
        "", "Two\nLines", "Two\rLines", std::string("Nul\0Byte", 8), "Latin1 \xE9", "\xC0\xAF"};
    for (const std::string& name : names) {
        try {
            store.Add(name);
            ADD_FAILURE() << "added \"" << name << "\"";
        } catch (const std::invalid_argument& error) {
            EXPECT_THAT(error.what(), testing::HasSubstr("cannot be stored"));
        }
        // One bad name refuses the whole list: the valid "Other" must not reach the file either.
        EXPECT_THROW(store.ReplaceAll({"Other", name}), std::invalid_argument);
    }
    try {
        store.Add("Two\nLines");
    } catch (const std::invalid_argument& error) {
        // The line feed appears as \x0A in the message, which keeps the error text on one line.
        EXPECT_STREQ(error.what(), "the form name \"Two\\x0ALines\" cannot be stored: it holds a line break");
    }
    EXPECT_EQ(ReadFile(FormsFile()), "Kept\n");
}

TEST_F(PrinterFormsStoreTest, DamagedFileIsLoggedKeptAndReadsAsNoForms)
{
    struct Case
    {
        std::string bytes;
        std::string damage;
    };
    const Case cases[] = {
        {std::string("A4\0Letter\n", 10), "NUL byte"},
        {"Carte \xE9t\xE9\n", "not UTF-8"},
        {"A4\r\nLetter\r\n", "carriage return"},
    };
    std::vector<std::string> logged;
    // The sink captures the local vector by reference, so it is taken out again at the end of the
    // test.
    Platform::SetPlatformLogSink(
        [&](std::string_view, std::string_view reason) { logged.emplace_back(reason); });
    PrinterFormsStore store = OpenStore();
    for (const Case& c : cases) {
        // Cleared for each case, so that the count below belongs to a single Read.
        logged.clear();
        WriteFile(FormsFile(), c.bytes);
        const PrinterFormsStore::Content content = store.Read();
        EXPECT_THAT(content.names, IsEmpty());
        EXPECT_THAT(content.damage, testing::HasSubstr(c.damage));
        ASSERT_EQ(logged.size(), 1u);
        EXPECT_THAT(logged[0], testing::HasSubstr(FormsFile().string() + " is damaged"));

        EXPECT_FALSE(store.Delete("A4"));
        // Add would have to write the list back and so lose the damaged bytes; it throws, while
        // Delete just finds nothing.
        EXPECT_THROW(store.Add("B5"), std::runtime_error);
        EXPECT_EQ(ReadFile(FormsFile()), c.bytes) << "the damaged file is kept as it is";

        // ReplaceAll does not depend on the old content, so it is the way to get from a damaged
        // file to a readable one.
        store.ReplaceAll({"B5"});
        EXPECT_THAT(store.List(), ElementsAre("B5"));
    }
    Platform::SetPlatformLogSink(nullptr);
}

namespace {

// Runs `work` in a child process, which exits with 0 when it returns and with
// 1 after printing the error when it throws.
pid_t InChildProcess(const std::function<void()>& work)
{
    // Output still buffered at the fork would be copied into the child and printed twice.
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        int status = 0;
        try {
            work();
        } catch (const std::exception& error) {
            std::fprintf(stderr, "process %d: %s\n", static_cast<int>(::getpid()), error.what());
            status = 1;
        }
        // _exit does not flush stdio and runs no destructors or exit handlers, so the error text
        // is flushed by hand and the parent's test objects are left alone.
        std::fflush(nullptr);
        ::_exit(status);
    }
    return pid;
}

} // namespace

TEST_F(PrinterFormsStoreTest, ProcessesChangingFormsAtOnceLoseNoForm)
{
    constexpr int Processes = 4;
    constexpr int FormsEach = 40;
    OpenStore().ReplaceAll({"Deleted by one process", "Kept"});
    std::vector<pid_t> children;
    for (int p = 0; p < Processes; ++p) {
        children.push_back(InChildProcess([p] {
            PrinterFormsStore store = OpenStore();
            for (int f = 0; f < FormsEach; ++f) {
                // Each name contains the process and form number, so it is new to the file and Add
                // must return true.
                if (!store.Add("Form " + std::to_string(p) + "-" + std::to_string(f))) {
                    throw std::runtime_error("a new form was there already");
                }
                // Process 0 deletes at its form 20 of 40, in the middle of the run, so that a
                // delete competes with the adds of the others.
                if (p == 0 && f == FormsEach / 2 && !store.Delete("Deleted by one process")) {
                    throw std::runtime_error("the form to delete was missing");
                }
            }
        }));
    }
    for (const pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }

    const std::vector<std::string> names = OpenStore().List();
    std::set<std::string> expected{"Kept"};
    for (int p = 0; p < Processes; ++p) {
        for (int f = 0; f < FormsEach; ++f) {
            expected.insert("Form " + std::to_string(p) + "-" + std::to_string(f));
        }
    }
    // The order across processes is not fixed, so sets are compared: 4 x 40 new forms plus "Kept"
    // make 161.
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()), expected);
    // A set hides duplicates; the size of the plain list shows a form that was stored twice.
    EXPECT_EQ(names.size(), expected.size());
}
