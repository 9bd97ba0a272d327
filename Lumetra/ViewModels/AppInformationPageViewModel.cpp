/*
 * Composes the texts of the information page from localized strings, the printer's queue name, the
 * package version and a YAML file of licences. The constructor builds the version line and the
 * licence text once and keeps them, while the end-user licence and the headings are loaded again
 * at each read.
 */
#include "Lumetra/ViewModels/AppInformationPageViewModel.h"

#include "Lumetra/Base/Strings.h"
#include "Lumetra/Models/AppInfo.h"
#include "Lumetra/Models/PrinterInfo.h"
#include "Lumetra/Models/YamlFileUiUtil.h"
#include "Tasks/Shared/YamlFileUtil.h"

namespace Lumetra::ViewModels {

namespace {

QString Text(const char* map, const char* key)
{
    return QString::fromStdString(Base::LoadString(map, key));
}

// Replaces in place, from left to right. The search resumes after the inserted text, so turning
// "\n" into "\n\n" comes to an end although the new text contains the old. The searched text must
// not be empty.
void ReplaceAll(std::string& text, std::string_view from, std::string_view to)
{
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

} // namespace

AppInformationPageViewModel::AppInformationPageViewModel()
    : m_import(new ViewModels::ImportViewModel(this)), m_export(new ViewModels::ExportViewModel(this))
{
    m_printAppInfoText = QString::fromStdString(ComposePrintAppInfoText(
        Models::PrinterInfo::GetInstance().PrintQueueName(), Models::AppInfo::PackageVersion()));
    m_packageLicenseInfoText = QString::fromStdString(
        ComposePackageLicenseInfoText(Tasks::Shared::YamlFileUtil::GetYamlPath("AppInformationYamlFile.yml")));
}

AppInformationPageViewModel::~AppInformationPageViewModel() = default;

std::string AppInformationPageViewModel::ComposePrintAppInfoText(const std::string& queueName,
                                                                 const std::string& packageVersion)
{
    return queueName + " " + Base::LoadString("Settings", "Title") + " " + Base::LoadString("PrinterApp", "Version") +
           " " + Models::AppInfo::ShownVersion(packageVersion);
}

std::string AppInformationPageViewModel::ComposePackageLicenseInfoText(const std::string& path)
{
    const auto file = Models::YamlFileUiUtil::GetYamlContentFromPath<Models::AppInformationYamlFile>(path);
    if (!file || !file->AppInformation) {
        return {};
    }
    std::string text;
    for (const auto& [title, licence] : *file->AppInformation) {
        std::string doubled = licence;
        // Doubling the line feeds puts a blank line between licence lines: title "A" with licence
        // "x\ny" adds "A", a blank line, "x", a blank line, "y" and then three line ends.
        ReplaceAll(doubled, "\n", "\n\n");
        text += title + "\r\n\r\n" + doubled + "\r\n\r\n\r\n";
    }
    // Removes the separator after the last entry, along with line ends that its licence brought
    // itself.
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) {
        text.pop_back();
    }
    return text;
}

QString AppInformationPageViewModel::EndUserLicenseContent() const
{
    std::string text = Base::LoadString("FirstLaunchDialog", "Eula_content");
    // The search text is a backslash followed by the letter n, two characters, so this turns
    // written-out escapes in the resource into real line ends.
    ReplaceAll(text, "\\n", "\r\n");
    return QString::fromStdString(text);
}

QString AppInformationPageViewModel::EndUserLicenseHeaderText() const
{
    return Text("FirstLaunchDialog", "Eula_title");
}

QString AppInformationPageViewModel::PackageDllInfoHeaderText() const
{
    return Text("AppInformationPage", "ModuleListTitle");
}

QString AppInformationPageViewModel::PackageLicenseInfoHeaderText() const
{
    return Text("AppInformationPage", "ModuleLicenseInfoText");
}

} // namespace Lumetra::ViewModels
