/*
 * Runs the two activation paths as coroutines over the navigation host, the window and the
 * scheduler. These are held by reference, so they must outlive the object and its unfinished
 * tasks. OnLaunched brings up the window before it copies the samples; OnActivated copies first
 * and then picks the page. The file copies run on the pool, each awaited before the next begins.
 */
#include "Lumetra/App/App.h"

#include <filesystem>
#include <system_error>

#include "Lumetra/Base/Strings.h"
#include "Lumetra/Models/WindowUtil.h"
#include "Platform/Storage/AppData.h"
#include "Lumetra/Base/UiLog.h"
#include "Tasks/Shared/LocalSettingsAccess.h"

namespace Lumetra::App {

namespace fs = std::filesystem;

namespace {


// Copies one sample unless the folder already has an item of that name.
void CopySampleIfMissing(const fs::path& folder, const std::string& name)
{
    const fs::path target = folder / name;
    std::error_code error;
    // The error code overload does not throw; a lookup that fails counts as a missing file.
    if (fs::is_regular_file(target, error)) {
        return;
    }
    const fs::path source = Platform::Storage::AppData::PackageFolder() / "Assets" / "Yaml" / name;
    // A sample missing from the package is logged and skipped, so the remaining names still get
    // their turn.
    if (!fs::is_regular_file(source, error)) {
        Base::LogUi("App.CopySampleYamlFileToLocalFolder", "no package sample " + source.string());
        return;
    }
    fs::copy_file(source, target, fs::copy_options::overwrite_existing);
}

}  // namespace

App::App(INavigationHost& navigation, Base::IWindowService& window, Base::IScheduler& scheduler)
    : m_navigation(navigation), m_window(window), m_scheduler(scheduler),
      sampleYamlList{"AppInformationYamlFile.yml", "ColorLaserPrintProfiles.yml", "InkjetPrintProfiles.yml",
                     "MonoLaserPrintProfiles.yml",  "UserDefinedColorYamlFile.yml", "WatermarkSampleFileJP.yml",
                     "WatermarkSampleFileOther.yml"}
{
}

// The preview flag matters for the job window alone; launch and other kinds share the default
// page.
std::string App::PageForActivation(ActivationKind kind, bool hasPreviewFile)
{
    switch (kind) {
    case ActivationKind::PrintSupportSettingsUI:
        return "SettingsActivatedMainPage";
    case ActivationKind::PrintSupportJobUI:
        return hasPreviewFile ? "PrintPreviewPage" : "OpenPrintAppPage";
    default:
        return "AppInfo";
    }
}

void App::SizeUnhostedWindow(Base::IWindowService& window, ActivationKind kind)
{
    if (kind == ActivationKind::PrintSupportSettingsUI) {
        window.TryResizeView({Models::WindowUtil::LargeWidth, Models::WindowUtil::LargeHeight});
    }
}

Base::Task<> App::OnLaunched(ActivationArgs args, bool prelaunch)
{
    // A prelaunch shows nothing and goes straight to copying the samples.
    if (!prelaunch) {
        if (!m_navigation.FrameShowsPage()) {
            m_navigation.NavigateCurrentFrame("OpenPrintAppPage", args, Base::IsRightToLeft());
            auto resize = Models::WindowUtil::ChangeWindowMinimumSize(m_window, m_scheduler, false);
            co_await std::move(resize);
        }
        m_navigation.ActivateWindow();
    }
    auto copy = CopySampleYamlFileToLocalFolder();
    co_await std::move(copy);
}

// The arguments are taken by value, so the coroutine keeps its own copy across the awaits until
// the page is shown.
Base::Task<> App::OnActivated(ActivationArgs args)
{
    auto copy = CopySampleYamlFileToLocalFolder();
    co_await std::move(copy);
    const bool rightToLeft = Base::IsRightToLeft();
    bool hasPreviewFile = false;
    if (args.Kind == ActivationKind::PrintSupportJobUI) {
        auto resize = Models::WindowUtil::ChangeWindowMinimumSize(m_window, m_scheduler, true);
        co_await std::move(resize);
        // The stored preview file decides the job page: an absent or empty value leads to
        // "OpenPrintAppPage", any other to "PrintPreviewPage".
        const auto previewFile =
            Tasks::Shared::LocalSettingsAccess::GetSectionValue(Tasks::Shared::LocalSettingsAccess::PreviewFileSection);
        hasPreviewFile = previewFile && !previewFile->empty();
    }
    m_navigation.ShowInNewFrame(PageForActivation(args.Kind, hasPreviewFile), args, rightToLeft);
    m_navigation.ActivateWindow();
}

Base::Task<> App::CopySampleYamlFileToLocalFolder()
{
    const fs::path folder = Platform::Storage::AppData::LocalFolder() / "yaml";
    fs::create_directories(folder);
    for (const auto& name : sampleYamlList) {
        // The folder and the name are captured by value, so the work on the pool holds no
        // reference to this coroutine's variables.
        auto copy = Base::RunOnPoolAsync(m_scheduler, [folder, name] { CopySampleIfMissing(folder, name); });
        co_await std::move(copy);
    }
}

}  // namespace Lumetra::App
