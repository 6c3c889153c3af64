#pragma once
// Files and folders by path.

#include <string>

namespace platform {

#ifdef _WIN32
inline constexpr wchar_t kPathSeparator = L'\\';
#else
inline constexpr wchar_t kPathSeparator = L'/';
#endif

class IFileSystem {
public:
    virtual ~IFileSystem() = default;
    virtual bool PathExists(const std::wstring& path) = 0;
    // Creates one folder whose parent exists.
    virtual bool CreateFolder(const std::wstring& path) = 0;
};

}  // namespace platform
