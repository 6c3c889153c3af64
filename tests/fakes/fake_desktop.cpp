#include "fakes/fake_desktop.h"

#include <algorithm>
#include <cstring>

#include "resource_ids.h"

platform::IconHandle FakeNotificationArea::LoadIcon(InstanceHandle, int resourceId) {
    // Only the program's icon group is in its resources.
    return resourceId == IDI_APP_ICON ? IconFor(resourceId) : nullptr;
}

bool FakeNotificationArea::AddIcon(const platform::NotifyIconRecord& record) {
    log.push_back("add " + std::to_string(record.id));
    if (!available) {
        return false;
    }
    // One icon per window and id, as the shell keeps them.
    for (const platform::NotifyIconRecord& icon : icons) {
        if (icon.window == record.window && icon.id == record.id) {
            return false;
        }
    }
    icons.push_back(record);
    return true;
}

bool FakeNotificationArea::DeleteIcon(const platform::NotifyIconRecord& record) {
    log.push_back("delete " + std::to_string(record.id));
    for (auto it = icons.begin(); it != icons.end(); ++it) {
        // Window and id must both match; only the first match is removed.
        if (it->window == record.window && it->id == record.id) {
            icons.erase(it);
            return true;
        }
    }
    return false;
}

bool FakeLogonStart::Register(const std::wstring& name, const std::wstring& programPath,
                              const std::wstring& argument) {
    if (!writable) {
        return false;
    }
    // Registering a name again replaces its entry.
    entries[name] = programPath + L"|" + argument;
    return true;
}

bool FakeUrlCache::ClearAll() {
    // Refused calls count too, and they leave the entries in place.
    ++clearAllCalls;
    if (!clearsAtOnce) {
        return false;
    }
    entries.clear();
    return true;
}

bool FakeUrlCache::Copy(std::size_t index, void* buffer, std::uint32_t& size) {
    // The index is not checked here; both callers make sure that the entry exists.
    const Entry& entry = entries[index];
    // The buffer holds the entry's index after its URL's place, so a buffer
    // that the caller did not give this entry names no entry.
    if (size < entry.size || size < sizeof(std::uint32_t)) {
        // With an entry of 100 bytes and a buffer of 64, size becomes 100 and the caller can retry
        // with that much.
        size = entry.size;
        return false;
    }
    const std::uint32_t slot = static_cast<std::uint32_t>(index);
    std::memcpy(buffer, &slot, sizeof slot);
    // As WinINet does, a success stores the bytes the entry took (at least
    // its slot here), not the buffer's size.
    size = std::max<std::uint32_t>(entry.size, sizeof slot);
    return true;
}

platform::UrlCacheEnumeration FakeUrlCache::FindFirstEntry(void* buffer, std::uint32_t& size) {
    // The size is logged as offered, before Copy overwrites it.
    calls.push_back("first " + std::to_string(size));
    if (entries.empty()) {
        // WinINet's answer for an empty cache: no entry, and no size either.
        return nullptr;
    }
    if (!Copy(0, buffer, size)) {
        return nullptr;
    }
    // Entry 0 has just been delivered. A failed copy returns earlier, so a retry begins with the
    // first entry again.
    m_next = 1;
    enumerationOpen = true;
    return reinterpret_cast<platform::UrlCacheEnumeration>(this);
}

bool FakeUrlCache::FindNextEntry(platform::UrlCacheEnumeration enumeration, void* buffer,
                                 std::uint32_t& size) {
    calls.push_back("next " + std::to_string(size));
    // A foreign handle or the end leaves size unchanged, unlike a buffer that is too small.
    if (enumeration != reinterpret_cast<platform::UrlCacheEnumeration>(this) ||
        m_next >= entries.size()) {
        return false;
    }
    if (!Copy(m_next, buffer, size)) {
        return false;
    }
    // The position moves only after a successful copy, so a retry with a larger buffer gets the
    // same entry.
    ++m_next;
    return true;
}

std::wstring FakeUrlCache::EntrySourceUrl(const void* buffer) {
    std::uint32_t slot = 0;
    std::memcpy(&slot, buffer, sizeof slot);
    // A slot past the end, as after ClearAll has emptied the list, gives an empty string.
    return slot < entries.size() ? entries[slot].url : std::wstring();
}

bool FakeUrlCache::DeleteEntry(const std::wstring& sourceUrl) {
    deleted.push_back(sourceUrl);
    calls.push_back("delete");
    // As WinINet does, the entry goes and an open enumeration goes on with
    // the next one; an address not in the cache fails.
    const auto found = std::find_if(entries.begin(), entries.end(),
                                    [&](const Entry& entry) { return entry.url == sourceUrl; });
    if (found == entries.end()) {
        return false;
    }
    const std::size_t index = static_cast<std::size_t>(found - entries.begin());
    entries.erase(found);
    if (index < m_next) {
        --m_next;
    }
    return true;
}

void FakeUrlCache::CloseEnumeration(platform::UrlCacheEnumeration) {
    calls.push_back("close");
    enumerationOpen = false;
}
