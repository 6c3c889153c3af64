#include <gtest/gtest.h>

#include "base/text_helpers.h"
#include "platform/file_system.h"

namespace {

// Taken from the platform layer, so the expected paths hold whichever separator the build uses.
const std::wstring kSep(1, platform::kPathSeparator);

TEST(AddTrailingBackslash, AddsOneSeparatorOnlyWhenMissing) {
    EXPECT_EQ(AddTrailingBackslash(L""), L"");
    EXPECT_EQ(AddTrailingBackslash(L"folder"), L"folder" + kSep);
    EXPECT_EQ(AddTrailingBackslash(L"folder" + kSep), L"folder" + kSep);
}

TEST(RemoveSubstring, RemovesEveryOccurrenceButNotOnesARemovalJoins) {
    EXPECT_EQ(RemoveSubstring(L"http://a/http://b", L"http://"), L"a/b");
    EXPECT_EQ(RemoveSubstring(L"2016-03-09", L"-"), L"20160309");
    // Removing the inner "ab" joins "a" and "b" into a new "ab", which stays.
    EXPECT_EQ(RemoveSubstring(L"aabb", L"ab"), L"ab");
    EXPECT_EQ(RemoveSubstring(L"none here", L"-"), L"none here");
}

TEST(StartsWithAndContains, CompareCaseSensitivelyAndAcceptTheEmptyPart) {
    EXPECT_TRUE(StartsWith(L"host/path", L"host/"));
    EXPECT_TRUE(StartsWith(L"host", L""));
    EXPECT_FALSE(StartsWith(L"host", L"host/"));
    EXPECT_FALSE(StartsWith(L"Host/", L"host/"));
    EXPECT_TRUE(Contains(L"a?wd_entergame=1&b", L"wd_entergame=1"));
    EXPECT_TRUE(Contains(L"", L""));
    EXPECT_FALSE(Contains(L"wd_enterGame=1", L"wd_entergame=1"));
}

TEST(SplitString, KeepsInnerAndLeadingEmptyPiecesButNoTrailingOne) {
    struct Case {
        std::wstring text;
        std::vector<std::wstring> pieces;
    };
    // A piece ends at each separator, and a rest is added only if it isn't empty: "," gives the
    // one empty piece before it, and "a," gives just "a".
    const Case cases[] = {
        {L"", {}},       {L"a", {L"a"}},       {L"a,b", {L"a", L"b"}},
        {L"a,", {L"a"}}, {L",a", {L"", L"a"}}, {L"a,,b", {L"a", L"", L"b"}},
        {L",", {L""}},
    };
    for (const Case& c : cases) {
        std::vector<std::wstring> pieces;
        SplitString(L",", c.text, pieces);
        EXPECT_EQ(pieces, c.pieces) << "text: " << std::string(c.text.begin(), c.text.end());
    }
}

TEST(SplitString, AppendsToTheListWithoutClearingIt) {
    std::vector<std::wstring> pieces{L"kept"};
    SplitString(L"-", L"2000-3000", pieces);
    EXPECT_EQ(pieces, (std::vector<std::wstring>{L"kept", L"2000", L"3000"}));
}

TEST(StringToInt, ReadsLikeAStreamExtraction) {
    struct Case {
        std::wstring text;
        int value;
    };
    // Reading stops at the first character that can't continue the number, and a value outside int
    // gives 0, not the nearest limit. The lowest int is written as a subtraction because
    // 2147483648 doesn't fit an int literal.
    const Case cases[] = {
        {L"3000", 3000},
        {L"  3000 ", 3000},
        {L"3000abc", 3000},
        {L"-42", -42},
        {L"+7", 7},
        {L"abc", 0},
        {L"", 0},
        {L"3.0.0.0", 3},
        {L"-", 0},
        {L"\t\n12", 12},
        {L"2147483647", 2147483647},
        {L"-2147483648", -2147483647 - 1},
        {L"2147483648", 0},
        {L"99999999999", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StringToInt(c.text), c.value) << std::string(c.text.begin(), c.text.end());
    }
}

TEST(DigestToHex, WritesHighThenLowNibbleInLowerCase) {
    const std::uint8_t digest[16] = {0x00, 0x1F, 0xAB, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x9C};
    const std::wstring hex = DigestToHex(digest);
    EXPECT_EQ(hex.size(), 32u);
    EXPECT_EQ(hex.substr(0, 8), L"001fabff");
    EXPECT_EQ(hex.substr(30), L"9c");
}

TEST(GetUrlParam, TakesTheValueAfterTheFirstNameUpToTheNextAmpersand) {
    EXPECT_EQ(GetUrlParam(L"http://h/p?wd_server=12&x=1", L"wd_server"), L"12");
    EXPECT_EQ(GetUrlParam(L"http://h/p?x=1&wd_server=12", L"wd_server"), L"12");
    // The name is matched as plain text, so "server" is found inside "wd_server".
    EXPECT_EQ(GetUrlParam(L"http://h/p?wd_server=12&x=1", L"server"), L"12");
    EXPECT_EQ(GetUrlParam(L"http://h/p?x=1", L"wd_server"), L"");
    EXPECT_EQ(GetUrlParam(L"http://h/p?wd_server=&x=1", L"wd_server"), L"");
    EXPECT_EQ(GetUrlParam(L"a=%20b", L"a"), L"%20b");
}

}  // namespace
