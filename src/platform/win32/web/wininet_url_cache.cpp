// The URL cache on Windows: FindFirstUrlCacheEntryW, FindNextUrlCacheEntryW,
// DeleteUrlCacheEntryW and FindCloseUrlCache, each enumeration handle kept
// by an owner until it is closed.

#include <windows.h>

#include <wininet.h>

#include <algorithm>

#include "platform/win32/web/wininet_url_cache.h"

namespace win32platform {

namespace {

HANDLE ToFind(platform::UrlCacheEnumeration enumeration) {
    return reinterpret_cast<HANDLE>(enumeration);
}

}  // namespace

void CloseUrlCacheFind(HANDLE find) {
    FindCloseUrlCache(find);
}

bool CWinInetUrlCache::ClearAll() {
    return false;
}

platform::UrlCacheEnumeration CWinInetUrlCache::FindFirstEntry(void* buffer, std::uint32_t& size) {
    DWORD bytes = size;
    HANDLE find =
        FindFirstUrlCacheEntryW(nullptr, static_cast<INTERNET_CACHE_ENTRY_INFOW*>(buffer), &bytes);
    size = bytes;
    if (find == nullptr) {
        return nullptr;
    }
    m_open.emplace_back(find);
    return reinterpret_cast<platform::UrlCacheEnumeration>(find);
}

bool CWinInetUrlCache::FindNextEntry(platform::UrlCacheEnumeration enumeration, void* buffer,
                                     std::uint32_t& size) {
    if (enumeration == nullptr) {
        return false;
    }
    DWORD bytes = size;
    const bool found =
        FindNextUrlCacheEntryW(ToFind(enumeration),
                               static_cast<INTERNET_CACHE_ENTRY_INFOW*>(buffer), &bytes) != FALSE;
    size = bytes;
    return found;
}

std::wstring CWinInetUrlCache::EntrySourceUrl(const void* buffer) {
    const auto* entry = static_cast<const INTERNET_CACHE_ENTRY_INFOW*>(buffer);
    if (entry == nullptr || entry->lpszSourceUrlName == nullptr) {
        return std::wstring();
    }
    return entry->lpszSourceUrlName;
}

bool CWinInetUrlCache::DeleteEntry(const std::wstring& sourceUrl) {
    return DeleteUrlCacheEntryW(sourceUrl.c_str()) != FALSE;
}

void CWinInetUrlCache::CloseEnumeration(platform::UrlCacheEnumeration enumeration) {
    const HANDLE find = ToFind(enumeration);
    const auto open =
        std::find_if(m_open.begin(), m_open.end(),
                     [find](const CUrlCacheFind& owner) { return owner.Get() == find; });
    if (open != m_open.end()) {
        m_open.erase(open);
    }
}

}  // namespace win32platform
