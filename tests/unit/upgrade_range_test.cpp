/*
 * Checks which range texts admit version 3000 and how a dotted version becomes the number
 * compared. Both tests call a pure text function, with a table for the ranges.
 */
#include <gtest/gtest.h>

#include <cwchar>

#include "app/upgrade_range.h"

namespace {

TEST(IsInUpgradeRange, AdmitsVersion3000AsTheRangeSays) {
    struct Case {
        const wchar_t* range;
        bool admitted;
    };
    // Commas separate alternatives, and one match is enough: "1000-2999,3000" admits 3000 through
    // its second item. Both ends of a range are included, and three dash-separated pieces match
    // nothing.
    const Case cases[] = {
        {L"", true},
        {L"2000-3000", true},
        {L"3000", true},
        {L"1000-2999,3000", true},
        {L"3001-4000", false},
        {L"-3000", true},   // the empty low end reads as 0
        {L"3000-", false},  // one piece only
        {L"2000-2500-3000", false},
        {L"3.0.0.0", false},
        {L"3000 ", true},
        {L",3000", true},
        {L"2999,3001", false},
        {L"abc", false},
        {L"2000-3000,", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsInUpgradeRange(c.range, 3000), c.admitted)
            << std::string(c.range, c.range + std::wcslen(c.range));
    }
}

TEST(DotlessVersion, ComparesVersionsByTheirDigits) {
    EXPECT_EQ(DotlessVersion(L"3.0.0.1"), 3001);
    EXPECT_EQ(DotlessVersion(L"3.0.0.0"), 3000);
    EXPECT_EQ(DotlessVersion(L"3.0.1"), 301);
    EXPECT_EQ(DotlessVersion(L""), 0);
    EXPECT_EQ(DotlessVersion(L"new"), 0);
}

}  // namespace
