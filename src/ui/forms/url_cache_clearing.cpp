#include "ui/forms/url_cache_clearing.h"

#include <new>
#include <vector>

namespace {

constexpr std::uint32_t kFirstBufferSize = 4096;

// One find call: the first entry while no enumeration is open, else the
// next one.
bool FindEntry(platform::IUrlCache& cache, platform::UrlCacheEnumeration& enumeration,
               std::vector<std::uint8_t>& buffer, std::uint32_t& size) {
    if (enumeration == nullptr) {
        enumeration = cache.FindFirstEntry(buffer.data(), size);
        return enumeration != nullptr;
    }
    return cache.FindNextEntry(enumeration, buffer.data(), size);
}

// A buffer of the size, or false when no memory can be had.
bool Allocate(std::vector<std::uint8_t>& buffer, std::uint32_t size) {
    try {
        buffer.assign(size, 0);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

}  // namespace

void ClearUrlCache(platform::Platform& platform) {
    platform::IUrlCache& cache = platform.urlCache;
    if (cache.ClearAll()) {
        return;
    }
    platform::UrlCacheEnumeration enumeration = nullptr;
    std::vector<std::uint8_t> buffer;
    std::uint32_t size = kFirstBufferSize;
    // Each failed call is repeated once with a buffer of the size it asked
    // for; a repeated call that fails too ends the pass.
    bool repeated = false;
    while (Allocate(buffer, size)) {
        std::uint32_t asked = size;
        if (!FindEntry(cache, enumeration, buffer, asked)) {
            if (repeated || asked == 0) {
                break;
            }
            size = asked;
            repeated = true;
            continue;
        }
        repeated = false;
        cache.DeleteEntry(cache.EntrySourceUrl(buffer.data()));
    }
    if (enumeration != nullptr) {
        cache.CloseEnumeration(enumeration);
    }
}
