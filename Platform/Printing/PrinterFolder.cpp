// The printer's folder alone, apart from the rest of the store: programs that
// only need the folder (the Launcher, through the forms store) link no XML
// code with it.

#include "Platform/Printing/CapabilitiesStore.h"
#include "Platform/Storage/AppData.h"

namespace Platform::Printing {

std::filesystem::path CapabilitiesStore::PrinterFolder(std::string_view printerName)
{
    return Storage::ConfinedPath(Storage::AppData::DataRoot() / "Platform" / "printers",
                                 Storage::FileNameSafe(printerName));
}

} // namespace Platform::Printing
