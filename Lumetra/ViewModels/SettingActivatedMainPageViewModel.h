#pragma once

// The settings window's view model: its class-wide state, which the models read.
// Qt-free part.

#include <mutex>
#include <string>

namespace Lumetra::ViewModels {

class SettingActivatedMainPageViewModel
{
public:
    // The printer name the window shows in its title, saved when the window opens;
    // the window-only settings files are named after it.
    static std::string SavePrinterName();
    static void SetSavePrinterName(std::string name);

    // Set by an option view model's detail button: the window merges the ticket
    // once after that navigation and clears the flag.
    static bool IsExecuteMergePrintTicket();
    static void SetIsExecuteMergePrintTicket(bool value);

private:
    static std::mutex& StateMutex();
    static std::string& SavedName();
};

}  // namespace Lumetra::ViewModels
