/*
 * Turns a page count and the job settings into the list of output pages, one entry for each
 * printed side. One set is built first and viewed as sheets of one or two entries; the sheets are
 * then appended in forward or reverse order, repeated for copies. Rotation comes last because it
 * depends on the source page alone, not on its place in the plan.
 */
#include "Platform/Pdl/PagePlan.h"

#include <algorithm>
#include <span>
#include <string>

#include "Platform/Xps/XpsError.h"

namespace Platform::Pdl {

std::vector<PlannedPage> PlanPages(std::size_t pageCount, const std::function<Xps::Size(std::size_t)>& pageSize,
                                   const JobSettings& settings, std::uint32_t operations)
{
    const bool twoSided = settings.duplex != Duplex::OneSided;
    const bool reverse = (operations & PageOrdering) != 0 && settings.reverseOrder;
    const std::int32_t copies = (operations & Copies) != 0 ? std::max<std::int32_t>(settings.copies, 1) : 1;
    auto refuse = [&](std::uint64_t setLength) {
        Xps::Fail(Xps::Codes::E_INVALIDARG_, "page plan: " + std::to_string(copies) + " copies of " +
                                                 std::to_string(setLength) + " pages are more than " +
                                                 std::to_string(kMaxPlannedPages) + " output pages");
    };
    // Checked before the loop below, so each index fits the 32-bit `source` and the reserve stays
    // bounded.
    if (pageCount > kMaxPlannedPages) {
        refuse(pageCount);
    }

    // 1. One set, whose sheets are its pages one or two at a time.
    std::vector<PlannedPage> set;
    set.reserve(pageCount + 1);
    for (std::size_t i = 0; i < pageCount; ++i) {
        set.push_back(PlannedPage{static_cast<std::uint32_t>(i), 0, false});
    }
    // 2. The blank that completes the last sheet (3. needs it too when reversing).
    if (twoSided && pageCount % 2 == 1 && ((operations & BlankPageInsertion) != 0 || reverse)) {
        set.push_back(PlannedPage{});
    }
    const std::size_t perSheet = twoSided ? 2 : 1;
    // Rounded up: five pages on both sides without a blank make three sheets, the last with a
    // front alone.
    const std::size_t sheetCount = (set.size() + perSheet - 1) / perSheet;
    // 3. Order: the sheets last first when reversing.
    auto sheet = [&](std::size_t n) {
        // Five pages and a blank, reversed: n = 0 starts at entry 4, giving page 4 and the blank,
        // then 2 and 3, then 0 and 1.
        const std::size_t first = (reverse ? sheetCount - 1 - n : n) * perSheet;
        return std::span<const PlannedPage>(set.data() + first, std::min(perSheet, set.size() - first));
    };
    // 4. Copies.
    const std::size_t setLength = set.size();
    // Dividing avoids an overflowing product, and the zero test guards the division. For a set of
    // 3 pages, 333,333 copies pass and 333,334 are refused.
    if (setLength != 0 && static_cast<std::uint64_t>(copies) > kMaxPlannedPages / setLength) {
        refuse(setLength);
    }
    std::vector<PlannedPage> plan;
    plan.reserve(setLength * static_cast<std::size_t>(copies));
    auto append = [&](std::span<const PlannedPage> pages) {
        for (std::size_t side = 0; side < pages.size(); ++side) {
            PlannedPage page = pages[side];
            page.backSide = side == 1;
            plan.push_back(page);
        }
    };
    // Two copies of sheets A and B come as A B A B here, and as A A B B in the other branch.
    if (settings.collated || copies == 1) {
        for (std::int32_t copy = 0; copy < copies; ++copy) {
            for (std::size_t n = 0; n < sheetCount; ++n) {
                append(sheet(n));
            }
        }
    } else {
        for (std::size_t n = 0; n < sheetCount; ++n) {
            for (std::int32_t copy = 0; copy < copies; ++copy) {
                append(sheet(n));
            }
        }
    }
    // 5. Rotation.
    if ((operations & PageRotation) != 0) {
        std::vector<std::int8_t> turns(pageCount, 0);
        for (std::size_t i = 0; i < pageCount; ++i) {
            const Xps::Size size = pageSize(i);
            // A square page is not wider than tall, so it stays unturned.
            turns[i] = static_cast<std::int8_t>(
                size.width > size.height ? (settings.orientation == "ReverseLandscape" ? -1 : 1) : 0);
        }
        for (auto& page : plan) {
            if (page.source) {
                page.quarterTurns = turns[*page.source];
            }
        }
    }
    return plan;
}

}  // namespace Platform::Pdl
