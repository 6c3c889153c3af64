#pragma once
// Fakes of the desktop services around the game window: the notification
// area, the logon start entries and the browser's URL cache.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/logon_start.h"
#include "platform/notification_area.h"
#include "platform/url_cache.h"

class FakeNotificationArea : public platform::INotificationArea {
public:
    platform::IconHandle LoadIcon(InstanceHandle instance, int resourceId) override;
    bool AddIcon(const platform::NotifyIconRecord& record) override;
    bool DeleteIcon(const platform::NotifyIconRecord& record) override;

    // The icon handle LoadIcon gives for the program's icon's resource id
    // (any other id is not in the program and gives null).
    static platform::IconHandle IconFor(int id) {
        return reinterpret_cast<platform::IconHandle>(static_cast<std::intptr_t>(id));
    }

    bool available = true;                          // false: no notification area takes icons
    std::vector<platform::NotifyIconRecord> icons;  // shown now
    std::vector<std::string> log;                   // "add 156", "delete 156", ...
};

class FakeLogonStart : public platform::ILogonStart {
public:
    bool IsRegistered(const std::wstring& name) override { return entries.count(name) != 0; }
    bool Register(const std::wstring& name, const std::wstring& programPath,
                  const std::wstring& argument) override;
    bool Unregister(const std::wstring& name) override { return entries.erase(name) != 0; }

    // name -> "program path|argument", or any content written by hand.
    std::map<std::wstring, std::wstring> entries;
    bool writable = true;
};

// A URL cache with WinINet's buffer rule: each entry needs a buffer of its
// size; a smaller one fails and reports the size, and a success reports the
// bytes the entry took.
class FakeUrlCache : public platform::IUrlCache {
public:
    struct Entry {
        std::wstring url;
        std::uint32_t size = 0;
    };

    bool ClearAll() override;
    platform::UrlCacheEnumeration FindFirstEntry(void* buffer, std::uint32_t& size) override;
    bool FindNextEntry(platform::UrlCacheEnumeration enumeration, void* buffer,
                       std::uint32_t& size) override;
    std::wstring EntrySourceUrl(const void* buffer) override;
    bool DeleteEntry(const std::wstring& sourceUrl) override;
    void CloseEnumeration(platform::UrlCacheEnumeration enumeration) override;

    bool clearsAtOnce = false;  // the engine's one-call clearing
    int clearAllCalls = 0;
    std::vector<Entry> entries;
    std::vector<std::string> calls;  // "first 4096", "next 4096", "delete", "close"
    std::vector<std::wstring> deleted;
    bool enumerationOpen = false;

private:
    bool Copy(std::size_t index, void* buffer, std::uint32_t& size);
    std::size_t m_next = 0;
};
