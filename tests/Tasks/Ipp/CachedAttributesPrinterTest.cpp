/*
 * Runs CachedAttributes against local test printers and checks what it keeps, logs and dumps. Each
 * test gives the cache a printer address and a log category, then reads the result through
 * GetCachedAttributes and DevCapsUtil: null stands for a failed request, an empty map for a
 * printer that reported nothing. The tests share the process-wide logger, which reads its switch
 * file once. The fixtures therefore write that file before they use the logger, and the test that
 * needs logging off skips itself when the logger is already switched on.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>

#include "Platform/Ipp/IppPrintDevice.h"
#include "Platform/Storage/AppData.h"
#include "Platform/Xml/XmlDocument.h"
#include "Tasks/Ipp/CachedAttributes.h"
#include "Tasks/Ipp/DevCapsUtil.h"
#include "Tasks/Shared/DebugUtil.h"
#include "common/LoopbackServer.h"
#include "common/TestEnvironment.h"
#include "common/TestPrinter.h"

using namespace Platform::Ipp;
using Lumetra::Testing::LoopbackServer;
using Lumetra::Testing::ProfileTestName;
using Lumetra::Testing::TestPrinter;
using Tasks::CachedAttributes;
using Tasks::DevCapsUtil;
using Tasks::Shared::DebugUtil;
using Tasks::Shared::LogName;
using K = IppAttributeValueKind;

namespace {

// The kinds each requested attribute may come in (NoValue is always allowed:
// the app reads it as absent).
const std::map<std::string, std::set<K>> kRequestedKinds = {
    {"media-supported", {K::Keyword, K::NameWithoutLanguage}},
    {"media-size-supported", {K::Collection}},
    {"media-col-database", {K::Collection}},
    {"media-default", {K::Keyword, K::NameWithoutLanguage}},
    {"media-left-margin-supported", {K::Integer}},
    {"media-right-margin-supported", {K::Integer}},
    {"media-top-margin-supported", {K::Integer}},
    {"media-bottom-margin-supported", {K::Integer}},
    {"copies-supported", {K::RangeOfInteger}},
    {"copies-default", {K::Integer}},
    {"multiple-document-handling-supported", {K::Keyword}},
    {"multiple-document-handling-default", {K::Keyword}},
    {"media-type-supported", {K::Keyword, K::NameWithoutLanguage}},
    {"media-col-default", {K::Collection}},
    {"media-source-supported", {K::Keyword, K::NameWithoutLanguage}},
    {"media-col-ready", {K::Collection}},
    {"output-bin-supported", {K::Keyword, K::NameWithoutLanguage}},
    {"output-bin-default", {K::Keyword, K::NameWithoutLanguage}},
    {"finishings-supported", {K::Enum}},
    {"finishings-default", {K::Enum}},
    {"print-quality-supported", {K::Enum}},
    {"print-quality-default", {K::Enum}},
    {"printer-resolution-supported", {K::Resolution}},
    {"pwg-raster-document-resolution-supported", {K::Resolution}},
    {"printer-resolution-default", {K::Resolution}},
    {"print-color-mode-supported", {K::Keyword}},
    {"print-color-mode-default", {K::Keyword}},
    {"print-scaling-supported", {K::Keyword}},
    {"sides-supported", {K::Keyword}},
    {"sides-default", {K::Keyword}},
    {"job-pages-per-set-supported", {K::Boolean}},
    {"document-format-supported", {K::MimeMediaType}},
    {"document-format-default", {K::MimeMediaType}},
    {"orientation-requested-supported", {K::Enum}},
    {"orientation-requested-default", {K::Enum}},
    {"job-constraints-supported", {K::Collection}},
    {"job-resolvers-supported", {K::Collection}},
    {"number-up-supported", {K::Integer, K::RangeOfInteger}},
    {"number-up-default", {K::Integer}},
    {"presentation-direction-number-up-default", {K::Keyword}},
    {"presentation-direction-number-up-supported", {K::Keyword}},
    {"job-password-supported", {K::Integer}},
    {"job-password-encryption-supported", {K::Keyword}},
    {"job-password-repertoire-supported", {K::Keyword}},
    {"smi7316-bi-direction-supported", {K::Boolean}},
    {"smi7316-bi-direction-default", {K::Boolean}},
    {"smi7316-reduce-smudge-supported", {K::RangeOfInteger}},
    {"smi7316-reduce-smudge-default", {K::Integer}},
    {"smi7316-reduce-uneven-lines-supported", {K::RangeOfInteger}},
    {"smi7316-reduce-uneven-lines-default", {K::Integer}},
    {"smi7316-avoid-mailbox-full-supported", {K::Enum}},
    {"smi7316-avoid-mailbox-full-default", {K::Enum}},
    {"smi7316-economode-supported", {K::Enum}},
    {"smi7316-economode-default", {K::Enum}},
    {"smi7316-density-supported", {K::RangeOfInteger}},
    {"smi7316-density-default", {K::Integer}},
    {"smi7316-quiet-mode-supported", {K::Enum}},
    {"smi7316-quiet-mode-default", {K::Enum}},
    {"smi7316-color-mode-supported", {K::Enum}},
    {"smi7316-color-mode-default", {K::Enum}},
    {"smi7316-brightness-supported", {K::RangeOfInteger}},
    {"smi7316-brightness-default", {K::Integer}},
    {"smi7316-contrast-supported", {K::RangeOfInteger}},
    {"smi7316-contrast-default", {K::Integer}},
    {"smi7316-improve-gray-supported", {K::Enum}},
    {"smi7316-improve-gray-default", {K::Enum}},
    {"smi7316-enhance-black-supported", {K::Enum}},
    {"smi7316-enhance-black-default", {K::Enum}},
    {"smi7316-document-position-adjustment-supported", {K::Collection}},
    {"smi7316-document-position-adjustment-default", {K::Collection}},
    {"smi7316-improve-print-output-supported", {K::Enum}},
    {"smi7316-improve-print-output-default", {K::Enum}},
};

// The switch file of this test process: attribute dumps and the extension
// task's text log on. The logger reads it once, on first use.
void SwitchLogsOn()
{
    // The initialiser of a static local runs on the first call alone, so the fixtures can call
    // this before each test while the file is written once per process. It has to come before
    // anything that asks the logger.
    static const bool written = [] {
        const auto folder = Platform::Storage::AppData::LocalFolder();
        std::filesystem::create_directories(folder);
        // The second key is spelled ChangePrintQueue, while the code asks for the category as
        // CHANGEPRINTERQUEUE.
        Lumetra::Testing::WriteFile(folder / "LogSetting.txt", "PrintAttribute=1\r\nChangePrintQueue=1\r\n");
        return true;
    }();
    (void)written;
}

// The order of the result is whatever the file system gives, so callers check the count before
// they take the front entry.
std::vector<std::filesystem::path> AttributeDumps()
{
    std::vector<std::filesystem::path> dumps;
    // With the error code a folder that does not exist yet gives an empty list; without it the
    // iterator would throw.
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(DebugUtil::LogFolder(), ec)) {
        const std::string name = entry.path().filename().string();
        // The suffix is 22 characters long, so the size check asks for at least one character in
        // front of it.
        if (name.size() > 22 && name.ends_with("_PrintAttribute_UI.xml")) {
            dumps.push_back(entry.path());
        }
    }
    return dumps;
}

// Works on the finished list, so nothing is deleted while the folder is still being read.
void RemoveAttributeDumps()
{
    for (const auto& dump : AttributeDumps()) {
        std::filesystem::remove(dump);
    }
}

// Returns the whole text log. The fixtures do not empty it between tests, so a test that looks for
// its own record notes the size first and searches only what was added.
std::string ExtensionLog()
{
    return Lumetra::Testing::ReadFile(DebugUtil::GetInstance().GetLogFilePath(LogName::CHANGEPRINTERQUEUE));
}



// Base for tests that look at logs. Each one starts with the switches on and no attribute dumps,
// so a dump found later comes from the test itself.
class LoggedTest : public testing::Test
{
protected:
    void SetUp() override
    {
        SwitchLogsOn();
        // Fails if the logger was first used before the switch file was there. A fatal failure in
        // SetUp keeps the test body from running, so no test goes on with its dumps off.
        ASSERT_EQ(CachedAttributes::PrintAttributeLogType(), LogName::PRINTATTRIBUTE);
        RemoveAttributeDumps();
    }
};

}  // namespace

// The parameter is the path of a printer profile; LoggedTest brings in testing::Test, which
// WithParamInterface alone does not provide.
class CachedAttributesProfileTest : public testing::WithParamInterface<std::filesystem::path>, public LoggedTest
{
};

// Compares three views of one request: the attributes in the cache, those the profile declares,
// and the records in the dump.
TEST_P(CachedAttributesProfileTest, FetchesTheRequestedAttributesAndDumpsThem)
{
    TestPrinter printer(GetParam());
    // Uses the category that SwitchLogsOn enables, so that ExtensionLog can show the reason if the
    // fetch fails.
    const CachedAttributes cache(IppPrintDevice(printer.Uri()), LogName::CHANGEPRINTERQUEUE);
    const auto attributes = cache.GetCachedAttributes();
    ASSERT_NE(attributes, nullptr) << ExtensionLog();

    // Only requested names, each in a kind the app can read.
    for (const auto& [name, value] : *attributes) {
        const auto allowed = kRequestedKinds.find(name);
        // Fatal, because the next check reads the entry that was found.
        ASSERT_NE(allowed, kRequestedKinds.end()) << name << " was not requested";
        // NoValue passes for any name. Otherwise the kind must be in the set: "copies-default" may
        // come as Integer, but a RangeOfInteger fails.
        EXPECT_TRUE(value.Kind() == K::NoValue || allowed->second.count(value.Kind()) == 1)
            << name << " came as " << ToString(value.Kind());
    }
    // Every requested attribute the profile declares came back.
    for (const auto& [name, syntax] : Lumetra::Testing::ProfileAttributes(GetParam())) {
        // A profile may declare attributes that the app does not ask for. They are skipped here,
        // and the loop above fails if one was returned.
        if (kRequestedKinds.count(name) != 0) {
            EXPECT_TRUE(attributes->contains(name)) << name;
        }
    }

    // One well-formed dump with a record per attribute, in the printer's order.
    const auto dumps = AttributeDumps();
    // Exactly one dump for one fetch; fatal because front() needs an entry.
    ASSERT_EQ(dumps.size(), 1U);
    const auto dump = Platform::Xml::XmlDocument::FromFile(dumps.front());
    // The wildcards fix the depth and the namespace but not the names of the root and the record
    // elements, so the check does not depend on those names.
    const auto keys = dump.SelectNodesNS("/r:*/r:*/r:_key", "xmlns:r='urn:lumetra:tasks:ipp-attribute-dump'");
    // Equal counts keep the iterator below from running past the last key.
    ASSERT_EQ(keys.size(), attributes->size());
    auto key = keys.begin();
    for (const auto& [name, value] : *attributes) {
        // Compares the keys in step with the map, so two swapped records fail even though the
        // count is right.
        EXPECT_EQ((key++)->InnerText(), name);
    }
}

// Creates one test per profile file, named by ProfileTestName, so a failure shows which printer it
// belongs to.
INSTANTIATE_TEST_SUITE_P(Profiles, CachedAttributesProfileTest, testing::ValuesIn(TestPrinter::AllProfiles()), ProfileTestName);

// The same setup without a parameter, for tests that start their own server with a prepared
// answer.
class CachedAttributesPrinterTest : public LoggedTest
{
};

// The colour laser profile answers all 72 names, and its values reach the
// readers as the maker's features expect them.
class ColourLaserCacheTest : public Lumetra::Testing::TestPrinterSuite<ColourLaserCacheTest>
{
public:
    // Static, so the profile can be asked for without a fixture object.
    static std::filesystem::path ProfilePath() { return TestPrinter::OwnProfile("letter-colour-laser"); }

protected:
    void SetUp() override
    {
        // This override hides the base version, so the suite's own setup has to be called
        // explicitly.
        TestPrinterSuite::SetUp();
        SwitchLogsOn();
    }
};

TEST_F(ColourLaserCacheTest, AnswersEveryRequestedName)
{
    const CachedAttributes cache(IppPrintDevice(Printer().Uri()), LogName::CHANGEPRINTERQUEUE);
    const auto attributes = cache.GetCachedAttributes();
    ASSERT_NE(attributes, nullptr);
    for (const auto& name : CachedAttributes::GetRequestedIppAttributes()) {
        EXPECT_TRUE(DevCapsUtil::ContainsAttributes(attributes, name)) << name;
    }
    // Together with the loop above this rules out extras: kRequestedKinds also has 72 entries, and
    // each requested name has already been found.
    EXPECT_EQ(attributes->size(), 72U);
    // The vectors are compared in order, so the values must arrive as 4, 1, 2, 3; a sorted 1, 2,
    // 3, 4 would fail.
    EXPECT_EQ(DevCapsUtil::GetAttributeValue<std::int32_t>(attributes, "smi7316-color-mode-supported"),
              (std::vector<std::int32_t>{4, 1, 2, 3}));
    EXPECT_EQ(DevCapsUtil::GetAttributeValue<IppIntegerRange>(attributes, "smi7316-reduce-uneven-lines-supported")
                  .front()
                  .End,
              6);
    const auto position =
        DevCapsUtil::GetAttributeValue<IppAttributeMap>(attributes, "smi7316-document-position-adjustment-supported");
    // Fatal, because the next check reads the first collection. Its member "x-offset" is then read
    // with the same function, this time from the inner map, and must be one range from -600 to
    // 600.
    ASSERT_EQ(position.size(), 1U);
    EXPECT_EQ(DevCapsUtil::GetAttributeValue<IppIntegerRange>(position[0], "x-offset"),
              (std::vector<IppIntegerRange>{{-600, 600}}));
}

// Without a switch file the cache fetches as usual and writes no dump: the
// logger's categories stay off and no Logs folder appears.
TEST(CachedAttributesNoSwitchFileTest, FetchesWithoutWritingADump)
{
    // Once the logger has read a switch file its categories stay on, so this test means something
    // only where no LoggedTest ran before it. This question may itself be the logger's first use,
    // which then leaves the categories off for the process.
    if (DebugUtil::GetInstance().IsOutputLogFile(LogName::PRINTATTRIBUTE)) {
        GTEST_SKIP() << "this process's logger already read a switch file; run the test on its own";
    }
    EXPECT_EQ(CachedAttributes::PrintAttributeLogType(), LogName::NOTOUTPUT);
    const TestPrinter printer(TestPrinter::OwnProfile("a4-mono-laser"));
    const CachedAttributes cache(IppPrintDevice(printer.Uri()), LogName::USERINTERFACE);
    ASSERT_NE(cache.GetCachedAttributes(), nullptr);
    EXPECT_TRUE(DevCapsUtil::ContainsAttributes(cache.GetCachedAttributes(), "media-supported"));
    // Also covers the USERINTERFACE category given to the cache: a record of either kind would
    // have needed the folder.
    EXPECT_FALSE(std::filesystem::exists(DebugUtil::LogFolder()));
}

// Broken printers: the cache stays empty and the failure is logged with its
// full text under the creator's category; nothing is thrown.
TEST_F(CachedAttributesPrinterTest, FailedRequestsLeaveTheCacheEmptyAndAreLogged)
{
    // Three ways for an answer to be unusable: a complete response with an error status, a
    // response cut off after 40 bytes, and 3 bytes where an IPP header needs 8. The explicit
    // length 3 keeps the zero bytes, at which a plain literal would end.
    const struct
    {
        const char* Name;
        std::string Answer;
    } cases[] = {
        {"error status", LoopbackServer::HttpIppAnswer(Lumetra::Testing::IppResponseBytes(0x0500))},
        {"truncated response",
         LoopbackServer::HttpIppAnswer(
             Lumetra::Testing::IppResponseBytes(0, {{"copies-default", IppAttributeValue::CreateInteger(1)}})
                 .substr(0, 40),
             true)},
        {"garbage", LoopbackServer::HttpIppAnswer(std::string("\x02\x00\x00", 3))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        LoopbackServer server(c.Answer);
        // Marks the end of the log before the request, so the search below cannot match a record
        // of an earlier case.
        const auto logBefore = ExtensionLog().size();
        const CachedAttributes cache(IppPrintDevice(server.Uri(), "broken", std::chrono::milliseconds(1500)),
                                     LogName::CHANGEPRINTERQUEUE);
        EXPECT_EQ(cache.GetCachedAttributes(), nullptr);
        const std::string record = ExtensionLog().substr(logBefore);
        // The record has to name the exception type and the printer's address, so that the log
        // alone tells which request failed.
        EXPECT_NE(record.find("Function Name = CachedAttributes.GetPrinterAttributes, log Reason = "
                              "Platform::Ipp::IppRequestError: IPP request to " +
                              server.Uri()),
                  std::string::npos)
            << record;
        // The map passed here is null after the failed request. ContainsAttributes must answer
        // false for it, so readers can ask without testing for null first.
        EXPECT_FALSE(DevCapsUtil::ContainsAttributes(cache.GetCachedAttributes(), "copies-default"));
    }
    // A port nobody listens on any more.
    std::string unreachable;
    {
        // Opens a server just to learn a port that was free. The end of the block closes it again,
        // and the address then points to a port without a listener.
        LoopbackServer closed("", true);
        unreachable = "ipp://127.0.0.1:" + std::to_string(closed.Port()) + "/ipp/print";
    }
    const auto logBefore = ExtensionLog().size();
    const CachedAttributes cache(IppPrintDevice(unreachable), LogName::CHANGEPRINTERQUEUE);
    EXPECT_EQ(cache.GetCachedAttributes(), nullptr);
    EXPECT_NE(ExtensionLog().substr(logBefore).find(unreachable), std::string::npos);
    // SetUp removed older dumps, so this covers the three bad answers and the closed port
    // together: a failed request leaves no dump.
    EXPECT_TRUE(AttributeDumps().empty());
}

TEST_F(CachedAttributesPrinterTest, OddAnswersAreKeptAsTheyCame)
{
    // No attributes at all: an empty map and an empty dump.
    {
        LoopbackServer server(LoopbackServer::HttpIppAnswer(Lumetra::Testing::IppResponseBytes(0)));
        const CachedAttributes cache(IppPrintDevice(server.Uri()), LogName::CHANGEPRINTERQUEUE);
        // Not null, because the request itself succeeded; fatal because the next line reads the
        // map.
        ASSERT_NE(cache.GetCachedAttributes(), nullptr);
        EXPECT_TRUE(cache.GetCachedAttributes()->empty());
        const auto dumps = AttributeDumps();
        ASSERT_EQ(dumps.size(), 1U);
        // The dump is written even for an empty answer and consists of the root element alone.
        EXPECT_FALSE(Platform::Xml::XmlDocument::FromFile(dumps.front()).DocumentElement().HasChildNodes());
    }
    // An attribute of an unexpected kind is kept; reading it as its usual type
    // is the reader's error.
    {
        // Both values have a kind other than the one in kRequestedKinds: a keyword in place of a
        // range, and a text in place of an enum.
        LoopbackServer server(LoopbackServer::HttpIppAnswer(Lumetra::Testing::IppResponseBytes(
            0, {{"copies-supported", IppAttributeValue::CreateKeyword("lots")},
                {"smi7316-economode-supported", IppAttributeValue::CreateTextWithoutLanguage("on")}})));
        const CachedAttributes cache(IppPrintDevice(server.Uri()), LogName::CHANGEPRINTERQUEUE);
        const auto attributes = cache.GetCachedAttributes();
        ASSERT_NE(attributes, nullptr);
        EXPECT_TRUE(DevCapsUtil::ContainsAttributes(attributes, "copies-supported"));
        // The error comes from the typed read, not from the fetch: the cache does not check kinds,
        // and the name is still reported as present just before.
        EXPECT_THROW(DevCapsUtil::GetAttributeValue<IppIntegerRange>(attributes, "copies-supported"),
                     Tasks::AttributeCastError);
        EXPECT_THROW(DevCapsUtil::GetAttributeValue<std::int32_t>(attributes, "smi7316-economode-supported"),
                     Tasks::AttributeCastError);
    }
}

// The real printers' attribute sets take part in the profile runs above.
TEST(CachedAttributesRealPrintersTest, RealAttributeSetsAreThere)
{
    // With no shared profiles the parameterised suite would merely have fewer cases and still
    // pass, so their absence is made a failure here.
    EXPECT_FALSE(TestPrinter::SharedProfiles().empty());
}
