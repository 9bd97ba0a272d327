#pragma once

#include <cstdint>

namespace Tasks::Shared {

// The log categories. Categories 2 to 5 have a text log each; 6 to 11 only
// switch dumps on and off. The names used in "LogSetting.txt" and the file
// names are in DebugUtil.cpp.
enum class LogName : int32_t
{
    _UNEXPECTED = 0,             // any switch name that is not known; never switchable
    NOTOUTPUT = 1,               // always off
    PRINTING = 2,                // "Printing"              -> "PrintingLog.txt"
    USERINTERFACE = 3,           // "UserInterface"         -> "UILog.txt"
    CHANGEPRINTERQUEUE = 4,      // "ChangePrintQueue"      -> "ChangePrintQueueLog.txt"
    HELMRICK = 5,                // "Helmrick"              -> "Helmrick.txt" (written by the Launcher)
    PRINTATTRIBUTE = 6,          // "PrintAttribute"        (dumps only)
    PRINTDEVICECAPABILITY = 7,   // "PrintDeviceCapability" (dumps only)
    PRINTTICKET = 8,             // "PrintTicket"           (dumps only)
    XPSBEFOREPROCESSING = 9,     // "XpsBeforeProcessing"   (dumps only)
    XPSAFTERPROCESSING = 10,     // "XpsAfterProcessing"    (dumps only)
    FILEPRINT = 11,              // "FilePrint"             (dumps only)
};

// The level of a category: off or on.
enum class LogLevel : int32_t
{
    NONE = 0,
    EXPORT_LOGFILE = 1,
};

}  // namespace Tasks::Shared
