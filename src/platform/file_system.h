#pragma once
// Files and folders by path.

#include <cstdint>
#include <memory>
#include <string>

namespace platform {

#ifdef _WIN32
inline constexpr wchar_t kPathSeparator = L'\\';
#else
inline constexpr wchar_t kPathSeparator = L'/';
#endif

// A file open for writing; closed when destroyed.
class IOutputFile {
public:
    virtual ~IOutputFile() = default;
    // Writes all bytes; false when they could not all be written.
    virtual bool Write(const std::uint8_t* bytes, std::uint32_t length) = 0;
};

class IFileSystem {
public:
    virtual ~IFileSystem() = default;
    virtual bool PathExists(const std::wstring& path) = 0;
    // Creates one folder whose parent exists.
    virtual bool CreateFolder(const std::wstring& path) = 0;
    // Creates the file, or empties an existing one, for writing; null on
    // failure.
    virtual std::unique_ptr<IOutputFile> CreateOutputFile(const std::wstring& path) = 0;
    // Deletes a file (never a folder or a device); false when there was none
    // to delete.
    virtual bool RemoveFile(const std::wstring& path) = 0;
    // True when this process may create files in the existing folder.
    virtual bool CanWriteInFolder(const std::wstring& folder) = 0;
};

}  // namespace platform
