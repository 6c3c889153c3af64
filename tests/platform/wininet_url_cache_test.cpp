// The URL cache against the real WinINet: entries committed to the cache
// (one with an address so long that its entry needs more than 4096 bytes)
// are found by the unfiltered enumeration with the size rule of WinINet (a
// buffer too small fails and names the size needed, a success names the
// bytes taken), read by their source address and deleted through the
// boundary, after which the cache is empty.

#include <windows.h>

#include <wininet.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "platform/win32/web/wininet_url_cache.h"

namespace {

// Commits a cache entry of the address with a small body file, as a
// download through WinINet does.
bool CommitEntry(const std::wstring& url) {
    wchar_t file[MAX_PATH] = {};
    if (!CreateUrlCacheEntryW(url.c_str(), 5, L"htm", file, 0)) {
        return false;
    }
    {
        std::ofstream body(file, std::ios::binary);
        body << "hello";
    }
    FILETIME never{};
    const wchar_t headers[] = L"HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\n";
    return CommitUrlCacheEntryW(url.c_str(), file, never, never, NORMAL_CACHE_ENTRY,
                                const_cast<wchar_t*>(headers), static_cast<DWORD>(wcslen(headers)),
                                L"htm", nullptr) != FALSE;
}

bool InCache(const std::wstring& url) {
    DWORD size = 0;
    GetUrlCacheEntryInfoW(url.c_str(), nullptr, &size);
    return GetLastError() == ERROR_INSUFFICIENT_BUFFER;
}

// Every address of the cache, through the boundary.
std::vector<std::wstring> Enumerate(platform::IUrlCache& cache) {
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

class WinInetUrlCache : public ::testing::Test {
protected:
    void SetUp() override {
        // What earlier runs or other tests left in the cache goes first.
        for (const std::wstring& url : Enumerate(m_cache)) {
            DeleteUrlCacheEntryW(url.c_str());
        }
        ASSERT_TRUE(Enumerate(m_cache).empty());
        m_urls = {L"http://127.0.0.1:18700/index.html", L"http://127.0.0.1:18700/game.js",
                  L"http://127.0.0.1:18700/long?" + std::wstring(3000, L'q'),
                  L"http://127.0.0.1:18700/style.css"};
        for (const std::wstring& url : m_urls) {
            ASSERT_TRUE(CommitEntry(url)) << GetLastError();
        }
    }

    win32platform::CWinInetUrlCache m_cache;
    std::vector<std::wstring> m_urls;
};

TEST_F(WinInetUrlCache, EnumerationFindsEveryEntryByItsSourceAddress) {
    std::vector<std::wstring> found = Enumerate(m_cache);
    std::sort(found.begin(), found.end());
    std::vector<std::wstring> expected = m_urls;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(found, expected);
}

TEST_F(WinInetUrlCache, TooSmallBufferFailsWithTheSizeNeededAndLeavesTheEnumerationInPlace) {
    // No buffer at all: the start fails and names the first entry's size.
    std::uint32_t size = 0;
    EXPECT_EQ(m_cache.FindFirstEntry(nullptr, size), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    const std::uint32_t firstNeeded = size;
    ASSERT_GT(firstNeeded, sizeof(INTERNET_CACHE_ENTRY_INFOW));

    // Each entry is asked for with 4096 bytes first. A success gives the
    // bytes the entry took; a failure names the size needed, fails again
    // with one byte less and succeeds with that size, on the same entry.
    std::vector<std::uint8_t> buffer(64 * 1024);
    platform::UrlCacheEnumeration enumeration = nullptr;
    const auto next = [&](std::uint32_t& bytes) {
        if (enumeration == nullptr) {
            enumeration = m_cache.FindFirstEntry(buffer.data(), bytes);
            return enumeration != nullptr;
        }
        return m_cache.FindNextEntry(enumeration, buffer.data(), bytes);
    };
    std::vector<std::wstring> seen;
    std::vector<std::wstring> large;
    for (;;) {
        size = 4096;
        if (next(size)) {
            EXPECT_LE(size, 4096u);
            if (seen.empty()) {
                EXPECT_EQ(size, firstNeeded);
            }
        } else {
            if (GetLastError() != ERROR_INSUFFICIENT_BUFFER) {
                break;
            }
            const std::uint32_t needed = size;
            ASSERT_GT(needed, 4096u);
            size = needed - 1;
            EXPECT_FALSE(next(size));
            EXPECT_EQ(size, needed);
            size = needed;
            ASSERT_TRUE(next(size));
            EXPECT_EQ(size, needed);
            large.push_back(m_cache.EntrySourceUrl(buffer.data()));
        }
        seen.push_back(m_cache.EntrySourceUrl(buffer.data()));
    }
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_ITEMS));
    m_cache.CloseEnumeration(enumeration);
    EXPECT_EQ(large, std::vector<std::wstring>{m_urls[2]});
    std::sort(seen.begin(), seen.end());
    std::vector<std::wstring> expected = m_urls;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(seen, expected);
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

TEST_F(WinInetUrlCache, DeletingWhatTheEnumerationFindsEmptiesTheCache) {
    int repeats = 0;
    EXPECT_EQ(ClearPass(m_cache, repeats), static_cast<int>(m_urls.size()));
    // One repeat for the long entry, one for the end.
    EXPECT_EQ(repeats, 2);
    for (const std::wstring& url : m_urls) {
        EXPECT_FALSE(InCache(url));
    }
    EXPECT_TRUE(Enumerate(m_cache).empty());

    // An empty cache: the start fails, and so does its repeat.
    repeats = 0;
    EXPECT_EQ(ClearPass(m_cache, repeats), 0);
    EXPECT_EQ(repeats, 1);
    std::uint32_t size = 4096;
    std::vector<std::uint8_t> buffer(size);
    EXPECT_EQ(m_cache.FindFirstEntry(buffer.data(), size), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_ITEMS));
    // Nothing was needed, so nothing is named.
    EXPECT_EQ(size, 4096u);
}

TEST_F(WinInetUrlCache, DeleteOfAnAddressNotInTheCacheFailsAndUnknownEnumerationsAreIgnored) {
    EXPECT_FALSE(m_cache.DeleteEntry(L"http://127.0.0.1:18700/never-cached"));
    std::uint32_t size = 4096;
    std::vector<std::uint8_t> buffer(size);
    EXPECT_FALSE(m_cache.FindNextEntry(nullptr, buffer.data(), size));
    m_cache.CloseEnumeration(nullptr);
    EXPECT_TRUE(m_cache.DeleteEntry(m_urls[0]));
    EXPECT_FALSE(InCache(m_urls[0]));
    EXPECT_FALSE(m_cache.ClearAll());
    EXPECT_TRUE(InCache(m_urls[1]));
}

}  // namespace
