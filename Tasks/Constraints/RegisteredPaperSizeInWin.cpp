/*
 * Reads the form names of one printer through an activated accessor that is opened, enumerated and
 * closed in that order. Failures end in the log and an empty result, so a caller can't tell them
 * from a printer without forms by the return value.
 */
#include "Tasks/Constraints/RegisteredPaperSizeInWin.h"

#include <exception>

#include "Tasks/Shared/DebugUtil.h"
#include "Tasks/Shared/DorrowActivation.h"

namespace Tasks {

using Shared::DebugUtil;
using Shared::DorrowActivation;

std::vector<std::string> RegisteredPaperSizeInWin::GetFormPaperNames(const std::string& printerName,
                                                                     Shared::LogName logName)
{
    DebugUtil& log = DebugUtil::GetInstance();
    Dorrow::Ref<Dorrow::IPrinterAccessor> accessor;
    int32_t status = 0;
    try {
        accessor = DorrowActivation::ActivateInstance<Dorrow::IPrinterAccessor>("Dorrow.PrinterAccessor");
        DorrowActivation::Check(accessor->OpenPrinter(printerName.c_str(), &status),
                                "PrinterAccessor.OpenPrinter");
    } catch (const std::exception& e) {
        log.WriteTextLogs(logName, "RegisteredPaperSizeInWin.GetFormPaperNames",
                          std::string("exception:") + e.what());
        return {};
    }
    // OpenPrinter reports on two channels: a failed call throws through Check above, while a call
    // that succeeds may still hand back a nonzero status.
    if (status != 0) {
        // Nothing was opened, so nothing is closed.
        log.WriteTextLogs(logName, "PrinterAccessor.OpenPrinter", std::to_string(status));
        return {};
    }

    std::vector<std::string> names;
    try {
        Dorrow::Ref<Dorrow::IStringVector> list;
        DorrowActivation::Check(accessor->EnumPrinter(list.Put()), "PrinterAccessor.EnumPrinter");
        names = DorrowActivation::ToStrings(*list.Get());
    } catch (const std::exception& e) {
        log.WriteTextLogs(logName, "PrinterAccessor.EnumPrinter", std::string("exception:") + e.what());
        // From here on the printer is open, so this early return has to close it itself; the close
        // below is not reached.
        accessor->ClosePrinter();
        return {};
    }
    accessor->ClosePrinter();
    // An empty listing is still returned as a normal result; the error code only goes to the log.
    if (names.empty()) {
        int32_t errorCode = 0;
        accessor->GetErrorCode(&errorCode);
        log.WriteTextLogs(logName, "RegisteredPaperSizeInWin.GetFormPaperNames",
                          "Empty printer forms, error code:" + std::to_string(errorCode));
    }
    return names;
}

} // namespace Tasks
