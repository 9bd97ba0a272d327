#pragma once

// What the writers keep of an output page that the plan repeats (copies): the
// page is drawn once and what was made of it is written again for each
// repeat. Only a page that comes again is kept, and only until its last
// repeat; what is kept stays within a bound (bytes, or pages where the size
// is not known), and a page past the bound is drawn again each time it comes.
// So collated copies of a long set keep at most the bound, never the set.

#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <map>
#include <optional>
#include <tuple>
#include <vector>

#include "Platform/Pdl/PdlTypes.h"

namespace Platform::Pdl::Detail {

// The default bounds: encoded raster pages by their bytes, drawn PDF pages
// (whose size cairo does not tell) by their number.
inline constexpr std::uint64_t kKeptRasterBytes = 64ull << 20;
inline constexpr std::uint64_t kKeptPdfPages = 8;

template <class Kept> class RepeatedPages
{
  public:
    // `bound` is in the units that Keep is given.
    RepeatedPages(const std::vector<PlannedPage>& plan, std::uint64_t bound) : m_plan(plan), m_bound(bound)
    {
        // The next place of the same output page: the places sorted by their
        // page, each followed by the next of the same page.
        std::vector<std::uint32_t> places(plan.size());
        for (std::size_t i = 0; i < places.size(); ++i) {
            places[i] = static_cast<std::uint32_t>(i);
        }
        std::sort(places.begin(), places.end(), [&](std::uint32_t a, std::uint32_t b) {
            return std::make_pair(KeyOf(plan[a]), a) < std::make_pair(KeyOf(plan[b]), b);
        });
        m_next.assign(plan.size(), kNone);
        for (std::size_t j = 0; j + 1 < places.size(); ++j) {
            if (KeyOf(plan[places[j]]) == KeyOf(plan[places[j + 1]])) {
                m_next[places[j]] = places[j + 1];
            }
        }
    }

    // What was kept for plan[i] (drawn at an earlier place), or nothing.
    const Kept* Find(std::size_t i) const
    {
        const auto found = m_kept.find(KeyOf(m_plan[i]));
        return found != m_kept.end() ? &found->second.kept : nullptr;
    }

    // Whether plan[i] comes again: only then is it worth keeping.
    bool Repeats(std::size_t i) const { return m_next[i] != kNone; }

    // Keeps what was made of plan[i] when it comes again and fits the bound.
    void Keep(std::size_t i, Kept kept, std::uint64_t size)
    {
        if (!Repeats(i) || m_used + size > m_bound) {
            return;
        }
        m_used += size;
        m_kept.emplace(KeyOf(m_plan[i]), Entry{std::move(kept), size});
    }

    // plan[i] has been written: what was kept for it goes after its last use.
    void Done(std::size_t i)
    {
        if (Repeats(i)) {
            return;
        }
        if (auto found = m_kept.find(KeyOf(m_plan[i])); found != m_kept.end()) {
            m_used -= found->second.size;
            m_kept.erase(found);
        }
    }

    // What the bound still takes.
    std::uint64_t Room() const { return m_bound - m_used; }
    std::size_t KeptCount() const { return m_kept.size(); }
    std::uint64_t KeptSize() const { return m_used; }

  private:
    // Plans are far shorter than 2^32 pages (kMaxPlannedPages).
    static constexpr std::uint32_t kNone = static_cast<std::uint32_t>(-1);
    // A blank has no source: every blank of a side is the same page.
    using Key = std::tuple<std::size_t, int, bool>;
    static Key KeyOf(const PlannedPage& page)
    {
        return {page.source ? std::size_t{*page.source} : static_cast<std::size_t>(-1), page.quarterTurns,
                page.backSide};
    }
    struct Entry
    {
        Kept kept;
        std::uint64_t size = 0;
    };

    const std::vector<PlannedPage>& m_plan;
    std::uint64_t m_bound;
    std::vector<std::uint32_t> m_next;  // one for every output page
    std::map<Key, Entry> m_kept;
    std::uint64_t m_used = 0;
};

} // namespace Platform::Pdl::Detail
