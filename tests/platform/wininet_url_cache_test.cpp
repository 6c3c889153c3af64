// The URL cache against the real WinINet: the contract suites over the
// prefix's cache, and the size rule of WinINet's enumeration with its error
// codes (a buffer too small fails and names the size needed, a success
// names the bytes taken), with entries committed to the cache, one with an
// address so long that its entry needs more than 4096 bytes.

#include <windows.h>

#include <wininet.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "contract/url_cache_contract.h"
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

bool CachedByWinInet(const std::wstring& url) {
    DWORD size = 0;
    GetUrlCacheEntryInfoW(url.c_str(), nullptr, &size);
    return GetLastError() == ERROR_INSUFFICIENT_BUFFER;
}

// What earlier runs or other tests left in the cache goes first.
void EmptyTheCache(platform::IUrlCache& cache) {
    for (const std::wstring& url : EnumerateUrlCache(cache)) {
        DeleteUrlCacheEntryW(url.c_str());
    }
}

// The real cache of the Wine prefix (or of the user on Windows) for the
// contract suites, emptied first.
class WinInetCacheEntries : public UrlCacheSubject {
public:
    WinInetCacheEntries() { EmptyTheCache(m_cache); }
    platform::IUrlCache& Cache() override { return m_cache; }
    bool ClearsAtOnce() override { return false; }
    void Populate(const std::vector<std::wstring>& urls) override {
        for (const std::wstring& url : urls) {
            ASSERT_TRUE(CommitEntry(url)) << GetLastError();
        }
    }
    bool InCache(const std::wstring& url) override { return CachedByWinInet(url); }
    void ExpectEnumerationEnded() override {
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_ITEMS));
    }

private:
    win32platform::CWinInetUrlCache m_cache;
};

class WinInetUrlCache : public ::testing::Test {
protected:
    void SetUp() override {
        EmptyTheCache(m_cache);
        ASSERT_TRUE(EnumerateUrlCache(m_cache).empty());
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

}  // namespace

TARVOLEN_CONTRACT(UrlCacheContract, WinInet,
                  [] { return std::make_unique<WinInetCacheEntries>(); });
TARVOLEN_CONTRACT(UrlCacheEntriesContract, WinInet,
                  [] { return std::make_unique<WinInetCacheEntries>(); });
