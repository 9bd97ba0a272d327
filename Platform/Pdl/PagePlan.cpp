#include "Platform/Pdl/PagePlan.h"

#include <algorithm>
#include <string>

#include "Platform/Xps/XpsError.h"

namespace Platform::Pdl {

std::vector<PlannedPage> PlanPages(std::size_t pageCount, const std::function<Xps::Size(std::size_t)>& pageSize,
                                   const JobSettings& settings, std::uint32_t operations)
{
    const bool twoSided = settings.duplex != Duplex::OneSided;
    const bool reverse = (operations & PageOrdering) != 0 && settings.reverseOrder;
    using Sheet = std::vector<PlannedPage>;

    // 1. One set, in sheets.
    std::vector<Sheet> sheets;
    for (std::size_t i = 0; i < pageCount; ++i) {
        if (!twoSided || i % 2 == 0) {
            sheets.emplace_back();
        }
        sheets.back().push_back(PlannedPage{i, 0, false});
    }
    // 2. The blank that completes the last sheet (3. needs it too when reversing).
    if (twoSided && pageCount % 2 == 1 && ((operations & BlankPageInsertion) != 0 || reverse)) {
        sheets.back().push_back(PlannedPage{});
    }
    // 3. Order.
    if (reverse) {
        std::reverse(sheets.begin(), sheets.end());
    }
    // 4. Copies.
    const std::int32_t copies = (operations & Copies) != 0 ? std::max<std::int32_t>(settings.copies, 1) : 1;
    std::size_t setLength = 0;
    for (const auto& sheet : sheets) {
        setLength += sheet.size();
    }
    if (setLength != 0 && static_cast<std::uint64_t>(copies) > kMaxPlannedPages / setLength) {
        Xps::Fail(Xps::Codes::E_INVALIDARG_, "page plan: " + std::to_string(copies) + " copies of " +
                                                 std::to_string(setLength) + " pages are more than " +
                                                 std::to_string(kMaxPlannedPages) + " output pages");
    }
    std::vector<PlannedPage> plan;
    plan.reserve(setLength * static_cast<std::size_t>(copies));
    auto append = [&](const Sheet& sheet) {
        for (std::size_t side = 0; side < sheet.size(); ++side) {
            PlannedPage page = sheet[side];
            page.backSide = side == 1;
            plan.push_back(page);
        }
    };
    if (settings.collated || copies == 1) {
        for (std::int32_t copy = 0; copy < copies; ++copy) {
            for (const auto& sheet : sheets) {
                append(sheet);
            }
        }
    } else {
        for (const auto& sheet : sheets) {
            for (std::int32_t copy = 0; copy < copies; ++copy) {
                append(sheet);
            }
        }
    }
    // 5. Rotation.
    if ((operations & PageRotation) != 0) {
        std::vector<int> turns(pageCount, 0);
        for (std::size_t i = 0; i < pageCount; ++i) {
            const Xps::Size size = pageSize(i);
            turns[i] = size.width > size.height ? (settings.orientation == "ReverseLandscape" ? -1 : 1) : 0;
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
