/*
 * Decides whether the capabilities kept under a printer's name belong to the printer now using
 * that name, by comparing the URI recorded in the store with the current one. On a mismatch it
 * logs both URIs and deletes the app's two device files for the name. The result tells the caller
 * whether to bypass the store, so it has to be asked before the stored documents are loaded.
 */
#include "Platform/Hosts/PrinterData.h"

#include <filesystem>
#include <system_error>

#include "Platform/Diagnostics/PlatformLog.h"
#include "Platform/Diagnostics/SecretMask.h"
#include "Platform/Printing/CapabilitiesStore.h"
#include "Platform/Storage/AppData.h"

namespace Platform::Hosts {

bool ForgetDataOfOtherPrinter(const std::string& printerName, const std::string& printerUri)
{
    // Only the recorded URI is read: the documents are read by whoever uses them.
    const std::optional<std::string> storedUri = Printing::CapabilitiesStore::StoredPrinterUri(printerName);
    // The store records the URI with its password masked.
    const std::string shownUri = MaskUriPassword(printerUri);
    // Both sides are masked, so a URI that differs only in its password still counts as the same
    // printer. An empty recorded URI differs from a real one and goes on to the removal below.
    if (!storedUri || *storedUri == shownUri) {
        return false;
    }
    PlatformLog("Hosts.PrinterData",
                "the capabilities kept for \"" + printerName + "\" were made from " +
                    (storedUri->empty() ? std::string("an unrecorded printer URI") : *storedUri) +
                    ", not from " + shownUri + ": they are not used, and the app's device files are rebuilt");
    const std::filesystem::path data = Storage::AppData::LocalFolder() / "data";
    const std::string safe = Storage::FileNameSafe(printerName);
    for (const char* kind : {"printDeviceCapabilities", "printDeviceInformations"}) {
        // Removal is best effort: a file that is absent or cannot be deleted changes neither the
        // flow nor the result.
        std::error_code ignored;
        std::filesystem::remove(Storage::ConfinedPath(data, safe + kind + ".data"), ignored);
    }
    return true;
}

} // namespace Platform::Hosts
