// The `lumetra` command against a real printer, run as a user runs it: what
// `lumetra extension` says, how failures read, the sample tickets shipped with
// the package, and the program as `cmake --install` lays it out.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "Lumetra/App/ProgramRun.h"
#include "Lumetra/Models/UiYamlRecords.h"
#include "Lumetra/Models/YamlFileUiUtil.h"
#include "Platform/Xps/XpsPackageGenerator.h"
#include "Tasks/Shared/YamlFileUtil.h"
#include "Tasks/Shared/YamlRecords.h"
#include "common/TestEnvironment.h"
#include "common/TestPrinter.h"

namespace {

namespace fs = std::filesystem;
using Lumetra::Testing::ProgramRun;
using Lumetra::Testing::ReadFile;
using Lumetra::Testing::RunLumetra;
using Lumetra::Testing::RunProgram;
using Lumetra::Testing::TemporaryFolder;
using Lumetra::Testing::TestPrinter;
using Lumetra::Testing::WriteFile;

fs::path PackageFolder()
{
    return LUMETRA_SOURCE_TREE_PACKAGE_DIR;
}

fs::path Article()
{
    return PackageFolder() / "Assets" / "Samples" / "wpf-cocoa-article-landscape-4p.xps";
}

// A printer made from one of the project's profiles: the lines of `drop`
// (attribute names) left out, `extra` lines added, keeping its documents.
class ProfilePrinter
{
  public:
    ProfilePrinter(const std::string& profile, const std::vector<std::string>& drop, const std::string& extra)
    {
        std::string text;
        for (const std::string& line : ProgramRun::Lines(ReadFile(TestPrinter::OwnProfile(profile)))) {
            const bool dropped = std::any_of(drop.begin(), drop.end(), [&](const std::string& name) {
                return std::regex_search(line, std::regex("^ATTR [a-zA-Z]+ " + name + " "));
            });
            if (!dropped) {
                text += line + "\n";
            }
        }
        WriteFile(m_folder / "printer.conf", text + extra);
        fs::create_directories(m_folder / "spool");
        m_printer = std::make_unique<TestPrinter>(m_folder / "printer.conf", m_folder / "spool");
    }
    const std::string& Uri() const { return m_printer->Uri(); }

    // ipptool's answer to a request of `test` (a file of ipptool's or a path).
    std::string Ask(const std::string& test, int jobId = 0) const
    {
        std::string command = "ipptool -tv";
        if (jobId > 0) {
            command += " -d job_id=" + std::to_string(jobId);
        }
        command += " '" + Uri() + "' '" + test + "' 2>&1";
        std::string answer;
        if (FILE* pipe = ::popen(command.c_str(), "r")) {
            char buffer[4096];
            for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
                answer.append(buffer, n);
            }
            ::pclose(pipe);
        }
        return answer;
    }
    // Until the printer has finished its jobs: it refuses a new one meanwhile.
    void WaitIdle() const
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (Ask("get-printer-attributes.test").find("printer-state (enum) = idle") == std::string::npos) {
            ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the printer stays busy";
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
    }
    // The value ipptool shows for a job attribute ("sides (keyword) = one-sided"
    // gives "one-sided"); empty when the job has none.
    std::string JobValue(int jobId, const std::string& name) const
    {
        const fs::path test = m_folder / "get-job-attributes.test";
        if (!fs::exists(test)) {
            WriteFile(test, "{ OPERATION Get-Job-Attributes GROUP operation-attributes-tag\n"
                            "  ATTR charset attributes-charset utf-8\n"
                            "  ATTR naturalLanguage attributes-natural-language en\n"
                            "  ATTR uri printer-uri $uri ATTR integer job-id $job_id\n"
                            "  ATTR name requesting-user-name $user STATUS successful-ok }\n");
        }
        std::smatch match;
        const std::string answer = Ask(test.string(), jobId);
        if (std::regex_search(answer, match, std::regex("\\n\\s*" + name + " \\([^)]*\\) = ([^\\n]*)"))) {
            return match[1];
        }
        return {};
    }
    // The document the printer kept for the job.
    fs::path Kept(int jobId) const
    {
        for (const auto& entry : fs::directory_iterator(m_folder / "spool")) {
            if (entry.path().filename().string().starts_with(std::to_string(jobId) + "-")) {
                return entry.path();
            }
        }
        return {};
    }

  private:
    TemporaryFolder m_folder{"lumetra-program-printer"};
    std::unique_ptr<TestPrinter> m_printer;
};

// What a command prints on standard output.
std::string Output(const std::string& command)
{
    std::string text;
    if (FILE* pipe = ::popen((command + " 2>/dev/null").c_str(), "r")) {
        char buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
            text.append(buffer, n);
        }
        ::pclose(pipe);
    }
    return text;
}

int PageCount(const fs::path& pdf)
{
    std::smatch match;
    const std::string info = Output("pdfinfo '" + pdf.string() + "'");
    return std::regex_search(info, match, std::regex("Pages:\\s+([0-9]+)")) ? std::stoi(match[1]) : -1;
}

// The text of the first page, one line each.
std::vector<std::string> FirstPageText(const fs::path& pdf)
{
    return ProgramRun::Lines(Output("pdftotext -f 1 -l 1 '" + pdf.string() + "' -"));
}

// The letters a turned text (the watermark) leaves on the first page: the lines
// of one letter, or of two capitals (narrow neighbours such as "IN" of a
// watermark in capitals share a line), sorted.
std::string LoneLetters(const fs::path& pdf)
{
    std::string letters;
    for (const std::string& line : FirstPageText(pdf)) {
        const bool capitals =
            std::all_of(line.begin(), line.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
        if ((line.size() == 1 && std::isalpha(static_cast<unsigned char>(line[0]))) ||
            (line.size() == 2 && capitals)) {
            letters += line;
        }
    }
    std::sort(letters.begin(), letters.end());
    return letters;
}

// One word of a page as pdftotext places it, in points from the top-left corner.
struct Word
{
    std::string text;
    double x = 0;
    double y = 0;
    double height = 0;
    double width = 0;
};

std::vector<Word> Words(const fs::path& pdf, int page)
{
    const std::string page_ = std::to_string(page);
    const std::string html = Output("pdftotext -bbox -f " + page_ + " -l " + page_ + " '" + pdf.string() + "' -");
    std::vector<Word> words;
    const std::regex word("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>");
    for (auto it = std::sregex_iterator(html.begin(), html.end(), word); it != std::sregex_iterator(); ++it) {
        const double x0 = std::stod((*it)[1]);
        const double y0 = std::stod((*it)[2]);
        const double x1 = std::stod((*it)[3]);
        const double y1 = std::stod((*it)[4]);
        words.push_back({(*it)[5], (x0 + x1) / 2, (y0 + y1) / 2, y1 - y0, x1 - x0});
    }
    return words;
}

// The middle size of a page's words across their lines (their height, or
// their width on a page turned a quarter): the size its text is printed at.
double MedianWordHeight(const fs::path& pdf, int page)
{
    std::vector<double> heights;
    for (const Word& word : Words(pdf, page)) {
        heights.push_back(std::min(word.height, word.width));
    }
    if (heights.empty()) {
        return 0;
    }
    std::nth_element(heights.begin(), heights.begin() + heights.size() / 2, heights.end());
    return heights[heights.size() / 2];
}

// A word of `page` of the PDF that no other of its `pages` pages holds.
std::string WordOnlyOn(const fs::path& pdf, int page, int pages)
{
    for (const Word& word : Words(pdf, page)) {
        if (word.text.size() < 6) {
            continue;
        }
        bool elsewhere = false;
        for (int other = 1; other <= pages && !elsewhere; ++other) {
            if (other != page) {
                const auto words = Words(pdf, other);
                elsewhere = std::any_of(words.begin(), words.end(), [&](const Word& w) { return w.text == word.text; });
            }
        }
        if (!elsewhere) {
            return word.text;
        }
    }
    return {};
}

// Where the word stands on the page; nothing when the page lacks it.
std::optional<Word> Find(const fs::path& pdf, int page, const std::string& text)
{
    for (const Word& word : Words(pdf, page)) {
        if (word.text == text) {
            return word;
        }
    }
    return std::nullopt;
}

int JobIdOf(const ProgramRun& run)
{
    std::smatch match;
    return std::regex_search(run.output, match, std::regex("job ([0-9]+) on ")) ? std::stoi(match[1]) : 0;
}

// `lumetra extension` says in one line what it built; a printer that offers no
// paper size is warned of on standard error, the only thing written there.
TEST(ProgramPrinterTest, ExtensionSaysWhatItBuilt)
{
    const std::vector<std::string> media = {"media-col-database",   "media-col-default", "media-col-ready",
                                            "media-size-supported", "media-default",     "media-supported",
                                            "media-ready"};
    struct Case
    {
        const char* what;
        std::vector<std::string> drop;
        bool sizes;
    };
    for (const Case& c :
         {Case{"a printer with its media", {}, true}, Case{"a printer without media", media, false}}) {
        SCOPED_TRACE(c.what);
        ProfilePrinter printer("letter-colour-laser", c.drop, "");
        TemporaryFolder home;
        const ProgramRun run =
            RunLumetra({"extension", "--printer", printer.Uri(), "--printer-name", "office"},
                       {{"LUMETRA_DATA_HOME", home.Path().string()}});
        EXPECT_EQ(run.status, 0) << run.errors;
        std::smatch match;
        ASSERT_TRUE(
            std::regex_match(run.output, match,
                             std::regex("lumetra extension: built the device capabilities of \"office\" \\(" +
                                        std::regex_replace(printer.Uri(), std::regex("[.?]"), "\\$&") +
                                        "\\): ([0-9]+) features, ([0-9]+) paper sizes?\n")))
            << run.output;
        EXPECT_GT(std::stoi(match[1]), 10);
        if (c.sizes) {
            EXPECT_GT(std::stoi(match[2]), 0);
            EXPECT_EQ(run.errors, "");
        } else {
            EXPECT_EQ(match[2], "0");
            EXPECT_EQ(run.errors,
                      "lumetra extension: warning: the printer \"office\" offers no paper size; print "
                      "jobs on it will fail\n");
        }
    }
}

// A failed job is one line on standard error that says in words what failed
// and why, the status code only after the words; what the libraries log on
// their way goes to the log, switched on here, not to standard error.
TEST(ProgramPrinterTest, FailuresReadAsWords)
{
    ProfilePrinter printer("letter-colour-laser", {},
                           "ATTR mimeMediaType document-format-supported \"application/pdf\"\n");
    TemporaryFolder home;
    fs::create_directories(home / "LocalState");
    WriteFile(home / "LocalState" / "LogSetting.txt", "Printing=1\n");
    TemporaryFolder folder;
    std::string damaged = ReadFile(Article());
    damaged.resize(damaged.size() / 2);
    WriteFile(folder / "damaged.xps", damaged);
    WriteFile(folder / "not-a-package.xps", "PK\x03\x04 and nothing of a package");

    for (const char* name : {"damaged.xps", "not-a-package.xps"}) {
        SCOPED_TRACE(name);
        printer.WaitIdle();
        const ProgramRun run = RunLumetra({"print", "--printer", printer.Uri(), (folder / name).string()},
                                          {{"LUMETRA_DATA_HOME", home.Path().string()}});
        EXPECT_EQ(run.status, 1);
        const auto lines = ProgramRun::Lines(run.errors);
        ASSERT_EQ(lines.size(), 1u) << run.errors;
        const std::string& line = lines.front();
        EXPECT_TRUE(line.starts_with("lumetra print: ")) << line;
        EXPECT_NE(line.find("ZIP archive"), std::string::npos) << line;
        // Every code stands in parentheses after the words that explain it.
        EXPECT_FALSE(std::regex_search(line, std::regex("(^|[^(])0x[0-9A-Fa-f]{8}"))) << line;
        EXPECT_TRUE(std::regex_search(line, std::regex("[a-z)] \\(0x8051100F\\)$"))) << line;
    }
    const std::string log = ReadFile(home / "LocalState" / "Logs" / "PrintingLog.txt");
    EXPECT_NE(log.find("Xps::ObjectModelSource"), std::string::npos) << "the reader's record is in the log";
}

// Each sample ticket of the package is accepted by `lumetra print` and does
// what its name says, seen in what the printer received and recorded. The
// printer prints one-sided unless told otherwise and takes PDF, so that the
// pages can be read back.
TEST(ProgramPrinterTest, SampleTicketsDoWhatTheirNamesSay)
{
    ProfilePrinter printer("letter-colour-laser", {"sides-default"},
                           "ATTR keyword sides-default one-sided\n"
                           "ATTR mimeMediaType document-format-supported \"application/pdf\"\n");
    TemporaryFolder home;
    fs::create_directories(home / "LocalState");
    WriteFile(home / "LocalState" / "LogSetting.txt", "Printing=1\n");
    const std::map<std::string, std::optional<std::string>> environment = {
        {"LUMETRA_DATA_HOME", home.Path().string()}};
    ASSERT_EQ(RunLumetra({"extension", "--printer", printer.Uri()}, environment).status, 0);

    const auto print = [&](const std::vector<std::string>& ticket) {
        printer.WaitIdle();
        std::vector<std::string> arguments = {"print", "--printer", printer.Uri()};
        arguments.insert(arguments.end(), ticket.begin(), ticket.end());
        arguments.push_back(Article().string());
        const ProgramRun run = RunLumetra(arguments, environment);
        EXPECT_EQ(run.status, 0) << run.errors;
        EXPECT_EQ(run.errors, "");
        return JobIdOf(run);
    };
    const int plain = print({});
    ASSERT_GT(plain, 0);
    ASSERT_EQ(PageCount(printer.Kept(plain)), 4);
    const auto plainText = FirstPageText(printer.Kept(plain));
    ASSERT_EQ(printer.JobValue(plain, "sides"), "one-sided");

    const fs::path tickets = PackageFolder() / "Assets" / "Tickets";
    std::vector<std::string> shipped;
    for (const auto& entry : fs::directory_iterator(tickets)) {
        shipped.push_back(entry.path().filename().string());
    }
    std::sort(shipped.begin(), shipped.end());
    EXPECT_EQ(shipped,
              (std::vector<std::string>{"booklet.xml", "copies-collated.xml", "duplex.xml", "header.xml",
                                        "nup-2.xml", "secure-print.xml", "watermark.xml"}));

    const std::string year = [] {
        const std::time_t now = std::time(nullptr);
        return std::to_string(std::localtime(&now)->tm_year + 1900);
    }();
    for (const std::string& name : shipped) {
        SCOPED_TRACE(name);
        const int job = print({"--ticket", (tickets / name).string()});
        ASSERT_GT(job, 0);
        const fs::path kept = printer.Kept(job);
        if (name == "nup-2.xml") {
            EXPECT_EQ(PageCount(kept), 2) << "4 pages, 2 on a sheet";
        } else if (name == "booklet.xml") {
            EXPECT_EQ(PageCount(kept), 2) << "4 pages make the two sides of one folded sheet";
            EXPECT_EQ(printer.JobValue(job, "sides"), "two-sided-short-edge");
            // Bound for a left-to-right reader: the front holds page 4 in its
            // first half and page 1, the cover, in its second (the landscape
            // pages lie one above the other).
            const std::string first = WordOnlyOn(printer.Kept(plain), 1, 4);
            const std::string last = WordOnlyOn(printer.Kept(plain), 4, 4);
            ASSERT_FALSE(first.empty() || last.empty());
            const auto cover = Find(kept, 1, first);
            const auto back = Find(kept, 1, last);
            ASSERT_TRUE(cover && back) << "pages 1 and 4 on the front";
            EXPECT_GT(cover->y, back->y) << "page 1 in the second half, below page 4";
        } else if (name == "duplex.xml") {
            EXPECT_EQ(PageCount(kept), 4);
            EXPECT_EQ(printer.JobValue(job, "sides"), "two-sided-long-edge");
        } else if (name == "copies-collated.xml") {
            EXPECT_EQ(printer.JobValue(job, "copies"), "2");
            EXPECT_EQ(printer.JobValue(job, "multiple-document-handling"),
                      "separate-documents-collated-copies");
        } else if (name == "secure-print.xml") {
            const std::string log = ReadFile(home / "LocalState" / "Logs" / "PrintingLog.txt");
            EXPECT_NE(log.find("job-password-encryption sha2-256, job-password ********"), std::string::npos);
        } else if (name == "header.xml") {
            // The header is the date and time of printing, over the page's own text.
            const auto text = FirstPageText(kept);
            EXPECT_TRUE(std::any_of(text.begin(), text.end(), [&](const std::string& line) {
                return line.find(year) != std::string::npos &&
                       std::find(plainText.begin(), plainText.end(), line) == plainText.end();
            })) << "no dated line the plain job lacks";
        } else if (name == "watermark.xml") {
            // The region's first sample watermark, "CONFIDENTIAL", turned across the page.
            EXPECT_EQ(LoneLetters(kept), "ACDEFIILNNOT");
            EXPECT_EQ(LoneLetters(printer.Kept(plain)), "");
        } else {
            ADD_FAILURE() << "a sample ticket without a check";
        }
    }
}

// The installed package carries the licence of every third-party library the
// installed program and its libraries link: each library is named by a
// component whose text is its licence (its copyright file, not a one-line
// notice), and every common licence those texts refer to is there too.
TEST(ProgramPrinterTest, TheInstalledPackageHoldsTheLicenceOfEveryLibraryItLinks)
{
    TemporaryFolder prefix("lumetra-prefix");
    const ProgramRun install = RunProgram(
        LUMETRA_CMAKE_COMMAND, {"--install", LUMETRA_BINARY_DIR, "--prefix", prefix.Path().string()});
    ASSERT_EQ(install.status, 0) << install.output << install.errors;
    const fs::path libexec = prefix / "libexec" / "lumetra";
    const auto file = Lumetra::Models::YamlFileUiUtil::GetYamlContentFromPath<Lumetra::Models::AppInformationYamlFile>(
        (prefix / "share" / "lumetra" / "Assets" / "Yaml" / "AppInformationYamlFile.yml").string());
    ASSERT_TRUE(file && file->AppInformation && !file->AppInformation->empty());
    const auto& components = *file->AppInformation;

    const std::set<std::string> own = {"libdorrow.so", "libtembrel.so", "liblumetra_ui.so", "liblumetra_media.so"};
    std::set<std::string> linked;
    for (const char* binary :
         {"lumetra", "liblumetra_ui.so", "liblumetra_media.so", "libdorrow.so", "libtembrel.so"}) {
        const ProgramRun dynamic = RunProgram("readelf", {"-d", (libexec / binary).string()});
        ASSERT_EQ(dynamic.status, 0) << binary << dynamic.errors;
        const std::regex needed(R"(\(NEEDED\)\s+Shared library: \[([^\]]+)\])");
        for (std::sregex_iterator at(dynamic.output.begin(), dynamic.output.end(), needed), end; at != end; ++at) {
            // A sanitizer build links the compiler's checking runtimes, which no
            // package ships.
            const std::string name = (*at)[1].str();
            const bool sanitizerRuntime = name.starts_with("libasan.") || name.starts_with("libubsan.") ||
                                          name.starts_with("libtsan.") || name.starts_with("liblsan.");
            if (!own.contains(name) && !sanitizerRuntime) {
                linked.insert(name);
            }
        }
    }
    ASSERT_FALSE(linked.empty());
    for (const std::string& library : linked) {
        const bool named = std::any_of(components.begin(), components.end(), [&](const auto& component) {
            const std::string& text = component.second;
            const auto line = text.find("Libraries: ");
            return line != std::string::npos &&
                   text.substr(line, text.find('\n', line) - line).find(library) != std::string::npos;
        });
        EXPECT_TRUE(named) << library << " is linked, but no licence names it";
    }
    const std::regex common(R"(/usr/share/common-licenses/([A-Za-z0-9.+-]*[A-Za-z0-9+-]))");
    for (const auto& [title, text] : components) {
        SCOPED_TRACE(title);
        EXPECT_GT(text.size(), 400U) << "a notice, not a licence";
        if (title.starts_with("Common licence text: ")) {
            continue;
        }
        EXPECT_NE(text.find("opyright"), std::string::npos);
        for (std::sregex_iterator at(text.begin(), text.end(), common), end; at != end; ++at) {
            const std::string name = (*at)[1].str();
            if (!fs::exists("/usr/share/common-licenses/" + name)) {
                continue;
            }
            EXPECT_TRUE(components.contains("Common licence text: " + name + " (/usr/share/common-licenses/" +
                                            name + ")"))
                << "the text of " << name << " is missing";
        }
    }
}

// An import the settings window handed over waits in "Import"; nothing else
// raises the capabilities event, so the next job (or window) of the printer
// takes it over first: the imported files go into "yaml" and "Import" is gone
// before the job prints.
TEST(ProgramPrinterTest, AWaitingImportIsTakenOverBeforeTheNextJob)
{
    ProfilePrinter printer("letter-colour-laser", {},
                           "ATTR mimeMediaType document-format-supported \"application/pdf\"\n");
    TemporaryFolder home;
    const fs::path local = home / "LocalState";
    const std::map<std::string, std::optional<std::string>> environment = {
        {"LUMETRA_DATA_HOME", home.Path().string()}};
    ASSERT_EQ(RunLumetra({"extension", "--printer", printer.Uri(), "--printer-name", "office"}, environment).status,
              0);

    // What the window's import leaves for the colour laser printer "office".
    const fs::path import = local / "Import";
    fs::create_directories(import);
    for (const char* name : {"UserDefinedColorYamlFile.yml", "WatermarkSampleFileJP.yml",
                             "WatermarkSampleFileOther.yml", "ColorLaserPrintProfiles.yml"}) {
        fs::copy_file(PackageFolder() / "Assets" / "Yaml" / name, import / name);
    }
    Tasks::Shared::PrintSettingYamlFile setting;
    setting.ModelFlag = 2;
    setting.PrinterName = "office";
    setting.IsFirstSetting = true;
    Tasks::Shared::YamlFileUtil::SaveYamlContentFromPath(Tasks::Shared::LogName::USERINTERFACE,
                                                         (import / "PrintSettingYamlFile.yml").string(), setting);
    Tasks::Shared::UserDefinedSizeYamlFile sizes;
    sizes.Paper.emplace();
    Tasks::Shared::YamlFileUtil::SaveYamlContentFromPath(Tasks::Shared::LogName::USERINTERFACE,
                                                         (import / "UserDefinedSizeYamlFile.yml").string(), sizes);
    WriteFile(import / "UserDefinedColorYamlFile.yml",
              ReadFile(import / "UserDefinedColorYamlFile.yml") + "# imported\n");
    const std::string imported = ReadFile(import / "UserDefinedColorYamlFile.yml");

    printer.WaitIdle();
    const ProgramRun run =
        RunLumetra({"print", "--printer", printer.Uri(), "--printer-name", "office", Article().string()}, environment);
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_GT(JobIdOf(run), 0);
    EXPECT_FALSE(fs::exists(import)) << "the import still waits";
    EXPECT_TRUE(fs::exists(local / "yaml" / "officePrintSettingYamlFile.yml"));
    EXPECT_EQ(ReadFile(local / "yaml" / "UserDefinedColorYamlFile.yml"), imported);
}

// `cmake --install` into a prefix of its own gives a working program: the
// command, the libraries and the interface's module found from the installed
// location, the package's assets read from the installation (the installed
// watermark sample is changed, and the change shows on the printed page).
TEST(ProgramPrinterTest, TheInstalledProgramRuns)
{
    TemporaryFolder prefix("lumetra-prefix");
    const ProgramRun install = RunProgram(
        LUMETRA_CMAKE_COMMAND, {"--install", LUMETRA_BINARY_DIR, "--prefix", prefix.Path().string()});
    ASSERT_EQ(install.status, 0) << install.output << install.errors;
    const fs::path program = prefix / "bin" / "lumetra";
    const fs::path share = prefix / "share" / "lumetra" / "Assets";
    for (const fs::path& file :
         {program, prefix / "libexec" / "lumetra" / "launcher", prefix / "libexec" / "lumetra" / "libdorrow.so",
          prefix / "libexec" / "lumetra" / "libtembrel.so",
          prefix / "libexec" / "lumetra" / "liblumetra_ui.so",
          prefix / "libexec" / "lumetra" / "liblumetra_media.so", share / "Tickets" / "watermark.xml",
          share / "Samples" / "wpf-cocoa-article-landscape-4p.xps", share / "Strings" / "en-US.yml"}) {
        EXPECT_TRUE(fs::exists(file)) << file;
    }
    const fs::path watermarks = share / "Yaml" / "WatermarkSampleFileOther.yml";
    std::string samples = ReadFile(watermarks);
    const auto at = samples.find("Text: 'CONFIDENTIAL'");
    ASSERT_NE(at, std::string::npos);
    samples.replace(at, std::string("Text: 'CONFIDENTIAL'").size(), "Text: 'INSTALLED'");
    WriteFile(watermarks, samples);

    // Nothing points the installed program at the source tree.
    TemporaryFolder home;
    const std::map<std::string, std::optional<std::string>> environment = {
        {"LUMETRA_DATA_HOME", home.Path().string()},
        {"LUMETRA_PACKAGE_DIR", std::nullopt},
        {"LUMETRA_DORROW_LIBRARY", std::nullopt},
        {"LD_DEBUG", "libs"}};
    const ProgramRun version = RunProgram(program, {"--version"}, environment);
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.output, RunLumetra({"--version"}).output);

    ProfilePrinter printer("letter-colour-laser", {},
                           "ATTR mimeMediaType document-format-supported \"application/pdf\"\n");
    const ProgramRun extension = RunProgram(program, {"extension", "--printer", printer.Uri()}, environment);
    EXPECT_EQ(extension.status, 0) << extension.errors;
    // The printer's capabilities are current now: the next run only talks to
    // the printer, and loads none of the drawing, font, picture or date
    // libraries (libxml2 itself loads the ICU common library, not the
    // formatter), nor those of the settings database, the packages and
    // OpenSSL, which the print road loads on its first call into them.
    const ProgramRun unchanged = RunProgram(program, {"extension", "--printer", printer.Uri()}, environment);
    EXPECT_EQ(unchanged.status, 0) << unchanged.errors;
    EXPECT_NE(unchanged.errors.find("calling init:"), std::string::npos) << "no record of the loader";
    for (const char* library : {"liblumetra_media.so", "libgxps", "libcairo", "libfreetype", "libharfbuzz",
                                "libfontconfig", "libicui18n", "libpng", "libjpeg", "libtiff", "libgif",
                                "libsqlite3", "libzip", "libdeflate", "libbz2", "libcrypto.so"}) {
        EXPECT_EQ(unchanged.errors.find(library), std::string::npos) << library;
    }
    const ProgramRun print = RunProgram(program,
                                        {"print", "--printer", printer.Uri(), "--ticket",
                                         (share / "Tickets" / "watermark.xml").string(),
                                         (share / "Samples" / "wpf-cocoa-article-landscape-4p.xps").string()},
                                        environment);
    ASSERT_EQ(print.status, 0) << print.errors;
    const std::string libexec = (prefix / "libexec" / "lumetra").string();
    EXPECT_NE(print.errors.find("calling init: " + libexec + "/libdorrow.so"), std::string::npos);
    EXPECT_NE(print.errors.find("calling init: " + libexec + "/libtembrel.so"), std::string::npos);
    EXPECT_NE(print.errors.find("calling init: " + libexec + "/liblumetra_media.so"), std::string::npos);
    EXPECT_NE(print.errors.find("libzip.so"), std::string::npos) << "the job's package is read with libzip";
    std::string installed = "INSTALLED";
    std::sort(installed.begin(), installed.end());
    EXPECT_EQ(LoneLetters(printer.Kept(JobIdOf(print))), installed);

    // The interface's subcommands load the installed module (a wrong command
    // line ends there before any window).
    const ProgramRun settings = RunProgram(program, {"settings"}, environment);
    EXPECT_EQ(settings.status, 2);
    EXPECT_NE(settings.errors.find("calling init: " + libexec + "/liblumetra_ui.so"), std::string::npos);
}

// A landscape document printed two-up takes the orientation of its pages: a
// ticket that names none prints it landscape, and on a printer that offers
// only portrait the pages are laid out as they stand all the same. Either
// way the two pages lie one above the other, their text at about 0.64 of its
// size rather than side by side at 0.39.
TEST(ProgramPrinterTest, LandscapeDocumentsTwoUpKeepTheirPagesLarge)
{
    struct Case
    {
        const char* what;
        std::vector<std::string> drop;
        std::string extra;
    };
    const Case cases[] = {
        {"a printer that offers landscape", {}, ""},
        {"a printer that offers only portrait",
         {"orientation-requested-supported"},
         "ATTR enum orientation-requested-supported 3\n"},
    };
    const fs::path nUp = PackageFolder() / "Assets" / "Tickets" / "nup-2.xml";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ProfilePrinter printer("letter-colour-laser", c.drop,
                               c.extra + "ATTR mimeMediaType document-format-supported \"application/pdf\"\n");
        TemporaryFolder home;
        const std::map<std::string, std::optional<std::string>> environment = {
            {"LUMETRA_DATA_HOME", home.Path().string()}};
        ASSERT_EQ(RunLumetra({"extension", "--printer", printer.Uri()}, environment).status, 0);
        const auto print = [&](const std::vector<std::string>& ticket) {
            printer.WaitIdle();
            std::vector<std::string> arguments = {"print", "--printer", printer.Uri()};
            arguments.insert(arguments.end(), ticket.begin(), ticket.end());
            arguments.push_back(Article().string());
            const ProgramRun run = RunLumetra(arguments, environment);
            EXPECT_EQ(run.status, 0) << run.errors;
            return JobIdOf(run);
        };
        const int plain = print({});
        const int twoUp = print({"--ticket", nUp.string()});
        ASSERT_GT(plain, 0);
        ASSERT_GT(twoUp, 0);
        const fs::path kept = printer.Kept(twoUp);
        ASSERT_EQ(PageCount(kept), 2);
        const double scale = MedianWordHeight(kept, 1) / MedianWordHeight(printer.Kept(plain), 1);
        EXPECT_GT(scale, 0.55);
        EXPECT_LT(scale, 0.7);
        const auto first = Find(kept, 1, WordOnlyOn(printer.Kept(plain), 1, 4));
        const auto second = Find(kept, 1, WordOnlyOn(printer.Kept(plain), 2, 4));
        ASSERT_TRUE(first && second);
        EXPECT_GT(second->y, first->y) << "page 2 below page 1";
    }
}

// A picture that every page of a job shows reaches the printer once, as the
// program runs (its drawing done by the modules it loads): the PDF names one
// image object from each page.
TEST(ProgramPrinterTest, APictureOnEveryPageIsSentOnce)
{
    namespace Gen = Lumetra::Testing::Xps;
    Gen::ZipBuilder zip;
    zip.Add("[Content_Types].xml", Gen::ContentTypesXml());
    zip.Add("_rels/.rels", Gen::RootRelationships());
    zip.Add("FixedDocumentSequence.fdseq",
            std::string("<FixedDocumentSequence xmlns=\"") + Gen::kXpsNamespace +
                "\"><DocumentReference Source=\"Documents/1/FixedDocument.fdoc\"/>"
                "</FixedDocumentSequence>");
    zip.Add("Resources/picture.png", Gen::MakePng(64, 32));
    std::string document = std::string("<FixedDocument xmlns=\"") + Gen::kXpsNamespace + "\">";
    constexpr int kPages = 3;
    for (int i = 1; i <= kPages; ++i) {
        document += "<PageContent Source=\"Pages/" + std::to_string(i) + ".fpage\"/>";
        zip.Add("Documents/1/Pages/" + std::to_string(i) + ".fpage",
                std::string("<FixedPage xmlns=\"") + Gen::kXpsNamespace +
                    "\" Width=\"816\" Height=\"1056\" xml:lang=\"en-US\"><Path Data=\"M 96,96 L 480,96 "
                    "480,288 96,288 Z\">"
                    "<Path.Fill><ImageBrush ImageSource=\"/Resources/picture.png\" Viewbox=\"0,0,64,32\" "
                    "ViewboxUnits=\"Absolute\" Viewport=\"96,96,384,192\" ViewportUnits=\"Absolute\"/>"
                    "</Path.Fill></Path></FixedPage>");
    }
    zip.Add("Documents/1/FixedDocument.fdoc", document + "</FixedDocument>");
    TemporaryFolder home;
    const fs::path job = home / "pictures.xps";
    WriteFile(job, zip.Build());

    ProfilePrinter printer("letter-colour-laser", {},
                           "ATTR mimeMediaType document-format-supported \"application/pdf\"\n");
    const std::map<std::string, std::optional<std::string>> environment = {
        {"LUMETRA_DATA_HOME", home.Path().string()}};
    ASSERT_EQ(RunLumetra({"extension", "--printer", printer.Uri()}, environment).status, 0);
    const ProgramRun run = RunLumetra({"print", "--printer", printer.Uri(), job.string()}, environment);
    ASSERT_EQ(run.status, 0) << run.errors;
    const int jobId = JobIdOf(run);
    ASSERT_GT(jobId, 0);
    printer.WaitIdle();
    const fs::path kept = printer.Kept(jobId);
    ASSERT_EQ(PageCount(kept), kPages);
    // pdfimages lists each image drawn with the number of its object.
    int drawn = 0;
    std::set<std::string> objects;
    for (const std::string& line : ProgramRun::Lines(Output("pdfimages -list '" + kept.string() + "'"))) {
        std::smatch match;
        if (std::regex_search(line, match,
                              std::regex("^\\s*[0-9]+\\s+[0-9]+\\s+image\\s+(?:\\S+\\s+){7}([0-9]+)\\s"))) {
            ++drawn;
            objects.insert(match[1]);
        }
    }
    EXPECT_EQ(drawn, kPages);
    EXPECT_EQ(objects.size(), 1u);
}

} // namespace
