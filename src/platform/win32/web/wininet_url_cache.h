#pragma once
// Implements platform::IUrlCache on Windows: WinINet's unfiltered enumeration
// of the cache entries, entry by entry into the caller's buffer, and the
// deletion of entries by address.
//
// Cannot: clear the cache at once: WinINet has no call for that, so ClearAll
// answers false.

#include <windows.h>

#include <vector>

#include "platform/url_cache.h"
#include "platform/win32/files/unique_handle.h"

namespace win32platform {

// FindCloseUrlCache.
void CloseUrlCacheFind(HANDLE find);
using CUrlCacheFind = CUniqueHandle<HANDLE, &CloseUrlCacheFind>;

class CWinInetUrlCache : public platform::IUrlCache {
public:
    bool ClearAll() override;
    // FindFirstUrlCacheEntryW with no search pattern. The size is WinINet's
    // own in and out: the buffer's size going in, the bytes the entry took
    // (on success) or needs (ERROR_INSUFFICIENT_BUFFER) coming out.
    platform::UrlCacheEnumeration FindFirstEntry(void* buffer, std::uint32_t& size) override;
    bool FindNextEntry(platform::UrlCacheEnumeration enumeration, void* buffer,
                       std::uint32_t& size) override;
    std::wstring EntrySourceUrl(const void* buffer) override;
    bool DeleteEntry(const std::wstring& sourceUrl) override;
    // Closes an enumeration this object started; any other value is ignored.
    void CloseEnumeration(platform::UrlCacheEnumeration enumeration) override;

private:
    // The enumerations handed out and not closed yet; those still open when
    // the object goes are closed with it.
    std::vector<CUrlCacheFind> m_open;
};

}  // namespace win32platform
