#pragma once
// Implements platform::IUrlCache on Linux: the disk and memory caches of the
// process's WebKit session, cleared in one call of its website data manager.
//
// Cannot: enumerate or delete single entries: WebKit has no entry-by-entry
// access, so those calls fail.

#include "platform/linux/web/webkit_session.h"
#include "platform/url_cache.h"

namespace gtkplatform {

class CWebKitUrlCache : public platform::IUrlCache {
public:
    explicit CWebKitUrlCache(CWebKitSession& session);

    // Waits for WebKit to finish, with the main context (the message queue
    // included) running meanwhile. True with nothing to do when no browser
    // was ever made.
    bool ClearAll() override;
    platform::UrlCacheEnumeration FindFirstEntry(void* buffer, std::uint32_t& size) override;
    bool FindNextEntry(platform::UrlCacheEnumeration enumeration, void* buffer,
                       std::uint32_t& size) override;
    std::wstring EntrySourceUrl(const void* buffer) override;
    bool DeleteEntry(const std::wstring& sourceUrl) override;
    void CloseEnumeration(platform::UrlCacheEnumeration enumeration) override;

private:
    CWebKitSession& m_session;
};

}  // namespace gtkplatform
