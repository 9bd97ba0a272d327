#pragma once

#include <string>
#include <vector>

#include "Tasks/Shared/LogName.h"

namespace Tasks {

// The printer forms that the platform holds for a printer: the user-defined
// paper sizes must each have one, named by the size's title.
class RegisteredPaperSizeInWin
{
  public:
    RegisteredPaperSizeInWin() = default;

    // The names of the printer's forms, read through Dorrow's PrinterAccessor
    // and logged under `logName` when they cannot be had: a printer that does
    // not open logs its status, a failed listing its error, and an empty list
    // the accessor's error code. An empty list when they cannot be read.
    static std::vector<std::string> GetFormPaperNames(const std::string& printerName,
                                                      Shared::LogName logName);
};

} // namespace Tasks
