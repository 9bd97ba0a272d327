/*
 * Turns class names and asset locations into URLs by text work alone: PageUrl searches a fixed
 * table, AssetUrl exchanges one prefix for another. Neither checks that the target exists, and an
 * input without a match gives an empty result, not an exception.
 */
#include "Lumetra/App/PageLocations.h"

namespace Lumetra::App {

namespace {

struct PageFolder
{
    // Includes its closing slash, since PageUrl joins the parts as they are; empty means directly
    // under the views' root.
    std::string_view Folder;
    std::initializer_list<std::string_view> Classes;
};

constexpr std::string_view kViewsUrl = "qrc:/Lumetra/Views/";

const PageFolder kPageFolders[] = {
    {"SettingPageViews/",
     {"BasicSettingPage", "LayoutSettingPage", "InputOutputBinSettingPage", "AdvancedSettingPage",
      "OtherSettingPage", "PrintProfilesSettingPage", "AppInformationPage", "PrintSettings"}},
    {"DetailSettingPageViews/",
     {"DuplexBookletSettingPage", "GraphicsSettingPage", "SecurePrintSettingPage",
      "DocumentPositionAdjustmentSettingPage", "ReduceUnevenLinesSettingPage",
      "ImprovePrintOutputSettingPage", "DensityAdjustmentSettingPage", "ReduceSmudgeSettingPage",
      "QuietModeSettingPage", "AdvancedColorSettingsPage", "HeaderFooterSettingPage", "WatermarkSettingPage",
      "WatermarkEditPage", "UserDefinedColorSettingPage", "UserDefinedSizeSettingPage",
      "PrintProfilesAddAndEditPage"}},
    {"WarningPageViews/", {"WarningMessages", "UserDefinedWarningDialog"}},
    {"",
     {"AppInfo", "OpenPrintAppPage", "PLRAdvertisementPage", "PrintPreviewPage", "SettingsActivatedMainPage",
      "MainWindow", "InformationArea"}},
};

}  // namespace

std::optional<std::string> PageUrl(std::string_view className)
{
    for (const auto& folder : kPageFolders) {
        for (const auto name : folder.Classes) {
            // The match is exact, case included: "WatermarkEditPage" gives
            // "qrc:/Lumetra/Views/DetailSettingPageViews/WatermarkEditPage.qml".
            if (name == className) {
                return std::string(kViewsUrl) + std::string(folder.Folder) + std::string(name) + ".qml";
            }
        }
    }
    return std::nullopt;
}

std::string AssetUrl(std::string_view msAppxUri)
{
    constexpr std::string_view assets = "ms-appx:///Assets/";
    constexpr std::string_view informationArea = "InformationArea/";
    constexpr std::string_view svg = ".svg";
    if (!msAppxUri.starts_with(assets)) {
        return {};
    }
    std::string_view rest = msAppxUri.substr(assets.size());
    // Two dots in a row are refused anywhere, even within a file name, so the path cannot climb
    // out of the assets folder.
    if (rest.empty() || rest.find("..") != std::string_view::npos) {
        return {};
    }
    if (rest.starts_with(informationArea) && rest.ends_with(svg)) {
        // For "InformationArea/tray.svg" this is 24 - 16 - 4 = 4 characters, "tray". The prefix
        // ends in "/" and the suffix starts with ".", so they cannot overlap and the length cannot
        // go below zero. An empty or nested name becomes an ordinary asset URL below.
        const auto name = rest.substr(informationArea.size(), rest.size() - informationArea.size() - svg.size());
        if (!name.empty() && name.find('/') == std::string_view::npos) {
            return "image://infoarea/" + std::string(name);
        }
    }
    return "qrc:/Lumetra/Assets/" + std::string(rest);
}

}  // namespace Lumetra::App
