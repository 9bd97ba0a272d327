/*
 * Holds one process-wide text source behind a mutex; lookups without a source or with empty text
 * give the placeholder.
 */
#include "Lumetra/Base/Strings.h"

#include <mutex>

namespace Lumetra::Base {

namespace {
std::mutex g_mutex;
StringSource g_source;
}  // namespace

void SetStringSource(StringSource source)
{
    std::lock_guard lock(g_mutex);
    g_source = std::move(source);
}

std::string LoadString(std::string_view map, std::string_view key)
{
    StringSource source;
    {
        // Only the copy is made under the lock, so a source that itself calls LoadString does not
        // deadlock.
        std::lock_guard lock(g_mutex);
        source = g_source;
    }
    std::string text = source ? source(map, key) : std::string();
    return text.empty() ? std::string(UndefinedString) : text;
}

bool IsRightToLeft()
{
    return LoadString("Application", "LayoutDirection") == "RTL";
}

}  // namespace Lumetra::Base
