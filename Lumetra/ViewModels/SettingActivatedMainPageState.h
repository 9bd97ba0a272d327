#pragma once

// The settings window's class-wide state, which models and option view models
// read and write without the window's view model at hand: the printer name of
// the window-only settings files, the merge owed after a detail page opened,
// and the table of the page names the window navigates by. Qt-free.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Lumetra::ViewModels {

class SettingActivatedMainPageState
{
  public:
    // The printer name the window shows in its title, saved when the window opens;
    // the window-only settings files are named after it.
    static std::string SavePrinterName();
    static void SetSavePrinterName(std::string name);

    // Set by an option view model that opens its detail page: the next page move
    // merges the ticket once and clears it.
    static bool IsExecuteMergePrintTicket();
    static void SetIsExecuteMergePrintTicket(bool value);

    // Every page name the window navigates by, with the page class shown in its
    // setting frame: the tab names (and "", "FirstShowTab") show the tab
    // container "PrintSettings", the detail names their own page.
    static const std::map<std::string, std::string>& PageNameDictionary();
    // The page class of a page name; nothing for a name the table lacks.
    static std::optional<std::string> PageClassOf(std::string_view pageName);
    // The pages shown without the information area.
    static const std::vector<std::string>& CollaspeInformationAreaPageNames();

    // The class of the tab container.
    static constexpr std::string_view TabContainerPage = "PrintSettings";
};

} // namespace Lumetra::ViewModels
