#pragma once

// Marks what libtembrel.so exports; everything else stays inside the library.
#if defined(TEMBREL_BUILDING_LIBRARY)
#define TEMBREL_API __attribute__((visibility("default")))
#else
#define TEMBREL_API
#endif
