// Settings files read and written key by key, as every implementation of
// the profile store boundary does it. Which characters a file can hold is
// each store's own (a new file of the Windows profile functions is in the
// ANSI code page), tested with each store.

#include "contract/profile_store_contract.h"

namespace {

TEST_P(ProfileStoreContract, AMissingFileGivesTheDefaults) {
    platform::IProfileStore& store = subject->Store();
    const std::wstring file = subject->File(L"Vantel.ini");
    // Nothing has been written, so both reads can only answer with the default they are handed.
    EXPECT_EQ(store.ReadString(L"Common", L"key", L"fallback", file), L"fallback");
    EXPECT_EQ(store.ReadInt(L"Common", L"key", 17, file), 17);
}

TEST_P(ProfileStoreContract, WrittenValuesReadBackAndEveryOtherKeyStays) {
    platform::IProfileStore& store = subject->Store();
    const std::wstring file = subject->File(L"Vantel.ini");
    ASSERT_TRUE(store.WriteString(L"Common", L"first", L"1", file));
    ASSERT_TRUE(store.WriteString(L"Common", L"second", L"two words", file));
    // The same key name in another section, with a lone apostrophe that is not a pair of quotes
    // and has to survive the round trip.
    ASSERT_TRUE(store.WriteString(L"Other", L"first", L"other's", file));
    // Replaces the value of the first write only; the reads below check that its neighbour in the
    // section and its namesake in the other section are untouched.
    ASSERT_TRUE(store.WriteString(L"Common", L"first", L"replaced", file));

    // The empty default differs from each written value, so a lookup that fails cannot pass for
    // one that works.
    EXPECT_EQ(store.ReadString(L"Common", L"first", L"", file), L"replaced");
    EXPECT_EQ(store.ReadString(L"Common", L"second", L"", file), L"two words");
    EXPECT_EQ(store.ReadString(L"Other", L"first", L"", file), L"other's");
    EXPECT_EQ(store.ReadString(L"Common", L"missing", L"none", file), L"none");
    // The key exists in two other sections, so a search that ignored the section would find a
    // value here.
    EXPECT_EQ(store.ReadString(L"Missing", L"first", L"none", file), L"none");
    // Another file of the same folder is another file.
    EXPECT_EQ(store.ReadString(L"Common", L"first", L"none", subject->File(L"Other.ini")), L"none");
}

TEST_P(ProfileStoreContract, SectionAndKeyNamesMatchWhateverTheirCase) {
    platform::IProfileStore& store = subject->Store();
    const std::wstring file = subject->File(L"Vantel.ini");
    ASSERT_TRUE(store.WriteString(L"Common", L"ServerName", L"first", file));
    EXPECT_EQ(store.ReadString(L"COMMON", L"servername", L"", file), L"first");
    // Must land on the key written above. A store that added a second key beside it could still
    // answer "first" to the read below.
    ASSERT_TRUE(store.WriteString(L"common", L"SERVERNAME", L"second", file));
    EXPECT_EQ(store.ReadString(L"Common", L"ServerName", L"", file), L"second");
}

TEST_P(ProfileStoreContract, OnePairOfQuotesAroundAValueIsTakenOff) {
    platform::IProfileStore& store = subject->Store();
    const std::wstring file = subject->File(L"Vantel.ini");
    struct Case {
        const wchar_t* written;
        const wchar_t* read;
    };
    // Only a matching pair at both ends goes, and only once: ""twice"" keeps its inner pair, while
    // a quote without its partner and quotes inside the text stay.
    const Case cases[] = {
        {L"\"quoted value\"", L"quoted value"},
        {L"'single'", L"single"},
        {L"\"\"twice\"\"", L"\"twice\""},
        {L"\"open", L"\"open"},
        {L"in \"the\" middle", L"in \"the\" middle"},
    };
    for (const Case& one : cases) {
        ASSERT_TRUE(store.WriteString(L"Common", L"key", one.written, file));
        EXPECT_EQ(store.ReadString(L"Common", L"key", L"", file), one.read);
    }
}

TEST_P(ProfileStoreContract, IntegersAreReadFromTheLeadingDigits) {
    platform::IProfileStore& store = subject->Store();
    const std::wstring file = subject->File(L"Vantel.ini");
    struct Case {
        const wchar_t* written;
        int read;
    };
    // The sign counts and reading stops at the first character that is no digit, so 12abc gives
    // 12. Text without leading digits gives 0, not the default; only an empty value falls back to
    // 99.
    const Case cases[] = {
        {L"42", 42}, {L"-7", -7}, {L"12abc", 12}, {L"abc", 0}, {L"", 99}, {L"007", 7},
    };
    for (const Case& one : cases) {
        ASSERT_TRUE(store.WriteString(L"Common", L"number", one.written, file));
        // The passes share this line, so the written text is printed to tell which case failed.
        EXPECT_EQ(store.ReadInt(L"Common", L"number", 99, file), one.read) << one.written;
    }
    // A missing key gives the default, unlike abc above, which is present and reads as 0.
    EXPECT_EQ(store.ReadInt(L"Common", L"missing", 99, file), 99);
}

}  // namespace
