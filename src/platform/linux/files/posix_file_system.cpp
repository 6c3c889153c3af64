#include "platform/linux/files/posix_file_system.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <utility>

#include "base/diagnostics.h"
#include "platform/linux/files/diagnostic_log.h"
#include "platform/linux/files/utf8.h"

namespace gtkplatform {

namespace {

class CPosixOutputFile : public platform::IOutputFile {
public:
    CPosixOutputFile(int descriptor, std::wstring path)
        : m_descriptor(descriptor), m_path(std::move(path)) {}
    ~CPosixOutputFile() override { ::close(m_descriptor); }
    CPosixOutputFile(const CPosixOutputFile&) = delete;
    CPosixOutputFile& operator=(const CPosixOutputFile&) = delete;

    bool Write(const std::uint8_t* bytes, std::uint32_t length) override {
        std::uint32_t written = 0;
        while (written < length) {
            const ssize_t count = ::write(m_descriptor, bytes + written, length - written);
            if (count < 0 && errno == EINTR) {
                continue;
            }
            if (count <= 0) {
                Diagnose(L"writing " + m_path,
                         count < 0 ? ErrnoText(errno) : std::wstring(L"nothing was written"));
                return false;
            }
            written += static_cast<std::uint32_t>(count);
        }
        return true;
    }

private:
    int m_descriptor;
    std::wstring m_path;
};

void RefuseOutputFile(const std::wstring& path, const std::wstring& why) {
    Diagnose(L"creating " + path, why);
}

}  // namespace

bool CPosixFileSystem::PathExists(const std::wstring& path) {
    struct stat info {};
    return ::stat(EncodeUtf8(path).c_str(), &info) == 0;
}

bool CPosixFileSystem::CreateFolder(const std::wstring& path) {
    if (::mkdir(EncodeUtf8(path).c_str(), 0755) == 0) {
        return true;
    }
    // Folders are made level by level, the existing ones too.
    if (errno != EEXIST) {
        Diagnose(L"creating the folder " + path, ErrnoText(errno));
    }
    return false;
}

std::unique_ptr<platform::IOutputFile> CPosixFileSystem::CreateOutputFile(
    const std::wstring& path) {
    if (path.empty()) {
        return nullptr;
    }
    // Files such as the report answers go to the shared temporary folder,
    // where another user may have planted something under the same name: a
    // link is not followed, a FIFO is not waited on, and a file is emptied
    // only once it is known to be our own regular file. Character devices
    // (only the system makes them) stay writable, as on Windows.
    const int descriptor = ::open(EncodeUtf8(path).c_str(),
                                  O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    if (descriptor < 0) {
        RefuseOutputFile(path, ErrnoText(errno));
        return nullptr;
    }
    auto file = std::make_unique<CPosixOutputFile>(descriptor, path);
    struct stat info {};
    if (::fstat(descriptor, &info) != 0) {
        RefuseOutputFile(path, ErrnoText(errno));
        return nullptr;
    }
    if (S_ISREG(info.st_mode)) {
        if (info.st_uid != ::geteuid()) {
            RefuseOutputFile(path, L"the file there belongs to another user");
            return nullptr;
        }
        // An empty file is left as it is: truncating one (ext4 takes it for
        // a file being replaced) makes its close write all of it to disk
        // first, a tenth of a second for 256 MiB.
        if (info.st_size > 0 && ::ftruncate(descriptor, 0) != 0) {
            RefuseOutputFile(path, ErrnoText(errno));
            return nullptr;
        }
    } else if (!S_ISCHR(info.st_mode)) {
        RefuseOutputFile(path, L"what is there is no regular file");
        return nullptr;
    }
    const int flags = ::fcntl(descriptor, F_GETFL);
    if (flags < 0 || ::fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        RefuseOutputFile(path, ErrnoText(errno));
        return nullptr;
    }
    return file;
}

bool CPosixFileSystem::RemoveFile(const std::wstring& path) {
    const std::string name = EncodeUtf8(path);
    // Only what DeleteFileW deletes: files (and links), never folders or
    // devices such as /dev/full; and only our own, never what another user
    // left in a shared folder under the same name.
    struct stat info {};
    if (::lstat(name.c_str(), &info) != 0 || !(S_ISREG(info.st_mode) || S_ISLNK(info.st_mode)) ||
        info.st_uid != ::geteuid()) {
        return false;
    }
    if (::unlink(name.c_str()) != 0) {
        Diagnose(L"deleting " + path, ErrnoText(errno));
        return false;
    }
    return true;
}

bool CPosixFileSystem::CanWriteInFolder(const std::wstring& folder) {
    const std::string name = EncodeUtf8(folder);
    struct stat info {};
    // The effective identity decides, as it does for the files made there.
    return ::stat(name.c_str(), &info) == 0 && S_ISDIR(info.st_mode) &&
           ::faccessat(AT_FDCWD, name.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

}  // namespace gtkplatform
