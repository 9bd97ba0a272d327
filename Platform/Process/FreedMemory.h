#pragma once

namespace Platform::Process {

// Gives the pages that freed allocations left in the allocator's arenas back
// to the system (glibc's malloc_trim). A long job allocates and frees a page's
// worth of objects for every page, between allocations that live on (the
// job's page list, its archive's directory): the arenas keep the holes, and
// the process's memory would grow with the page count even where the memory
// in use does not. Called between pages now and then, and where one phase of
// a job ends and the next begins. Costs a walk over the arenas' free chunks.
void ReturnFreedMemory();

}  // namespace Platform::Process
