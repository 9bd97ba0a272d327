// The clock of the date formats, apart from the formatter: reading the time
// needs no ICU, so a program that only reads it does not load ICU.

#include <ctime>

#include "Tasks/CustomFunctions/DateTimeFormat.h"

namespace Tasks::CustomFunctions {

LocalDateTime CurrentLocalTime()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

} // namespace Tasks::CustomFunctions
