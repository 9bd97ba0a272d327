/*
 * Pins how ResolverItem hashes and compares: the hash comes from the first of its three optional
 * texts that is present, while equality looks at all of them, so equal items share a hash but
 * unequal ones may share one too.
 */
#include "Tasks/Constraints/ResolverItem.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <unordered_set>

namespace Tasks {
namespace {

std::size_t StringHash(const std::string& text)
{
    return std::hash<std::string>{}(text);
}

TEST(ResolverItemTest, HashTakesTheFirstPresentField)
{
    const ResolverItem none;
    // With no text present there is nothing to hash, and the result is the constant 1.
    EXPECT_EQ(none.GetHashCode(), 1u);
    EXPECT_EQ(std::hash<ResolverItem>{}(none), 1u);

    const ResolverItem full{"Resolver1", "psk:PageMediaType", "psk:Plain"};
    EXPECT_EQ(full.GetHashCode(), StringHash("Resolver1"));

    const ResolverItem noResolverName{std::nullopt, "psk:PageMediaType", "psk:Plain"};
    EXPECT_EQ(noResolverName.GetHashCode(), StringHash("psk:PageMediaType"));

    const ResolverItem optionOnly{std::nullopt, std::nullopt, "psk:Plain"};
    EXPECT_EQ(optionOnly.GetHashCode(), StringHash("psk:Plain"));

    // An empty text is present.
    const ResolverItem emptyName{"", "psk:PageMediaType", std::nullopt};
    EXPECT_EQ(emptyName.GetHashCode(), StringHash(""));
}

TEST(ResolverItemTest, EqualityComparesAllThreeExactly)
{
    const ResolverItem withoutOption{"Resolver1", "psk:JobStapleAllDocuments", std::nullopt};
    const ResolverItem withNone{"Resolver1", "psk:JobStapleAllDocuments", "psk:None"};
    // An absent option differs from the option psk:None, yet both items hash Resolver1 alone.
    EXPECT_NE(withoutOption, withNone);
    EXPECT_EQ(withoutOption.GetHashCode(), withNone.GetHashCode());

    EXPECT_EQ(ResolverItem{}, ResolverItem{});
    EXPECT_EQ(withNone, (ResolverItem{"Resolver1", "psk:JobStapleAllDocuments", "psk:None"}));
    EXPECT_NE(withNone, (ResolverItem{"resolver1", "psk:JobStapleAllDocuments", "psk:None"}));
    // Absent and empty are different values for equality, as they are for the hash.
    EXPECT_NE(ResolverItem{}, (ResolverItem{"", std::nullopt, std::nullopt}));

    // Usable as a set element: equal items collapse, unequal ones with one hash stay.
    const std::unordered_set<ResolverItem> items = {withoutOption, withNone, withNone, ResolverItem{}};
    // Four elements go in and the repeated withNone drops out, which leaves 3.
    EXPECT_EQ(items.size(), 3u);
}

}  // namespace
}  // namespace Tasks
