/*
 * Checks where the system font context gets its locale and how often the font catalogue is read.
 * The locale rows change environment variables through a guard that restores them, because the
 * whole process shares one environment. The catalogue rows put a counting loader into a context,
 * run a real package through MatrixTransfer and ImposePages into a memory sink, and compare the
 * count with the expected one.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>

#include "Platform/Text/FontTestCatalog.h"
#include "Platform/Xps/XpsFactory.h"
#include "Tembrel/FontContext.h"
#include "Tembrel/ImposeDocument.h"
#include "common/TestEnvironment.h"

namespace {

// Sets environment variables for one test and puts the old values back.
class ScopedEnvironment
{
  public:
    // A null value removes the variable, which is not the same as setting it to an empty string.
    void Set(const char* name, const char* value)
    {
        const char* old = std::getenv(name);
        // The old value is copied before the change, since setenv may invalidate the pointer from
        // getenv. An empty optional records that the variable was not set.
        m_saved.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnvironment()
    {
        // Undone in reverse, so a name set twice ends with its first value: A changed to B and
        // then C saves A and B, and restores B before A.
        for (auto it = m_saved.rbegin(); it != m_saved.rend(); ++it) {
            if (it->second) {
                setenv(it->first.c_str(), it->second->c_str(), 1);
            } else {
                unsetenv(it->first.c_str());
            }
        }
    }

  private:
    std::vector<std::pair<std::string, std::optional<std::string>>> m_saved;
};

TEST(FontContext, TheUsersLocaleIsTheFirstLanguageOfTheResourceContext)
{
    struct Row
    {
        const char* language; // LUMETRA_LANGUAGE
        const char* lcAll;
        std::string expected;
    } rows[] = {
        {"ja-JP;en-US", nullptr, "ja-JP"},
        {nullptr, "zh_CN.UTF-8", "zh-CN"},
        {nullptr, "C", "en-US"},
    };
    // The first row keeps the part before the semicolon, the second drops ".UTF-8" and turns the
    // underscore into a hyphen, and "C", which names no language, gives en-US.
    for (const auto& row : rows) {
        ScopedEnvironment environment;
        environment.Set("LUMETRA_LANGUAGE", row.language);
        environment.Set("LC_ALL", row.lcAll);
        // Cleared so that the machine's own settings cannot decide a row.
        environment.Set("LC_MESSAGES", nullptr);
        environment.Set("LANG", nullptr);
        EXPECT_EQ(Tembrel::SystemFontContext().userLocale(), row.expected)
            << (row.language ? row.language : row.lcAll);
    }
}

// Reads the real fonts of the machine, so DejaVu Sans must be installed there.
TEST(FontContext, TheSystemCatalogueListsTheInstalledCoreFonts)
{
    auto context = Tembrel::SystemFontContext();
    ASSERT_TRUE(context.catalog);
    EXPECT_NE(context.catalog->FindFamily("DejaVu Sans"), nullptr);
}

// Listing the installed fonts is the largest fixed cost of a job: the engine
// reads the catalogue only when a job draws text, and then once, however many
// parts of the engine hold the context.
TEST(FontContext, TheCatalogueIsReadOnlyWhenAJobDrawsTextAndThenOnce)
{
    using namespace Platform::Xps;
    struct Row
    {
        const char* what;
        bool footer;
        int loads;
    } rows[] = {{"4-up without text", false, 0}, {"4-up with a footer", true, 1}};
    for (const auto& row : rows) {
        // Shared with the loader, so the counter lives as long as any copy of it.
        auto loads = std::make_shared<std::atomic<int>>(0);
        Tembrel::FontContext context{Tembrel::LazyFontCatalog([loads] {
                                         ++*loads;
                                         return Lumetra::Testing::Fonts::TestCatalog();
                                     }),
                                     []() -> std::optional<std::string> { return "en-US"; }};
        Tembrel::XpsEditOption option;
        // Both rows compose four pages to a sheet, leaving the footer as the only difference.
        option.nUpSettings.nUpNum = 4;
        if (row.footer) {
            option.headerFooter.isHeaderFooter = true;
            option.headerFooter.position = Tembrel::HeaderFooterPosition::BottomCenter;
            option.headerFooter.textInfo = {u"Footer", "DejaVu Sans", Tembrel::FontSytle::Regular, 12, 0xFF000000u};
        }
        const auto factory = std::make_shared<Factory>();
        Tembrel::MatrixTransfer transfer(context);
        transfer.SetXPSFactory(factory);
        transfer.SetXpsEditOption(option);
        const auto package = factory->CreatePackageFromFile(Lumetra::Testing::RealDataDir() / "xps" / "four-documents-two-page-sizes.xps");
        auto sink = std::make_shared<MemorySink>();
        auto writer = factory->CreatePackageWriter(sink, {});
        // ImposePages only adds pages, so the document has to be started first.
        writer->StartNewDocument(PartUri::Parse("/Documents/1/FixedDocument.fdoc"));
        Lumetra::Testing::Tembrel::ImposePages(transfer, Lumetra::Testing::Tembrel::PageReferencesOf(*package), false,
                                               transfer.GetFontResource(), *writer);
        writer->Close();
        // Read after Close, so a load during the last writing step would count too.
        EXPECT_EQ(loads->load(), row.loads) << row.what;
    }
}

} // namespace
