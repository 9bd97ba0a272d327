/*
 * Checks parsing, ordering and printing of versions with two to four numeric components. A
 * component that was not given is held as -1 and left out when printing, so "1.2" and "1.2.0" are
 * different versions. Parse reports refusal by exception type, and TryParse returns an empty
 * optional for the same texts.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "Platform/Text/Version.h"

using Platform::Text::Version;

namespace {

struct ComparisonCase
{
    const char* left;
    const char* right;
    int expected;  // sign of left <=> right
};

}  // namespace

TEST(VersionTest, OrdersComponentByComponentWithMissingComponentsBelowZero)
{
    // In "1.2" against "1.2.0" the first two components tie, then build -1 is compared with 0,
    // giving less.
    const ComparisonCase cases[] = {
        {"1.0.0.0", "1.0.0.0", 0},
        {"1.9.0.0", "1.10.0.0", -1},   // numeric, not textual
        {"1.2", "1.2.0", -1},          // a missing build ranks below 0
        {"1.2.0", "1.2.0.0", -1},      // a missing revision ranks below 0
        {"2.0", "1.99.99.99", 1},
        {"1.2.3.4", "1.2.3.5", -1},
        {"01.002", "1.2", 0},          // leading zeros are just digits
        {" 1 . 2 ", "1.2", 0},         // white space around a component is allowed
        {"+1.2", "1.2", 0},
    };
    for (const auto& c : cases) {
        const Version left = Version::Parse(c.left);
        const Version right = Version::Parse(c.right);
        // A standard ordering result can be compared only with literal zero, so it is turned into
        // an int that the table can hold.
        const auto order = left <=> right;
        const int sign = order < 0 ? -1 : (order > 0 ? 1 : 0);
        EXPECT_EQ(sign, c.expected) << c.left << " vs " << c.right;
    }
}

TEST(VersionTest, RefusesTextThatIsNotTwoToFourNumbers)
{
    struct BadCase
    {
        const char* text;
        bool outOfRange;  // std::out_of_range rather than std::invalid_argument
    };
    // Malformed text is an invalid argument. A readable number that is negative or above
    // 2147483647 is out of range, so "1.2147483648" fails by one.
    const BadCase cases[] = {
        {"1", false},         {"1.2.3.4.5", false}, {"", false},      {"a.b", false},
        {"1..2", false},      {"1.2.", false},      {"1.2a", false},  {"1,2", false},
        {"-1.0", true},       {"1.-2", true},       {"1.2147483648", true},
        {"99999999999.0", true},
    };
    for (const auto& c : cases) {
        if (c.outOfRange) {
            EXPECT_THROW(Version::Parse(c.text), std::out_of_range) << c.text;
        } else {
            EXPECT_THROW(Version::Parse(c.text), std::invalid_argument) << c.text;
        }
        EXPECT_FALSE(Version::TryParse(c.text).has_value()) << c.text;
    }
}

TEST(VersionTest, KeepsTheComponentsItWasGiven)
{
    EXPECT_EQ(Version::Parse("1.2").ToString(), "1.2");
    EXPECT_EQ(Version::Parse("1.2.3").ToString(), "1.2.3");
    EXPECT_EQ(Version::Parse("001.2.3.4").ToString(), "1.2.3.4");
    EXPECT_EQ(Version::Parse("1.2").Build(), -1);
    EXPECT_EQ(Version::Parse("1.2").Revision(), -1);
    EXPECT_EQ(Version::Parse("1.2147483647").Minor(), 2147483647);
    EXPECT_EQ(Version(1, 2, 3), Version::Parse("1.2.3"));
}
