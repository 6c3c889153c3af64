#pragma once
// Implements platform::IProfileStore through the Windows profile functions,
// all three operations. A value read is cut to 259 characters, the size of the
// buffer it is read into. Writers of one file take turns across processes,
// through a named mutex per file.
//
// Cannot: hold off a writer that is not this program; after a few seconds'
// wait for the mutex (or when it cannot be made) the write goes ahead
// unguarded.

#include "platform/profile_store.h"

namespace win32platform {

class CWin32ProfileStore : public platform::IProfileStore {
public:
    std::wstring ReadString(const std::wstring& section, const std::wstring& key,
                            const std::wstring& defaultValue, const std::wstring& file) override;
    bool WriteString(const std::wstring& section, const std::wstring& key,
                     const std::wstring& value, const std::wstring& file) override;
    int ReadInt(const std::wstring& section, const std::wstring& key, int defaultValue,
                const std::wstring& file) override;
};

}  // namespace win32platform
