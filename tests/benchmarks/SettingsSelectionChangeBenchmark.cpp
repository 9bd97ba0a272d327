// One selection change in the settings window with its full constraint check,
// over the largest attribute set of a real printer: the user picks another paper,
// or another multiple-page layout; the checker compares the choice with every
// rule of the printer and the options shown, and the model writes it into the
// ticket. The printer's capabilities and the window's models are made once,
// outside the measurement; each iteration alternates between two choices.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Lumetra/Models/Exclusive.h"
#include "Lumetra/Models/FeatureHarness.h"
#include "Lumetra/Models/MultiplePageModels.h"
#include "Lumetra/Models/SettingsSessionSupport.h"

namespace {

namespace fs = std::filesystem;
namespace VM = Lumetra::Base::ViewModel;

// The conflict dialog answered with the pre-selected choice.
class FirstChoiceDialogs final : public Lumetra::Base::IDialogService
{
  public:
    using Result = Lumetra::Base::ContentDialogResult;
    Lumetra::Base::Task<Result> ShowUserDefinedWarningAsync(int, std::string) override
    {
        co_return Result::None;
    }
    Lumetra::Base::Task<int> ShowConflictDialogAsync(Lumetra::Base::ConflictDialogRequest) override
    {
        co_return 0;
    }
    Lumetra::Base::Task<Result> ShowPrintProfileDialogAsync(Lumetra::Base::PrintProfileRoute, int) override
    {
        co_return Result::None;
    }
    Lumetra::Base::Task<Result> ShowNoticeAsync(std::string, std::string, std::string) override
    {
        co_return Result::None;
    }
    Lumetra::Base::Task<> ShowCompanionInstallDialogAsync(std::string) override { co_return; }
    void HideOpenDialog() override {}
};

// The settings window over the largest real attribute set.
class Window
{
  public:
    Window()
    {
        const fs::path profile = fs::path(LUMETRA_REAL_DATA_DIR) / "printers" / "mono-laser-mfp-a4.conf";
        session = Lumetra::Testing::OpenSettingsSession(
            Lumetra::Testing::StoredCapabilities(profile, "Selection change"), "Selection change");
        harness = std::make_unique<Lumetra::Testing::FeatureHarness>();
        multiplePage =
            std::make_unique<Lumetra::Testing::HarnessComboViewModel<Lumetra::Models::MultiplePage>>(
                Lumetra::Testing::FeatureHarness::Model<Lumetra::Models::MultiplePage>());
        harness->Start();
        multiplePage->NoticeOnNavigatedTo();
        multiplePage->NoticeAllFeatureModelSet();
        auto* checker = Lumetra::Testing::FeatureHarness::Model<Lumetra::Models::Exclusive>();
        checker->SetDialogService(&dialogs);
        checker->InitExclusive();
    }
    ~Window()
    {
        multiplePage.reset();
        harness.reset();
        Lumetra::Models::PrintTicket::GetInstance().Reset();
    }

    VM::BaseComboBoxViewModel* Combo(const std::string& keyword)
    {
        if (keyword == "JobNUpAllDocumentsContiguously") {
            return multiplePage.get();
        }
        return harness->ViewModelAs<VM::BaseComboBoxViewModel>(keyword);
    }
    // The first two options of the feature: the one shown and another.
    std::vector<int> TwoChoices(const std::string& keyword)
    {
        auto* combo = Combo(keyword);
        const int shown = combo->SelectedIndex();
        return {shown, shown == 0 ? 1 : 0};
    }

    FirstChoiceDialogs dialogs;
    std::shared_ptr<Lumetra::Testing::PrinterSettingsSession> session;
    std::unique_ptr<Lumetra::Testing::FeatureHarness> harness;
    std::unique_ptr<VM::BaseComboBoxViewModel> multiplePage;
};

void SelectionChange(benchmark::State& state, const char* keyword)
{
    const fs::path root =
        fs::temp_directory_path() / ("lumetra-selection-change-" + std::to_string(::getpid()));
    fs::create_directories(root);
    ::setenv("LUMETRA_DATA_HOME", root.c_str(), 1);
    {
        std::unique_ptr<Window> window;
        try {
            window = std::make_unique<Window>();
        } catch (const std::exception& error) {
            state.SkipWithError(error.what());
            fs::remove_all(root);
            return;
        }
        auto* combo = window->Combo(keyword);
        const auto choices = window->TwoChoices(keyword);
        std::size_t next = 1;
        for (auto _ : state) {
            combo->SetSelectedIndex(choices[next]);
            combo->OptionSelectedChanged();
            next = 1 - next;
        }
    }
    fs::remove_all(root);
}

void BM_PaperSelectionChangeWithCheck(benchmark::State& state)
{
    SelectionChange(state, "PageMediaSize");
}
BENCHMARK(BM_PaperSelectionChangeWithCheck)->Unit(benchmark::kMillisecond);

void BM_LayoutSelectionChangeWithCheck(benchmark::State& state)
{
    SelectionChange(state, "JobNUpAllDocumentsContiguously");
}
BENCHMARK(BM_LayoutSelectionChangeWithCheck)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
