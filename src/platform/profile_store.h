#pragma once
// INI (profile) files as the Windows profile functions read and write them.

#include <string>

namespace platform {

class IProfileStore {
public:
    virtual ~IProfileStore() = default;
    // The value as the profile functions return it (outer blanks and one
    // pair of quotes removed), or the default when the key or file is missing.
    virtual std::wstring ReadString(const std::wstring& section, const std::wstring& key,
                                    const std::wstring& defaultValue, const std::wstring& file) = 0;
    // Replaces or adds one key; every other line of the file stays.
    virtual bool WriteString(const std::wstring& section, const std::wstring& key,
                             const std::wstring& value, const std::wstring& file) = 0;
    // The integer as the profile functions read it; the default when the key
    // is missing or empty.
    virtual int ReadInt(const std::wstring& section, const std::wstring& key, int defaultValue,
                        const std::wstring& file) = 0;
};

}  // namespace platform
