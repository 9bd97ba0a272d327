/*
 * Orders two UTF-8 texts with an ICU collator that is opened on first use and shared from then on.
 * When the collator is missing or reports an error, the texts are ordered by their bytes.
 */
#include "Platform/Text/CultureCompare.h"

#include <unicode/ucol.h>

#include <memory>
#include <mutex>

namespace Platform::Text {
namespace {

struct CollatorDeleter
{
    void operator()(UCollator* c) const { ucol_close(c); }
};

// One collator for the process: comparing through it is safe from any thread.
const UCollator* RootCollator()
{
    static std::once_flag once;
    static std::unique_ptr<UCollator, CollatorDeleter> collator;
    std::call_once(once, [] {
        UErrorCode status = U_ZERO_ERROR;
        collator.reset(ucol_open("", &status));
        // call_once does not run this again, so after a failed open the pointer stays null and
        // later calls compare bytes for the life of the process.
        if (U_FAILURE(status)) {
            collator.reset();
        }
    });
    return collator.get();
}

} // namespace

int CompareCulture(std::string_view a, std::string_view b)
{
    const UCollator* collator = RootCollator();
    if (collator) {
        UErrorCode status = U_ZERO_ERROR;
        UCollationResult result = ucol_strcollUTF8(collator, a.data(), static_cast<int32_t>(a.size()),
                                                   b.data(), static_cast<int32_t>(b.size()), &status);
        if (U_SUCCESS(status)) {
            return result == UCOL_LESS ? -1 : (result == UCOL_GREATER ? 1 : 0);
        }
    }
    return a.compare(b) < 0 ? -1 : (a == b ? 0 : 1);
}

} // namespace Platform::Text
