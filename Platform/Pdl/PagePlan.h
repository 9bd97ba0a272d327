#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "Platform/Pdl/PdlTypes.h"
#include "Platform/Xps/XpsTypes.h"

namespace Platform::Pdl {

// The output pages for the document's pages under
// the host operations, in these steps: the pages in order, in sheets of two
// when printing on both sides; with BlankPageInsertion a blank completes an
// odd two-sided set; with PageOrdering and reverse order the sheets come last
// first, each front before its back (an odd two-sided set then gets its blank
// in any case, or the sheets would pair wrongly); with Copies the set comes
// `copies` times, or each sheet `copies` times when not collated; with
// PageRotation a page wider than tall is turned a quarter to stand on the
// portrait paper: clockwise for "ReverseLandscape", anticlockwise otherwise.
//
// A plan longer than kMaxPlannedPages (copies of a set beyond any printer's
// range) fails with XpsError(E_INVALIDARG) before it is built.
inline constexpr std::uint64_t kMaxPlannedPages = 1'000'000;
// The sizes of the pages (in XPS units) are asked only for the rotation.
std::vector<PlannedPage> PlanPages(std::size_t pageCount, const std::function<Xps::Size(std::size_t)>& pageSize,
                                   const JobSettings& settings, std::uint32_t operations);

}  // namespace Platform::Pdl
