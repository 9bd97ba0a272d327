/*
 * Trims glibc's heap, keeping no extra padding at its top.
 */
#include "Platform/Process/FreedMemory.h"

#include <malloc.h>

namespace Platform::Process {

void ReturnFreedMemory()
{
    ::malloc_trim(0);
}

}  // namespace Platform::Process
