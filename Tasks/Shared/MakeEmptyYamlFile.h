#pragma once

#include <string>

#include "Tasks/Shared/LogName.h"

namespace Tasks::Shared {

// Upkeep of "UserDefinedSizeYamlFile.yml" in the folder "yaml", the one
// user-defined-size file all printers share, with its per-printer marks
// (UpdatePrint: printer base name -> 1 when that printer's forms of the
// user-defined sizes must be refreshed, 0 when they are current). The
// printer base name is the file-name-safe printer name
// (Platform::Storage::FileNameSafe).
class MakeEmptyYamlFile
{
  public:
    // Records the printer in the file: a missing file is made with no sizes,
    // CustomDefinedPaperSizeCount 1 and the printer alone at 0; an existing
    // file gets the printer at 1 when it does not list it yet (an entry is
    // left as it is). Failures are logged under the category
    // ("MakeEmptyYamlFile.MakeEmptyUserDefinedSizeYamlFile", "exception:" and
    // the error) and write nothing, so a file that does not read is never
    // replaced.
    static void MakeEmptyUserDefinedSizeYamlFile(LogName category, const std::string& printerBaseName);

    // True when the printer's mark is 1, and when the file, its map or the
    // printer's entry is missing or does not read (refresh to be safe).
    static bool IsUpdatePrint(const std::string& printerBaseName);

    // The full path of the file (the "yaml" folder is made when missing).
    static std::string customPaperYamlFile();
};

} // namespace Tasks::Shared
