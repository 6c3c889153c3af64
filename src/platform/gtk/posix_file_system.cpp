#include "platform/gtk/posix_file_system.h"

#include <sys/stat.h>

#include "platform/gtk/utf8.h"

namespace gtkplatform {

bool CPosixFileSystem::PathExists(const std::wstring& path) {
    struct stat info {};
    return ::stat(EncodeUtf8(path).c_str(), &info) == 0;
}

bool CPosixFileSystem::CreateFolder(const std::wstring& path) {
    return ::mkdir(EncodeUtf8(path).c_str(), 0755) == 0;
}

}  // namespace gtkplatform
