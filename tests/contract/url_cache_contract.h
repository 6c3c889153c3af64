#pragma once
// The URL cache boundary's contract (platform/url_cache.h).

#include <string>
#include <vector>

#include "contract/contract.h"
#include "platform/url_cache.h"

class UrlCacheSubject {
public:
    virtual ~UrlCacheSubject() = default;
    // A cache that holds nothing when the case starts.
    virtual platform::IUrlCache& Cache() = 0;
    // Whether ClearAll empties every browser's cache in one call; where it
    // does not, entries are enumerated and deleted one by one.
    virtual bool ClearsAtOnce() = 0;
    // For caches enumerated entry by entry: puts an entry of each address
    // into the cache, as a download does, and tells whether one is there.
    virtual void Populate(const std::vector<std::wstring>& urls) = 0;
    virtual bool InCache(const std::wstring& url) = 0;
    // What the implementation adds when an enumeration runs out of entries
    // (WinINet: the last error is ERROR_NO_MORE_ITEMS).
    virtual void ExpectEnumerationEnded() {}
};

// Every address of the cache, through the boundary, with a buffer large
// enough for any entry.
std::vector<std::wstring> EnumerateUrlCache(platform::IUrlCache& cache);

// What every cache does, empty as it starts.
using UrlCacheContract = ContractTest<UrlCacheSubject>;

// What the caches enumerated entry by entry do with entries in them.
class UrlCacheEntriesContract : public ContractTest<UrlCacheSubject> {
protected:
    void SetUp() override;

    // One with an address so long that its entry needs more than 4096 bytes.
    std::vector<std::wstring> m_urls;
};
