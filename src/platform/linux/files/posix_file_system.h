#pragma once
// Implements platform::IFileSystem on POSIX calls, all five operations. New
// folders get mode 0755 and new files 0644; removal deletes only regular files
// and links, never folders or device nodes, as on Windows. As files may lie in
// the shared temporary folder, an output file is never opened through a final
// link or a FIFO, and an existing regular file (like a removed one) must be
// our own.
//
// Cannot: write to or remove another user's file even where the folder would
// let us; create a folder's missing parents (one level per call, as the
// contract asks).

#include "platform/file_system.h"

namespace gtkplatform {

class CPosixFileSystem : public platform::IFileSystem {
public:
    bool PathExists(const std::wstring& path) override;
    bool CreateFolder(const std::wstring& path) override;
    std::unique_ptr<platform::IOutputFile> CreateOutputFile(const std::wstring& path) override;
    bool RemoveFile(const std::wstring& path) override;
    bool CanWriteInFolder(const std::wstring& folder) override;
};

}  // namespace gtkplatform
