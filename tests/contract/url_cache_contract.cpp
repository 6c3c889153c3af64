// The browser's cache as every implementation of the URL cache boundary
// keeps it: WinINet's enumeration with its buffer size rule, deleting by
// source address, and clearing at once where an engine can.

#include "contract/url_cache_contract.h"

#include <algorithm>
#include <cstdint>

std::vector<std::wstring> EnumerateUrlCache(platform::IUrlCache& cache) {
    std::vector<std::wstring> urls;
    std::vector<std::uint8_t> buffer(64 * 1024);
    std::uint32_t size = static_cast<std::uint32_t>(buffer.size());
    platform::UrlCacheEnumeration enumeration = cache.FindFirstEntry(buffer.data(), size);
    if (enumeration == nullptr) {
        return urls;
    }
    do {
        urls.push_back(cache.EntrySourceUrl(buffer.data()));
        size = static_cast<std::uint32_t>(buffer.size());
    } while (cache.FindNextEntry(enumeration, buffer.data(), size));
    cache.CloseEnumeration(enumeration);
    return urls;
}

namespace {

std::vector<std::wstring> Sorted(std::vector<std::wstring> urls) {
    std::sort(urls.begin(), urls.end());
    return urls;
}

// The launcher's pass over the cache: a 4096-byte buffer, every entry
// deleted as it is found, one repeat of a failed call with the size it
// named.
int ClearPass(platform::IUrlCache& cache, int& repeats) {
    int deleted = 0;
    std::uint32_t size = 4096;
    platform::UrlCacheEnumeration enumeration = nullptr;
    bool repeated = false;
    for (;;) {
        std::vector<std::uint8_t> buffer(size);
        bool found = false;
        if (enumeration == nullptr) {
            enumeration = cache.FindFirstEntry(buffer.data(), size);
            found = enumeration != nullptr;
        } else {
            found = cache.FindNextEntry(enumeration, buffer.data(), size);
        }
        if (found) {
            repeated = false;
            deleted += cache.DeleteEntry(cache.EntrySourceUrl(buffer.data())) ? 1 : 0;
            size = static_cast<std::uint32_t>(buffer.size());
            continue;
        }
        if (repeated) {
            break;
        }
        repeated = true;
        ++repeats;
    }
    cache.CloseEnumeration(enumeration);
    return deleted;
}

TEST_P(UrlCacheContract, AnEmptyCacheFindsNothingNamesNoSizeAndDeletesNothing) {
    platform::IUrlCache& cache = subject->Cache();
    std::uint32_t size = 4096;
    std::vector<std::uint8_t> buffer(size);
    EXPECT_EQ(cache.FindFirstEntry(buffer.data(), size), nullptr);
    // Nothing was needed, so nothing is named.
    EXPECT_EQ(size, 4096u);
    EXPECT_FALSE(cache.FindNextEntry(nullptr, buffer.data(), size));
    cache.CloseEnumeration(nullptr);
    EXPECT_FALSE(cache.DeleteEntry(L"http://127.0.0.1:18700/never-cached"));
}

TEST_P(UrlCacheContract, ClearAllAnswersWhetherItClearedEveryBrowsersCacheAtOnce) {
    EXPECT_EQ(subject->Cache().ClearAll(), subject->ClearsAtOnce());
}

}  // namespace

// Programs whose only cache clears at once (WebKit's) run no case of it.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(UrlCacheEntriesContract);

void UrlCacheEntriesContract::SetUp() {
    ContractTest<UrlCacheSubject>::SetUp();
    ASSERT_NE(subject, nullptr);
    ASSERT_FALSE(subject->ClearsAtOnce()) << "a cache of entries";
    ASSERT_TRUE(EnumerateUrlCache(subject->Cache()).empty());
    m_urls = {L"http://127.0.0.1:18700/index.html", L"http://127.0.0.1:18700/game.js",
              L"http://127.0.0.1:18700/long?" + std::wstring(3000, L'q'),
              L"http://127.0.0.1:18700/style.css"};
    subject->Populate(m_urls);
}

namespace {

TEST_P(UrlCacheEntriesContract, EnumerationFindsEveryEntryByItsSourceAddress) {
    EXPECT_EQ(Sorted(EnumerateUrlCache(subject->Cache())), Sorted(m_urls));
}

TEST_P(UrlCacheEntriesContract, DeletingWhatTheEnumerationFindsEmptiesTheCache) {
    platform::IUrlCache& cache = subject->Cache();
    int repeats = 0;
    EXPECT_EQ(ClearPass(cache, repeats), static_cast<int>(m_urls.size()));
    // One repeat for the long entry, one for the end.
    EXPECT_EQ(repeats, 2);
    for (const std::wstring& url : m_urls) {
        EXPECT_FALSE(subject->InCache(url));
    }
    EXPECT_TRUE(EnumerateUrlCache(cache).empty());

    // An empty cache: the start fails, and so does its repeat.
    repeats = 0;
    EXPECT_EQ(ClearPass(cache, repeats), 0);
    EXPECT_EQ(repeats, 1);
    std::uint32_t size = 4096;
    std::vector<std::uint8_t> buffer(size);
    EXPECT_EQ(cache.FindFirstEntry(buffer.data(), size), nullptr);
    subject->ExpectEnumerationEnded();
    EXPECT_EQ(size, 4096u);
}

TEST_P(UrlCacheEntriesContract,
       DeleteOfAnAddressNotInTheCacheFailsAndUnknownEnumerationsAreIgnored) {
    platform::IUrlCache& cache = subject->Cache();
    EXPECT_FALSE(cache.DeleteEntry(L"http://127.0.0.1:18700/never-cached"));
    std::uint32_t size = 4096;
    std::vector<std::uint8_t> buffer(size);
    EXPECT_FALSE(cache.FindNextEntry(nullptr, buffer.data(), size));
    cache.CloseEnumeration(nullptr);
    EXPECT_TRUE(cache.DeleteEntry(m_urls[0]));
    EXPECT_FALSE(subject->InCache(m_urls[0]));
    EXPECT_FALSE(cache.ClearAll());
    EXPECT_TRUE(subject->InCache(m_urls[1]));
}

}  // namespace
