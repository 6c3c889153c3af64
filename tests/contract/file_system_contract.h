#pragma once
// The file system boundary's contract (platform/file_system.h).

#include <optional>
#include <string>

#include "contract/contract.h"
#include "platform/file_system.h"

class FileSystemSubject {
public:
    virtual ~FileSystemSubject() = default;
    virtual platform::IFileSystem& Files() = 0;
    // The path of a '/'-separated name inside an empty folder of the case's
    // own, in the platform's form.
    virtual std::wstring Path(const std::wstring& name) = 0;
    // Puts a file or a folder there behind the implementation's back.
    virtual void PlantFile(const std::wstring& path, const std::string& bytes) = 0;
    virtual void PlantFolder(const std::wstring& path) = 0;
    // The bytes of the file at the path; none when no file is there.
    virtual std::optional<std::string> Contents(const std::wstring& path) = 0;
    virtual bool IsFolder(const std::wstring& path) = 0;
};

using FileSystemContract = ContractTest<FileSystemSubject>;
