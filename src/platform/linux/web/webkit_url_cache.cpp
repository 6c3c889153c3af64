// Clearing WebKit's caches. Implements ClearAll (disk and memory caches of
// every browser of the process); cannot: enumerating or deleting single
// entries, which WebKit does not offer.

#include "platform/linux/web/webkit_url_cache.h"

#include "base/diagnostics.h"
#include "platform/linux/files/utf8.h"
#include "platform/linux/windows/main_context_wait.h"

namespace gtkplatform {

namespace {

// Lives on the stack of ClearAll, and OnCleared writes to it through a pointer, so ClearAll must
// not return before done is set.
struct PendingClear {
    bool done = false;
    bool cleared = false;
};

void OnCleared(GObject* source, GAsyncResult* result, gpointer data) {
    auto* pending = static_cast<PendingClear*>(data);
    GError* error = nullptr;
    pending->cleared = webkit_website_data_manager_clear_finish(WEBKIT_WEBSITE_DATA_MANAGER(source),
                                                                result, &error) != FALSE;
    if (error != nullptr) {
        Diagnose(L"webkit_website_data_manager_clear", DecodeUtf8Lenient(error->message));
        g_error_free(error);
    }
    // Set last and on failure too: the wait in ClearAll ends on it, and a failed clear then
    // returns false instead of waiting on.
    pending->done = true;
}

}  // namespace

CWebKitUrlCache::CWebKitUrlCache(CWebKitSession& session) : m_session(session) {}

bool CWebKitUrlCache::ClearAll() {
    // Asking for the manager does not make the context, so clearing never starts WebKit merely to
    // empty its caches.
    WebKitWebsiteDataManager* manager = m_session.DataManager();
    if (manager == nullptr) {
        return true;
    }
    PendingClear pending;
    // A time span of 0 clears everything, however old.
    webkit_website_data_manager_clear(
        manager,
        static_cast<WebKitWebsiteDataTypes>(WEBKIT_WEBSITE_DATA_DISK_CACHE |
                                            WEBKIT_WEBSITE_DATA_MEMORY_CACHE),
        0, nullptr, &OnCleared, &pending);
    // OnCleared is delivered by the main context, so a plain blocking wait here would never see
    // done become true.
    RunMainContextUntil(pending.done);
    return pending.cleared;
}

// Null means no enumeration was opened; the buffer and size are left untouched.
platform::UrlCacheEnumeration CWebKitUrlCache::FindFirstEntry(void*, std::uint32_t&) {
    return nullptr;
}

bool CWebKitUrlCache::FindNextEntry(platform::UrlCacheEnumeration, void*, std::uint32_t&) {
    return false;
}

std::wstring CWebKitUrlCache::EntrySourceUrl(const void*) {
    return std::wstring();
}

bool CWebKitUrlCache::DeleteEntry(const std::wstring&) {
    return false;
}

// Nothing to release, because FindFirstEntry never hands out an enumeration.
void CWebKitUrlCache::CloseEnumeration(platform::UrlCacheEnumeration) {}

}  // namespace gtkplatform
