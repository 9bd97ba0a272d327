/*
 * Checks the fixed list of paper size names against the table it must agree with. The first test
 * rebuilds the list from the table's rows and compares both content and order, so a name added to
 * one side alone fails here. The second empties a returned list and asks again.
 */
#include "Tasks/Ipp/IppToPdcDictionary.h"
#include "Tasks/Ipp/PdcNames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace Tasks {
namespace {

TEST(PdcNamesTest, PaperSizeNamesAreTheTableNamesWithoutQv3x5)
{
    const std::vector<std::string> names = PdcNames::GetPaperSizePdcNames();
    ASSERT_EQ(names.size(), 35u);
    EXPECT_EQ(names.front(), "ISOA4");
    EXPECT_EQ(names.back(), "QvLongPaper_297x1200mm");
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size());
    EXPECT_EQ(std::count(names.begin(), names.end(), "Qv3x5"), 0);

    // The fixed list is the table's distinct names in the order of their first
    // row, Qv3x5 left out.
    std::vector<std::string> fromTable;
    for (const auto& [key, option] : IppToPdcDictionary::PaperSizeDictionary()) {
        if (option.Name != "Qv3x5" &&
            std::find(fromTable.begin(), fromTable.end(), option.Name) == fromTable.end()) {
            fromTable.push_back(option.Name);
        }
    }
    EXPECT_EQ(names, fromTable);
}

TEST(PdcNamesTest, ChangingTheReturnedListLeavesTheNextOneWhole)
{
    // A reference to shared storage would be emptied by the clear, and the next call would then
    // give 0 names instead of 35.
    std::vector<std::string> first = PdcNames::GetPaperSizePdcNames();
    first.clear();
    EXPECT_EQ(PdcNames::GetPaperSizePdcNames().size(), 35u);
}

}  // namespace
}  // namespace Tasks
