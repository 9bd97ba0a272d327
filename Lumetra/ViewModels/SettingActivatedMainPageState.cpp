/*
 * Holds the process-wide state behind the settings window and the lookup from page names to page
 * classes. The printer name is guarded by a mutex and the merge flag is atomic, so both can be
 * used from several threads. The two page tables are built on first use and are read-only
 * afterwards, so they need no lock.
 */
#include "Lumetra/ViewModels/SettingActivatedMainPageState.h"

#include <atomic>
#include <mutex>

namespace Lumetra::ViewModels {

namespace {

// Like the two holders below, this is a function-local static: it is built on first use, so code
// running during static initialisation can already call it.
std::mutex& StateMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::string& SavedName()
{
    static std::string name;
    return name;
}

std::atomic<bool>& MergeOwed()
{
    static std::atomic<bool> owed{false};
    return owed;
}

} // namespace

std::string SettingActivatedMainPageState::SavePrinterName()
{
    std::lock_guard lock(StateMutex());
    // The name is copied while the lock is held; a reference would let the caller read it during a
    // later change.
    return SavedName();
}

void SettingActivatedMainPageState::SetSavePrinterName(std::string name)
{
    std::lock_guard lock(StateMutex());
    SavedName() = std::move(name);
}

bool SettingActivatedMainPageState::IsExecuteMergePrintTicket()
{
    return MergeOwed().load();
}

void SettingActivatedMainPageState::SetIsExecuteMergePrintTicket(bool value)
{
    MergeOwed().store(value);
}

const std::map<std::string, std::string>& SettingActivatedMainPageState::PageNameDictionary()
{
    static const std::map<std::string, std::string> table = [] {
        std::map<std::string, std::string> pages;
        for (const char* tab :
             {"", "FirstShowTab", "BasicSettingPage", "LayoutSettingPage", "InputOutputBinSettingPage",
              "AdvancedSettingPage", "OtherSettingPage", "AppInformationPage"}) {
            pages.emplace(tab, std::string(TabContainerPage));
        }
        for (const char* detail :
             {"PrintProfilesSettingPage", "DuplexBookletSettingPage", "GraphicsSettingPage",
              "WatermarkSettingPage", "WatermarkEditPage", "HeaderFooterSettingPage",
              "AdvancedColorSettingsPage", "ReduceUnevenLinesSettingPage", "ReduceSmudgeSettingPage",
              "ImprovePrintOutputSettingPage", "QuietModeSettingPage", "UserDefinedColorSettingPage",
              "UserDefinedSizeSettingPage", "SecurePrintSettingPage", "DensityAdjustmentSettingPage",
              "DocumentPositionAdjustmentSettingPage", "PLRAdvertisementPage"}) {
            pages.emplace(detail, detail);
        }
        return pages;
    }();
    return table;
}

// "LayoutSettingPage" gives "PrintSettings" and "WatermarkEditPage" gives its own name. An unknown
// name gives nothing, which callers must tell apart from the empty name, since that one is in the
// table.
std::optional<std::string> SettingActivatedMainPageState::PageClassOf(std::string_view pageName)
{
    const auto& table = PageNameDictionary();
    const auto found = table.find(std::string(pageName));
    if (found == table.end()) {
        return std::nullopt;
    }
    return found->second;
}

const std::vector<std::string>& SettingActivatedMainPageState::CollaspeInformationAreaPageNames()
{
    static const std::vector<std::string> names = {"WatermarkEditPage", "UserDefinedColorSettingPage",
                                                   "UserDefinedSizeSettingPage"};
    return names;
}

} // namespace Lumetra::ViewModels
