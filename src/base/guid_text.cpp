/*
 * Formats a fresh GUID as text and remembers it, so that a failed creation can return the previous
 * text.
 */
#include "base/guid_text.h"

#include <cwchar>

CGuidText::CGuidText(platform::IGuidSource& source) : m_source(source) {}

std::wstring CGuidText::NewGuidString() {
    // Held over both the creation and the fallback, since m_lastText is shared by the calling
    // threads.
    std::lock_guard<std::mutex> lock(m_lock);
    platform::Guid guid;
    if (m_source.CreateGuid(guid)) {
        wchar_t buffer[128] = {};
        std::swprintf(buffer, 128, L"%.8X-%.4X-%.4X-%.2X%.2X-%.2X%.2X%.2X%.2X%.2X%.2X",
                      static_cast<unsigned>(guid.data1), static_cast<unsigned>(guid.data2),
                      static_cast<unsigned>(guid.data3), guid.data4[0], guid.data4[1],
                      guid.data4[2], guid.data4[3], guid.data4[4], guid.data4[5], guid.data4[6],
                      guid.data4[7]);
        m_lastText = buffer;
    }
    return m_lastText;
}
