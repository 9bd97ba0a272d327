/*
 * Runs the form deletion job: it opens the log, then the named printer's forms store, and deletes
 * the listed forms one at a time. A missing printer name, a store that does not open or an
 * exception during deletion ends the run with -1. The log comes first so that these failures can
 * be recorded in it.
 */
#include <exception>
#include <optional>
#include <string>

#include "Launcher/Logger.h"
#include "Launcher/Modes.h"
#include "Platform/Printing/PrinterFormsStore.h"

namespace Launcher {

int DeleteForms(const Arguments& arguments, std::size_t first)
{
    Logger log;
    if (const auto path = GetOptionValue(arguments, LogFileOption, first); path && !path->empty()) {
        log.Open(*path);
    }
    log.WriteLine("=== Start ===");

    const auto printerName = GetOptionValue(arguments, PrinterNameOption, first);
    if (!printerName) {
        log.WriteError("Not Argument: PrinterName");
        return -1;
    }
    log.WriteValue("PrinterName = ", *printerName);

    // The printer's forms are its forms store; a name that cannot name a
    // printer's folder (such as "..") opens no printer.
    std::optional<Platform::Printing::PrinterFormsStore> printer;
    try {
        printer = Platform::Printing::PrinterFormsStore::Open(*printerName);
    } catch (const std::exception&) {
    }
    if (!printer) {
        log.WriteError("Failed to open the printer.");
        return -1;
    }

    try {
        const auto forms = GetOptionValue(arguments, FormsOption, first);
        log.WriteValue("Forms = ", forms.value_or(""));
        // A form that cannot be deleted is logged and the loop goes on, so the run still ends with
        // 0, as it does when no forms are given.
        if (forms) {
            for (const std::string& form : SplitFormNames(*forms)) {
                if (!printer->Delete(form)) {
                    log.WriteErrorValue("Failed to delete form: ", form);
                }
            }
        }
    } catch (const std::exception& error) {
        log.WriteError(std::string("Exception:") + error.what());
        return -1;
    }
    printer.reset();
    log.WriteLine("=== End ===");
    return 0;
}

} // namespace Launcher
