#pragma once
// The Linux settings store: INI files read and written by the project's own
// reader and writer, behaving like the Windows profile functions in all
// three operations. Only regular files of up to 16 MiB are read or written.
// A write holds a lock against other writers and replaces the file
// atomically, keeping its mode, owner and links (locked_file_update.h).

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
