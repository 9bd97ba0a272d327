/*
 * Fixes the behaviour of a map that iterates in insertion order. Keys flattens the map into its
 * key sequence, so a test can compare the order as well as the content. Updates keep an entry's
 * place, new keys go to the end, and order also takes part in equality.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "Platform/Text/OrderedMap.h"

using Platform::Text::OrderedMap;

namespace {

std::vector<std::string> Keys(const OrderedMap<std::string, int>& map)
{
    std::vector<std::string> keys;
    for (const auto& [key, value] : map) {
        keys.push_back(key);
    }
    return keys;
}

}  // namespace

TEST(OrderedMapTest, KeepsInsertionOrderThroughUpdatesAndErasure)
{
    OrderedMap<std::string, int> map{{"z", 1}, {"a", 2}, {"m", 3}};
    EXPECT_EQ(Keys(map), (std::vector<std::string>{"z", "a", "m"}));

    map["a"] = 20;                  // in place
    map.insert_or_assign("z", 10);  // in place
    map["b"] = 4;                   // appended
    EXPECT_EQ(Keys(map), (std::vector<std::string>{"z", "a", "m", "b"}));
    EXPECT_EQ(map.at("a"), 20);
    EXPECT_EQ(map.at("z"), 10);

    EXPECT_EQ(map.erase("a"), 1u);
    EXPECT_EQ(map.erase("a"), 0u);
    EXPECT_EQ(Keys(map), (std::vector<std::string>{"z", "m", "b"}));

    // Erasing at an iterator, mutable or not, removes that entry.
    const auto next = map.erase(map.find("m"));
    // Erasing "m" from z, m, b returns the iterator to the entry after it. The assertion stops the
    // test before an end iterator is dereferenced.
    ASSERT_NE(next, map.end());
    EXPECT_EQ(next->first, "b");
    // Two entries are left, z and b, one for each iterator kind.
    map.erase(map.begin());
    map.erase(map.cbegin());
    EXPECT_TRUE(map.empty());
}

TEST(OrderedMapTest, InsertKeepsTheFirstValueAndLookupsAreExact)
{
    OrderedMap<std::string, int> map;
    EXPECT_TRUE(map.insert({"Key", 1}).second);
    // A second insert under an existing key changes nothing and returns the entry already there,
    // unlike insert_or_assign.
    const auto [it, inserted] = map.insert({"Key", 2});
    EXPECT_FALSE(inserted);
    EXPECT_EQ(it->second, 1);
    EXPECT_EQ(map.size(), 1u);

    EXPECT_TRUE(map.contains("Key"));
    EXPECT_FALSE(map.contains("key"));
    EXPECT_EQ(map.find("KEY"), map.end());
    // A failed lookup through at throws instead of adding an entry.
    EXPECT_THROW(map.at("key"), std::out_of_range);
}

TEST(OrderedMapTest, EqualityDependsOnOrder)
{
    const OrderedMap<std::string, int> ab{{"a", 1}, {"b", 2}};
    const OrderedMap<std::string, int> ba{{"b", 2}, {"a", 1}};
    EXPECT_EQ(ab, (OrderedMap<std::string, int>{{"a", 1}, {"b", 2}}));
    EXPECT_NE(ab, ba);
}
