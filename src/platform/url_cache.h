#pragma once
// The embedded browser's cache of downloaded content. Windows reaches it
// entry by entry through the WinINet enumeration, whose calls this mirrors
// (an entry is copied into a caller's buffer; a buffer too small fails and
// stores the size needed). Engines that clear their caches in one call
// (WebKit's website data manager) do that in ClearAll instead. Main thread
// only.

#include <cstdint>
#include <string>

namespace platform {

struct UrlCacheEnumerationTag;
using UrlCacheEnumeration = UrlCacheEnumerationTag*;

class IUrlCache {
public:
    virtual ~IUrlCache() = default;
    // Clears the disk and memory caches of every browser of the program at
    // once; false where the engine has no such call and the entries must be
    // enumerated.
    virtual bool ClearAll() = 0;
    // FindFirstUrlCacheEntryW with no search pattern: the first entry into
    // the buffer of size bytes; null on failure, with size set to the bytes
    // needed when the buffer was too small. On success size is set to the
    // bytes the entry took, which may be fewer than the buffer holds.
    virtual UrlCacheEnumeration FindFirstEntry(void* buffer, std::uint32_t& size) = 0;
    // FindNextUrlCacheEntryW, with the same failure rule; false at the end.
    virtual bool FindNextEntry(UrlCacheEnumeration enumeration, void* buffer,
                               std::uint32_t& size) = 0;
    // The lpszSourceUrlName of the entry a find call stored in the buffer.
    virtual std::wstring EntrySourceUrl(const void* buffer) = 0;
    // DeleteUrlCacheEntryW.
    virtual bool DeleteEntry(const std::wstring& sourceUrl) = 0;
    // FindCloseUrlCache.
    virtual void CloseEnumeration(UrlCacheEnumeration enumeration) = 0;
};

}  // namespace platform
