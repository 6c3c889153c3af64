#pragma once
// GUID text for install identifiers and unique file names.

#include <mutex>
#include <string>

#include "platform/guid_source.h"

class CGuidText {
public:
    explicit CGuidText(platform::IGuidSource& source);

    // A new GUID as 36 upper-case hexadecimal characters with four dashes and
    // no braces. When no GUID can be made, the text of the previous one (empty
    // before the first). Safe to call from any thread.
    std::wstring NewGuidString();

private:
    platform::IGuidSource& m_source;
    std::mutex m_lock;
    std::wstring m_lastText;
};
