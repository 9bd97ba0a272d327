#pragma once

#include <string>

namespace Tasks {

// The check the extension task runs after each capabilities update of a
// printer: every user-defined paper size of "UserDefinedSizeYamlFile.yml" must
// have a printer form named by its title (compared exactly, letter case
// included). At the first size without one it logs "Failed to update the OS
// Forms" and sets the printer's UpdatePrint entry in the file to 1, so the
// next update rebuilds the printer's capabilities and forms; the file is
// changed under its update lock, so no other process's change is lost.
// Logged under ChangePrintQueue when that log is on. True when every size has
// its form (also when there are no sizes or no readable file; the forms are
// then not asked for).
bool CheckOsFormsUpdate(const std::string& validPrinterName);

} // namespace Tasks
