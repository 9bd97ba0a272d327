// What the whole library shares: the count of its live objects and the
// per-thread text of the last failure.

#include <string>

#include "Dorrow/RuntimeObject.h"

namespace Dorrow {

namespace {

thread_local std::string CurrentErrorText;

} // namespace

std::atomic<int64_t>& LiveObjectCount()
{
    static std::atomic<int64_t> count{0};
    return count;
}

void SetErrorText(const char* text) noexcept
{
    try {
        CurrentErrorText = text;
    } catch (...) {
        CurrentErrorText.clear();
    }
}

void ClearErrorText() noexcept
{
    CurrentErrorText.clear();
}

const char* ErrorText() noexcept
{
    return CurrentErrorText.c_str();
}

} // namespace Dorrow
