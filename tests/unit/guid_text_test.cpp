/*
 * Exercises CGuidText over scripted GUID sources instead of the platform's own. The first two
 * tests feed it from a queue, so a chosen GUID gives a known text and an empty queue stands for a
 * failed creation. The last test lets four threads share one object and one counting source, then
 * compares what they collected after all have been joined.
 */
#include <gtest/gtest.h>

#include <set>
#include <thread>

#include "base/guid_text.h"
#include "fakes/fake_platform.h"

namespace {

TEST(NewGuidString, FormatsFieldsInUpperCaseWithFourDashes) {
    FakeGuidSource source;
    source.queue.push_back(
        platform::Guid{0x0123ABCD, 0x00EF, 0xA1B2, {1, 2, 0xC3, 4, 5, 6, 7, 0xFF}});
    CGuidText guids(source);
    const std::wstring text = guids.NewGuidString();
    // The last eight bytes are split two and six: 1 and 2 make 0102, the rest C304050607FF. Small
    // values keep their leading zeros, so 0x00EF gives 00EF.
    EXPECT_EQ(text, L"0123ABCD-00EF-A1B2-0102-C304050607FF");
    ASSERT_EQ(text.size(), 36u);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            EXPECT_EQ(text[i], L'-');
        } else {
            EXPECT_TRUE((text[i] >= L'0' && text[i] <= L'9') ||
                        (text[i] >= L'A' && text[i] <= L'F'));
        }
    }
}

TEST(NewGuidString, RepeatsThePreviousTextWhenNoGuidCanBeMade) {
    FakeGuidSource source;
    CGuidText guids(source);
    // Nothing was made before, so there is no earlier text to repeat and the result is empty.
    EXPECT_EQ(guids.NewGuidString(), L"");
    source.queue.push_back(platform::Guid{1, 2, 3, {4, 5, 6, 7, 8, 9, 10, 11}});
    const std::wstring first = guids.NewGuidString();
    // The queue held one GUID and the call before used it up.
    EXPECT_EQ(guids.NewGuidString(), first);
}

// Many threads asking at once each get a complete text of their own.
class CountingGuidSource : public platform::IGuidSource {
public:
    bool CreateGuid(platform::Guid& out) override {
        out = platform::Guid{};
        // Counts from 1 to 2000, so each text differs in its first eight digits; a lost increment
        // would show as a duplicate.
        out.data1 = ++m_next;
        return true;
    }

private:
    std::uint32_t m_next = 0;  // guarded by CGuidText's lock
};

TEST(NewGuidString, ConcurrentCallersGetDistinctWholeTexts) {
    CountingGuidSource source;
    CGuidText guids(source);
    std::vector<std::vector<std::wstring>> results(4);
    std::vector<std::thread> threads;
    for (auto& list : results) {
        threads.emplace_back([&guids, &list] {
            for (int i = 0; i < 500; ++i) {
                list.push_back(guids.NewGuidString());
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    std::set<std::wstring> distinct;
    for (const auto& list : results) {
        for (const auto& text : list) {
            EXPECT_EQ(text.size(), 36u);
            distinct.insert(text);
        }
    }
    EXPECT_EQ(distinct.size(), 2000u);
}

}  // namespace
