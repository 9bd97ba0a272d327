// The settings window's constraint checker over real printers (the project's own
// and the attribute sets of real printers): a choice that breaks one of the
// printer's rules asks the user which option to keep and writes the answer;
// whatever the checker lets into the ticket, the job side's validation leaves as
// it is, unless it breaks a rule, which the job repairs; a conflict the rules
// cannot settle leaves the window's ticket as it stands.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "Lumetra/Doubles/ScriptedServices.h"
#include "Lumetra/Models/BiDirectionalModels.h"
#include "Lumetra/Models/DuplexBookletModels.h"
#include "Lumetra/Models/Exclusive.h"
#include "Lumetra/Models/FeatureHarness.h"
#include "Lumetra/Models/MultiplePageModels.h"
#include "Lumetra/Models/ScalingModels.h"
#include "Lumetra/Models/SettingsSessionSupport.h"
#include "Platform/Printing/PrintTicketFeature.h"
#include "Platform/Printing/PrintTicketOption.h"
#include "Platform/Printing/WorkflowPrintTicket.h"
#include "Tasks/Capabilities/DeviceCapabilities.h"
#include "Tasks/Capabilities/DeviceFiles.h"
#include "Tasks/Capabilities/PrintTicket.h"
#include "Tasks/Constraints/ExclusiveUtil.h"
#include "Tasks/Shared/DebugUtil.h"
#include "Tasks/Shared/ExtendWorkflowPrintTicket.h"
#include "Tasks/Shared/MappedFileUtil.h"
#include "common/TestEnvironment.h"
#include "common/TestPrinter.h"

namespace Lumetra::Models {
namespace {

namespace fs = std::filesystem;
namespace VM = Lumetra::Base::ViewModel;
using Lumetra::Testing::FeatureHarness;
using Lumetra::Testing::RealDataDir;
using Lumetra::Testing::TestPrinter;
using Strings = std::vector<std::string>;

using Lumetra::Testing::CapabilitiesOf;
using Lumetra::Testing::PrinterName;

// The settings window over one printer, with the checker answering through the
// scripted dialogs.
class CheckerWindow
{
  public:
    explicit CheckerWindow(std::shared_ptr<const Platform::Printing::CapabilitiesModel> capabilities,
                           const std::string& name)
    {
        session = Lumetra::Testing::OpenSettingsSession(std::move(capabilities), name);
        harness = std::make_unique<FeatureHarness>();
        // The layout controls, where the harness has none yet.
        AddLayout<Lumetra::Testing::HarnessComboViewModel, DuplexBooklet>("JobDuplexBooklet");
        AddLayout<Lumetra::Testing::HarnessComboViewModel, DuplexBookletBindType>("JobDuplexBookletBindType");
        AddLayout<Lumetra::Testing::HarnessComboViewModel, BookletPrintingMethod>("JobBookletPrintingMethod");
        AddLayout<Lumetra::Testing::HarnessComboViewModel, MultiplePage>("JobNUpAllDocumentsContiguously");
        AddLayout<Lumetra::Testing::HarnessComboViewModel, NUpPresentationDirection>(
            "JobNUpPresentationDirection");
        AddLayout<Lumetra::Testing::HarnessComboViewModel, BorderLine>("PageBorderLine");
        AddLayout<Lumetra::Testing::HarnessCheckBoxViewModel, PrintCutoutLine>("PagePrintCutOutLine");
        AddLayout<Lumetra::Testing::HarnessCheckBoxViewModel, PageOrder>("JobPageOrder");
        AddLayout<Lumetra::Testing::HarnessComboViewModel, Scaling>("PageScaling");
        AddLayout<Lumetra::Testing::HarnessNumberTextBoxViewModel, ScalingScale>("PageScalingScale");
        AddLayout<Lumetra::Testing::HarnessComboViewModel, FitToPaperSzieScale>("PageFitMediaSize");
        AddLayout<Lumetra::Testing::HarnessCheckBoxViewModel, BiDirectional>("JobBiDirectional");
        harness->Start();
        for (auto& [keyword, viewModel] : m_layout) {
            viewModel->NoticeOnNavigatedTo();
        }
        for (auto& [keyword, viewModel] : m_layout) {
            viewModel->NoticeAllFeatureModelSet();
        }
        checker = FeatureHarness::Model<Exclusive>();
        checker->SetDialogService(&dialogs);
        checker->InitExclusive();
    }
    ~CheckerWindow()
    {
        m_layout.clear();
        harness.reset();
        PrintTicket::GetInstance().Reset();
    }

    Base::Model::BaseSelectionModel* Selection(const std::string& keyword) const
    {
        return dynamic_cast<Base::Model::BaseSelectionModel*>(
            ServiceLocator::GetControlInterfaceService(keyword));
    }
    // The user picks the option of a combo box or ticks a check box the way the
    // option is named; false when the window offers no such choice.
    bool Choose(const std::string& keyword, const std::string& option) const
    {
        if (auto* combo = ViewModelAs<VM::BaseComboBoxViewModel>(keyword)) {
            const auto names = Selection(keyword)->GetOptionNames();
            const auto at = std::find(names.begin(), names.end(), option);
            if (at == names.end() || !combo->IsEnable()) {
                return false;
            }
            combo->SetSelectedIndex(static_cast<int>(at - names.begin()));
            combo->OptionSelectedChanged();
            return true;
        }
        if (auto* check = ViewModelAs<VM::BaseCheckBoxViewModel>(keyword)) {
            auto* model = dynamic_cast<Base::Model::BaseCheckBoxModel*>(Selection(keyword));
            for (const auto& [isChecked, name] : model->BoolToOptionName) {
                if (name == option && check->IsEnable() && model->IsCheckedToOption(isChecked)) {
                    check->SetIsChecked(isChecked);
                    check->CheckBoxClicked();
                    return true;
                }
            }
        }
        return false;
    }
    bool Offers(const std::string& keyword, const std::string& option) const
    {
        auto* model = Selection(keyword);
        if (model == nullptr || !model->GetSupportFeature() || !Shows(keyword)) {
            return false;
        }
        const auto names = model->GetOptionNames();
        return std::find(names.begin(), names.end(), option) != names.end();
    }
    std::string TicketOption(const std::string& keyword, const std::string& ns) const
    {
        const auto feature = PrintTicket::GetInstance().Ticket()->GetFeature(keyword, ns);
        return feature && feature->GetSelectedOption() ? feature->GetSelectedOption()->Name() : std::string();
    }

    template <class T> T* ViewModelAs(const std::string& keyword) const
    {
        for (const auto& [name, viewModel] : m_layout) {
            if (name == keyword) {
                return dynamic_cast<T*>(viewModel.get());
            }
        }
        return harness->ViewModelAs<T>(keyword);
    }
    bool Shows(const std::string& keyword) const
    {
        const auto& keywords = harness->Keywords();
        return std::find(keywords.begin(), keywords.end(), keyword) != keywords.end() ||
               std::any_of(m_layout.begin(), m_layout.end(),
                           [&](const auto& entry) { return entry.first == keyword; });
    }

    Lumetra::Testing::ScriptedDialogService dialogs;
    std::shared_ptr<Lumetra::Testing::PrinterSettingsSession> session;
    std::unique_ptr<FeatureHarness> harness;
    Exclusive* checker = nullptr;

  private:
    template <template <class> class V, class M> void AddLayout(const std::string& keyword)
    {
        const auto& keywords = harness->Keywords();
        if (std::find(keywords.begin(), keywords.end(), keyword) == keywords.end()) {
            m_layout.emplace_back(keyword, std::make_unique<V<M>>(FeatureHarness::Model<M>()));
        }
    }
    std::vector<std::pair<std::string, std::unique_ptr<VM::IViewModel>>> m_layout;
};

// The features and options of a rule, without their prefixes.
std::vector<std::pair<std::string, std::string>> Entries(const InvalidCombination& rule)
{
    std::vector<std::pair<std::string, std::string>> entries;
    for (const auto& entry : rule.first) {
        entries.emplace_back(Exclusive::StripNamespacePrefix(entry.Feature),
                             Exclusive::StripNamespacePrefix(entry.Option));
    }
    return entries;
}

// Rules of the settings window's printer beyond its own: added to the
// capabilities text of its device file, which the window and the job side read.
std::string RuleXml(const std::vector<std::pair<std::string, std::string>>& entries)
{
    std::string xml = "<psf2:InvalidCombination>";
    for (const auto& [feature, option] : entries) {
        xml +=
            "<psf2:InvalidCombinationEntry psf2:feature=\"" + feature + "\" psf2:option=\"" + option + "\"/>";
    }
    return xml + "</psf2:InvalidCombination>";
}

void AddRulesToDeviceFile(const std::string& printerName, const std::string& rules)
{
    const fs::path path = Tasks::Shared::MappedFileUtil::GetMappedFileName(
        printerName, Tasks::Shared::MappedFileNameReturnType::FullPath);
    auto text = PrintTicket::ReadDeviceFileText(path);
    ASSERT_TRUE(text) << path;
    const auto end = text->find("</psf2:InvalidCombinations>");
    if (end != std::string::npos) {
        text->insert(end, rules);
    } else {
        text->insert(text->rfind("</psf2:PrintDeviceCapabilities>"),
                     "<psf2:InvalidCombinations>" + rules + "</psf2:InvalidCombinations>");
    }
    Tasks::WriteDeviceFile(path, Tasks::EncodeCapabilitiesFile(*text));
}

// The option as the capabilities name it, with the prefix the ticket declares.
std::string Prefixed(const CheckerWindow& window, const std::string& keyword, const std::string& option)
{
    const auto entry = window.Selection(keyword)->FindOption(option);
    return PrintTicket::GetInstance().NamespaceList().at(entry->XmlNamespace()) + ":" + option;
}

// A printer's offered papers and media types other than those shown.
struct PaperAndTypes
{
    std::string Paper;
    std::vector<std::string> Types;     // the shown one first
    std::vector<std::string> FreeTypes; // those no rule of the printer names
    std::string Bin;                    // an input bin that holds the paper
};

PaperAndTypes OtherPaperAndTypes(const CheckerWindow& window)
{
    // The paper and media types the printer's own rules do not name, so that the
    // rules added alone decide.
    const auto named = [&](const std::string& feature, const std::string& option) {
        return std::any_of(window.checker->InvalidCombinations->begin(),
                           window.checker->InvalidCombinations->end(), [&](const InvalidCombination& rule) {
                               const auto entries = Entries(rule);
                               return std::find(entries.begin(), entries.end(),
                                                std::make_pair(feature, option)) != entries.end();
                           });
    };
    // A paper that breaks no rule of the printer with the options shown and the
    // input bin.
    std::string bin;
    const auto conflicts = [&](const std::string& paper) {
        return std::any_of(
            window.checker->InvalidCombinations->begin(), window.checker->InvalidCombinations->end(),
            [&](const InvalidCombination& rule) {
                const auto entries = Entries(rule);
                if (std::find(entries.begin(), entries.end(),
                              std::make_pair(std::string("PageMediaSize"), paper)) == entries.end()) {
                    return false;
                }
                return std::all_of(entries.begin(), entries.end(), [&](const auto& entry) {
                    if (entry.first == "JobInputBin") {
                        return entry.second == bin;
                    }
                    auto* model = window.Selection(entry.first);
                    return entry.first == "PageMediaSize" || model == nullptr || !model->SelectedOption ||
                           model->SelectedOption->Name() == entry.second;
                });
            });
    };
    PaperAndTypes found;
    const std::string shownPaper = window.TicketOption("PageMediaSize", PskNamespace());
    auto bins = window.Offers("JobInputBin", window.TicketOption("JobInputBin", PskNamespace()))
                    ? window.Selection("JobInputBin")->GetOptionNames()
                    : Strings{""};
    bins.insert(bins.begin(), window.TicketOption("JobInputBin", PskNamespace()));
    for (const auto& candidate : bins) {
        bin = candidate;
        for (const auto& name : window.Selection("PageMediaSize")->GetOptionNames()) {
            if (name != shownPaper && window.Selection("PageMediaSize")->FindOption(name)->SrcOption() &&
                !conflicts(name)) {
                found.Paper = name;
                break;
            }
        }
        if (!found.Paper.empty()) {
            found.Bin = bin;
            break;
        }
    }
    found.Types.push_back(window.TicketOption("PageMediaType", PskNamespace()));
    for (const auto& name : window.Selection("PageMediaType")->GetOptionNames()) {
        if (name != found.Types.front()) {
            found.Types.push_back(name);
            if (!named("PageMediaType", name)) {
                found.FreeTypes.push_back(name);
            }
        }
    }
    return found;
}

// The selected option of every feature the job side validates.
Strings JobSelections(Tasks::Shared::ExtendWorkflowPrintTicket& job)
{
    Strings texts;
    for (const auto& current : Tasks::ExclusiveUtil::GetValidTargetFeaturesCurrentParameter(job)) {
        texts.push_back(current.Feature->Name() + "=" + current.OptionName);
    }
    return texts;
}

Strings BrokenRules(Tasks::Shared::ExtendWorkflowPrintTicket& job, const std::string& pdcText);

// The window's ticket as the job side finds it: its selections before and after
// the job side's validation over the same capabilities text, and the rules it
// breaks before and after.
struct JobSide
{
    Strings before;
    Strings after;
    Strings brokenBefore;
    Strings brokenAfter;
};

JobSide JobSideValidation()
{
    const auto& ticket = PrintTicket::GetInstance().Ticket();
    Tasks::Shared::ExtendWorkflowPrintTicket job(
        Platform::Printing::ParseTicket(ticket->Model(), Platform::Printing::SerializeTicket(*ticket)));
    const std::string pdcText = PrintTicket::GetInstance().PrintDeviceCapabilities().value_or("");
    JobSide side;
    side.before = JobSelections(job);
    side.brokenBefore = BrokenRules(job, pdcText);
    Tasks::PrintTicket::SetValidCombination(job, nullptr,
                                            PrintTicket::GetInstance().PrintDeviceCapabilities());
    side.after = JobSelections(job);
    side.brokenAfter = BrokenRules(job, pdcText);
    return side;
}

// What the job side makes of the window's ticket: a ticket that breaks no
// rule goes as it is; one that breaks a rule the window never checked (the
// printer's own defaults: Letter in tray 1 of the colour laser, whose media
// database holds no Letter there) is repaired until it breaks none.
void ExpectTheJobSideKeepsOrRepairs(const JobSide& side)
{
    EXPECT_EQ(side.brokenAfter, Strings{}) << testing::PrintToString(side.before) << "\n"
                                           << testing::PrintToString(side.brokenBefore) << "\n"
                                           << testing::PrintToString(side.after);
    if (side.brokenBefore.empty()) {
        EXPECT_EQ(side.after, side.before);
    }
}

std::string UiLog()
{
    const fs::path path =
        Tasks::Shared::DebugUtil::GetInstance().GetLogFilePath(Tasks::Shared::LogName::USERINTERFACE);
    return fs::exists(path) ? Lumetra::Testing::ReadFile(path) : std::string();
}

class ConstraintCheckerPrinterTest : public ::testing::TestWithParam<fs::path>
{
  protected:
    void SetUp() override
    {
        if (GetParam().string().starts_with(RealDataDir().string())) {
        }
        auto levels = Tasks::Shared::DebugUtil::GetInstance().LogLevelList();
        levels[Tasks::Shared::LogName::USERINTERFACE] = Tasks::Shared::LogLevel::EXPORT_LOGFILE;
        Tasks::Shared::DebugUtil::GetInstance().SetLogLevelList(levels);
        fs::create_directories(fs::path(Tasks::Shared::DebugUtil::GetInstance().GetLogFilePath(
                                            Tasks::Shared::LogName::USERINTERFACE))
                                   .parent_path());
    }

    // The printer's capabilities under a name of their own, whose device file
    // the test may add rules to.
    std::string RulesPrinter() const { return "Rules " + GetParam().stem().string(); }
};

// A paper the printer cannot print on the chosen media type (a rule added to
// the printer's own): the dialog offers to keep the paper (and change the media
// type) first and checked, then to keep the media type; the answer reaches the
// ticket, and the conflict is gone.
TEST_P(ConstraintCheckerPrinterTest, APaperThatConflictsWithTheMediaTypeAsksWhichToKeep)
{
    const std::string name = RulesPrinter();
    const auto capabilities = Lumetra::Testing::StoredCapabilities(GetParam(), name);
    std::string paper;
    std::string type;
    std::string bin;
    {
        CheckerWindow window(capabilities, name);
        const auto found = OtherPaperAndTypes(window);
        ASSERT_FALSE(found.Paper.empty());
        ASSERT_FALSE(found.FreeTypes.empty());
        paper = found.Paper;
        type = found.FreeTypes[0];
        bin = found.Bin;
        AddRulesToDeviceFile(name, RuleXml({{"psk:PageMediaSize", Prefixed(window, "PageMediaSize", paper)},
                                            {"psk:PageMediaType", Prefixed(window, "PageMediaType", type)}}));
    }
    struct Row
    {
        int Answer;
        const char* Kept;
    };
    for (const Row& row : {Row{0, "PageMediaSize"}, Row{1, "PageMediaType"}}) {
        SCOPED_TRACE(std::string(row.Kept) + " kept, " + paper + " with " + type);
        CheckerWindow window(capabilities, name);
        if (!bin.empty() && bin != window.TicketOption("JobInputBin", PskNamespace())) {
            ASSERT_TRUE(window.Choose("JobInputBin", bin));
        }
        ASSERT_TRUE(window.Choose("PageMediaType", type));
        ASSERT_TRUE(window.dialogs.ConflictRequests.empty());
        EXPECT_EQ(window.TicketOption("PageMediaType", PskNamespace()), type);
        window.dialogs.ConflictAnswers.push_back(row.Answer);
        ASSERT_TRUE(window.Choose("PageMediaSize", paper));

        ASSERT_EQ(window.dialogs.ConflictRequests.size(), 1U);
        const auto& methods = window.dialogs.ConflictRequests[0].Methods;
        ASSERT_EQ(methods.size(), 2U);
        EXPECT_EQ(methods[0].FeatureName, "PageMediaSize");
        EXPECT_EQ(methods[0].OptionName, paper);
        EXPECT_TRUE(methods[0].IsChecked);
        EXPECT_EQ(methods[1].FeatureName, "PageMediaType");
        EXPECT_EQ(methods[1].OptionName, type);
        EXPECT_FALSE(methods[1].IsChecked);
        for (const auto& method : methods) {
            EXPECT_EQ(method.ID, &method - methods.data());
            ASSERT_EQ(method.ResolvedFeaturesSource.size(), 1U);
            // The other feature's current and new option.
            ASSERT_EQ(method.ResolvedFeatures.size(), 1U);
            EXPECT_EQ(method.ResolvedFeatures[0].second.size(), 2U);
        }

        const auto& chosen = methods[static_cast<std::size_t>(row.Answer)];
        const auto& [changed, changedTo] = chosen.ResolvedFeaturesSource[0];
        if (row.Answer == 0) {
            EXPECT_EQ(window.TicketOption("PageMediaSize", PskNamespace()), paper);
            EXPECT_EQ(changed, "PageMediaType");
            EXPECT_NE(changedTo, type);
            EXPECT_EQ(window.TicketOption("PageMediaType", PskNamespace()), changedTo);
        } else {
            EXPECT_EQ(window.TicketOption("PageMediaType", PskNamespace()), type);
            EXPECT_EQ(changed, "PageMediaSize");
            EXPECT_NE(changedTo, paper);
            EXPECT_EQ(window.TicketOption("PageMediaSize", PskNamespace()), changedTo);
        }
        EXPECT_TRUE(window.checker->CurrentInvalidCombinations.empty());
        EXPECT_FALSE(window.checker->NotExistInvalidCombinationsAsync());
    }
}

// The settings window and the job side over the same tickets. Rules added to
// the printer's own, chosen through the window with the pre-selected answer,
// either settle or, when no choice can settle them, end with the ticket as it
// stands and a log record; then every rule of the printer, chosen option by
// option. Whatever the window leaves in the ticket, the job side's validation
// (the same capabilities text's rules, ranges and defaults) leaves unchanged,
// and no job goes out with a pair the rules forbid.
TEST_P(ConstraintCheckerPrinterTest, WhatTheCheckerLetsThroughTheJobSideLeavesUnchanged)
{
    using Pairs = std::vector<std::pair<std::string, std::string>>;
    struct Row
    {
        const char* What;
        // The rules to add and the choices to make, from the printer's other
        // paper and its media types (index 0 the one shown).
        std::function<std::vector<Pairs>(const PaperAndTypes&)> Rules;
        std::function<Pairs(const PaperAndTypes&)> Choices;
        std::optional<std::size_t> Dialogs; // nothing: as many as the printer's rules ask
        const char* Logged;                 // "" when the conflicts settle; null: either way
    };
    const Row rows[] = {
        {"a paper with another media type",
         [](const PaperAndTypes& p) {
             return std::vector<Pairs>{{{"PageMediaSize", p.Paper}, {"PageMediaType", p.FreeTypes[0]}}};
         },
         [](const PaperAndTypes& p) {
             return Pairs{{"PageMediaType", p.FreeTypes[0]}, {"PageMediaSize", p.Paper}};
         },
         1, ""},
        {"a media type the printer refuses alone",
         [](const PaperAndTypes& p) {
             return std::vector<Pairs>{{{"PageMediaType", p.FreeTypes[0]}}};
         },
         [](const PaperAndTypes& p) {
             return Pairs{{"PageMediaType", p.FreeTypes[0]}};
         },
         0, "Exclusive.CommitResolveInvalidCombinations, log Reason = no resolution"},
        // The media type the resolution falls back to breaks a rule with the
        // input bin: asked about in turn, not left in the ticket.
        {"a paper with another media type, the fallback media type with the bin",
         [](const PaperAndTypes& p) {
             return std::vector<Pairs>{{{"PageMediaSize", p.Paper}, {"PageMediaType", p.FreeTypes[0]}},
                                       {{"PageMediaType", p.Types[0]}, {"JobInputBin", p.Bin}}};
         },
         [](const PaperAndTypes& p) {
             return Pairs{{"PageMediaType", p.FreeTypes[0]}, {"PageMediaSize", p.Paper}};
         },
         std::nullopt, nullptr},
        // The new media type breaks a rule of the printer's own.
        {"a paper with the shown media type and those no rule names",
         [](const PaperAndTypes& p) {
             std::vector<Pairs> rules{{{"PageMediaSize", p.Paper}, {"PageMediaType", p.Types[0]}}};
             for (const auto& type : p.FreeTypes) {
                 rules.push_back({{"PageMediaSize", p.Paper}, {"PageMediaType", type}});
             }
             return rules;
         },
         [](const PaperAndTypes& p) {
             return Pairs{{"PageMediaSize", p.Paper}};
         },
         std::nullopt, nullptr},
        {"a paper with every media type",
         [](const PaperAndTypes& p) {
             std::vector<Pairs> rules;
             for (const auto& type : p.Types) {
                 rules.push_back({{"PageMediaSize", p.Paper}, {"PageMediaType", type}});
             }
             return rules;
         },
         [](const PaperAndTypes& p) {
             return Pairs{{"PageMediaSize", p.Paper}};
         },
         static_cast<std::size_t>(Exclusive::MaxResolveRounds),
         "Exclusive.CommitResolveInvalidCombinations, log Reason = not settled"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.What);
        const std::string name = RulesPrinter() + " " + std::to_string(&row - rows);
        const auto capabilities = Lumetra::Testing::StoredCapabilities(GetParam(), name);
        PaperAndTypes found;
        {
            CheckerWindow probe(capabilities, name);
            found = OtherPaperAndTypes(probe);
            ASSERT_FALSE(found.Paper.empty());
            ASSERT_FALSE(found.FreeTypes.empty());
            std::string xml;
            for (const auto& rule : row.Rules(found)) {
                Pairs prefixed;
                for (const auto& [feature, option] : rule) {
                    prefixed.emplace_back("psk:" + feature, Prefixed(probe, feature, option));
                }
                xml += RuleXml(prefixed);
            }
            AddRulesToDeviceFile(name, xml);
        }
        CheckerWindow window(capabilities, name);
        const Strings shown = JobSideValidation().before;
        const std::size_t logged = UiLog().size();
        if (!found.Bin.empty() && found.Bin != window.TicketOption("JobInputBin", PskNamespace())) {
            ASSERT_TRUE(window.Choose("JobInputBin", found.Bin));
        }
        for (const auto& [feature, option] : row.Choices(found)) {
            ASSERT_TRUE(window.Choose(feature, option)) << feature << "=" << option;
        }
        if (row.Dialogs) {
            EXPECT_EQ(window.dialogs.ConflictRequests.size(), *row.Dialogs);
        } else {
            EXPECT_GE(window.dialogs.ConflictRequests.size(), 1U);
        }
        const std::string log = UiLog().substr(logged);
        const JobSide side = JobSideValidation();
        const Strings& before = side.before;
        if (row.Logged == nullptr) {
            // Settled or not, the choice is checked as the user's are.
        } else if (*row.Logged == '\0') {
            EXPECT_TRUE(window.checker->CurrentInvalidCombinations.empty());
            EXPECT_EQ(log.find("conflicts left"), std::string::npos) << log;
        } else {
            EXPECT_NE(log.find(row.Logged), std::string::npos) << log;
            // The conflicting choice did not reach the ticket (the features that
            // follow the paper may have followed the choice on screen).
            const auto paperAndType = [](const Strings& selections) {
                Strings kept;
                std::copy_if(selections.begin(), selections.end(), std::back_inserter(kept),
                             [](const std::string& s) {
                                 return s.starts_with("PageMediaSize=") || s.starts_with("PageMediaType=");
                             });
                return kept;
            };
            EXPECT_EQ(paperAndType(before), paperAndType(shown));
        }
        ExpectTheJobSideKeepsOrRepairs(side);
    }

    CheckerWindow window(CapabilitiesOf(GetParam()), PrinterName(GetParam()));
    ASSERT_TRUE(window.checker->InvalidCombinations);
    ASSERT_TRUE(PrintTicket::GetInstance().PrintDeviceCapabilities());
    for (const auto& rule : *window.checker->InvalidCombinations) {
        const auto entries = Entries(rule);
        if (!std::all_of(entries.begin(), entries.end(),
                         [&](const auto& entry) { return window.Offers(entry.first, entry.second); })) {
            continue;
        }
        std::string made;
        for (const auto& [feature, option] : entries) {
            made += feature + "=" + option + " ";
            window.Choose(feature, option);
        }
        SCOPED_TRACE(made);
        EXPECT_TRUE(window.checker->CurrentInvalidCombinations.empty());
        ExpectTheJobSideKeepsOrRepairs(JobSideValidation());
    }
}

// The rules of the capabilities text that the job's ticket still breaks, as
// "feature=option ..." texts.
Strings BrokenRules(Tasks::Shared::ExtendWorkflowPrintTicket& job, const std::string& pdcText)
{
    const auto rules =
        Tasks::DeviceCapabilities::GetInvalidCombinationsFromPdc(pdcText, Tasks::Shared::LogName::NOTOUTPUT);
    const auto ranges = Tasks::DeviceCapabilities::GetValidCustomMediaSizeDataFromPdc(
        pdcText, Tasks::Shared::LogName::NOTOUTPUT);
    const auto current = Tasks::ExclusiveUtil::GetValidTargetFeaturesCurrentParameter(job);
    std::vector<Tasks::ExclusiveUtil::RulePair> broken;
    for (const std::string& feature : Tasks::ExclusiveUtil::GetRetainValuePriorityFeatureList()) {
        Tasks::ExclusiveUtil::IsValidCombinations(job, rules, broken, ranges, feature, current);
    }
    Strings texts;
    for (const auto& rule : broken) {
        std::string text;
        for (const auto& [feature, option] : Entries(rule)) {
            text += feature + "=" + option + " ";
        }
        texts.push_back(text);
    }
    return texts;
}

// A paper that the shown input bin does not hold, on printers whose media
// rules have no resolver: the window, keeping the paper, and the job side,
// repairing a ticket of that paper, move to the same input bin, and the job's
// ticket breaks no rule of the printer (the default tray 1 holds no envelope
// on these printers: falling back to it would print a forbidden pair).
TEST(ConstraintCheckerAndJobPrinterTest, APaperTheTrayDoesNotHoldMovesBothToTheSameValidBin)
{
    for (const fs::path& profile :
         {RealDataDir() / "printers" / "mono-laser-mfp-a4.conf", TestPrinter::OwnProfile("letter-colour-laser")}) {
        SCOPED_TRACE(profile.stem().string());
        const auto capabilities = CapabilitiesOf(profile);
        Strings papers;
        {
            CheckerWindow window(capabilities, PrinterName(profile));
            papers = window.Selection("PageMediaSize")->GetOptionNames();
        }
        int conflicts = 0;
        for (const std::string& paper : papers) {
            std::string windowBin;
            std::string pdcText;
            {
                CheckerWindow window(capabilities, PrinterName(profile));
                pdcText = PrintTicket::GetInstance().PrintDeviceCapabilities().value_or("");
                if (!window.Selection("PageMediaSize")->FindOption(paper)->SrcOption()) {
                    continue;
                }
                window.dialogs.ConflictAnswers.push_back(0);
                ASSERT_TRUE(window.Choose("PageMediaSize", paper)) << paper;
                if (window.dialogs.ConflictRequests.empty()) {
                    continue;
                }
                const auto& methods = window.dialogs.ConflictRequests.front().Methods;
                ASSERT_FALSE(methods.empty());
                if (methods.front().FeatureName != "PageMediaSize" ||
                    methods.front().ResolvedFeaturesSource.size() != 1 ||
                    methods.front().ResolvedFeaturesSource.front().first != "JobInputBin") {
                    continue;
                }
                ++conflicts;
                EXPECT_EQ(window.TicketOption("PageMediaSize", PskNamespace()), paper);
                windowBin = window.TicketOption("JobInputBin", PskNamespace());
            }
            SCOPED_TRACE(paper + " (the window chose " + windowBin + ")");
            ASSERT_FALSE(pdcText.empty());
            Tasks::Shared::ExtendWorkflowPrintTicket job(Platform::Printing::CreateDefaultTicket(capabilities));
            const auto size = job.GetFeature("PageMediaSize", PskNamespace());
            size->SetSelectedOption(size->GetOption(paper, size->GetSelectedOption()->XmlNamespace()));
            Tasks::PrintTicket::SetValidCombination(job, nullptr, pdcText);
            const auto bin = job.GetFeature("JobInputBin", PskNamespace());
            EXPECT_EQ(bin->GetSelectedOption()->Name(), windowBin);
            EXPECT_EQ(job.GetFeature("PageMediaSize", PskNamespace())->GetSelectedOption()->Name(), paper);
            EXPECT_EQ(BrokenRules(job, pdcText), Strings{});
        }
        EXPECT_GT(conflicts, 0) << "no paper of the printer conflicts with the shown bin";
    }
}

INSTANTIATE_TEST_SUITE_P(Printers, ConstraintCheckerPrinterTest,
                         ::testing::Values(TestPrinter::OwnProfile("a4-mono-laser"),
                                           TestPrinter::OwnProfile("letter-colour-laser"),
                                           TestPrinter::OwnProfile("photo-inkjet-borderless"),
                                           RealDataDir() / "printers" / "mono-laser-mfp-a4.conf",
                                           RealDataDir() / "printers" / "inkjet-mfp-photo-tray.conf",
                                           RealDataDir() / "printers" / "a3-inkjet-mfp.conf"),
                         [](const auto& info) {
                             std::string name = PrinterName(info.param);
                             std::replace_if(
                                 name.begin(), name.end(), [](char c) { return !std::isalnum(c); }, '_');
                             return name;
                         });

} // namespace
} // namespace Lumetra::Models
