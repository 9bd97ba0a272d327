// A header set through the settings window's models, committed into the
// session, and printed by `lumetra print` on a test printer: the line stands on
// the page the printer received, at the chosen edge.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "Lumetra/App/ProgramRun.h"
#include "Lumetra/Models/HeaderFooterFontModels.h"
#include "Lumetra/Models/HeaderFooterModels.h"
#include "Lumetra/Models/PrintTicket.h"
#include "Lumetra/Models/ServiceLocator.h"
#include "Lumetra/Models/ServiceRegistrations.h"
#include "Lumetra/Models/SettingsSessionSupport.h"
#include "Lumetra/Models/UserDefinedColor.h"
#include "Lumetra/Models/YamlFileUiUtil.h"
#include "Platform/Hosts/PrintJobTestSupport.h"
#include "Platform/Printing/CapabilitiesStore.h"
#include "Platform/Printing/WorkflowPrintTicket.h"
#include "Tasks/Shared/YamlFileUtil.h"
#include "common/TestEnvironment.h"

namespace Lumetra::Models {
namespace {

namespace fs = std::filesystem;
using Lumetra::Testing::DataHome;
using Lumetra::Testing::ProgramRun;
using Lumetra::Testing::RunLumetra;
using Lumetra::Testing::TemporaryFolder;
using Lumetra::Testing::WriteFile;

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

// Where a word stands on the first page: its top as a share of the page's height.
struct WordPlace
{
    std::string Word;
    double Top = 0;
};

std::vector<WordPlace> FirstPageWords(const fs::path& pdf)
{
    const std::string html = Output("pdftotext -f 1 -l 1 -bbox '" + pdf.string() + "' -");
    std::smatch page;
    if (!std::regex_search(html, page, std::regex("<page width=\"([0-9.]+)\" height=\"([0-9.]+)\""))) {
        return {};
    }
    const double height = std::stod(page[2]);
    std::vector<WordPlace> words;
    const std::regex word(
        "<word xMin=\"[0-9.]+\" yMin=\"([0-9.]+)\" xMax=\"[0-9.]+\" yMax=\"[0-9.]+\">([^<]*)</word>");
    for (auto it = std::sregex_iterator(html.begin(), html.end(), word); it != std::sregex_iterator(); ++it) {
        words.push_back({(*it)[2], std::stod((*it)[1]) / height});
    }
    return words;
}

int JobIdOf(const ProgramRun& run)
{
    std::smatch match;
    return std::regex_search(run.output, match, std::regex("job ([0-9]+) on ")) ? std::stoi(match[1]) : 0;
}

TEST(HeaderFooterPrintPrinterTest, HeaderSetInTheSettingsIsPrintedOnThePage)
{
    Lumetra::Testing::PrintJob::FormatPrinter printer("\"application/pdf\"", "letter-colour-laser");
    const std::string name = "header-road";
    ASSERT_EQ(printer.RunExtension(name), "");
    const auto stored = Platform::Printing::CapabilitiesStore::Load(name);
    ASSERT_TRUE(stored);
    const auto capabilities =
        Platform::Printing::LoadCapabilities(stored->pdc, stored->pdr ? &*stored->pdr : nullptr);
    const auto session = Lumetra::Testing::OpenSettingsSession(capabilities, name);

    // The user's colours as the package brings them, and the header's choices.
    fs::copy_file(fs::path(LUMETRA_SOURCE_TREE_PACKAGE_DIR) / "Assets" / "Yaml" /
                      "UserDefinedColorYamlFile.yml",
                  Tasks::Shared::YamlFileUtil::GetYamlPath("UserDefinedColorYamlFile.yml"),
                  fs::copy_options::overwrite_existing);
    ServiceLocator::Reset();
    ServiceLocator::SetConfigureServices(&ConfigureServices);
    const auto model = [](auto* found) {
        found->InitModel(nullptr);
        found->SetDependFunc();
        return found;
    };
    auto* headerFooter = model(GetFeatureModel<HeaderFooter>());
    auto* date = model(GetFeatureModel<DateFormat>());
    auto* time = model(GetFeatureModel<TimeFormat>());
    auto* idPrint = model(GetFeatureModel<IDPrint>());
    auto* customName = model(GetFeatureModel<IDPrintCustomName>());
    auto* positionY = model(GetFeatureModel<HeaderFooterPositionY>());
    model(GetFeatureModel<UserDefinedColor>());
    auto* fontColor = model(GetFeatureModel<HeaderFooterFontColor>());
    ASSERT_TRUE(headerFooter->SupportFeature && customName->SupportFeature && fontColor->SupportFeature);

    headerFooter->SetOption(std::string("On"));
    date->SetOption(date->Options().back());
    time->SetOption(time->Options().back());
    idPrint->SetOption(std::string("Custom"));
    customName->ChangeText("Xylqua Vorpenth Quillmarsh");
    positionY->SetOption(std::string("Top"));
    ASSERT_GT(fontColor->GetOptionsNum(), 0);
    fontColor->SetOption(fontColor->Options().front());
    PrintTicket::GetInstance().ApplyOptionToSession();
    ASSERT_TRUE(session->Committed);

    TemporaryFolder folder("lumetra-header-road");
    WriteFile(folder / "ticket.xml", Platform::Printing::SerializeTicket(*session->Committed));
    const fs::path article = fs::path(LUMETRA_SOURCE_TREE_PACKAGE_DIR) / "Assets" / "Samples" /
                             "wpf-cocoa-article-landscape-4p.xps";
    const ProgramRun run = RunLumetra({"print", "--printer", printer.Uri(), "--printer-name", name,
                                       "--ticket", (folder / "ticket.xml").string(), article.string()},
                                      {{"LUMETRA_DATA_HOME", DataHome().string()}});
    ASSERT_EQ(run.status, 0) << run.errors;
    const int job = JobIdOf(run);
    ASSERT_GT(job, 0) << run.output;
    fs::path kept;
    for (int i = 0; i < 100 && kept.empty(); ++i) {
        kept = printer.KeptDocumentPath(job);
        if (kept.empty()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    }
    ASSERT_FALSE(kept.empty());

    std::vector<std::string> header;
    double top = 1;
    for (const WordPlace& word : FirstPageWords(kept)) {
        if (word.Word == "Xylqua" || word.Word == "Vorpenth" || word.Word == "Quillmarsh") {
            header.push_back(word.Word);
            top = std::min(top, word.Top);
        }
    }
    EXPECT_EQ(header, (std::vector<std::string>{"Xylqua", "Vorpenth", "Quillmarsh"}))
        << "the custom name is the whole line";
    EXPECT_LT(top, 0.2) << "the line stands at the top edge";
    ServiceLocator::Reset();
    PrintTicket::GetInstance().Reset();
}

} // namespace
} // namespace Lumetra::Models
