#pragma once
// The Linux settings store. Implements platform::IProfileStore, all three
// operations, with the project's own INI reader and writer (ini_document.h)
// behaving like the Windows profile functions. Only regular files of up to
// 16 MiB are read or written. A write holds a lock against other writers and
// replaces the file atomically, keeping its mode, owner and links
// (locked_file_update.h).
//
// Cannot: cut values to the 259 characters the Windows store reads (values
// come back whole), nor keep out a writer that ignores the advisory lock.

#include "platform/linux/files/legacy_code_page.h"
#include "platform/profile_store.h"

namespace gtkplatform {

class CIniProfileStore : public platform::IProfileStore {
public:
    explicit CIniProfileStore(int legacyCodePage);

    std::wstring ReadString(const std::wstring& section, const std::wstring& key,
                            const std::wstring& defaultValue, const std::wstring& file) override;
    bool WriteString(const std::wstring& section, const std::wstring& key,
                     const std::wstring& value, const std::wstring& file) override;
    int ReadInt(const std::wstring& section, const std::wstring& key, int defaultValue,
                const std::wstring& file) override;

private:
    CLegacyCodePage m_legacy;
};

}  // namespace gtkplatform
