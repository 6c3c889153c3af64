/*
 * Checks that FormatTime expands strftime-style patterns with padded fields and limits the length
 * of its result.
 */
#include <gtest/gtest.h>

#include "base/local_time.h"

namespace {

TEST(FormatTime, PadsEveryFieldLikeStrftime) {
    const platform::LocalTime time{2016, 3, 9, 4, 3, 7};
    EXPECT_EQ(FormatTime(time, L"%Y-%m-%d %H:%M:%S"), L"2016-03-09 04:03:07");
    EXPECT_EQ(FormatTime(time, L"%Y%m%d%H%M%S"), L"20160309040307");
    EXPECT_EQ(FormatTime(time, L"100%%"), L"100%");
}

TEST(FormatTime, TextLongerThanTheBufferGivesNothing) {
    const platform::LocalTime time{2016, 3, 9, 4, 3, 7};
    // The longest result is 127 characters; one more gives empty text, not a shortened one.
    EXPECT_EQ(FormatTime(time, std::wstring(127, L'x')), std::wstring(127, L'x'));
    EXPECT_EQ(FormatTime(time, std::wstring(128, L'x')), L"");
}

}  // namespace
